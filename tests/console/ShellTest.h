// What the console shell's in-process tests share. boardsim serves the
// process's board root (started in the parent: a child opens the devices,
// once per process); each test body runs in a forked child that makes the
// one QApplication there (offscreen), so every singleton of the shell is
// fresh for each test.
#pragma once

#include "BoardRecord.h"
#include "ChildTest.h"
#include "ConsoleLog.h"
#include "CountingDelay.h"
#include "LoadedLibraries.h"
#include "PicturesDir.h"
#include "StandIns.h"

#include "devices/KSFamily.h"
#include "guikit/GuiHelpers.h"
#include "guikit/ImageCache.h"
#include "model/OrvaneConfigData.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QString>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <unistd.h>

// Readable failure messages for Qt texts (found by argument lookup).
inline void PrintTo(const QString& clText, std::ostream* pclOut)
{
    *pclOut << '"' << clText.toStdString() << '"';
}

// Q_INIT_RESOURCE declares its function in the enclosing namespace: global here.
inline void vInitShellResources()
{
    Q_INIT_RESOURCE(orvane);
}

namespace ShellTest {

// In a test's child: the parent's boardsim, never stopped here, kept where
// the leak check finds it.
inline TestSupport::CBoardSim* g_pclParentsBoardSim = nullptr;

// boardsim on the process's board root for the whole test program.
class CBoardEnvironment : public ::testing::Environment {
public:
    // A test's child ends with exit(), which destroys the environments too:
    // only the parent stops boardsim.
    ~CBoardEnvironment() override
    {
        if (::getpid() != m_iPid)
            g_pclParentsBoardSim = m_pclSim.release();
    }
    void SetUp() override
    {
        TestSupport::rclProcessBoardRoot();
        m_pclSim = std::make_unique<TestSupport::CBoardSim>();
        ASSERT_TRUE(m_pclSim->bReady());
    }
    void TearDown() override { m_pclSim.reset(); }

private:
    pid_t m_iPid = ::getpid();
    std::unique_ptr<TestSupport::CBoardSim> m_pclSim;
};

inline ::testing::Environment* const g_pclBoard = ::testing::AddGlobalTestEnvironment(new CBoardEnvironment);

// The child's application, made on first use with the kit's resources. Each
// test starts without stored settings or job files; the kit's folders follow
// the board root. The device library's waits (bus power, video) are counted,
// not waited.
inline QApplication& rclApp()
{
    static TestSupport::CCountingDelay s_clDeviceWaits;
    static int s_iArgc = 1;
    static char s_acName[] = "orvane";
    static char* s_apcArgv[] = {s_acName, nullptr};
    static QApplication s_clApp(s_iArgc, s_apcArgv);
    TestSupport::vKeepLoadedLibrariesAtExit(); // named at the leak report
    static const bool s_bReady = [] {
        std::error_code ec;
        std::filesystem::remove_all(KSFamily::clGetDataDirectory(), ec);
        vInitShellResources();
        (void)OrvaneConfigData::clCfg().bLoad(); // none stored: the defaults, as main has them
        (void)ImageCache::bInitCacheDirectory();
        (void)GuiHelpers::bInitScreenshotDirectory();
        return true;
    }();
    (void)s_bReady;
    return s_clApp;
}

// The screen variant and its style sheet, as main sets them before the main window.
inline void vSetVariant(GuiHelpers::EScreenType eType)
{
    GuiHelpers::vSetScreenType(eType);
    EXPECT_TRUE(GuiHelpers::bSetApplicationStyleSheet(rclApp()));
}

// A host path under the board root.
inline std::string strHost(const std::string& strBoardPath)
{
    return TestSupport::rclProcessBoardRoot().strPath(strBoardPath);
}

// build/<tree>/pictures/<folder>, created.
using TestSupport::clPicturesDir;

} // namespace ShellTest
