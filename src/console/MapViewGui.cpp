/*
 * Builds the guidance screen's widgets, turns button and key input into calls on the current
 * model, the arbitrator and the map, and keeps the buttons in step with them. Input arrives at
 * vButtonReleased or keyPressEvent; the marking actions fetch the model anew through
 * pclModelWithGps, do nothing without acceptable GPS, and save or reload through the data
 * controller. Two repeating countdowns, started by vMarkA, can finish a line or necklace without a
 * tap. Model, GPS and boundary signals lead back to vRefreshButtons, which compares fresh masks
 * with those in s_stMemory. The constructor's creation order matters, because later steps connect
 * to widgets made earlier.
 */
#include "console/MapViewGui.h"

#include "console/GuidanceArbitrator.h"
#include "console/GuidanceBarWidget.h"
#include "console/GuidancePatternSwitcher.h"
#include "console/MapView.h"
#include "console/RunScreenParts.h"
#include "console/StatusBarWidget.h"
#include "console/SwmModeHold.h"

#include "core/Define.h"
#include "core/NMEAStuff.h"
#include "core/Position.h"
#include "devices/DebugOutput.h"
#include "guikit/Countdown.h"
#include "guikit/GuiHelpers.h"
#include "guikit/HiddenPushButton.h"
#include "guikit/HidingButtonBarWidget.h"
#include "guikit/OrvanePushButton.h"
#include "guikit/PopupMessage.h"
#include "guikit/TimeSource.h"
#include "model/OrvaneConfigData.h"
#include "model/OrvaneDataController.h"
#include "model/OrvaneModel.h"
#include "model/Signaller.h"
#include "notifiers/GPSNotifier.h"
#include "providers/LightbarViewer.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QSlider>
#include <QTimer>

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <iostream>
#include <new>

namespace MapViewGui {

namespace {

constexpr int I_FULL_SCREEN = 2; // widget size kinds
constexpr int I_CONTENT = 0;
constexpr int I_CONTENT_AT = 0; // position kinds
constexpr int I_LEFT_BAR_AT = 1;
constexpr int I_RIGHT_BAR_AT = 2;
constexpr int I_ZOOM_REPEAT_MS = 50;
constexpr std::size_t UI_PROBE_BYTES = 1000;
// Popup display times (s) and priority.
constexpr float F_SHOW = 9.0f, F_SHOW_OTHERS_WAITING = 3.0f, F_QUEUE = 21.0f;
constexpr int I_POPUP_PRIORITY = 0;

// The buttons the refresh manages, with their bit in the two masks (bit n for id n).
constexpr int AI_MANAGED[] = {CMapViewGui::I_MARK_A,        CMapViewGui::I_START_NECKLACE,  CMapViewGui::I_MARK_B,
                              CMapViewGui::I_CANCEL_MARK,   CMapViewGui::I_A_PLUS,          CMapViewGui::I_MARK_BOUNDARY,
                              CMapViewGui::I_FINISH_BOUNDARY, CMapViewGui::I_CANCEL_BOUNDARY, CMapViewGui::I_SWM_MODE};
// The subset whose enabled state the refresh sets; the other managed buttons are shown or hidden
// but never greyed out here.
constexpr int AI_ENABLE_MANAGED[] = {CMapViewGui::I_MARK_B, CMapViewGui::I_MARK_BOUNDARY,
                                     CMapViewGui::I_FINISH_BOUNDARY, CMapViewGui::I_CANCEL_BOUNDARY,
                                     CMapViewGui::I_SWM_MODE};

// Ids must stay below 32 to fit the mask; the highest in use, I_SWM_MODE, is 12 and gives 4096.
constexpr uint32_t uiBit(int iId) { return 1u << iId; }

bool bHeapProbe(std::size_t uiBytes)
{
    // The nothrow form yields null on failure instead of throwing, so a failed probe is an
    // ordinary answer. The block is given back at once, and delete[] accepts null.
    char* pc = new (std::nothrow) char[uiBytes];
    const bool bGot = pc != nullptr;
    delete[] pc;
    return bGot;
}

// Never null: vSetMemoryProbe swaps null for the heap probe, so vCheckLowMemory calls it without a
// check.
PFMemoryProbe s_pfProbe = &bHeapProbe;

// The refresh's memory and the keyboard zoom's clock, for the one screen of the process.
struct SScreenMemory {
    bool bFirstRefresh = true;
    uint32_t uiVisibleMask = 0;
    // A set bit means disabled, the reverse of uiVisibleMask. The zero at start stands for all
    // buttons enabled.
    uint32_t uiEnableMask = 0;
    // Starts at -1 so that it differs from a clock reading of zero or more, and the first key step
    // is not held back.
    qint64 llLastKeyZoomMs = -1;
};
SScreenMemory s_stMemory;

bool bIsStraightOrCurvedAB(int iPattern)
{
    return iPattern == Guidance::I_PATTERN_AB || iPattern == Guidance::I_PATTERN_CURVE_AB;
}

std::ostream& rclLog()
{
    return DebugOutput::clConsoleStream();
}

} // namespace

// The text up to and including the asterisk is formatted first, then handed whole to
// clChecksumText, whose result is appended. Easting 500000.126, northing 4649776.5, zone 7 north
// and label MarkA give "$PVLT,CON,MarkA,500000.13,4649776.50,07N*" before the checksum. The line
// end is left to vWriteConSentence.
CTString clMakeConSentence(const CPosition& rclPoint, const char* pcLabel)
{
    char ac[128];
    const char cHemisphere = CPosition::iHEMISPHERE == CDefine::NORTH ? 'N' : 'S';
    // Output longer than 127 characters is cut, never written past the buffer; a very long label
    // would lose the fields behind it.
    std::snprintf(ac, sizeof ac, "$PVLT,CON,%s,%.2f,%.2f,%02d%c*", pcLabel, rclPoint.dEasting, rclPoint.dNorthing,
                  CPosition::iUTMZONE, cHemisphere);
    const CTString clSentence(ac);
    return clSentence + NMEAStuff::clChecksumText(clSentence);
}

void vSetMemoryProbe(PFMemoryProbe pfProbe)
{
    s_pfProbe = pfProbe != nullptr ? pfProbe : &bHeapProbe;
}

CMapViewGui::CMapViewGui(QWidget* pclParent) : QWidget(pclParent)
{
    vCreateActivateButton();
    vCreateRightButtonBar();
    vCreateLeftButtonBar();
    vCreateStatusBar();
    vCreateGuidanceBar();
    vCreateMapView();
    vCreateGuidancePatternSwitcher();
    // Qt stacks siblings in creation order, so the map, made after the bars, would cover them. The
    // pattern menu is raised last because it fills the screen and must lie over the other
    // controls.
    m_pclActivateButton->raise();
    m_pclRightBar->raise();
    m_pclLeftBar->raise();
    m_pclZoomSlider->raise();
    m_pclPatternMenu->raise();

    m_pclModeHold = new CSwmModeHold(this);
    m_pclNecklaceTimer = new CCountdown(this);
    m_pclNecklaceTimer->vSetSingleShot(false);
    // Runs once the event loop turns, after the constructor has returned, so whoever creates the
    // screen can connect to SetPattern before the stored pattern is emitted.
    QTimer::singleShot(0, this, &CMapViewGui::vFinishInitialization);
    m_pclLowMemoryTimer = new CCountdown(this);
    m_pclLowMemoryTimer->vSetSingleShot(false);
    m_pclLowMemoryTimer->vSetInterval(I_CHECK_MS);
    // Needs the mode hold and both countdowns, so it follows their creation; the first refresh in
    // turn needs the buttons of both bars.
    vConnectModel();
    vRefreshButtons();
    setFocusPolicy(Qt::StrongFocus);
}

CMapViewGui::~CMapViewGui() = default;

void CMapViewGui::vConnectModel()
{
    using GPSNotifier::CGPSNotifier;
    using OrvaneSignaller::CSignaller;
    CSignaller* pclSignaller = &clSignaller();
    CGPSNotifier* pclGps = &GPSNotifier::clGPSNotifier();
    // The chain stops at the first connect that fails, leaving the later ones unmade; the assert
    // below reports this in debug builds. The connects stay outside the assert because a build
    // with NDEBUG drops its argument.
    bool bOkay =
        connect(m_pclModeHold, &CSwmModeHold::AllOnDue, this, &CMapViewGui::vEnableAllOnMode) &&
        connect(m_pclNecklaceTimer, &CCountdown::Expired, this, &CMapViewGui::vCheckNecklaceAutoClose) &&
        connect(m_pclLowMemoryTimer, &CCountdown::Expired, this, &CMapViewGui::vCheckLowMemory) &&
        connect(pclGps, &CGPSNotifier::LostGGA, this, &CMapViewGui::vRefreshButtons) &&
        connect(pclGps, &CGPSNotifier::NewGGA, this, &CMapViewGui::vRefreshButtons) &&
        connect(pclSignaller, &CSignaller::BoundaryCollection, this, &CMapViewGui::vRefreshButtons);
    // Without a current model this connection is skipped, and refreshes come from the GPS and
    // boundary signals. The connect stands left of && so that it is made even when an earlier one
    // failed.
    if (COrvaneModel* pclModel = pclSignaller->pclCurrentModel())
        bOkay = connect(pclModel, &COrvaneModel::DataChanged, this, &CMapViewGui::vRefreshButtons) && bOkay;
    assert(bOkay);
    (void)bOkay;
}

void CMapViewGui::vCreateActivateButton()
{
    m_pclActivateButton = RunScreenParts::pclActivateButton(this);
    const bool bOkay = static_cast<bool>(
        connect(m_pclActivateButton, &CHiddenPushButton::Released, this, &CMapViewGui::vShowControls));
    assert(bOkay);
    (void)bOkay;
}

void CMapViewGui::vCreateZoomSlider()
{
    m_pclZoomSlider = RunScreenParts::pclZoomIndicator(this);
}

void CMapViewGui::vCreateRightButtonBar()
{
    // The slider has to exist before the connects below, since the bar's Hiding signal hides it
    // along with the bar.
    vCreateZoomSlider();
    QQueue<COrvanePushButton*> clButtons;
    const struct {
        int iId;
        const char* pcIcon;
    } AST[] = {{I_ZOOM_IN, ":/images/zoom_in.svg"},
               {I_ZOOM_OUT, ":/images/zoom_out.svg"},
               {I_SWM_MODE, ":/images/status_swm_green.svg"}};
    for (const auto& st : AST) {
        COrvanePushButton* pcl = RunScreenParts::pclBarButton(st.iId, st.pcIcon, this);
        if (st.iId != I_SWM_MODE) {
            // A held zoom button repeats its press and release signals, so zooming continues while
            // the finger stays down, one step about every 50 ms. The section control button must
            // not repeat, as its hold is timed from press to release.
            pcl->setAutoRepeat(true);
            pcl->setAutoRepeatInterval(I_ZOOM_REPEAT_MS);
            pcl->vSetPlaySound(false);
        }
        clButtons.enqueue(pcl);
    }
    m_pclRightBar = RunScreenParts::pclSideBar(&clButtons, GuiHelpers::clGetScaledPosition(I_RIGHT_BAR_AT), this);
    // Index 2 lies behind the two zoom buttons and before the third one, so the order of AST and
    // this index belong together.
    m_pclRightBar->pclGetButtonLayout()->insertStretch(2, 5); // section control at the bottom
    const bool bOkay =
        connect(m_pclRightBar, &CHidingButtonBarWidget::ButtonReleased, this, &CMapViewGui::vShowControls) &&
        connect(m_pclRightBar, &CHidingButtonBarWidget::ButtonReleased, this, &CMapViewGui::vButtonReleased) &&
        connect(m_pclRightBar, &CHidingButtonBarWidget::ButtonPressed, this, &CMapViewGui::vButtonPressed) &&
        connect(m_pclRightBar->pclGetButton(I_SWM_MODE), &COrvanePushButton::Cancelled, this,
                &CMapViewGui::vSwmModeButtonReleased) &&
        connect(m_pclRightBar, &CHidingButtonBarWidget::Hiding, m_pclZoomSlider, &QWidget::hide);
    assert(bOkay);
    (void)bOkay;
}

void CMapViewGui::vCreateLeftButtonBar()
{
    const struct {
        int iId;
        const char* pcIcon;
    } AST[] = {{I_PATTERN, ":/images/guide_pattern.svg"},
               {I_MARK_A, ":/images/mark_a.svg"},
               {I_START_NECKLACE, ":/images/mark_boundary.svg"},
               {I_MARK_B, ":/images/mark_b.svg"},
               {I_CANCEL_MARK, ":/images/cancel_mark_a.svg"},
               {I_A_PLUS, ":/images/a_plus.svg"},
               {I_MARK_BOUNDARY, ":/images/mark_boundary.svg"},
               {I_FINISH_BOUNDARY, ":/images/finish_boundary.svg"},
               {I_CANCEL_BOUNDARY, ":/images/cancel_boundary.svg"},
               {I_HOME, ":/images/home.svg"}};
    QQueue<COrvanePushButton*> clButtons;
    for (const auto& st : AST)
        clButtons.enqueue(RunScreenParts::pclBarButton(st.iId, st.pcIcon, this));
    m_pclLeftBar = RunScreenParts::pclSideBar(&clButtons, GuiHelpers::clGetScaledPosition(I_LEFT_BAR_AT), this);
    // The table has ten buttons, so the stretch goes in at index 9, just before the last one. Home
    // must stay the last entry of AST for this to hold.
    m_pclLeftBar->pclGetButtonLayout()->insertStretch(m_pclLeftBar->clGetButtons().size() - 1, 10); // home at the bottom
    const bool bOkay =
        connect(m_pclLeftBar, &CHidingButtonBarWidget::ButtonReleased, this, &CMapViewGui::vShowControls) &&
        connect(m_pclLeftBar, &CHidingButtonBarWidget::ButtonReleased, this, &CMapViewGui::vButtonReleased);
    assert(bOkay);
    (void)bOkay;
}

void CMapViewGui::vCreateStatusBar()
{
    m_pclStatusBar = RunScreenParts::pclStatusBar(this);
    const bool bOkay = static_cast<bool>(
        connect(m_pclStatusBar, &CStatusBarWidget::ShowStatusBar, this, &CMapViewGui::vShowControls));
    assert(bOkay);
    (void)bOkay;
}

void CMapViewGui::vCreateGuidanceBar()
{
    m_pclGuidanceBar = RunScreenParts::pclGuidanceBar(this);
}

// Must run after vCreateRightButtonBar, because vSetZoomSlider writes to the slider made there.
void CMapViewGui::vCreateMapView()
{
    m_pclMapView = new CMapView(this);
    m_pclMapView->setGeometry(
        QRect(GuiHelpers::clGetScaledPosition(I_CONTENT_AT), GuiHelpers::clGetScaledSize(I_CONTENT)));
    m_pclMapView->show();
    COrvaneConfigData* pclCfg = &OrvaneConfigData::clCfg();
    const bool bOkay =
        connect(this, &CMapViewGui::ZoomIn, m_pclMapView, &CMapView::vZoomIn) &&
        connect(this, &CMapViewGui::ZoomOut, m_pclMapView, &CMapView::vZoomOut) &&
        connect(m_pclMapView, &CMapView::ZoomLevelChanged, this, &CMapViewGui::vSetZoomSlider) &&
        connect(m_pclMapView, &CMapView::ZoomLevelChanged, pclCfg, &COrvaneConfigData::vSetRtpZoom) &&
        connect(this, &CMapViewGui::SetVisible, m_pclMapView, &CMapView::setVisible);
    assert(bOkay);
    (void)bOkay;
    // Comes after the connects so that a level change signalled by this call reaches the slider
    // too.
    m_pclMapView->vSetZoomLevel(pclCfg->fGetRtpZoom());
}

void CMapViewGui::vCreateGuidancePatternSwitcher()
{
    m_pclPatternMenu = new CGuidancePatternSwitcher(this);
    m_pclPatternMenu->setGeometry(QRect(QPoint(0, 0), GuiHelpers::clGetScaledSize(I_FULL_SCREEN)));
    m_pclPatternMenu->hide();
    // SetPattern feeds both the signaller and the settings, so one emit changes the running
    // pattern and the stored one. Slots called directly run in the order of their connects, the
    // signaller first.
    const bool bOkay =
        connect(m_pclPatternMenu, &CGuidancePatternSwitcher::ChangeGuidancePattern, this,
                &CMapViewGui::vChangeGuidancePattern) &&
        connect(m_pclPatternMenu, &CGuidancePatternSwitcher::CancelPressed, this,
                &CMapViewGui::vCancelChangeGuidancePattern) &&
        connect(this, &CMapViewGui::SetPattern, &clSignaller(), &OrvaneSignaller::CSignaller::vSetPattern) &&
        connect(this, &CMapViewGui::SetPattern, &OrvaneConfigData::clCfg(), &COrvaneConfigData::vSetGuidancePattern);
    assert(bOkay);
    (void)bOkay;
}

// The left bar is asked first and the right bar answers for what it lacks, including an id neither
// holds. This works because ids are unique across both bars.
COrvanePushButton* CMapViewGui::pclGetButton(int iId) const
{
    if (COrvanePushButton* pcl = m_pclLeftBar->pclGetButton(iId))
        return pcl;
    return m_pclRightBar->pclGetButton(iId);
}

// Hands the stored settings to the running parts. The pattern goes out even without a model; the
// three model settings are then skipped.
void CMapViewGui::vFinishInitialization()
{
    COrvaneConfigData& rclCfg = OrvaneConfigData::clCfg();
    emit SetPattern(rclCfg.eGetGuidancePattern());
    if (COrvaneModel* pclModel = clSignaller().pclCurrentModel()) {
        pclModel->vSetCurvedABContinuationMode(rclCfg.eGetCurvedABContinuationMode());
        pclModel->vSetLookAhead(rclCfg.fGetLookAhead());
        pclModel->vSetAppliedDataTolerance(rclCfg.fGetAppliedDataTolerance());
    }
}

// Looks the model up afresh on each call, so callers do not keep a pointer beyond one action. Null
// covers both a missing model and unacceptable GPS, and callers treat the two alike.
COrvaneModel* CMapViewGui::pclModelWithGps()
{
    COrvaneModel* pclModel = clSignaller().pclCurrentModel();
    return pclModel != nullptr && pclModel->bHaveAcceptableGps() ? pclModel : nullptr;
}

void CMapViewGui::vWriteConSentence(const CPosition& rclPoint, const char* pcLabel)
{
    std::ostream& rcl = DebugOutput::clSecondNameStream();
    rcl << clMakeConSentence(rclPoint, pcLabel) << "\r\n";
    rcl.flush();
}

// Section control is the one button that acts on the press, because its hold time starts there;
// the others wait for the release.
void CMapViewGui::vButtonPressed(int iId)
{
    if (iId == I_SWM_MODE)
        m_pclModeHold->vPressed();
}

void CMapViewGui::vButtonReleased(int iId)
{
    switch (iId) {
    case I_HOME:
        vShowMatrixMenu();
        break;
    // Both buttons start a marking, and vMarkA picks the kind from the current pattern, not from
    // the button tapped.
    case I_MARK_A:
    case I_START_NECKLACE:
        vMarkA();
        break;
    case I_MARK_B:
        vMarkB();
        break;
    case I_CANCEL_MARK:
        vCancelMarkGuideline();
        break;
    case I_A_PLUS:
        vMoveLine();
        break;
    case I_PATTERN:
        vShowGuidancePatternMenu();
        break;
    case I_MARK_BOUNDARY:
        vMarkBoundary();
        break;
    case I_FINISH_BOUNDARY:
        vFinishBoundary();
        break;
    case I_CANCEL_BOUNDARY:
        vCancelMarkBoundary();
        break;
    case I_ZOOM_IN:
        emit ZoomIn();
        break;
    case I_ZOOM_OUT:
        emit ZoomOut();
        break;
    case I_SWM_MODE:
        vSwmModeButtonReleased();
        break;
    default:
        break;
    }
}

// Starting a marking first clears the existing data of the same kind from the model.
// vCancelMarkGuideline brings it back by loading it again. Patterns other than the four handled
// here are ignored.
void CMapViewGui::vMarkA()
{
    COrvaneModel* pclModel = pclModelWithGps();
    if (pclModel == nullptr)
        return;
    switch (pclModel->eCurrentGuidancePattern()) {
    case Guidance::I_PATTERN_AB:
    case Guidance::I_PATTERN_CURVE_AB:
        // The countdown repeats every 1000 ms until vMarkB, vCancelMarkGuideline or the low-memory
        // check itself stops it.
        m_pclLowMemoryTimer->vStart(I_CHECK_MS);
        rclLog() << "$PVLT,DBG,Clear existing guidelines" << std::endl;
        pclModel->vClearGuidelineData();
        pclModel->vStartAB();
        // Read after vStartAB, which sets the start point that clStartOfLine reports.
        vWriteConSentence(pclModel->clStartOfLine(), "MarkA");
        break;
    case Guidance::I_PATTERN_CIRCLE:
        rclLog() << "$PVLT,DBG,Clear existing guidecircles" << std::endl;
        pclModel->vClearGuideCircleData();
        pclModel->vStartCircle();
        break;
    case Guidance::I_PATTERN_NECKLACE:
        rclLog() << "$PVLT,DBG,Clear existing necklaces" << std::endl;
        pclModel->vClearNecklaceData();
        pclModel->vStartNecklace();
        // From here vCheckNecklaceAutoClose asks once a second whether the circuit can be closed.
        m_pclNecklaceTimer->vStart(I_CHECK_MS);
        break;
    default:
        break;
    }
}

// Ends the marking that vMarkA began and saves the result. The outcome of a save is logged and
// changes nothing else, so a failed save raises no message on the screen.
void CMapViewGui::vMarkB()
{
    COrvaneModel* pclModel = pclModelWithGps();
    if (pclModel == nullptr)
        return;
    OrvaneDataController::COrvaneDataController& rclData = OrvaneDataController::clDataController();
    switch (pclModel->eCurrentGuidancePattern()) {
    case Guidance::I_PATTERN_AB:
    case Guidance::I_PATTERN_CURVE_AB: {
        m_pclLowMemoryTimer->vStop();
        pclModel->vFinishAB();
        vWriteConSentence(pclModel->clEndOfLine(), "MarkB");
        const bool bSaved = rclData.bSaveGuidelines();
        rclLog() << "$PVLT,DBG,Save new guideline succeeded " << (bSaved ? 1 : 0) << std::endl;
        break;
    }
    case Guidance::I_PATTERN_CIRCLE: {
        // With too few points the tap has no effect: the circle stays in progress and nothing is
        // saved.
        if (!pclModel->bHaveEnoughToDefineCircle())
            break;
        pclModel->vFinishCircle();
        const bool bSaved = rclData.bSaveGuideCircles();
        rclLog() << "$PVLT,DBG,Save new guidecircle " << (bSaved ? 1 : 0) << std::endl;
        break;
    }
    case Guidance::I_PATTERN_NECKLACE:
        vFinishNecklace();
        break;
    default:
        break;
    }
}

// Aborts the marking, then reloads the saved data of the current pattern, since vMarkA had cleared
// it from the model. The countdown that belongs to the pattern is stopped so that it cannot finish
// a line that is gone.
void CMapViewGui::vCancelMarkGuideline()
{
    COrvaneModel* pclModel = pclModelWithGps();
    if (pclModel == nullptr)
        return;
    pclModel->vAbortMarkGuideline();
    OrvaneDataController::COrvaneDataController& rclData = OrvaneDataController::clDataController();
    switch (pclModel->eCurrentGuidancePattern()) {
    case Guidance::I_PATTERN_NECKLACE: {
        m_pclNecklaceTimer->vStop();
        const bool bLoaded = rclData.bLoadGuidePolygons();
        rclLog() << "$PVLT,DBG,Loaded Necklace = " << (bLoaded ? 1 : 0) << std::endl;
        break;
    }
    case Guidance::I_PATTERN_CIRCLE: {
        const bool bLoaded = rclData.bLoadGuideCircles();
        rclLog() << "$PVLT,DBG,Loaded GuideCircle = " << (bLoaded ? 1 : 0) << std::endl;
        break;
    }
    case Guidance::I_PATTERN_AB:
    case Guidance::I_PATTERN_CURVE_AB: {
        m_pclLowMemoryTimer->vStop();
        const bool bLoaded = rclData.bLoadGuidelines();
        rclLog() << "$PVLT,DBG,Loaded Guideline = " << (bLoaded ? 1 : 0) << std::endl;
        break;
    }
    default:
        break;
    }
}

// Applies to straight and curved A-B lines alone, and saves the nudged line at once so that the
// stored copy follows the model.
void CMapViewGui::vMoveLine()
{
    COrvaneModel* pclModel = pclModelWithGps();
    if (pclModel == nullptr || !bIsStraightOrCurvedAB(pclModel->eCurrentGuidancePattern()))
        return;
    pclModel->vNudgeAB();
    const bool bSaved = OrvaneDataController::clDataController().bSaveGuidelines();
    std::cout << "$PVLT,DBG,Save new guideline succeeded " << (bSaved ? 1 : 0) << std::endl;
}

// This check does not ask for GPS, but vFinishNecklace does. If GPS is unacceptable at that
// moment, the countdown keeps running and the next tick tries again.
void CMapViewGui::vCheckNecklaceAutoClose()
{
    const COrvaneModel* pclModel = clSignaller().pclCurrentModel();
    if (pclModel != nullptr && pclModel->bReadyToFinishNecklace())
        vFinishNecklace();
}

// Reached from the countdown and from Mark B, so it tests pattern and readiness itself. A Mark B
// tap before the circuit is ready returns here without stopping the countdown.
void CMapViewGui::vFinishNecklace()
{
    COrvaneModel* pclModel = pclModelWithGps();
    if (pclModel == nullptr || pclModel->eCurrentGuidancePattern() != Guidance::I_PATTERN_NECKLACE ||
        !pclModel->bReadyToFinishNecklace())
        return;
    m_pclNecklaceTimer->vStop();
    pclModel->vFinishNecklace();
    const bool bSaved = OrvaneDataController::clDataController().bSaveGuidePolygons();
    rclLog() << "$PVLT,DBG,Save new necklace " << (bSaved ? 1 : 0) << std::endl;
    (void)CPopupMessage::pclShowInformation(tr("Headland circuit completed"), F_SHOW, F_SHOW_OTHERS_WAITING, F_QUEUE,
                                            I_POPUP_PRIORITY);
    vRefreshButtons();
}

void CMapViewGui::vCheckLowMemory()
{
    COrvaneModel* pclModel = clSignaller().pclCurrentModel();
    if (pclModel == nullptr)
        return;
    const int iPattern = pclModel->eCurrentGuidancePattern();
    if (!bIsStraightOrCurvedAB(iPattern))
        return;
    // Either sign is enough: a failed probe ends the line without asking the model, and a
    // successful one still leaves the model's own low-memory answer to count.
    if (s_pfProbe(UI_PROBE_BYTES) && !pclModel->bLowMemory())
        return;
    (void)CPopupMessage::pclShowInformation(tr("Low memory detected, auto-finishing current AB guideline"), F_SHOW,
                                            F_SHOW_OTHERS_WAITING, F_QUEUE, I_POPUP_PRIORITY);
    if (iPattern == Guidance::I_PATTERN_AB) {
        vMarkB();
    } else {
        // The curve ends as a straight line from A to the vehicle.
        if (pclModel->bCollectingGuideline(Guidance::I_PATTERN_AB)) {
            // The pattern has to change before vMarkB, which reads it from the model; the curve
            // pattern is put back afterwards. Both emits also reach the settings, which therefore
            // end on the curve pattern again.
            emit SetPattern(Guidance::I_PATTERN_AB);
            vMarkB();
        }
        emit SetPattern(Guidance::I_PATTERN_CURVE_AB);
    }
    // Whatever ended the marking, the check does not repeat for it.
    m_pclLowMemoryTimer->vStop();
    LightbarViewer::clLightbarViewer().vNotifyOfLineAutoTermination();
}

// The arbitrator does the boundary work. The refresh follows at once because its answers about
// which boundary buttons to show or disable may have changed.
void CMapViewGui::vMarkBoundary()
{
    GuidanceArbitrator::CGuidanceArbitrator::pclGetInstance()->vMarkBoundary();
    vRefreshButtons();
}

void CMapViewGui::vFinishBoundary()
{
    GuidanceArbitrator::CGuidanceArbitrator::pclGetInstance()->vFinishBoundary();
    vRefreshButtons();
}

void CMapViewGui::vCancelMarkBoundary()
{
    GuidanceArbitrator::CGuidanceArbitrator::pclGetInstance()->vCancelMarkBoundary();
    vRefreshButtons();
}

void CMapViewGui::vEnableAllOnMode()
{
    m_pclModeHold->vEnableAllOnMode();
}

void CMapViewGui::vSwmModeButtonReleased()
{
    m_pclModeHold->vReleased();
}

// Counterpart of the slow delay set by vShowMatrixMenu and vShowGuidancePatternMenu while a menu
// is in front of the map.
void CMapViewGui::vSetNormalRenderDelay()
{
    m_pclMapView->SetDelayInRenderLoopNormal();
}

void CMapViewGui::vShowMatrixMenu()
{
    m_pclMapView->SetDelayInRenderLoopSlow();
    emit ChangeView(OrvaneCommon::MatrixMenuView);
}

void CMapViewGui::vShowGuidancePatternMenu()
{
    m_pclMapView->SetDelayInRenderLoopSlow();
    m_pclPatternMenu->show();
}

// The new pattern is emitted before the refresh, because the refresh reads the pattern from the
// model to choose the buttons.
void CMapViewGui::vChangeGuidancePattern(CGuidance::EPattern ePattern)
{
    m_pclPatternMenu->hide();
    m_pclMapView->SetDelayInRenderLoopNormal();
    emit SetPattern(ePattern);
    vRefreshButtons();
    vShowControls();
}

// Undoes what opening the menu did, hiding it and restoring the render delay, and emits no
// pattern.
void CMapViewGui::vCancelChangeGuidancePattern()
{
    m_pclPatternMenu->hide();
    m_pclMapView->SetDelayInRenderLoopNormal();
}

void CMapViewGui::vSetZoomSlider(float fLevel)
{
    // The scale is inverted and the fraction dropped: level 0 gives 100, level 0.25 gives 75 and
    // level 1 gives 0. Levels outside 0 to 1 are clamped first.
    const int iValue = static_cast<int>((1.0f - std::clamp(fLevel, 0.0f, 1.0f)) * 100.0f);
    m_pclZoomSlider->setValue(std::clamp(iValue, 0, 100));
}

void CMapViewGui::vShowControls()
{
    m_pclLeftBar->vShow();
    m_pclRightBar->vShow();
    m_pclStatusBar->vShow();
    m_pclZoomSlider->show();
}

void CMapViewGui::setVisible(bool bVisible)
{
    // The base call comes first because vRefreshButtons returns early while isVisible() is false.
    // This refresh catches up on changes signalled while the screen was hidden.
    QWidget::setVisible(bVisible);
    if (bVisible) {
        vShowControls();
        vRefreshButtons();
    }
    emit SetVisible(bVisible);
}

// Held keys can deliver several repeats within one clock reading; those after the first are
// dropped. A fresh press always counts, and each accepted step records its time, so a repeat in
// the same millisecond as the press is refused.
bool CMapViewGui::bKeyZoomDue(bool bAutoRepeat)
{
    const qint64 llNow = ITimeSource::pclGetInstance()->llNowMs();
    if (bAutoRepeat && llNow == s_stMemory.llLastKeyZoomMs)
        return false;
    s_stMemory.llLastKeyZoomMs = llNow;
    return true;
}

void CMapViewGui::keyPressEvent(QKeyEvent* pclEvent)
{
    switch (pclEvent->key()) {
    case Qt::Key_Up:
        if (bKeyZoomDue(pclEvent->isAutoRepeat()))
            emit ZoomIn();
        break;
    case Qt::Key_Down:
        if (bKeyZoomDue(pclEvent->isAutoRepeat()))
            emit ZoomOut();
        break;
    case Qt::Key_Home:
        vShowMatrixMenu();
        break;
    default:
        // Other keys go to the base class, and the return skips accept() so that its decision
        // about the event stands.
        QWidget::keyPressEvent(pclEvent);
        return;
    }
    pclEvent->accept();
}

void CMapViewGui::vRefreshButtons()
{
    if (s_stMemory.bFirstRefresh) {
        s_stMemory.bFirstRefresh = false;
        // Hides the managed buttons once so that their real state matches the zero mask; without
        // this, a button absent from the first mask would stay visible because no change is seen.
        for (int iId : AI_MANAGED)
            pclGetButton(iId)->hide();
    }
    // The masks stay untouched while hidden, so the next showing compares against what was last
    // applied.
    if (!isVisible())
        return;
    const COrvaneModel* pclModel = clSignaller().pclCurrentModel();
    const int iPattern = pclModel != nullptr ? pclModel->eCurrentGuidancePattern() : Guidance::I_PATTERN_NONE;
    const GuidanceArbitrator::CGuidanceArbitrator& rclRules = *GuidanceArbitrator::CGuidanceArbitrator::pclGetInstance();
    const bool bStartNecklace = rclRules.bShowStartNecklace();
    const bool bFreeform = iPattern == Guidance::I_PATTERN_CONTOUR;
    uint32_t uiVisible = 0;
    // Mark A and start necklace exclude each other, and the boundary buttons need the contour
    // pattern besides the arbitrator's consent. If just Mark A (bit 1) and section control (bit
    // 12) show, the mask is 2 + 4096 = 4098.
    const struct {
        int iId;
        bool bShow;
    } AST_SHOWN[] = {
        {I_MARK_A, rclRules.bShowMarkA() && !bStartNecklace},
        {I_START_NECKLACE, bStartNecklace},
        {I_MARK_B, rclRules.bShowMarkB()},
        {I_CANCEL_MARK, rclRules.bShowCancel()},
        {I_A_PLUS, rclRules.bShowAPlus()},
        {I_MARK_BOUNDARY, bFreeform && rclRules.bShowMarkBoundary()},
        {I_FINISH_BOUNDARY, bFreeform && rclRules.bShowFinishBoundary()},
        {I_CANCEL_BOUNDARY, bFreeform && rclRules.bShowCancelBoundary()},
        {I_SWM_MODE, GuiHelpers::bHaveBoomControl()},
    };
    for (const auto& st : AST_SHOWN)
        if (st.bShow)
            uiVisible |= uiBit(st.iId);
    const bool bVisibleChanged = uiVisible != s_stMemory.uiVisibleMask;
    if (bVisibleChanged) {
        s_stMemory.uiVisibleMask = uiVisible;
        for (int iId : AI_MANAGED)
            pclGetButton(iId)->setVisible((uiVisible & uiBit(iId)) != 0);
    }

    // Collected for hidden buttons as well, so a button that appears later already has the right
    // state. Mark B alone disabled gives 8.
    uint32_t uiDisabled = 0;
    const struct {
        int iId;
        bool bDisable;
    } AST_DISABLED[] = {
        {I_MARK_B, rclRules.bDisableMarkB()},
        {I_MARK_BOUNDARY, rclRules.bDisableMarkBoundary()},
        {I_FINISH_BOUNDARY, rclRules.bDisableFinishBoundary()},
        {I_CANCEL_BOUNDARY, rclRules.bDisableCancelBoundary()},
        {I_SWM_MODE, GuiHelpers::bGpsUnacceptable()},
    };
    for (const auto& st : AST_DISABLED)
        if (st.bDisable)
            uiDisabled |= uiBit(st.iId);
    const bool bEnableChanged = uiDisabled != s_stMemory.uiEnableMask;
    if (bEnableChanged) {
        s_stMemory.uiEnableMask = uiDisabled;
        for (int iId : AI_ENABLE_MANAGED)
            pclGetButton(iId)->setEnabled((uiDisabled & uiBit(iId)) == 0);
    }

    const bool bCollecting = pclModel != nullptr && pclModel->bCollectingGuideline(iPattern);
    // Self-hiding is switched off while a guideline is being collected, which keeps the left bar's
    // buttons at hand. A missing model counts as not collecting.
    m_pclLeftBar->vSetAutoHide(!bCollecting, bCollecting);
    // Bars that have hidden themselves come back when a button changes, but not on each GPS update
    // that leaves both masks as they were.
    if (bVisibleChanged || bEnableChanged)
        vShowControls();
}

} // namespace MapViewGui
