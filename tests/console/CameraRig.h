// What the tests of the camera screens share: the stand-ins of one test
// program under its board root (canmuxd, and modulesim playing the video selector with the knobs
// given, boardsim when asked), and inside a forked child the widget
// application at a screen variant, the settings at their defaults, the
// selector object made with its probe held (the test reports input status
// through modulesim itself), and modulesim's record of the selector's
// commands from a mark on.
#pragma once

#include "console/CameraSettings.h"
#include "guikit/GuiHelpers.h"
#include "guikit/ImageCache.h"
#include "model/OrvaneConfigData.h"
#include "providers/CameraSelector.h"

#include "ConsoleLog.h"
#include "GlueRig.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <memory>
#include <string>
#include <vector>

namespace CameraTest {

class CCameraStandIns : public ::testing::Environment {
public:
    CCameraStandIns(std::vector<std::string> astrKnobs, bool bWithBoardSim)
        : m_astrKnobs(std::move(astrKnobs)), m_bWithBoardSim(bWithBoardSim)
    {
    }
    void SetUp() override
    {
        TestSupport::rclProcessBoardRoot();
        s_pclMux = new TestSupport::CCanMuxd;
        ASSERT_TRUE(s_pclMux->bReady());
        s_pclModules = new TestSupport::CModuleSim({"-v"});
        ASSERT_TRUE(s_pclModules->bReady());
        for (const std::string& str : m_astrKnobs)
            ASSERT_EQ(TestSupport::CModuleSim::strCommand("set " + str), "ok") << str;
        if (m_bWithBoardSim) {
            s_pclBoardSim = new TestSupport::CBoardSim;
            ASSERT_TRUE(s_pclBoardSim->bReady());
        }
    }
    void TearDown() override
    {
        delete s_pclBoardSim;
        delete s_pclModules;
        delete s_pclMux;
        s_pclBoardSim = nullptr;
        s_pclModules = nullptr;
        s_pclMux = nullptr;
    }

    // Deleted by TearDown only: a forked child's exit must not stop them.
    static inline TestSupport::CCanMuxd* s_pclMux = nullptr;
    static inline TestSupport::CModuleSim* s_pclModules = nullptr;
    static inline TestSupport::CBoardSim* s_pclBoardSim = nullptr;

private:
    std::vector<std::string> m_astrKnobs;
    bool m_bWithBoardSim;
};

inline CameraSelector::CCameraSelector& rclSelector() { return *CameraSelector::CCameraSelector::pclGetInstance(); }

// The selector object made, its probe never run.
inline void vHoldSelectorProbe()
{
    for (QTimer* pcl : rclSelector().findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly))
        pcl->stop();
}

// The child's application, settings and selector object (its probe held).
inline void vSetUpChild(GuiHelpers::EScreenType eScreen = GuiHelpers::QVga)
{
    GlueTest::rclWidgetApp();
    GuiHelpers::vSetScreenType(eScreen);
    EXPECT_TRUE(ImageCache::bInitCacheDirectory());
    OrvaneConfigData::clCfg().vSetDefaults();
    vHoldSelectorProbe();
}

// An InputStatus (detected, active, inputs) from the selector, run until the
// selector object has reported it.
inline bool bInputStatus(int iDetected, int iActive, int iInputs)
{
    char ac[32];
    std::snprintf(ac, sizeof ac, "send selector 03 %02X %02X %02X", iDetected & 0xFF, iActive & 0xFF, iInputs & 0xFF);
    bool bSeen = false;
    QObject clScope;
    QObject::connect(&rclSelector(), &CameraSelector::CCameraSelector::CamerasDetectedRxd, &clScope,
                     [&] { bSeen = true; });
    return TestSupport::CModuleSim::strCommand(ac) == "ok" && TestSupport::bRunEventsUntil([&] { return bSeen; });
}

// The n-th SelectMultiInputs the selector heard since the mark (hex), run until it came.
inline std::string strCommand(const GlueTest::CModuleLog& rclLog, size_t uiIndex)
{
    if (!rclLog.bWaitFor("selector", {"04"}, uiIndex + 1))
        return "none";
    return rclLog.astrPayloads("selector", {"04"})[uiIndex];
}

// Byte n (0 the code) of a command in hex.
inline int iByte(const std::string& strHex, int iByte)
{
    return static_cast<int>(std::stoul(strHex.substr(static_cast<size_t>(2 * iByte), 2), nullptr, 16));
}

} // namespace CameraTest
