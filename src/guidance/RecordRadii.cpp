#include "guidance/RecordRadii.h"

#include "fielddata/GeoObjectSet.h"
#include "fielddata/PolylineRecord.h"
#include "guidance/CoverageEdge.h"

namespace Guidance {

void vSetRecordRadii(CPolylineRecord& clRecord, double dNearMargin, double dSearchMargin, bool bAll)
{
    vSetCoverageSearchValues(clRecord, dNearMargin, dSearchMargin);
    if (!bAll)
        clRecord.fInnerRadius = clRecord.fInnerRadiusSq = clRecord.fHalfWidthSq = 0.0f;
}

void vPrecomputeRecordRadii(CGeoObjectSet* pclSet, double dNearMargin, double dSearchMargin)
{
    if (pclSet == nullptr)
        return;
    for (auto it = pclSet->begin(CGeoData::I_CLASS_POLYLINE_RCD); it != pclSet->end(); ++it) {
        CPolylineRecord* pclRecord = static_cast<CPolylineRecord*>(*it);
        vSetRecordRadii(*pclRecord, dNearMargin, dSearchMargin, true);
        vPrepareCoverageChain(pclRecord->pstHead);
    }
}

} // namespace Guidance
