/*
 * Runs the splash from request to close. A static function creates the overlay and offers it to
 * the overlay manager; bAboutToShow then builds the label for the given size and starts the timer,
 * whose expiry calls vClose. The label lives only while the overlay is shown, whereas the timer
 * lives as long as the overlay and is not stopped when the label goes.
 */
#include "guikit/SplashScreenOverlay.h"

#include "guikit/Countdown.h"
#include "guikit/GuiHelpers.h"
#include "guikit/OverlayManager.h"

#include "core/SuiteVersions.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVariant>

#include <cassert>

CSplashScreenOverlay::CSplashScreenOverlay(const QString& clText, float fTimeOut, bool bShowVersion)
    : m_clText(clText), m_fTimeOut(fTimeOut), m_pclTimer(new CCountdown(this)), m_bShowVersion(bShowVersion)
{
    assert(fTimeOut > 0.0f);
    const bool bOkay = connect(m_pclTimer, &CCountdown::Expired, this, &CSplashScreenOverlay::vTimerTimedout);
    assert(bOkay);
    (void)bOkay;
}

void CSplashScreenOverlay::vShowSplashScreen(const QString& clText, float fTimeOut, bool bShowVersion)
{
    CSplashScreenOverlay* pclSplash = new CSplashScreenOverlay(clText, fTimeOut, bShowVersion);
    // A refused overlay still belongs to this function and must be deleted here; an accepted one
    // is left to the manager.
    if (!COverlayManager::pclGetInstance()->bAddOverlay(pclSplash, 0)) {
        delete pclSplash;
        return;
    }
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

void CSplashScreenOverlay::vQueueSplashScreen(const QString& clText, float fTimeOut, bool bShowVersion)
{
    CSplashScreenOverlay* pclSplash = new CSplashScreenOverlay(clText, fTimeOut, bShowVersion);
    if (!COverlayManager::pclGetInstance()->bAddOverlay(pclSplash, 0))
        delete pclSplash;
}

void CSplashScreenOverlay::vShowStartupSplash()
{
    if (GuiHelpers::bSplashScreenFileExists())
        vShowSplashScreen(QString(), 1.0f, false);
    else
        vShowSplashScreen(GuiHelpers::clGetConsoleModelName(), 1.0f, true);
}

QString CSplashScreenOverlay::clLabelText(const QString& clText, bool bShowVersion, bool bTaggedBuild,
                                          const QString& clReleaseVersion)
{
    // Without the version the text is dropped as well, so clText has no effect then.
    if (!bShowVersion)
        return QString();
    QString clLabel = clText + QStringLiteral("\r\n");
    if (bTaggedBuild)
        clLabel += tr("v") + clReleaseVersion;
    else
        clLabel += QStringLiteral("Development version");
    return clLabel + QStringLiteral("\r\n");
}

bool CSplashScreenOverlay::bAboutToShow(int iWidth, int iHeight)
{
    // Removes a label left from an earlier showing, which would otherwise stay as a second child
    // once the pointer is overwritten.
    vDeleteLabel();
    resize(iWidth, iHeight);
    const QString clLabel = clLabelText(m_clText, m_bShowVersion, SuiteVersions::bIsTaggedBuild(),
                                        QString::fromStdString(SuiteVersions::clVersionTag()));
    m_pclLabel = new QLabel(this);
    // A dynamic property that style sheet selectors can match; it is set before the label is first
    // shown.
    m_pclLabel->setProperty("fontsize", QStringLiteral("small"));
    m_pclLabel->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    m_pclLabel->setGeometry(0, 0, iWidth, iHeight);
    m_pclLabel->setText(clLabel);
    // Qt does not show a child added to an already visible parent by itself.
    m_pclLabel->show();
    // Seconds to whole milliseconds: 1.0 gives 1000, and a fraction of a millisecond is cut off.
    m_pclTimer->vStart(static_cast<int>(m_fTimeOut * 1000.0f));
    return true;
}

void CSplashScreenOverlay::vDeleteLabel()
{
    delete m_pclLabel;
    // Nulling the pointer lets this run again without harm, as deleting null does nothing.
    m_pclLabel = nullptr;
}
