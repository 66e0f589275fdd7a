// Test helper: the GPS driver's latest records as a reader process gets them
// through the device library (read in a forked child, so the process-wide
// driver descriptor stays out of the test). Link orvane_devices.
#pragma once

#include "Process.h"

#include "devices/KSFamilyGPS.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

namespace TestSupport {

struct SDriverRecords {
    KSFamily::GPS::SGGA stGGA;
    KSFamily::GPS::SVTG stVTG;
    KSFamily::GPS::SZDA stZDA;
};

inline SDriverRecords stReadDriverRecords()
{
    SDriverRecords st{};
    const SChildResult stChild = stRunInChild([] {
        if (KSFamily::GPS::iGetFd() < 0)
            return 1;
        const SDriverRecords stRead{KSFamily::GPS::stGetGGA(), KSFamily::GPS::stGetVTG(), KSFamily::GPS::stGetZDA()};
        std::fwrite(&stRead, sizeof stRead, 1, stdout);
        return 0;
    });
    EXPECT_EQ(stChild.iExitStatus, 0);
    if (stChild.strOut.size() == sizeof st)
        std::memcpy(&st, stChild.strOut.data(), sizeof st);
    return st;
}

} // namespace TestSupport
