// Transports between the module protocol objects and the CAN bus.
//
// The steering and tilt module, the section-driver cable and the video
// selector share one transport design: a protocol talks to an abstract
// transport (peek, get, write, read one message); the CAN transport adds a
// FIFO receive queue that the module's provider fills with the payloads that
// arrive from its module, and sends on the module's identifier through
// bSendCanMsg, which the CAN device (devices/ModuleCanDevices.h) implements
// on the multiplexer client. The three families are distinct types built
// from the templates below.
#pragma once

#include "core/TimeStuff.h"
#include "modules/CanIds.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <deque>

namespace ModuleTransport {

constexpr uint8_t I_SPARE_BYTE = 0x30; // the character "0" fills unused payload bytes
constexpr int I_PAYLOAD_BYTES = 8;

// Eight payload bytes (byte 0 the message code) and the number sent.
struct SMessageBase {
    SMessageBase() { std::fill(aucData, aucData + I_PAYLOAD_BYTES, I_SPARE_BYTE); }
    explicit SMessageBase(uint8_t ucCode) : SMessageBase() { aucData[0] = ucCode; }

    uint8_t aucData[I_PAYLOAD_BYTES];
    int iLength = I_PAYLOAD_BYTES;
};

template <class TMessage>
class TTransport {
public:
    using SMessage = TMessage;

    virtual ~TTransport() = default;

    // Fetches one message into the held slot unless one is held already, so
    // repeated peeks never lose a message. True while a message is held.
    virtual bool bPeekMsg(int iTimeoutMs)
    {
        if (!m_bHeld)
            m_bHeld = bReadMsg(m_clHeld, iTimeoutMs);
        return m_bHeld;
    }

    // Hands out the held message (peeking first); out is untouched on false.
    virtual bool bGetMsg(TMessage& rclOut, int iTimeoutMs)
    {
        if (!bPeekMsg(iTimeoutMs))
            return false;
        rclOut = m_clHeld;
        m_bHeld = false;
        return true;
    }

    virtual bool bWriteMsg(const TMessage& rclMsg, int iTimeoutMs) = 0;
    virtual bool bReadMsg(TMessage& rclOut, int iTimeoutMs) = 0;

protected:
    bool m_bHeld = false;
    TMessage m_clHeld;
};

template <class TBase>
class TCanTransport : public TBase {
public:
    using SMessage = typename TBase::SMessage;

    explicit TCanTransport(uint32_t uiSendId) : m_uiSendId(uiSendId) {}

    // Sends on the module's identifier with the length clamped to 0..8.
    bool bWriteMsg(const SMessage& rclMsg, int iTimeoutMs) override
    {
        const int iLength = std::clamp(rclMsg.iLength, 0, I_PAYLOAD_BYTES);
        return bSendCanMsg(m_uiSendId, rclMsg.aucData, iLength, iTimeoutMs);
    }

    // Takes the oldest queued payload with the length its frame had. With a
    // positive timeout an empty queue is waited on through bWaitCanMsg, which
    // lets frames arrive from the bus, until the time is up on the time
    // library's monotonic clock.
    bool bReadMsg(SMessage& rclOut, int iTimeoutMs) override
    {
        const int64_t llStartMs = TimeStuff::llMonotonicMilliseconds();
        for (;;) {
            if (!m_clReceived.empty()) {
                std::memcpy(rclOut.aucData, m_clReceived.front().aucData, I_PAYLOAD_BYTES);
                rclOut.iLength = m_clReceived.front().iLength;
                m_clReceived.pop_front();
                return true;
            }
            if (iTimeoutMs <= 0)
                return false;
            const int64_t llLeftMs = iTimeoutMs - (TimeStuff::llMonotonicMilliseconds() - llStartMs);
            if (llLeftMs <= 0 || !bWaitCanMsg(static_cast<int>(llLeftMs)))
                return false;
        }
    }

    // Queues the payload of one frame from the module; bytes beyond iLength
    // (0-8, clamped) stay "0". The message keeps the frame's length, so that
    // a decoder can refuse a frame too short for its value instead of reading
    // the filler as data.
    void vQueueReceived(const uint8_t* pucData, int iLength)
    {
        SMessage clMsg;
        const int iCopy = std::clamp(iLength, 0, I_PAYLOAD_BYTES);
        assert(iCopy == 0 || pucData != nullptr);
        for (int i = 0; i < iCopy; ++i)
            clMsg.aucData[i] = pucData[i];
        clMsg.iLength = iCopy;
        m_clReceived.push_back(clMsg);
    }

    uint32_t uiGetSendId() const { return m_uiSendId; }

    virtual bool bSendCanMsg(uint32_t uiId, const uint8_t* pucData8, int iLength, int iTimeoutMs) = 0;

protected:
    // Waits at most iTimeoutMs for frames to arrive (and be queued). False
    // when nothing can arrive, which ends the read at once.
    virtual bool bWaitCanMsg(int iTimeoutMs)
    {
        (void)iTimeoutMs;
        return false;
    }

    std::deque<SMessage> m_clReceived;

private:
    uint32_t m_uiSendId;
};

} // namespace ModuleTransport

namespace SkardenProtocol {
struct SMessage : ModuleTransport::SMessageBase {
    using SMessageBase::SMessageBase;
};
class CTransport : public ModuleTransport::TTransport<SMessage> {};
} // namespace SkardenProtocol

namespace SwitchleadProtocol {
struct SMessage : ModuleTransport::SMessageBase {
    using SMessageBase::SMessageBase;
};
class CTransport : public ModuleTransport::TTransport<SMessage> {};
} // namespace SwitchleadProtocol

namespace VideoSelectorProtocol {
struct SMessage : ModuleTransport::SMessageBase {
    using SMessageBase::SMessageBase;
};
class CTransport : public ModuleTransport::TTransport<SMessage> {};
} // namespace VideoSelectorProtocol

class CSkardenCanTransport : public ModuleTransport::TCanTransport<SkardenProtocol::CTransport> {
public:
    CSkardenCanTransport() : TCanTransport(CanIds::I_STEERING_MODULE_ID) {}
};

class CSwitchleadCanTransport : public ModuleTransport::TCanTransport<SwitchleadProtocol::CTransport> {
public:
    CSwitchleadCanTransport() : TCanTransport(CanIds::I_SECTION_CABLE_ID) {}
};

class CVideoSelectorCanTransport : public ModuleTransport::TCanTransport<VideoSelectorProtocol::CTransport> {
public:
    CVideoSelectorCanTransport() : TCanTransport(CanIds::I_VIDEO_SELECTOR_ID) {}
};
