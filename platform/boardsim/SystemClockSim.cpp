/*
 * Answers a request to set the time by checking it, counting it and keeping its seconds, which two
 * properties then show. The host's own clock stays untouched.
 */
#include "SystemClockSim.h"

#include "SimRecords.h"
#include "devices/HostSystemRequests.h"

#include <cerrno>

namespace BoardSim {

std::vector<SNodeEntry> CSystemClockSim::aclNodes()
{
    return {SNodeEntry{PC_HOST_CLOCK_NODE,
                       {{HOST_IOCT_SETTIMEOFDAY, "settimeofday", I_CALL_RECORD_IN,
                         [this](SCall& rstCall) {
                             const HOST_STIME st = stRecordIn<HOST_STIME>(rstCall);
                             // This check comes before any member changes, so a refused request
                             // neither counts in clock.sets nor alters clock.last.
                             if (st.iUsec < 0 || st.iUsec > 999999) {
                                 rstCall.iErrno = EINVAL;
                                 return -1;
                             }
                             ++m_iSets;
                             m_llLastSet = st.llSec;
                             char acUsec[16];
                             // Six digits with leading zeros keep the place value: 1500
                             // microseconds become ".001500". The range check above bounds the
                             // length.
                             std::snprintf(acUsec, sizeof acUsec, ".%06d", st.iUsec);
                             rstCall.strNote = strUtc(st.llSec) + acUsec + " UTC";
                             return 0;
                         }}},
                       PC_BOARD_RECORD}};
}

std::vector<SProperty> CSystemClockSim::aclProperties()
{
    return {stIntProperty("clock.sets", m_iSets, false),
            {"clock.last", [this] { return std::to_string(m_llLastSet); }, nullptr}};
}

} // namespace BoardSim
