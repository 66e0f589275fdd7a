// The GPS driver's records and requests, shared by the relay that writes
// them ("/dev/ksgps_ctl"), the device library that reads them ("/dev/ksgps")
// and the board stand-in that serves both nodes.
//
// Layout is the board's native one, fixed here for every build: little-endian,
// 32-bit int, doubles on 8-byte offsets, times as two signed 32-bit words
// (never the host's struct timeval). Padding is explicit and written as zero;
// a record built with {} is all zero.
#pragma once

#include "devices/IoctlCode.h"

#include <cstddef>
#include <cstdint>
#include <sys/time.h>

// Seconds and microseconds.
struct KS_STIMEVAL {
    int32_t iSec;
    int32_t iUsec;
};

// Location record, from a GGA sentence.
struct KS_SGGA {
    uint8_t ucValid; // 1 valid; readers accept only 1
    uint8_t aucPad0[3];
    KS_STIMEVAL stReceiveTime; // relay's clock when the sentence was decoded
    KS_STIMEVAL stGpsTime;     // UTC seconds of the day + days since 1970 x 86400
    uint8_t aucPad1[4];
    double dLatitude;  // degrees, north positive
    double dLongitude; // degrees, east positive
    int32_t iQuality;  // GGA fix quality: 0 none, 1 GPS, 2 and above corrected
    int32_t iSatellites;
    double dHdop;
    double dAltitude;        // antenna altitude, metres
    double dGeoidSeparation; // metres
    double dDiffAge;         // age of the differential corrections, seconds
    int32_t iPeriodMs;       // update period; I_PERIOD_UNKNOWN while not measured
    int32_t iStationId;      // differential station id
};

// Course and speed record, from a VTG sentence.
struct KS_SVTG {
    uint8_t ucValid;
    uint8_t aucPad0[3];
    KS_STIMEVAL stReceiveTime;
    uint8_t aucPad1[4];
    double dSpeed;  // over ground, m/s
    double dCourse; // over ground, degrees clockwise from true north
    int32_t iPeriodMs;
    uint8_t aucPad2[4];
};

// Date and time record, from a ZDA sentence.
struct KS_SZDA {
    uint8_t ucValid;
    uint8_t aucPad0[3];
    KS_STIMEVAL stReceiveTime;
    KS_STIMEVAL stUtc; // seconds since 1970-01-01 UTC
    int32_t iPeriodMs;
};

// Port names the relay registers with the driver.
constexpr size_t I_PORT_NAME_BYTES = 124; // at most 123 characters and a NUL
struct KS_SPORTINFO {
    uint32_t auiReserved[2];               // written as zero
    char acDupPort[I_PORT_NAME_BYTES];     // duplicate port; empty when none
    char acGpsPort[I_PORT_NAME_BYTES];     // receiver port
};

#define KS_CHECK_FIELD(rec, field, off) static_assert(offsetof(rec, field) == (off), #rec "." #field)
static_assert(sizeof(KS_STIMEVAL) == 8, "KS_STIMEVAL size");
KS_CHECK_FIELD(KS_STIMEVAL, iUsec, 4);

static_assert(sizeof(KS_SGGA) == 88 && alignof(KS_SGGA) == 8, "KS_SGGA size");
KS_CHECK_FIELD(KS_SGGA, ucValid, 0);
KS_CHECK_FIELD(KS_SGGA, stReceiveTime, 4);
KS_CHECK_FIELD(KS_SGGA, stGpsTime, 12);
KS_CHECK_FIELD(KS_SGGA, dLatitude, 24);
KS_CHECK_FIELD(KS_SGGA, dLongitude, 32);
KS_CHECK_FIELD(KS_SGGA, iQuality, 40);
KS_CHECK_FIELD(KS_SGGA, iSatellites, 44);
KS_CHECK_FIELD(KS_SGGA, dHdop, 48);
KS_CHECK_FIELD(KS_SGGA, dAltitude, 56);
KS_CHECK_FIELD(KS_SGGA, dGeoidSeparation, 64);
KS_CHECK_FIELD(KS_SGGA, dDiffAge, 72);
KS_CHECK_FIELD(KS_SGGA, iPeriodMs, 80);
KS_CHECK_FIELD(KS_SGGA, iStationId, 84);

static_assert(sizeof(KS_SVTG) == 40, "KS_SVTG size");
KS_CHECK_FIELD(KS_SVTG, ucValid, 0);
KS_CHECK_FIELD(KS_SVTG, stReceiveTime, 4);
KS_CHECK_FIELD(KS_SVTG, dSpeed, 16);
KS_CHECK_FIELD(KS_SVTG, dCourse, 24);
KS_CHECK_FIELD(KS_SVTG, iPeriodMs, 32);

static_assert(sizeof(KS_SZDA) == 24, "KS_SZDA size");
KS_CHECK_FIELD(KS_SZDA, ucValid, 0);
KS_CHECK_FIELD(KS_SZDA, stReceiveTime, 4);
KS_CHECK_FIELD(KS_SZDA, stUtc, 12);
KS_CHECK_FIELD(KS_SZDA, iPeriodMs, 20);

static_assert(sizeof(KS_SPORTINFO) == 256, "KS_SPORTINFO size");
KS_CHECK_FIELD(KS_SPORTINFO, acDupPort, 8);
KS_CHECK_FIELD(KS_SPORTINFO, acGpsPort, 132);
#undef KS_CHECK_FIELD

// Update period of a record whose interval has not been measured.
constexpr int32_t I_PERIOD_UNKNOWN = 1000000000;

// Receiver families as the driver stores them.
enum EReceiverType {
    I_RECEIVER_UNINITIALISED = 1,
    I_RECEIVER_UNKNOWN = 2,
    I_RECEIVER_OTHER = 3,
    I_RECEIVER_NOVATEL = 4,
    I_RECEIVER_JSERIES = 5,
    I_RECEIVER_V1 = 6
};

// Control node "/dev/ksgps_ctl" (type 0xBC): the writing side.
constexpr uint32_t KSGPS_IOCT_SETZDA = IoctlCode::uiIow(0xBC, 0x65, sizeof(KS_SZDA));
constexpr uint32_t KSGPS_IOCT_SETGGA = IoctlCode::uiIow(0xBC, 0x66, sizeof(KS_SGGA));
constexpr uint32_t KSGPS_IOCT_SETVTG = IoctlCode::uiIow(0xBC, 0x67, sizeof(KS_SVTG));
constexpr uint32_t KSGPS_IOCT_SETGPSBAUD = IoctlCode::uiIo(0xBC, 0x68);   // termios speed code by value
constexpr uint32_t KSGPS_IOCT_SETDUPBAUD = IoctlCode::uiIo(0xBC, 0x69);   // termios speed code by value
constexpr uint32_t KSGPS_IOCT_SETGPSPORT = IoctlCode::uiIow(0xBC, 0x6A, sizeof(KS_SPORTINFO));
constexpr uint32_t KSGPS_IOCT_SETDUPPORT = IoctlCode::uiIow(0xBC, 0x6B, sizeof(KS_SPORTINFO));
constexpr uint32_t KSGPS_IOCT_SET_RECEIVER_TYPE = IoctlCode::uiIo(0xBC, 0x6C); // EReceiverType by value

// Read node "/dev/ksgps" (type 0xBB): readable once per stored record; a
// reader takes one byte as the notice, then fetches the records.
constexpr uint32_t KSGPS_IOCG_GETLOCATION = IoctlCode::uiIor(0xBB, 1, sizeof(KS_SGGA));
constexpr uint32_t KSGPS_IOCG_GETZDA = IoctlCode::uiIor(0xBB, 2, sizeof(KS_SZDA));
constexpr uint32_t KSGPS_IOCG_GETVTG = IoctlCode::uiIor(0xBB, 3, sizeof(KS_SVTG));
constexpr uint32_t KSGPS_IOC_GETCOUNT = IoctlCode::uiIo(0xBB, 4);
constexpr uint32_t KSGPS_IOCG_GETPORTINFO = IoctlCode::uiIor(0xBB, 5, sizeof(KS_SPORTINFO));
constexpr uint32_t KSGPS_IOC_GETRECEIVERTYPE = IoctlCode::uiIo(0xBB, 6); // result is the EReceiverType

static_assert(KSGPS_IOCT_SETZDA == 0x4018BC65 && KSGPS_IOCT_SETGGA == 0x4058BC66 && KSGPS_IOCT_SETVTG == 0x4028BC67,
              "record requests");
static_assert(KSGPS_IOCT_SETGPSBAUD == 0xBC68 && KSGPS_IOCT_SETDUPBAUD == 0xBC69, "speed requests");
static_assert(KSGPS_IOCT_SETGPSPORT == 0x4100BC6A && KSGPS_IOCT_SETDUPPORT == 0x4100BC6B, "port requests");
static_assert(KSGPS_IOCT_SET_RECEIVER_TYPE == 0xBC6C, "receiver type request");
static_assert(KSGPS_IOCG_GETLOCATION == 0x8058BB01 && KSGPS_IOCG_GETZDA == 0x8018BB02 &&
                  KSGPS_IOCG_GETVTG == 0x8028BB03,
              "record fetches");
static_assert(KSGPS_IOC_GETCOUNT == 0xBB04 && KSGPS_IOCG_GETPORTINFO == 0x8100BB05 &&
                  KSGPS_IOC_GETRECEIVERTYPE == 0xBB06,
              "driver queries");

// The relay keeps times as struct timeval; the records hold 32-bit words.
inline KS_STIMEVAL stToRecordTime(const timeval& tv)
{
    return KS_STIMEVAL{static_cast<int32_t>(tv.tv_sec), static_cast<int32_t>(tv.tv_usec)};
}
inline timeval tvFromRecordTime(const KS_STIMEVAL& st)
{
    timeval tv;
    tv.tv_sec = st.iSec;
    tv.tv_usec = st.iUsec;
    return tv;
}
