/*
 * Ties the guidance engine, the vehicle, the job's data sets and section control together and
 * tells registered viewers when something changed. The data sets are held as references to
 * pointers owned outside the constructor, so each accessor sees whatever set is current, null
 * included. Notifications go by kind: each kind has its own sorted viewer list and its own
 * deferral counter, and vNotify stays silent while that counter is above zero. CDeferUpdate guards
 * raise the counters and, when the last one goes, send the notification. The remaining methods are
 * mostly read-only queries on position, speed, boundaries and sections, with a neutral value where
 * data is absent.
 */
#include "model/Model.h"

#include "core/Keyword.h"
#include "fielddata/BoundaryObjectSet.h"
#include "fielddata/GeoObjectSet.h"
#include "fielddata/GuidePolygonSet.h"
#include "fielddata/RecordObjectSet.h"
#include "guidance/VehicleBoomOffsetProvider.h"
#include "model/ModelCycleMemory.h"
#include "model/Viewer.h"
#include "modules/SimulatedValves.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace {

// Kinds run from 0 to 5 and index m_aclViewers directly. A new kind needs a case in riDeferLevel
// and a place in the release list of ~CDeferUpdate as well.
const int I_KINDS = 6;
// Viewers called from a copy on the stack; more than this many go to the heap.
const size_t I_SMALL_WALK = 8;

} // namespace

// ---- construction -------------------------------------------------------------

CModel::CModel(CGeoObjectSet*& rpclGuidelines, CRecordObjectSet*& rpclRecords, CGeoObjectSet*& rpclGuideCircles,
               CGuidePolygonSet*& rpclGuidePolygons, CBoundaryObjectSet*& rpclBoundaries, bool bUncorrGpsRequired,
               bool bDiffGpsRequired)
    : Guidance::CBoundaryTest(100),
      m_pclBoomOffsetProvider(new Guidance::CVehicleBoomOffsetProvider(&m_clVehicle)),
      m_clGuidance(true, 5.0, rpclGuidelines, rpclRecords, rpclGuideCircles, nullptr, nullptr, nullptr,
                   m_pclBoomOffsetProvider.get(), 1, 0, rpclGuidePolygons, nullptr, nullptr),
      m_rpclGuidelines(rpclGuidelines),
      m_rpclRecords(rpclRecords),
      m_rpclGuideCircles(rpclGuideCircles),
      m_rpclGuidePolygons(rpclGuidePolygons),
      m_rpclBoundaries(rpclBoundaries),
      m_bUncorrGpsRequired(bUncorrGpsRequired),
      m_bDiffGpsRequired(bDiffGpsRequired)
{
    assert(!(bUncorrGpsRequired && bDiffGpsRequired));
    CVehicle::SQuality stQuality = m_clVehicle.stGetQualityReqs();
    // The condition groups as (uncorrected || !differential): single-point fixes are refused only
    // when differential GPS is required. With neither flag set they are accepted.
    stQuality.iAcceptSinglePt = bUncorrGpsRequired || !bDiffGpsRequired ? CDefine::I_YES : CDefine::I_NO;
    m_clVehicle.vSetQualityReqs(&stQuality);

    // The file type orders what a save writes, so sets present at construction are tagged here.
    // Any of these pointers may still be null.
    if (m_rpclGuidelines != nullptr)
        m_rpclGuidelines->vSetFileType(CKeyword::I_FT_GLN);
    if (m_rpclGuideCircles != nullptr)
        m_rpclGuideCircles->vSetFileType(CKeyword::I_FT_GLN);
    if (m_rpclGuidePolygons != nullptr)
        m_rpclGuidePolygons->vSetFileType(CKeyword::I_FT_GLN);
    if (m_rpclRecords != nullptr)
        m_rpclRecords->vSetFileType(CKeyword::I_FT_RCD);

    // Read, change, write back: the other physical properties keep their values.
    CVehicle::SPhysical stPhysical = m_clVehicle.stGetPhysProperties();
    stPhysical.dMinOpSpeed = 0.22;
    stPhysical.dMinTRadius = 2.5;
    m_clVehicle.vSetPhysProperties(&stPhysical);

    // One section of 5 m: the engine's width, the boom, the emptied boundary
    // set, section control, and Guidance notified.
    vSetSwathWidth(5.0);
}

// The three helpers go before the members are destroyed, while m_clVehicle, which the offset
// provider points to, still exists.
CModel::~CModel()
{
    m_pclSwathManager.reset();
    m_pclSimulatedValves.reset();
    m_pclBoomOffsetProvider.reset();
}

// ---- viewers and notification -------------------------------------------------

void CModel::vAddViewer(CViewer* pclViewer, int iKind)
{
    if (iKind == I_NOTIFY_ALL) {
        for (int k = 0; k < I_KINDS; ++k)
            vAddViewer(pclViewer, k);
        return;
    }
    if (iKind < 0 || iKind >= I_KINDS)
        return;
    // The list is sorted by pointer value, which bIsViewer and vRemoveViewer rely on for their
    // binary searches. Adding a viewer twice for one kind leaves a single entry.
    std::vector<CViewer*>& rclSet = m_aclViewers[iKind];
    const auto it = std::lower_bound(rclSet.begin(), rclSet.end(), pclViewer);
    if (it == rclSet.end() || *it != pclViewer)
        rclSet.insert(it, pclViewer);
}

// Takes the viewer out of every kind at once; one that was never added is ignored.
void CModel::vRemoveViewer(CViewer* pclViewer)
{
    for (std::vector<CViewer*>& rclSet : m_aclViewers) {
        const auto it = std::lower_bound(rclSet.begin(), rclSet.end(), pclViewer);
        if (it != rclSet.end() && *it == pclViewer)
            rclSet.erase(it);
    }
}

// The kind is used as an index unchecked, so callers must have tested its range, as vNotify does.
bool CModel::bIsViewer(int iKind, const CViewer* pclViewer) const
{
    const std::vector<CViewer*>& rclSet = m_aclViewers[iKind];
    return std::binary_search(rclSet.begin(), rclSet.end(), pclViewer);
}

// Returns a reference so that the guards can count up and down in place. Only 0 to I_KINDS - 1 may
// be passed: without asserts, anything else would land on the tilt counter.
int& CModel::riDeferLevel(int iKind)
{
    switch (iKind) {
    case I_NOTIFY_SPEED:
        return m_iDeferSpeedNotifyLevel;
    case I_NOTIFY_POSITION:
        return m_iDeferPositionNotifyLevel;
    case I_NOTIFY_GUIDANCE:
        return m_iDeferGuidanceNotifyLevel;
    case I_NOTIFY_APPLICATION:
        return m_iDeferApplicationNotifyLevel;
    case I_NOTIFY_AUTOSTEER:
        return m_iDeferAutoSteerNotifyLevel;
    default:
        assert(iKind == I_NOTIFY_TILT);
        return m_iDeferTiltNotifyLevel;
    }
}

void CModel::vNotify(int iKind)
{
    if (iKind == I_NOTIFY_ALL) {
        for (int k = 0; k < I_KINDS; ++k)
            vNotify(k);
        return;
    }
    // A notification during a deferral is dropped, not queued; the guard that brings the counter
    // back to zero sends one in its place.
    if (iKind < 0 || iKind >= I_KINDS || riDeferLevel(iKind) != 0)
        return;
    // A viewer may add or remove viewers (itself too) while it is called:
    // walk a copy, and call only those still registered when their turn comes.
    const std::vector<CViewer*>& rclSet = m_aclViewers[iKind];
    // Up to eight viewers are copied without a heap allocation; a ninth moves the whole walk to
    // clLarge.
    CViewer* apclSmall[I_SMALL_WALK];
    std::vector<CViewer*> clLarge;
    CViewer* const* ppclWalk = apclSmall;
    const size_t n = rclSet.size();
    if (n <= I_SMALL_WALK) {
        std::copy(rclSet.begin(), rclSet.end(), apclSmall);
    } else {
        clLarge = rclSet;
        ppclWalk = clLarge.data();
    }
    // Only the pointer value is looked up before the call, so a viewer that an earlier one removed
    // and deleted is never dereferenced. A viewer added during the walk waits for the next
    // notification.
    for (size_t i = 0; i < n; ++i)
        if (bIsViewer(iKind, ppclWalk[i]))
            ppclWalk[i]->vUpdate(iKind);
}

// Guards nest by counting. An unknown kind changes no counter here, and the destructor releases
// none for it.
CModel::CDeferUpdate::CDeferUpdate(CModel* pclModel, int iKind) : m_pclModel(pclModel), m_iKind(iKind)
{
    if (iKind == I_NOTIFY_ALL) {
        for (int k = 0; k < I_KINDS; ++k)
            ++m_pclModel->riDeferLevel(k);
    } else if (iKind >= 0 && iKind < I_KINDS) {
        ++m_pclModel->riDeferLevel(iKind);
    }
}

CModel::CDeferUpdate::~CDeferUpdate()
{
    assert((m_pclModel->m_iDeferPositionNotifyLevel > 0) || (m_pclModel->m_iDeferSpeedNotifyLevel > 0) ||
           (m_pclModel->m_iDeferGuidanceNotifyLevel > 0) || (m_pclModel->m_iDeferApplicationNotifyLevel > 0) ||
           (m_pclModel->m_iDeferAutoSteerNotifyLevel > 0) || (m_pclModel->m_iDeferTiltNotifyLevel > 0));
    // Notifies on reaching zero whether or not anything was held back. Two nested guards take the
    // counter 0, 1, 2, 1, 0 and cause one notification, at the outer guard's end.
    auto vRelease = [this](int iKind) {
        int& riLevel = m_pclModel->riDeferLevel(iKind);
        if (riLevel > 0 && --riLevel == 0)
            m_pclModel->vNotify(iKind);
    };
    // Position comes first, unlike the numeric walk in vNotify. Counters drop one at a time, so
    // while position viewers run, the later kinds are still deferred by this guard.
    if (m_iKind == I_NOTIFY_ALL) {
        for (int iKind : {I_NOTIFY_POSITION, I_NOTIFY_SPEED, I_NOTIFY_GUIDANCE, I_NOTIFY_APPLICATION,
                          I_NOTIFY_AUTOSTEER, I_NOTIFY_TILT})
            vRelease(iKind);
    } else if (m_iKind >= 0 && m_iKind < I_KINDS) {
        vRelease(m_iKind);
    }
}

// ---- what section control asks --------------------------------------------------

bool CModel::bTestInside(const xy& stPoint)
{
    return bInsideBoundary(stPoint);
}

// Without a boundary set every point counts as outside.
bool CModel::bInsideBoundary(const xy& stPoint) const
{
    return m_rpclBoundaries != nullptr && m_rpclBoundaries->bIsInside(stPoint);
}

double CModel::dGetHeading() const
{
    return m_clVehicle.dGetHeading();
}

// Direction of the velocity, which can differ from the vehicle heading given by dGetHeading.
double CModel::dGetDirection() const
{
    return m_clVehicle.stGetVelocity().dHeading;
}

// The order decides: the VTG speed wins even when there is no valid GGA, and the vehicle's own
// speed is used only with one.
double CModel::dGetSpeed() const
{
    if (m_dFastVtg == 1.0)
        return m_dVtgSpeed;
    if (m_dGgaValid == 0.0)
        return 0.0;
    return m_clVehicle.dGetSpeed();
}

bool CModel::bHaveVelocity() const
{
    return m_clVehicle.iKnowVelocity == CDefine::I_YES;
}

bool CModel::bVehicleReversing() const
{
    return m_bVehicleReversing;
}

// The angle is in radians from east towards north, since the cosine goes to the easting. Speed 3
// in direction 0 for 2 seconds gives (6, 0). With no known velocity the offset is zero, so
// stPredictLocation returns the present location.
xy CModel::stPredictOffset(double dSeconds) const
{
    if (!bHaveVelocity())
        return xy(0.0, 0.0);
    const double dDirection = dGetDirection();
    const double d = dGetSpeed() * dSeconds;
    return xy(std::cos(dDirection) * d, std::sin(dDirection) * d);
}

xy CModel::stPredictLocation(double dSeconds) const
{
    return stGetLocation() + stPredictOffset(dSeconds);
}

xy CModel::stGetLocation() const
{
    return xy(m_clPosition.dEasting, m_clPosition.dNorthing);
}

const std::vector<line>& CModel::clGetSectionLines() const
{
    return m_clSectionLines;
}

uint32_t CModel::uiGetSectionStates() const
{
    return m_pclSimulatedValves != nullptr ? m_pclSimulatedValves->uiGetValveStates() : 0u;
}

// ---- the job's data sets ----------------------------------------------------------

CGeoObjectSet* CModel::pclGetGuidelineSet()
{
    return m_rpclGuidelines;
}

// Asks the engine for its current circle rather than handing out m_rpclGuideCircles.
CGuideCircle* CModel::pclGetGuideCircleSet()
{
    return m_clGuidance.pclGetGuideCircle();
}

CGuidePolygonSet* CModel::pclGetGuidePolygonSet()
{
    return m_clGuidance.pclGetGuidePolygonSet();
}

CRecordObjectSet* CModel::pclGetRecordObjectSet()
{
    return m_rpclRecords;
}

CBoundaryObjectSet* CModel::pclGetBoundarySet()
{
    return m_rpclBoundaries;
}

int CModel::iGetUtmZone() const
{
    return ModelCycle::rstMemory().iUtmZone;
}

int CModel::iGetUtmHemisphere() const
{
    return ModelCycle::rstMemory().iUtmHemisphere;
}

// ---- read-only accessors ------------------------------------------------------------

double CModel::dGetSwathWidth() const
{
    // With boom control the model's own width counts, otherwise the engine's.
    return m_bHaveBoomControl ? m_dBoomWidth : m_clGuidance.dGetSwathWidth();
}

bool CModel::bValidSection(int iSection)
{
    return iSection >= 0 && iSection < I_MAX_SECTION_WIDTHS;
}

double CModel::dGetSectionWidth(int iSection) const
{
    return bValidSection(iSection) ? m_adSectionWidths[iSection] : 0.0;
}

bool CModel::bBoundaryCollectionActive() const
{
    return m_rpclBoundaries != nullptr && m_rpclBoundaries->bRecording;
}

bool CModel::bHaveBoundary() const
{
    return m_rpclBoundaries != nullptr && m_rpclBoundaries->bHasUsableBoundary();
}

// Zero stands for no usable boundary, a failed calculation and a non-finite result alike, so
// callers cannot tell these apart.
double CModel::dGetBoundaryArea() const
{
    if (!bHaveBoundary())
        return 0.0;
    double dArea = 0.0;
    if (m_rpclBoundaries->iGetArea(&dArea) != CGeoObjectSet::I_RES_SUCCESS || !std::isfinite(dArea))
        return 0.0;
    return dArea;
}

// Tests the engine's position, not the m_clPosition that stGetLocation reports.
bool CModel::bCurrentPositionInBoundary() const
{
    const CPosition& cl = m_clGuidance.clGetPosition();
    return bInsideBoundary(xy(cl.dEasting, cl.dNorthing));
}

void CModel::vGetTilt(double* pdEast, double* pdNorth) const
{
    *pdEast = m_dTiltEast;
    *pdNorth = m_dTiltNorth;
}

double CModel::dAppliedArea() const
{
    return rclEngine().dGetAppliedArea();
}
