// Abstract serial port: default settings, a receive ring buffer and the port
// operations that a platform port implements. Results are 0 for success.
#pragma once

#include "core/Buffer.h"

class CComPort {
public:
    enum EPort {
        NoPort = -1,
        Port0 = 0,
        Port1 = 1,
        Port2 = 2,
    };
    enum EParity {
        NoParity = 'N',
        EvenParity = 'E',
        OddParity = 'O',
        MarkParity = 'M',
        SpaceParity = 'S',
    };
    enum EWordLength {
        FiveBits = 5,
        SixBits = 6,
        SevenBits = 7,
        EightBits = 8,
    };
    enum EStopBits {
        OneStopBit = 1,
        TwoStopBits = 2,
    };

    // Result codes shared by the port implementations.
    static constexpr int I_RES_SUCCESS = 0;
    static constexpr int I_RES_CANT_OPEN = 100;
    static constexpr int I_RES_CLOSE_NOT_OPEN = 101;
    static constexpr int I_RES_NOT_OPEN = 102;
    static constexpr int I_RES_CANT_FLUSH = 103;
    static constexpr int I_RES_BUFFER_EMPTY = 105; // nothing arrived in time
    static constexpr int I_RES_READ_FAILED = 106;
    static constexpr int I_RES_BUFFER_LIMIT = 108;
    static constexpr int I_RES_WRITE_FAILED = 109;
    static constexpr int I_RES_CANT_GET_SETTINGS = 110;
    static constexpr int I_RES_CANT_SET_SPEED = 111;
    static constexpr int I_RES_ZERO_BYTE = 114;

    static constexpr int I_RX_BUFFER_SIZE = 1024;

    explicit CComPort(EPort ePort);
    virtual ~CComPort();
    CComPort(const CComPort&) = delete;
    CComPort& operator=(const CComPort&) = delete;

    virtual int iOpenPort() = 0;
    virtual int iClosePort() = 0;
    virtual int iPortIsOpen(int* piOpen) = 0;
    virtual bool bIsOpen();
    virtual int iFlushRXBuffer() = 0;
    virtual int iRXBufferFree(long* plFree) = 0;
    virtual int iRXBufferUsed(long* plUsed) = 0;
    virtual int iFlushTXBuffer() = 0;
    virtual void vWaitTXEmpty() = 0;
    virtual int iTXBufferFree(long* plFree) = 0;
    virtual int iTXBufferUsed(long* plUsed) = 0;
    // I_RES_BUFFER_EMPTY when nothing arrived within the timeout.
    virtual int iReadByte(char* pcByte, long lTimeoutMs) = 0;
    virtual int iReadBuffer(char* pcBuffer, unsigned long ulMax, unsigned long* pulRead, long lTimeoutMs) = 0;
    virtual int iReadString(char* pcBuffer, unsigned long ulMax, unsigned long* pulRead, long lTimeoutMs) = 0;
    virtual int iReadTermString(char* pcBuffer, char cTerm, unsigned long ulMax, unsigned long* pulRead,
                                long lTimeoutMs) = 0;
    virtual int iWriteChar(char cByte, long lTimeoutMs) = 0;
    virtual int iWriteBuffer(const char* pcData, unsigned long ulLength, unsigned long* pulWritten,
                             long lTimeoutMs) = 0;
    virtual int iWriteString(const char* pcText, unsigned long* pulWritten) = 0;
    virtual int iGetChar(char* pcByte) = 0;
    virtual int iReadByteBuffer(char* pcBuffer, unsigned long ulMax, unsigned long* pulRead) = 0;
    virtual int iPutChar(char cByte) = 0;
    virtual int iWriteRaw(const char* pcData, unsigned long ulLength, unsigned long* pulWritten) = 0;
    // Bit 0 clear-to-send, bit 1 data-set-ready, bit 2 carrier-detect.
    virtual int iGetModemStatus();
    virtual int iGetClearToSend(int* piState) = 0;
    virtual int iSetRequestToSend(int iState) = 0;
    virtual int iGetDataSetReady(int* piState) = 0;
    virtual int iGetCarrierDetect(int* piState) = 0;
    virtual int iSetDataTerminalReady(int iState) = 0;
    virtual int iGetBaudRate();
    virtual int iSetBaudRate(int iBaudRate) = 0;
    virtual int iSetParity(EParity eParity) = 0;
    virtual int iSetWordLength(EWordLength eWordLength) = 0;
    virtual int iSetStopBits(EStopBits eStopBits) = 0;
    // A port counter's increase since the last vMarkCounter.
    virtual int iGetCounterDelta() = 0;
    virtual void vMarkCounter() = 0;
    // Moves every byte the port has ready into the receive buffer (the oldest
    // bytes are dropped when it is full).
    virtual void vPortToLocalBuffer();

    void vGetPortSettings(int* piBaudRate, int* piParity, int* piWordLength, int* piStopBits) const;

    // The receive buffer that vPortToLocalBuffer fills; the sentence readers
    // take their lines from it. Owned by the port.
    CBuffer* pclGetRXBuffer() const { return m_pclRXBuffer; }

protected:
    CBuffer* m_pclRXBuffer; // owned
    int m_iPort;
    int m_iBaudRate;
    int m_iParity;
    int m_iWordLength;
    int m_iStopBits;
};
