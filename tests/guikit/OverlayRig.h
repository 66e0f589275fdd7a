// What the overlay tests share: a shown main window with the overlay
// manager on it (destroyed after each test: it is a singleton) under the
// variant's style sheet, as the console shows it, the manual
// time source, a recording sound player, a board root for the image cache,
// a probe overlay that logs the manager's calls, and helpers for passes of
// the event loop, taps and kept pictures.
#pragma once

#include "guikit/GuiHelpers.h"
#include "guikit/ImageCache.h"
#include "guikit/ManualTimeSource.h"
#include "guikit/OverlayInterface.h"
#include "guikit/OverlayManager.h"
#include "guikit/SplashButtonWidget.h"

#include "BoardRoot.h"
#include "KitTestApp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QPointer>
#include <QTest>

namespace OverlayTest {

// Logs "<name>:<call>" into a shared list; answers as configured.
class CProbeOverlay : public COverlayInterface {
public:
    CProbeOverlay(const QString& clName, QStringList* pclLog, const QSize& clSize = QSize(100, 60))
        : m_clName(clName), m_pclLog(pclLog)
    {
        resize(clSize);
    }

    bool bAboutToShow(int iWidth, int iHeight) override
    {
        vLog(QStringLiteral("bAboutToShow(%1,%2)").arg(iWidth).arg(iHeight));
        return m_bShow;
    }
    void vReturnedToQueue() override { vLog("vReturnedToQueue"); }
    void vDetached() override { vLog("vDetached"); }
    bool bMayClose() override { return m_bMayClose; }
    bool bDeleteOnClose() override { return m_bDelete; }
    void vAttached() override { vLog("vAttached"); }
    void vOverlaysWaiting() override { vLog("vOverlaysWaiting"); }
    void vBackPlaneReleased() override { vLog("vBackPlaneReleased"); }
    bool bShowSplashBehind() override { return m_bSplashBehind; }

    bool m_bShow = true;
    bool m_bMayClose = true;
    bool m_bDelete = false;
    bool m_bSplashBehind = false;

private:
    void vLog(const QString& clCall)
    {
        if (m_pclLog != nullptr)
            m_pclLog->append(m_clName + QLatin1Char(':') + clCall);
    }

    QString m_clName;
    QStringList* m_pclLog;
};

// Shows the window white at the full size of the current screen type and
// puts the overlay manager on it; false when the window was not exposed.
inline bool bShowOverlayScreen(QWidget& rclWindow)
{
    rclWindow.resize(GuiHelpers::clGetScaledSize(2));
    rclWindow.setAutoFillBackground(true);
    QPalette clPalette = rclWindow.palette();
    clPalette.setColor(QPalette::Window, QColor(255, 255, 255));
    rclWindow.setPalette(clPalette);
    rclWindow.show();
    if (!QTest::qWaitForWindowExposed(&rclWindow))
        return false;
    COverlayManager::vInitialize(&rclWindow);
    const QSize clFull = GuiHelpers::clGetScaledSize(2);
    COverlayManager::pclGetInstance()->vSetScreenSize(clFull.width(), clFull.height());
    return true;
}

// The screen variant for a test: its type (Custom at 960 x 720, a size of
// its own: factor 3), its style sheet, the icon cache, and the overlay
// manager made again on the window, shown white at the variant's full size;
// false when a step failed.
inline bool bSetUpOverlayVariant(QWidget& rclWindow, GuiHelpers::EScreenType eType)
{
    COverlayManager::vDestroy();
    GuiHelpers::vSetScreenType(eType);
    if (eType == GuiHelpers::Custom)
        GuiHelpers::vSetScreenSize(960, 720);
    return GuiHelpers::bSetApplicationStyleSheet(*qApp) && ImageCache::bInitCacheDirectory() &&
           bShowOverlayScreen(rclWindow);
}

class COverlayRig : public testing::Test {
protected:
    void SetUp() override { vSetUpVariant(GuiHelpers::QVga); }
    void TearDown() override
    {
        COverlayManager::vDestroy();
        m_clWindow.hide();
        qApp->setStyleSheet(QString());
    }

    void vSetUpVariant(GuiHelpers::EScreenType eType) { ASSERT_TRUE(bSetUpOverlayVariant(m_clWindow, eType)); }

    static COverlayManager& rclManager() { return *COverlayManager::pclGetInstance(); }
    static CSplashButtonWidget* pclBackPlane() { return rclManager().pclGetBackPlane(); }
    static COverlayInterface* pclShown() { return rclManager().pclGetShownOverlay(); }
    static QList<COverlayInterface*> clQueue() { return rclManager().clGetQueue(); }

    // One pass of the event loop: the manager's 0 ms close timer runs.
    static void vNextPass() { QCoreApplication::processEvents(); }
    // Moves the manual clock, then lets the deferred closes run.
    void vAdvance(qint64 llMs)
    {
        m_clTime.vAdvanceMs(llMs);
        vNextPass();
    }
    // A finger's tap through the window system, in the widget's coordinates.
    static void vTap(QWidget* pclWidget, const QPoint& clAt)
    {
        QTest::mouseClick(pclWidget, Qt::LeftButton, Qt::NoModifier, clAt);
    }
    static void vTap(QWidget* pclWidget) { vTap(pclWidget, pclWidget->rect().center()); }

    // The window as it is on screen now, kept under pictures/guikit.
    QImage clGrab(const QString& clName)
    {
        const QImage clImage = m_clWindow.grab().toImage();
        clImage.save(KitTest::clPicturesDir() + QLatin1Char('/') + clName + QStringLiteral(".png"), "PNG");
        return clImage;
    }

    TestSupport::CBoardRoot m_clRoot;
    CManualTimeSource m_clTime; // before every overlay, so it outlives them
    KitTest::CRecordingPlayer m_clSounds;
    QWidget m_clWindow;
    QStringList m_aclLog;
};

// The five variants, for tests that draw.
inline const std::vector<GuiHelpers::EScreenType> AE_VARIANTS = {GuiHelpers::QVga, GuiHelpers::HSVga, GuiHelpers::Vga,
                                                                 GuiHelpers::SVga, GuiHelpers::Custom};

} // namespace OverlayTest
