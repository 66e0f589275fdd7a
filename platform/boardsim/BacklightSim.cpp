/*
 * Stores the value passed to the backlight request and shows it as a property. The handler
 * captures this, so the device must outlive the entries it hands out.
 */
#include "BacklightSim.h"

#include "SimRecords.h"
#include "devices/BoardRequests.h"

namespace BoardSim {

std::vector<SNodeEntry> CBacklightSim::aclNodes()
{
    return {SNodeEntry{"/dev/ks8051_backlite",
                       {{KSBKLT_IOCT_SET, "KSBKLT_IOCT_SET", I_CALL_VALUE,
                         [this](SCall& rstCall) {
                             m_iLevel = iValueOf(rstCall);
                             return 0;
                         }}},
                       PC_BOARD_RECORD}};
}

std::vector<SProperty> CBacklightSim::aclProperties() { return {stIntProperty("backlight.level", m_iLevel, false)}; }

} // namespace BoardSim
