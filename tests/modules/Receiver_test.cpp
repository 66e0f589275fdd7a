/*
 * Feeds NMEA sentences to a GPS receiver class through an in-memory port and checks the fix,
 * speed, date, satellite and error values it then reports. The fixture queues text in the port,
 * iReadSentence takes one sentence from it, and the getters are compared with numbers worked out
 * by hand. A result of 301 means that a sentence was taken, 300 that none was; the type is
 * reported separately, so 301 can come with I_TYPE_NONE. State carries over between reads on one
 * receiver, so cases that need a clean start build their own.
 */
#include "modules/Receiver.h"

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "FakeClock.h"
#include "MemoryComPort.h"

namespace {

// "$" + body + "*hh\r\n".
std::string clSentence(const std::string& clBody)
{
    // The checksum is the XOR of the characters between "$" and "*", both left out. The cast to
    // unsigned char keeps sign bits out, so the value stays within 0xFF and two digits with the
    // terminator fit acSum.
    unsigned uc = 0;
    for (char c : clBody)
        uc ^= static_cast<unsigned char>(c);
    char acSum[4];
    std::snprintf(acSum, sizeof acSum, "%02X", uc);
    return "$" + clBody + "*" + acSum + "\r\n";
}

// The classic example fix, near Munich (every fix here stays in UTM zone 32).
const char* const PC_GGA = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";

class CTestReceiver : public CReceiver {
public:
    using CReceiver::CReceiver;
    // Sum of the milliseconds asked for through vWait. The override returns at once, so a test can
    // check how long the receiver meant to wait without spending that time.
    int m_iWaited = 0;

protected:
    void vWait(int iMs) override { m_iWaited += iMs; }
};

class Receiver : public ::testing::Test {
protected:
    // One sentence through the port: result and type.
    int iRead(const std::string& clText, int* piType = nullptr)
    {
        m_clPort.vReceive(clText);
        int iType = -1;
        const int iResult = m_clReceiver.iReadSentence(&iType);
        if (piType)
            *piType = iType;
        return iResult;
    }

    TestSupport::CFakeClock m_clClock;
    TestSupport::CMemoryComPort m_clPort;
    CTestReceiver m_clReceiver{&m_clPort};
};

} // namespace

TEST_F(Receiver, GGAFix)
{
    int iType = -1;
    EXPECT_EQ(iRead(PC_GGA, &iType), 301);
    EXPECT_EQ(iType, CInterpretGPS::I_TYPE_GGA);
    // Held by reference and looked at again after the second sentence below, so clGetFix has to
    // hand out the receiver's own fix and not a copy.
    const CGPSPosition& clFix = m_clReceiver.clGetFix();
    // 4807.038 is degrees and minutes run together: 48 + 7.038 / 60 = 48.1173. Likewise 01131.000
    // is 11 + 31 / 60 = 11.516667, with three digits for the degrees.
    EXPECT_NEAR(clFix.dGetLatitude(), 48.1173, 1e-6);
    EXPECT_NEAR(clFix.dGetLongitude(), 11.516667, 1e-6);
    EXPECT_EQ(clFix.iDiffStatus, 1);
    EXPECT_EQ(clFix.iDifferential, 0);
    EXPECT_EQ(clFix.iSatellites, 8);
    EXPECT_DOUBLE_EQ(clFix.dHDOP, 0.9);
    EXPECT_FLOAT_EQ(clFix.fAltitude, 545.4f);
    EXPECT_EQ(clFix.iMsOfDay, (12 * 3600 + 35 * 60 + 19) * 1000);
    EXPECT_EQ(clFix.iDiffAge, 99999);
    EXPECT_EQ(clFix.iReportedDiffAge, -1);
    EXPECT_EQ(clFix.iYYDDD, TimeStuff::iToYYDDD(TimeStuff::rstCurrentTime()));
    EXPECT_STREQ(m_clReceiver.pcGetLastSentence(), PC_GGA);

    // Differential, with the age of the corrections and the station.
    EXPECT_EQ(iRead(clSentence("GPGGA,123520.00,4807.038,N,01131.000,E,2,09,1.0,545.4,M,46.9,M,3,0123")), 301);
    EXPECT_EQ(clFix.iDiffStatus, 2);
    // iDiffStatus keeps the quality field as sent, while iDifferential is the yes or no drawn from
    // it: 0 for quality 1 above, 1 for quality 2 here.
    EXPECT_EQ(clFix.iDifferential, 1);
    EXPECT_EQ(clFix.iDiffAge, 3);
    EXPECT_EQ(m_clReceiver.iGetDiffAge(), 3);
    EXPECT_STREQ(m_clReceiver.pcGetStationId(), "0123");
    EXPECT_EQ(m_clReceiver.iGetStationNumber(), 123);
    EXPECT_EQ(m_clReceiver.iCheckDifferential(), 0);
}

TEST_F(Receiver, Checksums)
{
    struct SCase {
        const char* pcSentence;
        int iExpected;
    };
    // Expected 0 means that the checksum matches, 1 that it does not or cannot be read. A match
    // needs no line end, as the second and third rows show. In "$A*41" the body is one character,
    // so its own code 0x41 is the sum.
    const SCase astCases[] = {
        {"$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n", 0},
        {"$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48", 0},
        {"$A*41", 0},
        {"$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*4a", 1}, // lower case
        {"$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*49", 1},
        {"$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K", 1},    // no "*"
        {"$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*4", 1},  // one digit
        {"GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48", 1},  // no "$"
        {"", 1},
    };
    for (const SCase& st : astCases) {
        SCOPED_TRACE(st.pcSentence);
        EXPECT_EQ(CReceiver::iTestChecksum(st.pcSentence), st.iExpected);
    }
    EXPECT_EQ(CReceiver::iTestChecksum(nullptr), 1);

    char acOut[8];
    CReceiver::iAppendChecksum(acOut, "A", 1);
    EXPECT_STREQ(acOut, "*41\r\n");
    CReceiver::iAppendChecksum(acOut, "AA", 2);
    EXPECT_STREQ(acOut, "*00\r\n");
}

TEST_F(Receiver, RefusedSentencesLeaveTheFixAlone)
{
    ASSERT_EQ(iRead(PC_GGA), 301);
    // A copy, since a reference would follow the receiver's fix and be compared with itself below.
    const CGPSPosition clBefore = m_clReceiver.clGetFix();
    // An array and not a pointer, so that sizeof counts past the embedded NUL. The last row builds
    // its string with that length, less the terminator; built from a pointer, it would end at the
    // first NUL.
    static const char PC_WITH_NUL[] = "$GPGGA,123521\0,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";
    struct SCase {
        const char* pcName;
        std::string clText;
    };
    // Rows built with clSentence have a matching checksum, so it is their content that gets them
    // refused. Most carry the time 123521, two seconds after the accepted fix: had one been taken,
    // iMsOfDay would differ even where the position is the same. An altitude of 1 with 400 zeros
    // is beyond the range of a double, and a normal GGA has 14 commas, not 17.
    const SCase astCases[] = {
        {"bad checksum", "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*48\r\n"},
        {"lower-case checksum", "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*4a\r\n"},
        {"no checksum", "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,\r\n"},
        {"quality 0", clSentence("GPGGA,123521,4807.038,N,01131.000,E,0,08,0.9,545.4,M,46.9,M,,")},
        {"hemisphere X", clSentence("GPGGA,123521,4807.038,X,01131.000,E,1,08,0.9,545.4,M,46.9,M,,")},
        {"hemisphere W twice", clSentence("GPGGA,123521,4807.038,N,01131.000,WW,1,08,0.9,545.4,M,46.9,M,,")},
        {"empty latitude", clSentence("GPGGA,123521,,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,")},
        {"empty time", clSentence("GPGGA,,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,")},
        {"empty quality", clSentence("GPGGA,123521,4807.038,N,01131.000,E,,08,0.9,545.4,M,46.9,M,,")},
        {"letters in a number", clSentence("GPGGA,123521,48O7.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,")},
        {"minutes of 60", clSentence("GPGGA,123521,4860.000,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,")},
        {"latitude 91", clSentence("GPGGA,123521,9100.000,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,")},
        {"longitude 180", clSentence("GPGGA,123521,4807.038,N,18000.000,E,1,08,0.9,545.4,M,46.9,M,,")},
        {"negative latitude field", clSentence("GPGGA,123521,-4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,")},
        {"time past the day", clSentence("GPGGA,240000.5,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,")},
        {"time of 61 minutes", clSentence("GPGGA,126100,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,")},
        {"exponent", clSentence("GPGGA,123521,4.807e3,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,")},
        {"nan altitude", clSentence("GPGGA,123521,4807.038,N,01131.000,E,1,08,0.9,nan,M,46.9,M,,")},
        {"huge altitude", clSentence("GPGGA,123521,4807.038,N,01131.000,E,1,08,0.9,1" + std::string(400, '0') +
                                     ",M,46.9,M,,")},
        {"17 commas", clSentence("GPGGA,123521,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,,,,")},
        {"truncated", "$GPGGA,123521,4807.0"},
        {"cut at the checksum", "$GPGGA,123521,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*\r\n"},
        {"over-long", "$GPGGA," + std::string(5000, '1') + "*00\r\n"},
        {"empty", "\r\n"},
        {"nul bytes", std::string(PC_WITH_NUL, sizeof PC_WITH_NUL - 1)},
    };
    for (const SCase& st : astCases) {
        SCOPED_TRACE(st.pcName);
        int iType = -1;
        const int iResult = iRead(st.clText, &iType);
        // Either no sentence, or one that is not taken as a GGA.
        if (iResult == 301) {
            EXPECT_EQ(iType, CInterpretGPS::I_TYPE_NONE);
        } else {
            EXPECT_EQ(iResult, 300);
        }
        const CGPSPosition& clFix = m_clReceiver.clGetFix();
        // Compared exactly and not within a tolerance, because the stored values must be
        // untouched, not worked out again with nearly the same result.
        EXPECT_EQ(clFix.dEasting, clBefore.dEasting);
        EXPECT_EQ(clFix.dNorthing, clBefore.dNorthing);
        EXPECT_EQ(clFix.iMsOfDay, clBefore.iMsOfDay);
        EXPECT_EQ(clFix.iDiffStatus, clBefore.iDiffStatus);
        EXPECT_EQ(clFix.fAltitude, clBefore.fAltitude);
        // Whatever was left of it is gone once the next good sentence is read.
        m_clReceiver.vRestart();
    }
    EXPECT_EQ(iRead(PC_GGA), 301);
}

TEST_F(Receiver, QualityZeroAndHemisphereXFail)
{
    int iType = -1;
    EXPECT_EQ(iRead(clSentence("GPGGA,123519,4807.038,N,01131.000,E,0,08,0.9,545.4,M,46.9,M,,"), &iType), 300);
    EXPECT_EQ(iType, 0);
    EXPECT_EQ(iRead(clSentence("GPGGA,123519,4807.038,X,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"), &iType), 300);
    EXPECT_EQ(iType, 0);
}

TEST_F(Receiver, VTGAfterNoise)
{
    int iType = -1;
    EXPECT_EQ(iRead("x7" + clSentence("GPVTG,054.7,T,034.4,M,005.5,N,010.2,K,D"), &iType), 301);
    EXPECT_EQ(iType, CInterpretGPS::I_TYPE_VTG);
    EXPECT_TRUE(m_clReceiver.bHaveCourse());
    EXPECT_DOUBLE_EQ(m_clReceiver.dGetCourse(), 54.7);
    EXPECT_TRUE(m_clReceiver.bHaveSpeedKmh());
    EXPECT_DOUBLE_EQ(m_clReceiver.dGetSpeedKmh(), 10.2);
    EXPECT_NEAR(m_clReceiver.dGetVTGSpeed(), 2.8333, 1e-4);
    EXPECT_TRUE(m_clReceiver.bIsDifferentialMode());

    // Empty fields, a course without "T" and a negative speed give nothing.
    EXPECT_EQ(iRead(clSentence("GPVTG,054.7,M,,,,,-3,K,A"), &iType), 301);
    // The sentence still counts as a VTG, yet the 54.7 and 10.2 of the one before must not linger:
    // a VTG replaces course and speed even when it has nothing usable to put in their place.
    EXPECT_FALSE(m_clReceiver.bHaveCourse());
    EXPECT_FALSE(m_clReceiver.bHaveSpeedKmh());
    EXPECT_FALSE(m_clReceiver.bIsDifferentialMode());
}

TEST_F(Receiver, CycleBaud)
{
    std::vector<int> clRates;
    for (int i = 0; i < 3; ++i) {
        m_clReceiver.vCycleBaud();
        clRates.push_back(m_clPort.iGetBaudRate());
    }
    // Three steps visit 4800, 19200 and 9600 in this order. 38400 is none of them, and the step
    // from there goes to 9600, so a foreign rate leads back into the cycle.
    EXPECT_EQ(clRates, std::vector<int>({4800, 19200, 9600}));
    m_clPort.iSetBaudRate(38400);
    m_clReceiver.vCycleBaud();
    EXPECT_EQ(m_clPort.iGetBaudRate(), 9600);
}

TEST_F(Receiver, DateFollowsTheReceiverOverMidnight)
{
    // 2011-01-24 23:59:59.8 UTC on the clock.
    TimeStuff::stFakeTime = {1295913599, 800000};
    ASSERT_EQ(iRead(clSentence("GPGGA,235959.5,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,")), 301);
    EXPECT_EQ(m_clReceiver.clGetFix().iYYDDD, 11024);
    // The receiver has passed midnight, the clock not yet.
    TestSupport::CFakeClock::vAdvanceMs(100);
    // The clock now reads 23:59:59.9 on the 24th and the receiver 00:00:00.5. Joining the clock's
    // date to the receiver's time would put the fix almost a day in the past, so the date has to
    // move on by one.
    ASSERT_EQ(iRead(clSentence("GPGGA,000000.5,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,")), 301);
    EXPECT_EQ(m_clReceiver.clGetFix().iYYDDD, 11025);
    // Both past midnight.
    TestSupport::CFakeClock::vAdvanceMs(1000);
    ASSERT_EQ(iRead(clSentence("GPGGA,000001.5,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,")), 301);
    EXPECT_EQ(m_clReceiver.clGetFix().iYYDDD, 11025);

    // The clock ahead of the receiver at midnight: the date goes back.
    CTestReceiver clOther(&m_clPort);
    TimeStuff::stFakeTime = {1295913599, 0};
    m_clPort.vReceive(clSentence("GPGGA,235958.0,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"));
    int iType = 0;
    ASSERT_EQ(clOther.iReadSentence(&iType), 301);
    TimeStuff::stFakeTime = {1295913601, 0};
    m_clPort.vReceive(clSentence("GPGGA,235959.0,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"));
    ASSERT_EQ(clOther.iReadSentence(&iType), 301);
    // The clock stands at 00:00:01 on the 25th while the receiver says 23:59:59, two seconds
    // behind it and still on the 24th.
    EXPECT_EQ(clOther.clGetFix().iYYDDD, 11024);
}

TEST_F(Receiver, FixIntervalsDistanceAndDerivedSpeed)
{
    // One fix a second, 10 m apart northward (0.0054 minutes of latitude).
    const char* const apcLat[] = {"4807.0000", "4807.0054", "4807.0108", "4807.0162"};
    // A minute of latitude is about 1852 m, so 0.0054 of it is 10 m. Four fixes make three steps,
    // hence 30 m in total and 10 m/s, which is 36 km/h.
    for (int i = 0; i < 4; ++i) {
        char acBody[128];
        std::snprintf(acBody, sizeof acBody, "GPGGA,12000%d.0,%s,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,", i,
                      apcLat[i]);
        ASSERT_EQ(iRead(clSentence(acBody)), 301);
    }
    EXPECT_EQ(m_clReceiver.iGetFixInterval(), 1000);
    EXPECT_NEAR(m_clReceiver.dGetDistance(), 30.0, 0.1);
    EXPECT_NEAR(m_clReceiver.dGetDerivedSpeed(), 36.0, 0.1);

    // A jump of about a kilometre adds nothing and keeps the previous fix.
    const double dNorthingBefore = m_clReceiver.clGetPreviousFix().dNorthing;
    ASSERT_EQ(iRead(clSentence("GPGGA,120004.0,4807.5500,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,")), 301);
    EXPECT_NEAR(m_clReceiver.dGetDistance(), 30.0, 0.1);
    EXPECT_EQ(m_clReceiver.clGetPreviousFix().dNorthing, dNorthingBefore);

    // While a VTG speed is held, no speed is derived (10 m in 0.5 s from the
    // fix before the jump would be 72 km/h).
    ASSERT_EQ(iRead(clSentence("GPVTG,000.0,T,,,,,5.0,K")), 301);
    ASSERT_EQ(iRead(clSentence("GPGGA,120003.5,4807.0216,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,")), 301);
    // 30 m from before plus 10 m from 4807.0162 to 4807.0216: the step is measured from the fix
    // before the jump, not from the jump itself.
    EXPECT_NEAR(m_clReceiver.dGetDistance(), 40.0, 0.1);
    EXPECT_NEAR(m_clReceiver.dGetDerivedSpeed(), 36.0, 0.1);
}

TEST_F(Receiver, RREErrorEstimates)
{
    struct SCase {
        const char* pcName;
        std::string clBody;
        bool bStored;
        // Values expected in the fix, not the fields as sent: with four satellites 16.0 and 9.0
        // give 4.0 and 3.0, with two satellites 4.0 and 9.0 give 2.0 and 4.5. The vertical field
        // is the same in both, so the result depends on more than that field.
        double dHorizontal, dVertical;
    };
    // Each satellite takes 10 characters; the two estimates follow them.
    const SCase astCases[] = {
        {"four satellites", "GPRRE,04,01,+000.1,02,-000.2,03,+000.3,04,-000.1,0016.0,0009.0", true, 4.0, 3.0},
        {"two satellites", "GPRRE,02,01,+000.1,02,-000.2,0004.0,0009.0", true, 2.0, 4.5},
        {"no satellites", "GPRRE,00,0004.0,0009.0", false, 0.0, 0.0},
        {"count missing", "GPRRE,,0004.0,0009.0", false, 0.0, 0.0},
        {"negative count", "GPRRE,-1,0004.0,0009.0", false, 0.0, 0.0},
        {"offsets beyond the sentence", "GPRRE,09,01,+000.1", false, 0.0, 0.0},
        {"huge count", "GPRRE,2147483647,1", false, 0.0, 0.0},
        {"negative estimate", "GPRRE,02,01,+000.1,02,-000.2,-004.0,0009.0", false, 0.0, 0.0},
    };
    // The place of the estimates follows from the count, so a wrong count points outside the
    // sentence: 9 satellites need 90 characters where the row has 9, and 2147483647 times 10 no
    // longer fits a 32-bit int.
    for (const SCase& st : astCases) {
        SCOPED_TRACE(st.pcName);
        TestSupport::CMemoryComPort clPort;
        CTestReceiver clReceiver(&clPort);
        clPort.vReceive(clSentence(st.clBody));
        int iType = 0;
        ASSERT_EQ(clReceiver.iReadSentence(&iType), 301);
        // The type tells what kind of sentence came in, not that its content was usable: refused
        // estimates still come with I_TYPE_RRE.
        EXPECT_EQ(iType, CInterpretGPS::I_TYPE_RRE);
        EXPECT_EQ(clReceiver.iGetRRECount(), st.bStored ? 1 : 0);
        EXPECT_DOUBLE_EQ(clReceiver.clGetFix().dHorizontalError, st.dHorizontal);
        EXPECT_DOUBLE_EQ(clReceiver.clGetFix().dVerticalError, st.dVertical);
    }
}

TEST_F(Receiver, SatelliteTablesAreLinked)
{
    // Eight fields come first, then a group of five for each satellite, of which the first three
    // matter here: 12, 1.5, 2.5 and 05, 3.0, 4.0. The last group breaks off after 07, 5.0.
    ASSERT_EQ(iRead(clSentence("GPMSG,a,b,c,d,e,f,g,h,12,1.5,2.5,x,y,05,3.0,4.0,x,y,07,5.0")), 301);
    ASSERT_EQ(m_clReceiver.iGetSatelliteCount(), 2); // the third triple is incomplete
    EXPECT_EQ(m_clReceiver.pstGetSatellite(1)->iNumber, 5);
    EXPECT_EQ(m_clReceiver.pstGetSatellite(1)->dSecond, 4.0);

    ASSERT_EQ(iRead(clSentence("PASHR,SAT,03,05,103,56,50,+,12,200,05,38,-,09,010,80,47,+")), 301);
    ASSERT_EQ(m_clReceiver.iGetSatelliteStatusCount(), 3);
    const CInterpretGPS::SSatelliteStatus* pst = m_clReceiver.pstGetSatelliteStatus(0);
    EXPECT_EQ(pst->iNumber, 5);
    EXPECT_EQ(pst->iAzimuth, 103);
    EXPECT_EQ(pst->iElevation, 56);
    EXPECT_EQ(pst->iSignalToNoise, 50);
    EXPECT_EQ(pst->cStatus, '+');
    // The link goes by satellite number, not by index: 5 is first here but second in the GPMSG
    // table, and 12 the other way round. Addresses are compared, so pstMessage has to point into
    // the receiver's own table. Number 9 was not in the GPMSG sentence and gets nullptr.
    EXPECT_EQ(pst->pstMessage, m_clReceiver.pstGetSatellite(1));
    EXPECT_EQ(m_clReceiver.pstGetSatelliteStatus(1)->pstMessage, m_clReceiver.pstGetSatellite(0));
    EXPECT_EQ(m_clReceiver.pstGetSatelliteStatus(2)->pstMessage, nullptr);
    EXPECT_EQ(m_clReceiver.pstGetSatelliteStatus(3), nullptr);

    // A count larger than the entries stops at the short entry; 99 is capped.
    ASSERT_EQ(iRead(clSentence("PASHR,SAT,99,05,103,56,50,+,12,2")), 301);
    EXPECT_EQ(m_clReceiver.iGetSatelliteStatusCount(), 1);
    ASSERT_EQ(iRead(clSentence("PASHR,SAT,xx")), 301);
    EXPECT_EQ(m_clReceiver.iGetSatelliteStatusCount(), 0);
}

TEST_F(Receiver, ProprietaryAndDateSentences)
{
    int iType = -1;
    ASSERT_EQ(iRead(clSentence("PVLB,BP,1,0,1,1"), &iType), 301);
    EXPECT_EQ(iType, CInterpretGPS::I_TYPE_VLB);
    EXPECT_TRUE(m_clReceiver.bGetBPHeader());
    ASSERT_EQ(m_clReceiver.iGetBPCount(), 3);
    char c = 0;
    EXPECT_EQ(m_clReceiver.iGetBPFlag(2, &c), 0);
    EXPECT_EQ(c, '1');
    EXPECT_EQ(m_clReceiver.iGetBPFlag(3, &c), 1); // past the last flag
    EXPECT_EQ(m_clReceiver.iGetBPFlag(-1, &c), 1);
    std::string clTooMany = "PVLB,BP,1";
    for (int i = 0; i < 33; ++i)
        clTooMany += ",1";
    // Refused for a header of 2, a flag of 7 and a total of 33 flags. In the last two, valid flags
    // come before the reason for refusing, so none may be stored until the whole sentence has been
    // checked.
    for (const std::string& cl : {std::string("PVLB,BP,2"), std::string("PVLB,BP,1,0,7"), clTooMany}) {
        SCOPED_TRACE(cl);
        ASSERT_EQ(iRead(clSentence(cl), &iType), 301);
        EXPECT_EQ(iType, CInterpretGPS::I_TYPE_NONE);
        EXPECT_EQ(m_clReceiver.iGetBPCount(), 3); // unchanged
    }

    ASSERT_EQ(iRead(clSentence("PVLT,<,STATUS,42"), &iType), 301);
    EXPECT_EQ(iType, CInterpretGPS::I_TYPE_VLT);
    EXPECT_EQ(m_clReceiver.iGetVLTStatus(), 42);
    ASSERT_EQ(iRead(clSentence("PVLT,<,STATUS,"), &iType), 301);
    EXPECT_EQ(m_clReceiver.iGetVLTStatus(), 42);

    EXPECT_FALSE(m_clReceiver.bHaveDate());
    ASSERT_EQ(iRead(clSentence("GPZDA,201530.25,24,01,2011,00,00"), &iType), 301);
    EXPECT_EQ(iType, CInterpretGPS::I_TYPE_ZDA);
    ASSERT_TRUE(m_clReceiver.bHaveDate());
    const CReceiver::SDate st = m_clReceiver.stGetDate();
    EXPECT_EQ(st.iYear, 2011);
    EXPECT_EQ(st.iMonth, 1);
    EXPECT_EQ(st.iDay, 24);
    EXPECT_EQ(st.iHour, 20);
    EXPECT_EQ(st.iMinute, 15);
    EXPECT_EQ(st.iSecond, 30);
    EXPECT_EQ(st.iMilliseconds, 250);
    for (const char* pc : {"GPZDA,201530.25,32,01,2011,00,00", "GPZDA,201530.25,24,13,2011,00,00",
                           "GPZDA,201530.25,24,01,1999,00,00", "GPZDA,,24,01,2011,00,00", "GPZDA,256130.25,24,01,2011"}) {
        SCOPED_TRACE(pc);
        // A new receiver for each text, because m_clReceiver has held a date since the good
        // sentence above.
        TestSupport::CMemoryComPort clPort;
        CTestReceiver clReceiver(&clPort);
        clPort.vReceive(clSentence(pc));
        ASSERT_EQ(clReceiver.iReadSentence(&iType), 301);
        EXPECT_FALSE(clReceiver.bHaveDate());
    }
}

TEST_F(Receiver, PartialInputWaitsForItsLineFeed)
{
    const std::string cl = PC_GGA;
    // The cut falls in the middle of the sentence. The receiver has to keep these 30 characters
    // after returning 300, or the rest, which has no "$", could not be completed.
    m_clPort.vReceive(cl.substr(0, 30));
    int iType = -1;
    EXPECT_EQ(m_clReceiver.iReadSentence(&iType), 300);
    EXPECT_EQ(iType, 0);
    EXPECT_TRUE(m_clReceiver.bIsTextInput());
    m_clPort.vReceive(cl.substr(30));
    EXPECT_EQ(m_clReceiver.iReadSentence(&iType), 301);
    EXPECT_EQ(iType, CInterpretGPS::I_TYPE_GGA);
    EXPECT_EQ(m_clReceiver.iReadSentence(&iType), 300);

    m_clPort.vReceive(std::string("\x01\x02", 2));
    EXPECT_FALSE(m_clReceiver.bIsTextInput());
    char acSample[4];
    m_clReceiver.vGetSample(acSample, sizeof acSample);
    EXPECT_STREQ(acSample, "\x01\x02");
}

TEST_F(Receiver, DetectAndRelay)
{
    m_clPort.vReceive(clSentence("GPVTG,054.7,T,034.4,M,005.5,N,010.2,K"));
    m_clPort.vReceive(PC_GGA);
    EXPECT_EQ(m_clReceiver.iDetect(), 0);
    // m_iWaited is a running total that is not reset, so it is checked before the second iDetect
    // can add to it.
    EXPECT_EQ(m_clReceiver.m_iWaited, 1333);
    m_clPort.vReceive(clSentence("GPZDA,201530.25,24,01,2011,00,00"));
    EXPECT_EQ(m_clReceiver.iDetect(), 900);

    TestSupport::CMemoryComPort clOut;
    const std::string clZDA = clSentence("GPZDA,201530.25,24,01,2011,00,00");
    const std::string clVTG = clSentence("GPVTG,054.7,T,034.4,M,005.5,N,010.2,K");
    m_clPort.vReceive(clZDA + PC_GGA + clVTG);
    int iType = 0;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(m_clReceiver.iRelay(&iType, &clOut), 301);
    // The ZDA is read, hence 301 each time, but not passed on; GGA and VTG go out unchanged and in
    // order. Three calls suffice only if iDetect left nothing behind, since an older sentence
    // would push the VTG out of the loop.
    EXPECT_EQ(clOut.m_clOut, std::string(PC_GGA) + clVTG);
    EXPECT_STREQ(CReceiver::pcTypeName(CInterpretGPS::I_TYPE_SAT), "SAT");
    EXPECT_STREQ(CReceiver::pcTypeName(CInterpretGPS::I_TYPE_ALL), "ALL");
    EXPECT_STREQ(CReceiver::pcTypeName(0), "NONE");
    EXPECT_STREQ(CReceiver::pcTypeName(42), "Unknown");
}

TEST_F(Receiver, RandomInputNeverCrashes)
{
    std::mt19937 clRandom(11);
    const std::vector<std::string> clSeeds = {
        PC_GGA, clSentence("GPVTG,054.7,T,034.4,M,005.5,N,010.2,K,D"), clSentence("GPRRE,02,01,+000.1,02,-000.2,0004.0,0009.0"),
        clSentence("PASHR,SAT,03,05,103,56,50,+,12,200,05,38,-,09,010,80,47,+"), clSentence("GPZDA,201530.25,24,01,2011,00,00"),
        clSentence("PVLB,BP,1,0,1,1"), clSentence("GPMSG,a,b,c,d,e,f,g,h,12,1.5,2.5")};
    for (int iRun = 0; iRun < 3000; ++iRun) {
        std::string cl = clSeeds[clRandom() % clSeeds.size()];
        const int iEdits = 1 + static_cast<int>(clRandom() % 4);
        // One to four characters of a good sentence are overwritten with arbitrary byte values. If
        // the line feed is hit, the text can run into that of the next round, as port and receiver
        // are kept throughout.
        for (int i = 0; i < iEdits; ++i)
            cl[clRandom() % cl.size()] = static_cast<char>(clRandom());
        int iType = 0;
        iRead(cl, &iType);
        m_clReceiver.iReadSentence(&iType);
    }
    // Results are not checked: getting here is the pass.
    SUCCEED();
}
