/*
 * Checks a packet transport and the module object on top of it, byte for byte, on an in-memory
 * port with a fake clock. A packet has 9 bytes: 0xF0, a sequence number, five data bytes, the XOR
 * of the seven bytes so far, and 0xF1. Commands go out through the module; replies are queued in
 * the port and taken up when the module is polled with uiGetSectionStatus, which also sends
 * repeats that are due. An acknowledgement carries the sequence number with bit 7 set and five
 * zero bytes.
 */
#include "modules/SWMComPortTransport.h"

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FakeClock.h"
#include "MemoryComPort.h"

using Bytes = std::vector<uint8_t>;
using SwathmarkProtocol::CSwathmark;
using SwathmarkProtocol::SMessage;

namespace {

Bytes clBytes(const std::string& cl) { return Bytes(cl.begin(), cl.end()); }

class SWMComPortTransport : public ::testing::Test {
protected:
    // Hands over what was written since the last call and empties the port's record, so each check
    // sees only new bytes.
    Bytes clWritten()
    {
        const Bytes cl = clBytes(m_clPort.m_clOut);
        m_clPort.m_clOut.clear();
        return cl;
    }

    TestSupport::CFakeClock m_clClock;
    TestSupport::CMemoryComPort m_clPort;
    CSWMComPortTransport m_clTransport{&m_clPort};
    CSwathmark m_clModule{&m_clTransport};
};

// Section mask 1 as the first packet of a transport: sequence 0x2B, message 0xE2, and mask bit 0
// in bit 1 of the byte after it. 0x3B is 0xF0 ^ 0x2B ^ 0xE2 ^ 0x02.
const Bytes s_clSetSection1 = {0xF0, 0x2B, 0xE2, 0x02, 0x00, 0x00, 0x00, 0x3B, 0xF1};

} // namespace

TEST_F(SWMComPortTransport, PortIsSetUpAndOpened)
{
    int iBaud = 0, iParity = 0, iWord = 0, iStop = 0;
    m_clPort.vGetPortSettings(&iBaud, &iParity, &iWord, &iStop);
    EXPECT_EQ(iBaud, 9600);
    EXPECT_EQ(iParity, 'N');
    EXPECT_EQ(iWord, 8);
    EXPECT_EQ(iStop, 1);
    EXPECT_EQ(m_clPort.m_iOpens, 1);
    CSWMComPortTransport clSecond(&m_clPort); // already open: not opened again
    EXPECT_EQ(m_clPort.m_iOpens, 1);
}

TEST_F(SWMComPortTransport, SectionMaskIsResentEvery200MsUntilAcknowledged)
{
    m_clModule.vSetSections(1);
    EXPECT_EQ(clWritten(), s_clSetSection1);

    TestSupport::CFakeClock::vAdvanceMs(150);
    m_clModule.uiGetSectionStatus();
    EXPECT_EQ(clWritten(), Bytes());
    for (int i = 0; i < 3; ++i) {
        // The first round reaches 150 + 60 = 210 ms since the packet was sent, the later ones 140
        // + 60 = 200 ms since the last repeat, so 200 ms itself is already due. A repeat keeps its
        // sequence number.
        TestSupport::CFakeClock::vAdvanceMs(60);
        m_clModule.uiGetSectionStatus();
        EXPECT_EQ(clWritten(), s_clSetSection1) << "resend " << i;
        TestSupport::CFakeClock::vAdvanceMs(140);
    }

    // An acknowledgement of another packet leaves it pending.
    m_clPort.vReceive(Bytes{0xF0, 0xAC, 0, 0, 0, 0, 0, 0x5C, 0xF1});
    TestSupport::CFakeClock::vAdvanceMs(201);
    m_clModule.uiGetSectionStatus();
    EXPECT_EQ(clWritten(), s_clSetSection1);
    EXPECT_TRUE(m_clTransport.bIsPending());

    m_clPort.vReceive(Bytes{0xF0, 0xAB, 0, 0, 0, 0, 0, 0x5B, 0xF1});
    m_clModule.uiGetSectionStatus();
    EXPECT_FALSE(m_clTransport.bIsPending());
    TestSupport::CFakeClock::vAdvanceMs(1000);
    m_clModule.uiGetSectionStatus();
    EXPECT_EQ(clWritten(), Bytes());
}

TEST_F(SWMComPortTransport, SequenceNumbersCountAndWrap)
{
    for (int i = 0; i < 85; ++i)
        m_clModule.vSetSections(static_cast<unsigned>(i));
    // The 85th packet after 42 carries 127, the next 0; an ack bit stays clear.
    m_clPort.m_clOut.clear();
    // Mask bit 30 lands in bit 7 of the last data byte: the first mask byte holds 7 sections and
    // the other three hold 8 each.
    m_clModule.vSetSections(0x40000001u);
    const Bytes cl = clWritten();
    ASSERT_EQ(cl.size(), 9u);
    EXPECT_EQ(cl[1], 0x00);
    EXPECT_EQ(Bytes(cl.begin() + 2, cl.begin() + 7), Bytes({0xE2, 0x02, 0x00, 0x00, 0x80}));
}

TEST_F(SWMComPortTransport, ModuleInformationIsNotAcknowledged)
{
    EXPECT_EQ(m_clModule.iGetSectionCount(), -1);
    m_clPort.vReceive(Bytes{0xF0, 0x2B, 0x43, 0x05, 0x00, 0x00, 0x00, 0x9D, 0xF1});
    SMessage clMsg;
    // Taken straight from the transport, so the module does not get this message; its count is
    // checked after the second packet.
    ASSERT_TRUE(m_clTransport.bGetMsg(clMsg, 0));
    EXPECT_EQ(Bytes(clMsg.aucData, clMsg.aucData + 5), Bytes({0x43, 0x05, 0x00, 0x00, 0x00}));
    EXPECT_EQ(clWritten(), Bytes());

    m_clPort.vReceive(Bytes{0xF0, 0x2B, 0x43, 0x25, 0x01, 0x02, 0x03, 0xBD, 0xF1});
    m_clModule.uiGetSectionStatus();
    EXPECT_EQ(m_clModule.iGetSectionCount(), 5); // bits 0-4 of 0x25
    EXPECT_EQ(Bytes(m_clModule.pucGetModuleInfo(), m_clModule.pucGetModuleInfo() + 4), Bytes({0x25, 1, 2, 3}));
    EXPECT_EQ(clWritten(), Bytes());
}

TEST_F(SWMComPortTransport, SectionStatusIsAcknowledged)
{
    struct SCase {
        Bytes clMessage; // bytes 2-6
        uint32_t ulExpected;
    };
    // A status covers 30 sections: 7 in byte 1, 8 in each of bytes 2 and 3, and 7 in byte 4. Byte
    // 2 therefore starts at result bit 7, byte 3 at bit 15 and byte 4 at bit 23.
    const SCase astCases[] = {
        {{0xC2, 0x02, 0x00, 0x00, 0x00}, 0x00000001},
        {{0xC2, 0xFF, 0x00, 0x00, 0x00}, 0x0000007F}, // bit 0 of byte 1 is not a section
        {{0xC2, 0x00, 0x01, 0x00, 0x00}, 0x00000080},
        {{0xC2, 0x00, 0x00, 0x01, 0x00}, 0x00008000},
        {{0xC2, 0x00, 0x00, 0x00, 0xFF}, 0x3F800000}, // bit 7 of byte 4 is not a section
    };
    uint8_t ucSequence = 0x0A;
    for (const SCase& st : astCases) {
        Bytes clPacket = {0xF0, ucSequence};
        clPacket.insert(clPacket.end(), st.clMessage.begin(), st.clMessage.end());
        uint8_t uc = 0;
        for (uint8_t b : clPacket)
            uc ^= b;
        clPacket.push_back(uc);
        clPacket.push_back(0xF1);
        m_clPort.vReceive(clPacket);
        EXPECT_EQ(m_clModule.uiGetSectionStatus(), st.ulExpected);
        const uint8_t ucAck = static_cast<uint8_t>(0x80 | ucSequence);
        EXPECT_EQ(clWritten(), Bytes({0xF0, ucAck, 0, 0, 0, 0, 0, static_cast<uint8_t>(0xF0 ^ ucAck), 0xF1}));
        ++ucSequence;
    }
}

TEST_F(SWMComPortTransport, CorruptInputIsDroppedUntilTheNextStart)
{
    // Noise, a packet with a wrong checksum followed by stray bytes, a packet
    // without its end byte, then a good one.
    m_clPort.vReceive(Bytes{0x00, 0x13, 0xF1, 0x55});
    m_clPort.vReceive(Bytes{0xF0, 0x0A, 0xC2, 0x04, 0x00, 0x00, 0x00, 0x00, 0xF1, 0x01, 0x02});
    m_clPort.vReceive(Bytes{0xF0, 0x0B, 0xC2, 0x08, 0x00, 0x00, 0x00, 0x31, 0x00});
    m_clPort.vReceive(Bytes{0xF0, 0x0A, 0xC2, 0x02, 0x00, 0x00, 0x00, 0x3A, 0xF1});
    EXPECT_EQ(m_clModule.uiGetSectionStatus(), 1u);
    EXPECT_EQ(clWritten(), Bytes({0xF0, 0x8A, 0, 0, 0, 0, 0, 0x7A, 0xF1})); // only the good one

    // A start byte inside a misframed packet begins the next one.
    m_clPort.vReceive(Bytes{0xF0, 0x01, 0xF0, 0x0C, 0xC2, 0x10, 0x00, 0x00, 0x00, 0x2E, 0xF1});
    // Nine bytes counted from the first 0xF0 end in 0x00, not 0xF1. The search has to resume
    // inside them, at the second 0xF0, or the good packet would be lost; its 0x10 stands for mask
    // bit 3, hence 8.
    EXPECT_EQ(m_clModule.uiGetSectionStatus(), 8u);
}

TEST_F(SWMComPortTransport, ProbeAndLevel)
{
    // Without an answer the probe fails after its time.
    EXPECT_FALSE(m_clModule.bProbe(100));
    EXPECT_EQ(clWritten(), Bytes({0xF0, 0x2B, 0x50, 0x00, 0x00, 0x00, 0x00, 0x8B, 0xF1}));
    EXPECT_FALSE(m_clTransport.bIsPending()); // sent once
    TestSupport::CFakeClock::vAdvanceMs(500);
    m_clModule.uiGetSectionStatus();
    EXPECT_EQ(clWritten(), Bytes());

    // Plays the module: the answer is queued during the write itself, so it is there when bProbe
    // looks for it. Only packets with message 0x50 are answered.
    m_clPort.m_fnOnWrite = [&](const std::string& cl) {
        if (cl.size() == 9 && static_cast<uint8_t>(cl[2]) == 0x50)
            m_clPort.vReceive(Bytes{0xF0, 0x2B, 0x43, 0x05, 0x00, 0x00, 0x00, 0x9D, 0xF1});
    };
    EXPECT_TRUE(m_clModule.bProbe(100));
    EXPECT_EQ(m_clModule.iGetSectionCount(), 5);
    clWritten();

    // Levels are clamped; a level other than 0 keeps the module present.
    EXPECT_TRUE(m_clModule.bSetLevel(150));
    const Bytes cl = clWritten();
    ASSERT_GE(cl.size(), 9u);
    EXPECT_EQ(cl[2], 0x50);
    EXPECT_EQ(cl[3], 100);
    m_clPort.m_fnOnWrite = nullptr;
    // Level 0 succeeds although nothing answers any more.
    EXPECT_TRUE(m_clModule.bSetLevel(-5));
    EXPECT_EQ(clWritten()[3], 0);
}

TEST_F(SWMComPortTransport, PacketsAndChecksums)
{
    EXPECT_EQ(CSWMComPortTransport::uiChkSum(std::vector<uint8_t>(s_clSetSection1)), 0x3B);
    const SMessage cl = SwathmarkProtocol::clEncodeSetSections(0x7FFFFFFF);
    EXPECT_EQ(Bytes(cl.aucData, cl.aucData + 5), Bytes({0xE2, 0xFE, 0xFF, 0xFF, 0xFF}));
    // All 31 mask bits can be sent, but a status carries 30, so bit 30 is dropped when the same
    // bytes are decoded.
    EXPECT_EQ(SwathmarkProtocol::ulDecodeSectionStatus(cl), 0x3FFFFFFFu);
}

TEST_F(SWMComPortTransport, RandomBytesNeverCrash)
{
    std::mt19937 clRandom(3);
    for (int i = 0; i < 20000; ++i) {
        // About one byte in three is forced to 0xF0 or 0xF1, as evenly spread bytes would seldom
        // form a frame.
        const uint8_t uc = clRandom() % 3 ? static_cast<uint8_t>(clRandom()) : (clRandom() % 2 ? 0xF0 : 0xF1);
        m_clPort.vReceive(Bytes{uc});
        if (i % 50 == 0) {
            m_clModule.uiGetSectionStatus();
            EXPECT_LE(m_clModule.uiGetSectionStatus(), 0x3FFFFFFFu);
        }
    }
}
