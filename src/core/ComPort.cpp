/*
 * Holds the parts of a serial port that need no platform code: stored settings, status queries
 * built on the virtual calls, and the transfer into the receive buffer. The constructor opens
 * nothing; 9600 baud, 8 data bits, no parity and one stop bit are merely recorded.
 */
#include "core/ComPort.h"

#include <cstdio>

CComPort::CComPort(EPort ePort)
    : m_pclRXBuffer(new CBuffer(I_RX_BUFFER_SIZE)), m_iPort(ePort), m_iBaudRate(9600), m_iParity(NoParity),
      m_iWordLength(EightBits), m_iStopBits(OneStopBit)
{
}

CComPort::~CComPort()
{
    m_pclRXBuffer->vRelease();
    delete m_pclRXBuffer;
}

bool CComPort::bIsOpen()
{
    // Starts at 0, so a query that fails without setting it reads as closed.
    int iOpen = 0;
    iPortIsOpen(&iOpen);
    return iOpen != 0;
}

int CComPort::iGetModemStatus()
{
    int iClearToSend = 0;
    int iDataSetReady = 0;
    int iCarrierDetect = 0;
    iGetClearToSend(&iClearToSend);
    iGetDataSetReady(&iDataSetReady);
    iGetCarrierDetect(&iCarrierDetect);
    // Any nonzero state counts as one bit: clear-to-send and carrier-detect without data-set-ready
    // give 1 | 4 = 5.
    return (iClearToSend != 0 ? 1 : 0) | (iDataSetReady != 0 ? 2 : 0) | (iCarrierDetect != 0 ? 4 : 0);
}

int CComPort::iGetBaudRate()
{
    return m_iBaudRate;
}

void CComPort::vPortToLocalBuffer()
{
    char cByte = 0;
    int iErrorLvl = I_RES_SUCCESS;
    // The zero timeout takes just what is ready. Bytes stored before a failure stay in the buffer.
    while ((iErrorLvl = iReadByte(&cByte, 0)) == I_RES_SUCCESS)
        m_pclRXBuffer->vAddByte(static_cast<unsigned char>(cByte));
    // A failing port ends the transfer; it is the device's fault, not the program's.
    if (iErrorLvl != I_RES_BUFFER_EMPTY)
        std::fprintf(stderr, "$PVLT,DBG,serial port %d read failed (%d)\n", m_iPort, iErrorLvl);
}

void CComPort::vGetPortSettings(int* piBaudRate, int* piParity, int* piWordLength, int* piStopBits) const
{
    *piBaudRate = m_iBaudRate;
    *piParity = m_iParity;
    *piWordLength = m_iWordLength;
    *piStopBits = m_iStopBits;
}
