/*
 * Keeps the on/off states of the lightbar in one function-local struct and sends the hardware the
 * whole picture at once, not single LEDs. Changes go into the array first; vRefresh then folds the
 * array into one word and issues a single ioctl. A caller can therefore store several changes with
 * I_STORE_ONLY and show them together with one refreshing call.
 */
#include "devices/OrvaneLED.h"

#include "devices/BoardRequests.h"
#include "devices/DebugOutput.h"
#include "devices/KeptNode.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>

namespace Orvane {
namespace LED {

namespace {

struct SLightbar {
    bool abOn[iNumLEDs] = {};
    // A device level, like the values vSetBrightness stores later, not a percentage.
    int iBrightness = 70;
    bool bTriedOpen = false;
    KSFamily::CKeptNode clNode{"/dev/ks8051_led", O_RDONLY};
};

// The flag is set before the attempt, so stLightbar does not repeat a failed open on each later
// call.
void vOpen(SLightbar& rst)
{
    rst.bTriedOpen = true;
    if (rst.clNode.pclOpen() == nullptr)
        std::perror("open(KS_LED_DEVICE_FILE)");
}

// The device is opened once, as at the program's start.
SLightbar& stLightbar()
{
    static SLightbar s_st;
    if (!s_st.bTriedOpen)
        vOpen(s_st);
    return s_st;
}

} // namespace

// LEDs 0 and 5 on give 0x800 | 0x3 = 0x803.
uint32_t uiLedWord(const bool abOn[iNumLEDs])
{
    static const uint32_t s_auiBits[iNumLEDs] = {0x800, 0x1000, 0x2000, 0x4000, 0x8000, 0x3,
                                                 0x4,   0x8,    0x10,   0x20,   0x40};
    uint32_t uiWord = 0;
    for (int i = 0; i < iNumLEDs; ++i)
        if (abOn[i])
            uiWord |= s_auiBits[i];
    return uiWord;
}

void vSet(int iLED, bool bOn, ERefresh eRefresh)
{
    SLightbar& rst = stLightbar();
    if (iLED < 0 || iLED >= iNumLEDs) {
        DebugOutput::clConsoleStream() << "$PVLT,DBG,No lightbar LED " << iLED << std::endl;
        return;
    }
    rst.abOn[iLED] = bOn;
    if (eRefresh == I_REFRESH)
        vRefresh();
}

void vClearAll(ERefresh eRefresh)
{
    std::fill(std::begin(stLightbar().abOn), std::end(stLightbar().abOn), false);
    if (eRefresh == I_REFRESH)
        vRefresh();
}

void vRefresh()
{
    SLightbar& rst = stLightbar();
    // With the node closed the states stay stored, so a refresh after a later successful bOpen
    // still shows them.
    KSFamily::CDeviceNode* pcl = rst.clNode.pclIfOpen();
    if (pcl != nullptr && pcl->iIoctlValue(KSLED_IOCT_SETLEDS, uiLedWord(rst.abOn)) != 0)
        std::perror("ioctl(iLEDsFD, KSLED_IOCT_SETLEDS)");
}

void vSetBrightness(int iPercent)
{
    SLightbar& rst = stLightbar();
    KSFamily::CDeviceNode* pcl = rst.clNode.pclIfOpen();
    if (pcl == nullptr)
        return;
    const int iValue = iPercentToDeviceLevel(iPercent);
    if (pcl->iIoctlValue(KSLED_IOCT_BRIGHTNESS, static_cast<unsigned long>(iValue)) == 0)
        rst.iBrightness = iValue;
    else
        std::perror("ioctl(iLEDsFD, KSLED_IOCT_BRIGHTNESS)");
}

int iGetBrightness() { return stLightbar().iBrightness; }

bool bOpen()
{
    SLightbar& rst = stLightbar();
    if (rst.clNode.pclIfOpen() == nullptr)
        vOpen(rst);
    return true;
}

} // namespace LED
} // namespace Orvane
