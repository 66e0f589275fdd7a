/*
 * Stores the integer that each of the two speed output requests carries and shows the stored
 * values as properties. Handlers and properties share the two members, so a test reads back what
 * was last sent to the node.
 */
#include "SpeedOutputSim.h"

#include "SimRecords.h"
#include "devices/BoardRequests.h"

namespace BoardSim {

std::vector<SNodeEntry> CSpeedOutputSim::aclNodes()
{
    // The handlers capture this, so the object must outlive the entries returned here.
    return {SNodeEntry{"/dev/ks8051_speed",
                       {{KSSPEED_IOCT_SETDIVISOR, "KSSPEED_IOCT_SETDIVISOR", I_CALL_VALUE,
                         [this](SCall& rstCall) {
                             m_iDivisor = iValueOf(rstCall);
                             return 0;
                         }},
                        {KSSPEED_IOCT_ENABLE, "KSSPEED_IOCT_ENABLE", I_CALL_VALUE,
                         [this](SCall& rstCall) {
                             m_iEnabled = iValueOf(rstCall);
                             return 0;
                         }}},
                       PC_BOARD_RECORD}};
}

std::vector<SProperty> CSpeedOutputSim::aclProperties()
{
    return {stIntProperty("speed.divisor", m_iDivisor, false), stIntProperty("speed.enabled", m_iEnabled, false)};
}

} // namespace BoardSim
