/*
 * Builds the menu and the view pages, switches between them and carries the view on show over a
 * power-down. vReadyToRun() runs the start-up steps in a fixed order and ends in vShowFirstView();
 * from then on view changes go through vShowView(), whether they come from a page, the menu or a
 * cancel. That method keeps the current and previous view, which vCancelChangeView() and
 * vPowerDown() rely on to find the view under the menu. The ChangeView signal then tells the menu
 * what is on show.
 */
#include "console/GuiArbitrator.h"

#include "console/MainWindowForm.h"
#include "console/PopupListener.h"
#include "console/ViewFactory.h"
#include "console/ViewSwitcher.h"

#include "devices/DebugOutput.h"
#include "devices/OrvaneVideo.h"
#include "guikit/GuiHelpers.h"
#include "guikit/OverlayManager.h"
#include "model/OrvaneConfigData.h"
#include "model/OrvaneDataController.h"
#include "notifiers/PowerNotifier.h"

#include <cassert>
#include <ostream>

namespace {

constexpr int I_FULL_SCREEN = 2; // widget size kind

} // namespace

CGuiArbitrator::CGuiArbitrator(Ui_COrvane* pclForm, QWidget* pclParent) : QWidget(pclParent), m_pclForm(pclForm)
{
    hide(); // holds nothing visible; it must not lie over the screen area's corner
    const QSize clScreen = GuiHelpers::clGetScaledSize(I_FULL_SCREEN);
    // The overlay manager is initialised before the first pclGetInstance(), which the next two
    // lines depend on.
    COverlayManager::vInitialize(pclScreenArea());
    COverlayManager::pclGetInstance()->vSetScreenSize(clScreen.width(), clScreen.height());
    COverlayManager::pclGetInstance()->vSetSplashShown(true);
}

QWidget* CGuiArbitrator::pclScreenArea() const
{
    return m_pclForm->pclGuiStack->parentWidget();
}

// The menu has no page, so it takes the default branch and gives null. vShowView() uses that to
// leave the stack's page unchanged beneath the menu. A view that is not yet built gives null as
// well.
QWidget* CGuiArbitrator::pclGetView(OrvaneCommon::EViews eView) const
{
    switch (eView) {
    case OrvaneCommon::ConfigView:
        return m_pclSettingsGui;
    case OrvaneCommon::RealtimeView:
        return m_pclMapViewGui;
    case OrvaneCommon::FieldReviewView:
        return m_pclFieldReviewGui;
    case OrvaneCommon::JobView:
        return m_pclJobGui;
    case OrvaneCommon::VideoCameraView:
        return m_pclVideoGui;
    case OrvaneCommon::SwmView:
        return m_pclSwmGui;
    default:
        return nullptr;
    }
}

void CGuiArbitrator::vReadyToRun()
{
    // 1. The menu, 2. the views in their order.
    vCreateViewSwitcher();
    vCreateSettingsView();
    vCreateGuidanceView();
    vCreateFieldReviewView();
    vCreateVideoView();
    vCreateJobView();
    vCreateSwmView();
    // 3. The popup listener, over whatever view shows.
    CPopupListener::vInitialize(pclScreenArea());
    // 4. Power-down stores the view on show.
    const bool bOkay = static_cast<bool>(
        connect(&PowerNotifier::clPowerNotifier(), &PowerNotifier::CPowerNotifier::PowerDown, this,
                &CGuiArbitrator::vPowerDown));
    assert(bOkay);
    (void)bOkay;
    // 5. The job, with the map driver made by the realtime view.
    vRestoreJobData();
    // 6. No splash picture behind the overlays from now on.
    COverlayManager::pclGetInstance()->vSetSplashShown(false);
    // 7. The view stored at the last power-down.
    vShowFirstView();
}

void CGuiArbitrator::vCreateViewSwitcher()
{
    m_pclViewSwitcher = new CViewSwitcher(pclScreenArea());
    m_pclViewSwitcher->move(0, 0);
    m_pclViewSwitcher->resize(GuiHelpers::clGetScaledSize(I_FULL_SCREEN));
    m_pclViewSwitcher->hide();
    // The connections run both ways: the menu's choice enters vShowView(), and the arbitrator's
    // ChangeView goes back to the menu. Should the menu report the same view again, vShowView()
    // returns at its first test, so the two cannot loop. The && chain stops at the first failed
    // connection.
    const bool bOkay =
        connect(m_pclViewSwitcher, &CViewSwitcher::ChangeView, this, &CGuiArbitrator::vShowView) &&
        connect(this, &CGuiArbitrator::ChangeView, m_pclViewSwitcher, &CViewSwitcher::vChangeView) &&
        connect(m_pclViewSwitcher, &CViewSwitcher::CancelPressed, this, &CGuiArbitrator::vCancelChangeView);
    assert(bOkay);
    (void)bOkay;
}

QWidget* CGuiArbitrator::pclAddView(OrvaneCommon::EViews eView)
{
    // The arbitrator is only the first parent; addWidget() below moves the page into the stack,
    // which then owns it. The pointer kept by the caller is for lookup and must not be deleted.
    QWidget* pclView = ViewFactory::pclCreateView(eView, this);
    pclView->move(0, 0);
    pclView->resize(GuiHelpers::clGetScaledSize(I_FULL_SCREEN));
    m_pclForm->pclGuiStack->addWidget(pclView);
    // By signature: the views are classes of the libraries above.
    const bool bOkay = static_cast<bool>(connect(pclView, SIGNAL(ChangeView(OrvaneCommon::EViews)), this,
                                                 SLOT(vShowView(OrvaneCommon::EViews))));
    assert(bOkay);
    (void)bOkay;
    return pclView;
}

void CGuiArbitrator::vCreateSettingsView()
{
    m_pclSettingsGui = pclAddView(OrvaneCommon::ConfigView);
}

void CGuiArbitrator::vCreateGuidanceView()
{
    m_pclMapViewGui = pclAddView(OrvaneCommon::RealtimeView);
}

void CGuiArbitrator::vCreateFieldReviewView()
{
    m_pclFieldReviewGui = pclAddView(OrvaneCommon::FieldReviewView);
}

void CGuiArbitrator::vCreateVideoView()
{
    m_pclVideoGui = pclAddView(OrvaneCommon::VideoCameraView);
}

void CGuiArbitrator::vCreateJobView()
{
    m_pclJobGui = pclAddView(OrvaneCommon::JobView);
}

void CGuiArbitrator::vCreateSwmView()
{
    m_pclSwmGui = pclAddView(OrvaneCommon::SwmView);
}

void CGuiArbitrator::vRestoreJobData()
{
    OrvaneDataController::COrvaneDataController& rcl = OrvaneDataController::clDataController();
    std::ostream& rclLog = DebugOutput::clConsoleStream();
    rclLog << "$PVLT,DBF,Restoring configuration and setting up model" << std::endl;
    // Each load before its line: a load writes lines of its own. A failed
    // load is only logged; the next file follows.
    const struct {
        bool (OrvaneDataController::COrvaneDataController::*pfLoad)();
        const char* pcLine;
    } AST_LOADS[] = {
        {&OrvaneDataController::COrvaneDataController::bLoadAppliedData, "$PVLT,DBG,Load applied succeeded "},
        {&OrvaneDataController::COrvaneDataController::bLoadGuidelines, "$PVLT,DBG,Load guideline succeeded "},
        {&OrvaneDataController::COrvaneDataController::bLoadGuideCircles, "$PVLT,DBG,Load guidecircle succeeded "},
        {&OrvaneDataController::COrvaneDataController::bLoadGuidePolygons, "$PVLT,DBG,Load necklace succeeded "},
        {&OrvaneDataController::COrvaneDataController::bLoadBoundaries, "$PVLT,DBG,Load boundary succeeded "},
    };
    // Each entry pairs a member function pointer with its log text, so a new job file needs just
    // one more row. The line ends in 1 for success and 0 for failure.
    for (const auto& st : AST_LOADS) {
        const bool bLoaded = (rcl.*st.pfLoad)();
        rclLog << st.pcLine << (bLoaded ? 1 : 0) << std::endl;
    }
    // Emitted once after the whole table has run, whether or not the applied data loaded.
    rcl.vEmitLoadAppliedQuadtree();
}

void CGuiArbitrator::vShowFirstView()
{
    // Starts from the realtime view and replaces it only when the stored value can be shown. A
    // stored camera view without a video signal falls back without a message, as does InvalidView;
    // another value outside ConfigView to SwmView is reported first. The range test needs the page
    // views to be consecutive in the enumeration, because the stored integer is cast directly.
    const int iStored = OrvaneConfigData::clCfg().iGetActiveView();
    OrvaneCommon::EViews eView = OrvaneCommon::RealtimeView;
    if (iStored == OrvaneCommon::VideoCameraView) {
        if (Orvane::Video::bHasSignal())
            eView = OrvaneCommon::VideoCameraView;
    } else if (iStored >= OrvaneCommon::ConfigView && iStored <= OrvaneCommon::SwmView) {
        eView = static_cast<OrvaneCommon::EViews>(iStored);
    } else if (iStored != OrvaneCommon::InvalidView) {
        // The menu alone, or no view at all, would leave the stack without a
        // view to go back to.
        GuiHelpers::vWriteDiagnostic(QStringLiteral("Stored ActiveView %1 shows no view: realtime view").arg(iStored));
    }
    vShowView(eView);
}

void CGuiArbitrator::vShowView(OrvaneCommon::EViews eView)
{
    if (eView == m_eCurrentView)
        return;
    // Going from the realtime view to the menu leaves previous = realtime and current = menu, so a
    // cancel returns to realtime. After that cancel, or after a choice in the menu, previous is
    // the menu itself.
    m_ePreviousView = m_eCurrentView;
    assert(eView != OrvaneCommon::InvalidView);
    if (QWidget* pclView = pclGetView(eView)) {
        m_pclForm->pclGuiStack->setCurrentWidget(pclView);
        pclView->setFocus(Qt::OtherFocusReason);
        // The page is known here only as a QWidget, so the method is called by name through the
        // meta-object. The direct connection makes it run before the next statement. The name has
        // to match an invokable method of both map views, since the result is discarded.
        if (eView == OrvaneCommon::RealtimeView || eView == OrvaneCommon::FieldReviewView)
            (void)QMetaObject::invokeMethod(pclView, "vSetNormalRenderDelay", Qt::DirectConnection);
    }
    if (eView == OrvaneCommon::MatrixMenuView) {
        m_pclViewSwitcher->raise();
        m_pclViewSwitcher->show();
    } else {
        m_pclViewSwitcher->hide();
    }
    // The state changes before the signal goes out, so receivers that ask eGetCurrentView() get
    // the new view, and a nested vShowView() for the same view returns at once.
    m_eCurrentView = eView;
    emit ChangeView(eView);
}

void CGuiArbitrator::vCancelChangeView()
{
    // Relies on the menu being the current view, because only then is the previous view the one
    // lying under it.
    vShowView(m_ePreviousView);
}

void CGuiArbitrator::vPowerDown(int iStage)
{
    if (iStage != PowerNotifier::CPowerNotifier::I_FIRST_STAGE)
        return;
    // The menu is not a view that can be restored at start-up: vShowFirstView() would reject it.
    // With the menu open over the job view, JobView is stored.
    const OrvaneCommon::EViews eView =
        m_eCurrentView == OrvaneCommon::MatrixMenuView ? m_ePreviousView : m_eCurrentView;
    OrvaneConfigData::clCfg().vSetActiveView(eView);
}
