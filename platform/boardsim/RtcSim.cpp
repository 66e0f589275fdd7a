/*
 * Simulates a clock by keeping only its distance from the host's time. Setting the clock stores a
 * new distance, and reading it adds the distance to the host's time of that moment, so no timer is
 * needed. Conversions both ways use UTC, which keeps the host's time zone out of the result.
 */
#include "RtcSim.h"

#include "devices/RtcTime.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace BoardSim {

namespace {

// tm_year counts from 1900 and tm_mon from 0, so the years 1970 to 3000 and the months 0 to 11
// pass. The weekday and the day of the year are not checked.
bool bValid(const rtc_time& st)
{
    return st.tm_sec >= 0 && st.tm_sec <= 59 && st.tm_min >= 0 && st.tm_min <= 59 && st.tm_hour >= 0 &&
           st.tm_hour <= 23 && st.tm_mday >= 1 && st.tm_mday <= 31 && st.tm_mon >= 0 && st.tm_mon <= 11 &&
           st.tm_year >= 70 && st.tm_year <= 1100;
}

} // namespace

int64_t CRtcSim::llNow() const { return static_cast<int64_t>(std::time(nullptr)) + m_llOffset; }

std::vector<SNodeEntry> CRtcSim::aclNodes()
{
    SRequestEntry stRead{RTC_RD_TIME, "RTC_RD_TIME", I_CALL_RECORD_OUT, [this](SCall& rstCall) {
                             const time_t tNow = static_cast<time_t>(llNow());
                             struct tm stTm{};
                             gmtime_r(&tNow, &stTm);
                             rtc_time stRtc{};
                             KSFamily::RTC::vCopyClockFields(stTm, stRtc);
                             const uint8_t* puc = reinterpret_cast<const uint8_t*>(&stRtc);
                             rstCall.aucOut.assign(puc, puc + sizeof stRtc);
                             return 0;
                         }};
    SRequestEntry stSet{RTC_SET_TIME, "RTC_SET_TIME", I_CALL_RECORD_IN, [this](SCall& rstCall) {
                            rtc_time stRtc;
                            // The server has already matched the record's length to the size in
                            // the request number, so a full rtc_time can be read here.
                            std::memcpy(&stRtc, rstCall.pucIn, sizeof stRtc);
                            if (!bValid(stRtc)) {
                                rstCall.iErrno = EINVAL;
                                return -1;
                            }
                            struct tm stTm{};
                            KSFamily::RTC::vCopyClockFields(stRtc, stTm);
                            // If the host is at 1000 s and the clock is set to 4600 s, the offset
                            // is 3600; ten seconds later llNow() gives 4610.
                            m_llOffset = static_cast<int64_t>(timegm(&stTm)) - std::time(nullptr);
                            ++m_iSets;
                            char acLine[96];
                            std::snprintf(acLine, sizeof acLine, "RTC_SET_TIME %04d-%02d-%02d %02d:%02d:%02d wday=%d yday=%d",
                                          stRtc.tm_year + 1900, stRtc.tm_mon + 1, stRtc.tm_mday, stRtc.tm_hour,
                                          stRtc.tm_min, stRtc.tm_sec, stRtc.tm_wday, stRtc.tm_yday);
                            // The node names no record file, so the server itself writes nothing
                            // for it; this line is the only trace of a set. Refused times return
                            // earlier and leave none.
                            vRecordLine("rtc0.log", acLine);
                            return 0;
                        }};
    return {SNodeEntry{"/dev/rtc0", {stRead, stSet}}};
}

std::vector<SProperty> CRtcSim::aclProperties()
{
    return {{"rtc.time", [this] { return std::to_string(llNow()); }, nullptr},
            {"rtc.sets", [this] { return std::to_string(m_iSets); }, nullptr}};
}

} // namespace BoardSim
