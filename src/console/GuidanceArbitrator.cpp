/*
 * Answers which guidance buttons to show or disable and runs the recording of a field boundary.
 * The button rules hold no state of their own: each call asks the signaller's current model again,
 * so the answers follow the model without any notification. The boundary actions share
 * m_bHadBoundary and a repeating timer. vMarkBoundary() starts both the recording and the timer,
 * and the recording ends through vFinishBoundary(), vCancelMarkBoundary() or the timer's check;
 * all three stop the timer before they touch the result.
 */
#include "console/GuidanceArbitrator.h"

#include "console/AreaUnits.h"
#include "core/Cogo.h"
#include "devices/DebugOutput.h"
#include "guidance/Guidance.h"
#include "guikit/PopupMessage.h"
#include "model/OrvaneConfigData.h"
#include "model/OrvaneDataController.h"
#include "model/OrvaneModel.h"
#include "model/Signaller.h"

#include <cassert>
#include <ostream>

namespace GuidanceArbitrator {

namespace {

constexpr int I_AUTO_CLOSE_MS = 1000;
constexpr double D_MARK_B_DISTANCE = 10.0; // m from A before Mark B

std::ostream& clConsole() { return DebugOutput::clConsoleStream(); }

} // namespace

CGuidanceArbitrator* CGuidanceArbitrator::pclGetInstance()
{
    static CGuidanceArbitrator s_clArbitrator;
    return &s_clArbitrator;
}

CGuidanceArbitrator::CGuidanceArbitrator()
{
    // The timer repeats because it polls: a recording can last for many ticks before the model
    // reports a closed boundary, and the check stops the timer itself.
    m_clAutoCloseTimer.vSetSingleShot(false);
    m_clAutoCloseTimer.vSetInterval(I_AUTO_CLOSE_MS);
    const bool bOkay = static_cast<bool>(
        connect(&m_clAutoCloseTimer, &CCountdown::Expired, this, &CGuidanceArbitrator::vCheckBoundaryAutoClose));
    assert(bOkay);
    (void)bOkay;
    // Installed last, when the timer is set up and connected.
    vInstall(this);
}

CGuidanceArbitrator::~CGuidanceArbitrator() = default;

COrvaneModel* CGuidanceArbitrator::pclModel()
{
    return clSignaller().pclCurrentModel();
}

bool CGuidanceArbitrator::bHaveAcceptableGps()
{
    const COrvaneModel* pcl = pclModel();
    // A true result also means that there is a model. The button rules and vMarkBoundary() use the
    // model pointer without a further null check on the strength of this.
    return pcl != nullptr && pcl->bHaveAcceptableGps();
}

// ---- line buttons ----------------------------------------------------------------------

bool CGuidanceArbitrator::bCurrentPattern(Guidance::EGuidePattern* pePattern)
{
    if (!bHaveAcceptableGps())
        return false;
    *pePattern = pclModel()->eCurrentGuidancePattern();
    return true;
}

bool CGuidanceArbitrator::bMarkedFromAToB(Guidance::EGuidePattern ePattern)
{
    return ePattern == Guidance::I_PATTERN_AB || ePattern == Guidance::I_PATTERN_CIRCLE ||
           ePattern == Guidance::I_PATTERN_CURVE_AB;
}

bool CGuidanceArbitrator::bCollecting(Guidance::EGuidePattern ePattern)
{
    return pclModel()->bCollectingGuideline(ePattern);
}

bool CGuidanceArbitrator::bShowMarkA() const
{
    Guidance::EGuidePattern ePattern = Guidance::I_PATTERN_NONE;
    // The order of the operands matters. bCurrentPattern() fills the pattern and proves that a
    // model exists, and the pattern test keeps bCollecting() away from patterns the model asserts
    // on. For a pattern marked from A to B, this rule and bShowMarkB() differ just in the last
    // term, so one button takes the other's place.
    return bCurrentPattern(&ePattern) && bMarkedFromAToB(ePattern) && !bCollecting(ePattern);
}

bool CGuidanceArbitrator::bShowMarkB() const
{
    Guidance::EGuidePattern ePattern = Guidance::I_PATTERN_NONE;
    return bCurrentPattern(&ePattern) && bMarkedFromAToB(ePattern) && bCollecting(ePattern);
}

bool CGuidanceArbitrator::bShowCancel() const
{
    Guidance::EGuidePattern ePattern = Guidance::I_PATTERN_NONE;
    return bCurrentPattern(&ePattern) &&
           (bMarkedFromAToB(ePattern) || ePattern == Guidance::I_PATTERN_NECKLACE) && bCollecting(ePattern);
}

bool CGuidanceArbitrator::bShowAPlus() const
{
    if (!bHaveAcceptableGps())
        return false;
    const COrvaneModel& rcl = *pclModel();
    const Guidance::EGuidePattern ePattern = rcl.eCurrentGuidancePattern();
    // A circle is left out although it is also marked from A to B, and the line must already
    // exist.
    return (ePattern == Guidance::I_PATTERN_AB || ePattern == Guidance::I_PATTERN_CURVE_AB) && rcl.bHaveGuideline();
}

bool CGuidanceArbitrator::bShowStartNecklace() const
{
    if (!bHaveAcceptableGps())
        return false;
    const COrvaneModel& rcl = *pclModel();
    return rcl.eCurrentGuidancePattern() == Guidance::I_PATTERN_NECKLACE && !rcl.bCollectingAnyGuideline();
}

bool CGuidanceArbitrator::bDisableMarkB() const
{
    if (!bHaveAcceptableGps())
        return false;
    COrvaneModel& rcl = *pclModel();
    switch (rcl.eCurrentGuidancePattern()) {
    case Guidance::I_PATTERN_AB:
    case Guidance::I_PATTERN_CURVE_AB: {
        if (!rcl.bCollectingAnyGuideline())
            return false;
        const CPosition& clVehicle = rcl.clGetPosition();
        // Compares the vehicle's present distance from A, not the distance driven, so a curve that
        // comes back close to A disables the button again. With A at (100, 200), a vehicle at
        // (103, 204) is 5 m away and Mark B is disabled; at (106, 208) it is exactly 10 m away and
        // Mark B is enabled.
        const CPosition& clA = rcl.clStartOfLine();
        return CCogo::dDistance(clVehicle.dEasting, clVehicle.dNorthing, clA.dEasting, clA.dNorthing) <
               D_MARK_B_DISTANCE;
    }
    case Guidance::I_PATTERN_CIRCLE:
        // A circle has no fixed distance; the model decides whether the recorded points are
        // enough.
        return !rcl.bHaveEnoughToDefineCircle();
    default:
        return false;
    }
}

// ---- boundary buttons ------------------------------------------------------------------

bool CGuidanceArbitrator::bShowMarkBoundary() const
{
    const COrvaneModel* pcl = pclModel();
    // Without a model the button still shows, but bDisableMarkBoundary() then answers true, so it
    // appears disabled.
    return pcl == nullptr || !pcl->bBoundaryCollectionActive();
}

bool CGuidanceArbitrator::bShowFinishBoundary() const
{
    const COrvaneModel* pcl = pclModel();
    // A recording that already has its boundary has nothing left to finish or cancel, so both
    // buttons go even if the timer's check has not run yet.
    return pcl != nullptr && pcl->bBoundaryCollectionActive() && !pcl->bHaveBoundary();
}

bool CGuidanceArbitrator::bShowCancelBoundary() const
{
    return bShowFinishBoundary();
}

bool CGuidanceArbitrator::bDisableMarkBoundary() const
{
    return !bHaveAcceptableGps();
}

bool CGuidanceArbitrator::bDisableFinishBoundary() const
{
    return !bHaveAcceptableGps();
}

bool CGuidanceArbitrator::bDisableCancelBoundary() const
{
    return !bHaveAcceptableGps();
}

// ---- boundary actions ------------------------------------------------------------------

void CGuidanceArbitrator::vMarkBoundary()
{
    COrvaneModel* pcl = pclModel();
    // Read before vClearBoundaryData(), which removes the boundary being asked about.
    // vCancelMarkBoundary() needs the answer later to decide whether to reload the file.
    m_bHadBoundary = pcl != nullptr && pcl->bHaveBoundary();
    if (!bHaveAcceptableGps())
        return;
    // Only the boundary in memory goes: the stored file stays until a new
    // boundary replaces it, so Cancel (or a power cut) leaves it as it was.
    clConsole() << "$PVLT,DBG,Clear existing boundary" << std::endl;
    pcl->vClearBoundaryData();
    pcl->vStartBoundary(true);
    m_clAutoCloseTimer.vStart();
}

void CGuidanceArbitrator::vCheckBoundaryAutoClose()
{
    // Runs on each tick and does nothing until the model has a boundary. This depends on
    // vMarkBoundary() clearing the old one first; otherwise the first tick would take the old
    // boundary for a newly closed one.
    const COrvaneModel* pcl = pclModel();
    if (pcl == nullptr || !pcl->bHaveBoundary())
        return;
    // Stopping first makes the save and the popup happen once per recording.
    m_clAutoCloseTimer.vStop();
    vSaveNewBoundary();
    vShowBoundaryClosed();
}

void CGuidanceArbitrator::vFinishBoundary()
{
    COrvaneModel* pcl = pclModel();
    if (pcl == nullptr || !pcl->bBoundaryCollectionActive() || !bHaveAcceptableGps())
        return;
    // If the timer kept running, its next tick would find the finished boundary, save it again and
    // show a second popup.
    m_clAutoCloseTimer.vStop();
    pcl->vEndBoundaryCollection();
    vSaveNewBoundary();
    vShowBoundaryClosed();
}

void CGuidanceArbitrator::vCancelMarkBoundary()
{
    COrvaneModel* pcl = pclModel();
    if (pcl == nullptr || !pcl->bBoundaryCollectionActive() || !bHaveAcceptableGps())
        return;
    // The timer must be stopped before the old boundary is loaded back, or the next tick would
    // announce it as newly closed and save it.
    m_clAutoCloseTimer.vStop();
    pcl->vEndBoundaryCollection();
    pcl->vClearBoundaryData();
    // Without an earlier boundary the model stays empty and the file is not read.
    if (m_bHadBoundary) {
        const bool bLoaded = OrvaneDataController::clDataController().bLoadBoundaries();
        clConsole() << "$PVLT,DBG,Loaded boundary " << (bLoaded ? 1 : 0) << std::endl;
    }
}

void CGuidanceArbitrator::vSaveNewBoundary()
{
    // The outcome goes to the console as 1 or 0 and is not returned to the caller.
    const bool bSaved = OrvaneDataController::clDataController().bSaveBoundaries();
    clConsole() << "$PVLT,DBG,Save new boundary succeeded " << (bSaved ? 1 : 0) << std::endl;
}

QString CGuidanceArbitrator::clBoundedAreaText(double dSquareMetres, bool bMetric)
{
    // The number of decimals is chosen from the converted value, not from the square metres. For
    // example, 25000 square metres is 2.5 ha or about 6.18 ac. %L1 writes the number with the
    // locale's separators.
    const double dValue = AreaUnits::dInUnits(dSquareMetres, bMetric);
    return tr("Area bounded = %L1 ").arg(dValue, 0, 'f', AreaUnits::iDecimals(dValue)) +
           (bMetric ? tr("ha") : tr("ac"));
}

void CGuidanceArbitrator::vShowBoundaryClosed()
{
    const COrvaneModel* pcl = pclModel();
    const double dArea = pcl != nullptr ? pcl->dGetBoundaryArea() : 0.0;
    (void)CPopupMessage::pclShowInformation(tr("Boundary Closed"),
                                            clBoundedAreaText(dArea, OrvaneConfigData::clCfg().bGetMetric()), 9.0f,
                                            3.0f, 21.0f, 0);
}

} // namespace GuidanceArbitrator
