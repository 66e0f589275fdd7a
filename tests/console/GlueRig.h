// What the console's glue tests share.
//
// CGlueStandIns: the stand-ins of one test program, started before its first
// test and stopped after its last: canmuxd recording the bus, modulesim
// playing a 6-section cable and a steering module, and (when asked) boardsim,
// all under the rig's board root. Register it once:
//   static ::testing::Environment* const s_pcl =
//       ::testing::AddGlobalTestEnvironment(new CGlueStandIns(false));
//
// Inside a forked child (vExpectInChild): the widget application, a
// 320 x 240 screen with the overlay manager, the providers made and probed,
// the GPS notifier's loss check held (tests/support/ProbedModules.h), the
// cable's mask payloads, and modulesim's record read from a mark (the child
// shares the stand-ins with the tests before it).
#pragma once

#include "guikit/GuiHelpers.h"
#include "guikit/ImageCache.h"
#include "guikit/OverlayManager.h"

#include "LoadedLibraries.h"
#include "ModuleLog.h"
#include "ModuleRig.h"
#include "OverlayRig.h"
#include "ProbedModules.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

inline void vInitConsoleTestResources() { Q_INIT_RESOURCE(orvane); }

namespace GlueTest {

class CGlueStandIns : public ::testing::Environment {
public:
    explicit CGlueStandIns(bool bWithBoardSim) : m_bWithBoardSim(bWithBoardSim) {}
    void SetUp() override
    {
        s_pclRig = new TestSupport::CModuleRig({"-c", "6", "-s", "steering"});
        ASSERT_TRUE(s_pclRig->bReady());
        if (m_bWithBoardSim) {
            s_pclBoardSim = new TestSupport::CBoardSim;
            ASSERT_TRUE(s_pclBoardSim->bReady());
        }
    }
    void TearDown() override
    {
        delete s_pclBoardSim;
        delete s_pclRig;
        s_pclBoardSim = nullptr;
        s_pclRig = nullptr;
    }

    // Plain pointers, deleted by TearDown only: a forked child's exit must
    // not stop the parent's stand-ins.
    static inline TestSupport::CModuleRig* s_pclRig = nullptr;
    static inline TestSupport::CBoardSim* s_pclBoardSim = nullptr;

private:
    bool m_bWithBoardSim;
};

// The child's application, made before every singleton so that it goes last.
inline QApplication& rclWidgetApp()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int s_iArgc = 1;
    static char s_acName[] = "console-test";
    static char* s_apcArgv[] = {s_acName, nullptr};
    static QApplication s_clApp(s_iArgc, s_apcArgv);
    TestSupport::vKeepLoadedLibrariesAtExit(); // named at the leak report
    static const bool s_bResources = (vInitConsoleTestResources(), true);
    (void)s_bResources;
    return s_clApp;
}

// A shown 320 x 240 screen carrying the overlay manager while it lives.
class CPopupScreen {
public:
    CPopupScreen()
    {
        rclWidgetApp();
        GuiHelpers::vSetScreenType(GuiHelpers::QVga);
        EXPECT_TRUE(ImageCache::bInitCacheDirectory());
        EXPECT_TRUE(OverlayTest::bShowOverlayScreen(m_clWindow));
    }
    ~CPopupScreen() { COverlayManager::vDestroy(); }
    CPopupScreen(const CPopupScreen&) = delete;
    CPopupScreen& operator=(const CPopupScreen&) = delete;

    static COverlayInterface* pclShown() { return COverlayManager::pclGetInstance()->pclGetShownOverlay(); }
    QWidget& rclWindow() { return m_clWindow; }

private:
    QWidget m_clWindow;
};

// The cable's section-mask payload (hex, as modulesim records it).
inline std::string strMaskFrame(uint32_t uiMask)
{
    char ac[16];
    std::snprintf(ac, sizeof ac, "00%02X%02X%02X", uiMask & 0xFF, (uiMask >> 8) & 0xFF, (uiMask >> 16) & 0xFF);
    return ac;
}

using TestSupport::CModuleLog;

} // namespace GlueTest
