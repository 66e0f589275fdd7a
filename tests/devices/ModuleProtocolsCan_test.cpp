// The module protocols over the real CAN transports and canmuxd: the console's
// commands leave as multiplexer packets byte for byte, and a simulated module
// on the bus answers.
#include "StandIns.h"

#include "devices/ModuleCanDevices.h"
#include "modules/CanIds.h"
#include "modules/Skarden.h"
#include "modules/Switchlead.h"
#include "modules/VideoSelector.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using Bytes = std::vector<uint8_t>;

namespace {

// One board root and one multiplexer for the whole file: the client's
// connection is process-wide.
class CBus : public ::testing::Environment {
public:
    void SetUp() override
    {
        m_pclRoot = std::make_unique<TestSupport::CBoardRoot>();
        m_pclMux = std::make_unique<TestSupport::CCanMuxd>();
        ASSERT_TRUE(m_pclMux->bReady());
    }
    void TearDown() override
    {
        m_pclMux.reset();
        m_pclRoot.reset();
    }

private:
    std::unique_ptr<TestSupport::CBoardRoot> m_pclRoot;
    std::unique_ptr<TestSupport::CCanMuxd> m_pclMux;
};

const ::testing::Environment* s_pclBus = ::testing::AddGlobalTestEnvironment(new CBus);

// Identifier of a frame a module sends to the console.
uint32_t uiFrom(uint8_t ucSource) { return CanIds::uiProprietaryA(CanIds::I_CONSOLE_ADDRESS, ucSource); }

// The packet the tap sees for a frame the console sends.
Bytes clPacket(uint32_t uiId, const Bytes& clData)
{
    Bytes cl = {0x01, 0x02, static_cast<uint8_t>(uiId >> 24), static_cast<uint8_t>(uiId >> 16),
                static_cast<uint8_t>(uiId >> 8), static_cast<uint8_t>(uiId), static_cast<uint8_t>(clData.size())};
    for (size_t i = 0; i < 8; ++i)
        cl.push_back(i < clData.size() ? clData[i] : 0x30);
    return cl;
}

} // namespace

TEST(ModuleProtocolsCan, SteeringModuleCommandsAndReplies)
{
    TestSupport::CCanTap clModule;
    ASSERT_TRUE(clModule.bConnected());
    CSkardenCanDevice clDevice;
    SkardenProtocol::CSkarden clSkarden(&clDevice);

    clSkarden.vSetXtrack(-0.5f);
    EXPECT_EQ(clModule.aucReceive(), Bytes({0x01, 0x02, 0x18, 0xEF, 0xD0, 0xC0, 0x05, 0x13, 0x00, 0x3E, 0xBF, 0xC0,
                                            0x30, 0x30, 0x30}));

    std::string clVersion, clRevision;
    EXPECT_FALSE(clSkarden.bGetVersion(clVersion, clRevision, true, 0));
    EXPECT_EQ(clModule.aucReceive(), clPacket(CanIds::I_STEERING_MODULE_ID, {0x01}));
    // A frame of another module is not this one's.
    ASSERT_TRUE(clModule.bSendFrame(uiFrom(0xB0), {0x02, 0x39, 0x39, 0x39, 0x61, 0x01}));
    ASSERT_TRUE(clModule.bSendFrame(uiFrom(0xD0), {0x02, 0x31, 0x30, 0x35, 0x61, 0x01}));
    EXPECT_TRUE(clDevice.bPeekMsg(2000));
    EXPECT_TRUE(clSkarden.bGetVersion(clVersion, clRevision, false, 0));
    EXPECT_EQ(clVersion, "1.05");
    EXPECT_EQ(clRevision, "a");
    EXPECT_EQ(clSkarden.eGetDeviceId(), 1);

    // A status frame cut short is dropped; the whole one is taken.
    ASSERT_TRUE(clModule.bSendFrame(uiFrom(0xD0), {0x20, 0x12, 0x34}));
    ASSERT_TRUE(clModule.bSendFrame(uiFrom(0xD0), {0x20, 0x00, 0x00, 0x00, 0x05}));
    clSkarden.vProcessMessages(300);
    EXPECT_EQ(clSkarden.ulGetStatus(), 5u);

    // Present: sends wait for the multiplexer without limit.
    clSkarden.vSetEngageOkay(true);
    EXPECT_EQ(clModule.aucReceive(), clPacket(CanIds::I_STEERING_MODULE_ID, {0x14, 0x01}));
}

TEST(ModuleProtocolsCan, SectionDriverCable)
{
    TestSupport::CCanTap clCable;
    ASSERT_TRUE(clCable.bConnected());
    CSwitchleadCanDevice clDevice;
    SwitchleadProtocol::CSwitchlead clSwitchlead(&clDevice);

    clSwitchlead.vSetBoomSections(0x12345);
    EXPECT_EQ(clCable.aucReceive(), Bytes({0x01, 0x02, 0x18, 0xEF, 0xFF, 0xC0, 0x04, 0x00, 0x45, 0x23, 0x01, 0x30,
                                           0x30, 0x30, 0x30}));
    ASSERT_TRUE(clCable.bSendFrame(uiFrom(0xB2), {0x00, 0xFF, 0xFF, 0xFF, 0x0F, 0x00, 0x00}));
    ASSERT_TRUE(clCable.bSendFrame(uiFrom(0xB4), {0x02, 0x02}));
    clSwitchlead.vProcessMessages(300);
    EXPECT_EQ(clSwitchlead.uiGetBoomStatus(), 0xFFFFF0u);
    EXPECT_FALSE(clSwitchlead.bGetSwitchBit0());
    EXPECT_TRUE(clSwitchlead.bGetSwitchBit1());
}

TEST(ModuleProtocolsCan, VideoSelectorAcknowledgesOverTheBus)
{
    class CSelector : public VideoSelectorProtocol::CVideoSelector {
    public:
        using CVideoSelector::CVideoSelector;
        void vStartAckTimer(int) override {}
        void vStopAckTimer() override {}
    };
    TestSupport::CCanTap clSelectorModule;
    ASSERT_TRUE(clSelectorModule.bConnected());
    CVideoSelectorCanDevice clDevice;
    CSelector clSelector(&clDevice);

    // The console joins the bus with its first frame.
    std::string clVersion;
    EXPECT_FALSE(clSelector.bGetProtocolVersion(clVersion));
    EXPECT_EQ(clSelectorModule.aucReceive(), clPacket(CanIds::I_VIDEO_SELECTOR_ID, {0xFD}));

    ASSERT_TRUE(clSelectorModule.bSendFrame(uiFrom(0xB5), {0x03, 0x07, 0x02, 0x04}));
    ASSERT_TRUE(clSelectorModule.bSendFrame(uiFrom(0xB5), {0xFD, 0x00, 0x64}));
    clSelector.vProcessMessages(300);
    EXPECT_EQ(clSelector.iGetMaxInputs(), 4);
    EXPECT_EQ(clSelector.uiGetCamerasDetected(), 0x07);
    EXPECT_EQ(clSelectorModule.aucReceive(), clPacket(CanIds::I_VIDEO_SELECTOR_ID, {0xFE, 0x03, 0x00}));
    EXPECT_TRUE(clSelector.bGetProtocolVersion(clVersion));
    EXPECT_EQ(clVersion, "1.00");
    EXPECT_EQ(clSelectorModule.aucReceive(), clPacket(CanIds::I_VIDEO_SELECTOR_ID, {0xFD}));

    clSelector.vSelectInputs({2, 3});
    EXPECT_EQ(clSelectorModule.aucReceive(),
              clPacket(CanIds::I_VIDEO_SELECTOR_ID, {0x04, 0x02, 0x04, 0x00, 0x00, 0x00}));
}
