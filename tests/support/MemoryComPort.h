// Test helper: a serial port in memory. Bytes queued with vReceive are what
// the port reads; everything written is kept. A read that finds nothing moves
// the fake clock (when one is in use) by its timeout, as a real wait would.
#pragma once

#include <deque>
#include <functional>
#include <string>

#include "FakeClock.h"
#include "core/ComPort.h"

namespace TestSupport {

// Reads take bytes from the front of one queue, and the write calls all end in iWriteRaw, which
// appends to a second buffer and then runs the write hook. Because the hook runs before the write
// returns, an answer it queues is there for the caller's next read. The open flag is only recorded
// and reported: reads and writes work whatever its state. Line settings are stored for a test to
// look at and do not affect the bytes.
class CMemoryComPort : public CComPort {
public:
    CMemoryComPort() : CComPort(Port0) {}

    void vReceive(const std::string& cl) { m_clIn.insert(m_clIn.end(), cl.begin(), cl.end()); }
    void vReceive(const std::vector<uint8_t>& cl) { m_clIn.insert(m_clIn.end(), cl.begin(), cl.end()); }

    int iOpenPort() override
    {
        ++m_iOpens;
        m_bOpen = true;
        return 0;
    }
    int iClosePort() override
    {
        m_bOpen = false;
        return 0;
    }
    int iPortIsOpen(int* piOpen) override
    {
        *piOpen = m_bOpen ? 1 : 0;
        return 0;
    }
    // Drops queued bytes not yet read, so a test must queue its answer after the code under test
    // has flushed.
    int iFlushRXBuffer() override
    {
        m_clIn.clear();
        ++m_iFlushes;
        return 0;
    }
    // The free space is fixed: with 10 bytes queued, iRXBufferUsed gives 10 and this still gives
    // 4096.
    int iRXBufferFree(long* pl) override
    {
        *pl = 4096;
        return 0;
    }
    int iRXBufferUsed(long* pl) override
    {
        *pl = static_cast<long>(m_clIn.size());
        return 0;
    }
    int iFlushTXBuffer() override { return 0; }
    void vWaitTXEmpty() override {}
    int iTXBufferFree(long* pl) override
    {
        *pl = 4096;
        return 0;
    }
    int iTXBufferUsed(long* pl) override
    {
        *pl = 0;
        return 0;
    }
    int iReadByte(char* pc, long lTimeoutMs) override
    {
        if (m_clIn.empty()) {
            vWaited(lTimeoutMs);
            return I_RES_BUFFER_EMPTY;
        }
        *pc = m_clIn.front();
        m_clIn.pop_front();
        return 0;
    }
    // The timeout is ignored: this takes what is queued and returns 0 even for no bytes, without
    // moving the clock.
    int iReadBuffer(char* pc, unsigned long ulMax, unsigned long* pulRead, long) override
    {
        return iReadByteBuffer(pc, ulMax, pulRead);
    }
    int iReadString(char* pc, unsigned long ulMax, unsigned long* pulRead, long lTimeoutMs) override
    {
        return iReadTermString(pc, 0, ulMax, pulRead, lTimeoutMs);
    }
    // The terminator is stored and counted too: with "AB;C" queued and ';' as cTerm, pc gets
    // "AB;", the count is 3 and "C" stays queued. If the queue runs out first, the bytes taken so
    // far remain in pc and in the count.
    int iReadTermString(char* pc, char cTerm, unsigned long ulMax, unsigned long* pulRead, long lTimeoutMs) override
    {
        *pulRead = 0;
        while (*pulRead < ulMax && !m_clIn.empty()) {
            const char c = m_clIn.front();
            m_clIn.pop_front();
            pc[(*pulRead)++] = c;
            if (c == cTerm)
                return 0;
        }
        vWaited(lTimeoutMs);
        return I_RES_BUFFER_EMPTY;
    }
    int iWriteChar(char c, long) override { return iPutChar(c); }
    int iWriteBuffer(const char* pc, unsigned long ulLength, unsigned long* pulWritten, long) override
    {
        return iWriteRaw(pc, ulLength, pulWritten);
    }
    // Sends up to the first zero byte, which is not itself written; iWriteBuffer takes a length
    // and can carry zeros.
    int iWriteString(const char* pc, unsigned long* pulWritten) override
    {
        return iWriteRaw(pc, std::char_traits<char>::length(pc), pulWritten);
    }
    // An empty queue costs 1 ms of fake time here, since vWaited raises the zero timeout.
    int iGetChar(char* pc) override { return iReadByte(pc, 0) == 0 ? 0 : I_RES_READ_FAILED; }
    int iReadByteBuffer(char* pc, unsigned long ulMax, unsigned long* pulRead) override
    {
        *pulRead = 0;
        while (*pulRead < ulMax && !m_clIn.empty()) {
            pc[(*pulRead)++] = m_clIn.front();
            m_clIn.pop_front();
        }
        return 0;
    }
    int iPutChar(char c) override
    {
        unsigned long ul = 0;
        return iWriteRaw(&c, 1, &ul);
    }
    int iWriteRaw(const char* pc, unsigned long ulLength, unsigned long* pulWritten) override
    {
        // The copy gives the hook just this block, while m_clOut keeps growing over all writes.
        const std::string cl(pc, ulLength);
        m_clOut += cl;
        *pulWritten = ulLength;
        if (m_fnOnWrite)
            m_fnOnWrite(cl);
        return 0;
    }
    int iGetClearToSend(int* pi) override
    {
        *pi = 1;
        return 0;
    }
    int iSetRequestToSend(int) override { return 0; }
    int iGetDataSetReady(int* pi) override
    {
        *pi = 1;
        return 0;
    }
    int iGetCarrierDetect(int* pi) override
    {
        *pi = 0;
        return 0;
    }
    int iSetDataTerminalReady(int) override { return 0; }
    int iSetBaudRate(int iBaud) override
    {
        m_iBaudRate = iBaud;
        return 0;
    }
    int iSetParity(EParity e) override
    {
        m_iParity = e;
        return 0;
    }
    int iSetWordLength(EWordLength e) override
    {
        m_iWordLength = e;
        return 0;
    }
    int iSetStopBits(EStopBits e) override
    {
        m_iStopBits = e;
        return 0;
    }
    int iGetCounterDelta() override { return 0; }
    void vMarkCounter() override {}

    std::deque<char> m_clIn;
    std::string m_clOut;
    // Called with every block written (a module's answer can be queued here).
    std::function<void(const std::string&)> m_fnOnWrite;
    bool m_bOpen = false;
    int m_iOpens = 0;
    int m_iFlushes = 0;

private:
    // Never sleeps: without fake time it does nothing. A timeout of 250 advances the clock by 250
    // ms, and zero or less by 1 ms, so a loop polling with no timeout still reaches its deadline.
    static void vWaited(long lTimeoutMs)
    {
        if (TimeStuff::bUseFakeTime)
            CFakeClock::vAdvanceMs(lTimeoutMs > 0 ? lTimeoutMs : 1);
    }
};

} // namespace TestSupport
