// Serial transport of the section-control module: frames 5-byte messages into
// 9-byte packets, acknowledges the module's packets and resends its own until
// they are acknowledged.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "core/TimeStuff.h"
#include "modules/Swathmark.h"

class CComPort;

class CSWMComPortTransport : public SwathmarkProtocol::CTransport {
public:
    static const int PACKET_LENGTH = 9;
    static const uint8_t START_BYTE = 0xF0;
    static const uint8_t END_BYTE = 0xF1;
    static const uint8_t ACK_FLAG = 0x80;

    // Sets the port to 9600 baud, 8N1 and opens it unless it is open.
    explicit CSWMComPortTransport(CComPort* pclPort);
    ~CSWMComPortTransport() override;

    bool bWriteMsg(const SwathmarkProtocol::SMessage& clMsg, int iTimeoutMs) override;
    bool bReadMsg(SwathmarkProtocol::SMessage& clOut, int iTimeoutMs) override;

    // Writes the pending output packet: at once, or only when the resend
    // interval has passed since it was last written.
    virtual void vService(bool bCheckInterval);
    virtual void vBeforeOutput() {}
    virtual void vAfterOutput() {}
    virtual void vCopyToOutputBuffer(const std::vector<uint8_t>& clData);
    // Receive state machine; true when a valid packet completed into clOut.
    virtual bool bAddByte(uint8_t ucByte, SwathmarkProtocol::SMessage& clOut);

    static uint8_t uiChkSum(const std::vector<uint8_t>& clPacket);
    static uint8_t uiChkSum(const std::deque<uint8_t>& clPacket);

    bool bIsPending() const { return m_bPending; }

private:
    void vResynchronise();
    void vWrite(const std::vector<uint8_t>& clPacket);

    int m_iResendIntervalMs = 200;
    CComPort* m_pclPort; // not owned
    std::deque<uint8_t> m_clReceive;
    uint8_t m_ucSequence = 42; // the first packet sent carries 43
    bool m_bPending = false;
    std::vector<uint8_t> m_clOutput;
    TimeStuff::CStopWatch m_clWatch;
};
