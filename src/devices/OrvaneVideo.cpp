/*
 * Drives the camera picture over one of two paths, chosen by bProcessorMode: V4L2 overlay requests
 * plus framebuffer blending, or a few requests to the video processor. The shared state sits in
 * one SFrontEnd, and most public operations begin with vEnter, which does the one-time start-up
 * and opens missing devices, so callers need no set-up call of their own. The mode is known only
 * after vEnter has run the device set-up, which is why operations test it afterwards.
 */
#include "devices/OrvaneVideo.h"

#include "devices/BoardRequests.h"
#include "devices/CanBusPower.h"
#include "devices/KSFamily.h"
#include "devices/KeptNode.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <linux/fb.h>
#include <linux/videodev2.h>

namespace Orvane {
namespace Video {

namespace {

constexpr int I_DEFAULT_KEY = 0x01FFFE;
constexpr int I_DEFAULT_BLENDING = 128;
constexpr unsigned I_PACING_HUNDREDTHS = 6;
constexpr unsigned I_DEVICE_WAIT_HUNDREDTHS = 50;
constexpr uint64_t I_IPU_BASE = 0x53FC0000;
constexpr uint32_t I_DECODER_CHIP = 0x4C;

// bLastOn holds what was last asked for, even if it failed; bOverlayOn holds what the V4L2 path
// last achieved. vSetFlip goes by the first, vTurnOn by the second.
struct SFrontEnd {
    KSFamily::CKeptNode clCapture{"/dev/video0", O_RDWR};
    KSFamily::CKeptNode clProcessor{"/dev/ks8051_vidproc", O_RDWR};
    KSFamily::CKeptNode clFramebuffer{"/dev/fb0", O_RDWR};
    bool bStatusRead = false;
    bool bProcessorMode = false;
    bool bHFlip = false;
    bool bVFlip = false;
    bool bLastOn = false;    // the last on/off request
    bool bOverlayOn = false; // of the V4L2 path
    // -1 means not read yet; vTurnOnProcessor fills it in from the framebuffer.
    int iScreenWidth = -1;
    bool bStarted = false;
    bool bShown = false;
    bool bHadOnOff = false;
    unsigned uiLastOnOff = 0; // hundredths
};

SFrontEnd& stFront()
{
    static SFrontEnd s_st;
    return s_st;
}

// A request on a device that is not open fails as on a closed descriptor.
int iIoctl(KSFamily::CKeptNode& rclNode, uint32_t uiRequest, void* pvArg)
{
    KSFamily::CDeviceNode* pcl = rclNode.pclIfOpen();
    if (pcl == nullptr) {
        errno = EBADF;
        return -1;
    }
    return pcl->iIoctl(uiRequest, pvArg);
}

// Same rule for requests that take a plain number. The result is handed back unchanged, since
// KSVIDPROC_IOC_GETSTATUS delivers its status bits that way.
int iIoctlValue(KSFamily::CKeptNode& rclNode, uint32_t uiRequest, long lValue)
{
    KSFamily::CDeviceNode* pcl = rclNode.pclIfOpen();
    if (pcl == nullptr) {
        errno = EBADF;
        return -1;
    }
    return pcl->iIoctlValue(uiRequest, static_cast<unsigned long>(lValue));
}

void vApplyFlip(uint32_t uiControl, bool bFlip, const char* pcSetError, const char* pcGetError)
{
    v4l2_control stControl{uiControl, bFlip ? 1 : 0};
    if (iIoctl(stFront().clCapture, VIDIOC_S_CTRL, &stControl) != 0)
        std::perror(pcSetError);
    // Cleared so that the value read back comes from the driver and not from the set request; only
    // the success of the read is checked.
    stControl.value = 0;
    if (iIoctl(stFront().clCapture, VIDIOC_G_CTRL, &stControl) != 0)
        std::perror(pcGetError);
}

void vApplyFlips()
{
    vApplyFlip(V4L2_CID_HFLIP, stFront().bHFlip, "VIDIOC_S_CTRL::V4L2_CID_HFLIP", "VIDIOC_G_CTRL::V4L2_CID_HFLIP");
    vApplyFlip(V4L2_CID_VFLIP, stFront().bVFlip, "VIDIOC_S_CTRL::V4L2_CID_VFLIP", "VIDIOC_G_CTRL::V4L2_CID_VFLIP");
}

// The set-up after the capture device has been opened.
void vSetUpDevices()
{
    SFrontEnd& rst = stFront();
    if (!rst.bStatusRead) {
        // Set before the request, so a failed status read is not repeated and the mode stays at
        // its default, the V4L2 path.
        rst.bStatusRead = true;
        const int iStatus = iIoctlValue(rst.clProcessor, KSVIDPROC_IOC_GETSTATUS, 0);
        if (iStatus >= 0)
            rst.bProcessorMode = (iStatus & I_VIDPROC_STATUS_OVERLAY) != 0;
    }
    if (!rst.bProcessorMode)
        vApplyFlips();
}

// Opens what is not open; true when the capture device was opened now.
bool bOpenMissing()
{
    SFrontEnd& rst = stFront();
    // The order matters: pclOpen is reached only if the node was closed, so an already open device
    // never counts as just opened.
    const bool bJustOpened = rst.clCapture.pclIfOpen() == nullptr && rst.clCapture.pclOpen() != nullptr;
    rst.clProcessor.pclOpen();
    rst.clFramebuffer.pclOpen();
    return bJustOpened;
}

void vOpenDevices()
{
    // The wait and the set-up hang on the capture device alone. While it is already open, or
    // cannot be opened, this returns at once, which keeps repeated vEnter calls cheap.
    if (!bOpenMissing())
        return;
    // The capture device needs time after opening before it takes requests.
    KSFamily::vSleepHundredths(I_DEVICE_WAIT_HUNDREDTHS);
    // Gives the processor and framebuffer nodes another chance after the wait, before the status
    // request needs the processor.
    bOpenMissing();
    vSetUpDevices();
}

// Before every operation: the one-time start-up, then the devices.
void vEnter()
{
    SFrontEnd& rst = stFront();
    if (!rst.bStarted) {
        // Must be set before the calls below: both setters run vEnter themselves and would
        // otherwise recurse without end. The inner vEnter also opens the devices and reads the
        // mode, so the default key already goes to the right device.
        rst.bStarted = true;
        KSFamily::CAN::vSetBusPower(1);
        vSetOverlayKeyValue(I_DEFAULT_KEY);
        vSetBlending(I_DEFAULT_BLENDING);
    }
    vOpenDevices();
}

// Sets the buffer, the window, the crop and finally the overlay switch, in that order. Each
// structure is read from the driver first, so fields not changed here keep the driver's values.
// The first failure ends the sequence, and settings already made are not taken back.
bool bShowOverlay()
{
    KSFamily::CKeptNode& rclCapture = stFront().clCapture;
    v4l2_framebuffer stBuffer{};
    if (iIoctl(rclCapture, VIDIOC_G_FBUF, &stBuffer) != 0)
        return false;
    stBuffer.flags = V4L2_FBUF_FLAG_OVERLAY;
    stBuffer.fmt.field = V4L2_FIELD_INTERLACED;
    if (iIoctl(rclCapture, VIDIOC_S_FBUF, &stBuffer) != 0 || iIoctl(rclCapture, VIDIOC_G_FBUF, &stBuffer) != 0)
        return false;
    v4l2_format stFormat{};
    stFormat.type = V4L2_BUF_TYPE_VIDEO_OVERLAY;
    if (iIoctl(rclCapture, VIDIOC_G_FMT, &stFormat) != 0)
        return false;
    stFormat.fmt.win.w = v4l2_rect{0, 0, 320, 240};
    stFormat.fmt.win.field = V4L2_FIELD_INTERLACED;
    if (iIoctl(rclCapture, VIDIOC_S_FMT, &stFormat) != 0)
        return false;
    v4l2_crop stCrop{};
    stCrop.type = V4L2_BUF_TYPE_VIDEO_OVERLAY;
    if (iIoctl(rclCapture, VIDIOC_G_CROP, &stCrop) != 0)
        return false;
    stCrop.c = v4l2_rect{0, 0, 640, 240};
    if (iIoctl(rclCapture, VIDIOC_S_CROP, &stCrop) != 0)
        return false;
    int iOn = 1;
    return iIoctl(rclCapture, VIDIOC_OVERLAY, &iOn) == 0;
}

bool bHideOverlay()
{
    int iOff = 0;
    return iIoctl(stFront().clCapture, VIDIOC_OVERLAY, &iOff) == 0;
}

void vTurnOnProcessor(bool bOn)
{
    SFrontEnd& rst = stFront();
    if (rst.clFramebuffer.pclIfOpen() != nullptr && rst.iScreenWidth == -1) {
        fb_var_screeninfo stScreen{};
        if (iIoctl(rst.clFramebuffer, I_FBIOGET_VSCREENINFO, &stScreen) == 0)
            rst.iScreenWidth = static_cast<int>(stScreen.xres);
    }
    // The overlay request carries the screen width to switch on and 0 to switch off; the update
    // request follows it.
    iIoctlValue(rst.clProcessor, KSVIDPROC_IOC_OVERLAY, bOn ? rst.iScreenWidth : 0);
    iIoctlValue(rst.clProcessor, KSVIDPROC_IOC_UPDATE, 0);
}

// The member pointer picks the flag to change; vApplyFlips then sends both, so a flag stored
// earlier without being applied takes effect here too.
void vSetFlip(bool SFrontEnd::*pbFlip, bool bFlip)
{
    vEnter();
    SFrontEnd& rst = stFront();
    rst.*pbFlip = bFlip;
    if (rst.bProcessorMode)
        return;
    KSFamily::vSleepHundredths(I_DEVICE_WAIT_HUNDREDTHS);
    vApplyFlips();
    // The off step is needed: with the overlay already on, vTurnOn(true) alone would find nothing
    // to change and skip the sequence. Afterwards bLastOn is true again, as before.
    if (rst.bLastOn) {
        vTurnOn(false);
        vTurnOn(true);
    }
}

// A result of 0 can mean a failed request or a register that holds 0; only the message on standard
// error tells them apart.
unsigned uiReadRegister(uint32_t uiMatchType, uint32_t uiChip, uint64_t uiRegister)
{
    v4l2_dbg_register stRegister{};
    stRegister.match.type = uiMatchType;
    stRegister.match.addr = uiChip;
    stRegister.reg = uiRegister;
    if (iIoctl(stFront().clCapture, VIDIOC_DBG_G_REGISTER, &stRegister) != 0) {
        std::perror("VIDIOC_DBG_G_REGISTER");
        return 0;
    }
    return static_cast<unsigned>(stRegister.val & 0xFFFFFFFFu);
}

} // namespace

bool bInitialize()
{
    vEnter();
    stFront().bShown = true;
    return true;
}

void vHide()
{
    vEnter();
    stFront().bShown = false;
}

void vShutdown()
{
    SFrontEnd& rst = stFront();
    // Returns without vEnter, which would open the devices just to close them. bStarted stays set,
    // so the next operation reopens the devices and repeats their set-up, but does not send the
    // default key and blending again.
    if (!rst.bStarted)
        return;
    rst.clCapture.vClose();
    rst.clProcessor.vClose();
    rst.clFramebuffer.vClose();
    rst.bShown = false;
}

bool bProcessorMode()
{
    vEnter();
    return stFront().bProcessorMode;
}

void vTurnOn(bool bOn)
{
    vEnter();
    SFrontEnd& rst = stFront();
    // bHadOnOff guards the first request, when uiLastOnOff is not yet a real time. With the last
    // request at 1000, one at 1004 waits (4 < 6) and one at 1006 does not.
    if (rst.bHadOnOff && KSFamily::uiGetHundredths() - rst.uiLastOnOff < I_PACING_HUNDREDTHS)
        KSFamily::vSleepHundredths(I_PACING_HUNDREDTHS);
    // Taken after the wait, so the next request is measured from when this one really went out.
    rst.uiLastOnOff = KSFamily::uiGetHundredths();
    rst.bHadOnOff = true;
    if (rst.bProcessorMode) {
        vTurnOnProcessor(bOn);
    } else if (bOn != rst.bOverlayOn) {
        if (bOn ? bShowOverlay() : bHideOverlay())
            rst.bOverlayOn = bOn;
        else
            std::fputs("Problem in vTurnOn\n", stderr);
    }
    rst.bLastOn = bOn;
}

void vTurnOff() { vTurnOn(false); }

void vSetBlending(int iAlpha)
{
    vEnter();
    if (stFront().bProcessorMode)
        return;
    // An iAlpha of 128 sends 127, and 255 sends 0.
    SFbGlobalAlpha stAlpha{1, 255 - iAlpha};
    if (iIoctl(stFront().clFramebuffer, MXCFB_SET_GBL_ALPHA, &stAlpha) != 0)
        std::fputs("Problem in vSetGraphicsBlending_iMX31\n", stderr);
}

// 1, 255, 254 gives 65536 + 65280 + 254 = 0x01FFFE. The parts are not limited, so they must be
// 0-255: a green of 256 would count as one more red.
void vSetOverlayKey(int iRed, int iGreen, int iBlue) { vSetOverlayKeyValue(iRed * 65536 + iGreen * 256 + iBlue); }

void vSetOverlayKeyValue(int iKey)
{
    vEnter();
    SFrontEnd& rst = stFront();
    if (rst.bProcessorMode) {
        iIoctlValue(rst.clProcessor, KSVIDPROC_IOC_COLORKEY, iKey);
        return;
    }
    SFbColorKey stKey{1, static_cast<uint32_t>(iKey)};
    iIoctl(rst.clFramebuffer, MXCFB_SET_CLR_KEY, &stKey);
}

void vSetHorizontalFlip(bool bFlip) { vSetFlip(&SFrontEnd::bHFlip, bFlip); }
void vSetVerticalFlip(bool bFlip) { vSetFlip(&SFrontEnd::bVFlip, bFlip); }
// The stores skip vEnter, so flags set before the first operation open nothing and are picked up
// by the set-up.
void vStoreHorizontalFlip(bool bFlip) { stFront().bHFlip = bFlip; }
void vStoreVerticalFlip(bool bFlip) { stFront().bVFlip = bFlip; }

bool bHasSignal()
{
    vEnter();
    SFrontEnd& rst = stFront();
    if (rst.bProcessorMode) {
        const int iStatus = iIoctlValue(rst.clProcessor, KSVIDPROC_IOC_GETSTATUS, 0);
        return iStatus >= 0 && (iStatus & I_VIDPROC_STATUS_SIGNAL) != 0;
    }
    int iInput = 0;
    // The status belongs to an input's description, so the current index is asked for first. A
    // failure of either request counts as no signal.
    if (iIoctl(rst.clCapture, VIDIOC_G_INPUT, &iInput) != 0)
        return false;
    v4l2_input stInput{};
    stInput.index = static_cast<uint32_t>(iInput);
    if (iIoctl(rst.clCapture, VIDIOC_ENUMINPUT, &stInput) != 0)
        return false;
    return (stInput.status & V4L2_IN_ST_NO_SIGNAL) == 0;
}

unsigned uiReadHostRegister(int iBase, int iOffset)
{
    vEnter();
    // Added in 64 bits, because the sum of two ints could overflow.
    return uiReadRegister(V4L2_CHIP_MATCH_BRIDGE, 0, static_cast<uint64_t>(static_cast<int64_t>(iBase) + iOffset));
}

unsigned uiReadDecoderRegister(int iRegister)
{
    vEnter();
    return uiReadRegister(V4L2_CHIP_MATCH_I2C_DRIVER, I_DECODER_CHIP, static_cast<uint64_t>(static_cast<int64_t>(iRegister)));
}

unsigned uiReadIpuRegister(int iOffset)
{
    vEnter();
    uint64_t uiOffset = static_cast<uint32_t>(iOffset);
    // 0x53FC0040 is cut to 0x40 and the base added again, so a full address and the plain offset
    // 0x40 read the same register.
    if ((uiOffset & I_IPU_BASE) == I_IPU_BASE)
        uiOffset &= 0xFFFF;
    return uiReadRegister(V4L2_CHIP_MATCH_BRIDGE, 0, I_IPU_BASE + uiOffset);
}

} // namespace Video
} // namespace Orvane
