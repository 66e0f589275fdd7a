// The kit's time source: the manual source's order of expiry, repeating and
// restarted countdowns, and the real source behind the same countdown.
#include "guikit/Countdown.h"
#include "guikit/ManualTimeSource.h"

#include "KitTestApp.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <memory>

namespace {

// Runs countdowns against two clocks. In the first three tests a manual source built on the stack
// supplies the time, so a countdown expires only inside vAdvanceMs and its handlers run before
// that call returns. The last test uses the real source, where expiry depends on Qt events being
// processed. A countdown is never handed its source, so each manual source is built before the
// first vStart that should run on it.
TEST(CManualTimeSourceTest, ExpiresDueCountdownsInTimeOrderWithTheClockAtTheirDueTime)
{
    CManualTimeSource clTime;
    QStringList aclLog;
    CCountdown clA, clB, clC, clRepeat;
    const qint64 llStart = clTime.llNowMs();
    auto fnLog = [&](const char* pc) { aclLog.append(QStringLiteral("%1@%2").arg(pc).arg(clTime.llNowMs() - llStart)); };
    QObject::connect(&clA, &CCountdown::Expired, [&]() { fnLog("A"); });
    QObject::connect(&clB, &CCountdown::Expired, [&]() { fnLog("B"); });
    QObject::connect(&clC, &CCountdown::Expired, [&]() { fnLog("C"); });
    QObject::connect(&clRepeat, &CCountdown::Expired, [&]() { fnLog("R"); });
    clRepeat.vSetSingleShot(false);

    clA.vStart(300);
    clB.vStart(100);
    clC.vStart(300); // same due time as A, armed later
    clRepeat.vStart(120);
    EXPECT_EQ(clB.iRemainingMs(), 100);
    // R falls due at 120 and again at 240, so a repeat counts from its previous due time. Handlers
    // read the due time from the clock, although the advance ends at 250.
    clTime.vAdvanceMs(250);
    EXPECT_EQ(aclLog, (QStringList{"B@100", "R@120", "R@240"}));
    EXPECT_FALSE(clB.bIsActive());
    EXPECT_TRUE(clRepeat.bIsActive());
    EXPECT_EQ(clTime.llNowMs() - llStart, 250);

    aclLog.clear();
    // This covers 250 to 350. A and C tie at 300 and expire in the order they were armed; R is
    // next due at 360, just outside.
    clTime.vAdvanceMs(100);
    EXPECT_EQ(aclLog, (QStringList{"A@300", "C@300"}));
    clRepeat.vStop();
    clTime.vAdvanceMs(1000);
    EXPECT_EQ(aclLog.size(), 2);
    EXPECT_EQ(clTime.iArmedCount(), 0);
}

TEST(CManualTimeSourceTest, RestartStopAndDestructionInsideAnAdvance)
{
    CManualTimeSource clTime;
    QStringList aclLog;
    CCountdown clFirst, clRestarted;
    auto pclDoomed = std::make_unique<CCountdown>();
    QObject::connect(&clRestarted, &CCountdown::Expired, [&]() { aclLog.append(QString::number(clTime.llNowMs())); });
    QObject::connect(pclDoomed.get(), &CCountdown::Expired, [&]() { aclLog.append("doomed"); });
    const qint64 llStart = clTime.llNowMs();
    clFirst.vStart(100);
    clRestarted.vStart(200);
    pclDoomed->vStart(120);
    // At 100 this moves clRestarted from 200 to 150, destroys the countdown due at 120 and rearms
    // itself with 0, so it expires again at 100. The size check keeps the second run from rearming
    // without end.
    QObject::connect(&clFirst, &CCountdown::Expired, [&]() {
        aclLog.append("first");
        if (aclLog.size() == 1) {
            clRestarted.vStart(50);
            pclDoomed.reset();
            clFirst.vStart(0);
        }
    });
    clTime.vAdvanceMs(1000);
    EXPECT_EQ(aclLog, (QStringList{"first", "first", QString::number(llStart + 150)}));
    EXPECT_EQ(clTime.iArmedCount(), 0);
}

TEST(CManualTimeSourceTest, CountdownsOutliveTheSourceStopped)
{
    CCountdown clCountdown;
    {
        CManualTimeSource clTime;
        clCountdown.vStart(100);
        EXPECT_TRUE(clCountdown.bIsActive());
    }
    // Destroying the source leaves the running countdown inactive, with -1 as its remaining time.
    EXPECT_FALSE(clCountdown.bIsActive());
    EXPECT_EQ(clCountdown.iRemainingMs(), -1);
}

TEST(CRealTimeSourceTest, SingleShotAndRepeatingOnTheEventLoop)
{
    ITimeSource* pclReal = ITimeSource::pclGetInstance();
    const qint64 llStart = pclReal->llNowMs();
    CCountdown clOnce, clRepeat;
    int iOnce = 0, iRepeat = 0;
    QObject::connect(&clOnce, &CCountdown::Expired, [&]() { ++iOnce; });
    QObject::connect(&clRepeat, &CCountdown::Expired, [&]() { ++iRepeat; });
    clRepeat.vSetSingleShot(false);
    clOnce.vStart(20);
    clRepeat.vStart(5);
    EXPECT_TRUE(clOnce.bIsActive());
    QElapsedTimer clGuard;
    clGuard.start();
    // The 5 s limit turns a missing expiry into failed expectations instead of a hang.
    while (!(iOnce == 1 && iRepeat >= 3) && clGuard.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(iOnce, 1);
    EXPECT_GE(iRepeat, 3);
    EXPECT_FALSE(clOnce.bIsActive());
    EXPECT_TRUE(clRepeat.bIsActive());
    EXPECT_GE(pclReal->llNowMs() - llStart, 20);
    clRepeat.vStop();
    const int iSeen = iRepeat;
    clGuard.restart();
    // 30 ms spans six periods of 5 ms, enough for a repeat that was still running to show.
    while (clGuard.elapsed() < 30)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    EXPECT_EQ(iRepeat, iSeen);
    EXPECT_EQ(iOnce, 1);
}

} // namespace
