// Choices the console and the receiver programs share about the GPS: which
// fixes count, and which receiver port the relay reads. The values are those
// the settings store keeps (GpsRequirement, GpsPort).
#pragma once

namespace KSFamilyCommon {

// Fixes the console accepts.
enum EGpsTypes : int {
    GpsAnyFix = 0,          // corrected and uncorrected
    GpsUncorrectedOnly = 1, // uncorrected fixes only
    GpsDifferentialOnly = 2 // differentially corrected fixes only
};

// The receiver port. Not chosen yet: the kernel command line decides where
// the value is consumed (the port the kernel console does not use).
enum EGpsPorts : int {
    GpsPortNotChosen = 0,
    GpsPortExternal = 1, // receiver port 0 ("/dev/ttymxc0"), the external receiver
    GpsPortInternal = 2  // receiver port 1 ("/dev/ttymxc1"), the internal receiver
};

} // namespace KSFamilyCommon
