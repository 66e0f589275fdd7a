// Receiver bytes through the terminal port's terminated reads, as the
// detection reads its lines. The first byte sets the maximum, the second the
// terminator (odd: that byte, even: LF); the rest arrives on a pty. Every
// byte must come out once, in order, and no read may pass its maximum.
#include "devices/KSFamilyComPort.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

int s_iMaster = -1;
CKSFamilyComPort* s_pclPort = nullptr;

void vCheck(bool bOkay)
{
    if (!bOkay)
        __builtin_trap();
}

constexpr size_t I_MAX_STREAM = 2048;
// Short: the last line of an input has no terminator and ends by the
// time-out. Bytes still on their way are read by the next read.
constexpr long I_TIMEOUT_MS = 5;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ::setenv("ORVANE_BOARD_ROOT", "/nonexistent/orvane-fuzz", 1);
    int iSlave = -1;
    char acName[256] = {};
    if (::openpty(&s_iMaster, &iSlave, acName, nullptr, nullptr) != 0)
        std::abort();
    ::setenv("LIBKESTRANE_COM0", acName, 1);
    s_pclPort = new CKSFamilyComPort(CComPort::Port0);
    if (s_pclPort->iOpen() != 0)
        std::abort();
    ::close(iSlave);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uiSize)
{
    if (uiSize < 2 || uiSize - 2 > I_MAX_STREAM)
        return 0;
    const unsigned long ulMax = pucData[0] % 250 + 1;
    const char cTerm = (pucData[1] & 1) != 0 ? static_cast<char>(pucData[1]) : '\n';
    const std::string strStream(reinterpret_cast<const char*>(pucData + 2), uiSize - 2);
    vCheck(s_pclPort->iPurgeInput() == 0);
    vCheck(::write(s_iMaster, strStream.data(), strStream.size()) == static_cast<ssize_t>(strStream.size()));

    std::string strOut;
    for (size_t uiReads = 0; strOut.size() < strStream.size() && uiReads <= strStream.size() + 100; ++uiReads) {
        char ac[256];
        std::memset(ac, '#', sizeof ac);
        unsigned long ulRead = 9999;
        const int iRC = s_pclPort->iReadTermString(ac, cTerm, ulMax, &ulRead, I_TIMEOUT_MS);
        vCheck(iRC == 0 || iRC == CComPort::I_RES_BUFFER_LIMIT || iRC == CComPort::I_RES_ZERO_BYTE);
        vCheck(ulRead < ulMax || (ulMax == 1 && ulRead == 0));
        vCheck(ac[ulRead] == '\0' && ac[ulMax] == '#');
        vCheck(std::memchr(ac, '\0', ulRead) == nullptr);
        strOut.append(ac, ulRead);
        if (iRC == CComPort::I_RES_ZERO_BYTE)
            strOut += '\0';
        if (ulMax == 1)
            return 0;
    }
    vCheck(strOut == strStream);
    return 0;
}
