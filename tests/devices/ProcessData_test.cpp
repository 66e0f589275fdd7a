/*
 * Sends NMEA sentences through bProcessNMEAString() and checks which of them become driver
 * records, with what period and what fix quality. The fixture writes through the control node of
 * boardsim's GPS driver and fetches the records back through the read node. The code under test
 * keeps its interval series and its hold-back between calls, so SetUp() resets it and starts a
 * fake clock before each test. The sentence builders add the checksum, so a refusal can be tied to
 * the content. The last test runs with nothing behind the nodes.
 */
#include "devices/ProcessData.h"

#include "core/TimeStuff.h"
#include "devices/DecodeNMEA.h"
#include "devices/DeviceNode.h"

#include "SimReceiver.h"
#include "StandIns.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <string>

namespace {

using TestSupport::CSimReceiver;

// 2024-03-11 12:00:00 UTC
constexpr int32_t I_NOW = 1710158400;

// "$" body "*hh" as the sentence buffer hands it on.
std::string strChecked(const std::string& strBody)
{
    // Cuts off the two characters of the line end. They have to go, because the strict checksum
    // test accepts nothing after the two hex digits.
    const std::string str = CSimReceiver::strSentence(strBody);
    return str.substr(0, str.size() - 2);
}

// GGA with the time of day in hundredths of a second and the fix quality.
std::string strGGA(int iHundredths, int iQuality = 1)
{
    // For example 4531900 hundredths: / 360000 = 12 hours, / 6000 % 60 = 35 minutes, / 100 % 60 =
    // 19 seconds, giving 123519.00.
    char ac[128];
    std::snprintf(ac, sizeof ac, "GPGGA,%02d%02d%02d.%02d,4807.038,N,01131.000,E,%d,08,0.9,545.4,M,46.9,M,,",
                  iHundredths / 360000, iHundredths / 6000 % 60, iHundredths / 100 % 60, iHundredths % 100, iQuality);
    return strChecked(ac);
}

// The date is fixed, so the distance between two sentences is just the difference of their seconds
// of the day, which must stay below 86400.
std::string strZDA(int iSecondOfDay)
{
    char ac[64];
    std::snprintf(ac, sizeof ac, "GPZDA,%02d%02d%02d.00,11,03,2024,00,00", iSecondOfDay / 3600, iSecondOfDay / 60 % 60,
                  iSecondOfDay % 60);
    return strChecked(ac);
}

// Carries no time of its own, so the same text can be sent again and again as new records.
const std::string S_VTG = "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48";

// Records go to boardsim's GPS driver and are fetched back from its read node.
class ProcessDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_clSim.bReady());
        ProcessData::vResetState();
        DecodeNMEA::vResetState();
        TimeStuff::bUseFakeTime = true;
        TimeStuff::stFakeTime = {I_NOW, 0};
        m_pclControl = KSFamily::pclOpenDeviceNode("/dev/ksgps_ctl", O_RDWR);
        m_pclReader = KSFamily::pclOpenDeviceNode("/dev/ksgps", O_RDONLY);
        ASSERT_TRUE(m_pclControl && m_pclReader);
    }
    // The switch is global and would otherwise leave later tests, also those outside this fixture,
    // on a stopped clock.
    void TearDown() override { TimeStuff::bUseFakeTime = false; }

    bool bProcess(const std::string& strSentence)
    {
        return ProcessData::bProcessNMEAString(m_pclControl.get(), strSentence);
    }
    // The record type has to be the one the request fills. It starts zeroed, so a failed request
    // is reported and hands back a record of zeros.
    template <class TRecord>
    TRecord stFetch(uint32_t uiRequest)
    {
        TRecord st{};
        EXPECT_EQ(m_pclReader->iIoctl(uiRequest, &st), 0);
        return st;
    }
    KS_SGGA stGGA() { return stFetch<KS_SGGA>(KSGPS_IOCG_GETLOCATION); }
    // Skips the three characters "ok " before the number. std::stoi throws if no number follows,
    // which ends the test as failed.
    int iStored() { return std::stoi(TestSupport::CBoardSim::strCommand("get gps.records").substr(3)); }
    void vAdvance(double dSeconds) { TimeStuff::stFakeTime = TimeStuff::operator+(TimeStuff::stFakeTime, dSeconds); }

    TestSupport::CBoardRoot m_clRoot;
    TestSupport::CBoardSim m_clSim;
    std::unique_ptr<KSFamily::CDeviceNode> m_pclControl;
    std::unique_ptr<KSFamily::CDeviceNode> m_pclReader;
};

TEST_F(ProcessDataTest, StrictChecksum)
{
    struct SCase {
        std::string strSentence;
        bool bAccepted;
    };
    // Exactly two hex digits must end the text, in either case. The checksum is the XOR of the
    // characters between $ and *, so for the single letter J it is its own code, 4A.
    const SCase ast[] = {
        {"$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48", true},
        {"$J*4a", true},
        {"$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K", false}, // passes the buffer, not this
        {"$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*49", false},
        {"GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48", false},
        {"$J*4", false},
        {"$J*4A0", false},
        {"$J*4G", false},
        {"$J* A", false},
        {"", false},
        {"*", false},
    };
    for (const SCase& rst : ast)
        EXPECT_EQ(ProcessData::bHasValidChecksum(rst.strSentence), rst.bAccepted) << rst.strSentence;
}

TEST_F(ProcessDataTest, OnlyValidGpsTalkerRecordsReachTheDriver)
{
    EXPECT_TRUE(bProcess(strGGA(4531900)));
    EXPECT_TRUE(bProcess(S_VTG));
    EXPECT_TRUE(bProcess(strZDA(45319)));
    EXPECT_EQ(iStored(), 3);

    // Several rows have a correct checksum, so they are refused for their talker, type or fields.
    // The count of 3 afterwards shows that none was stored.
    const std::string astrRefused[] = {
        "$GNGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*59", // another talker
        strChecked("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W"),
        "$GPGGA*56",                                                       // one field
        "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*48", // wrong checksum
        "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,",    // none
        "$GPGGA,,,,,,0,00,,,M,,M,,*66",                                    // no fix
        "$GPZDA,,,,,,*48",                                                 // no date
    };
    for (const std::string& str : astrRefused)
        EXPECT_FALSE(bProcess(str)) << str;
    EXPECT_EQ(iStored(), 3);
    const KS_SGGA st = stGGA();
    EXPECT_EQ(st.ucValid, 1);
    // The first GGA is still the one held: 48 degrees and 7.038 minutes is 48 + 7.038 / 60 =
    // 48.1173.
    EXPECT_NEAR(st.dLatitude, 48.1173, 1e-12);
}

TEST_F(ProcessDataTest, PeriodOnceFiveIntervalsAreHeld)
{
    // 5 Hz: the first interval is measured from zero (huge), the next four
    // fill the series to four samples; the sixth record has the period.
    for (int i = 0; i < 8; ++i) {
        // Twenty hundredths are 200 ms. Records 0 to 4 have no period yet, and record 5 is the
        // first to carry one.
        ASSERT_TRUE(bProcess(strGGA(4531900 + 20 * i)));
        EXPECT_EQ(stGGA().iPeriodMs, i < 5 ? I_PERIOD_UNKNOWN : 199) << "record " << i;
    }
    // A sentence that gives no valid record leaves the series alone.
    EXPECT_FALSE(bProcess("$GPGGA,,,,,,0,00,,,M,,M,,*66"));
    // Follows record 7 by the usual 200 ms. Had the refused sentence entered the series or emptied
    // it, the period would change here.
    ASSERT_TRUE(bProcess(strGGA(4531900 + 20 * 8)));
    EXPECT_EQ(stGGA().iPeriodMs, 199);

    // Course records are timed by their arrival.
    for (int i = 0; i < 6; ++i) {
        // The clock moves on after each record, so the six arrive one second apart and the last
        // one has the period.
        ASSERT_TRUE(bProcess(S_VTG));
        vAdvance(1.0);
    }
    EXPECT_EQ(stFetch<KS_SVTG>(KSGPS_IOCG_GETVTG).iPeriodMs, 1000);
}

TEST_F(ProcessDataTest, GapOfTenSecondsStartsTheMeasurementAgain)
{
    // Six records, 45319 to 45324, are just enough for a period.
    for (int iSecond = 45319; iSecond <= 45324; ++iSecond)
        ASSERT_TRUE(bProcess(strZDA(iSecond)));
    EXPECT_EQ(stFetch<KS_SZDA>(KSGPS_IOCG_GETZDA).iPeriodMs, 1000);
    ASSERT_TRUE(bProcess(strZDA(45333))); // 9 s later: still measured
    // The single interval of 9 s among those of one second leaves the period at 1000.
    EXPECT_EQ(stFetch<KS_SZDA>(KSGPS_IOCG_GETZDA).iPeriodMs, 1000);
    ASSERT_TRUE(bProcess(strZDA(45343))); // 10 s later: the series is emptied
    EXPECT_EQ(stFetch<KS_SZDA>(KSGPS_IOCG_GETZDA).iPeriodMs, I_PERIOD_UNKNOWN);
    // Counting from 45343, these four records give four intervals; the fifth comes with 45348.
    for (int iSecond = 45344; iSecond <= 45347; ++iSecond)
        ASSERT_TRUE(bProcess(strZDA(iSecond)));
    EXPECT_EQ(stFetch<KS_SZDA>(KSGPS_IOCG_GETZDA).iPeriodMs, I_PERIOD_UNKNOWN); // four samples
    ASSERT_TRUE(bProcess(strZDA(45348)));
    EXPECT_EQ(stFetch<KS_SZDA>(KSGPS_IOCG_GETZDA).iPeriodMs, 1000);

    // A clock that jumps back far is a gap too.
    ASSERT_TRUE(bProcess(strChecked("GPZDA,000000.00,01,01,1980,00,00")));
    EXPECT_EQ(stFetch<KS_SZDA>(KSGPS_IOCG_GETZDA).iPeriodMs, I_PERIOD_UNKNOWN);
}

TEST_F(ProcessDataTest, JSeriesCorrectedFixesAreHeldBackForTwoMinutes)
{
    // Set before the first fix, because the type is asked for once and then kept. The reply may
    // hold more than "ok", so two characters are compared.
    ASSERT_EQ(TestSupport::CBoardSim::strCommand("set gps.receiver_type 5").substr(0, 2), "ok");
    int iTime = 4000000;
    // The sentence time moves by one second whatever dSeconds is. The two minutes are therefore
    // measured on the fake clock and not on the time in the sentence.
    const auto iQualityAfter = [&](int iQuality, double dSeconds) {
        vAdvance(dSeconds);
        iTime += 100;
        EXPECT_TRUE(bProcess(strGGA(iTime, iQuality)));
        return stGGA().iQuality;
    };
    EXPECT_EQ(iQualityAfter(2, 0.0), 1);
    EXPECT_EQ(iQualityAfter(4, 100.0), 1);
    // A fix without corrections restarts the two minutes.
    EXPECT_EQ(iQualityAfter(1, 10.0), 1);
    EXPECT_EQ(iQualityAfter(2, 1.0), 1);
    // 119 s after the first corrected fix the quality is still reported as 1. Another 1.5 s makes
    // it 120.5 s, and the 2 gets through.
    EXPECT_EQ(iQualityAfter(2, 119.0), 1);
    EXPECT_EQ(iQualityAfter(2, 1.5), 2);
    // Once released, it stays released.
    EXPECT_EQ(iQualityAfter(1, 1.0), 1);
    EXPECT_EQ(iQualityAfter(2, 1.0), 2);

    // The receiver type is asked once only.
    ASSERT_EQ(TestSupport::CBoardSim::strCommand("set gps.receiver_type 5").substr(0, 2), "ok");
    // Quality 5 passes as it is, so after the release the value is handed on and not set to a
    // fixed one.
    EXPECT_EQ(iQualityAfter(5, 1.0), 5);
}

TEST_F(ProcessDataTest, OtherReceiversPassCorrectedFixesUnchanged)
{
    // With this type the very first corrected fix keeps its quality, without the two minutes.
    ASSERT_EQ(TestSupport::CBoardSim::strCommand("set gps.receiver_type 4").substr(0, 2), "ok");
    EXPECT_TRUE(bProcess(strGGA(4531900, 2)));
    EXPECT_EQ(stGGA().iQuality, 2);
}

TEST(ProcessDataWithoutDriver, RecordsAreDecodedAndTheAdjustmentStaysOff)
{
    TestSupport::CBoardRoot clRoot; // nothing serves the nodes
    ProcessData::vResetState();
    testing::internal::CaptureStderr();
    // Decoding needs no driver. The adjustment then tries to ask for the receiver type, and the
    // failed open leaves its message on stderr.
    KS_SGGA st = DecodeNMEA::stDecodeGGA(CTStringOps::clSplit(strGGA(4531900, 2), ","));
    ProcessData::vAdjustDifferntial(st);
    // rfind() with position 0 looks at the start of the text alone, so the reason after the colon
    // is left open.
    EXPECT_EQ(testing::internal::GetCapturedStderr().rfind("open(/dev/ksgps): ", 0), 0u);
    EXPECT_EQ(st.iQuality, 2);
    // True even with a null node: the result says that the sentence gave a valid record, not that
    // a driver stored it.
    EXPECT_TRUE(ProcessData::bProcessNMEAString(nullptr, strGGA(4531900, 2)));
}

} // namespace
