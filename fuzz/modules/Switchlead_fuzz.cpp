/*
 * Queues the input as CAN frames on a silent transport, then checks that the boom status and
 * version texts stay within their bounds.
 */
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzFrames.h"
#include "modules/Switchlead.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uiSize)
{
    CSilentTransport<CSwitchleadCanTransport> clTransport;
    SwitchleadProtocol::CSwitchlead clCable(&clTransport);
    clTransport.iQueueFrames(pucData, uiSize);
    // 0xFFFFFF is 24 set bits, so a higher bit traps.
    if (clCable.uiGetBoomStatus() > 0xFFFFFFu)
        __builtin_trap(); // only 24 sections exist
    (void)clCable.bGetSwitchBit0();
    std::string clVersion, clRevision;
    clCable.bGetVersion(clVersion, clRevision, false, false);
    if (clVersion.size() > 8 || clRevision.size() > 1)
        __builtin_trap();
    return 0;
}
