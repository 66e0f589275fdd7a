// Files the kit writes for the operator: screenshots and new names on the
// thumb drive. The thumb drive is outside input: a name counts as taken
// whatever kind of entry holds it, and files are created new, never through
// a symbolic link or over an existing file.
#include "guikit/GuiHelpers.h"

#include "core/BoardPath.h"
#include "core/FileStuff.h"
#include "core/TStringOps.h"
#include "devices/KSFamily.h"
#include "devices/OrvanePower.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QWidget>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace GuiHelpers {

namespace {

// The USB stick's mount folder; the shell's argument parser names the same.
std::string clThumbDrivePath()
{
    return BoardPath::strHostPath("/media/sda1");
}

bool bConsoleDeviceLayer()
{
    return Orvane::bIsEmbedded();
}

bool (*s_pfIsEmbedded)() = bConsoleDeviceLayer;

// Any directory entry of that name, whatever it is or points to.
bool bNameTaken(const std::string& strPath)
{
    struct stat st;
    return ::lstat(strPath.c_str(), &st) == 0;
}

// Taken for a new file: anything but a directory.
bool bFileNameTaken(const std::string& strPath)
{
    struct stat st;
    return ::lstat(strPath.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// Screenshot state, set by the start-up step below.
QDir s_clScreenshotDir;
int s_iScreenshotCounter = 0;

bool bRenderPng(QWidget* pclWidget, QByteArray& rclPng)
{
    if (pclWidget == nullptr)
        return false;
    QImage clImage(pclWidget->width(), pclWidget->height(), QImage::Format_ARGB32);
    if (clImage.isNull())
        return false;
    QPainter clPainter(&clImage);
    pclWidget->render(&clPainter, QPoint(0, 0), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    clPainter.end();
    QBuffer clBuffer(&rclPng);
    return clBuffer.open(QIODevice::WriteOnly) && clImage.save(&clBuffer, "PNG", 100);
}

bool bWriteAll(int iFd, const QByteArray& clBytes)
{
    const char* pc = clBytes.constData();
    qint64 llLeft = clBytes.size();
    while (llLeft > 0) {
        const ssize_t iDone = ::write(iFd, pc, static_cast<size_t>(llLeft));
        if (iDone < 0 && errno == EINTR)
            continue;
        if (iDone <= 0)
            return false;
        pc += iDone;
        llLeft -= iDone;
    }
    return true;
}

// Writes the bytes as a new file under the current name, moving the counter
// past names that are taken meanwhile (a stick put in after start-up).
bool bWriteNewScreenshot(const QByteArray& clPng)
{
    for (;;) {
        const QByteArray clName = QFile::encodeName(clGetScreenshotFileName());
        const int iFd = ::open(clName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (iFd < 0 && errno == EEXIST) {
            vNextScreenshotNumber();
            continue;
        }
        if (iFd < 0) {
            vWriteDiagnostic(QStringLiteral("Screenshot %1 not written: %2")
                                 .arg(QFile::decodeName(clName), QString::fromLocal8Bit(std::strerror(errno))));
            return false;
        }
        const bool bWritten = bWriteAll(iFd, clPng);
        const int iWriteErrno = errno;
        const bool bClosed = ::close(iFd) == 0;
        if (bWritten && bClosed)
            return true;
        const int iErrno = bWritten ? errno : iWriteErrno;
        ::unlink(clName.constData()); // the file this call created, not a whole one
        vWriteDiagnostic(QStringLiteral("Screenshot %1 not written: %2")
                             .arg(QFile::decodeName(clName), QString::fromLocal8Bit(std::strerror(iErrno))));
        return false;
    }
}

} // namespace

bool bIsEmbedded()
{
    return s_pfIsEmbedded();
}

void vSetEmbeddedQuery(bool (*pfIsEmbedded)())
{
    s_pfIsEmbedded = pfIsEmbedded != nullptr ? pfIsEmbedded : bConsoleDeviceLayer;
}

QString clGetUniqueThumbDrivePath(const char* pcBase, const char* pcExtension)
{
    const std::string strDrive = clThumbDrivePath();
    std::string strCandidate = FileStuff::clJoinPath(strDrive, pcBase) + pcExtension;
    if (!FileStuff::bIsDirectory(strDrive, true))
        return QString::fromLatin1(strCandidate.c_str());
    for (int n = 2; bFileNameTaken(strCandidate); ++n) {
        if (n > 9999)
            return QString();
        strCandidate = FileStuff::clJoinPath(strDrive, CTStringOps::clFormatString("%s(%d)", pcBase, n)) + pcExtension;
    }
    return QString::fromLatin1(strCandidate.c_str());
}

std::string clGetScreenshotDirectory()
{
    return QFile::encodeName(s_clScreenshotDir.path()).toStdString();
}

QString clGetScreenshotFileName()
{
    return s_clScreenshotDir.absolutePath() + QStringLiteral("/shot%1.png").arg(s_iScreenshotCounter, 3, 10, QLatin1Char('0'));
}

void vNextScreenshotNumber()
{
    do {
        ++s_iScreenshotCounter;
    } while (bNameTaken(QFile::encodeName(clGetScreenshotFileName()).toStdString()));
}

bool bTakeScreenshot(QWidget* pclWidget)
{
    QByteArray clPng;
    bool bWritten = false;
    if (!bRenderPng(pclWidget, clPng))
        vWriteDiagnostic(QStringLiteral("Screenshot not encoded"));
    else if (s_clScreenshotDir.exists())
        bWritten = bWriteNewScreenshot(clPng);
    vNextScreenshotNumber();
    return bWritten;
}

void vTakeScreenshot(QWidget* pclWidget)
{
    (void)bTakeScreenshot(pclWidget);
}

bool bInitScreenshotDirectory()
{
    const bool bOnConsole = bIsEmbedded();
    const std::string strDir = bOnConsole
                                   ? clThumbDrivePath()
                                   : FileStuff::clJoinPath(KSFamily::clGetDataDirectory(), "share", "screenshots");
    s_clScreenshotDir.setPath(QFile::decodeName(strDir.c_str()));
    if (!bOnConsole && !s_clScreenshotDir.exists())
        (void)s_clScreenshotDir.mkpath(s_clScreenshotDir.absolutePath());
    s_iScreenshotCounter = 0;
    vNextScreenshotNumber();
    return true;
}

namespace {

// Before main, after the folder object above (same file, so in order).
[[maybe_unused]] const bool s_bScreenshotDirectoryReady = bInitScreenshotDirectory();

} // namespace

} // namespace GuiHelpers
