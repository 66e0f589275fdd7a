#include "guidance/RecordRadii.h"

#include "fielddata/GeoObjectSet.h"
#include "fielddata/PolylineRecord.h"
#include "guidance/CoverageEdge.h"

namespace Guidance {

void vSetRecordRadii(CPolylineRecord& clRecord, double dNearMargin, double dSearchMargin, bool bAll)
{
    const SCoverageSearchValues st = stCoverageSearchValues(clRecord.fWidth, dNearMargin, dSearchMargin);
    clRecord.fOuterRadius = st.fMargin;
    clRecord.fInnerRadius = bAll ? st.fNearRadius : 0.0f;
    clRecord.fInnerRadiusSq = bAll ? st.fNearRadiusSq : 0.0f;
    clRecord.fHalfWidthSq = bAll ? st.fHalfWidthSq : 0.0f;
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
