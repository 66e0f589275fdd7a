// Serial port on a Linux terminal device: raw mode, termios speeds and
// select() time-outs. The receiver tools talk to the receiver through it.
//
// The operations carry two names: the base's (iOpenPort, iReadByte, ...) and
// the terminal port's own (iOpen, iReadChar, ...); the base's call the own.
// The buffer, modem-line and line-format operations are not provided and
// answer I_RES_NOT_PROVIDED. Open, close and failure lines go to standard
// output.
#pragma once

#include "core/ComPort.h"

#include <termios.h>

class CLinuxComPort : public CComPort {
public:
    // Answer of the operations this port does not provide.
    static constexpr int I_RES_NOT_PROVIDED = 115;
    // Longest terminated read, whatever the maximum asked for.
    static constexpr unsigned long I_MAX_READ_COUNT = 9999;

    explicit CLinuxComPort(EPort ePort);
    // Closes the descriptor when still open (without the close lines).
    ~CLinuxComPort() override;

    // The device the port opens ("/dev/ttymxc0", ...).
    virtual const char* pcGetPortName() const = 0;

    // Closes first when open; opens read-write and non-blocking, applies the
    // stored speed and raw mode. 0, or 100 / 110 / 111 (the descriptor is
    // closed again).
    int iOpen();
    // 0, or 101 when the port was not open.
    int iClose();
    bool bIsOpen() override { return m_iFd != -1; }
    // Drops what was received and not yet read: 0, 102 or 103.
    int iPurgeInput();
    // Waits until everything written has gone out (tcdrain's result; 0 when closed).
    int iDrainOutput();
    // One byte within iTimeoutMs (-1: read at once without waiting): 0, 102,
    // 105 (time-out) or 106.
    int iReadChar(char* pcByte, long lTimeoutMs);
    // Bytes up to and with cTerm, at most ulMax - 1, zero-terminated (the
    // buffer holds ulMax bytes). 0 when the terminator came or the time ran
    // out; 102, 106 (read failed, or the port hung up), 108 (maximum reached)
    // or 114 (a zero byte, not counted). *pulRead is the count stored before
    // the zero.
    int iReadTermString(char* pcBuffer, char cTerm, unsigned long ulMax, unsigned long* pulRead,
                        long lTimeoutMs) override;
    int iReadString(char* pcBuffer, unsigned long ulMax, unsigned long* pulRead, long lTimeoutMs) override;
    int iWriteString(const char* pcText, unsigned long* pulWritten) override;
    // 0, 102, or 109 unless exactly one byte was written.
    int iWriteByte(char cByte);
    // 0, 102 or 109 (*pulWritten is what write() took).
    int iWriteBytes(const char* pcData, unsigned long ulLength, unsigned long* pulWritten);
    // Stores the rate (and applies it when open): 0, 110 or 111 (a rate
    // outside the speed table prints "Couldn't map baud <rate>").
    int iSetBaudRate(int iBaudRate) override;
    // Framing errors counted by the port since the last vResetFrameErrors.
    int iGetFrameErrors();
    void vResetFrameErrors();

    // The termios code of a rate (B0 ... B230400); false for any other rate.
    static bool bMapBaud(int iBaudRate, speed_t* puiSpeed);

    // The base's operations.
    int iOpenPort() override { return iOpen(); }
    int iClosePort() override { return iClose(); }
    int iPortIsOpen(int* piOpen) override;
    int iFlushRXBuffer() override { return iPurgeInput(); }
    void vWaitTXEmpty() override { iDrainOutput(); }
    int iReadByte(char* pcByte, long lTimeoutMs) override { return iReadChar(pcByte, lTimeoutMs); }
    int iWriteBuffer(const char* pcData, unsigned long ulLength, unsigned long* pulWritten, long) override
    {
        return iWriteBytes(pcData, ulLength, pulWritten);
    }
    int iWriteRaw(const char* pcData, unsigned long ulLength, unsigned long* pulWritten) override
    {
        return iWriteBytes(pcData, ulLength, pulWritten);
    }
    int iPutChar(char cByte) override { return iWriteByte(cByte); }
    // A byte that is there now; 106 when none is.
    int iGetChar(char* pcByte) override;
    int iGetCounterDelta() override { return iGetFrameErrors(); }
    void vMarkCounter() override { vResetFrameErrors(); }

    // Not provided.
    int iRXBufferFree(long*) override { return I_RES_NOT_PROVIDED; }
    int iRXBufferUsed(long*) override { return I_RES_NOT_PROVIDED; }
    int iFlushTXBuffer() override { return I_RES_NOT_PROVIDED; }
    int iTXBufferFree(long*) override { return I_RES_NOT_PROVIDED; }
    int iTXBufferUsed(long*) override { return I_RES_NOT_PROVIDED; }
    int iReadBuffer(char*, unsigned long, unsigned long*, long) override { return I_RES_NOT_PROVIDED; }
    int iWriteChar(char, long) override { return I_RES_NOT_PROVIDED; }
    int iReadByteBuffer(char*, unsigned long, unsigned long*) override { return I_RES_NOT_PROVIDED; }
    int iGetClearToSend(int*) override { return I_RES_NOT_PROVIDED; }
    int iSetRequestToSend(int) override { return I_RES_NOT_PROVIDED; }
    int iGetDataSetReady(int*) override { return I_RES_NOT_PROVIDED; }
    int iGetCarrierDetect(int*) override { return I_RES_NOT_PROVIDED; }
    int iSetDataTerminalReady(int) override { return I_RES_NOT_PROVIDED; }
    int iSetParity(EParity) override { return I_RES_NOT_PROVIDED; }
    int iSetWordLength(EWordLength) override { return I_RES_NOT_PROVIDED; }
    int iSetStopBits(EStopBits) override { return I_RES_NOT_PROVIDED; }

private:
    // select() for readability within iTimeoutMs (-1: no limit): >0 readable,
    // 0 time-out, <0 failure other than EINTR (which waits again).
    int iWaitReadable(long lTimeoutMs);
    int iFrameCounter() const;
    void vReportOpenFailure(int iRC);

    int m_iFd;
    speed_t m_uiSpeed;
    int m_iFrameErrorBase;
};
