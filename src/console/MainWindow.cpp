/*
 * Builds the window around one screen area and turns power and hang-up events into the end of the
 * event loop. The constructor lays out the widgets and, away from the console, the skin;
 * vReadyToRun later connects the notifiers and starts the view stack. Powering off from the
 * context menu takes the same road as a real power failure: a signal to the own process, then the
 * stages handled in vHandlePowerDown. The exit code tells the code that ran the event loop how the
 * program is to end.
 */
#include "console/MainWindow.h"

#include "console/ExitSequence.h"
#include "console/GuiArbitrator.h"
#include "console/OrvaneArgumentParser.h"

#include "guikit/GuiHelpers.h"
#include "guikit/OrvanePushButton.h"
#include "guikit/OverlayManager.h"
#include "model/OrvaneConfigData.h"
#include "model/OrvaneModel.h"
#include "model/Signaller.h"
#include "notifiers/HupNotifier.h"
#include "notifiers/PowerNotifier.h"
#include "providers/BacklightArbitrator.h"
#include "providers/GuidanceModes.h"
#include "providers/LightbarViewer.h"

#include <QApplication>
#include <QBitmap>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScreen>

#include <cassert>
#include <csignal>
#include <unistd.h>

namespace {

// The screen area's place in the skin (desktop, QVga to SVga) at 320 x 240.
constexpr int I_SKIN_LEFT = 55;
constexpr int I_SKIN_TOP = 78;
constexpr int I_SCREENSHOT_SIZE = 30;
constexpr int I_SCREENSHOT_MARGIN = 3;
constexpr int I_LAST_STAGE = 0;

} // namespace

// The order matters. The button is made after the screen area, which puts it above that sibling,
// and the form must be set up before the arbitrator receives it.
CMainWindow::CMainWindow(QWidget* pclParent)
    : QWidget(pclParent, Qt::FramelessWindowHint),
      m_clThumbDriveWatcher(OrvaneArgumentParser::clGetThumbDrivePath())
{
    m_pclScreenWidget = new QWidget(this);
    m_pclScreenWidget->setContentsMargins(0, 0, 0, 0);
    vCreateScreenShotButton();
    const bool bOkay = static_cast<bool>(connect(this, &CMainWindow::PowerDevice, m_pclScreenWidget, &QWidget::setVisible));
    assert(bOkay);
    (void)bOkay;
    m_clForm.setupUi(m_pclScreenWidget);
    m_pclGuiArbitrator = new CGuiArbitrator(&m_clForm, this);

    QPoint clOrigin(0, 0);
    if (GuiHelpers::bIsEmbedded()) {
        // The override cursor beats whatever cursor a child widget sets for itself. Overrides form
        // a stack, so the flag makes the destructor take back exactly the one pushed here.
        setCursor(Qt::BlankCursor);
        QApplication::setOverrideCursor(Qt::BlankCursor);
        m_bOverrideCursor = true;
        // Without a window manager (a bare X server) the state alone leaves
        // the default size: the screen's geometry is given as well.
        if (const QScreen* pclScreen = QGuiApplication::primaryScreen())
            setGeometry(pclScreen->geometry());
        setWindowState(Qt::WindowFullScreen);
    } else {
        setCursor(Qt::PointingHandCursor);
        vLoadSkin();
        if (GuiHelpers::eGetScreenType() != GuiHelpers::Custom)
            clOrigin = QPoint(GuiHelpers::iScaled(I_SKIN_LEFT), GuiHelpers::iScaled(I_SKIN_TOP));
    }
    const int iWidth = GuiHelpers::iGetScreenWidth();
    // Has to follow setupUi, which resizes the screen area to 640 x 480 whatever the real screen
    // size is.
    m_pclScreenWidget->setGeometry(clOrigin.x(), clOrigin.y(), iWidth, GuiHelpers::iGetScreenHeight());
    m_pclScreenShotButton->move(clScreenShotButtonRect(clOrigin).topLeft());
    m_bDragging = false;
}

CMainWindow::~CMainWindow()
{
    // Before the screen area goes: the manager's overlays live on it.
    COverlayManager::vDestroy();
    if (m_bOverrideCursor)
        QApplication::restoreOverrideCursor();
}

QRect CMainWindow::clScreenShotButtonRect(const QPoint& clOrigin)
{
    // With a scale of 1 and a screen 320 wide at the origin, the left edge is 320 - 30 - 3 = 287
    // and the top is 0. The margin applies to the right side only.
    const int iSize = GuiHelpers::iScaled(I_SCREENSHOT_SIZE);
    return QRect(clOrigin.x() + GuiHelpers::iGetScreenWidth() - iSize - GuiHelpers::iScaled(I_SCREENSHOT_MARGIN),
                 clOrigin.y(), iSize, iSize);
}

void CMainWindow::vCreateScreenShotButton()
{
    // Only the size counts here, so any origin will do; the constructor moves the button once it
    // knows where the screen area lies.
    const QSize clSize = clScreenShotButtonRect(QPoint()).size();
    m_pclScreenShotButton = new COrvanePushButton(0, ":/images/snap_shot_camera.svg", clSize, this);
    m_pclScreenShotButton->setFixedSize(clSize);
    m_pclScreenShotButton->setProperty("transparent", true);
    COrvaneConfigData& rclCfg = OrvaneConfigData::clCfg();
    m_pclScreenShotButton->setVisible(rclCfg.bGetEnableScreenshot());
    bool bOkay =
        connect(m_pclScreenShotButton, &QAbstractButton::released, this, &CMainWindow::vTakeScreenShot) &&
        connect(&rclCfg, &COrvaneConfigDataValues::EnableScreenshot, this, &CMainWindow::vHandleEnableScreenshot) &&
        connect(this, &CMainWindow::PowerDevice, m_pclScreenShotButton, &QWidget::setVisible);
    if (GuiHelpers::bIsEmbedded()) {
        // The shots go to the stick: usable while it is mounted.
        m_pclScreenShotButton->setEnabled(m_clThumbDriveWatcher.bIsInserted());
        bOkay = bOkay && connect(&m_clThumbDriveWatcher, &CThumbDriveWatcher::Changed, m_pclScreenShotButton,
                                 &QWidget::setEnabled);
    }
    assert(bOkay);
    (void)bOkay;
}

// Without a skin image the window keeps its size and rectangular shape, and paintEvent draws
// nothing.
void CMainWindow::vLoadSkin()
{
    if (GuiHelpers::eGetScreenType() == GuiHelpers::Custom)
        return;
    m_clSkin = QPixmap(QStringLiteral(":/%1/device_skin.png").arg(GuiHelpers::clGetScreenTypeName()));
    if (m_clSkin.isNull())
        return;
    // The window takes the picture's exact size, so that mask, painting and the screen area's
    // offset share the same pixel coordinates.
    setFixedSize(m_clSkin.size());
    setMask(m_clSkin.createHeuristicMask(true));
    update();
}

// A second call would connect the notifiers again and run each handler twice per signal. The
// connections are made before the view stack starts, so a power-down from then on is already
// handled.
void CMainWindow::vReadyToRun()
{
    m_bReadyToRun = true;
    const bool bOkay =
        connect(&PowerNotifier::clPowerNotifier(), &PowerNotifier::CPowerNotifier::PowerDown, this,
                &CMainWindow::vHandlePowerDown) &&
        connect(&HupNotifier::clHupNotifier(), &HupNotifier::CHupNotifier::HUP, this, &CMainWindow::vHandleHUP);
    assert(bOkay);
    (void)bOkay;
    m_pclGuiArbitrator->vReadyToRun();
}

// The stages count down. The first one cuts what the operator sees and switches the model's
// outputs off, the last one saves and leaves; stages between them are ignored here.
void CMainWindow::vHandlePowerDown(int iStage)
{
    if (iStage == PowerNotifier::CPowerNotifier::I_FIRST_STAGE) {
        BacklightArbitrator::clBacklightArbitrator().vSetBrightness(0);
        GuidanceArbitrator::CGuidanceModes::pclGetInstance()->vSetLightbarMode(
            GuidanceArbitrator::CGuidanceModes::I_LIGHTBAR_CENTRE);
        LightbarViewer::clLightbarViewer().vAllLedsOff(false);
        // There may be no current model, in which case no mode needs switching off.
        if (COrvaneModel* pclModel = clSignaller().pclCurrentModel())
            pclModel->vSetSwmMode(CModel::I_SWM_MODE_OFF);
    } else if (iStage == I_LAST_STAGE) {
        (void)OrvaneConfigData::clCfg().bSave();
        // Only asks the event loop to return, so the settings are saved before it.
        QCoreApplication::exit(ExitSequence::I_EXIT_POWER_OFF);
    }
}

// Unlike the power-down this has no stages: backlight, lightbar and model are left alone, and the
// exit code asks for a restart.
void CMainWindow::vHandleHUP()
{
    (void)OrvaneConfigData::clCfg().bSave();
    QCoreApplication::exit(ExitSequence::I_EXIT_RESTART);
}

void CMainWindow::vPowerOffDevice()
{
    // To this process only: a signal by program name would reach every
    // process of that name.
    ::kill(::getpid(), SIGPWR);
    // Hides the screen area and the button without waiting for the stages, which run on separately
    // and end the program.
    emit PowerDevice(false);
}

void CMainWindow::vTakeScreenShot()
{
    (void)GuiHelpers::bTakeScreenshot(m_pclScreenWidget);
}

void CMainWindow::vHandleEnableScreenshot(bool bEnabled)
{
    m_pclScreenShotButton->setVisible(bEnabled);
}

// Pressing any other button during a drag ends the drag.
void CMainWindow::mousePressEvent(QMouseEvent* pclEvent)
{
    if (GuiHelpers::bIsEmbedded())
        return;
    if (pclEvent->button() == Qt::LeftButton) {
        m_bDragging = true;
        m_clDragPosition = pclEvent->globalPos();
        pclEvent->accept();
    } else {
        m_bDragging = false;
    }
}

void CMainWindow::mouseMoveEvent(QMouseEvent* pclEvent)
{
    if (GuiHelpers::bIsEmbedded())
        return;
    // A move event carries no single button, so the set of held buttons is tested; this also stops
    // a drag whose release never arrived.
    if (m_bDragging && (pclEvent->buttons() & Qt::LeftButton)) {
        // Global positions are used because the window itself moves under the pointer. From a
        // press at (100, 100) to (110, 105) the window shifts by (10, 5), and the new point
        // becomes the base for the next step.
        move(pos() + pclEvent->globalPos() - m_clDragPosition);
        m_clDragPosition = pclEvent->globalPos();
        pclEvent->accept();
    }
}

void CMainWindow::mouseReleaseEvent(QMouseEvent*)
{
    m_bDragging = false;
}

void CMainWindow::paintEvent(QPaintEvent* pclEvent)
{
    if (m_clSkin.isNull())
        return;
    QPainter clPainter(this);
    // Copies just the exposed part; source and target rectangle are equal because window and skin
    // have the same size.
    clPainter.drawPixmap(pclEvent->rect(), m_clSkin, pclEvent->rect());
}

void CMainWindow::contextMenuEvent(QContextMenuEvent* pclEvent)
{
    if (GuiHelpers::bIsEmbedded())
        return;
    QMenu clMenu(this);
    QAction* pclPowerOff = clMenu.addAction(tr("Power Off Device"));
    // Closing the menu without a choice returns null, which also differs from the action and so
    // does nothing.
    if (clMenu.exec(pclEvent->globalPos()) != pclPowerOff)
        return;
    // Before vReadyToRun this window does not listen to the power-down stages, so the loop is
    // ended directly with 0.
    if (m_bReadyToRun)
        vPowerOffDevice();
    else
        QCoreApplication::exit(0);
}
