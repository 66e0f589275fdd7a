// The video front end: the camera picture shown under the console's graphics.
// Either the V4L2 capture device "/dev/video0" overlays it and the i.MX31
// framebuffer "/dev/fb0" blends the graphics over it (global alpha, colour
// key), or the board's video processor "/dev/ks8051_vidproc" does the whole
// overlay (processor mode, bit 0 of its status).
//
// Every operation but vShutdown and the two flip stores first runs the
// one-time start-up (CAN bus power on, for the camera selector is a CAN
// module; colour key 0x01FFFE; blending 128) and opens the three devices
// when they are not open. Each time the capture device has just been opened
// the front end waits 500 ms for it, reads the processor status (once per
// process) and, without a processor, applies the flip flags. Waits go
// through KSFamily::vSleepHundredths.
#pragma once

namespace Orvane {
namespace Video {

// Sets the shown flag; true.
bool bInitialize();
// Clears the shown flag.
void vHide();
// When started: closes the three devices (opened again on next use) and
// clears the shown flag.
void vShutdown();
bool bProcessorMode();

// Shows (true) or hides (false) the camera picture. A request that comes
// less than 60 ms after the last one waits 60 ms first. On the V4L2 path the
// overlay sequence runs only when the request differs from the overlay state,
// which changes only when the sequence succeeds (a failed one is tried again
// by the next request; "Problem in vTurnOn" on standard error).
void vTurnOn(bool bOn);
void vTurnOff();

// How much of the console's graphics shows over the picture, 0-255 (the
// framebuffer takes 255 minus it). Nothing in processor mode.
void vSetBlending(int iAlpha);
// The colour of the graphics through which the picture shows, 0xRRGGBB.
void vSetOverlayKey(int iRed, int iGreen, int iBlue);
void vSetOverlayKeyValue(int iKey);

// Mirror the capture picture: stores the flag, then (not in processor mode)
// waits 500 ms, applies both flips and, while the picture is on, hides and
// shows it again so that the overlay takes the new orientation.
void vSetHorizontalFlip(bool bFlip);
void vSetVerticalFlip(bool bFlip);
// Store a flip flag only; it takes effect at the next application of the flips.
void vStoreHorizontalFlip(bool bFlip);
void vStoreVerticalFlip(bool bFlip);

// Whether the current camera input carries a signal.
bool bHasSignal();

// Register diagnostics (VIDIOC_DBG_G_REGISTER), the low 32 bits of the value
// read (0 when the request fails): a host register iBase + iOffset; a register
// of the video decoder (chip 0x4C); an IPU register 0x53FC0000 + iOffset (an
// offset that already holds all bits of 0x53FC0000 counts by its low 16 bits).
unsigned uiReadHostRegister(int iBase, int iOffset);
unsigned uiReadDecoderRegister(int iRegister);
unsigned uiReadIpuRegister(int iOffset);

} // namespace Video
} // namespace Orvane
