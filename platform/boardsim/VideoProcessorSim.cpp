/*
 * Answers the video processor's requests from four integers and shows the same four as properties.
 * The status travels from the test to the client, while the overlay width, the colour key and the
 * update count travel from the client to the test.
 */
#include "VideoProcessorSim.h"

#include "SimRecords.h"
#include "devices/BoardRequests.h"

namespace BoardSim {

std::vector<SNodeEntry> CVideoProcessorSim::aclNodes()
{
    return {SNodeEntry{"/dev/ks8051_vidproc",
                       {{KSVIDPROC_IOC_GETSTATUS, "KSVIDPROC_IOC_GETSTATUS", I_CALL_VALUE,
                         [this](SCall& rstCall) {
                             rstCall.strNote = "status=" + std::to_string(m_iStatus);
                             // The status is the call's return value itself, not data in a record,
                             // so 0 here means that no status bit is set.
                             return m_iStatus;
                         }},
                        {KSVIDPROC_IOC_UPDATE, "KSVIDPROC_IOC_UPDATE", I_CALL_VALUE,
                         [this](SCall&) {
                             // An update has no other effect here than this count, by which a test
                             // can tell that the client asked for one.
                             ++m_iUpdates;
                             return 0;
                         }},
                        {KSVIDPROC_IOC_OVERLAY, "KSVIDPROC_IOC_OVERLAY", I_CALL_VALUE,
                         [this](SCall& rstCall) {
                             m_iOverlay = iValueOf(rstCall);
                             rstCall.strNote = std::to_string(m_iOverlay);
                             return 0;
                         }},
                        {KSVIDPROC_IOC_COLORKEY, "KSVIDPROC_IOC_COLORKEY", I_CALL_VALUE,
                         [this](SCall& rstCall) {
                             m_iKey = iValueOf(rstCall);
                             rstCall.strNote = strHex(static_cast<unsigned>(m_iKey), 6);
                             return 0;
                         }}},
                       PC_BOARD_RECORD}};
}

std::vector<SProperty> CVideoProcessorSim::aclProperties()
{
    // The status is an input that tests set, hence true. The other three record what the client
    // did and are passed with false.
    return {stIntProperty("vidproc.status", m_iStatus, true), stIntProperty("vidproc.overlay", m_iOverlay, false),
            stIntProperty("vidproc.key", m_iKey, false), stIntProperty("vidproc.updates", m_iUpdates, false)};
}

} // namespace BoardSim
