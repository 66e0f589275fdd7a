/*
 * Models the GPS driver as two nodes over one set of members. Requests on the control node store
 * records, speeds, port names and the receiver type; requests on the read node return the latest
 * ones. Storing a record also raises the count and sends a one-byte notice for the read node, so
 * readers learn of new data without asking. The small builder methods make the table entries,
 * whose handlers refer directly to members of this device.
 */
#include "GpsDriverSim.h"

#include <cerrno>
#include <cstring>

namespace BoardSim {

namespace {
const char* const PC_CONTROL_RECORD = "ksgps_ctl.log";
const uint8_t UC_NOTICE = 1;
} // namespace

// Captures the record by reference, so rstRecord must be a member and not a local. The handler
// copies sizeof rstRecord raw bytes and relies on pucIn holding that many.
template <class TRecord>
SRequestEntry CGpsDriverSim::stStore(uint32_t uiRequest, const char* pcName, TRecord& rstRecord)
{
    return {uiRequest, pcName, I_CALL_RECORD_IN, [this, &rstRecord](SCall& rstCall) {
                std::memcpy(&rstRecord, rstCall.pucIn, sizeof rstRecord);
                ++m_iStored;
                // Comes after the copy and the count, so a reader that reacts to the notice finds
                // both up to date.
                m_rclSink.vNotify("/dev/ksgps", &UC_NOTICE, 1);
                return 0;
            }};
}

// A fetch does not consume the record: repeated calls return the same bytes until the next store.
// Before the first store they are all zero.
template <class TRecord>
SRequestEntry CGpsDriverSim::stFetch(uint32_t uiRequest, const char* pcName, const TRecord& rstRecord)
{
    return {uiRequest, pcName, I_CALL_RECORD_OUT, [&rstRecord](SCall& rstCall) {
                const uint8_t* puc = reinterpret_cast<const uint8_t*>(&rstRecord);
                rstCall.aucOut.assign(puc, puc + sizeof rstRecord);
                return 0;
            }};
}

SRequestEntry CGpsDriverSim::stSpeed(uint32_t uiRequest, const char* pcName, uint64_t& ruiSpeed)
{
    // pcName is captured as a pointer and used when the request arrives, so it must be a string
    // that lasts, such as a literal.
    return {uiRequest, pcName, I_CALL_VALUE, [&ruiSpeed, pcName](SCall& rstCall) {
                ruiSpeed = rstCall.uiValue;
                vRecordLine(PC_CONTROL_RECORD, std::string(pcName) + " " + std::to_string(rstCall.uiValue));
                return 0;
            }};
}

// Both port requests carry the whole record; each takes its own name,
// cut to fit its field.
SRequestEntry CGpsDriverSim::stPortName(uint32_t uiRequest, const char* pcName, bool bDuplicate)
{
    return {uiRequest, pcName, I_CALL_RECORD_IN, [this, bDuplicate](SCall& rstCall) {
                KS_SPORTINFO stIn;
                std::memcpy(&stIn, rstCall.pucIn, sizeof stIn);
                char* pcField = bDuplicate ? m_stPorts.acDupPort : m_stPorts.acGpsPort;
                const char* pcName = bDuplicate ? stIn.acDupPort : stIn.acGpsPort;
                // Clearing the whole field first removes the tail of a longer earlier name:
                // without it, "/dev/ttyS1" stored over "/dev/ttyS10" would still read
                // "/dev/ttyS10".
                std::memset(pcField, 0, I_PORT_NAME_BYTES);
                // strnlen bounds the read if the name has no terminator, and the limit of one byte
                // less leaves the last byte zero.
                std::memcpy(pcField, pcName, strnlen(pcName, I_PORT_NAME_BYTES - 1));
                return 0;
            }};
}

std::vector<SNodeEntry> CGpsDriverSim::aclNodes()
{
    SNodeEntry stControl{"/dev/ksgps_ctl",
                         {stStore(KSGPS_IOCT_SETZDA, "SETZDA", m_stZDA), stStore(KSGPS_IOCT_SETGGA, "SETGGA", m_stGGA),
                          stStore(KSGPS_IOCT_SETVTG, "SETVTG", m_stVTG),
                          stSpeed(KSGPS_IOCT_SETGPSBAUD, "SETGPSBAUD", m_uiGpsBaud),
                          stSpeed(KSGPS_IOCT_SETDUPBAUD, "SETDUPBAUD", m_uiDupBaud),
                          stPortName(KSGPS_IOCT_SETGPSPORT, "SETGPSPORT", false),
                          stPortName(KSGPS_IOCT_SETDUPPORT, "SETDUPPORT", true),
                          {KSGPS_IOCT_SET_RECEIVER_TYPE, "SET_RECEIVER_TYPE", I_CALL_VALUE, [this](SCall& rstCall) {
                               m_iReceiverType = static_cast<int>(rstCall.uiValue);
                               return 0;
                           }}}};
    // Reads the members that the control node writes; GETLOCATION returns the record stored by
    // SETGGA. The count and the receiver type come back as the result of the call itself, not as a
    // record.
    SNodeEntry stRead{"/dev/ksgps",
                      {stFetch(KSGPS_IOCG_GETLOCATION, "GETLOCATION", m_stGGA),
                       stFetch(KSGPS_IOCG_GETZDA, "GETZDA", m_stZDA), stFetch(KSGPS_IOCG_GETVTG, "GETVTG", m_stVTG),
                       stFetch(KSGPS_IOCG_GETPORTINFO, "GETPORTINFO", m_stPorts),
                       {KSGPS_IOC_GETCOUNT, "GETCOUNT", I_CALL_VALUE, [this](SCall&) { return m_iStored; }},
                       {KSGPS_IOC_GETRECEIVERTYPE, "GETRECEIVERTYPE", I_CALL_VALUE,
                        [this](SCall&) { return m_iReceiverType; }}}};
    return {stControl, stRead};
}

std::vector<SProperty> CGpsDriverSim::aclProperties()
{
    // Setting the type here changes what GETRECEIVERTYPE returns, but neither counts as a record
    // nor sends a notice.
    return {{"gps.receiver_type", [this] { return std::to_string(m_iReceiverType); },
             [this](const std::string& strValue) {
                 m_iReceiverType = std::stoi(strValue);
                 return true;
             }},
            {"gps.records", [this] { return std::to_string(m_iStored); }, nullptr},
            {"gps.gps_baud", [this] { return std::to_string(m_uiGpsBaud); }, nullptr},
            {"gps.dup_baud", [this] { return std::to_string(m_uiDupBaud); }, nullptr},
            {"gps.gps_port", [this] { return std::string(m_stPorts.acGpsPort); }, nullptr},
            {"gps.dup_port", [this] { return std::string(m_stPorts.acDupPort); }, nullptr}};
}

} // namespace BoardSim
