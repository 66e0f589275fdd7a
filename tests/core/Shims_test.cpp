/*
 * Checks Win32-style file, time and sleep calls that work on POSIX descriptors and clocks. The
 * file calls return 1 for success and 0 for failure, or an invalid value where a number is
 * expected, and GetLastError then gives the errno value. One test expects the first tick count of
 * the process to be 10000, so no test that runs before it may call GetTickCount. The last test
 * replaces the real clock with a fake one and needs no waiting.
 */
#include "core/Shims.h"

#include "BoardRoot.h"
#include "FakeClock.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

// A file with the given content under a board root of its own. The root is a member so that it
// lives as long as the path built from it.
class CTempFile {
public:
    CTempFile(const std::string& strContent)
    {
        m_strPath = m_clRoot.strRoot() + "/file.bin";
        const int iFd = ::open(m_strPath.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        EXPECT_GE(iFd, 0);
        EXPECT_EQ(::write(iFd, strContent.data(), strContent.size()), static_cast<ssize_t>(strContent.size()));
        ::close(iFd);
    }
    const std::string& strPath() const { return m_strPath; }

private:
    TestSupport::CBoardRoot m_clRoot;
    std::string m_strPath;
};

// Reads the wall clock directly, so the length of a sleep is measured without using the Shims
// calls under test.
double dNowSeconds()
{
    struct timeval stNow;
    ::gettimeofday(&stNow, nullptr);
    return static_cast<double>(stNow.tv_sec) + stNow.tv_usec / 1e6;
}

// Does nothing but must be installed: the default action of SIGALRM would end the process instead
// of interrupting the sleep.
void vOnAlarm(int) {}

} // namespace

TEST(Shims, ReadFileCollectsShortReadsAndReportsFailure)
{
    CTempFile clFile(std::string(40, 'x'));
    const int iFd = ::open(clFile.strPath().c_str(), O_RDONLY);
    ASSERT_GE(iFd, 0);
    char acBuffer[100];
    Shims::DWORD dwRead = 12345;
    // Asking for 100 bytes of a 40-byte file succeeds with a count of 40, and the next read
    // succeeds with 0. End of file therefore shows in the count, not in the return value.
    EXPECT_EQ(Shims::ReadFile(iFd, acBuffer, sizeof acBuffer, &dwRead, nullptr), 1);
    EXPECT_EQ(dwRead, 40u);
    EXPECT_EQ(Shims::ReadFile(iFd, acBuffer, sizeof acBuffer, &dwRead, nullptr), 1);
    EXPECT_EQ(dwRead, 0u);
    ::close(iFd);

    const int iWriteOnly = ::open(clFile.strPath().c_str(), O_WRONLY);
    ASSERT_GE(iWriteOnly, 0);
    // A value no read here could give, so the 0 found after the failure must have been stored by
    // ReadFile. WriteFile differs: it leaves the count alone when it fails.
    dwRead = 12345;
    EXPECT_EQ(Shims::ReadFile(iWriteOnly, acBuffer, sizeof acBuffer, &dwRead, nullptr), 0);
    EXPECT_EQ(dwRead, 0u);
    EXPECT_EQ(Shims::GetLastError(), static_cast<Shims::DWORD>(EBADF));
    ::close(iWriteOnly);
}

TEST(Shims, WriteSeekAndSize)
{
    CTempFile clFile("0123456789");
    const int iFd = ::open(clFile.strPath().c_str(), O_RDWR);
    ASSERT_GE(iFd, 0);
    EXPECT_EQ(Shims::GetFileSize(iFd, nullptr), 10u);
    Shims::DWORD dwHigh = 99;
    EXPECT_EQ(Shims::GetFileSize(iFd, &dwHigh), 10u);
    EXPECT_EQ(dwHigh, 0u);
    EXPECT_EQ(Shims::SetFilePointer(iFd, 0, nullptr, Shims::I_FILE_END), 10u);
    EXPECT_EQ(Shims::SetFilePointer(iFd, 3, nullptr, Shims::I_FILE_BEGIN), 3u);
    EXPECT_EQ(Shims::SetFilePointer(iFd, 2, nullptr, Shims::I_FILE_CURRENT), 5u);
    EXPECT_EQ(Shims::SetFilePointer(iFd, -1, nullptr, 7), 9u); // any other method: from the end
    // The target lies before the first byte, which lseek refuses with EINVAL.
    EXPECT_EQ(Shims::SetFilePointer(iFd, -20, nullptr, Shims::I_FILE_BEGIN), Shims::I_INVALID_DWORD);
    EXPECT_EQ(Shims::GetLastError(), static_cast<Shims::DWORD>(EINVAL));

    Shims::DWORD dwWritten = 0;
    // The position was left at 9, so without this seek the two bytes would overwrite the last
    // digit and the size would become 11, not 12.
    EXPECT_EQ(Shims::SetFilePointer(iFd, 0, nullptr, Shims::I_FILE_END), 10u);
    EXPECT_EQ(Shims::WriteFile(iFd, "ab", 2, &dwWritten, nullptr), 1);
    EXPECT_EQ(dwWritten, 2u);
    EXPECT_EQ(Shims::GetFileSize(iFd, nullptr), 12u);
    EXPECT_EQ(Shims::FlushFileBuffers(iFd), 1);
    ::close(iFd);

    const int iReadOnly = ::open(clFile.strPath().c_str(), O_RDONLY);
    dwWritten = 77;
    EXPECT_EQ(Shims::WriteFile(iReadOnly, "ab", 2, &dwWritten, nullptr), 0);
    EXPECT_EQ(dwWritten, 77u); // not stored on failure
    ::close(iReadOnly);
    // The descriptor is closed by now, so both calls must report failure. Nothing may open a file
    // in between, as it could be given the same number.
    EXPECT_EQ(Shims::GetFileSize(iReadOnly, nullptr), Shims::I_INVALID_DWORD);
    EXPECT_EQ(Shims::SetFilePointer(iReadOnly, 0, nullptr, Shims::I_FILE_BEGIN), Shims::I_INVALID_DWORD);
}

TEST(Shims, DeleteFile)
{
    CTempFile clFile("x");
    EXPECT_EQ(Shims::DeleteFile(clFile.strPath().c_str()), 1);
    EXPECT_EQ(Shims::DeleteFile(clFile.strPath().c_str()), 0);
    EXPECT_EQ(Shims::GetLastError(), static_cast<Shims::DWORD>(ENOENT));
}

TEST(Shims, SystemTimeFields)
{
    // 2010-12-31 23:59:59.999 UTC, a Friday.
    struct timeval stAt = {1293839999, 999999};
    Shims::SYSTEMTIME stTime;
    // The 999999 microseconds are cut to 999 milliseconds; rounding would give 1000, which is no
    // valid millisecond field.
    Shims::vFillSystemTime(stAt, &::gmtime_r, &stTime);
    EXPECT_EQ(stTime.wYear, 2010);
    // Months count from 1 here, unlike tm_mon, and weekdays from Sunday as 0, which makes Friday
    // 5.
    EXPECT_EQ(stTime.wMonth, 12);
    EXPECT_EQ(stTime.wDayOfWeek, 5);
    EXPECT_EQ(stTime.wDay, 31);
    EXPECT_EQ(stTime.wHour, 23);
    EXPECT_EQ(stTime.wMinute, 59);
    EXPECT_EQ(stTime.wSecond, 59);
    EXPECT_EQ(stTime.wMilliseconds, 999);

    Shims::GetSystemTime(&stTime);
    EXPECT_GE(stTime.wYear, 2020);
    EXPECT_LE(stTime.wMonth, 12);
}

// The first tick in this process is 10000; an interrupted sleep still lasts its time.
TEST(Shims, TickCountAndInterruptedSleep)
{
    const Shims::DWORD dwFirst = Shims::GetTickCount();
    EXPECT_EQ(dwFirst, 10000u);

    struct sigaction stAction = {};
    struct sigaction stOld = {};
    stAction.sa_handler = &vOnAlarm; // no SA_RESTART: nanosleep returns EINTR
    ::sigaction(SIGALRM, &stAction, &stOld);
    struct itimerval stTimer = {};
    // Fires once, 30 ms into the 150 ms sleep; it_interval stays zero, so the alarm does not
    // repeat.
    stTimer.it_value.tv_usec = 30000;
    ::setitimer(ITIMER_REAL, &stTimer, nullptr);

    const double dStart = dNowSeconds();
    Shims::Sleep(150);
    const double dSlept = dNowSeconds() - dStart;
    ::sigaction(SIGALRM, &stOld, nullptr);

    // A sleep that gave up at the signal would last about 0.03 s. The missing millisecond leaves
    // room for rounding between the clocks.
    EXPECT_GE(dSlept, 0.149);
    const Shims::DWORD dwLater = Shims::GetTickCount();
    EXPECT_GE(dwLater - dwFirst, 149u);
    EXPECT_LT(dwLater - dwFirst, 5000u);
}

// Tick counts and sleeps run on the time library's monotonic clock: a test
// moves it instead of waiting, and a sleep is a time advance.
TEST(Shims, TickCountAndSleepMoveWithTheOneClock)
{
    TestSupport::CFakeClock clClock;
    // Differences are compared from here on, because the tick value itself depends on what ran
    // earlier in the process.
    const Shims::DWORD dwFirst = Shims::GetTickCount();
    Shims::Sleep(2500);
    EXPECT_EQ(Shims::GetTickCount() - dwFirst, 2500u);
    TestSupport::CFakeClock::vAdvanceMs(40);
    EXPECT_EQ(Shims::GetTickCount() - dwFirst, 2540u);

    // The wall clock moved with it; the Win32 time records read it.
    TimeStuff::stFakeTime = {1293839999, 999999}; // 2010-12-31 23:59:59.999 UTC
    Shims::SYSTEMTIME stTime;
    Shims::GetSystemTime(&stTime);
    EXPECT_EQ(stTime.wYear, 2010);
    EXPECT_EQ(stTime.wMilliseconds, 999);
    // 0.999999 s plus 1 ms is 1.000999 s: the second rolls over and takes the year with it, and
    // the remaining 999 microseconds are cut to 0 milliseconds.
    Shims::Sleep(1);
    Shims::GetSystemTime(&stTime);
    EXPECT_EQ(stTime.wYear, 2011);
    EXPECT_EQ(stTime.wMilliseconds, 0);
    EXPECT_EQ(Shims::GetTickCount() - dwFirst, 2541u);
}
