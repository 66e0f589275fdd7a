// Off the board, two things the board does through the system rather than a
// driver are stood in for by the board stand-in as nodes of its own under
// "sim/" of the board root, so that the host's clock and mixer stay untouched
// and the requests are recorded:
//
//   "/sim/settimeofday"  the system clock: one request that sets it.
//   "/sim/mixer"         the speaker's ALSA mixer element ("Master" of the
//                        mixer "default"): its playback range, its playback
//                        channels and the volume of each.
//
// These nodes exist only in the host build; numbers of type 0xEE are not the
// board's.
#pragma once

#include "devices/IoctlCode.h"

#include <cstddef>
#include <cstdint>

// The time to set: seconds since 1970 (UTC) and microseconds.
struct HOST_STIME {
    int64_t llSec;
    int32_t iUsec;
    int32_t iPad;
};

struct HOST_SMIXERRANGE {
    int32_t iMin;
    int32_t iMax;
};

struct HOST_SMIXERVOLUME {
    int32_t iChannel; // 0-31
    int32_t iValue;   // raw, within the playback range
};

constexpr uint32_t HOST_IOCT_SETTIMEOFDAY = IoctlCode::uiIow(0xEE, 1, sizeof(HOST_STIME));
constexpr uint32_t HOST_IOCG_MIXER_RANGE = IoctlCode::uiIor(0xEE, 2, sizeof(HOST_SMIXERRANGE));
constexpr uint32_t HOST_IOC_MIXER_CHANNELS = IoctlCode::uiIo(0xEE, 3); // result: bit n = playback channel n
constexpr uint32_t HOST_IOCT_MIXER_VOLUME = IoctlCode::uiIow(0xEE, 4, sizeof(HOST_SMIXERVOLUME));

static_assert(sizeof(HOST_STIME) == 16 && offsetof(HOST_STIME, iUsec) == 8, "HOST_STIME layout");
static_assert(sizeof(HOST_SMIXERRANGE) == 8 && sizeof(HOST_SMIXERVOLUME) == 8, "mixer records");

constexpr const char* PC_HOST_CLOCK_NODE = "/sim/settimeofday";
constexpr const char* PC_HOST_MIXER_NODE = "/sim/mixer";
