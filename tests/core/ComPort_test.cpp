/*
 * Checks the parts of CComPort that work without a device, using a fake port that serves bytes
 * from a string. vPortToLocalBuffer pulls them through the overridden iReadByte into the receive
 * buffer, until a read returns something other than success. The tests then look into that buffer
 * through clRX. In the same way, bIsOpen and iGetModemStatus get their answers from the states the
 * fake reports.
 */
#include "core/ComPort.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A port whose device holds a fixed run of bytes.
class CFakePort : public CComPort {
public:
    // iEndResult is what reads return once the bytes run out: by default an empty device, or an
    // error code to play a broken one.
    explicit CFakePort(const std::string& strPending, int iEndResult = I_RES_BUFFER_EMPTY)
        : CComPort(Port1), m_strPending(strPending), m_iEndResult(iEndResult)
    {
    }
    CBuffer& clRX() { return *m_pclRXBuffer; }

    // Ignores the timeout and never waits, so a test cannot hang on an exhausted device.
    int iReadByte(char* pcByte, long) override
    {
        // At the end neither the position nor the caller's byte changes, so further reads keep
        // returning the same end result.
        if (m_uiNext >= m_strPending.size())
            return m_iEndResult;
        *pcByte = m_strPending[m_uiNext++];
        return I_RES_SUCCESS;
    }
    int iPortIsOpen(int* piOpen) override
    {
        *piOpen = m_bOpen ? 1 : 0;
        return I_RES_SUCCESS;
    }
    int iGetClearToSend(int* piState) override
    {
        *piState = 1;
        return I_RES_SUCCESS;
    }
    int iGetDataSetReady(int* piState) override
    {
        *piState = 0;
        return I_RES_SUCCESS;
    }
    int iGetCarrierDetect(int* piState) override
    {
        *piState = 5;
        return I_RES_SUCCESS;
    }

    // From here on the overrides only fill out the interface. They report 0 where they return a
    // value and write none of their output arguments, so a test that comes to depend on one must
    // give it real behaviour first.
    int iOpenPort() override { return 0; }
    int iClosePort() override { return 0; }
    int iFlushRXBuffer() override { return 0; }
    int iRXBufferFree(long*) override { return 0; }
    int iRXBufferUsed(long*) override { return 0; }
    int iFlushTXBuffer() override { return 0; }
    void vWaitTXEmpty() override {}
    int iTXBufferFree(long*) override { return 0; }
    int iTXBufferUsed(long*) override { return 0; }
    int iReadBuffer(char*, unsigned long, unsigned long*, long) override { return 0; }
    int iReadString(char*, unsigned long, unsigned long*, long) override { return 0; }
    int iReadTermString(char*, char, unsigned long, unsigned long*, long) override { return 0; }
    int iWriteChar(char, long) override { return 0; }
    int iWriteBuffer(const char*, unsigned long, unsigned long*, long) override { return 0; }
    int iWriteString(const char*, unsigned long*) override { return 0; }
    int iGetChar(char*) override { return 0; }
    int iReadByteBuffer(char*, unsigned long, unsigned long*) override { return 0; }
    int iPutChar(char) override { return 0; }
    int iWriteRaw(const char*, unsigned long, unsigned long*) override { return 0; }
    int iSetRequestToSend(int) override { return 0; }
    int iSetDataTerminalReady(int) override { return 0; }
    int iSetBaudRate(int) override { return 0; }
    int iSetParity(EParity) override { return 0; }
    int iSetWordLength(EWordLength) override { return 0; }
    int iSetStopBits(EStopBits) override { return 0; }
    int iGetCounterDelta() override { return 0; }
    void vMarkCounter() override {}

    // Public so that a test can open or close the port directly; iPortIsOpen reports it.
    bool m_bOpen = false;

private:
    std::string m_strPending;
    // Only moves forward, so each fake serves its bytes once.
    size_t m_uiNext = 0;
    int m_iEndResult;
};

} // namespace

TEST(ComPort, DefaultSettingsAndModemStatus)
{
    CFakePort clPort("");
    int iBaud = 0, iParity = 0, iWord = 0, iStop = 0;
    // The port was never opened or configured, so these are the values set at construction.
    clPort.vGetPortSettings(&iBaud, &iParity, &iWord, &iStop);
    EXPECT_EQ(iBaud, 9600);
    EXPECT_EQ(iParity, 78);
    EXPECT_EQ(iWord, 8);
    EXPECT_EQ(iStop, 1);
    EXPECT_EQ(clPort.iGetBaudRate(), 9600);
    // Clear-to-send and carrier detect, both nonzero in the fake, are expected as these two bits;
    // data-set-ready is 0 and adds none.
    EXPECT_EQ(clPort.iGetModemStatus(), 1 | 4);
    EXPECT_FALSE(clPort.bIsOpen());
    clPort.m_bOpen = true;
    EXPECT_TRUE(clPort.bIsOpen());
}

TEST(ComPort, PortBytesReachTheReceiveBuffer)
{
    CFakePort clPort("$GPGGA\r\n");
    clPort.vPortToLocalBuffer();
    // Six characters plus CR and LF; both line end bytes must arrive, as iGetUntil below keeps its
    // terminator in the text.
    EXPECT_EQ(clPort.clRX().iGetCount(), 8);
    char acText[16];
    EXPECT_EQ(clPort.clRX().iGetUntil(acText, '\n', sizeof acText), 0);
    EXPECT_STREQ(acText, "$GPGGA\r\n");

    // More than the ring holds: the newest 1023 bytes stay.
    std::string strMany(1500, 'a');
    strMany.back() = 'z';
    CFakePort clFlood(strMany);
    clFlood.vPortToLocalBuffer();
    // One place of the ring stays unused, so of 1500 bytes 1023 remain and the first 477 give way.
    EXPECT_EQ(clFlood.clRX().iGetCount(), CComPort::I_RX_BUFFER_SIZE - 1);

    // A failing device ends the transfer without stopping the program.
    CFakePort clBroken("ab", CComPort::I_RES_READ_FAILED);
    clBroken.vPortToLocalBuffer();
    // Bytes read before the failure are kept.
    EXPECT_EQ(clBroken.clRX().iGetCount(), 2);
}
