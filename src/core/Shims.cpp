/*
 * Puts Win32-shaped calls onto POSIX file descriptors and the TimeStuff clocks. The file calls
 * turn a failed system call into 0 or I_INVALID_DWORD and leave the reason in errno, where
 * GetLastError picks it up. The two date calls share vFillSystemTime and differ only in the
 * conversion they pass. The tick base is the one state kept between calls; the first GetTickCount
 * sets it.
 */
#include "core/Shims.h"

#include "core/TimeStuff.h"

#include <cassert>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace Shims {

namespace {

bool s_bTickStarted = false;
DWORD s_dwTickBase = 0;

} // namespace

void Sleep(DWORD dwMilliseconds)
{
    TimeStuff::vDelayMilliseconds(static_cast<int64_t>(dwMilliseconds));
}

DWORD GetLastError()
{
    // A call that succeeds does not clear errno, so the value means something only straight after
    // a call that reported failure.
    return static_cast<DWORD>(errno);
}

DWORD GetTickCount()
{
    // Monotonic: the wall clock is set from GPS time while the console runs, and a tick count
    // measures intervals.
    const DWORD dwNow = static_cast<DWORD>(static_cast<uint64_t>(TimeStuff::llMonotonicMilliseconds()));
    if (!s_bTickStarted) {
        s_bTickStarted = true;
        // The subtraction may wrap and still works: a first reading of 4000 gives the base
        // 4294961296, and a later 4500 minus that base wraps back to 10500.
        s_dwTickBase = dwNow - 10000u;
        return 10000u;
    }
    return dwNow - s_dwTickBase;
}

DWORD SetFilePointer(HANDLE hFile, LONG lDistanceToMove, LONG* lpDistanceToMoveHigh, DWORD dwMoveMethod)
{
    assert(lpDistanceToMoveHigh == nullptr || *lpDistanceToMoveHigh == 0);
    int iWhence = SEEK_END;
    if (dwMoveMethod == I_FILE_BEGIN)
        iWhence = SEEK_SET;
    else if (dwMoveMethod == I_FILE_CURRENT)
        iWhence = SEEK_CUR;
    const off_t lResult = ::lseek(hFile, static_cast<off_t>(lDistanceToMove), iWhence);
    if (lResult == static_cast<off_t>(-1))
        return I_INVALID_DWORD;
    return static_cast<DWORD>(lResult);
}

DWORD GetFileSize(HANDLE hFile, DWORD* lpFileSizeHigh)
{
    struct stat stStatus;
    if (::fstat(hFile, &stStatus) != 0)
        return I_INVALID_DWORD;
    // A size of 5 GiB is 0x140000000: the low half is 0x40000000 and the high half 1.
    const uint64_t ullSize = static_cast<uint64_t>(stStatus.st_size);
    const DWORD dwLow = static_cast<DWORD>(ullSize & 0xFFFFFFFFu);
    if (lpFileSizeHigh != nullptr)
        *lpFileSizeHigh = static_cast<DWORD>(ullSize >> 32);
    else if (dwLow == I_INVALID_DWORD)
        errno = EFBIG; // tells a real size of 0xFFFFFFFF apart from a failure
    return dwLow;
}

BOOL ReadFile(HANDLE hFile, void* lpBuffer, DWORD dwNumberOfBytesToRead, DWORD* lpNumberOfBytesRead,
              _OVERLAPPED* lpOverlapped)
{
    assert(lpOverlapped == nullptr);
    (void)lpOverlapped;
    unsigned char* pucOut = static_cast<unsigned char*>(lpBuffer);
    DWORD dwTotal = 0;
    BOOL bResult = 1;
    // read may hand over less than asked, so the loop goes on until the buffer is full. End of
    // file ends it as a success with a short count; an error returns 0, yet the bytes read before
    // it are still reported.
    while (dwTotal < dwNumberOfBytesToRead) {
        const ssize_t lGot = ::read(hFile, pucOut + dwTotal, dwNumberOfBytesToRead - dwTotal);
        if (lGot < 0) {
            bResult = 0;
            break;
        }
        if (lGot == 0)
            break;
        dwTotal += static_cast<DWORD>(lGot);
    }
    if (lpNumberOfBytesRead != nullptr)
        *lpNumberOfBytesRead = dwTotal;
    return bResult;
}

BOOL WriteFile(HANDLE hFile, const void* lpBuffer, DWORD dwNumberOfBytesToWrite, DWORD* lpNumberOfBytesWritten,
               _OVERLAPPED* lpOverlapped)
{
    assert(lpOverlapped == nullptr);
    (void)lpOverlapped;
    // A single call: a partial write still returns 1, so the caller has to compare the count. On
    // failure the count is left untouched.
    const ssize_t lPut = ::write(hFile, lpBuffer, dwNumberOfBytesToWrite);
    if (lPut < 0)
        return 0;
    if (lpNumberOfBytesWritten != nullptr)
        *lpNumberOfBytesWritten = static_cast<DWORD>(lPut);
    return 1;
}

BOOL FlushFileBuffers(HANDLE hFile)
{
    return ::fsync(hFile) == 0 ? 1 : 0;
}

BOOL DeleteFile(const char* lpFileName)
{
    return ::unlink(lpFileName) == 0 ? 1 : 0;
}

void vFillSystemTime(const struct timeval& stNow, PFN_BREAK_DOWN pfnBreakDown, SYSTEMTIME* lpSystemTime)
{
    const time_t lSeconds = stNow.tv_sec;
    struct tm stBroken = {};
    pfnBreakDown(&lSeconds, &stBroken);
    // struct tm counts years from 1900 and months from 0: 126 and 0 become 2026 and 1.
    lpSystemTime->wYear = static_cast<uint16_t>(stBroken.tm_year + 1900);
    lpSystemTime->wMonth = static_cast<uint16_t>(stBroken.tm_mon + 1);
    lpSystemTime->wDayOfWeek = static_cast<uint16_t>(stBroken.tm_wday);
    lpSystemTime->wDay = static_cast<uint16_t>(stBroken.tm_mday);
    lpSystemTime->wHour = static_cast<uint16_t>(stBroken.tm_hour);
    lpSystemTime->wMinute = static_cast<uint16_t>(stBroken.tm_min);
    lpSystemTime->wSecond = static_cast<uint16_t>(stBroken.tm_sec);
    lpSystemTime->wMilliseconds = static_cast<uint16_t>(stNow.tv_usec / 1000);
}

void GetLocalTime(SYSTEMTIME* lpSystemTime)
{
    vFillSystemTime(TimeStuff::rstCurrentTime(), &::localtime_r, lpSystemTime);
}

void GetSystemTime(SYSTEMTIME* lpSystemTime)
{
    vFillSystemTime(TimeStuff::rstCurrentTime(), &::gmtime_r, lpSystemTime);
}

} // namespace Shims
