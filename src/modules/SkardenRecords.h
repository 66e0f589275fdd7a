// The steering and tilt module's status word, disengage report and device id:
// plain values that travel from the protocol to the model and the screens.
#pragma once

#include <cstdint>

namespace SkardenProtocol {

// Status word of the module, big-endian bytes 1-4 of the Status reply; its bits
// belong to the module and are carried unchanged.
typedef uint32_t ULStatusMask;

// Disengage report (reply 0x39): kind from bytes 1-2, cause bits from bytes 3-6
// (both big-endian), detail from byte 7.
struct SDisengageInfo {
    int16_t sKind = 0;
    uint32_t ulCause = 0;
    int8_t cDetail = 0;

    bool operator==(const SDisengageInfo& o) const
    {
        return sKind == o.sKind && ulCause == o.ulCause && cDetail == o.cDetail;
    }
    bool operator!=(const SDisengageInfo& o) const { return !(*this == o); }
};

} // namespace SkardenProtocol

// Module kind from the version reply on the steering address.
enum EDeviceId {
    I_DEVICE_NONE = 0,     // no module has answered
    I_DEVICE_STEERING = 1, // steering control module (with tilt sensing)
    I_DEVICE_TILT = 2      // tilt control module
};
