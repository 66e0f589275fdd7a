/*
 * Drives a terminal device through one non-blocking descriptor, m_iFd, where -1 means closed.
 * Opening applies the stored speed, takes the frame-error base and then sets raw mode; a failed
 * step closes the descriptor again. Reads normally wait in select() and then take one byte at a
 * time, while writes go straight to write() and report how much it took. String reads, text writes
 * and single-byte writes are thin layers over iReadTermString and iWriteBytes.
 */
#include "devices/LinuxComPort.h"

#include "devices/SerialPortStuff.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/select.h>
#include <unistd.h>

namespace {

// The termios B constants are codes, not rates in baud, so each rate needs its pair here.
struct SBaud {
    int iRate;
    speed_t uiSpeed;
};

const SBaud S_AST_BAUDS[] = {
    {0, B0},         {50, B50},       {75, B75},         {110, B110},       {134, B134},
    {150, B150},     {200, B200},     {300, B300},       {600, B600},       {1200, B1200},
    {1800, B1800},   {2400, B2400},   {4800, B4800},     {9600, B9600},     {19200, B19200},
    {38400, B38400}, {57600, B57600}, {115200, B115200}, {230400, B230400},
};

// A time-out in ms as select() takes it; null for none (-1).
timeval* pstTimeout(long lTimeoutMs, timeval* pstStore)
{
    if (lTimeoutMs == -1)
        return nullptr;
    // Any other negative time-out becomes 0, a poll that does not wait.
    if (lTimeoutMs < 0)
        lTimeoutMs = 0;
    // 2500 ms becomes 2 s and 500000 us; the microseconds have to stay below one million.
    pstStore->tv_sec = lTimeoutMs / 1000;
    pstStore->tv_usec = (lTimeoutMs % 1000) * 1000;
    return pstStore;
}

} // namespace

CLinuxComPort::CLinuxComPort(EPort ePort) : CComPort(ePort), m_iFd(-1), m_uiSpeed(B9600), m_iFrameErrorBase(-1) {}

CLinuxComPort::~CLinuxComPort()
{
    if (m_iFd != -1)
        ::close(m_iFd);
}

bool CLinuxComPort::bMapBaud(int iBaudRate, speed_t* puiSpeed)
{
    for (const SBaud& rst : S_AST_BAUDS) {
        if (rst.iRate == iBaudRate) {
            *puiSpeed = rst.uiSpeed;
            return true;
        }
    }
    return false;
}

int CLinuxComPort::iOpen()
{
    if (bIsOpen())
        iClose();
    // No controlling terminal: a hang-up of the receiver must not signal the tool.
    m_iFd = ::open(pcGetPortName(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    int iRC = I_RES_SUCCESS;
    if (m_iFd == -1) {
        iRC = I_RES_CANT_OPEN;
    } else {
        // m_iFd is already set, so this applies the stored rate to the device. Raw mode comes
        // after it and starts from freshly read settings, which keeps that speed.
        iRC = iSetBaudRate(m_iBaudRate);
        vResetFrameErrors();
        termios stTio;
        if (iRC == I_RES_SUCCESS && ::tcgetattr(m_iFd, &stTio) != 0)
            iRC = I_RES_CANT_GET_SETTINGS;
        if (iRC == I_RES_SUCCESS) {
            ::cfmakeraw(&stTio);
            if (::tcsetattr(m_iFd, TCSANOW, &stTio) != 0) {
                std::perror("tcsetattr");
                iRC = I_RES_CANT_SET_SPEED;
            }
        }
    }
    if (iRC != I_RES_SUCCESS)
        vReportOpenFailure(iRC);
    else
        std::printf("opened %s\n", pcGetPortName());
    return iRC;
}

void CLinuxComPort::vReportOpenFailure(int iRC)
{
    // The printing and the close below can change errno, so it is saved for perror and put back
    // for the caller.
    const int iErrno = errno;
    std::printf("failed to open %s\n", pcGetPortName());
    std::printf("iRC = %d\n", iRC);
    std::fflush(stdout);
    errno = iErrno;
    std::perror("error");
    // The descriptor is open here when a step after open() failed; closing it makes bIsOpen()
    // false again.
    if (m_iFd != -1) {
        ::close(m_iFd);
        m_iFd = -1;
    }
    errno = iErrno;
}

int CLinuxComPort::iClose()
{
    std::printf("Closing %s\n", pcGetPortName());
    if (m_iFd == -1) {
        std::printf("failed to close %s\n", pcGetPortName());
        std::printf("iRC = %d\n", I_RES_CLOSE_NOT_OPEN);
        return I_RES_CLOSE_NOT_OPEN;
    }
    ::close(m_iFd);
    m_iFd = -1;
    std::printf("closed %s\n", pcGetPortName());
    return I_RES_SUCCESS;
}

int CLinuxComPort::iPortIsOpen(int* piOpen)
{
    *piOpen = bIsOpen() ? 1 : 0;
    return I_RES_SUCCESS;
}

int CLinuxComPort::iPurgeInput()
{
    if (!bIsOpen())
        return I_RES_NOT_OPEN;
    // TCIFLUSH drops received bytes only; output still waiting is left alone.
    return ::tcflush(m_iFd, TCIFLUSH) == 0 ? I_RES_SUCCESS : I_RES_CANT_FLUSH;
}

int CLinuxComPort::iDrainOutput()
{
    return bIsOpen() ? ::tcdrain(m_iFd) : 0;
}

int CLinuxComPort::iWaitReadable(long lTimeoutMs)
{
    timeval stStore;
    // Linux select() leaves the time not slept in the time-out, so a wait
    // cut short by a signal goes on with what is left.
    timeval* pstLeft = pstTimeout(lTimeoutMs, &stStore);
    for (;;) {
        // select() overwrites the set with its result, so it is built anew on every turn.
        fd_set stRead;
        FD_ZERO(&stRead);
        FD_SET(m_iFd, &stRead);
        const int iReady = ::select(m_iFd + 1, &stRead, nullptr, nullptr, pstLeft);
        if (iReady >= 0)
            return iReady;
        const int iErrno = errno;
        std::printf("errno is %d\n", iErrno);
        std::fflush(stdout);
        errno = iErrno;
        std::perror("select");
        if (iErrno != EINTR)
            return -1;
    }
}

int CLinuxComPort::iReadChar(char* pcByte, long lTimeoutMs)
{
    if (!bIsOpen())
        return I_RES_NOT_OPEN;
    // With -1 the non-blocking read runs at once and an empty line gives I_RES_READ_FAILED. With 0
    // select() polls first and an empty line gives I_RES_BUFFER_EMPTY.
    if (lTimeoutMs != -1) {
        const int iReady = iWaitReadable(lTimeoutMs);
        if (iReady == 0)
            return I_RES_BUFFER_EMPTY;
        if (iReady < 0)
            return I_RES_READ_FAILED;
    }
    return ::read(m_iFd, pcByte, 1) == 1 ? I_RES_SUCCESS : I_RES_READ_FAILED;
}

int CLinuxComPort::iGetChar(char* pcByte)
{
    // Folds a closed port and an empty line into the one failure code.
    return iReadChar(pcByte, 0) == I_RES_SUCCESS ? I_RES_SUCCESS : I_RES_READ_FAILED;
}

int CLinuxComPort::iReadTermString(char* pcBuffer, char cTerm, unsigned long ulMax, unsigned long* pulRead,
                                   long lTimeoutMs)
{
    *pulRead = 0;
    // With no room at all the buffer is not touched, not even for the closing zero.
    if (ulMax == 0)
        return I_RES_BUFFER_LIMIT;
    if (ulMax == 1) { // room for the zero only
        pcBuffer[0] = '\0';
        return I_RES_BUFFER_LIMIT;
    }
    if (!bIsOpen()) {
        pcBuffer[0] = '\0';
        return I_RES_NOT_OPEN;
    }
    // Limits the read to 9999 bytes plus the closing zero, however large the buffer is.
    if (ulMax > I_MAX_READ_COUNT + 1)
        ulMax = I_MAX_READ_COUNT + 1;
    timeval stStore;
    // One time-out for the whole line: select() counts it down.
    timeval* pstLeft = pstTimeout(lTimeoutMs, &stStore);
    unsigned long ulCount = 0;
    int iRC = I_RES_SUCCESS;
    for (;;) {
        fd_set stRead;
        FD_ZERO(&stRead);
        FD_SET(m_iFd, &stRead);
        const int iReady = ::select(m_iFd + 1, &stRead, nullptr, nullptr, pstLeft);
        if (iReady < 0 && errno == EINTR) {
            // A signal that arrives with no time left ends the read like a time-out, with success
            // and the bytes so far; otherwise the wait goes on with the remainder.
            if (pstLeft != nullptr && pstLeft->tv_sec == 0 && pstLeft->tv_usec == 0)
                break;
            continue;
        }
        if (iReady < 0) {
            iRC = I_RES_READ_FAILED;
            break;
        }
        if (iReady == 0)
            break; // the time ran out
        char cByte = 0;
        const ssize_t iGot = ::read(m_iFd, &cByte, 1);
        // select() may report readiness and the read still find nothing, so this goes back to
        // waiting instead of failing.
        if (iGot < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        // Readable yet nothing to read is a hang-up (raw mode waits for one
        // byte): the port is gone, as when the read fails.
        if (iGot <= 0) {
            iRC = I_RES_READ_FAILED;
            break;
        }
        pcBuffer[ulCount] = cByte;
        // The zero byte is not counted, so the closing zero lands on the same place.
        if (cByte == '\0') {
            iRC = I_RES_ZERO_BYTE;
            break;
        }
        ++ulCount;
        // Keeps one place for the closing zero: with ulMax 5 the fourth byte gives 4 + 1 >= 5 and
        // stops the read. This test comes before the terminator test, so a terminator in the last
        // place still returns I_RES_BUFFER_LIMIT.
        if (ulCount + 1 >= ulMax) {
            iRC = I_RES_BUFFER_LIMIT;
            break;
        }
        if (cByte == cTerm)
            break;
    }
    pcBuffer[ulCount] = '\0';
    *pulRead = ulCount;
    return iRC;
}

int CLinuxComPort::iReadString(char* pcBuffer, unsigned long ulMax, unsigned long* pulRead, long lTimeoutMs)
{
    // A zero byte is caught before the terminator test, so it ends the string with
    // I_RES_ZERO_BYTE; success here means that the time ran out.
    return iReadTermString(pcBuffer, '\0', ulMax, pulRead, lTimeoutMs);
}

int CLinuxComPort::iWriteBytes(const char* pcData, unsigned long ulLength, unsigned long* pulWritten)
{
    *pulWritten = 0;
    if (!bIsOpen())
        return I_RES_NOT_OPEN;
    // The descriptor is non-blocking, so write() may take only part of the data. That still counts
    // as success, and the caller must compare *pulWritten with ulLength.
    const ssize_t iPut = ::write(m_iFd, pcData, ulLength);
    if (iPut < 0)
        return I_RES_WRITE_FAILED;
    *pulWritten = static_cast<unsigned long>(iPut);
    return I_RES_SUCCESS;
}

int CLinuxComPort::iWriteString(const char* pcText, unsigned long* pulWritten)
{
    return iWriteBytes(pcText, std::strlen(pcText), pulWritten);
}

int CLinuxComPort::iWriteByte(char cByte)
{
    unsigned long ulWritten = 0;
    const int iRC = iWriteBytes(&cByte, 1, &ulWritten);
    if (iRC != I_RES_SUCCESS)
        return iRC;
    return ulWritten == 1 ? I_RES_SUCCESS : I_RES_WRITE_FAILED;
}

int CLinuxComPort::iSetBaudRate(int iBaudRate)
{
    speed_t uiSpeed = B0;
    if (!bMapBaud(iBaudRate, &uiSpeed)) {
        std::printf("Couldn't map baud %d\n", iBaudRate);
        return I_RES_CANT_SET_SPEED;
    }
    // Stored before the device is touched: a closed port keeps the rate for the next iOpen, and a
    // termios failure below leaves the new rate stored. An unmapped rate has returned already and
    // changes nothing.
    m_iBaudRate = iBaudRate;
    m_uiSpeed = uiSpeed;
    if (!bIsOpen())
        return I_RES_SUCCESS;
    termios stTio;
    if (::tcgetattr(m_iFd, &stTio) != 0)
        return I_RES_CANT_GET_SETTINGS;
    if (::cfsetispeed(&stTio, uiSpeed) != 0 || ::cfsetospeed(&stTio, uiSpeed) != 0 ||
        ::tcsetattr(m_iFd, TCSANOW, &stTio) != 0)
        return I_RES_CANT_SET_SPEED;
    return I_RES_SUCCESS;
}

int CLinuxComPort::iFrameCounter() const
{
    return SerialPortStuff::pfnGetCounters(m_iFd).frame;
}

int CLinuxComPort::iGetFrameErrors()
{
    // The port's counter is never cleared here, only compared: a base of 7 and a counter of 9 give
    // 2 errors.
    return iFrameCounter() - m_iFrameErrorBase;
}

void CLinuxComPort::vResetFrameErrors()
{
    m_iFrameErrorBase = iFrameCounter();
}
