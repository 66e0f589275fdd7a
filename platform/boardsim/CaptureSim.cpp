/*
 * Answers the V4L2 requests on the video node from a few member variables. aclNodes builds a table
 * with one handler per request: set requests copy parts of the caller's record into the members,
 * and get requests build their reply from them. Handlers that refuse a request set iErrno and
 * return -1, as a failing ioctl would. Many also leave a short text in strNote, and aclProperties
 * exposes the same members by name.
 */
#include "CaptureSim.h"

#include "SimRecords.h"

#include <cerrno>

namespace BoardSim {

// The records the stand-in serves, at this machine's sizes (the request
// numbers carry them).
#if __SIZEOF_POINTER__ == 8
static_assert(sizeof(v4l2_format) == 208 && sizeof(v4l2_framebuffer) == 48 && sizeof(v4l2_crop) == 20 &&
                  sizeof(v4l2_control) == 8 && sizeof(v4l2_input) == 80 && sizeof(v4l2_dbg_register) == 56,
              "V4L2 records of a 64-bit host");
#endif
// A V4L2 request number contains the size of its record, so a structure that differs from the one
// behind the number would make the copied length wrong.
static_assert(IoctlCode::uiSize(VIDIOC_S_FMT) == sizeof(v4l2_format) &&
                  IoctlCode::uiSize(VIDIOC_G_FBUF) == sizeof(v4l2_framebuffer),
              "V4L2 request sizes");

namespace {

// Gives left, top, width and height, so the initial window reads "0 0 320 240".
std::string strRect(const v4l2_rect& st)
{
    return std::to_string(st.left) + " " + std::to_string(st.top) + " " + std::to_string(st.width) + " " +
           std::to_string(st.height);
}

// Returns null for other controls; stControl rejects those before it builds a std::string from the
// result.
const char* pcControlName(uint32_t uiId)
{
    return uiId == V4L2_CID_HFLIP ? "V4L2_CID_HFLIP" : (uiId == V4L2_CID_VFLIP ? "V4L2_CID_VFLIP" : nullptr);
}

} // namespace

// Describes a 640 x 480 RGB565 screen. At two bytes per pixel a line takes 1280 bytes.
// VIDIOC_S_FBUF later changes only the flags and the field, so the rest stays as set here.
CCaptureSim::CCaptureSim()
{
    m_stBuffer.capability = V4L2_FBUF_CAP_EXTERNOVERLAY | V4L2_FBUF_CAP_CHROMAKEY;
    m_stBuffer.fmt.width = 640;
    m_stBuffer.fmt.height = 480;
    m_stBuffer.fmt.pixelformat = V4L2_PIX_FMT_RGB565;
    m_stBuffer.fmt.bytesperline = 640 * 2;
    m_stBuffer.fmt.field = V4L2_FIELD_NONE;
}

// Builds the entry for both setting and getting a control, since the two differ only in whether
// the stored flip is written first. bSet is captured by value because the handler runs long after
// this call returns.
SRequestEntry CCaptureSim::stControl(uint32_t uiRequest, const char* pcName, bool bSet)
{
    return {uiRequest, pcName, I_CALL_RECORD_INOUT, [this, bSet](SCall& rstCall) {
                v4l2_control st = stRecordIn<v4l2_control>(rstCall);
                // Selects the member behind the control, so the code below serves both flips; any
                // other id fails with EINVAL.
                int* piFlip = st.id == V4L2_CID_HFLIP ? &m_iHFlip : (st.id == V4L2_CID_VFLIP ? &m_iVFlip : nullptr);
                if (piFlip == nullptr) {
                    rstCall.iErrno = EINVAL;
                    return -1;
                }
                // Any nonzero value is stored as 1, and the reply carries the stored value.
                // Setting V4L2_CID_HFLIP to 5 therefore returns 1 and notes "V4L2_CID_HFLIP=1".
                // For a get, the value sent in is ignored.
                if (bSet)
                    *piFlip = st.value != 0;
                st.value = *piFlip;
                rstCall.strNote = std::string(pcControlName(st.id)) + "=" + std::to_string(st.value);
                vRecordOut(rstCall, st);
                return 0;
            }};
}

std::vector<SNodeEntry> CCaptureSim::aclNodes()
{
    SNodeEntry stNode{"/dev/video0", {}, PC_BOARD_RECORD};
    std::vector<SRequestEntry>& acl = stNode.aclRequests;
    acl.push_back({VIDIOC_G_FBUF, "VIDIOC_G_FBUF", I_CALL_RECORD_OUT, [this](SCall& rstCall) {
                       vRecordOut(rstCall, m_stBuffer);
                       return 0;
                   }});
    acl.push_back({VIDIOC_S_FBUF, "VIDIOC_S_FBUF", I_CALL_RECORD_IN, [this](SCall& rstCall) {
                       const v4l2_framebuffer st = stRecordIn<v4l2_framebuffer>(rstCall);
                       // Only these two parts are taken over; a size or pixel format in the
                       // caller's record has no effect on later VIDIOC_G_FBUF replies.
                       m_stBuffer.flags = st.flags;
                       m_stBuffer.fmt.field = st.fmt.field;
                       rstCall.strNote = "flags=" + strHex(st.flags) + " field=" + std::to_string(st.fmt.field);
                       return 0;
                   }});
    acl.push_back({VIDIOC_G_FMT, "VIDIOC_G_FMT", I_CALL_RECORD_INOUT, [this](SCall& rstCall) {
                       v4l2_format st = stRecordIn<v4l2_format>(rstCall);
                       // Only the overlay format is modelled, and fmt is a union, so win has
                       // meaning for this type alone.
                       if (st.type != V4L2_BUF_TYPE_VIDEO_OVERLAY) {
                           rstCall.iErrno = EINVAL;
                           return -1;
                       }
                       // Clears what the caller sent in the window part first, so that the reply
                       // holds only the kept rectangle and the fixed field.
                       st.fmt.win = v4l2_window{};
                       st.fmt.win.w = m_stWindow;
                       st.fmt.win.field = V4L2_FIELD_INTERLACED;
                       vRecordOut(rstCall, st);
                       return 0;
                   }});
    acl.push_back({VIDIOC_S_FMT, "VIDIOC_S_FMT", I_CALL_RECORD_INOUT, [this](SCall& rstCall) {
                       v4l2_format st = stRecordIn<v4l2_format>(rstCall);
                       if (st.type != V4L2_BUF_TYPE_VIDEO_OVERLAY) {
                           rstCall.iErrno = EINVAL;
                           return -1;
                       }
                       // The rectangle is accepted as asked, without fitting it to the screen or
                       // the input. The field is noted and echoed but not kept: VIDIOC_G_FMT goes
                       // on reporting V4L2_FIELD_INTERLACED.
                       m_stWindow = st.fmt.win.w;
                       // The caller's clip and bitmap pointers mean nothing here.
                       st.fmt.win.clips = nullptr;
                       st.fmt.win.bitmap = nullptr;
                       rstCall.strNote = "window=" + strRect(m_stWindow) + " field=" + std::to_string(st.fmt.win.field);
                       vRecordOut(rstCall, st);
                       return 0;
                   }});
    acl.push_back({VIDIOC_G_CROP, "VIDIOC_G_CROP", I_CALL_RECORD_INOUT, [this](SCall& rstCall) {
                       v4l2_crop st = stRecordIn<v4l2_crop>(rstCall);
                       // Only the rectangle is replaced, so the caller gets its own buffer type
                       // back.
                       st.c = m_stCrop;
                       vRecordOut(rstCall, st);
                       return 0;
                   }});
    acl.push_back({VIDIOC_S_CROP, "VIDIOC_S_CROP", I_CALL_RECORD_IN, [this](SCall& rstCall) {
                       m_stCrop = stRecordIn<v4l2_crop>(rstCall).c;
                       rstCall.strNote = "crop=" + strRect(m_stCrop);
                       return 0;
                   }});
    acl.push_back(stControl(VIDIOC_S_CTRL, "VIDIOC_S_CTRL", true));
    acl.push_back(stControl(VIDIOC_G_CTRL, "VIDIOC_G_CTRL", false));
    acl.push_back({VIDIOC_OVERLAY, "VIDIOC_OVERLAY", I_CALL_RECORD_IN, [this](SCall& rstCall) {
                       // Reduced to 0 or 1, so the property and the note show a state and not the
                       // caller's number.
                       m_iOverlay = stRecordIn<int>(rstCall) != 0;
                       rstCall.strNote = std::to_string(m_iOverlay);
                       return 0;
                   }});
    acl.push_back({VIDIOC_G_INPUT, "VIDIOC_G_INPUT", I_CALL_RECORD_OUT, [](SCall& rstCall) {
                       // The literal must stay an int, because that is the record this request
                       // returns. Input 0 is the only one that VIDIOC_ENUMINPUT lists.
                       vRecordOut(rstCall, 0);
                       return 0;
                   }});
    acl.push_back({VIDIOC_ENUMINPUT, "VIDIOC_ENUMINPUT", I_CALL_RECORD_INOUT, [this](SCall& rstCall) {
                       v4l2_input st = stRecordIn<v4l2_input>(rstCall);
                       // A caller counts the index up until the call fails, so EINVAL at index 1
                       // ends the list after one input.
                       if (st.index != 0) {
                           rstCall.iErrno = EINVAL;
                           return -1;
                       }
                       // The values follow the field order of v4l2_input. The status is worked out
                       // at each call, so a change of video.signal shows in the next enumeration.
                       const v4l2_input stCamera{0, "Camera", V4L2_INPUT_TYPE_CAMERA, 0, 0, V4L2_STD_NTSC,
                                                 m_iSignal != 0 ? 0u : V4L2_IN_ST_NO_SIGNAL, 0, {}};
                       vRecordOut(rstCall, stCamera);
                       return 0;
                   }});
    // Every register reads as its own number, so a test sees which one was asked.
    acl.push_back({VIDIOC_DBG_G_REGISTER, "VIDIOC_DBG_G_REGISTER", I_CALL_RECORD_INOUT, [](SCall& rstCall) {
                       v4l2_dbg_register st = stRecordIn<v4l2_dbg_register>(rstCall);
                       st.val = st.reg;
                       // Reports the register as four bytes wide, whatever size the caller sent.
                       st.size = 4;
                       rstCall.strNote = "match=" + std::to_string(st.match.type) + "/" + strHex(st.match.addr) +
                                         " reg=" + strHex(static_cast<unsigned>(st.reg));
                       vRecordOut(rstCall, st);
                       return 0;
                   }});
    return {stNode};
}

std::vector<SProperty> CCaptureSim::aclProperties()
{
    // The window and crop have no setter and change only through the V4L2 requests. Their text is
    // made when the property is read, so it follows the latest request.
    return {stIntProperty("video.hflip", m_iHFlip, false),
            stIntProperty("video.vflip", m_iVFlip, false),
            stIntProperty("video.overlay", m_iOverlay, false),
            stIntProperty("video.signal", m_iSignal, true),
            {"video.window", [this] { return strRect(m_stWindow); }, nullptr},
            {"video.crop", [this] { return strRect(m_stCrop); }, nullptr}};
}

} // namespace BoardSim
