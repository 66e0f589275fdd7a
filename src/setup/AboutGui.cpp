/*
 * Builds one version text and uses it twice: on the page's label and as the body of the file saved
 * to the stick. The text is put together afresh from the build's version data, the current model
 * and the device info of the providers, so nothing is cached between the two uses. A thumb drive
 * watcher switches the Save entry on and off; pressing it picks an unused path, creates the file,
 * and reports the outcome in a popup. Failure details go to the diagnostics only.
 */
#include "setup/AboutGui.h"

#include "console/OrvaneArgumentParser.h"
#include "core/SuiteVersions.h"
#include "core/TimeStuff.h"
#include "guikit/DetailDisplayWidget.h"
#include "guikit/GuiHelpers.h"
#include "guikit/OrvanePushButton.h"
#include "guikit/PopupMessage.h"
#include "jobs/StickFolder.h"
#include "model/OrvaneModel.h"
#include "model/Signaller.h"
#include "modules/DeviceInfo.h"
#include "providers/AutoSteerProvider.h"
#include "providers/CameraSelector.h"
#include "providers/SwmProvider.h"
#include "setup/StepMachine.h"

#include <QDateTime>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

#include <cassert>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

const char* const PC_CRLF = "\r\n";
constexpr int I_SAVE_ICON = 17;
// Popup timings (shown, shown while others wait, queued), seconds.
constexpr float F_SHOW_S = 9.0f;
constexpr float F_SHOW_WAITING_S = 3.0f;
constexpr float F_QUEUE_S = 21.0f;

} // namespace

// The watcher is built in the initialiser list because vCreateSaveButton already asks it for the
// stick's state. vRetranslate comes last since it uses the Save widget.
CAboutGui::CAboutGui(QWidget* pclParent)
    : QWidget(pclParent), m_clThumbDriveWatcher(OrvaneArgumentParser::clGetThumbDrivePath())
{
    vCreateVersionLabel();
    vCreateSaveButton();
    QHBoxLayout* pclRow = new QHBoxLayout();
    pclRow->addWidget(m_pclVersionLabel);
    pclRow->addWidget(m_pclSaveWidget, 0, Qt::AlignCenter);
    QVBoxLayout* pclLayout = new QVBoxLayout(this);
    pclLayout->addLayout(pclRow, 4);
    pclLayout->addStretch(1);
    vRetranslate();
}

CAboutGui::~CAboutGui() = default;

void CAboutGui::vCreateVersionLabel()
{
    m_pclVersionLabel = new QLabel();
    m_pclVersionLabel->setAlignment(Qt::AlignVCenter);
    m_pclVersionLabel->setProperty("fontsize", "verysmall");
    m_pclVersionLabel->setText(clGetVersionText());
}

void CAboutGui::vCreateSaveButton()
{
    m_pclSaveWidget = new CDetailDisplayWidget(0, this);
    COrvanePushButton* pclButton = m_pclSaveWidget->pclGetButton();
    pclButton->setIconSize(GuiHelpers::clGetScaledSize(I_SAVE_ICON));
    pclButton->setIcon(WizardSteps::clGetIcon(":/images/thumb_drive.svg", I_SAVE_ICON));
    // The initial state has to be read here; the Changed connection below covers later insertions
    // and removals only.
    m_pclSaveWidget->setEnabled(m_clThumbDriveWatcher.bIsInserted());
    bool bOkay = static_cast<bool>(connect(m_pclSaveWidget, qOverload<>(&CDetailDisplayWidget::ButtonReleased), this,
                                           &CAboutGui::vSaveVersionInfo));
    // connect stands before bOkay so that it runs even if the first connection failed.
    bOkay = connect(&m_clThumbDriveWatcher, &CThumbDriveWatcher::Changed, m_pclSaveWidget, &QWidget::setEnabled) &&
            bOkay;
    assert(bOkay);
    (void)bOkay;
}

void CAboutGui::vRetranslate()
{
    m_pclSaveWidget->vSetText(1, tr("Save"));
}

void CAboutGui::vUpdateInfo()
{
    m_pclVersionLabel->setText(clGetVersionText());
}

void CAboutGui::showEvent(QShowEvent* pclEvent)
{
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored, and leaves the text as it was.
    if (!pclEvent->spontaneous())
        vUpdateInfo();
    QWidget::showEvent(pclEvent);
}

void CAboutGui::changeEvent(QEvent* pclEvent)
{
    if (pclEvent->type() == QEvent::LanguageChange)
        vRetranslate();
    QWidget::changeEvent(pclEvent);
}

// ---- the text ---------------------------------------------------------------------

QString CAboutGui::clFormatDeviceLine(const CDeviceInfo& rclInfo)
{
    // An empty string lets callers append the result unconditionally. With short name "ABC",
    // version "1.2" and revision "b" the line reads "ABC: v1.2b".
    if (!rclInfo.bIsPresent())
        return QString();
    return QString::fromStdString(rclInfo.clGetShortName()) + QStringLiteral(": v") +
           QString::fromStdString(rclInfo.clGetVersion()) + QString::fromStdString(rclInfo.clGetRevision()) +
           QLatin1String(PC_CRLF);
}

QString CAboutGui::clGetVersionText()
{
    QString clText = GuiHelpers::clGetConsoleModelName() + QLatin1String(PC_CRLF);
    clText += QChar(0x00A9) + QStringLiteral(" Orvane. All rights reserved.") + QLatin1String(PC_CRLF);
    if (SuiteVersions::bIsTaggedBuild())
        clText += QStringLiteral("v") + QString::fromStdString(SuiteVersions::clVersionTag());
    else
        clText += QStringLiteral("Development version");
    // The first line end closes the release line, the second leaves a blank line before the
    // modules.
    clText += QLatin1String(PC_CRLF) + QLatin1String(PC_CRLF);
    // Without a current model the boom and steering lines are left out; the camera selector is
    // still asked.
    if (const COrvaneModel* pclModel = clSignaller().pclCurrentModel()) {
        if (pclModel->bHaveBoomControl())
            clText += clFormatDeviceLine(SwmProvider::clSwmProvider().clGetDeviceInfo());
        // Steering and tilt share one provider, so a model with both still gets a single line.
        if (pclModel->bHaveAutoSteer() || pclModel->bHaveTiltSensor())
            clText += clFormatDeviceLine(AutoSteerProvider::clAutoSteer().clGetDeviceInfo());
    }
    clText += clFormatDeviceLine(CameraSelector::CCameraSelector::pclGetInstance()->clGetDeviceInfo());
    return clText;
}

QByteArray CAboutGui::clGetFileBytes()
{
    // The text already ends in CR LF, so the extra one leaves a blank line before the date, or two
    // when no module line follows the release.
    return clGetVersionText().toLatin1() + PC_CRLF +
           QDateTime::fromSecsSinceEpoch(TimeStuff::rstCurrentTime().tv_sec)
               .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))
               .toLatin1();
}

// ---- saving -----------------------------------------------------------------------

bool CAboutGui::bWriteNewFile(const QString& clPath, const QByteArray& clBytes)
{
    // The path is split because the folder object creates and removes by bare name:
    // "/stick/about(2).txt" gives folder "/stick" and name "about(2).txt".
    const QFileInfo clInfo(clPath);
    const std::string strName = QFile::encodeName(clInfo.fileName()).toStdString();
    const StickFolder::CStickFolder clFolder(QFile::encodeName(clInfo.path()).toStdString(), {});
    const int iFd = clFolder.iCreateFile(strName);
    if (iFd < 0) {
        GuiHelpers::vWriteDiagnostic(
            QStringLiteral("About: %1 not created: %2").arg(clPath, QString::fromLocal8Bit(std::strerror(errno))));
        return false;
    }
    const bool bWritten = StickFolder::bWriteAll(iFd, clBytes.constData(), static_cast<size_t>(clBytes.size()));
    // Saved at once, since the close below may overwrite errno.
    const int iWriteErrno = errno;
    // The close runs even after a failed write, to release the descriptor, and its own result
    // counts because a delayed write error can surface there.
    const bool bClosed = ::close(iFd) == 0;
    if (bWritten && bClosed)
        return true;
    // If the write succeeded, the close is what failed and errno is still its own. The value is
    // taken before bRemove, which could change it.
    const int iErrno = bWritten ? errno : iWriteErrno;
    clFolder.bRemove(strName); // the file this call created
    GuiHelpers::vWriteDiagnostic(
        QStringLiteral("About: %1 not written: %2").arg(clPath, QString::fromLocal8Bit(std::strerror(iErrno))));
    return false;
}

void CAboutGui::vSaveVersionInfo()
{
    const QString clPath = GuiHelpers::clGetUniqueThumbDrivePath("about", ".txt");
    // An empty path short-circuits, so no text is built and no file is tried; both failures show
    // the same popup.
    if (clPath.isEmpty() || !bWriteNewFile(clPath, clGetFileBytes())) {
        CPopupMessage::pclShowError(tr("Failed to save version information."), F_SHOW_S, F_SHOW_WAITING_S, F_QUEUE_S,
                                    0);
        return;
    }
    CPopupMessage::pclShowInformation(tr("Saved version information to thumb drive."), F_SHOW_S, F_SHOW_WAITING_S,
                                      F_QUEUE_S, 0);
}
