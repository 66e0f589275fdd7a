// The GPS driver's reading side against boardsim: records stored on the
// control node by one process reach another through KSFamily::GPS.
#include "devices/DeviceNode.h"
#include "devices/KSFamilyGPS.h"

#include "BoardRoot.h"
#include "Process.h"
#include "StandIns.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>

using TestSupport::CBoardRoot;
using TestSupport::CBoardSim;
using TestSupport::CChild;

namespace {

// Builds one fixed position record. The writer process stores it and the reader process builds it
// again to compare, so a changed value changes both sides at once; the latitude 48.1173 is also
// spelled out in an expected output further down.
KS_SGGA stSampleGGA()
{
    KS_SGGA st{};
    st.ucValid = 1;
    st.stReceiveTime = {1700000000, 123456};
    st.stGpsTime = {1699963200 + 45296, 789000};
    st.dLatitude = 48.1173;
    st.dLongitude = -11.5166667;
    st.iQuality = 2;
    st.iSatellites = 9;
    st.dHdop = 0.9;
    st.dAltitude = 545.4;
    st.dGeoidSeparation = 46.9;
    st.dDiffAge = 3.5;
    st.iPeriodMs = 199;
    st.iStationId = 1012;
    return st;
}

// The speed 10.5 / 3.6 comes back in the reader's output as 2.916667, and I_PERIOD_UNKNOWN prints
// there as 1000000000, so changing a field here means changing that text too.
KS_SVTG stSampleVTG()
{
    KS_SVTG st{};
    st.ucValid = 1;
    st.stReceiveTime = {1700000001, 5};
    st.dSpeed = 10.5 / 3.6;
    st.dCourse = 180.0;
    st.iPeriodMs = I_PERIOD_UNKNOWN;
    return st;
}

KS_SZDA stSampleZDA()
{
    KS_SZDA st{};
    st.ucValid = 1;
    st.stReceiveTime = {1700000002, 999999};
    st.stUtc = {1700000002, 250000};
    st.iPeriodMs = 1000;
    return st;
}

// Callers test the pointer before the first ioctl, since opening can fail.
std::unique_ptr<KSFamily::CDeviceNode> pclControl()
{
    return KSFamily::pclOpenDeviceNode("/dev/ksgps_ctl", O_RDWR);
}

// The zero time-out makes this a look at the present state, not a wait. poll also returns 1 for an
// error or a hang-up, so true does not prove that a byte is there; the notice loop checks read as
// well.
bool bReadable(int iFd)
{
    pollfd st{iFd, POLLIN, 0};
    return ::poll(&st, 1, 0) == 1;
}


} // namespace

// The order matters: the reader opens the device and reports, then a second child stores three
// records and ends, and only then does the gate let the reader go on. What it counts are therefore
// notices sent after its opening.
TEST(KSFamilyGPS, RecordsStoredByOneProcessAreReadByAnother)
{
    CBoardRoot clRoot;
    CBoardSim clSim;
    ASSERT_TRUE(clSim.bReady());
    TestSupport::CGate clGate;

    CChild clReader([&clGate] {
        const int iFd = KSFamily::GPS::iGetFd();
        if (iFd < 0)
            return 1;
        std::printf("open %d\n", bReadable(iFd));
        // Without the flush the line could stay in the child's buffer while it blocks at the gate,
        // and the parent would wait for it in vain.
        std::fflush(stdout);
        clGate.bWait();
        // One notice byte per stored record, then the node is quiet again.
        int iNotices = 0;
        char c;
        // Polling first keeps read from blocking once the notices are used up; the loop also ends
        // if read returns 0 or an error.
        while (bReadable(iFd) && ::read(iFd, &c, 1) == 1)
            ++iNotices;
        std::printf("notices %d count %d\n", iNotices, KSFamily::GPS::iGetCount());

        KSFamily::GPS::SGGA stGGA;
        KSFamily::GPS::SZDA stZDA;
        const KS_SGGA stWantGGA = stSampleGGA();
        const KS_SZDA stWantZDA = stSampleZDA();
        const bool bGGA = KSFamily::GPS::bGetGGA(&stGGA);
        const bool bZDA = KSFamily::GPS::bGetZDA(&stZDA);
        // The whole record is compared byte for byte, so a dropped or shifted field shows up
        // without being named.
        std::printf("gga %d %d\n", bGGA, std::memcmp(&stGGA, &stWantGGA, sizeof stGGA) == 0);
        std::printf("zda %d %d\n", bZDA, std::memcmp(&stZDA, &stWantZDA, sizeof stZDA) == 0);
        // The library's velocity record also carries the course in radians and the heading, both
        // worked out from the course, so it is printed field by field. iUsec is not zero-padded: 5
        // microseconds appear as ".5".
        const KSFamily::GPS::SVTG stVTG = KSFamily::GPS::stGetVTG();
        std::printf("vtg %d %d.%d %.6f %.1f %.6f %.6f %d\n", stVTG.ucValid, stVTG.stReceiveTime.iSec,
                    stVTG.stReceiveTime.iUsec, stVTG.dSpeed, stVTG.dCourse, stVTG.dCourseRadians, stVTG.dHeading,
                    stVTG.iPeriodMs);
        return 0;
    });
    ASSERT_TRUE(clReader.bWaitForOutput("open 0"));

    const auto stWriter = TestSupport::stRunInChild([] {
        auto pcl = pclControl();
        KS_SGGA stGGA = stSampleGGA();
        KS_SVTG stVTG = stSampleVTG();
        KS_SZDA stZDA = stSampleZDA();
        // The chain stops at the first store that fails and turns it into exit status 1.
        return pcl && pcl->iIoctl(KSGPS_IOCT_SETGGA, &stGGA) == 0 && pcl->iIoctl(KSGPS_IOCT_SETVTG, &stVTG) == 0 &&
                       pcl->iIoctl(KSGPS_IOCT_SETZDA, &stZDA) == 0
                   ? 0
                   : 1;
    });
    ASSERT_EQ(stWriter.iExitStatus, 0) << stWriter.strErr;
    ASSERT_TRUE(clGate.bOpen());

    const auto st = clReader.stWait();
    EXPECT_EQ(st.iExitStatus, 0) << st.strErr;
    // A course of 180 degrees is pi, 3.141593; its heading is 90 - 180 = -90 degrees, wrapped to
    // 270, which is 4.712389.
    EXPECT_EQ(st.strOut, "open 0\nnotices 3 count 3\ngga 1 1\nzda 1 1\n"
                         "vtg 1 1700000001.5 2.916667 180.0 3.141593 4.712389 1000000000\n");
    EXPECT_EQ(CBoardSim::strCommand("get gps.records"), "ok 3");
}

// The table follows heading = 90 degrees - course, with a full turn added when that is negative:
// 270 gives -180 and so pi, while 45 stays 45.
TEST(KSFamilyGPS, VelocityWidening)
{
    struct {
        double dCourse;
        double dHeading;
    } astCases[] = {{0.0, M_PI / 2}, {90.0, 0.0}, {180.0, 3 * M_PI / 2}, {270.0, M_PI}, {45.0, M_PI / 4}};
    for (const auto& st : astCases) {
        KS_SVTG stDriver{};
        stDriver.dCourse = st.dCourse;
        const KSFamily::GPS::SVTG stWide = KSFamily::GPS::stWiden(stDriver);
        EXPECT_NEAR(stWide.dHeading, st.dHeading, 1e-12) << st.dCourse;
        EXPECT_DOUBLE_EQ(stWide.dCourseRadians, st.dCourse * M_PI / 180.0);
    }
    // Headings stay in [0, 2 pi) even for courses a garbled record might carry.
    for (double dCourse : {90.0, 360.0, 450.0, -90.0, 719.99, 1e7}) {
        KS_SVTG stDriver{};
        stDriver.dCourse = dCourse;
        const double dHeading = KSFamily::GPS::stWiden(stDriver).dHeading;
        EXPECT_GE(dHeading, 0.0) << dCourse;
        // The upper bound is strict: 450 gives 90 - 450 = -360 degrees, which has to come out as 0
        // and not as a full turn.
        EXPECT_LT(dHeading, 2 * M_PI) << dCourse;
    }
}

// Codes 1, 2, 3, 5 and 6 read back one lower, while 7 and 0 both read back as 0. The star marks
// bIsReceiverType6, expected only for code 6, which is reported as 5.
TEST(KSFamilyGPS, ReceiverTypeAndPortNames)
{
    CBoardRoot clRoot;
    CBoardSim clSim;
    ASSERT_TRUE(clSim.bReady());
    const auto st = TestSupport::stRunInChild([] {
        auto pcl = pclControl();
        if (!pcl)
            return 1;
        for (int iCode : {1, 2, 3, 5, 6, 7, 0}) {
            if (pcl->iIoctlValue(KSGPS_IOCT_SET_RECEIVER_TYPE, static_cast<unsigned long>(iCode)) != 0)
                return 2;
            std::printf("%d:%d%s ", iCode, KSFamily::GPS::iGetReceiverType(),
                        KSFamily::GPS::bIsReceiverType6() ? "*" : "");
        }
        KS_SPORTINFO stPorts{};
        // acDupPort stays zeroed, so the first name reads back empty. The second name was stored
        // without an end, yet strlen must stop after 123 characters.
        std::memset(stPorts.acGpsPort, 'p', sizeof stPorts.acGpsPort); // no terminator at all
        if (pcl->iIoctl(KSGPS_IOCT_SETDUPPORT, &stPorts) != 0 || pcl->iIoctl(KSGPS_IOCT_SETGPSPORT, &stPorts) != 0)
            return 3;
        std::printf("\n[%s] %zu\n", KSFamily::GPS::pcGetFirstName(), std::strlen(KSFamily::GPS::pcGetSecondName()));
        std::snprintf(stPorts.acDupPort, sizeof stPorts.acDupPort, "/dev/ttymxc2");
        std::snprintf(stPorts.acGpsPort, sizeof stPorts.acGpsPort, "/dev/ttymxc0");
        pcl->iIoctl(KSGPS_IOCT_SETDUPPORT, &stPorts);
        pcl->iIoctl(KSGPS_IOCT_SETGPSPORT, &stPorts);
        std::printf("[%s] [%s]\n", KSFamily::GPS::pcGetFirstName(), KSFamily::GPS::pcGetSecondName());
        return 0;
    });
    EXPECT_EQ(st.iExitStatus, 0) << st.strErr;
    EXPECT_EQ(st.strOut, "1:0 2:1 3:2 5:4 6:5* 7:0 0:0 \n[] 123\n[/dev/ttymxc2] [/dev/ttymxc0]\n");
}

TEST(KSFamilyGPS, WithoutTheDriverEveryFetchFailsAndOpeningIsRetried)
{
    CBoardRoot clRoot;
    TestSupport::CGate clGate;
    CChild clReader([&clGate] {
        // Both records start out valid, so the test can tell a cleared valid byte from one that
        // was never set, and can see that latitude and speed survive.
        KSFamily::GPS::SGGA stGGA = stSampleGGA();
        KSFamily::GPS::SVTG stVTG{};
        stVTG.ucValid = 1;
        stVTG.dSpeed = 7.0;
        const bool bGGA = KSFamily::GPS::bGetGGA(&stGGA);
        const bool bVTG = KSFamily::GPS::bGetVTG(&stVTG);
        // The fetches stand in statements of their own because the order in which printf's
        // arguments are evaluated is unspecified, and ucValid must be read after them.
        std::printf("%d %d %d %d %.4f %.1f %d [%s]\n", KSFamily::GPS::iGetFd(), bGGA, stGGA.ucValid, bVTG,
                    stGGA.dLatitude, stVTG.dSpeed, KSFamily::GPS::iGetReceiverType(), KSFamily::GPS::pcGetFirstName());
        std::fflush(stdout);
        clGate.bWait();
        std::printf("later %d\n", KSFamily::GPS::iGetFd() >= 0);
        return 0;
    });
    // The bracket ends the reader's first line, so the failing calls are over before the simulator
    // starts. The second iGetFd must then succeed in the same process, which shows that a failed
    // opening is not remembered.
    ASSERT_TRUE(clReader.bWaitForOutput("]\n"));
    CBoardSim clSim;
    ASSERT_TRUE(clSim.bReady());
    ASSERT_TRUE(clGate.bOpen());
    const auto st = clReader.stWait();
    // Only the valid byte is touched on failure.
    EXPECT_EQ(st.strOut, "-1 0 0 0 48.1173 7.0 0 []\nlater 1\n");
    EXPECT_NE(st.strErr.find("ioctl KSGPS_IOCG_GETLOCATION"), std::string::npos) << st.strErr;
}
