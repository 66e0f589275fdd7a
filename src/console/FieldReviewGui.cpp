/*
 * Builds the field map screen from overlapping child widgets and turns button releases, keys and
 * model events into map commands, arbitrator calls and R2P changes. A bar button's release first
 * shows the controls and then goes through vButtonReleased to a signal for the field view or to a
 * handler. The boundary, R2P and pan handlers change state first and then call vRefreshButtons,
 * which works out the visible and disabled buttons from the arbitrator, the model, m_eCurrR2PState
 * and m_bPanMode. A current model must exist before the screen is constructed.
 */
#include "console/FieldReviewGui.h"
#include "console/RunScreenParts.h"

#include "console/FieldView.h"
#include "console/GuidanceArbitrator.h"
#include "console/GuidanceBarWidget.h"
#include "console/StatusBarWidget.h"

#include "core/TimeStuff.h"
#include "guikit/GuiHelpers.h"
#include "guikit/HiddenPushButton.h"
#include "guikit/HidingButtonBarWidget.h"
#include "guikit/OrvanePushButton.h"
#include "model/OrvaneModel.h"
#include "model/Signaller.h"
#include "model/StoredR2P.h"
#include "notifiers/GPSNotifier.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QQueue>
#include <QSlider>
#include <QVariant>

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <cassert>

namespace FieldReviewGui {

namespace {

using GuidanceArbitrator::CGuidanceArbitrator;
using GuidanceArbitrator::CGuidanceModes;

// Widget size kinds of the kit (320 x 240 design, scaled).
constexpr int I_CONTENT = 0;      // 320 x 180, below the guidance bar
constexpr int I_FULL_SCREEN = 2;
constexpr int I_SIDE_BAR = 6;     // 50 x 180
constexpr int I_BAR_ICON = 7;     // 40 x 40
constexpr int I_GUIDANCE_BAR = 9; // 320 x 60
constexpr int I_PAN_SIDE = 12;    // 50 x 170, icon 30 x 76 (13)
constexpr int I_PAN_SIDE_ICON = 13;
constexpr int I_PAN_END = 14;     // 170 x 50, icon 76 x 30 (15)
constexpr int I_PAN_END_ICON = 15;

// Equals the guidance bar's height; the field view starts at the same line.
constexpr int I_BAR_TOP = 60;   // both side bars, at 320 x 240
constexpr int I_RIGHT_BAR_X = 270;
constexpr int I_HOME_STRETCH = 10;
constexpr int I_REPEAT_MS = 50; // auto-repeat of zoom and pan buttons
constexpr int I_SLIDER_MAX = 100;

// Bits of the visibility and enabled masks, by button id.
constexpr unsigned uiBit(int iId) { return 1u << iId; }

// Process-wide, as the buttons they stand for (one view per process).
bool s_bFirstRefresh = true;
// A set bit is a visible button. A refresh always sets the bit of either pan or cancel pan, so the
// starting 0 matches no computed mask and the first refresh of a visible screen sets every button
// it governs.
unsigned s_uiVisibleMask = 0;
// Despite its name, a set bit is a disabled button. The starting 0 therefore stands for buttons
// that are all enabled, as new widgets are.
unsigned s_uiEnabledMask = 0;
timeval s_stLastZoomKey = {0, 0};

int iScreenWidth() { return GuiHelpers::clGetScaledSize(I_FULL_SCREEN).width(); }
int iScreenHeight() { return GuiHelpers::clGetScaledSize(I_FULL_SCREEN).height(); }

// Looks the model up at each call, so no pointer to it is kept here. Callers rely on there being
// one: without assertions a null pointer would be dereferenced.
COrvaneModel& rclModel()
{
    COrvaneModel* pcl = clSignaller().pclCurrentModel();
    assert(pcl != nullptr);
    return *pcl;
}

CGuidanceArbitrator& rclArbitrator() { return *CGuidanceArbitrator::pclGetInstance(); }

} // namespace

// The order of the steps matters. The right bar's step also makes the zoom slider, which the field
// view's connections and start level need, and both bars must exist before anything calls
// vRefreshButtons.
CFieldReviewGui::CFieldReviewGui(QWidget* pclParent) : QWidget(pclParent)
{
    vCreateActivateButton();
    vCreateRightButtonBar();
    vCreateLeftButtonBar();
    vCreateStatusBar();
    vCreateGuidanceBar();
    vCreateFieldView();
    vCreatePanControls();
    // The last raised lies on top.
    for (QWidget* pcl : std::initializer_list<QWidget*>{m_pclActivateButton, m_pclRightBar, m_pclLeftBar,
                                                        m_pclZoomSlider, m_pclPanUp, m_pclPanDown, m_pclPanLeft,
                                                        m_pclPanRight})
        pcl->raise();
    vConnectModel();
    // Tries to restore a stored R2P without waiting for the first position.
    vPositionUpdate(rclModel());
    // The screen is not visible yet, so this call gets no further than the hiding of the buttons
    // that start out hidden. It is needed because the step above does not refresh when no point is
    // stored.
    vRefreshButtons();
    setFocusPolicy(Qt::StrongFocus);
}

CFieldReviewGui::~CFieldReviewGui() = default;

void CFieldReviewGui::vCreateActivateButton()
{
    m_pclActivateButton = RunScreenParts::pclActivateButton(this);
    const bool bOkay = static_cast<bool>(
        connect(m_pclActivateButton, &CHiddenPushButton::Released, this, &CFieldReviewGui::vShowControls));
    assert(bOkay);
    (void)bOkay;
}

void CFieldReviewGui::vCreateRightButtonBar()
{
    // Made before the bar, because the bar's Hiding signal is connected to it below.
    m_pclZoomSlider = RunScreenParts::pclZoomIndicator(this);
    m_pclZoomSlider->show();

    m_pclRightBar = pclCreateBar({{I_ZOOM_IN, ":/images/zoom_in.svg"},
                                  {I_ZOOM_OUT, ":/images/zoom_out.svg"},
                                  {I_ZOOM_EXTENTS, ":/images/world.svg"},
                                  {I_PAN, ":/images/pan.svg"},
                                  {I_CANCEL_PAN, ":/images/cancel_pan.svg"}},
                                 GuiHelpers::iScaled(I_RIGHT_BAR_X));
    for (int iId : {I_ZOOM_IN, I_ZOOM_OUT}) { // repeat while held, silently
        COrvanePushButton* pcl = m_pclRightBar->pclGetButton(iId);
        pcl->setAutoRepeat(true);
        pcl->setAutoRepeatInterval(I_REPEAT_MS);
        pcl->vSetPlaySound(false);
    }
    const bool bOkay = static_cast<bool>(
        connect(m_pclRightBar, &CHidingButtonBarWidget::Hiding, m_pclZoomSlider, &QWidget::hide));
    assert(bOkay);
    (void)bOkay;
}

void CFieldReviewGui::vCreateLeftButtonBar()
{
    m_pclLeftBar = pclCreateBar({{I_MARK_BOUNDARY, ":/images/mark_boundary.svg"},
                                 {I_FINISH_BOUNDARY, ":/images/finish_boundary.svg"},
                                 {I_CANCEL_BOUNDARY, ":/images/cancel_boundary.svg"},
                                 {I_MARK_R2P, ":/images/mark_r2p.svg"},
                                 {I_GUIDE_R2P, ":/images/guide_r2p.svg"},
                                 {I_CANCEL_R2P, ":/images/cancel_r2p.svg"},
                                 {I_HOME, ":/images/home.svg"}},
                                0);
    // Home at the bottom.
    QBoxLayout* pclLayout = m_pclLeftBar->pclGetButtonLayout();
    // The stretch goes in just before the home button, wherever that stands, and takes up the free
    // height above it.
    pclLayout->insertStretch(pclLayout->indexOf(m_pclLeftBar->pclGetButton(I_HOME)), I_HOME_STRETCH);
}

// Makes a bar from pairs of button id and icon, in the order given from the top. Qt calls slots in
// the order they were connected, so the order of the two connects below is what puts showing the
// controls before the action.
CHidingButtonBarWidget* CFieldReviewGui::pclCreateBar(std::initializer_list<std::pair<int, const char*>> astButtons,
                                                      int iX)
{
    QQueue<COrvanePushButton*> clButtons;
    for (const auto& st : astButtons) {
        COrvanePushButton* pcl =
            new COrvanePushButton(st.first, st.second, GuiHelpers::clGetScaledSize(I_BAR_ICON), this);
        pcl->setProperty("transparent", true);
        clButtons.enqueue(pcl);
    }
    CHidingButtonBarWidget* pclBar = new CHidingButtonBarWidget(&clButtons, CButtonBarWidget::Vertical, this);
    pclBar->setGeometry(QRect(QPoint(iX, GuiHelpers::iScaled(I_BAR_TOP)), GuiHelpers::clGetScaledSize(I_SIDE_BAR)));
    // Every release shows the controls before it acts.
    const bool bOkay =
        connect(pclBar, &CButtonBarWidget::ButtonReleased, this, &CFieldReviewGui::vShowControls) &&
        connect(pclBar, &CButtonBarWidget::ButtonReleased, this, &CFieldReviewGui::vButtonReleased);
    assert(bOkay);
    (void)bOkay;
    return pclBar;
}

void CFieldReviewGui::vCreateStatusBar()
{
    m_pclStatusBar = new CStatusBarWidget(this);
    m_pclStatusBar->show();
    const bool bOkay = static_cast<bool>(
        connect(m_pclStatusBar, &CStatusBarWidget::ShowStatusBar, this, &CFieldReviewGui::vShowControls));
    assert(bOkay);
    (void)bOkay;
}

void CFieldReviewGui::vCreateGuidanceBar()
{
    m_pclGuidanceBar = new CGuidanceBarWidget(this);
    m_pclGuidanceBar->setGeometry(QRect(QPoint(0, 0), GuiHelpers::clGetScaledSize(I_GUIDANCE_BAR)));
    m_pclGuidanceBar->show();
}

// The screen's own signals drive the field view, so the button and key handlers need not know its
// slots. One connection runs the other way and brings the zoom level back to the slider.
void CFieldReviewGui::vCreateFieldView()
{
    m_pclFieldView = new CFieldView(this);
    m_pclFieldView->setGeometry(
        QRect(QPoint(0, GuiHelpers::iScaled(I_BAR_TOP)), GuiHelpers::clGetScaledSize(I_CONTENT)));
    m_pclFieldView->show();
    const bool bOkay = connect(this, &CFieldReviewGui::ZoomIn, m_pclFieldView, &CFieldView::vZoomIn) &&
                       connect(this, &CFieldReviewGui::ZoomOut, m_pclFieldView, &CFieldView::vZoomOut) &&
                       connect(this, &CFieldReviewGui::ZoomExtents, m_pclFieldView, &CFieldView::vZoomExtents) &&
                       connect(this, &CFieldReviewGui::PanUp, m_pclFieldView, &CFieldView::vPanUp) &&
                       connect(this, &CFieldReviewGui::PanDown, m_pclFieldView, &CFieldView::vPanDown) &&
                       connect(this, &CFieldReviewGui::PanLeft, m_pclFieldView, &CFieldView::vPanLeft) &&
                       connect(this, &CFieldReviewGui::PanRight, m_pclFieldView, &CFieldView::vPanRight) &&
                       connect(this, &CFieldReviewGui::SetVisible, m_pclFieldView, &CFieldView::setVisible) &&
                       connect(m_pclFieldView, &CFieldView::ZoomLevelChanged, this, &CFieldReviewGui::vSetZoomSlider);
    assert(bOkay);
    (void)bOkay;
    // Comes after the connects, so that a level change the view reports here already reaches the
    // slider.
    m_pclFieldView->vSetZoomLevel(F_START_ZOOM);
}

// Places the four pan buttons by fractions of the screen, cut to whole pixels. At 320 x 240 the
// upper one is at (50, 57), the lower at (50, 189), the left at (0, 63) and the right at (220,
// 63). The right one is 50 wide and so ends at 270, where the right bar begins.
void CFieldReviewGui::vCreatePanControls()
{
    const int W = iScreenWidth(), H = iScreenHeight();
    const QSize clEnd = GuiHelpers::clGetScaledSize(I_PAN_END), clEndIcon = GuiHelpers::clGetScaledSize(I_PAN_END_ICON);
    const QSize clSide = GuiHelpers::clGetScaledSize(I_PAN_SIDE);
    const QSize clSideIcon = GuiHelpers::clGetScaledSize(I_PAN_SIDE_ICON);
    auto pclMake = [this](const char* pcIcon, const QSize& clSize, const QSize& clIcon, const QPoint& clAt,
                          void (CFieldReviewGui::*pfSignal)()) {
        // These buttons carry no id and belong to no bar, so their releases do not pass through
        // vButtonReleased.
        COrvanePushButton* pcl = new COrvanePushButton(pcIcon, clIcon, this);
        pcl->setGeometry(QRect(clAt, clSize));
        pcl->setAutoRepeat(true);
        pcl->setAutoRepeatInterval(I_REPEAT_MS);
        pcl->vSetPlaySound(false);
        pcl->hide();
        pcl->setProperty("transparent", true);
        // Keeps the keyboard focus on the screen itself, where keyPressEvent handles the zoom and
        // home keys.
        pcl->setFocusPolicy(Qt::NoFocus);
        // Connected signal to signal. An auto-repeating Qt button also emits released at each
        // repeat, so holding it goes on panning.
        const bool bOkay = static_cast<bool>(connect(pcl, &QAbstractButton::released, this, pfSignal));
        assert(bOkay);
        (void)bOkay;
        return pcl;
    };
    m_pclPanUp = pclMake(":/images/pan_up.svg", clEnd, clEndIcon,
                         QPoint(static_cast<int>(W * 0.15625), static_cast<int>(H * 0.2416)), &CFieldReviewGui::PanUp);
    m_pclPanDown = pclMake(":/images/pan_down.svg", clEnd, clEndIcon,
                           QPoint(static_cast<int>(W * 0.15625), static_cast<int>(H * 0.7916)),
                           &CFieldReviewGui::PanDown);
    m_pclPanLeft = pclMake(":/images/pan_left.svg", clSide, clSideIcon, QPoint(0, static_cast<int>(H * 0.266)),
                           &CFieldReviewGui::PanLeft);
    m_pclPanRight = pclMake(":/images/pan_right.svg", clSide, clSideIcon,
                            QPoint(static_cast<int>(W * 0.6875), static_cast<int>(H * 0.266)),
                            &CFieldReviewGui::PanRight);
}

// Each of these events can change what vRefreshButtons reads. The two GGA signals are among them
// because most of the disable rules for R2P depend on acceptable GPS.
void CFieldReviewGui::vConnectModel()
{
    const bool bOkay =
        connect(&rclModel(), &COrvaneModel::DataChanged, this, &CFieldReviewGui::vRefreshButtons) &&
        connect(&GPSNotifier::clGPSNotifier(), &GPSNotifier::CGPSNotifier::LostGGA, this,
                &CFieldReviewGui::vRefreshButtons) &&
        connect(&GPSNotifier::clGPSNotifier(), &GPSNotifier::CGPSNotifier::NewGGA, this,
                &CFieldReviewGui::vRefreshButtons) &&
        connect(&clSignaller(), &OrvaneSignaller::CSignaller::BoundaryCollection, this,
                &CFieldReviewGui::vRefreshButtons);
    assert(bOkay);
    (void)bOkay;
}

COrvanePushButton* CFieldReviewGui::pclGetButton(int iId) const
{
    // The ids are shared out over both bars without overlap, so the order of the search does not
    // change the result.
    if (COrvanePushButton* pcl = m_pclLeftBar->pclGetButton(iId))
        return pcl;
    return m_pclRightBar->pclGetButton(iId);
}

void CFieldReviewGui::setVisible(bool bVisible)
{
    // The base class goes first: vRefreshButtons returns early while the screen is not visible and
    // would otherwise miss the changes made while it was hidden.
    QWidget::setVisible(bVisible);
    if (bVisible) {
        vShowControls();
        vRefreshButtons();
    }
    // Sent for hiding as well as showing, so the field view follows both.
    emit SetVisible(bVisible);
}

void CFieldReviewGui::vSetNormalRenderDelay()
{
    // Counterpart of the slow delay that vShowMatrixMenu sets on leaving; this class does not call
    // it itself.
    m_pclFieldView->SetDelayInRenderLoopNormal();
}

void CFieldReviewGui::vShowPanControls()
{
    for (QWidget* pcl : {m_pclPanUp, m_pclPanDown, m_pclPanLeft, m_pclPanRight})
        pcl->show();
}

void CFieldReviewGui::vHidePanControls()
{
    for (QWidget* pcl : {m_pclPanUp, m_pclPanDown, m_pclPanLeft, m_pclPanRight})
        pcl->hide();
}

void CFieldReviewGui::vButtonReleased(int iId)
{
    switch (iId) {
    case I_MARK_BOUNDARY:
        vMarkBoundaryButtonReleased();
        break;
    case I_FINISH_BOUNDARY:
        vFinishBoundaryButtonReleased();
        break;
    case I_CANCEL_BOUNDARY:
        vCancelBoundaryButtonReleased();
        break;
    case I_MARK_R2P:
        vMarkR2PButtonReleased();
        break;
    case I_GUIDE_R2P:
        vGuideToR2PButtonReleased();
        break;
    case I_CANCEL_R2P:
        vCancelR2PButtonReleased();
        break;
    case I_HOME:
        vShowMatrixMenu();
        break;
    case I_ZOOM_IN:
        emit ZoomIn();
        break;
    case I_ZOOM_OUT:
        emit ZoomOut();
        break;
    case I_ZOOM_EXTENTS:
        emit ZoomExtents();
        break;
    case I_PAN:
        vPanButtonReleased();
        break;
    case I_CANCEL_PAN:
        vCancelPanButtonReleased();
        break;
    default:
        break;
    }
}

void CFieldReviewGui::vShowControls()
{
    // In pan mode the left bar and the status bar stay as they are, and the right bar must not
    // hide itself, since it holds the button that cancels panning.
    if (m_bPanMode) {
        m_pclRightBar->vShow();
        m_pclRightBar->vSetAutoHide(false, true);
        vShowPanControls();
        return;
    }
    m_pclLeftBar->vShow();
    m_pclRightBar->vShow();
    // Set again at each call, which also undoes the setting left over from pan mode.
    m_pclRightBar->vSetAutoHide(true, true);
    m_pclStatusBar->vShow();
    // The slider was hidden along with the right bar through its Hiding signal, so it has to be
    // brought back with it.
    m_pclZoomSlider->show();
}

void CFieldReviewGui::vShowMatrixMenu()
{
    m_pclFieldView->SetDelayInRenderLoopSlow();
    emit ChangeView(OrvaneCommon::MatrixMenuView);
}

void CFieldReviewGui::vPositionUpdate(CModel&)
{
    // The flag lets the restore run once. It is cleared whether or not a point was found, so later
    // positions do not read the settings again.
    if (!m_bRestoreR2P)
        return;
    vRestoreStoredR2P();
    m_bRestoreR2P = false;
}

void CFieldReviewGui::vSetZoomSlider(float fLevel)
{
    // In single precision, as the level comes: the start level 0.15 reads 85.
    const int iValue = static_cast<int>((1.0f - fLevel) * 100.0f);
    // The scale runs backwards: level 0 reads 100 and level 1 reads 0. A level above 1 gives a
    // negative value, which is raised to 0.
    m_pclZoomSlider->setValue(std::clamp(iValue, 0, I_SLIDER_MAX));
}

// Works out two bit masks and touches the bars only where a mask differs from the last one
// applied. Handlers must change their state before calling it, as it reads that state and takes no
// arguments.
void CFieldReviewGui::vRefreshButtons()
{
    // Stands before the visibility check, so that these buttons are already hidden when the screen
    // first appears.
    if (s_bFirstRefresh) {
        s_bFirstRefresh = false;
        for (int iId : {I_FINISH_BOUNDARY, I_CANCEL_BOUNDARY, I_GUIDE_R2P, I_CANCEL_R2P})
            m_pclLeftBar->vSetButtonVisible(iId, false);
        m_pclRightBar->vSetButtonVisible(I_CANCEL_PAN, false);
    }
    // Leaves the masks alone, so the first refresh after showing still sees the difference.
    if (!isVisible())
        return;
    const CGuidanceArbitrator& rclArb = rclArbitrator();
    const CModel& rclM = rclModel();
    const bool bHaveR2P = rclM.bHaveR2P();
    // The place in the array is the button id, 0 to 5 on the left bar. Marking and guiding exclude
    // each other through bHaveR2P, and the guide button also goes away once guiding has begun.
    const bool abShow[] = {
        rclArb.bShowMarkBoundary(),
        rclArb.bShowFinishBoundary(),
        rclArb.bShowCancelBoundary(),
        !bHaveR2P,
        bHaveR2P && m_eCurrR2PState != GuideToPoint,
        rclArb.eGetGuidanceMode() == CGuidanceModes::I_GUIDANCE_RETURN_POINT,
    };
    // With mark boundary (0) and mark R2P (3) to be shown, the left bar's part is 1 + 8 = 9; the
    // bit of pan or cancel pan is added to it.
    unsigned uiVisible = 0;
    for (int i = 0; i < 6; ++i)
        uiVisible |= abShow[i] ? uiBit(i) : 0u;
    uiVisible |= m_bPanMode ? uiBit(I_CANCEL_PAN) : uiBit(I_PAN);
    bool bChanged = false;
    if (uiVisible != s_uiVisibleMask) {
        for (int i = 0; i < 6; ++i)
            m_pclLeftBar->vSetButtonVisible(i, abShow[i]);
        m_pclRightBar->vSetButtonVisible(I_PAN, !m_bPanMode);
        m_pclRightBar->vSetButtonVisible(I_CANCEL_PAN, m_bPanMode);
        s_uiVisibleMask = uiVisible;
        bChanged = true;
    }

    const bool bGps = rclM.bHaveAcceptableGps();
    // In the same id order as above, but true means disabled. Guiding asks for more than the other
    // R2P buttons: a vehicle position and a track besides acceptable GPS.
    const bool abDisable[] = {
        rclArb.bDisableMarkBoundary(),
        rclArb.bDisableFinishBoundary(),
        rclArb.bDisableCancelBoundary(),
        !bGps,
        !(bGps && rclM.bHaveVehiclePosition() && rclM.bHaveVehicleTrack()),
        !bGps,
    };
    unsigned uiDisabled = 0;
    for (int i = 0; i < 6; ++i)
        uiDisabled |= abDisable[i] ? uiBit(i) : 0u;
    if (uiDisabled != s_uiEnabledMask) {
        for (int i = 0; i < 6; ++i)
            m_pclLeftBar->vSetButtonEnabled(i, !abDisable[i]);
        s_uiEnabledMask = uiDisabled;
        bChanged = true;
    }
    // This method also runs at each new GGA. Showing the controls every time would keep bringing
    // back bars that have hidden themselves, so only a real change does it.
    if (bChanged)
        vShowControls();
}

void CFieldReviewGui::keyPressEvent(QKeyEvent* pclEvent)
{
    switch (pclEvent->key()) {
    case Qt::Key_Up:
        if (bZoomKeyDue(*pclEvent))
            emit ZoomIn();
        break;
    case Qt::Key_Down:
        if (bZoomKeyDue(*pclEvent))
            emit ZoomOut();
        break;
    case Qt::Key_Home:
        vShowMatrixMenu();
        break;
    default:
        // Other keys go to the base class, and the early return leaves its decision on accepting
        // the event untouched.
        QWidget::keyPressEvent(pclEvent);
        return;
    }
    pclEvent->accept();
}

// A fresh key press is always due. An auto-repeat is due only when the clock has moved past the
// last zoom, so repeats that share one clock reading zoom once.
bool CFieldReviewGui::bZoomKeyDue(const QKeyEvent& rclEvent)
{
    const timeval stNow = TimeStuff::rstCurrentTime();
    // The operator is named in full because timeval lies outside TimeStuff and a plain minus would
    // not find it.
    if (rclEvent.isAutoRepeat() && !(TimeStuff::operator-(stNow, s_stLastZoomKey) > 0.0))
        return false;
    s_stLastZoomKey = stNow;
    return true;
}

void CFieldReviewGui::vMarkBoundaryButtonReleased()
{
    rclArbitrator().vMarkBoundary();
    // The arbitrator decides which boundary buttons show, so they are read again after the call;
    // the next two handlers do the same.
    vRefreshButtons();
}

void CFieldReviewGui::vFinishBoundaryButtonReleased()
{
    rclArbitrator().vFinishBoundary();
    vRefreshButtons();
}

void CFieldReviewGui::vCancelBoundaryButtonReleased()
{
    rclArbitrator().vCancelMarkBoundary();
    vRefreshButtons();
}

void CFieldReviewGui::vMarkR2PButtonReleased()
{
    assert(m_eCurrR2PState == MarkPoint);
    vMarkR2P();
    vRefreshButtons();
}

void CFieldReviewGui::vGuideToR2PButtonReleased()
{
    // The guide button is visible only with a point and before guiding starts, so a release in any
    // other state breaks the rule the refresh keeps.
    assert(m_eCurrR2PState == HavePoint && rclModel().bHaveR2P());
    // Set before the refresh, which hides the guide button on this state.
    m_eCurrR2PState = GuideToPoint;
    rclArbitrator().vSetGuidanceMode(CGuidanceModes::I_GUIDANCE_RETURN_POINT);
    vRefreshButtons();
}

void CFieldReviewGui::vCancelR2PButtonReleased()
{
    // The point is cleared before guidance returns to the line, and the refresh then offers
    // marking again.
    vClearR2P();
    rclArbitrator().vSetGuidanceMode(CGuidanceModes::I_GUIDANCE_LINE);
    vRefreshButtons();
}

void CFieldReviewGui::vPanButtonReleased()
{
    // Set first: the refresh may call vShowControls, which has to take its pan branch.
    m_bPanMode = true;
    vRefreshButtons();
    vShowPanControls();
    m_pclRightBar->vShow();
    // Hidden last, because vShowControls ran on the release, before pan mode was on, and showed
    // both bars.
    m_pclLeftBar->vHide();
    m_pclStatusBar->vHide();
}

void CFieldReviewGui::vCancelPanButtonReleased()
{
    // With the flag cleared, the changed mask makes the refresh call vShowControls, which brings
    // back the left bar and the status bar. It does not hide the pan buttons, so that follows
    // separately.
    m_bPanMode = false;
    vRefreshButtons();
    vHidePanControls();
}

void CFieldReviewGui::vMarkR2P()
{
    COrvaneModel& rclM = rclModel();
    assert(!rclM.bHaveR2P());
    // Without acceptable GPS nothing is marked, and the state stays MarkPoint.
    if (!rclM.bHaveAcceptableGps())
        return;
    rclM.vSetR2P(rclM.clGetPosition());
    // The model is asked whether it took the point. State, signal and storage follow only then, so
    // the stored point does not get ahead of the model.
    if (!rclM.bHaveR2P())
        return;
    m_eCurrR2PState = HavePoint;
    emit R2PMarked();
    // Stores the point as the model holds it, not the position that was passed in.
    vStoreR2P(rclM.clGetR2P());
}

void CFieldReviewGui::vClearR2P()
{
    COrvaneModel& rclM = rclModel();
    assert(rclM.bHaveR2P());
    rclM.vClearR2P();
    // The mirror of marking: if the model still has its point, the state and the stored copy stay
    // too.
    if (rclM.bHaveR2P())
        return;
    m_eCurrR2PState = MarkPoint;
    emit R2PCleared();
    vClearStoredR2P();
}

void CFieldReviewGui::vRestoreStoredR2P()
{
    if (!bHaveStoredR2P())
        return;
    // Only a point that lies in its zone (the settings are outside input);
    // the loader writes the console line for any other and leaves them as they are.
    CPosition::SUTMPos stPoint;
    if (bLoadStoredR2P(stPoint)) {
        COrvaneModel& rclM = rclModel();
        rclM.vSetR2P(CPosition(stPoint.dEasting, stPoint.dNorthing, -1, -1));
        // The same check as when marking, but nothing is written back, as the point came from the
        // store. HavePoint lets the user start guiding to it; guidance itself is not switched on.
        if (rclM.bHaveR2P()) {
            m_eCurrR2PState = HavePoint;
            emit R2PMarked();
        }
    }
    // Runs even when loading failed; if the screen is not visible yet, the refresh made on showing
    // it picks up the restored point.
    vRefreshButtons();
}

} // namespace FieldReviewGui
