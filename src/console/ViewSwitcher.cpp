/*
 * Builds the main menu's buttons and grid, turns button releases into view requests and marks the
 * view on show. Each button carries its view's enum value as its id, which ties together the icon
 * lookup, the search for a button and the emitted signal. A release only emits ChangeView; the red
 * mark moves when vChangeView is called, so it follows the reported view, not the press.
 */
#include "console/ViewSwitcher.h"

#include "console/MenuButtonStyle.h"

#include "devices/OrvaneVideo.h"
#include "guikit/ButtonMatrixWidget.h"
#include "guikit/GuiHelpers.h"
#include "guikit/OrvanePushButton.h"

#include <QResizeEvent>
#include <QVBoxLayout>

#include <cassert>

namespace {

// The two styles share one frame, so marking a button changes only its background.
const char* const PC_PLAIN_STYLE = "QPushButton {  border: %1px solid #2f4f4f;  border-radius: %1px; }";
const char* const PC_CURRENT_STYLE =
    "QPushButton { border: %1px solid #2f4f4f; border-radius: %1px; background-color: red; }";

constexpr int I_FULL_SCREEN = 2; // widget size kinds
constexpr int I_MENU_BUTTON = 11;
constexpr int I_COLUMNS = 3;

} // namespace

CViewSwitcher::CViewSwitcher(QWidget* pclParent) : QWidget(pclParent)
{
    // Has to come first: it creates the grid that the layout takes below.
    vCreateMatrixMenu();
    QVBoxLayout* pclLayout = new QVBoxLayout();
    pclLayout->setContentsMargins(0, 0, 0, 0); // the grid fills the menu, as resizeEvent puts it
    pclLayout->addWidget(m_pclGrid);
    setLayout(pclLayout);
}

const char* CViewSwitcher::pcGetViewIcon(OrvaneCommon::EViews eView)
{
    switch (eView) {
    case OrvaneCommon::ConfigView:
        return ":/images/system_setup.svg";
    case OrvaneCommon::RealtimeView:
        return ":/images/realtime.svg";
    case OrvaneCommon::FieldReviewView:
        return ":/images/field_review.svg";
    case OrvaneCommon::VideoCameraView:
        return ":/images/video_camera.svg";
    case OrvaneCommon::JobView:
        return ":/images/job.svg";
    case OrvaneCommon::SwmView:
        return ":/images/boom_status.svg";
    default:
        return nullptr;
    }
}

QString CViewSwitcher::clPlainStyle()
{
    return MenuButtonStyle::clScaled(PC_PLAIN_STYLE);
}

QString CViewSwitcher::clCurrentViewStyle()
{
    return MenuButtonStyle::clScaled(PC_CURRENT_STYLE);
}

void CViewSwitcher::vCreateMatrixMenu()
{
    const QSize clSize = GuiHelpers::clGetScaledSize(I_MENU_BUTTON);
    auto pclMake = [&](OrvaneCommon::EViews eView) {
        COrvanePushButton* pcl = new COrvanePushButton(eView, pcGetViewIcon(eView), clSize, this);
        pcl->setFixedSize(clSize);
        m_clButtons.enqueue(pcl);
        return pcl;
    };
    // The order of these calls is the order of the queue handed to the grid, so moving a line
    // moves its button in the menu.
    m_pclSettingsButton = pclMake(OrvaneCommon::ConfigView);
    m_pclRealtimeButton = pclMake(OrvaneCommon::RealtimeView);
    m_pclFieldReviewButton = pclMake(OrvaneCommon::FieldReviewView);
    m_pclCameraButton = pclMake(OrvaneCommon::VideoCameraView);
    m_pclJobButton = pclMake(OrvaneCommon::JobView);
    m_pclSwmButton = pclMake(OrvaneCommon::SwmView);
    // Asked once: the button keeps this state for the run.
    m_pclCameraButton->setEnabled(Orvane::Video::bHasSignal());

    m_pclGrid = new CButtonMatrixWidget(&m_clButtons, I_COLUMNS, this);
    // Connected outside the assert, so that the signals are still wired when NDEBUG removes it.
    const bool bOkay =
        connect(m_pclGrid, &CButtonMatrixWidget::ButtonReleased, this, &CViewSwitcher::vButtonPressed) &&
        connect(m_pclGrid, &CButtonMatrixWidget::CancelReleased, this, &CViewSwitcher::CancelPressed);
    assert(bOkay);
    (void)bOkay;
}

COrvanePushButton* CViewSwitcher::pclGetButton(OrvaneCommon::EViews eView) const
{
    for (COrvanePushButton* pcl : m_clButtons)
        if (pcl->iGetId() == eView)
            return pcl;
    return nullptr;
}

void CViewSwitcher::vChangeView(OrvaneCommon::EViews eView)
{
    // Stored for every value, even where the mark stays put: RealtimeView followed by
    // MatrixMenuView leaves MatrixMenuView here and the realtime button red.
    m_eCurrentView = eView;
    vUpdateButtonStyles(eView);
}

void CViewSwitcher::vButtonPressed(int iButtonId)
{
    assert(iButtonId != OrvaneCommon::InvalidView && iButtonId != OrvaneCommon::MatrixMenuView);
    // Keeps the cast within the menu's views, also when the assert is compiled out.
    if (iButtonId >= OrvaneCommon::ConfigView && iButtonId <= OrvaneCommon::SwmView)
        emit ChangeView(static_cast<OrvaneCommon::EViews>(iButtonId));
}

void CViewSwitcher::vUpdateButtonStyles(OrvaneCommon::EViews eView)
{
    if (eView == OrvaneCommon::InvalidView || eView == OrvaneCommon::MatrixMenuView)
        return;
    const QString clPlain = clPlainStyle();
    // All are reset first, so the previous view's button loses its mark and at most one stays red.
    for (COrvanePushButton* pcl : m_clButtons)
        pcl->setStyleSheet(clPlain);
    if (COrvanePushButton* pcl = pclGetButton(eView))
        pcl->setStyleSheet(clCurrentViewStyle());
}

void CViewSwitcher::resizeEvent(QResizeEvent* pclEvent)
{
    // The size is the scaled full-screen one, whatever size the event reports.
    m_pclGrid->setGeometry(QRect(QPoint(0, 0), GuiHelpers::clGetScaledSize(I_FULL_SCREEN)));
    QWidget::resizeEvent(pclEvent);
}
