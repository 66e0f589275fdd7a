/*
 * Outgoing messages pass from bWriteMsg through vCopyToOutputBuffer, which numbers and seals the
 * packet, to vService, which writes it. Incoming bytes go from bReadMsg to bAddByte, which answers
 * packets or matches acknowledgements against the stored output. There is one output slot, so a
 * new message replaces an unacknowledged one. No timer drives the resending: it happens when
 * bReadMsg ends with vService(true) or a caller runs vService itself.
 */
#include "modules/SWMComPortTransport.h"

#include <cassert>

#include "core/ComPort.h"

using SwathmarkProtocol::SMessage;

CSWMComPortTransport::CSWMComPortTransport(CComPort* pclPort) : m_pclPort(pclPort)
{
    if (m_pclPort == nullptr)
        return;
    m_pclPort->iSetBaudRate(9600);
    m_pclPort->iSetWordLength(static_cast<CComPort::EWordLength>(8));
    m_pclPort->iSetStopBits(static_cast<CComPort::EStopBits>(1));
    m_pclPort->iSetParity(static_cast<CComPort::EParity>('N'));
    if (!m_pclPort->bIsOpen())
        m_pclPort->iOpenPort();
}

CSWMComPortTransport::~CSWMComPortTransport() = default;

// XOR of bytes 0 to 6. The checksum slot 7 and the end byte stay out, so the result is the same
// before and after slot 7 is filled.
uint8_t CSWMComPortTransport::uiChkSum(const std::vector<uint8_t>& clPacket)
{
    assert(clPacket.size() == PACKET_LENGTH);
    uint8_t uc = 0;
    for (int i = 0; i < 7; ++i)
        uc = static_cast<uint8_t>(uc ^ clPacket[i]);
    return uc;
}

uint8_t CSWMComPortTransport::uiChkSum(const std::deque<uint8_t>& clPacket)
{
    assert(clPacket.size() == PACKET_LENGTH);
    uint8_t uc = 0;
    for (int i = 0; i < 7; ++i)
        uc = static_cast<uint8_t>(uc ^ clPacket[i]);
    return uc;
}

void CSWMComPortTransport::vWrite(const std::vector<uint8_t>& clPacket)
{
    if (m_pclPort == nullptr)
        return;
    unsigned long ulWritten = 0;
    m_pclPort->iWriteRaw(reinterpret_cast<const char*>(clPacket.data()), static_cast<unsigned long>(clPacket.size()),
                         &ulWritten);
}

void CSWMComPortTransport::vCopyToOutputBuffer(const std::vector<uint8_t>& clData)
{
    assert(clData.size() == PACKET_LENGTH);
    assert(clData[0] == START_BYTE);
    assert(clData[8] == END_BYTE);
    vBeforeOutput();
    // Seven bits leave the top bit free for ACK_FLAG, so 127 is followed by 0.
    m_ucSequence = static_cast<uint8_t>((m_ucSequence + 1) & 0x7F);
    m_clOutput = clData;
    m_clOutput[1] = static_cast<uint8_t>((m_clOutput[1] & ACK_FLAG) | m_ucSequence);
    // The header has just changed, so the checksum the caller computed no longer holds.
    m_clOutput[7] = uiChkSum(m_clOutput);
    m_bPending = true;
    vAfterOutput();
}

bool CSWMComPortTransport::bWriteMsg(const SMessage& clMsg, int iTimeoutMs)
{
    std::vector<uint8_t> clPacket(PACKET_LENGTH, 0);
    clPacket[0] = START_BYTE;
    for (int i = 0; i < SMessage::I_LENGTH; ++i)
        clPacket[2 + i] = clMsg.aucData[i];
    clPacket[8] = END_BYTE;
    clPacket[7] = uiChkSum(clPacket);
    vCopyToOutputBuffer(clPacket);
    vService(false);
    if (iTimeoutMs != 0)
        m_bPending = false; // sent once, never resent
    return true;
}

void CSWMComPortTransport::vService(bool bCheckInterval)
{
    vBeforeOutput();
    // With the default interval, 200 ms is still too early to resend and 201 ms is not.
    if (m_bPending && (!bCheckInterval || m_clWatch.iMilliseconds() > m_iResendIntervalMs)) {
        vWrite(m_clOutput);
        m_clWatch.vStart();
    }
    vAfterOutput();
}

// The byte taken as a start may have been data, with the real start later in the buffer. Dropping
// it and searching on keeps that partial packet: F0 11 F0 22 becomes F0 22.
void CSWMComPortTransport::vResynchronise()
{
    if (!m_clReceive.empty())
        m_clReceive.pop_front();
    while (!m_clReceive.empty() && m_clReceive.front() != START_BYTE)
        m_clReceive.pop_front();
}

bool CSWMComPortTransport::bAddByte(uint8_t ucByte, SMessage& clOut)
{
    if (m_clReceive.empty()) {
        if (ucByte == START_BYTE)
            m_clReceive.push_back(ucByte);
        return false;
    }
    m_clReceive.push_back(ucByte);
    if (m_clReceive.size() < PACKET_LENGTH)
        return false;

    if (ucByte != END_BYTE) {
        vResynchronise();
        return false;
    }
    if (m_clReceive[7] != uiChkSum(m_clReceive)) {
        m_clReceive.clear();
        return false;
    }
    for (int i = 0; i < SMessage::I_LENGTH; ++i)
        clOut.aucData[i] = m_clReceive[2 + i];
    const uint8_t ucHeader = m_clReceive[1];
    m_clReceive.clear();

    if (ucHeader & ACK_FLAG) {
        // m_clOutput is empty until the first send. An acknowledgement with another sequence
        // number leaves the packet pending.
        if (m_clOutput.size() == PACKET_LENGTH && (ucHeader & 0x7F) == (m_clOutput[1] & 0x7F)) {
            vBeforeOutput();
            m_bPending = false;
            vAfterOutput();
        }
    } else if (clOut.aucData[0] != SwathmarkProtocol::Level && clOut.aucData[0] != SwathmarkProtocol::ModuleInfo) {
        std::vector<uint8_t> clAck(PACKET_LENGTH, 0);
        clAck[0] = START_BYTE;
        // Echoes the sender's sequence number: header 0x2B is answered with 0xAB, and as the data
        // bytes are zero the checksum is F0 ^ AB = 5B.
        clAck[1] = static_cast<uint8_t>(ACK_FLAG | (ucHeader & 0x7F));
        clAck[8] = END_BYTE;
        clAck[7] = uiChkSum(clAck);
        vWrite(clAck);
    }
    return true;
}

bool CSWMComPortTransport::bReadMsg(SMessage& clOut, int iTimeoutMs)
{
    TimeStuff::CStopWatch clWatch;
    bool bResult = false;
    while (m_pclPort != nullptr) {
        char c = 0;
        // Waiting bytes are read without a look at the clock. The timeout counts only when none is
        // left, so 0 means take what is there and return.
        if (m_pclPort->iReadByte(&c, 0) == 0) {
            if (bAddByte(static_cast<uint8_t>(c), clOut)) {
                bResult = true;
                break;
            }
            continue;
        }
        if (iTimeoutMs == 0 || clWatch.iMilliseconds() >= iTimeoutMs)
            break;
    }
    vService(true);
    return bResult;
}
