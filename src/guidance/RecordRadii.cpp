/*
 * Delegates the radius calculations to the coverage edge code, so both entry points share one set
 * of formulas.
 */
#include "guidance/RecordRadii.h"

#include "fielddata/GeoObjectSet.h"
#include "fielddata/PolylineRecord.h"
#include "guidance/CoverageEdge.h"

namespace Guidance {

void vSetRecordRadii(CPolylineRecord& clRecord, double dNearMargin, double dSearchMargin, bool bAll)
{
    vSetCoverageSearchValues(clRecord, dNearMargin, dSearchMargin);
    // Must follow the call above, which would otherwise overwrite the zeros.
    if (!bAll)
        clRecord.fInnerRadius = clRecord.fInnerRadiusSq = clRecord.fHalfWidthSq = 0.0f;
}

void vPrecomputeRecordRadii(CGeoObjectSet* pclSet, double dNearMargin, double dSearchMargin)
{
    vPrepareCoverageRecords(pclSet, dNearMargin, dSearchMargin);
}

} // namespace Guidance
