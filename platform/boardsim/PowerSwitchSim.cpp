/*
 * Keeps one status record that tests change through pwrsw.state and that readers fetch with the
 * status ioctl. A change also sends a notice, which tells a reader to ask again; the notice itself
 * does not carry the state. Setting pwrsw.failing to anything but 0 makes the ioctl fail until it
 * is set back.
 */
#include "PowerSwitchSim.h"

#include "SimRecords.h"

#include <cerrno>

namespace BoardSim {

namespace {
const char* const PC_NODE = "/dev/ovpwrsw";
const uint8_t UC_NOTICE = 1;
const char* const APC_STATE_NAMES[] = {"none", "pressed", "released"};

std::string strStateName(EPwrSwitchState e)
{
    // A value outside the table shows as its number instead of reading past the array.
    const int i = static_cast<int>(e);
    return i >= 0 && i < 3 ? APC_STATE_NAMES[i] : std::to_string(i);
}
} // namespace

CPowerSwitchSim::CPowerSwitchSim(INoticeSink& rclSink) : m_rclSink(rclSink)
{
    m_stStatus.bValid = 1;
    m_stStatus.stLocalTimeReceived = stNow();
    m_stStatus.eState = EPwrSwitchState::None;
}

bool CPowerSwitchSim::bSetState(const std::string& strValue)
{
    // The index becomes the enum value, so the names must stay in the enumerators' order:
    // "pressed" is found at 1 and stored as 1. Setting the present state again still stamps the
    // time and notifies.
    for (int i = 0; i < 3; ++i) {
        if (strValue == APC_STATE_NAMES[i]) {
            m_stStatus.eState = static_cast<EPwrSwitchState>(i);
            m_stStatus.stLocalTimeReceived = stNow();
            m_rclSink.vNotify(PC_NODE, &UC_NOTICE, 1);
            return true;
        }
    }
    return false;
}

std::vector<SNodeEntry> CPowerSwitchSim::aclNodes()
{
    return {SNodeEntry{PC_NODE,
                       {{OVPWRSW_IOCG_GETSTATUS, "OVPWRSW_IOCG_GETSTATUS", I_CALL_RECORD_OUT,
                         [this](SCall& rstCall) {
                             if (m_iFailing != 0) {
                                 rstCall.iErrno = EIO;
                                 return -1;
                             }
                             vRecordOut(rstCall, m_stStatus);
                             rstCall.strNote = "state=" + strStateName(m_stStatus.eState);
                             return 0;
                         }}},
                       PC_BOARD_RECORD}};
}

std::vector<SProperty> CPowerSwitchSim::aclProperties()
{
    return {{"pwrsw.state", [this] { return strStateName(m_stStatus.eState); },
             [this](const std::string& strValue) { return bSetState(strValue); }},
            stIntProperty("pwrsw.failing", m_iFailing, true)};
}

} // namespace BoardSim
