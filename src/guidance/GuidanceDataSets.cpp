#include "guidance/GuidanceDataSets.h"

#include "core/Keyword.h"
#include "fielddata/GeoObjectSet.h"
#include "fielddata/GuidePolygonSet.h"
#include "fielddata/RecordObjectSet.h"

namespace Guidance {

CGuidanceDataSets::SSetVariables::SSetVariables()
    : pclGuidelines(new CGeoObjectSet(0, 0)), pclCircles(new CGeoObjectSet(0, 0))
{
    pclGuidelines->vSetFileType(CKeyword::I_FT_GLN);
    pclCircles->vSetFileType(CKeyword::I_FT_GLN);
}

CGuidanceDataSets::SSetVariables::~SSetVariables()
{
    delete pclGuidelines;
    delete pclApplied;
    delete pclCircles;
    delete pclNecklace;
}

CGuidanceDataSets::CGuidanceDataSets(CBoomOffsetProvider* pclBoomOffsetProvider)
    : m_clGuidance(true, 5.0, m_stSets.pclGuidelines, m_stSets.pclApplied, m_stSets.pclCircles, nullptr, nullptr,
                   nullptr, pclBoomOffsetProvider, 1, 0, m_stSets.pclNecklace, nullptr, nullptr)
{
}

CGuidanceDataSets::~CGuidanceDataSets() = default;

void CGuidanceDataSets::vSwitchGuidelineData(CGeoObjectSet* pclSet)
{
    m_clGuidance.vSwitchGuidelineData(pclSet, false);
}

void CGuidanceDataSets::vSwitchGuideCircleData(CGeoObjectSet* pclSet)
{
    m_clGuidance.vSetCircleData(pclSet, false);
}

void CGuidanceDataSets::vSwitchAppliedData(CRecordObjectSet* pclSet)
{
    m_clGuidance.vClearAppliedData();
    m_clGuidance.vSetAppliedData(pclSet, false);
}

void CGuidanceDataSets::vSwitchNecklaceData(CGuidePolygonSet* pclSet)
{
    if (pclSet == m_stSets.pclNecklace)
        return;
    delete m_stSets.pclNecklace;
    m_stSets.pclNecklace = pclSet;
}

} // namespace Guidance
