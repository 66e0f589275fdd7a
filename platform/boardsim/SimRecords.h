// Helpers of the simulated devices: records in and out of a call, the value
// argument as the driver's int, and properties over plain members.
#pragma once

#include "SimDevice.h"
#include "devices/GpsDriverRecords.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <sys/time.h>

namespace BoardSim {

// The record handed in (the server has checked its size).
template <class TRecord>
TRecord stRecordIn(const SCall& rstCall)
{
    TRecord st{};
    std::memcpy(&st, rstCall.pucIn, sizeof st < rstCall.uiInBytes ? sizeof st : rstCall.uiInBytes);
    return st;
}

template <class TRecord>
void vRecordOut(SCall& rstCall, const TRecord& rstRecord)
{
    const uint8_t* puc = reinterpret_cast<const uint8_t*>(&rstRecord);
    rstCall.aucOut.assign(puc, puc + sizeof rstRecord);
}

// A by-value argument as the int the driver takes.
inline int iValueOf(const SCall& rstCall) { return static_cast<int>(static_cast<int32_t>(rstCall.uiValue)); }

inline std::string strHex(unsigned uiValue, int iDigits = 1)
{
    char ac[16];
    std::snprintf(ac, sizeof ac, "0x%0*X", iDigits, uiValue);
    return ac;
}

// A property that reads (and, when bSettable, sets) an int member.
inline SProperty stIntProperty(const std::string& strName, int& riValue, bool bSettable)
{
    SProperty st{strName, [&riValue] { return std::to_string(riValue); }, nullptr};
    if (bSettable)
        st.fnSet = [&riValue](const std::string& strValue) {
            size_t uiUsed = 0;
            const int i = std::stoi(strValue, &uiUsed, 0);
            if (uiUsed != strValue.size())
                return false;
            riValue = i;
            return true;
        };
    return st;
}

// The host's time, as the board's drivers stamp their readings.
inline KS_STIMEVAL stNow()
{
    timeval tv;
    ::gettimeofday(&tv, nullptr);
    return KS_STIMEVAL{static_cast<int32_t>(tv.tv_sec), static_cast<int32_t>(tv.tv_usec)};
}

// "2024-03-11 12:00:00" in UTC.
inline std::string strUtc(int64_t llSeconds)
{
    const time_t t = static_cast<time_t>(llSeconds);
    struct tm st{};
    gmtime_r(&t, &st);
    char ac[32];
    std::strftime(ac, sizeof ac, "%Y-%m-%d %H:%M:%S", &st);
    return ac;
}

} // namespace BoardSim
