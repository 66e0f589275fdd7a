// Reading side of the board's GPS driver ("/dev/ksgps"): the latest location,
// time and velocity records, the receiver family and the port names.
//
// The node is opened read-only on the first call and kept open for the life
// of the process (opening is retried on later calls while it fails). It is
// readable once per record the relay stored: a waiting reader takes one byte
// from iGetFd() as the notice, then fetches the records it wants.
#pragma once

#include "devices/GpsDriverRecords.h"

#include <cstddef>
#include <cstdint>

namespace KSFamily {
namespace GPS {

using SGGA = KS_SGGA; // as fetched from the driver
using SZDA = KS_SZDA; // as fetched from the driver

// The velocity record widened with the course in radians and a heading.
struct SVTG {
    uint8_t ucValid;
    uint8_t aucPad0[3];
    KS_STIMEVAL stReceiveTime;
    uint8_t aucPad1[4];
    double dSpeed;         // m/s
    double dCourse;        // degrees clockwise from true north
    double dCourseRadians; // the course in radians
    double dHeading;       // radians counter-clockwise from east, 0 <= h < 2 pi
    int32_t iPeriodMs;
    uint8_t aucPad2[4];
};
static_assert(sizeof(SVTG) == 56, "SVTG size");
static_assert(offsetof(SVTG, stReceiveTime) == 4 && offsetof(SVTG, dSpeed) == 16 && offsetof(SVTG, dCourse) == 24 &&
                  offsetof(SVTG, dCourseRadians) == 32 && offsetof(SVTG, dHeading) == 40 &&
                  offsetof(SVTG, iPeriodMs) == 48,
              "SVTG layout");

// Adds the radians and the heading to a driver velocity record.
SVTG stWiden(const KS_SVTG& rstDriver);

// The driver's descriptor, -1 when the node cannot be opened.
int iGetFd();

// Fetch the latest record; on false only the valid byte is written (0).
bool bGetGGA(SGGA* pstGGA);
bool bGetZDA(SZDA* pstZDA);
bool bGetVTG(SVTG* pstVTG);
SGGA stGetGGA();
SZDA stGetZDA();
SVTG stGetVTG();

// The family code minus one for codes 2-6 (1..5), 0 for anything else.
int iGetReceiverType();
bool bIsReceiverType6();
// The driver's count (0 for a negative result or a failure).
int iGetCount();

// The driver's information block (256 bytes, process-wide buffer, read
// again on each call); the names at offsets 8 and 132 are empty when the
// request fails, and never run past their 124 bytes.
const char* pcGetInfoBlock();
const char* pcGetFirstName();
const char* pcGetSecondName();

} // namespace GPS
} // namespace KSFamily
