// The road of a fix through real processes: a simulated receiver on a
// pseudo-terminal, fixrelay reading it, boardsim as the GPS driver, and the
// notifier in this process's event loop, woken by its socket notifier. Times
// are the host's (the relay stamps the records); the test waits for events,
// never for a fixed time, except to let a wrong extra signal show itself.
#include "core/BoardPath.h"
#include "notifiers/GPSNotifier.h"

#include "BoardRecord.h"
#include "QtApp.h"
#include "SimReceiver.h"
#include "StandIns.h"
#include "TextFile.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>

#include <ctime>
#include <map>
#include <sys/time.h>

using namespace TestSupport;
using GPSNotifier::CGPSNotifier;
using AStrings = std::vector<std::string>;

namespace {

std::string strRelayPath() { return strBinaryDir() + "/tools/fixrelay/fixrelay"; }

struct SNow {
    struct tm stUtc;
    int iHundredths;
};

SNow stNow()
{
    timeval tv;
    ::gettimeofday(&tv, nullptr);
    SNow st{};
    const time_t t = tv.tv_sec;
    gmtime_r(&t, &st.stUtc);
    st.iHundredths = static_cast<int>(tv.tv_usec / 10000);
    return st;
}

std::string strTimeOfDay(const SNow& st)
{
    char ac[16];
    std::snprintf(ac, sizeof ac, "%02d%02d%02d.%02d", st.stUtc.tm_hour, st.stUtc.tm_min, st.stUtc.tm_sec, st.iHundredths);
    return ac;
}

std::string strSentence(const std::string& strKind, const SNow& st)
{
    if (strKind == "GGA")
        return CSimReceiver::strSentence("GPGGA," + strTimeOfDay(st) + ",4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,");
    if (strKind == "VTG")
        return CSimReceiver::strSentence("GPVTG,054.7,T,034.4,M,005.5,N,010.2,K");
    char acDate[32];
    std::strftime(acDate, sizeof acDate, "%d,%m,%Y", &st.stUtc);
    return CSimReceiver::strSentence("GPZDA," + strTimeOfDay(st) + "," + acDate + ",00,00");
}

// The notifier's signals: counts per name and the times of the losses.
struct SEvents {
    explicit SEvents(CGPSNotifier& rcl)
    {
        clClock.start();
        QObject::connect(&rcl, &CGPSNotifier::NewGGA, [this] { ++aiCount["NewGGA"]; });
        QObject::connect(&rcl, &CGPSNotifier::NewVTG, [this] { ++aiCount["NewVTG"]; });
        QObject::connect(&rcl, &CGPSNotifier::NewZDA, [this] { ++aiCount["NewZDA"]; });
        const std::pair<const char*, void (CGPSNotifier::*)()> astLosses[] = {
            {"LostGGA", &CGPSNotifier::LostGGA}, {"LostVTG", &CGPSNotifier::LostVTG}, {"LostZDA", &CGPSNotifier::LostZDA}};
        for (const auto& st : astLosses) {
            const char* pcName = st.first;
            QObject::connect(&rcl, st.second, [this, pcName] {
                ++aiCount[pcName];
                aiLostAtMs[pcName].push_back(clClock.elapsed());
            });
        }
    }
    int iNew() { return aiCount["NewGGA"] + aiCount["NewVTG"] + aiCount["NewZDA"]; }

    QElapsedTimer clClock;
    std::map<std::string, int> aiCount;
    std::map<std::string, std::vector<qint64>> aiLostAtMs;
};

// Lets the loop run a while, so that a signal that should not come can.
void vSettle() { bRunEventsUntil([] { return false; }, 300); }

} // namespace

TEST(GPSNotifierScenario, ReceiverRelayDriverNotifier)
{
    CBoardRoot clRoot;
    CBoardSim clSim;
    ASSERT_TRUE(clSim.bReady());
    CSimReceiver clRx(B19200); // the relay's first speed
    ASSERT_TRUE(clRx.bOpen());
    CProcess clRelay(strRelayPath(), {"-n", clRx.strPort()});
    ASSERT_TRUE(clRelay.bWaitForOutput("Connected to port " + clRx.strPort()));

    rclCoreApp();
    CGPSNotifier& rclNotifier = GPSNotifier::clGPSNotifier();
    SEvents clEvents(rclNotifier);
    const std::string strConsolePath = BoardPath::strHostPath("/dev/console");

    // A fresh ZDA: its first readiness only sets the clock.
    const SNow stZda = stNow();
    ASSERT_TRUE(clRx.bSend(strSentence("ZDA", stZda)));
    ASSERT_TRUE(bRunEventsUntil([&] { return strReadFile(strConsolePath).find("$PVLT,Sync time using ZDA,was ") != std::string::npos; }))
        << strReadFile(strConsolePath);
    EXPECT_EQ(clEvents.iNew(), 0);
    char acSet[32];
    std::strftime(acSet, sizeof acSet, "%Y-%m-%d %H:%M:%S", &stZda.stUtc);
    const AStrings astrSets = astrBoardRecord("/sim/settimeofday settimeofday ");
    ASSERT_EQ(astrSets.size(), 1u);
    EXPECT_EQ(astrSets[0], "/sim/settimeofday settimeofday " + std::string(acSet) + "." +
                               std::to_string(stZda.iHundredths / 10) + std::to_string(stZda.iHundredths % 10) +
                               "0000 UTC");
    EXPECT_NE(strSimProperty("rtc.sets"), "0");

    // The first GGA after it also brings out that ZDA when it is still fresh.
    ASSERT_TRUE(clRx.bSend(strSentence("GGA", stNow())));
    ASSERT_TRUE(bRunEventsUntil([&] { return clEvents.aiCount["NewGGA"] == 1; }));
    vSettle();
    // Then every sentence gives exactly one signal of its kind.
    for (const char* pcKind : {"VTG", "GGA", "ZDA", "VTG", "GGA", "ZDA", "GGA"}) {
        std::map<std::string, int> aiWant = clEvents.aiCount;
        ++aiWant[std::string("New") + pcKind];
        ASSERT_TRUE(clRx.bSend(strSentence(pcKind, stNow())));
        ASSERT_TRUE(bRunEventsUntil([&] { return clEvents.aiCount[std::string("New") + pcKind] == aiWant[std::string("New") + pcKind]; }))
            << pcKind;
        vSettle();
        for (const char* pcName : {"NewGGA", "NewVTG", "NewZDA"})
            EXPECT_EQ(clEvents.aiCount[pcName], aiWant[pcName]) << "after a " << pcKind << ": " << pcName;
    }

    // The receiver falls silent: each kind is reported lost once per second.
    const int iNewBefore = clEvents.iNew();
    clEvents.aiLostAtMs.clear();
    ASSERT_TRUE(bRunEventsUntil([&] { return clEvents.aiLostAtMs["LostGGA"].size() >= 3; }, 8000));
    EXPECT_EQ(clEvents.iNew(), iNewBefore);
    for (const char* pcName : {"LostGGA", "LostVTG", "LostZDA"}) {
        const std::vector<qint64>& ai = clEvents.aiLostAtMs[pcName];
        EXPECT_GE(ai.size(), 2u) << pcName;
        for (size_t i = 1; i < ai.size(); ++i)
            EXPECT_GE(ai[i] - ai[i - 1], 900) << pcName; // one per tick of the 1 s timer
    }

    // GGA fixes return at 5 Hz: no more LostGGA, while VTG and ZDA stay lost.
    // (After 3 s of silence the relay hunts for the receiver's speed; the
    // receiver here talks at whatever speed the port has, so it is found at once.)
    QTimer clFixes;
    QObject::connect(&clFixes, &QTimer::timeout, [&clRx] {
        clRx.vSetSpeed(clRx.uiPortSpeed());
        clRx.bSend(strSentence("GGA", stNow()));
    });
    clFixes.start(200);
    const int iGgaBefore = clEvents.aiCount["NewGGA"];
    ASSERT_TRUE(bRunEventsUntil([&] { return clEvents.aiCount["NewGGA"] > iGgaBefore; }));
    const size_t uiLostGga = clEvents.aiLostAtMs["LostGGA"].size();
    const size_t uiLostVtg = clEvents.aiLostAtMs["LostVTG"].size();
    ASSERT_TRUE(bRunEventsUntil([&] { return clEvents.aiLostAtMs["LostVTG"].size() >= uiLostVtg + 2; }, 5000));
    clFixes.stop();
    EXPECT_EQ(clEvents.aiLostAtMs["LostGGA"].size(), uiLostGga);
    EXPECT_GE(clEvents.aiCount["NewGGA"], iGgaBefore + 3);
    EXPECT_EQ(clRelay.iStop(), -1); // ended by the signal
}
