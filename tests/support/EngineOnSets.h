// Test helper for the guidance engine's own tests: the engine on the job's
// data-set owner (Guidance::CGuidanceDataSets), built as the application
// model builds its own: (true, 5.0, guideline set, record set, circle set, no
// straight line, no circle, no curved line, the boom-offset provider, 1, 0,
// necklace set, no initial guide polygon, no adaptive curve). The switching
// operations hand a loaded set over as the model's do (the old set is
// deleted). Tests of the model use CModel itself.
#pragma once

#include "guidance/Guidance.h"
#include "guidance/GuidanceDataSets.h"

#include "fielddata/GuidePolygonSet.h"

namespace TestSupport {

class CEngineOnSets {
public:
    // The provider is not owned and must outlive this object (may be null).
    explicit CEngineOnSets(Guidance::CBoomOffsetProvider* pclBoomOffsetProvider)
        : m_clGuidance(true, 5.0, m_clSets.pclGuidelines, m_clSets.pclApplied, m_clSets.pclCircles, nullptr,
                       nullptr, nullptr, pclBoomOffsetProvider, 1, 0, m_clSets.pclNecklace, nullptr, nullptr)
    {
    }
    CEngineOnSets(const CEngineOnSets&) = delete;
    CEngineOnSets& operator=(const CEngineOnSets&) = delete;

    CGuidance& clGuidance() { return m_clGuidance; }

    CGeoObjectSet* pclGetGuidelineSet() const { return m_clSets.pclGuidelines; }
    CRecordObjectSet* pclGetRecordObjectSet() const { return m_clSets.pclApplied; }
    CGeoObjectSet* pclGetCircleSet() const { return m_clSets.pclCircles; }
    CGuidePolygonSet* pclGetNecklaceSet() const { return m_clSets.pclNecklace; }

    void vSwitchGuidelineData(CGeoObjectSet* pclSet) { m_clGuidance.vSwitchGuidelineData(pclSet, false); }
    void vSwitchGuideCircleData(CGeoObjectSet* pclSet) { m_clGuidance.vSetCircleData(pclSet, false); }
    // The spray line is finished and the old set deleted.
    void vSwitchAppliedData(CRecordObjectSet* pclSet)
    {
        m_clGuidance.vClearAppliedData();
        m_clGuidance.vSetAppliedData(pclSet, false);
    }
    void vSwitchNecklaceData(CGuidePolygonSet* pclSet)
    {
        if (pclSet == m_clSets.pclNecklace)
            return;
        delete m_clSets.pclNecklace;
        m_clSets.pclNecklace = pclSet;
    }

private:
    // Declared before the engine, which holds references to its variables.
    Guidance::CGuidanceDataSets m_clSets;
    CGuidance m_clGuidance;
};

} // namespace TestSupport
