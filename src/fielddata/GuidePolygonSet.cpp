/*
 * Records the field edge fix by fix, has a guide polygon made from it once the boundary has
 * closed, and picks the polygon nearest to the vehicle. m_pclHeadland and its membership in the
 * set carry the state: outside the set the boundary is being recorded or waits for the build,
 * inside the set it is finished and a new recording may begin. Selection reads the vehicle
 * position stored in the polygons, so that has to be refreshed before each query.
 */
#include "fielddata/GuidePolygonSet.h"

#include "core/Keyword.h"
#include "fielddata/AgPoint.h"

#include <algorithm>
#include <iostream>

namespace {

constexpr double D_RESTART_SHARE = 0.25; // of the guide width: how near the newest polygon a new recording starts
constexpr double D_TREE_MARGIN = 0.25;   // metres less than the guide width: the worked strip of the headland
constexpr double D_MIN_TREE_RADIUS = 0.01;
constexpr double D_ARM_FACTOR = 1.5;
constexpr double D_AREA_GROWTH = 1.5; // guide widths

bool bIsGuide(const CGeoData* pcl)
{
    return pcl->ucClass == CGeoData::I_CLASS_POLYGON_GUIDE;
}

} // namespace

CGuidePolygonSet::CGuidePolygonSet(int iZone, int iHemisphere) : CGeoObjectSet(iZone, iHemisphere)
{
    CGuidePolygon::bRegisterKind();
    CPolygonBoundary::bRegisterKind();
    CAgPoint::bRegisterKind();
    vSetFileType(CKeyword::I_FT_GLN);
}

CGuidePolygonSet::~CGuidePolygonSet()
{
    // Once the build has put the boundary in the set it is no longer this pointer's to delete.
    if (m_pclHeadland != nullptr && !bHeadlandInSet())
        delete m_pclHeadland;
}

bool CGuidePolygonSet::bHeadlandInSet() const
{
    return m_pclHeadland != nullptr && bIsAMember(m_pclHeadland);
}

CGuidePolygon* CGuidePolygonSet::pclGuidePolygon(unsigned int uiNumber) const
{
    for (SObjectNode* pst = pstFirstObj; pst != nullptr; pst = pst->pstNext) {
        // The class test is needed because numbers repeat across kinds: the boundary has number 1,
        // and so has the first guide polygon.
        if (bIsGuide(pst->pclObject) && pst->pclObject->uiGetID() == uiNumber)
            return static_cast<CGuidePolygon*>(pst->pclObject);
    }
    return nullptr;
}

bool CGuidePolygonSet::bInsideGuidePolygon(const xy& stPoint)
{
    if (m_pclHeadland == nullptr || m_pclHeadland->eState != CGeoData::I_DATA_CLOSED)
        return true;
    CPosition cl(stPoint.x, stPoint.y, -1, -1);
    return m_pclHeadland->iInside(&cl) != 0;
}

void CGuidePolygonSet::vSetNecklaceWidths(double dGuideWidth, double dAutoCloseDist)
{
    m_dGuideWidth = dGuideWidth;
    m_dAutoCloseDist = dAutoCloseDist;
}

void CGuidePolygonSet::vAddSprayedPoint(CPosition& clPosition)
{
    if (m_bBuilding)
        return;
    const bool bRecording = m_pclHeadland != nullptr && !bHeadlandInSet();
    if (bRecording && m_pclHeadland->eState == CGeoData::I_DATA_CLOSED)
        return; // waiting for the build
    if (!bRecording) {
        // With polygons present, a new recording starts only near the newest one: for a width of
        // 12 m, within 3 m of it. Other fixes are ignored.
        if (uiGetObjCount(CGeoData::I_CLASS_POLYGON_GUIDE) != 0 &&
            dDistanceToPolygonNumber(clPosition, m_uiPolygonNumber) > D_RESTART_SHARE * m_dGuideWidth)
            return;
        // The widths come from the settings: unusable ones record nothing rather than stop.
        if (!(m_dAutoCloseDist > 0.00001) || !CGuidePolygon::bReasonableGuideWidth(m_dGuideWidth)) {
            std::cerr << "$PVLT,DBG,headland: unusable widths " << m_dGuideWidth << ", " << m_dAutoCloseDist
                      << std::endl;
            return;
        }
        // The pointer may be replaced here because an earlier boundary is already in the set.
        m_pclHeadland = new CPolygonBoundary;
        m_pclHeadland->vSetAutoClose(1, D_ARM_FACTOR * m_dAutoCloseDist, m_dAutoCloseDist);
        m_pclHeadland->uiID = 1;
        // The lower limit keeps the radius positive for narrow widths: 0.2 m would give -0.05 and
        // becomes 0.01.
        m_pclHeadland->vEnableBinTree(std::max(m_dGuideWidth - D_TREE_MARGIN, D_MIN_TREE_RADIUS), 100.0);
        CAgPoint* pclStart = new CAgPoint;
        pclStart->vSetPosition(clPosition);
        pclStart->vSetID(m_uiPolygonNumber + 1);
        pclStart->vSetAttribute("HEADLAND START");
        vAddElement(pclStart);
    }
    // The fix that starts a recording also becomes the boundary's first point.
    m_pclHeadland->vAddElement(&clPosition);
}

bool CGuidePolygonSet::bReadyToBuild() const
{
    return m_pclHeadland != nullptr && m_pclHeadland->eState == CGeoData::I_DATA_CLOSED && !m_bBuilding &&
           !bHeadlandInSet();
}

void CGuidePolygonSet::vBuildGuidePolygon()
{
    if (!bReadyToBuild())
        return;
    // While this is set, vAddSprayedPoint ignores fixes and bReadyToBuild answers false.
    m_bBuilding = true;
    CGuidePolygon* pclGuide = nullptr;
    if (CGuidePolygon::bReasonableGuideWidth(m_dGuideWidth))
        pclGuide = new CGuidePolygon(m_pclHeadland, m_dGuideWidth);
    if (pclGuide != nullptr && !pclGuide->bBuildFromSource()) {
        delete pclGuide;
        pclGuide = nullptr;
    }
    if (pclGuide != nullptr) {
        // The number is taken before the polygon joins the set, so the polygon's own number does
        // not count in the search.
        const unsigned int uiNumber = uiNextPolygonNumber();
        pclGuide->uiID = uiNumber;
        m_uiPolygonNumber = uiNumber;
        vAddElement(pclGuide);
        vNotifyAttached(false);
    }
    // The boundary joins the set even when no polygon came of it. That ends the recording state;
    // otherwise bReadyToBuild would stay true and the same build would be tried again.
    vAddElement(m_pclHeadland);
    m_bBuilding = false;
}

void CGuidePolygonSet::vSetVehicle(const CPosition& clPosition, double dHeading)
{
    // Each guide polygon gets the position, since uiSelectNearest compares them all.
    for (SObjectNode* pst = pstFirstObj; pst != nullptr; pst = pst->pstNext) {
        if (bIsGuide(pst->pclObject))
            static_cast<CGuidePolygon*>(pst->pclObject)->vSetVehicle(clPosition, dHeading);
    }
}

unsigned int CGuidePolygonSet::uiSelectNearest(double* pdDistance, CGuidePolygon::EDirection* peDirection)
{
    *pdDistance = D_NO_POLYGON;
    *peDirection = CGuidePolygon::OnLine;
    CGuidePolygon* pclNearest = nullptr;
    for (SObjectNode* pst = pstFirstObj; pst != nullptr; pst = pst->pstNext) {
        if (!bIsGuide(pst->pclObject))
            continue;
        CGuidePolygon* pcl = static_cast<CGuidePolygon*>(pst->pclObject);
        // Preset for each polygon, because vGetGuidance writes nothing for an open ring or without
        // a vehicle position.
        double dDistance = D_NO_POLYGON;
        CGuidePolygon::EDirection eDirection = CGuidePolygon::OnLine;
        pcl->vGetGuidance(&dDistance, &eDirection);
        // The first polygon is taken whatever its distance, so a set with a guide polygon gets a
        // selection. On equal distances the earlier one stays.
        if (pclNearest == nullptr || dDistance < *pdDistance) {
            pclNearest = pcl;
            *pdDistance = dDistance;
            *peDirection = eDirection;
        }
    }
    if (pclNearest == nullptr)
        return 0;
    // Flags are rewritten and the change is announced only if the nearest polygon is not already
    // the sole selected one, so repeated calls per fix stay quiet.
    bool bOnlySelected = pclNearest->m_bSelected;
    for (SObjectNode* pst = pstFirstObj; pst != nullptr && bOnlySelected; pst = pst->pstNext) {
        if (bIsGuide(pst->pclObject) && pst->pclObject != pclNearest &&
            static_cast<CGuidePolygon*>(pst->pclObject)->m_bSelected)
            bOnlySelected = false;
    }
    if (!bOnlySelected) {
        for (SObjectNode* pst = pstFirstObj; pst != nullptr; pst = pst->pstNext) {
            if (bIsGuide(pst->pclObject))
                static_cast<CGuidePolygon*>(pst->pclObject)->m_bSelected = pst->pclObject == pclNearest;
        }
        vNotifyAttached(true);
    }
    return pclNearest->uiID;
}

double CGuidePolygonSet::dDistanceToPolygonNumber(const CPosition& clPosition, unsigned int uiNumber) const
{
    const CGuidePolygon* pcl = pclGuidePolygon(uiNumber);
    return pcl != nullptr ? pcl->dDistanceToPolygon(clPosition, nullptr) : D_NO_POLYGON;
}

double CGuidePolygonSet::dGetGuideArea() const
{
    for (SObjectNode* pst = pstFirstObj; pst != nullptr; pst = pst->pstNext) {
        // The first guide polygon in the list answers for the set; a width of 12 m buffers it by
        // 18 m.
        if (bIsGuide(pst->pclObject))
            return static_cast<CGuidePolygon*>(pst->pclObject)->dGetBufferedArea(D_AREA_GROWTH * m_dGuideWidth);
    }
    return 0.0;
}

unsigned int CGuidePolygonSet::uiNextPolygonNumber() const
{
    unsigned int uiHighest = 0;
    for (SObjectNode* pst = pstFirstObj; pst != nullptr; pst = pst->pstNext) {
        if (bIsGuide(pst->pclObject))
            uiHighest = std::max(uiHighest, pst->pclObject->uiGetID());
    }
    // Gaps are not filled: numbers 1 and 3 give 4. An empty set gives 1, which keeps 0 free for
    // "no polygon" in uiSelectNearest.
    return uiHighest + 1;
}
