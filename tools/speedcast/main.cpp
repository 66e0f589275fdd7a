// speedcast: broadcasts the ground speed and the distance travelled on CAN
// about ten times a second, for implement controllers that take their speed
// from the bus. The pass logic is CSpeedCast; this file parses the options,
// detaches, loads the two settings and runs the wait loop.
#include "SpeedCast.h"

#include "core/TimeStuff.h"
#include "devices/DaemonStart.h"
#include "devices/InputPoller.h"
#include "devices/KSFamilyCAN.h"
#include "model/KestraneConfigDataValues.h"

#include <cstdio>
#include <unistd.h>

namespace {

constexpr int I_SEND_TIMEOUT_MS = 50;
constexpr int I_WAIT_MS = 100; // for the GPS driver, at most

bool bSendFrame(uint32_t uiId, const uint8_t* pucData8, int iLength)
{
    return KSFamily::CAN::bSendMsg(uiId, pucData8, iLength, KSFamily::CAN::I_ID_EXTENDED, I_SEND_TIMEOUT_MS);
}

// Takes the driver's notice byte, so that the node is quiet until the next
// record. A node that reads nothing although readable (the driver went away)
// would spin the loop: the pass then waits as a wait without records would.
void vTakeNotice()
{
    const int iFd = KSFamily::GPS::iGetFd();
    char c;
    if (iFd >= 0 && ::read(iFd, &c, 1) != 1)
        TimeStuff::vDelayMilliseconds(I_WAIT_MS);
}

} // namespace

int main(int argc, char** argv)
{
    const DaemonStart::SOptions stOptions = DaemonStart::stParseOptions(argc, argv, "nh");
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (stOptions.bDetach)
        DaemonStart::vDetach(false);

    // Missing or foreign settings files leave the defaults; the result is not needed.
    CKestraneConfigDataValues clSettings;
    clSettings.iLoadAll();
    KSFamily::GPS::CDriverRecordSource clSource;
    CSpeedCast clCast(clSource, bSendFrame, clSettings.fGetCanBusSpeedMin(), clSettings.fGetVehicleMinOpSpeed());

    KSFamily::CInputPoller clPoller;
    clPoller.vReset();
    clPoller.vAdd(KSFamily::CInputPoller::I_SOURCE_GPS);
    for (;;) {
        // At most 100 ms, and no longer than until the next frame is due:
        // a frame goes out about every 100 ms whatever the GPS rate.
        if (clPoller.eWait(0, clCast.iMillisecondsUntilDue(I_WAIT_MS)) == KSFamily::CInputPoller::I_WAIT_READY &&
            clPoller.bHasInput(KSFamily::CInputPoller::I_SOURCE_GPS)) {
            vTakeNotice();
            clCast.vTakeRecords();
        }
        clCast.bSendIfDue();
    }
}
