// Areas as the screens show them: hectares or acres, with fewer decimals
// the larger the value.
#pragma once

#include "fielddata/RecordObjectSet.h"

namespace AreaUnits {

// Square metres in hectares (metric) or acres.
inline double dInUnits(double dSquareMetres, bool bMetric)
{
    return dSquareMetres *
           (bMetric ? CRecordObjectSet::D_HECTARES_PER_SQUARE_METER : CRecordObjectSet::D_ACRES_PER_SQUARE_METER);
}

// 0 decimals above 1000, 1 above 100, else 2.
inline int iDecimals(double dValue) { return dValue > 1000.0 ? 0 : dValue > 100.0 ? 1 : 2; }

} // namespace AreaUnits
