/*
 * Answers the switch-off ioctl with success and adds one to a counter, while nothing is switched
 * off. Tests read the counter, but cannot reset it, through power.offs.
 */
#include "PowerSim.h"

#include "SimRecords.h"
#include "devices/BoardRequests.h"

namespace BoardSim {

std::vector<SNodeEntry> CPowerSim::aclNodes()
{
    return {SNodeEntry{"/dev/kspow",
                       {{KSPOW_IOC_POWOFF, "KSPOW_IOC_POWOFF", I_CALL_VALUE,
                         [this](SCall&) {
                             ++m_iPowerOffs;
                             return 0;
                         }}},
                       PC_BOARD_RECORD}};
}

std::vector<SProperty> CPowerSim::aclProperties() { return {stIntProperty("power.offs", m_iPowerOffs, false)}; }

} // namespace BoardSim
