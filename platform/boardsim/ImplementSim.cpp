/*
 * Holds one implement status record, which the request on the node returns whole. Tests change it
 * through two properties, and both go through bSet, which checks the text, stamps the time and
 * sends a notice.
 */
#include "ImplementSim.h"

#include "SimRecords.h"

namespace BoardSim {

namespace {
const char* const PC_NODE = "/dev/ovimpstatus";
const uint8_t UC_NOTICE = 1;
} // namespace

CImplementSim::CImplementSim(INoticeSink& rclSink) : m_rclSink(rclSink)
{
    // The reading is valid from the start, with state 0, before a test sets anything.
    m_stState.ucValid = 1;
    m_stState.stTime = stNow();
}

bool CImplementSim::bSet(uint8_t OV_SIMPLEMENT::*pucField, const std::string& strValue, int iMax)
{
    size_t uiUsed = 0;
    // Base 0 takes the base from the prefix, so "0x1F" gives 31 and "010" gives 8.
    const int i = std::stoi(strValue, &uiUsed, 0);
    // Parsing "12x" uses two of three characters, so it is refused and the state stays unchanged.
    if (uiUsed != strValue.size() || i < 0 || i > iMax)
        return false;
    m_stState.*pucField = static_cast<uint8_t>(i);
    m_stState.stTime = stNow();
    m_rclSink.vNotify(PC_NODE, &UC_NOTICE, 1);
    return true;
}

std::vector<SNodeEntry> CImplementSim::aclNodes()
{
    return {SNodeEntry{PC_NODE,
                       {{OVIMPSTATUS_IOCG_GETSTATE, "OVIMPSTATUS_IOCG_GETSTATE", I_CALL_RECORD_OUT,
                         [this](SCall& rstCall) {
                             vRecordOut(rstCall, m_stState);
                             rstCall.strNote = "state=" + std::to_string(m_stState.ucState);
                             return 0;
                         }}},
                       PC_BOARD_RECORD}};
}

std::vector<SProperty> CImplementSim::aclProperties()
{
    return {{"implement.state", [this] { return std::to_string(m_stState.ucState); },
             [this](const std::string& strValue) { return bSet(&OV_SIMPLEMENT::ucState, strValue, 255); }},
            {"implement.valid", [this] { return std::to_string(m_stState.ucValid); },
             [this](const std::string& strValue) { return bSet(&OV_SIMPLEMENT::ucValid, strValue, 1); }}};
}

} // namespace BoardSim
