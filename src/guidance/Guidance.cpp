#include "guidance/Guidance.h"

#include "core/Define.h"
#include "core/Keyword.h"
#include "fielddata/GeoObjectSet.h"
#include "fielddata/GuideAdaptiveCurve.h"
#include "fielddata/GuideCircle.h"
#include "fielddata/GuideCurvedAB.h"
#include "fielddata/GuidePolygonSet.h"
#include "fielddata/Guideline.h"
#include "fielddata/PolygonBoundary.h"
#include "fielddata/PolylineRecord.h"
#include "fielddata/RecordMesh.h"
#include "fielddata/RecordObjectSet.h"
#include "guidance/AppliedSegments.h"
#include "guidance/BoomOffsetProvider.h"
#include "guidance/NecklaceThrottle.h"
#include "guidance/RecordRadii.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <iostream>
#include <vector>

namespace {

// The position moved |dOffset| sideways, to the right of travel for an offset
// of 0 or more, else to the left; dWorkingAngle is the direction of travel
// (counter-clockwise from east).
void vMoveSideways(CPosition& rclPosition, double dOffset, double dWorkingAngle)
{
    double dDirection = dOffset >= 0.0 ? dWorkingAngle - CDefine::HALFPI : dWorkingAngle + CDefine::HALFPI;
    while (dDirection > CDefine::PI)
        dDirection -= CDefine::TWOPI;
    while (dDirection < -CDefine::PI)
        dDirection += CDefine::TWOPI;
    const double d = std::fabs(dOffset);
    rclPosition.vOffset(d * std::cos(dDirection), d * std::sin(dDirection));
}

double dSqPlaneDistance(const CPosition& a, const CPosition& b)
{
    const double dX = b.dEasting - a.dEasting, dY = b.dNorthing - a.dNorthing;
    return dX * dX + dY * dY;
}

// Removes every object of the class from the set, which must exist, and
// deletes it.
void vDeleteAllOfClass(CGeoObjectSet* pclSet, int iClass)
{
    assert(pclSet != nullptr);
    std::vector<CGeoData*> vpclGone;
    for (auto it = pclSet->begin(iClass); it != pclSet->end(); ++it)
        vpclGone.push_back(*it);
    for (CGeoData* pcl : vpclGone) {
        pclSet->vRemoveElement(pcl);
        delete pcl;
    }
    assert(pclSet->begin(iClass) == pclSet->end());
}

// A set replaced without the keep flag goes: deletes the set the variable
// holds (and clears the variable) unless bKeep is set or pclNew is that very
// set. True when it was deleted.
template <class TSet>
bool bDeleteReplacedSet(TSet*& rpclSet, const TSet* pclNew, bool bKeep)
{
    if (bKeep || pclNew == rpclSet)
        return false;
    delete rpclSet;
    rpclSet = nullptr;
    return true;
}

// The first active object of the class in the set that is a T; null when none.
template <class T>
T* pclFirstActive(CGeoObjectSet* pclSet, int iClass)
{
    for (auto it = pclSet->begin(iClass); it != pclSet->end(); ++it) {
        auto* pcl = dynamic_cast<T*>(*it);
        if (pcl != nullptr && pcl->bIsActive())
            return pcl;
    }
    return nullptr;
}

} // namespace

// ---- state, patterns and data sets ----------------------------------------

CGuidance::CGuidance(bool bPrecomputeRecordRadii, double dSwathWidth, CGeoObjectSet*& rpclGuidelineData,
                     CRecordObjectSet*& rpclAppliedData, CGeoObjectSet*& rpclCircleData, CGuideline* pclABLine,
                     CGuideCircle* pclGuideCircle, CGuideCurvedAB* pclCurvedAB,
                     Guidance::CBoomOffsetProvider* pclBoomOffsetProvider, unsigned int uiGuidelineCounter,
                     unsigned int uiRecordCounter, CGuidePolygonSet*& rpclNecklacePolygonData,
                     CGuidePolygonSet* pclInitialGuidePolygon, CGuideAdaptiveCurve* pclAdaptiveCurve)
    : Guidance::CAppliedAreaTest(100),
      m_bPrecomputeRecordRadii(bPrecomputeRecordRadii),
      m_dSwathWidth(dSwathWidth),
      m_dSwathWidth125(1.25 * dSwathWidth),
      m_dSwathWidth025(0.25 * dSwathWidth),
      m_pclAppliedData(rpclAppliedData),
      m_uiRecordCounter(uiRecordCounter),
      m_bHaveCurvedAB(pclCurvedAB != nullptr),
      m_bHaveAdaptiveCurve(pclAdaptiveCurve != nullptr),
      m_bHaveCircle(pclGuideCircle != nullptr),
      m_pclABLine(pclABLine),
      m_pclCurvedAB(pclCurvedAB),
      m_pclAdaptiveCurve(pclAdaptiveCurve),
      m_pclGuideCircle(pclGuideCircle),
      m_pclGuidelineData(rpclGuidelineData),
      m_pclCircleData(rpclCircleData),
      m_pclNecklacePolygonData(rpclNecklacePolygonData),
      m_dMidTurnAngle(CDefine::PI / 7.0),
      m_uiGuidelineCounter(uiGuidelineCounter),
      m_pclBoomOffsetProvider(pclBoomOffsetProvider),
      m_clSprayLineSimplifier(0.0),
      m_fActiveWidth(static_cast<float>(dSwathWidth)),
      m_clCircleSimplifier(m_dCircleSimplifierTol)
{
    assert(pclInitialGuidePolygon==__null);
    vRebuildRecordMesh();
    m_bBoomBehindAntenna = true;
    if (m_pclBoomOffsetProvider != nullptr) {
        const double dAngle = m_pclBoomOffsetProvider->dGetBoomSideAngle();
        m_bBoomBehindAntenna = dAngle > CDefine::HALFPI && dAngle < 3.0 * CDefine::HALFPI;
    }
    if (m_pclABLine != nullptr && m_pclABLine->iInitialized() != 0)
        m_stDistPrecomputes =
            Guidance::stPrecomputesFromPoints(m_pclABLine->clGetPointA(), m_pclABLine->clGetPointB());
}

CGuidance::~CGuidance()
{
    // What the engine owns: a spray line that has not entered the record set
    // (fewer than two points), the lines being marked, the temporary pass
    // line and the circle track (the circle being marked goes with its
    // holder, m_pclMarkedCircle). A line of two or more points belongs to the
    // record set.
    if (m_pclCurrSprayLine != nullptr && m_pclCurrSprayLine->uiCount < 2)
        delete m_pclCurrSprayLine;
    m_pclCurrSprayLine = nullptr;
    delete m_pclNextCurvedAB;
    m_pclNextCurvedAB = nullptr;
    delete m_pclNextAdaptiveCurve;
    m_pclNextAdaptiveCurve = nullptr;
    delete m_pclPassGuideline;
    m_pclPassGuideline = nullptr;
    delete m_pclCircleTrack;
    m_pclCircleTrack = nullptr;
    // The record set's variable belongs to the engine's creator: cleared
    // with the set, never left dangling.
    delete m_pclAppliedData;
    m_pclAppliedData = nullptr;
    delete m_pclRecordMesh;
    m_pclRecordMesh = nullptr;
}

void CGuidance::vRebuildRecordMesh()
{
    delete m_pclRecordMesh;
    m_pclRecordMesh = new CRecordMesh(m_dSwathWidth125);
    if (m_pclAppliedData != nullptr) {
        Guidance::vPrecomputeRecordRadii(m_pclAppliedData, m_dSwathWidth025, m_dSwathWidth125);
        m_pclRecordMesh->vAddRecords(m_pclAppliedData, 0.0, 0.5);
    }
}

void CGuidance::vClearLastDirectionFlags()
{
    m_stLastDirections.bFilled = false;
    m_stLastDirections.bResult = false;
}

void CGuidance::vDropMarkedCircle()
{
    // A circle being recorded (or finished without a set to enter) is the
    // engine's own, in m_pclMarkedCircle.
    if (m_pclMarkedCircle == nullptr)
        return;
    if (m_pclGuideCircle == m_pclMarkedCircle.get()) {
        m_pclGuideCircle = nullptr;
        m_bHaveCircle = false;
    }
    m_pclMarkedCircle.reset();
}

void CGuidance::vSetAppliedDataTolerance(double dTolerance)
{
    m_dAppliedDataTolerance = dTolerance;
    m_clSprayLineSimplifier.vSetWidth(dTolerance);
}

void CGuidance::vSetPattern(Guidance::EGuidePattern ePattern_)
{
    assert(ePattern_ != Guidance::I_PATTERN_HEADLAND);
    m_ePattern = ePattern_;
}

void CGuidance::vSetSwathWidth(double dWidth)
{
    if (dWidth == m_dSwathWidth)
        return;
    vFinishSprayLine();
    if (m_pclABLine != nullptr) {
        m_pclABLine->vSetActive(false);
        m_pclABLine = nullptr;
    }
    if (m_pclGuidelineData != nullptr)
        m_pclGuidelineData->vNotifyAttached(true);
    m_bHaveCurvedAB = false;
    if (m_pclCurvedAB != nullptr)
        m_pclCurvedAB->vSetActive(false);
    m_bHaveAdaptiveCurve = false;
    if (m_pclAdaptiveCurve != nullptr)
        m_pclAdaptiveCurve->vSetActive(false);
    vClearLastDirectionFlags();
    // The necklace was built for the old width; whoever clears the shared
    // variable deletes the set it held.
    vReleaseNecklaceSet();
    m_bHaveCircle = false;
    m_bCollectingCirclePoints = false;
    m_bCollectingNecklacePoints = false;
    m_dSwathWidth = dWidth;
    m_dSwathWidth125 = 1.25 * dWidth;
    m_dSwathWidth025 = 0.25 * dWidth;
    // The mesh's cells and the records' radii follow the width: rebuilt over
    // the records once per change. A width too small for cells (a boom
    // without sections) keeps the cells there are; they answer all the same.
    if (dWidth > CDefine::SMALL)
        vRebuildRecordMesh();
    m_bNewPosition = true;
}

void CGuidance::vSetSprayOffset(double dSpacing)
{
    m_dSprayMaxSpacing = dSpacing;
}

void CGuidance::vSetCurvedABContinuationMode(int iMode)
{
    m_iCurvedABContinuationMode = iMode;
    const auto eStyle = static_cast<CGuideCurvedAB::EContinuationStyle>(iMode);
    if (m_pclCurvedAB != nullptr)
        m_pclCurvedAB->m_eContinuation = eStyle;
    if (m_pclNextCurvedAB != nullptr)
        m_pclNextCurvedAB->m_eContinuation = eStyle;
}

void CGuidance::vRaiseRecordCounter(unsigned int uiCounter)
{
    m_uiRecordCounter = std::max(m_uiRecordCounter, uiCounter);
}

void CGuidance::vSwitchGuidelineData(CGeoObjectSet* pclNewSet, bool bKeep)
{
    if (m_pclABLine != nullptr) {
        m_pclABLine->vSetActive(false);
        m_pclABLine = nullptr;
    }
    if (m_pclGuidelineData != nullptr)
        m_pclGuidelineData->vNotifyAttached(true);
    m_bHaveCurvedAB = false;
    m_bHaveAdaptiveCurve = false;
    if (m_pclCurvedAB != nullptr)
        m_pclCurvedAB->vSetActive(false);
    if (m_pclAdaptiveCurve != nullptr)
        m_pclAdaptiveCurve->vSetActive(false);
    vClearLastDirectionFlags();

    // Without the keep flag the old set (and the lines in it) goes.
    if (bDeleteReplacedSet(m_pclGuidelineData, pclNewSet, bKeep)) {
        m_pclCurvedAB = nullptr;
        m_pclAdaptiveCurve = nullptr;
    }
    m_pclGuidelineData = pclNewSet;
    m_pclAdaptiveCurve = nullptr;
    if (pclNewSet == nullptr)
        return;

    // The line to follow: the first active curved line, else the first active
    // straight one. The active straight line is the partner of the pair that
    // marking made; the rebuilt lines take the places of both.
    CGuidelineBase* pclFound = pclFirstActive<CGuidelineBase>(pclNewSet, CGeoData::I_CLASS_GUIDETURN);
    CGuideline* pclActiveStraight = pclFirstActive<CGuideline>(pclNewSet, CGeoData::I_CLASS_GUIDELINE);
    if (pclFound == nullptr)
        pclFound = pclActiveStraight;

    if (pclFound != nullptr) {
        for (int iClass : {static_cast<int>(CGeoData::I_CLASS_GUIDETURN), static_cast<int>(CGeoData::I_CLASS_GUIDELINE)})
            for (auto it = pclNewSet->begin(iClass); it != pclNewSet->end(); ++it)
                if (auto* pcl = dynamic_cast<CGuidelineBase*>(*it))
                    pcl->vSetActive(false);
        if (m_iUTMZone == 0) {
            m_iUTMZone = CPosition::iUTMZONE;
            m_iHemisphere = CPosition::iHEMISPHERE;
        }

        std::vector<CPosition> vclPoints;
        for (const CGeoDataSet::SListElement* pst = pclFound->pstFirst; pst != nullptr; pst = pst->pstNext)
            vclPoints.push_back(pst->clPosition);

        vStartMarkCurvedAB(0.0);
        for (const CPosition& cl : vclPoints)
            vCollectCurvedABPoint(cl);
        const CGuideCurvedAB* pclRebuilt = m_pclNextCurvedAB;
        vFinishMarkCurvedAB();
        // The rebuilt curved line replaces the stored one, so the set (and
        // the file written from it) does not grow at every load.
        if (pclRebuilt != nullptr && m_pclCurvedAB == pclRebuilt &&
            pclFound->ucClass == CGeoData::I_CLASS_GUIDETURN && pclNewSet->bRemoveObject(pclFound)) {
            delete pclFound;
            pclFound = nullptr;
        }
        if (vclPoints.size() >= 2) {
            vMakeABLine(vclPoints.front(), vclPoints.back());
            if (m_pclABLine != nullptr && pclActiveStraight != nullptr && pclActiveStraight != m_pclABLine &&
                pclNewSet->bRemoveObject(pclActiveStraight))
                delete pclActiveStraight;
        }
    }

    m_pclAdaptiveCurve = pclFirstActive<CGuideAdaptiveCurve>(pclNewSet, CGeoData::I_CLASS_GUIDE_ADAPTIVECURVE);
    m_bHaveAdaptiveCurve = m_pclAdaptiveCurve != nullptr;
}

void CGuidance::vSetCircleData(CGeoObjectSet* pclNewSet, bool bKeep)
{
    vClearLastDirectionFlags();
    m_bHaveCircle = false;
    vDropMarkedCircle();
    m_pclCircleBeforeMarking = nullptr;
    m_bCollectingCirclePoints = false;
    bDeleteReplacedSet(m_pclCircleData, pclNewSet, bKeep);
    m_pclCircleData = pclNewSet;
    // A circle of a replaced set is never used again.
    m_pclGuideCircle = nullptr;
    if (pclNewSet == nullptr)
        return;
    CGuideCircle* pclFirst = nullptr;
    for (auto it = pclNewSet->begin(CGeoData::I_CLASS_GUIDECIRCLE); it != pclNewSet->end(); ++it) {
        auto* pcl = dynamic_cast<CGuideCircle*>(*it);
        if (pcl == nullptr)
            continue;
        if (pclFirst == nullptr)
            pclFirst = pcl;
        if (pcl->bIsActive()) {
            m_pclGuideCircle = pcl;
            break;
        }
    }
    if (m_pclGuideCircle == nullptr)
        m_pclGuideCircle = pclFirst;
    if (m_pclGuideCircle != nullptr) {
        m_bHaveCircle = true;
        m_pclGuideCircle->vSetBoomWidth(m_dSwathWidth);
    }
}

void CGuidance::vSetAppliedData(CRecordObjectSet* pclNewSet, bool bKeep)
{
    // No current line may point into a set that goes.
    vFinishSprayLine();
    bDeleteReplacedSet(m_pclAppliedData, pclNewSet, bKeep);
    delete m_pclRecordMesh;
    m_pclRecordMesh = nullptr;
    m_pclAppliedData = pclNewSet;
    m_bAreaCacheValid = false;
    m_bNewPosition = true;
    vRebuildRecordMesh();
}

void CGuidance::vClearAppliedData()
{
    vFinishSprayLine();
    m_vclGuidePoints.clear();
    delete m_pclRecordMesh;
    m_pclRecordMesh = nullptr;
    delete m_pclAppliedData;
    m_pclAppliedData = nullptr;
    m_bAreaCacheValid = false;
    m_bNewPosition = true;
    m_pclAppliedData = new CRecordObjectSet(m_iUTMZone, m_iHemisphere);
    m_pclAppliedData->vSetFileType(CKeyword::I_FT_RCD);
    vRebuildRecordMesh();
}

void CGuidance::vClearAllAB()
{
    vDeleteAllOfClass(m_pclGuidelineData, CGeoData::I_CLASS_GUIDELINE);
    m_pclABLine = nullptr;
}

void CGuidance::vClearAllCurvedAB()
{
    m_bHaveCurvedAB = false;
    vDeleteAllOfClass(m_pclGuidelineData, CGeoData::I_CLASS_GUIDETURN);
    m_pclCurvedAB = nullptr;
}

void CGuidance::vClearAllAdaptiveCurve()
{
    m_bHaveAdaptiveCurve = false;
    vDeleteAllOfClass(m_pclGuidelineData, CGeoData::I_CLASS_GUIDE_ADAPTIVECURVE);
    m_pclAdaptiveCurve = nullptr;
}

void CGuidance::vClearAllCircle()
{
    m_bHaveCircle = false;
    // A circle being recorded is not in the set yet and stays the engine's.
    const bool bKeepMarked = m_bCollectingCirclePoints && m_pclGuideCircle != nullptr &&
                             m_pclGuideCircle == m_pclMarkedCircle.get();
    vDeleteAllOfClass(m_pclCircleData, CGeoData::I_CLASS_GUIDECIRCLE);
    if (!bKeepMarked)
        m_pclGuideCircle = nullptr;
}

bool CGuidance::bHaveNecklace() const
{
    return m_pclNecklacePolygonData != nullptr &&
           m_pclNecklacePolygonData->uiGetObjCount(CGeoData::I_CLASS_POLYGON_GUIDE) > 0;
}

CGuidePolygonSet* CGuidance::pclGetGuidePolygonSet() const
{
    return bHaveNecklace() ? m_pclNecklacePolygonData : nullptr;
}

double CGuidance::dGetNecklaceArea() const
{
    return m_pclNecklacePolygonData != nullptr ? m_pclNecklacePolygonData->dGetGuideArea() : 0.0;
}

void CGuidance::vSetCircleTolerance(double dTolerance)
{
    m_dCircleSimplifierTol = dTolerance;
    m_clCircleSimplifier.vSetWidth(std::max(dTolerance, 0.5));
}

// ---- position cycle and spray recording -------------------------------------

void CGuidance::vNewPosition(const CPosition& clGPSPosition, bool bSpraying, bool bRecordPoint)
{
    // A fix without a location is skipped whole: nothing recorded, the
    // previous position and directions stay.
    if (!clGPSPosition.iFlagState(CPosition::BIT_HAVE_DATA)) {
        std::cerr << "$PVLT,DBG,guidance: fix without a location skipped" << std::endl;
        return;
    }
    m_clPosition = clGPSPosition;
    m_bNewPosition = true;
    m_bAreaCacheValid = false;

    m_clBoomPosition = m_clPosition;
    m_iLastRecordTime = clGPSPosition.iMsOfDay;
    if (m_pclBoomOffsetProvider != nullptr)
        m_clBoomPosition.vMove(m_pclBoomOffsetProvider->dGetBoomBearing(),
                               m_pclBoomOffsetProvider->dGetBoomDistance());
    m_clSprayPosition = m_clBoomPosition;

    if (m_pclAppliedData == nullptr) {
        m_pclAppliedData = new CRecordObjectSet(m_iUTMZone, m_iHemisphere);
        m_pclAppliedData->vSetFileType(CKeyword::I_FT_RCD);
    }

    if (m_bCollectingCirclePoints && m_clCircleSimplifier.bAddPoint(m_clBoomPosition, -1.0) &&
        m_pclCircleTrack != nullptr)
        m_pclCircleTrack->vAddElement(m_clBoomPosition);
    if (m_bCollectCurve)
        vCollectCurvedABPoint(m_clPosition);
    if (m_bCollectAdaptiveCurve)
        vCollectAdaptivePoint(m_clPosition);
    if (m_bCollectingNecklacePoints && m_pclNecklacePolygonData != nullptr)
        vAddNecklacePoint(m_clBoomPosition);

    if (!bSpraying) {
        vFinishSprayLine();
    } else if (bRecordPoint) {
        if (m_bRenewWorkingSwath)
            vRenewWorkingSwath();
        if (m_pclCurrSprayLine == nullptr)
            vNewSprayLine();
        bool bRecord;
        if (m_dAppliedDataTolerance > 0.0001 && m_pclCurrSprayLine->uiCount > 2)
            bRecord = m_clSprayLineSimplifier.bAddPoint(m_clSprayPosition, m_dSprayMaxSpacing);
        else if (m_pclCurrSprayLine->uiCount == 0)
            bRecord = true;
        else
            bRecord = dSqPlaneDistance(m_clLastRecordedPos, m_clSprayPosition) > m_dMinRecordDistSq;
        if (bRecord)
            vAddSprayPoint(m_clSprayPosition);
    }

    m_clPrevBoomPosition = m_clBoomPosition;
    m_dPrevWorkingAngle = m_dWorkingAngle;
}

void CGuidance::vSetRecordFile(CAgFile* pclFile)
{
    CPolylineRecord* pclLine = m_pclCurrSprayLine;
    if (pclLine != nullptr && pclLine->pclFile != nullptr && pclLine->pclFile != pclFile) {
        pclLine->vSetWriteMode(CPolylineRecord::I_WRITE_NONE, nullptr);
        pclLine->pclFile = nullptr;
        // A point the simplifier still holds would reach memory only.
        m_clSprayLineSimplifier.vReset();
        vFinishSprayLine();
    }
    m_pclRecordFile = pclFile;
}

bool CGuidance::bSetNewActiveState(float fActiveWidth, float fActiveOffset, double dWorkingHeading)
{
    const bool bChanged = std::fabs(static_cast<double>(fActiveWidth - m_fActiveWidth)) > 0.01 ||
                          std::fabs(static_cast<double>(fActiveOffset - m_fActiveOffset)) > 0.01;
    m_fActiveWidth = fActiveWidth;
    m_fActiveOffset = fActiveOffset;
    assert(dWorkingHeading >= 0);
    assert(dWorkingHeading <= CDefine::TWOPI);
    m_dWorkingAngle = CDefine::HALFPI - dWorkingHeading;
    m_bRenewWorkingSwath = true;
    return bChanged;
}

void CGuidance::vNewSprayLine()
{
    auto* pclLine = new CPolylineRecord;
    // With a records file the line goes live only at its second point (see
    // vAddSprayPoint): a line that ends with one point is discarded here and
    // must not leave a record in the file either.
    pclLine->vSetWriteMode(CPolylineRecord::I_WRITE_NONE, m_pclRecordFile);
    // 0 marks no record: a counter raised to the largest number wraps past it.
    if (++m_uiRecordCounter == 0)
        m_uiRecordCounter = 1;
    pclLine->vSetID(static_cast<int>(m_uiRecordCounter));
    pclLine->fWidth = m_fActiveWidth;
    pclLine->fActiveOffset = m_fActiveOffset;
    pclLine->fActualRate = m_fNewRecordActualRate;
    pclLine->fTargetRate = m_fNewRecordTargetRate;
    Guidance::vSetRecordRadii(*pclLine, m_dSwathWidth025, m_dSwathWidth125, m_bPrecomputeRecordRadii);
    m_pclCurrSprayLine = pclLine;
}

void CGuidance::vAddSprayPoint(const CPosition& clPoint)
{
    CPolylineRecord* pclLine = m_pclCurrSprayLine;
    assert(pclLine != nullptr);
    CPolylineRecord::SListElement* pstPrevious = pclLine->pstTail;
    if (pclLine->uiCount == 1 && pclLine->ucWriteMode == CPolylineRecord::I_WRITE_NONE &&
        pclLine->pclFile != nullptr) {
        // Second point: the header and the first point now, the rest live.
        pclLine->vSetWriteMode(CPolylineRecord::I_WRITE_LIVE, nullptr);
        pclLine->vWriteStart(pclLine->pclFile);
        pclLine->vWriteElement(pclLine->pclFile, &pclLine->pstHead->clPosition);
    }
    CPosition clCopy = clPoint;
    pclLine->vAddElement(&clCopy);
    if (pclLine->uiCount > 1) {
        m_iLastRecordTime = pclLine->pstTail->clPosition.iMsOfDay;
        Guidance::vSetSegmentBearing(pstPrevious, pclLine->pstTail);
        m_pclRecordMesh->vAddSeg(pclLine, pstPrevious, -1.0);
    }
    if (pclLine->uiCount == 2 && m_pclAppliedData != nullptr)
        m_pclAppliedData->vAddElement(pclLine);
    m_clLastRecordedPos = clPoint;
    if (m_pclAppliedData != nullptr)
        m_pclAppliedData->vNotifyAttached(false);
}

void CGuidance::vFinishSprayLine()
{
    if (m_pclCurrSprayLine == nullptr) {
        m_clSprayLineSimplifier.vReset();
        return;
    }
    if (m_dAppliedDataTolerance > 0.0001 && m_clSprayLineSimplifier.bHaveUnemittedPoint())
        vAddSprayPoint(m_clSprayLineSimplifier.clMostRecent());
    if (m_pclCurrSprayLine->uiCount > 1)
        m_pclCurrSprayLine->vClose();
    else
        delete m_pclCurrSprayLine; // never entered the set
    m_clSprayLineSimplifier.vReset();
    m_pclCurrSprayLine = nullptr;
}

void CGuidance::vRenewWorkingSwath()
{
    m_bRenewWorkingSwath = false;
    const int iSavedRecordTime = m_iLastRecordTime;
    CPolylineRecord* pclLine = m_pclCurrSprayLine;
    if (pclLine != nullptr && (std::fabs(pclLine->fActiveOffset - m_fActiveOffset) > 0.0001f ||
                               std::fabs(pclLine->fWidth - m_fActiveWidth) > 0.0001f)) {
        if (pclLine->uiCount == 0) {
            vFinishSprayLine();
        } else {
            // Close the old strip here, at its own lateral place.
            CPosition clEnd = m_clSprayPosition;
            if (std::fabs(pclLine->fActiveOffset) >= 0.01f)
                vMoveSideways(clEnd, pclLine->fActiveOffset, m_dWorkingAngle);
            if (m_clSprayLineSimplifier.bAddPoint(clEnd, m_dSprayMaxSpacing))
                vAddSprayPoint(clEnd);
            vFinishSprayLine();
            assert(m_pclCurrSprayLine == __null);
            vNewSprayLine();
            // Open the new strip one fix back so that the strips overlap.
            CPosition clStart = m_clPrevBoomPosition;
            vMoveSideways(clStart, m_fActiveOffset, m_dPrevWorkingAngle);
            if (m_clSprayLineSimplifier.bAddPoint(clStart, -1.0))
                vAddSprayPoint(clStart);
        }
    }
    if (std::fabs(m_fActiveOffset) > 0.01f)
        vMoveSideways(m_clSprayPosition, m_fActiveOffset, m_dWorkingAngle);
    m_iLastRecordTime = iSavedRecordTime;
}

void CGuidance::vAddNecklacePoint(const CPosition& clPoint)
{
    if (m_pclNecklacePolygonData == nullptr || !Guidance::CNecklaceThrottle::clShared().bAccept(clPoint))
        return;
    CPosition clCopy = clPoint;
    m_pclNecklacePolygonData->vAddSprayedPoint(clCopy);
}

bool CGuidance::bTestApplied(const xy& stPoint)
{
    if (m_bNewPosition) {
        // One mesh query per fix (or per change of the applied data); later
        // tests reuse its candidates.
        m_vstAppliedCandidates.clear();
        const unsigned int uiFound =
            m_pclRecordMesh != nullptr ? m_pclRecordMesh->uiFindSegmentsNear(&stPoint, m_dSwathWidth, false) : 0;
        for (unsigned int i = 0; i < uiFound; ++i) {
            const SMeshEntry* pstEntry = m_pclRecordMesh->ppstFound[i];
            Guidance::SCoverageCandidate stCandidate;
            stCandidate.pclRecord = pstEntry->pclRecord;
            stCandidate.pstElement = pstEntry->pstElement;
            m_vstAppliedCandidates.push_back(stCandidate);
        }
        Guidance::vPrepareAppliedSegments(m_vstAppliedCandidates, m_vstAppliedSegments);
        m_bNewPosition = false;
    }
    const bool bApplied = Guidance::bIsPointApplied(m_vstAppliedSegments, stPoint, m_iLastRecordTime);
    m_bNewPosition = false;
    return bApplied;
}

double CGuidance::dGetAppliedArea()
{
    if (m_bAreaCacheValid)
        return m_dAppliedAreaCache;
    double dArea = 0.0;
    if (m_pclAppliedData != nullptr)
        for (auto it = m_pclAppliedData->begin(CGeoData::I_CLASS_POLYLINE_RCD); it != m_pclAppliedData->end(); ++it) {
            const auto* pclRecord = static_cast<const CPolylineRecord*>(*it);
            if (pclRecord->fActualRate > 0.0001f)
                dArea += pclRecord->dGetArea();
        }
    dArea += static_cast<double>(m_fActiveWidth) * m_clSprayLineSimplifier.m_dLengthSinceEmit;
    m_dAppliedAreaCache = dArea;
    m_bAreaCacheValid = true;
    return dArea;
}
