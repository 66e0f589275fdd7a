/*
 * Shows a full-screen page that announces the touch calibration, runs it when a countdown expires,
 * and then asks for OK. The constructor starts the first countdown; vStartCalibration runs the
 * dialog and starts the second, which leads back to vStartCalibration. This cycle repeats until OK
 * reaches vExit, so a user whose calibration left the button out of reach gets another try without
 * touching anything.
 */
#include "MainWindow.h"

#include "ui_CTSCalibration.h"

#include "console/TouchScreenCalibration.h"
#include "guikit/Countdown.h"
#include "guikit/GuiHelpers.h"
#include "guikit/ImageCache.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace TouchAlign {

namespace {

constexpr int I_ICON_PX = 50;

// A row of [stretch, widget, stretch].
QHBoxLayout* pclCentredRow(QWidget* pclWidget, int iStretch)
{
    // Created without a parent: the page layout takes ownership when the row is added to it.
    auto* pclRow = new QHBoxLayout;
    pclRow->addStretch(iStretch);
    pclRow->addWidget(pclWidget);
    pclRow->addStretch(iStretch);
    return pclRow;
}

} // namespace

CMainWindow::CMainWindow(QWidget* pclParent)
    : QWidget(pclParent, Qt::FramelessWindowHint), m_pclForm(std::make_unique<Ui_CTSCalibration>()),
      m_pclStartTimer(new CCountdown(this)),
      m_pclAgainTimer(new CCountdown(this))
{
    auto* pclPage = new QWidget(this);
    pclPage->setContentsMargins(0, 0, 0, 0);
    auto* pclWindowLayout = new QVBoxLayout(this);
    pclWindowLayout->setContentsMargins(0, 0, 0, 0);
    pclWindowLayout->addWidget(pclPage);

    m_pclLabel = new QLabel(clStartText(), pclPage);
    m_pclLabel->setObjectName(QStringLiteral("message"));
    m_pclLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_pclLabel->setWordWrap(true);
    m_pclOkButton = new QPushButton(pclPage);
    m_pclOkButton->setObjectName(QStringLiteral("ok"));
    m_pclOkButton->setIcon(QIcon(clRenderSvgPixmap(QStringLiteral(":/images/okay.svg"), QSize(I_ICON_PX, I_ICON_PX))));
    m_pclOkButton->setIconSize(QSize(I_ICON_PX, I_ICON_PX));
    m_pclOkButton->setFocusPolicy(Qt::NoFocus);
    // Stays hidden until a calibration has run; vStartCalibration shows it.
    m_pclOkButton->hide();

    auto* pclPageLayout = new QVBoxLayout(pclPage);
    pclPageLayout->addStretch(1);
    pclPageLayout->addLayout(pclCentredRow(m_pclLabel, 1));
    pclPageLayout->addStretch(1);
    pclPageLayout->addLayout(pclCentredRow(m_pclOkButton, 3));

    // Geometry, cursor and window state follow this call, so they override anything the form sets
    // for them.
    m_pclForm->setupUi(this);
    // Full screen also where no window manager acts on the state: the kit's screen.
    setGeometry(0, 0, GuiHelpers::iGetScreenWidth(), GuiHelpers::iGetScreenHeight());
    setCursor(Qt::BlankCursor);
    // Applies to the whole application, the calibration dialog included. Override cursors form a
    // stack, so the destructor has to pop this one.
    QApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
    setWindowState(windowState() | Qt::WindowFullScreen);

    // Each countdown fires once per vStart; the repetition comes from vStartCalibration starting
    // the second one anew.
    m_pclStartTimer->vSetSingleShot(true);
    m_pclAgainTimer->vSetSingleShot(true);
    connect(m_pclStartTimer, &CCountdown::Expired, this, &CMainWindow::vStartCalibration);
    connect(m_pclAgainTimer, &CCountdown::Expired, this, &CMainWindow::vStartCalibration);
    m_pclStartTimer->vStart(I_WAIT_MS);
}

CMainWindow::~CMainWindow()
{
    QApplication::restoreOverrideCursor();
}

QString CMainWindow::clStartText()
{
    return QCoreApplication::translate("CMainWindow",
                                       "Touch Screen Calibration\n\nPlease press once at each of the marks shown in "
                                       "the next screen.  The calibration will start automatically in 10 seconds.");
}

QString CMainWindow::clCompletedText()
{
    return QCoreApplication::translate(
        "CMainWindow", "Calibration completed!\n\nPlease press OK to finish the calibration and exit.  If you are "
                       "unable to press the OK button, this message will timeout in 10 seconds and restart the "
                       "calibration process.");
}

void CMainWindow::vStartCalibration()
{
    {
        // The inner scope destroys the dialog before the page changes. Its result is dropped, so
        // the completion message appears however the dialog ended.
        CTouchScreenCalibration clDialog;
        (void)clDialog.iExec();
    }
    m_pclLabel->setText(clCompletedText());
    m_pclOkButton->show();
    // This method runs again after every timeout, and a second connect would make one release call
    // vExit twice; the flag keeps a single connection.
    if (!m_bOkConnected) {
        const bool bOkay = static_cast<bool>(connect(m_pclOkButton, &QPushButton::released, this, &CMainWindow::vExit));
        // Without the connection OK would do nothing and the cycle could not be left, so the
        // program aborts.
        if (!bOkay)
            qFatal("ASSERT: \"bOkay\"");
        m_bOkConnected = true;
    }
    // Started only after the dialog has closed, so the user has the full wait to press OK.
    m_pclAgainTimer->vStart(I_WAIT_MS);
}

void CMainWindow::vExit()
{
    // Stopped first because exit only asks the event loop to end and then returns here; no expiry
    // should open another calibration meanwhile.
    m_pclStartTimer->vStop();
    m_pclAgainTimer->vStop();
    QCoreApplication::exit(0);
}

} // namespace TouchAlign
