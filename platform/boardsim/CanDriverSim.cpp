/*
 * Keeps the last bus power value a caller passed to the driver node, for reading back as a
 * property. No bus is switched; the handler only stores the number and reports success.
 */
#include "CanDriverSim.h"

#include "SimRecords.h"
#include "devices/BoardRequests.h"

namespace BoardSim {

std::vector<SNodeEntry> CCanDriverSim::aclNodes()
{
    return {SNodeEntry{"/dev/kscan",
                       {{KSCAN_IOCT_SETBUSPOWER, "KSCAN_IOCT_SETBUSPOWER", I_CALL_VALUE,
                         [this](SCall& rstCall) {
                             m_iBusPower = iValueOf(rstCall);
                             return 0;
                         }}},
                       PC_BOARD_RECORD}};
}

std::vector<SProperty> CCanDriverSim::aclProperties() { return {stIntProperty("kscan.bus_power", m_iBusPower, false)}; }

} // namespace BoardSim
