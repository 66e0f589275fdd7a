// Test helper: a module transport that records what the protocol sends and
// hands out scripted replies. Each empty read moves the fake clock (when one
// is in use) by the read's timeout, or by 1 ms, as a real wait would.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <vector>

#include "FakeClock.h"

namespace TestSupport {

template <class TTransport, class TMessage>
class CFakeTransport : public TTransport {
public:
    struct SSent {
        std::vector<uint8_t> clBytes; // all eight payload bytes
        int iLength;
        int iTimeoutMs;
    };

    bool bWriteMsg(const TMessage& clMsg, int iTimeoutMs) override
    {
        m_clSent.push_back({std::vector<uint8_t>(clMsg.aucData, clMsg.aucData + 8), clMsg.iLength, iTimeoutMs});
        if (m_fnOnWrite)
            m_fnOnWrite(clMsg);
        return true;
    }

    bool bReadMsg(TMessage& clOut, int iTimeoutMs) override
    {
        ++m_iReads;
        if (m_clIncoming.empty()) {
            if (TimeStuff::bUseFakeTime)
                CFakeClock::vAdvanceMs(iTimeoutMs > 0 ? iTimeoutMs : 1);
            return false;
        }
        clOut = m_clIncoming.front();
        m_clIncoming.pop_front();
        return true;
    }

    // A received frame of these bytes; the length is the frame's data length
    // and the spare bytes keep the message's filler.
    void vQueue(std::initializer_list<uint8_t> clBytes) { vQueue(std::vector<uint8_t>(clBytes)); }
    void vQueue(const std::vector<uint8_t>& clBytes)
    {
        TMessage clMsg;
        int i = 0;
        for (uint8_t uc : clBytes)
            if (i < 8)
                clMsg.aucData[i++] = uc;
        clMsg.iLength = i;
        m_clIncoming.push_back(clMsg);
    }

    // The first iLength bytes of a sent message.
    std::vector<uint8_t> clSentBytes(size_t uiIndex) const
    {
        const SSent& st = m_clSent.at(uiIndex);
        const int iLength = st.iLength < 0 ? 0 : (st.iLength > 8 ? 8 : st.iLength);
        return std::vector<uint8_t>(st.clBytes.begin(), st.clBytes.begin() + iLength);
    }

    // The module's answer to a sent message, if any.
    std::function<void(const TMessage&)> m_fnOnWrite;
    std::deque<TMessage> m_clIncoming;
    std::vector<SSent> m_clSent;
    int m_iReads = 0;
};

} // namespace TestSupport
