/*
 * Turns a speed into a pulse divisor and sends it to the device by ioctl. One static object holds
 * the node and the factor, and vRequest drops a request while the node is closed. A new factor is
 * only stored; it reaches the output with the next divisor sent.
 */
#include "devices/SpeedOutput.h"

#include "devices/BoardRequests.h"
#include "devices/KSFamily.h"
#include "devices/KeptNode.h"

#include <climits>
#include <fcntl.h>

namespace KSFamily {
namespace SpeedOutput {

namespace {

constexpr double D_CLOCK_HZ = 1843200.0;
constexpr int I_MAX_DIVISOR = 65536;

struct SOutput {
    KSFamily::CKeptNode clNode{"/dev/ks8051_speed", O_RDONLY};
    double dFactor = 100.0;
};

SOutput& stOutput()
{
    static SOutput s_st;
    return s_st;
}

void vRequest(uint32_t uiRequest, int iValue)
{
    KSFamily::CDeviceNode* pcl = stOutput().clNode.pclIfOpen();
    if (pcl != nullptr)
        pcl->iIoctlValue(uiRequest, static_cast<unsigned long>(iValue));
}

} // namespace

// Speed 50 at factor 100 asks for 5000 pulses per second: 1843200 / 5000 = 368.64, truncated to
// 368. Divisor 65536 still means 28.125 pulses per second, so at factor 100 all speeds below about
// 0.28 give the same output.
int iGetDivisor(float fSpeed, double dFactor)
{
    const double dSpeed = fSpeed > 0.0f ? (fSpeed > 100.0f ? 100.0 : static_cast<double>(fSpeed)) : 0.0;
    const double dPulses = dSpeed * dFactor;
    // Division by zero: the largest int, so the lowest frequency.
    const double dDivisor = dPulses != 0.0 ? D_CLOCK_HZ / dPulses : static_cast<double>(INT_MAX);
    if (!(dDivisor > 0.0)) // also a NaN factor
        return 0;
    return dDivisor > I_MAX_DIVISOR ? I_MAX_DIVISOR : static_cast<int>(dDivisor);
}

bool bInitialize()
{
    KSFamily::uiGetHundredths();
    vOpen();
    return true;
}

void vOpen() { stOutput().clNode.pclOpen(); }

void vSetFactor(double dFactor) { stOutput().dFactor = dFactor; }

void vEnable()
{
    vRequest(KSSPEED_IOCT_ENABLE, 1);
    vSetSpeed(0.0f);
}

void vDisable()
{
    vRequest(KSSPEED_IOCT_ENABLE, 0);
    vSetSpeed(0.0f);
}

void vSetSpeed(float fSpeed) { vRequest(KSSPEED_IOCT_SETDIVISOR, iGetDivisor(fSpeed, stOutput().dFactor)); }

} // namespace SpeedOutput
} // namespace KSFamily
