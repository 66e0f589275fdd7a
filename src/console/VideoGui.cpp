/*
 * Stacks the controls of the camera view as children of one widget and routes their signals to the
 * slots here. Stacking order decides which child gets a touch, so widgets are raised again when
 * the bars hide, when the controls return and when a menu opens. A choice from a camera or bank
 * menu goes through vSelect to the selector and is then written to the settings, from which
 * vRestoreSelectorSetup rebuilds it once a selector is detected. Guideline and turn indicator
 * visibility and the tilt level live in the configuration, and the constructor reads them back.
 */
#include "console/VideoGui.h"

#include "console/CameraSettings.h"
#include "console/CameraSwitcher.h"
#include "console/GOVGuidelineWidget.h"
#include "console/GOVTurnIndicatorWidget.h"
#include "console/GuidanceBarWidget.h"
#include "console/StatusBarWidget.h"

#include "devices/OrvaneVideo.h"
#include "guikit/GuiHelpers.h"
#include "guikit/HiddenPushButton.h"
#include "guikit/HidingButtonBarWidget.h"
#include "guikit/OrvanePushButton.h"
#include "model/OrvaneConfigData.h"
#include "providers/CameraSelector.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QQueue>

#include <cassert>

namespace VideoGui {

namespace {

constexpr int I_FULL_SCREEN = 2; // widget size kinds
constexpr int I_BAR = 6;
constexpr int I_BAR_BUTTON = 7;
constexpr int I_GUIDANCE_BAR = 9;
constexpr int I_LEFT_BAR_POSITION = 1;
constexpr int I_RIGHT_BAR_POSITION = 2;
constexpr int I_STRETCH = 10;
constexpr int I_EIGHT_INPUTS = 8;

const QColor CL_FRAMEBUFFER_KEY(239, 255, 239);
const QColor CL_PROCESSOR_KEY(240, 228, 220);

struct SButton {
    int iId;
    const char* pcIcon;
};

// A vertical bar of four 40 x 40 transparent buttons at a numbered position, 50 x 180.
CHidingButtonBarWidget* pclMakeBar(const SButton (&astButtons)[4], int iPosition, QWidget* pclParent)
{
    QQueue<COrvanePushButton*> clButtons;
    const QSize clSize = GuiHelpers::clGetScaledSize(I_BAR_BUTTON);
    for (const SButton& st : astButtons) {
        COrvanePushButton* pcl = new COrvanePushButton(st.iId, st.pcIcon, clSize, pclParent);
        pcl->setProperty("transparent", true);
        clButtons.enqueue(pcl);
    }
    auto* pclBar = new CHidingButtonBarWidget(&clButtons, CButtonBarWidget::Vertical, pclParent);
    pclBar->setGeometry(QRect(GuiHelpers::clGetScaledPosition(iPosition), GuiHelpers::clGetScaledSize(I_BAR)));
    return pclBar;
}

CameraSelector::CCameraSelector* pclSelector()
{
    return CameraSelector::CCameraSelector::pclGetInstance();
}

} // namespace

CVideoGui::CVideoGui(QWidget* pclParent)
    : QWidget(pclParent), m_clKeyColour(Orvane::Video::bProcessorMode() ? CL_PROCESSOR_KEY : CL_FRAMEBUFFER_KEY)
{
    // The children must all exist before the raises and vConnect below, which use their pointers.
    vCreateKeyBackdrop();
    vCreateActivateLabel();
    vCreateRightButtonBar();
    vCreateLeftButtonBar();
    vCreateStatusBar();
    vCreateGuidanceBar();
    vCreateSingleCameraSwitcher();
    vCreateMultiCameraSwitcher();
    vCreateGOVGuidelineWidget();
    vCreateTurnIndicator();
    // Each raise puts its widget on top of the earlier ones. The full-screen activate label ends
    // up above the overlays and menus but below the bars, so a touch beside the bars reaches the
    // label while the bar buttons still get theirs.
    m_pclActivateLabel->raise();
    m_pclGuidanceBar->raise();
    m_pclStatusBar->raise();
    m_pclRightBar->raise();
    m_pclLeftBar->raise();
    vConnect(); // makes the selector object on first use; its probe runs from the event loop
    Orvane::Video::bInitialize();
    COrvaneConfigData& rclCfg = OrvaneConfigData::clCfg();
    // Both overlays were created hidden, so a single toggle shows them; it also writes the same
    // true back to the configuration.
    if (rclCfg.bGetGOVGuidelinesVisibility())
        vToggleGuidelines();
    if (rclCfg.bGetGOVTurnIndicatorVisibility())
        vToggleTurnIndicator();
    m_pclGuidelines->vSetTiltLevel(rclCfg.fGetGovZoom());
    setFocusPolicy(Qt::StrongFocus);
}

CVideoGui::~CVideoGui() = default;

void CVideoGui::vCreateKeyBackdrop()
{
    m_pclBackdrop = new QLabel(this);
    // Built from the same member that setVisible hands to the overlay as its key. If the two
    // colours differed, the picture would not show through the backdrop.
    m_pclBackdrop->setStyleSheet(QStringLiteral("QLabel { background-color: rgb(%1, %2, %3); }")
                                     .arg(m_clKeyColour.red())
                                     .arg(m_clKeyColour.green())
                                     .arg(m_clKeyColour.blue()));
    m_pclBackdrop->setGeometry(QRect(QPoint(0, 0), GuiHelpers::clGetScaledSize(I_FULL_SCREEN)));
}

void CVideoGui::vCreateActivateLabel()
{
    // Covers the whole view to catch touches that no control above it takes; its release brings
    // the controls back.
    m_pclActivateLabel = new CHiddenPushButton(this);
    m_pclActivateLabel->setGeometry(QRect(QPoint(0, 0), GuiHelpers::clGetScaledSize(I_FULL_SCREEN)));
}

void CVideoGui::vCreateRightButtonBar()
{
    static const SButton AST_BUTTONS[] = {{I_BUTTON_CAMERA_MENU, ":/images/video_camera_square.svg"},
                                          {I_BUTTON_BANK_MENU, ":/images/quad_video_camera_square.svg"},
                                          {I_BUTTON_TILT_DOWN, ":/images/arrow_up_black.svg"},
                                          {I_BUTTON_TILT_UP, ":/images/arrow_down_black.svg"}};
    m_pclRightBar = pclMakeBar(AST_BUTTONS, I_RIGHT_BAR_POSITION, this);
    m_pclRightBar->pclGetButtonLayout()->addStretch(I_STRETCH);
    // Auto-repeat makes a held button repeat its signals, which suits the two buttons that move a
    // level step by step.
    for (int iId : {I_BUTTON_TILT_DOWN, I_BUTTON_TILT_UP})
        m_pclRightBar->pclGetButton(iId)->setAutoRepeat(true);
    // Until a selector is found, and while the guideline overlay is hidden.
    for (int iId : {I_BUTTON_CAMERA_MENU, I_BUTTON_BANK_MENU, I_BUTTON_TILT_DOWN, I_BUTTON_TILT_UP})
        m_pclRightBar->pclGetButton(iId)->setVisible(false);
}

void CVideoGui::vCreateLeftButtonBar()
{
    static const SButton AST_BUTTONS[] = {{I_BUTTON_FULL_SCREEN, ":/images/fullscreen.svg"},
                                          {I_BUTTON_GUIDELINES, ":/images/video_p_view.svg"},
                                          {I_BUTTON_TURN_INDICATOR, ":/images/video_turn_indicator.svg"},
                                          {I_BUTTON_HOME, ":/images/home.svg"}};
    m_pclLeftBar = pclMakeBar(AST_BUTTONS, I_LEFT_BAR_POSITION, this);
    // The home button at the far end of the bar.
    QBoxLayout* pclLayout = m_pclLeftBar->pclGetButtonLayout();
    pclLayout->insertStretch(pclLayout->indexOf(m_pclLeftBar->pclGetButton(I_BUTTON_HOME)), I_STRETCH);
}

void CVideoGui::vCreateStatusBar()
{
    m_pclStatusBar = new CStatusBarWidget(this);
    m_pclStatusBar->setVisible(true);
}

void CVideoGui::vCreateGuidanceBar()
{
    m_pclGuidanceBar = new CGuidanceBarWidget(this);
    m_pclGuidanceBar->setGeometry(QRect(QPoint(0, 0), GuiHelpers::clGetScaledSize(I_GUIDANCE_BAR)));
}

void CVideoGui::vCreateSingleCameraSwitcher()
{
    m_pclCameraMenu = new CCameraSwitcher(this);
    m_pclCameraMenu->setGeometry(QRect(QPoint(0, 0), GuiHelpers::clGetScaledSize(I_FULL_SCREEN)));
    m_pclCameraMenu->hide();
}

void CVideoGui::vCreateMultiCameraSwitcher()
{
    m_pclBankMenu = new CMultiCameraSwitcher(this);
    m_pclBankMenu->setGeometry(QRect(QPoint(0, 0), GuiHelpers::clGetScaledSize(I_FULL_SCREEN)));
    m_pclBankMenu->hide();
}

void CVideoGui::vCreateGOVGuidelineWidget()
{
    m_pclGuidelines = new CGOVGuidelineWidget(this);
    m_pclGuidelines->setGeometry(QRect(QPoint(0, 0), GuiHelpers::clGetScaledSize(I_FULL_SCREEN)));
    m_pclGuidelines->hide();
}

void CVideoGui::vCreateTurnIndicator()
{
    m_pclTurnIndicator = new CGOVTurnIndicatorWidget(this);
    m_pclTurnIndicator->setGeometry(QRect(QPoint(0, 0), GuiHelpers::clGetScaledSize(I_FULL_SCREEN)));
    m_pclTurnIndicator->hide();
}

void CVideoGui::vConnect()
{
    using CameraSelector::CCameraSelector;
    // Qt calls slots in the order of their connection, so for both bars vShowControls must be
    // connected before vButtonReleased. The full screen button thus shows the controls first and
    // then hides them; the other way round they would come straight back. The right bar's Hiding
    // goes to a slot of its own, because an open menu has to be lifted above the label again.
    bool bOkay =
        connect(m_pclActivateLabel, &CHiddenPushButton::Released, this, &CVideoGui::vShowControls) &&
        connect(m_pclStatusBar, &CStatusBarWidget::ShowStatusBar, this, &CVideoGui::vShowControls) &&
        connect(m_pclLeftBar, &CButtonBarWidget::ButtonReleased, this, &CVideoGui::vShowControls) &&
        connect(m_pclLeftBar, &CButtonBarWidget::ButtonReleased, this, &CVideoGui::vButtonReleased) &&
        connect(m_pclLeftBar, &CHidingButtonBarWidget::Hiding, m_pclActivateLabel, &QWidget::raise) &&
        connect(m_pclRightBar, &CButtonBarWidget::ButtonReleased, this, &CVideoGui::vShowControls) &&
        connect(m_pclRightBar, &CButtonBarWidget::ButtonReleased, this, &CVideoGui::vButtonReleased) &&
        connect(m_pclRightBar, &CHidingButtonBarWidget::Hiding, this, &CVideoGui::vHandleHideStarted) &&
        connect(m_pclCameraMenu, &CCameraSwitcher::ChangeActiveCamera, this, &CVideoGui::vChangeActiveCamera) &&
        connect(m_pclCameraMenu, &CCameraSwitcher::CancelPressed, this, &CVideoGui::vHideCameraMenu) &&
        connect(m_pclBankMenu, &CMultiCameraSwitcher::ChangeActiveCameraBank, this,
                &CVideoGui::vChangeActiveCameraBank) &&
        connect(m_pclBankMenu, &CMultiCameraSwitcher::CancelPressed, this, &CVideoGui::vHideMultiCameraMenu) &&
        connect(m_pclGuidelines, &CGOVGuidelineWidget::ZoomLevelChanged, this,
                &CVideoGui::vHandleGovZoomLevelChanged);
    CCameraSelector* pcl = pclSelector();
    // The old bOkay stands last in the chain, so that a failure among the widget connections does
    // not keep these from being tried.
    bOkay = connect(this, &CVideoGui::SetActiveCameras, pcl, &CCameraSelector::vSelectInputs) &&
            connect(pcl, &CCameraSelector::HaveCameraSelectorRxd, this, &CVideoGui::vHandleHaveCameraSelector) &&
            connect(pcl, &CCameraSelector::MaxInputsRxd, this, &CVideoGui::vHandleMaxInputsRxd) && bOkay;
    assert(bOkay);
    (void)bOkay;
}

// Qt's show() and hide() come through here as well, so the overlay follows them too. Blending and
// key are set before the overlay is switched, so that it comes on with this view's colour already
// in place. SetVisible is emitted last, when the switch has been made.
void CVideoGui::setVisible(bool bVisible)
{
    QWidget::setVisible(bVisible);
    Orvane::Video::vSetBlending(0);
    Orvane::Video::vSetOverlayKey(m_clKeyColour.red(), m_clKeyColour.green(), m_clKeyColour.blue());
    Orvane::Video::vTurnOn(bVisible);
    if (bVisible)
        vShowControls();
    emit SetVisible(bVisible);
}

void CVideoGui::vShowControls()
{
    m_pclLeftBar->vShow();
    m_pclRightBar->vShow();
    m_pclStatusBar->vShow();
    m_pclGuidanceBar->show();
    // The activate label may have been raised over the bars when they hid, and would otherwise
    // take the touches meant for their buttons.
    m_pclLeftBar->raise();
    m_pclRightBar->raise();
}

// The activate label is left shown, since its release is a way back to the controls.
void CVideoGui::vShowFullScreen()
{
    m_pclLeftBar->vHide();
    m_pclRightBar->vHide();
    m_pclStatusBar->vHide();
    m_pclGuidanceBar->hide();
}

void CVideoGui::vToggleTurnIndicator()
{
    // isHidden() tells whether the widget itself was hidden, whatever its parent's state. The
    // constructor toggles while the view is not on screen yet, and isVisible() would be false
    // there in both cases.
    const bool bShow = m_pclTurnIndicator->isHidden();
    m_pclTurnIndicator->setVisible(bShow);
    OrvaneConfigData::clCfg().vSetGOVTurnIndicatorVisibility(bShow);
}

void CVideoGui::vToggleGuidelines()
{
    const bool bShow = m_pclGuidelines->isHidden();
    m_pclGuidelines->setVisible(bShow);
    // The tilt buttons act on the guidelines alone, so they come and go with them.
    for (int iId : {I_BUTTON_TILT_DOWN, I_BUTTON_TILT_UP})
        if (COrvanePushButton* pcl = m_pclRightBar->pclGetButton(iId))
            pcl->setVisible(bShow);
    OrvaneConfigData::clCfg().vSetGOVGuidelinesVisibility(bShow);
}

void CVideoGui::vButtonReleased(int iId)
{
    switch (iId) {
    case I_BUTTON_FULL_SCREEN: vShowFullScreen(); break;
    case I_BUTTON_TURN_INDICATOR: vToggleTurnIndicator(); break;
    case I_BUTTON_GUIDELINES: vToggleGuidelines(); break;
    case I_BUTTON_HOME: emit ChangeView(OrvaneCommon::MatrixMenuView); break;
    case I_BUTTON_CAMERA_MENU: vShowCameraMenu(); break;
    case I_BUTTON_BANK_MENU:
        // Only a selector with eight inputs has two banks to choose from; with any other count the
        // first four cameras are selected at once. As that choice is not stored, a later restore
        // returns to the cameras in the settings.
        if (pclSelector()->m_clSelector.iGetMaxInputs() == I_EIGHT_INPUTS)
            vShowMultiCameraMenu();
        else
            vSelect({1, 2, 3, 4}); // the settings stay as they are
        break;
    case I_BUTTON_TILT_DOWN: m_pclGuidelines->vLowerTiltLevel(); break;
    case I_BUTTON_TILT_UP: m_pclGuidelines->vRaiseTiltLevel(); break;
    default: break;
    }
}

// Takes the list by value because the signal passes a non-const reference: a receiver that changes
// the list changes this copy and not the caller's.
void CVideoGui::vSelect(VideoSelectorProtocol::CCameraList clCameras)
{
    emit SetActiveCameras(clCameras);
}

// For camera 3 this sends {3}, then stores Active as true for 3 and false for the others, so that
// a later restore sends the same single camera.
void CVideoGui::vChangeActiveCamera(int iCamera)
{
    vSelect({iCamera});
    for (int n = 1; n <= CameraSettings::I_CAMERAS; ++n)
        CameraSettings::vSet(CameraSettings::Active, n, n == iCamera);
    vHideCameraMenu();
}

// For CamerasEFGH this sends {5, 6, 7, 8}, clears Active for 1 to 4 and sets it from 5 upwards. A
// value that is neither bank sends an empty list and clears them all.
void CVideoGui::vChangeActiveCameraBank(CMultiCameraSwitcher::ECameraBank eBank)
{
    VideoSelectorProtocol::CCameraList clCameras;
    if (eBank == CMultiCameraSwitcher::CamerasABCD)
        clCameras = {1, 2, 3, 4};
    else if (eBank == CMultiCameraSwitcher::CamerasEFGH)
        clCameras = {5, 6, 7, 8};
    vSelect(clCameras);
    for (int n = 1; n <= 4; ++n)
        CameraSettings::vSet(CameraSettings::Active, n, eBank == CMultiCameraSwitcher::CamerasABCD);
    for (int n = 5; n <= CameraSettings::I_CAMERAS; ++n)
        CameraSettings::vSet(CameraSettings::Active, n, eBank == CMultiCameraSwitcher::CamerasEFGH);
    vHideMultiCameraMenu();
}

// Works from the stored settings alone, so it can be repeated at will. With Active stored for 2
// and 5 it selects {2, 5}. The choice travels by signal, while flips, mirrors and the output flag
// are set on the selector object directly.
void CVideoGui::vRestoreSelectorSetup()
{
    VideoSelectorProtocol::CCameraList clCameras;
    for (int n = 1; n <= CameraSettings::I_CAMERAS; ++n)
        if (CameraSettings::bGet(CameraSettings::Active, n))
            clCameras.insert(n);
    vSelect(clCameras); // also when empty
    COrvaneVideoSelector& rclSelector = pclSelector()->m_clSelector;
    for (int n = 1; n <= CameraSettings::I_CAMERAS; ++n)
        rclSelector.vSetFlip(n, CameraSettings::bGet(CameraSettings::Flip, n));
    for (int n = 1; n <= CameraSettings::I_CAMERAS; ++n)
        rclSelector.vSetMirror(n, CameraSettings::bGet(CameraSettings::Mirror, n));
    rclSelector.vSetOutputFlag(OrvaneConfigData::clCfg().bGetShowVideoSowvanLogo());
}

void CVideoGui::vHandleHaveCameraSelector(bool bDetected, CTString&, CTString&, CTString&)
{
    for (int iId : {I_BUTTON_CAMERA_MENU, I_BUTTON_BANK_MENU})
        m_pclRightBar->pclGetButton(iId)->setVisible(bDetected);
    if (!bDetected)
        return;
    // These commands are what brings a selector's first input status; until
    // that came, the selector counts one input and most of the set-up is
    // refused, so it is sent again once the count is known.
    vRestoreSelectorSetup();
    // A detection before any input status leaves this true, and vHandleMaxInputsRxd sends the
    // set-up a second time. m_bHaveInputStatus stays true once set, so a detection after that
    // sends it just once.
    m_bRestorePending = !m_bHaveInputStatus;
}

void CVideoGui::vHandleMaxInputsRxd(int)
{
    m_bHaveInputStatus = true;
    if (!m_bRestorePending)
        return;
    // Cleared before sending, so that a further input status does not start another round.
    m_bRestorePending = false;
    vRestoreSelectorSetup();
}

void CVideoGui::vHandleHideStarted()
{
    // The label goes up first and an open menu after it; in the reverse order the label would
    // cover the menu and take its touches.
    m_pclActivateLabel->raise();
    if (m_pclCameraMenu->isVisible())
        m_pclCameraMenu->raise();
    if (m_pclBankMenu->isVisible())
        m_pclBankMenu->raise();
}

void CVideoGui::vHandleGovZoomLevelChanged(float fLevel)
{
    // Saved on each change, as the constructor sets the tilt level from this value.
    OrvaneConfigData::clCfg().vSetGovZoom(fLevel);
}

void CVideoGui::vShowMatrixMenu()
{
    emit ChangeView(OrvaneCommon::MatrixMenuView);
}

void CVideoGui::keyPressEvent(QKeyEvent* pclEvent)
{
    if (pclEvent->key() == Qt::Key_Home) {
        emit ChangeView(OrvaneCommon::MatrixMenuView);
        pclEvent->accept();
        return;
    }
    // Other keys go to the base class, which leaves them unaccepted so that Qt can offer them to
    // the parent.
    QWidget::keyPressEvent(pclEvent);
}

void CVideoGui::vShowCameraMenu()
{
    m_pclCameraMenu->show();
    // The bars were raised just before by the same button release, so the menu must be lifted
    // above them to be usable.
    m_pclCameraMenu->raise();
}

void CVideoGui::vHideCameraMenu()
{
    m_pclCameraMenu->hide();
}

void CVideoGui::vShowMultiCameraMenu()
{
    m_pclBankMenu->show();
    m_pclBankMenu->raise();
}

void CVideoGui::vHideMultiCameraMenu()
{
    m_pclBankMenu->hide();
}

} // namespace VideoGui
