// One scenario in the real event loop on the real time source, offscreen at
// the Vga variant under its style sheet: a popup, a yes/no query queued
// behind it, an immediate wait message over blocking work that calls its
// setters (a tap on the query underneath meanwhile must not answer it), then
// taps on the back plane and on the answer. Every step's picture is kept.
#define QTEST_QPA_MOUSE_HANDLING
#include "guikit/FormWidget.h"
#include "guikit/GuiHelpers.h"
#include "guikit/IdPushButton.h"
#include "guikit/ImageCache.h"
#include "guikit/OverlayManager.h"
#include "guikit/PopupMessage.h"
#include "guikit/PopupQuery.h"
#include "guikit/WaitMessage.h"

#include "BoardRoot.h"
#include "KitTestApp.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPointer>
#include <QTest>

namespace {

class COverlayScenario : public testing::Test {
protected:
    void SetUp() override
    {
        GuiHelpers::vSetScreenType(GuiHelpers::Vga);
        ASSERT_TRUE(ImageCache::bInitCacheDirectory());
        ASSERT_TRUE(GuiHelpers::bSetApplicationStyleSheet(*qApp));
        m_clWindow.resize(GuiHelpers::clGetScaledSize(2));
        m_clWindow.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_clWindow));
        COverlayManager::vInitialize(&m_clWindow);
        COverlayManager::pclGetInstance()->vSetScreenSize(640, 480);
        m_clSounds.m_fnOnPlay = [this](ISoundPlayer::ESounds e) { m_aclLog.append(QStringLiteral("sound %1").arg(e)); };
    }
    void TearDown() override
    {
        COverlayManager::vDestroy();
        qApp->setStyleSheet(QString());
    }

    // Runs the real event loop until the condition holds (false after 10 s).
    static bool bRunUntil(const std::function<bool()>& fnDone)
    {
        QElapsedTimer clGuard;
        clGuard.start();
        while (!fnDone()) {
            if (clGuard.elapsed() > 10000)
                return false;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        }
        return true;
    }
    static COverlayInterface* pclShown() { return COverlayManager::pclGetInstance()->pclGetShownOverlay(); }
    void vKeep(const QString& clStep)
    {
        m_clWindow.grab().save(KitTest::clPicturesDir() + QStringLiteral("/scenario_Vga_%1.png").arg(clStep), "PNG");
    }

    TestSupport::CBoardRoot m_clRoot;
    KitTest::CRecordingPlayer m_clSounds;
    QWidget m_clWindow;
    QStringList m_aclLog;
};

TEST_F(COverlayScenario, PopupQueryAndWaitMessageInTheRealEventLoop)
{
    // Sounds tell the showings apart: popup 6, query 4, wait message 5.
    QPointer<CPopupMessage> clPopup =
        CPopupMessage::pclShowInformation("Report", "The report was written.", 30.0f, 30.0f, -1.0f, 0);
    QPointer<CPopupQuery> clQuery =
        CPopupQuery::pclShowYesNo("Save the report to the USB stick?", 0, 1, CPopupQuery::WarningSound, 0);
    QObject::connect(clQuery.data(), &CPopupQuery::ResponseReceived,
                     [this](CPopupQuery*, int iAnswer) { m_aclLog.append(QStringLiteral("answer %1").arg(iAnswer)); });
    ASSERT_EQ(pclShown(), clPopup.data());
    vKeep("1_popup");

    // A tap on the back plane closes the popup; the query follows.
    QTest::mouseClick(&m_clWindow, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    ASSERT_TRUE(bRunUntil([&] { return pclShown() == clQuery.data(); }));
    EXPECT_TRUE(clPopup.isNull());
    vKeep("2_query");

    const QPoint clYes = clQuery->pclGetFormWidget()->pclGetButton(0)->mapTo(
        &m_clWindow, clQuery->pclGetFormWidget()->pclGetButton(0)->rect().center());
    {
        CWaitMessage clWait("Please wait", "Saving 1 of 3", false, CWaitMessage::FirstSound);
        ASSERT_TRUE(clWait.bShow(3));
        EXPECT_EQ(pclShown(), &clWait);
        vKeep("3_wait");
        // A finger where "Yes" of the query underneath is, while the work blocks.
        bool bTapped = false;
        QTimer::singleShot(0, [&]() {
            QTest::mouseClick(&m_clWindow, Qt::LeftButton, Qt::NoModifier, clYes);
            bTapped = true;
        });
        for (int i = 2; i <= 3; ++i) {
            volatile double dWork = 0; // the blocking work
            for (int k = 0; k < 200000; ++k)
                dWork = dWork + k * 0.5;
            clWait.vSetText(QStringLiteral("Saving %1 of 3").arg(i));
            vKeep(QStringLiteral("4_wait_%1").arg(i));
        }
        EXPECT_TRUE(bTapped);
        EXPECT_TRUE(clQuery->isVisible()) << "visible underneath";
    }
    ASSERT_TRUE(bRunUntil([&] { return pclShown() == clQuery.data(); }));
    vKeep("5_query_again");
    EXPECT_EQ(clQuery->iGetResponse(), -1);

    QTest::mouseClick(&m_clWindow, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4)); // beside it: ignored
    QTest::mouseClick(&m_clWindow, Qt::LeftButton, Qt::NoModifier, clYes);
    ASSERT_TRUE(bRunUntil([&] { return clQuery.isNull(); }));
    EXPECT_EQ(pclShown(), nullptr);
    EXPECT_FALSE(COverlayManager::pclGetInstance()->pclGetBackPlane()->isVisible());
    vKeep("6_done");
    // Sound 3 is the button's press click.
    EXPECT_EQ(m_aclLog, (QStringList{"sound 6", "sound 4", "sound 5", "sound 4", "sound 3", "answer 0"}));
}

} // namespace
