// Wait messages on the stack, the start-up splash and the transition timer.
#define QTEST_QPA_MOUSE_HANDLING
#include "guikit/Countdown.h"
#include "guikit/FormWidget.h"
#include "guikit/PopupMessage.h"
#include "guikit/SplashScreenOverlay.h"
#include "guikit/TransitionTimer.h"
#include "guikit/WaitMessage.h"

#include "core/SuiteVersions.h"

#include "OverlayRig.h"
#include "SignalRecorder.h"

#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace {

using OverlayTest::COverlayRig;
using OverlayTest::CProbeOverlay;
using TestSupport::CSignalRecorder;

// Drives overlays through the shared manager and checks what is shown, what waits in the queue and
// when each object goes away. Time moves by explicit advances, and a closed overlay's successor
// appears only on the next pass, so the order of vAdvance and vNextPass matters. Wait messages
// live on the stack and must survive every way of closing, while popups and splashes delete
// themselves and are watched through QPointer. The transition tests need no window: they run a
// timer on a manual clock and compare its signals and values.
class CWaitMessageTest : public COverlayRig {
protected:
    // What the window shows now: the backing store, as last painted.
    QImage clOnScreen(const QString& clKeepAs)
    {
        const QImage clImage = QGuiApplication::primaryScreen()->grabWindow(m_clWindow.winId()).toImage();
        clImage.save(KitTest::clPicturesDir() + QLatin1Char('/') + clKeepAs + QStringLiteral(".png"), "PNG");
        return clImage;
    }
};

TEST_F(CWaitMessageTest, PaintedOverAShownPopupWhenShowReturnsAndThePopupComesBackAfterwards)
{
    QPointer<CPopupMessage> clPopup = CPopupMessage::pclShowInformation("Boundary closed", 9, 3, 0, 0);
    ASSERT_EQ(pclShown(), clPopup.data());
    vNextPass();
    // Uses up 6 of the popup's 9 seconds. If its countdown merely resumed later, 3 s would remain
    // and the check after 8900 ms would fail.
    vAdvance(6000);
    {
        CWaitMessage clWait("Please wait", "Writing the report...");
        EXPECT_EQ(clWait.pclGetFormWidget()->pclGetPixmap(true)->size(), QSize(56, 56));
        ASSERT_TRUE(clWait.bShow(3));
        // No event processing of its own from here: the work blocks.
        const QImage clImage = clOnScreen("wait_over_popup_QVga");
        EXPECT_EQ(pclShown(), &clWait);
        const QPoint clHourglass = clWait.mapTo(&m_clWindow, QPoint(clWait.width() / 6, clWait.height() / 2));
        // One pixel inside the hourglass stands for the whole picture. The mask drops the alpha
        // byte, so only the colour is compared with the grey and the white it must not be.
        const QColor clInside = clImage.pixelColor(clHourglass);
        EXPECT_NE(clInside.rgb() & 0xffffff, 0xc6c6c6u) << "the hourglass is painted";
        EXPECT_NE(clInside.rgb() & 0xffffff, 0xffffffu);
        vAdvance(60000);
        EXPECT_FALSE(clPopup.isNull()) << "the displaced popup does not count";
    }
    // The wait message's destructor has taken it off the screen, but the popup is still queued:
    // until the next pass nothing is shown and the back plane is hidden.
    EXPECT_EQ(pclShown(), nullptr);
    EXPECT_FALSE(pclBackPlane()->isVisible());
    vNextPass();
    ASSERT_EQ(pclShown(), clPopup.data());
    vAdvance(8900);
    EXPECT_FALSE(clPopup.isNull()) << "a fresh 9 s";
    vAdvance(100);
    EXPECT_TRUE(clPopup.isNull());
}

TEST_F(CWaitMessageTest, NestedWaitMessagesOnTheStack)
{
    CWaitMessage clOuter("Please wait", "Restarting the GPS");
    ASSERT_TRUE(clOuter.bShow(3));
    {
        CWaitMessage clInner("Please wait", "Saving");
        ASSERT_TRUE(clInner.bShow(3));
        EXPECT_EQ(pclShown(), &clInner);
        // The outer message is not closed by the inner one; it waits in the queue and returns on
        // the pass after the inner one is destroyed.
        EXPECT_EQ(clQueue(), (QList<COverlayInterface*>{&clOuter}));
    }
    vNextPass();
    EXPECT_EQ(pclShown(), &clOuter);
}

TEST_F(CWaitMessageTest, ClosingThroughTheManagerReleasesButNeverDeletesIt)
{
    CWaitMessage clWait("Please wait", "Saving");
    ASSERT_TRUE(clWait.bShow(3));
    // vClose is checked after a pass, whereas vCloseOverlayNow below must release the message
    // before it returns. After either, the same object can be shown again.
    clWait.vClose();
    vNextPass();
    EXPECT_EQ(clWait.pclGetManager(), nullptr);
    ASSERT_TRUE(clWait.bShow(3));
    rclManager().vCloseOverlayNow(&clWait);
    EXPECT_EQ(clWait.pclGetManager(), nullptr);
    ASSERT_TRUE(clWait.bShow(3));
    COverlayManager::vDestroy(); // would delete a stack object if it asked for it
    EXPECT_EQ(clWait.pclGetManager(), nullptr);
    // A parent left in place would be dangerous here, since a Qt parent deletes its children and
    // this one is on the stack.
    EXPECT_EQ(clWait.parentWidget(), nullptr);
}

TEST_F(CWaitMessageTest, SettersPaintDuringTheWorkAndTheMessageFollowsTheForm)
{
    CWaitMessage clWait("Please wait", "Step 1");
    ASSERT_TRUE(clWait.bShow(3));
    int iPassed = 0;
    // A zero timer fires only when events are processed, so the count proves that vSetText does so
    // itself. Other pending handlers can therefore run inside the setter too.
    QTimer::singleShot(0, [&]() { ++iPassed; });
    clWait.vSetText("Step 2 of a longer job\nwith a second line\nand a third\nand a fourth\nand a fifth");
    EXPECT_EQ(iPassed, 1) << "events processed inside the setter";
    EXPECT_EQ(clWait.pclGetFormWidget()->clGetText().left(6), "Step 2");
    EXPECT_EQ(clWait.size(), clWait.pclGetFormWidget()->size());
    // The longer text changes the size, so the message must be centred again in the 320 x 240
    // window: a width of 200 would give x = 60.
    EXPECT_EQ(clWait.pos(), QPoint((320 - clWait.width()) / 2, (240 - clWait.height()) / 2));
    clWait.vSetTitle("Almost done");
    EXPECT_EQ(clWait.pclGetFormWidget()->clGetTitle(), "Almost done");
    clWait.vSetPixmap(QPixmap());
    EXPECT_EQ(clWait.pclGetFormWidget()->pclGetPixmap(true), nullptr);
}

TEST_F(CWaitMessageTest, SoundsAndSplashBehind)
{
    // Pairs each sound with the number the sound recorder must receive; 0 is this table's mark for
    // no sound at all. The ThirdSound row also asks for the splash behind the message.
    for (auto [eSound, iPlayed] : {std::pair{CWaitMessage::FirstSound, 5}, std::pair{CWaitMessage::SecondSound, 4},
                                   std::pair{CWaitMessage::ThirdSound, 6}, std::pair{CWaitMessage::NoSound, 0}}) {
        m_clSounds.m_aiPlayed.clear();
        CWaitMessage clWait("Please wait", "", eSound == CWaitMessage::ThirdSound, eSound);
        ASSERT_TRUE(clWait.bShow(3));
        EXPECT_EQ(m_clSounds.m_aiPlayed, iPlayed != 0 ? QList<int>{iPlayed} : QList<int>{});
        EXPECT_EQ(pclBackPlane()->bIsSplashShown(), eSound == CWaitMessage::ThirdSound);
    }
}

class CSplashTest : public COverlayRig {};

TEST_F(CSplashTest, LabelTexts)
{
    // The first flag decides whether there is any text, the second whether the version or the
    // development line follows the model name.
    EXPECT_EQ(CSplashScreenOverlay::clLabelText("Tessary Small", true, true, "2.10"), "Tessary Small\r\nv2.10\r\n");
    EXPECT_EQ(CSplashScreenOverlay::clLabelText("Tessary Small", true, false, "2.10"),
              "Tessary Small\r\nDevelopment version\r\n");
    EXPECT_EQ(CSplashScreenOverlay::clLabelText("Tessary Small", false, true, "2.10"), "");
}

TEST_F(CSplashTest, StartupSplashShowsModelAndVersionForOneSecondOverTheSplashPicture)
{
    // A picture left there by an earlier run would be shown instead, without the label text
    // checked below.
    QFile::remove(GuiHelpers::clGetSplashScreenFile());
    CSplashScreenOverlay::vShowStartupSplash();
    QPointer<CSplashScreenOverlay> cl = qobject_cast<CSplashScreenOverlay*>(pclShown());
    ASSERT_FALSE(cl.isNull());
    ASSERT_NE(cl->pclGetLabel(), nullptr);
    const QString clVersion = SuiteVersions::bIsTaggedBuild()
                                  ? "v" + QString::fromStdString(SuiteVersions::clVersionTag())
                                  : QStringLiteral("Development version");
    EXPECT_EQ(cl->pclGetLabel()->text(), GuiHelpers::clGetConsoleModelName() + "\r\n" + clVersion + "\r\n");
    EXPECT_EQ(cl->pclGetLabel()->alignment(), Qt::AlignHCenter | Qt::AlignBottom);
    EXPECT_EQ(cl->pclGetLabel()->property("fontsize").toString(), "small");
    EXPECT_EQ(cl->geometry(), QRect(0, 0, 320, 240));
    EXPECT_TRUE(pclBackPlane()->bIsSplashShown());
    clGrab("splash_QVga");
    // The splash must last through 999 ms and be deleted at exactly 1000 ms.
    vAdvance(999);
    EXPECT_FALSE(cl.isNull());
    vAdvance(1);
    EXPECT_TRUE(cl.isNull());
    EXPECT_FALSE(pclBackPlane()->isVisible());
}

// "splashscreen.png" beside the program: its picture, bare.
TEST_F(CSplashTest, OwnSplashFileIsShownWithoutText)
{
    const QString clFile = GuiHelpers::clGetSplashScreenFile();
    QImage clOwn(64, 48, QImage::Format_RGB32);
    clOwn.fill(QColor(10, 200, 30));
    ASSERT_TRUE(clOwn.save(clFile, "PNG"));
    COverlayManager::vDestroy();
    // The manager is rebuilt once the file exists, so the picture is in place from its
    // initialization on.
    COverlayManager::vInitialize(&m_clWindow);
    CSplashScreenOverlay::vShowStartupSplash();
    QPointer<CSplashScreenOverlay> cl = qobject_cast<CSplashScreenOverlay*>(pclShown());
    ASSERT_FALSE(cl.isNull());
    EXPECT_EQ(cl->pclGetLabel()->text(), "");
    const QImage clImage = clGrab("splash_own_file_QVga");
    // Removed before the last check, so that even a failure leaves no picture for other tests.
    QFile::remove(clFile);
    EXPECT_EQ(clImage.pixel(160, 120) & 0xffffff, QColor(10, 200, 30).rgb() & 0xffffff);
}

TEST_F(CSplashTest, DisplacedSplashKeepsCountingAndMayCloseFromTheQueue)
{
    CSplashScreenOverlay::vQueueSplashScreen("Tessary Small", 1.0f, true);
    QPointer<CSplashScreenOverlay> cl = qobject_cast<CSplashScreenOverlay*>(pclShown());
    ASSERT_FALSE(cl.isNull());
    CProbeOverlay clImmediate("I", nullptr);
    ASSERT_TRUE(rclManager().bAddOverlay(&clImmediate, 3));
    EXPECT_EQ(cl->pclGetLabel(), nullptr) << "its label goes while it waits";
    // Unlike a displaced popup, the splash keeps its countdown while queued: its 1 s runs out here
    // and it leaves the queue without being shown again.
    vAdvance(1000);
    EXPECT_TRUE(cl.isNull());
    EXPECT_TRUE(clQueue().isEmpty());
}

class CTransitionTimerTest : public testing::Test {
protected:
    // Built before the timer in each test body and destroyed after it, so every transition runs on
    // this clock.
    CManualTimeSource m_clTime;
};

TEST_F(CTransitionTimerTest, DurationRisesEveryTickAndEndsExactlyAtTheGoal)
{
    CTransitionTimer clTimer(0.1f, 0.0f);
    CSignalRecorder clRec(&clTimer);
    QList<float> afValues;
    qint64 llReachedAt = -1;
    const qint64 llStart = m_clTime.llNowMs();
    QObject::connect(&clTimer, &CTransitionTimer::ValueChanged,
                     [&](CTransitionTimer*, float fValue, float) { afValues.append(fValue); });
    QObject::connect(&clTimer, &CTransitionTimer::GoalReached,
                     [&](CTransitionTimer*, float) { llReachedAt = m_clTime.llNowMs() - llStart; });
    // 2 s at a tick of 0.1 s gives the 20 values expected below, about 0.5 apart.
    clTimer.vStartDuration(10.0f, 2.0f);
    EXPECT_TRUE(clTimer.bIsRunning());
    // Runs 3 s past the goal, which would expose extra ticks or a second GoalReached.
    m_clTime.vAdvanceMs(5000);
    EXPECT_EQ(clRec.clNames().first().section('(', 0, 0), "StartingChange");
    EXPECT_TRUE(clRec.clNames().first().endsWith(",0)"));
    EXPECT_EQ(clRec.clNames(QStringList{"GoalReached"}).size(), 1);
    EXPECT_EQ(llReachedAt, 2000);
    ASSERT_EQ(afValues.size(), 20);
    for (int i = 1; i < afValues.size(); ++i)
        EXPECT_GT(afValues[i], afValues[i - 1]);
    // Compared exactly: the last value must be the goal itself, not a sum of steps with rounding
    // error.
    EXPECT_EQ(afValues.last(), 10.0f);
    EXPECT_FALSE(clTimer.bIsRunning());
    EXPECT_EQ(clTimer.fGetValue(), 10.0f);
}

TEST_F(CTransitionTimerTest, DeltaMovesDownAtItsRate)
{
    CTransitionTimer clTimer(0.1f, 10.0f);
    qint64 llReachedAt = -1;
    const qint64 llStart = m_clTime.llNowMs();
    QObject::connect(&clTimer, &CTransitionTimer::GoalReached,
                     [&](CTransitionTimer*, float) { llReachedAt = m_clTime.llNowMs() - llStart; });
    // The second argument is a rate per second without a sign: from 10 down to 0 at 5 takes 2 s,
    // with 5 reached after the first.
    clTimer.vStartDelta(0.0f, 5.0f);
    m_clTime.vAdvanceMs(1000);
    EXPECT_FLOAT_EQ(clTimer.fGetValue(), 5.0f);
    m_clTime.vAdvanceMs(2000);
    EXPECT_EQ(llReachedAt, 2000);
    EXPECT_EQ(clTimer.fGetValue(), 0.0f);
}

TEST_F(CTransitionTimerTest, ZeroTimeOrStartAtTheGoalFinishesAtOnce)
{
    struct SCase {
        const char* pcName;
        std::function<void(CTransitionTimer&)> fnStart;
        QStringList aclNames;
    };
    // Each timer begins at 1. Rows that end at 4 report the change and then the goal; the last two
    // find the value already at 1 and report only the goal. No row emits StartingChange.
    const std::vector<SCase> ast = {
        {"seconds 0", [](CTransitionTimer& r) { r.vStartDuration(4.0f, 0.0f); }, {"ValueChanged", "GoalReached"}},
        {"step -1", [](CTransitionTimer& r) { r.vStartDelta(4.0f, -1.0f); }, {"ValueChanged", "GoalReached"}},
        {"start = goal", [](CTransitionTimer& r) { r.vStartDuration(4.0f, 4.0f, 3.0f); }, {"ValueChanged", "GoalReached"}},
        {"already there", [](CTransitionTimer& r) { r.vStartDuration(1.0f, 0.0f); }, {"GoalReached"}},
        {"value already at the goal", [](CTransitionTimer& r) { r.vStartDuration(0.0f, 1.0f, 1.0f, 2.0f); },
         {"GoalReached"}},
    };
    for (const SCase& st : ast) {
        SCOPED_TRACE(st.pcName);
        CTransitionTimer clTimer(0.1f, 1.0f);
        CSignalRecorder clRec(&clTimer);
        st.fnStart(clTimer);
        QStringList aclNames;
        for (const QString& cl : clRec.clNames())
            aclNames.append(cl.section('(', 0, 0));
        EXPECT_EQ(aclNames, st.aclNames);
        EXPECT_FALSE(clTimer.bIsRunning());
        // The transition must finish inside the start call, leaving no countdown armed.
        EXPECT_EQ(m_clTime.iArmedCount(), 0);
    }
}

TEST_F(CTransitionTimerTest, ANewStartReplacesTheRunningTransition)
{
    CTransitionTimer clTimer(0.1f, 0.0f);
    clTimer.vStartDuration(10.0f, 2.0f);
    m_clTime.vAdvanceMs(1000);
    EXPECT_FLOAT_EQ(clTimer.fGetValue(), 5.0f);
    // Starts from the current 5, not from 0 or 10: one second at 1 per second gives 4. Had the old
    // transition gone on, the value would have risen.
    clTimer.vStartDelta(0.0f, 1.0f);
    m_clTime.vAdvanceMs(1000);
    EXPECT_FLOAT_EQ(clTimer.fGetValue(), 4.0f);
    EXPECT_EQ(clTimer.fGetGoal(), 0.0f);
    EXPECT_TRUE(clTimer.bIsRunning());
}

} // namespace
