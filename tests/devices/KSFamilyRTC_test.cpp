// The real-time clock through boardsim: set requests are recorded under the
// board root, never applied to the host, and read back as UTC.
#include "devices/BoardSimProtocol.h"
#include "devices/KSFamilyRTC.h"

#include "BoardRoot.h"
#include "StandIns.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

using TestSupport::CBoardRoot;
using TestSupport::CBoardSim;

namespace {

struct tm stTime(int iYear, int iMon, int iMday, int iHour, int iMin, int iSec)
{
    struct tm st{};
    st.tm_year = iYear - 1900;
    st.tm_mon = iMon - 1;
    st.tm_mday = iMday;
    st.tm_hour = iHour;
    st.tm_min = iMin;
    st.tm_sec = iSec;
    const time_t t = ::timegm(&st); // fills day of week and of year
    gmtime_r(&t, &st);
    return st;
}

std::string strRecorded()
{
    std::ifstream clIn(BoardSimProtocol::strRecordFile("rtc0.log"));
    std::string strAll, strLine;
    while (std::getline(clIn, strLine))
        strAll += strLine + "\n";
    return strAll;
}

} // namespace

TEST(KSFamilyRTC, SetIsRecordedAndReadBackAsUtc)
{
    CBoardRoot clRoot;
    CBoardSim clSim;
    ASSERT_TRUE(clSim.bReady());
    // Five hours east of UTC: local rules would move the clock's time.
    ::setenv("TZ", "XYZ-5", 1);
    ::tzset();

    const struct tm stSet = stTime(2024, 3, 1, 12, 34, 56);
    ASSERT_TRUE(KSFamily::RTC::bSetTime(&stSet));
    EXPECT_EQ(strRecorded(), "RTC_SET_TIME 2024-03-01 12:34:56 wday=5 yday=60\n");

    struct tm stSetCopy = stSet;
    const time_t tExpected = ::timegm(&stSetCopy);
    const time_t tRead = KSFamily::RTC::tGetTime();
    EXPECT_GE(tRead, tExpected);
    EXPECT_LE(tRead, tExpected + 2);

    const struct tm stRead = KSFamily::RTC::stGetTime();
    EXPECT_EQ(stRead.tm_year, 124);
    EXPECT_EQ(stRead.tm_mon, 2);
    EXPECT_EQ(stRead.tm_mday, 1);
    EXPECT_EQ(stRead.tm_hour, 12);
    EXPECT_EQ(stRead.tm_wday, 5);
    EXPECT_EQ(stRead.tm_yday, 60);

    // A time the clock cannot hold is refused and not recorded.
    struct tm stBad = stSet;
    stBad.tm_mon = 12;
    EXPECT_FALSE(KSFamily::RTC::bSetTime(&stBad));
    EXPECT_EQ(strRecorded(), "RTC_SET_TIME 2024-03-01 12:34:56 wday=5 yday=60\n");
    EXPECT_EQ(CBoardSim::strCommand("get rtc.sets"), "ok 1");
}

TEST(KSFamilyRTC, WithoutTheClockEverythingFails)
{
    CBoardRoot clRoot;
    struct tm st = stTime(2024, 3, 1, 0, 0, 0);
    EXPECT_FALSE(KSFamily::RTC::bSetTime(&st));
    EXPECT_FALSE(KSFamily::RTC::bGetTime(&st));
    EXPECT_EQ(st.tm_year, 124); // untouched
    const struct tm stZero = KSFamily::RTC::stGetTime();
    EXPECT_EQ(stZero.tm_year + stZero.tm_mday + stZero.tm_hour + stZero.tm_yday, 0);
    EXPECT_EQ(KSFamily::RTC::tGetTime(), -1);
}
