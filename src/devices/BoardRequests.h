// The board's own driver requests and records: lightbar, backlight, power,
// temperature sensors, implement input, power switch, CAN bus power, speed
// output and the video processor, and the i.MX31 framebuffer's two blending requests. Shared
// by the console's hardware layer and the board stand-in.
//
// Requests marked "by value" take their integer argument itself, not a
// pointer to it, whatever their encoding says. Records are the board's
// native little-endian layout with times as two signed 32-bit words.
#pragma once

#include "devices/GpsDriverRecords.h"
#include "devices/IoctlCode.h"

#include <cstddef>
#include <cstdint>
#include <linux/fb.h>

// Lightbar "/dev/ks8051_led" (type 0xB5), both by value.
constexpr uint32_t KSLED_IOCT_SETLEDS = IoctlCode::uiIow(0xB5, 1, 4);   // LED word
constexpr uint32_t KSLED_IOCT_BRIGHTNESS = IoctlCode::uiIow(0xB5, 2, 4); // 0-255

// Backlight "/dev/ks8051_backlite" (type 0xB6), by value: 0-255.
constexpr uint32_t KSBKLT_IOCT_SET = IoctlCode::uiIow(0xB6, 1, 4);

// The LED and backlight drivers' value of a percentage: percent x 255 / 100,
// truncated and limited to 0-255.
inline int iPercentToDeviceLevel(int iPercent)
{
    const double d = iPercent * 255.0 / 100.0;
    return d <= 0.0 ? 0 : (d >= 255.0 ? 255 : static_cast<int>(d));
}

// Power "/dev/kspow" (type 0xB2): switches the board off.
constexpr uint32_t KSPOW_IOC_POWOFF = IoctlCode::uiIo(0xB2, 1);

// Temperature record of "/dev/ovdigitemp0" and "/dev/ovdigitemp1".
struct OV_STEMPERATURE {
    uint8_t ucValid;
    uint8_t aucPad0[3];
    KS_STIMEVAL stTime;    // of the reading
    int32_t iTenthsKelvin; // 2730 is 0 degrees Celsius
};

// Implement-status record of "/dev/ovimpstatus".
struct OV_SIMPLEMENT {
    uint8_t ucValid;
    uint8_t aucPad0[3];
    KS_STIMEVAL stTime;
    uint8_t ucState; // non-zero while the implement input is active
    uint8_t aucPad1[3];
};

// Temperature sensors (type 0xB4): the reading, and three notification
// requests (no argument); once notification is asked for, the node becomes
// readable (one byte) with each new reading.
constexpr uint32_t OVDIGITEMP_IOCG_GETTEMP = IoctlCode::uiIor(0xB4, 1, sizeof(OV_STEMPERATURE));
constexpr uint32_t OVDIGITEMP_IOC_NOTIFY1 = IoctlCode::uiIo(0xB4, 5);
constexpr uint32_t OVDIGITEMP_IOC_NOTIFY2 = IoctlCode::uiIo(0xB4, 6);
constexpr uint32_t OVDIGITEMP_IOC_NOTIFY3 = IoctlCode::uiIo(0xB4, 7);

// Implement input (type 0xB2 on its own node): the state record; the node is
// readable (one byte) with each change.
constexpr uint32_t OVIMPSTATUS_IOCG_GETSTATE = IoctlCode::uiIor(0xB2, 1, sizeof(OV_SIMPLEMENT));

// Power switch "/dev/ovpwrsw": the node is readable (one byte) with each
// change of the switch.
enum class EPwrSwitchState : int32_t { None = 0, Pressed = 1, Released = 2 };

struct OV_SPWRSWSTATUS {
    uint8_t bValid;
    uint8_t aucPad0[3];
    KS_STIMEVAL stLocalTimeReceived; // driver's clock at the change
    EPwrSwitchState eState;          // any int32 from the driver
};

constexpr uint32_t OVPWRSW_IOCG_GETSTATUS = IoctlCode::uiIor(0xB5, 1, sizeof(OV_SPWRSWSTATUS));

// CAN driver "/dev/kscan" (type 0xB4), by value: bus power 1 on, 0 off.
constexpr uint32_t KSCAN_IOCT_SETBUSPOWER = IoctlCode::uiIow(0xB4, 6, 4);

// Speed-pulse output "/dev/ks8051_speed" (type 0xB7), both by value.
constexpr uint32_t KSSPEED_IOCT_SETDIVISOR = IoctlCode::uiIow(0xB7, 1, 4); // of the 1.8432 MHz clock
constexpr uint32_t KSSPEED_IOCT_ENABLE = IoctlCode::uiIow(0xB7, 2, 4);     // 1 enable, 0 disable

// Video processor "/dev/ks8051_vidproc" (type 0xBE), all by value.
constexpr uint32_t KSVIDPROC_IOC_GETSTATUS = IoctlCode::uiIo(0xBE, 1); // result: the status bits
constexpr uint32_t KSVIDPROC_IOC_UPDATE = IoctlCode::uiIo(0xBE, 2);    // 0, after every overlay change
constexpr uint32_t KSVIDPROC_IOC_OVERLAY = IoctlCode::uiIo(0xBE, 3);   // screen width on, 0 off
constexpr uint32_t KSVIDPROC_IOC_COLORKEY = IoctlCode::uiIo(0xBE, 4);  // 0xRRGGBB
constexpr unsigned I_VIDPROC_STATUS_OVERLAY = 0x1; // the processor does the overlay
constexpr unsigned I_VIDPROC_STATUS_SIGNAL = 0x2;  // the camera input carries a signal

// i.MX31 framebuffer blending on "/dev/fb0" (type 'F').
struct SFbGlobalAlpha {
    int32_t iEnable;
    int32_t iAlpha; // 0 transparent .. 255 opaque graphics plane
};
struct SFbColorKey {
    int32_t iEnable;
    uint32_t uiKey; // 0xRRGGBB
};
constexpr uint32_t MXCFB_SET_GBL_ALPHA = IoctlCode::uiIow('F', 0x21, sizeof(SFbGlobalAlpha));
constexpr uint32_t MXCFB_SET_CLR_KEY = IoctlCode::uiIow('F', 0x22, sizeof(SFbColorKey));

// i.MX display controller "/dev/mxc_ipu" (type 'I'): blending of the GUI
// plane over the map plane.
struct SIpuGlobalAlpha {
    int32_t iEnable; // 0 or 1
    uint8_t ucAlpha; // 255: opaque GUI plane
    uint8_t aucPad[3];
};
struct SIpuColorKey {
    uint32_t uiChannel; // the driver's display channel identifier
    int32_t iEnable;    // 0 or 1
    uint32_t uiKey;     // 0x00RRGGBB
};
constexpr uint32_t IPU_SDC_SET_GLOBAL_ALPHA = IoctlCode::uiIow('I', 0x11, sizeof(SIpuGlobalAlpha));
constexpr uint32_t IPU_SDC_SET_COLOR_KEY = IoctlCode::uiIow('I', 0x12, sizeof(SIpuColorKey));

// The framebuffer's screen information request predates the size encoding.
// Off the board it goes to the stand-in with its direction and size encoded,
// so that the stand-in's channel carries the record.
#ifdef ORVANE_BOARD
constexpr uint32_t I_FBIOGET_VSCREENINFO = FBIOGET_VSCREENINFO;
#else
constexpr uint32_t I_FBIOGET_VSCREENINFO =
    IoctlCode::uiIor('F', FBIOGET_VSCREENINFO & 0xFF, sizeof(fb_var_screeninfo));
#endif

#define OV_CHECK_FIELD(rec, field, off) static_assert(offsetof(rec, field) == (off), #rec "." #field)
static_assert(sizeof(OV_STEMPERATURE) == 16, "OV_STEMPERATURE size");
OV_CHECK_FIELD(OV_STEMPERATURE, stTime, 4);
OV_CHECK_FIELD(OV_STEMPERATURE, iTenthsKelvin, 12);
static_assert(sizeof(OV_SIMPLEMENT) == 16, "OV_SIMPLEMENT size");
OV_CHECK_FIELD(OV_SIMPLEMENT, stTime, 4);
OV_CHECK_FIELD(OV_SIMPLEMENT, ucState, 12);
static_assert(sizeof(OV_SPWRSWSTATUS) == 16, "OV_SPWRSWSTATUS size");
OV_CHECK_FIELD(OV_SPWRSWSTATUS, bValid, 0);
OV_CHECK_FIELD(OV_SPWRSWSTATUS, stLocalTimeReceived, 4);
OV_CHECK_FIELD(OV_SPWRSWSTATUS, eState, 12);
static_assert(sizeof(SFbGlobalAlpha) == 8 && sizeof(SFbColorKey) == 8, "blending records");
OV_CHECK_FIELD(SFbColorKey, uiKey, 4);
#undef OV_CHECK_FIELD

static_assert(KSLED_IOCT_SETLEDS == 0x4004B501 && KSLED_IOCT_BRIGHTNESS == 0x4004B502, "LED requests");
static_assert(KSBKLT_IOCT_SET == 0x4004B601 && KSPOW_IOC_POWOFF == 0xB201, "backlight and power requests");
static_assert(OVDIGITEMP_IOCG_GETTEMP == 0x8010B401 && OVDIGITEMP_IOC_NOTIFY1 == 0xB405 &&
                  OVDIGITEMP_IOC_NOTIFY2 == 0xB406 && OVDIGITEMP_IOC_NOTIFY3 == 0xB407,
              "temperature requests");
static_assert(OVIMPSTATUS_IOCG_GETSTATE == 0x8010B201, "implement request");
static_assert(OVPWRSW_IOCG_GETSTATUS == 0x8010B501, "power switch request");
static_assert(KSCAN_IOCT_SETBUSPOWER == 0x4004B406, "bus power request");
static_assert(KSSPEED_IOCT_SETDIVISOR == 0x4004B701 && KSSPEED_IOCT_ENABLE == 0x4004B702, "speed requests");
static_assert(KSVIDPROC_IOC_GETSTATUS == 0xBE01 && KSVIDPROC_IOC_UPDATE == 0xBE02 &&
                  KSVIDPROC_IOC_OVERLAY == 0xBE03 && KSVIDPROC_IOC_COLORKEY == 0xBE04,
              "video processor requests");
static_assert(MXCFB_SET_GBL_ALPHA == 0x40084621 && MXCFB_SET_CLR_KEY == 0x40084622, "blending requests");
static_assert(sizeof(SIpuGlobalAlpha) == 8 && sizeof(SIpuColorKey) == 12, "IPU records");
static_assert(IPU_SDC_SET_GLOBAL_ALPHA == 0x40084911 && IPU_SDC_SET_COLOR_KEY == 0x400C4912, "IPU requests");
