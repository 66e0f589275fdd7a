// Time-of-day and date values as they come from GPS data and record files.
#include "core/TimeStuff.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uiSize)
{
    struct {
        float fHMS;
        int32_t iYYDDD;
        double dSeconds;
        int64_t lSeconds;
        int32_t iMicroseconds;
    } stIn;
    if (uiSize < sizeof(stIn))
        return 0;
    std::memcpy(&stIn, pucData, sizeof(stIn));
    using namespace TimeStuff;
    timeval stTime = stFromHMS(stIn.fHMS);
    stTime = stFromYYDDDHMS(stIn.iYYDDD, stIn.fHMS);
    // Keep the seconds where gmtime and the float conversion are meaningful.
    timeval stRaw;
    stRaw.tv_sec = static_cast<time_t>(stIn.lSeconds % 100000000000LL);
    stRaw.tv_usec = stIn.iMicroseconds % 1000000;
    stTime = stRaw + stIn.dSeconds;
    fToHMS(stTime);
    iToYYDDD(stTime);
    (void)(stTime - stRaw);
    stMillisecondsToTimeval(stIn.iYYDDD);
    return 0;
}
