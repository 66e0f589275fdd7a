/*
 * Reports a 16-bit screen of the current size and remembers the last global alpha and colour key.
 * Nothing is drawn or blended: the handlers only copy records in or out, and the properties show
 * the values kept.
 */
#include "FramebufferSim.h"

#include "SimRecords.h"
#include "devices/BoardRequests.h"

#include <linux/fb.h>

namespace BoardSim {

static_assert(sizeof(fb_var_screeninfo) == 160, "screen information record");
#ifndef ORVANE_BOARD
// The size encoded in the request number must match the structure copied out. The check is left
// out when ORVANE_BOARD is defined.
static_assert(IoctlCode::uiSize(I_FBIOGET_VSCREENINFO) == sizeof(fb_var_screeninfo), "the request carries the record");
#endif

std::vector<SNodeEntry> CFramebufferSim::aclNodes()
{
    return {SNodeEntry{"/dev/fb0",
                       {{I_FBIOGET_VSCREENINFO, "FBIOGET_VSCREENINFO", I_CALL_RECORD_OUT,
                         [this](SCall& rstCall) {
                             // Starts from zero, so every field not set below, such as the offsets
                             // and colour layout, reads as 0.
                             fb_var_screeninfo st{};
                             // The virtual size equals the visible one, so there is no spare area
                             // to pan into.
                             st.xres = st.xres_virtual = static_cast<uint32_t>(m_iWidth);
                             st.yres = st.yres_virtual = static_cast<uint32_t>(m_iHeight);
                             st.bits_per_pixel = 16;
                             vRecordOut(rstCall, st);
                             return 0;
                         }},
                        {MXCFB_SET_GBL_ALPHA, "MXCFB_SET_GBL_ALPHA", I_CALL_RECORD_IN,
                         [this](SCall& rstCall) {
                             const SFbGlobalAlpha st = stRecordIn<SFbGlobalAlpha>(rstCall);
                             // The alpha is kept even when iEnable is 0; only the note tells
                             // whether blending was switched on.
                             m_iAlpha = st.iAlpha;
                             rstCall.strNote = "enable=" + std::to_string(st.iEnable) + " alpha=" + std::to_string(st.iAlpha);
                             return 0;
                         }},
                        {MXCFB_SET_CLR_KEY, "MXCFB_SET_CLR_KEY", I_CALL_RECORD_IN,
                         [this](SCall& rstCall) {
                             const SFbColorKey st = stRecordIn<SFbColorKey>(rstCall);
                             m_iKey = static_cast<int>(st.uiKey);
                             rstCall.strNote = "enable=" + std::to_string(st.iEnable) + " key=" + strHex(st.uiKey, 6);
                             return 0;
                         }}},
                       PC_BOARD_RECORD}};
}

std::vector<SProperty> CFramebufferSim::aclProperties()
{
    return {stIntProperty("fb.width", m_iWidth, true), stIntProperty("fb.alpha", m_iAlpha, false),
            stIntProperty("fb.key", m_iKey, false)};
}

} // namespace BoardSim
