// The device library's one wait. Every sleep of the library (the CAN bus
// power's 1 s, the capture device's 500 ms, the video front end's pacing)
// goes through vWait, so that a test can install a stand-in that counts the
// waits (and moves its clock) instead of waiting.
#pragma once

#include <functional>

namespace KSFamily {
namespace Delay {

// Waits the milliseconds on the time library's monotonic source (which a
// test's manual source turns into a time advance); or hands them to the
// installed stand-in.
void vWait(unsigned uiMilliseconds);

using FnWait = std::function<void(unsigned uiMilliseconds)>;
// Installs a stand-in for every later wait (an empty function restores the
// real wait); returns the one it replaces.
FnWait fnReplace(FnWait fnWait);

} // namespace Delay
} // namespace KSFamily
