// Win32-style system calls over POSIX.
//
// The file, clock and serial code is written against this small set of calls.
// A HANDLE is a POSIX file descriptor that the caller opened; errno stands in
// for the last-error value. Results keep the Win32 shapes: BOOL 1 or 0, and
// 0xFFFFFFFF for a failed size or position.
//
// The Win32 file-time, find and CreateFile/CloseHandle/MoveFile calls are not
// part of this layer: nothing on the console needs them.
#pragma once

#include <cstdint>
#include <ctime>
#include <sys/time.h>

namespace Shims {

typedef int32_t HANDLE;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef int32_t BOOL;

// Failed size or position.
constexpr DWORD I_INVALID_DWORD = 0xFFFFFFFFu;

// Move methods of SetFilePointer; any other value seeks from the end too.
constexpr DWORD I_FILE_BEGIN = 0;
constexpr DWORD I_FILE_CURRENT = 1;
constexpr DWORD I_FILE_END = 2;

struct SYSTEMTIME {
    uint16_t wYear;         // four digits
    uint16_t wMonth;        // 1-12
    uint16_t wDayOfWeek;    // 0 = Sunday
    uint16_t wDay;          // 1-31
    uint16_t wHour;         // 0-23
    uint16_t wMinute;
    uint16_t wSecond;
    uint16_t wMilliseconds; // 0-999
};

// 100 ns units as two halves; read as one 64-bit count by the clock code.
struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

// Overlapped (asynchronous) input and output is not supported; the record
// only appears in signatures and must be null.
struct _OVERLAPPED;

// Time comes from the time library (TimeStuff): Sleep and GetTickCount from its monotonic clock,
// so that a test moves them by hand; GetLocalTime and GetSystemTime from its wall clock.

// Waits that long, going on after signals (TimeStuff::vDelayMilliseconds).
void Sleep(DWORD dwMilliseconds);
DWORD GetLastError();
// 10000 at the first call in the process, then counting milliseconds of the monotonic clock
// (wraps).
DWORD GetTickCount();

DWORD SetFilePointer(HANDLE hFile, LONG lDistanceToMove, LONG* lpDistanceToMoveHigh, DWORD dwMoveMethod);
DWORD GetFileSize(HANDLE hFile, DWORD* lpFileSizeHigh);
BOOL ReadFile(HANDLE hFile, void* lpBuffer, DWORD dwNumberOfBytesToRead, DWORD* lpNumberOfBytesRead,
              _OVERLAPPED* lpOverlapped);
BOOL WriteFile(HANDLE hFile, const void* lpBuffer, DWORD dwNumberOfBytesToWrite, DWORD* lpNumberOfBytesWritten,
               _OVERLAPPED* lpOverlapped);
BOOL FlushFileBuffers(HANDLE hFile);
BOOL DeleteFile(const char* lpFileName);

void GetLocalTime(SYSTEMTIME* lpSystemTime);
void GetSystemTime(SYSTEMTIME* lpSystemTime);

// The step shared by GetLocalTime and GetSystemTime: a time value broken down
// by the given conversion (localtime_r or gmtime_r).
typedef struct tm* (*PFN_BREAK_DOWN)(const time_t*, struct tm*);
void vFillSystemTime(const struct timeval& stNow, PFN_BREAK_DOWN pfnBreakDown, SYSTEMTIME* lpSystemTime);

} // namespace Shims
