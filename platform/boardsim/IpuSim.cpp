/*
 * Accepts the two blending requests of the display controller and keeps the resulting alpha and
 * colour key for the properties. Each handler also puts the raw payload in the note, so the record
 * shows exactly which bytes the caller sent.
 */
#include "IpuSim.h"

#include "SimRecords.h"
#include "devices/BoardRequests.h"

#include <cstdio>

namespace BoardSim {

static std::string strPayload(const SCall& rstCall)
{
    std::string str;
    for (size_t ui = 0; ui < rstCall.uiInBytes; ++ui) {
        // Room for two hex digits and the terminating zero.
        char ac[4];
        std::snprintf(ac, sizeof ac, "%02X", rstCall.pucIn[ui]);
        str += (ui == 0 ? "" : " ") + std::string(ac);
    }
    return str;
}

std::vector<SNodeEntry> CIpuSim::aclNodes()
{
    return {SNodeEntry{"/dev/mxc_ipu",
                       {{IPU_SDC_SET_GLOBAL_ALPHA, "IPU_SDC_SET_GLOBAL_ALPHA", I_CALL_RECORD_IN,
                         [this](SCall& rstCall) {
                             const SIpuGlobalAlpha st = stRecordIn<SIpuGlobalAlpha>(rstCall);
                             // With iEnable 0 and ucAlpha 255 the property shows 0, while the note
                             // still contains FF.
                             m_iAlpha = st.iEnable != 0 ? st.ucAlpha : 0;
                             rstCall.strNote = strPayload(rstCall);
                             return 0;
                         }},
                        {IPU_SDC_SET_COLOR_KEY, "IPU_SDC_SET_COLOR_KEY", I_CALL_RECORD_IN,
                         [this](SCall& rstCall) {
                             const SIpuColorKey st = stRecordIn<SIpuColorKey>(rstCall);
                             // A disabled key reads -1, the same as one never set.
                             m_iKey = st.iEnable != 0 ? static_cast<int>(st.uiKey) : -1;
                             rstCall.strNote = strPayload(rstCall);
                             return 0;
                         }}},
                       "mxc_ipu.log"}};
}

std::vector<SProperty> CIpuSim::aclProperties()
{
    return {stIntProperty("ipu.alpha", m_iAlpha, false), stIntProperty("ipu.key", m_iKey, false)};
}

} // namespace BoardSim
