// The implement-status input "/dev/ovimpstatus" (implement working or not),
// opened on first use and kept. Its descriptor is readable with each change
// until the notice bytes are read (KSFamily::iDrainNotices).
#pragma once

#include "devices/GpsDriverRecords.h"

#include <cstdint>

namespace Orvane {
namespace ImplementStatus {

enum EImplementStates { I_IMPLEMENT_INACTIVE = 0, I_IMPLEMENT_ACTIVE = 1 };

// The input as handed out: the driver's valid byte and time, and the state.
struct SImplementState {
    uint8_t ucValid = 0;
    KS_STIMEVAL stTime = {0, 0};
    int iState = 0;
};

// True when the request succeeded; iState is then the driver's state byte.
// False with ucValid 0 otherwise.
bool bGetState(SImplementState* pstState);
// The same by value, with iState 1 (I_IMPLEMENT_ACTIVE) for any non-zero
// byte and 0 otherwise.
SImplementState stGetState();
// The descriptor, opening the device when needed; -1 when it cannot be opened.
int iGetFd();

} // namespace ImplementStatus
} // namespace Orvane
