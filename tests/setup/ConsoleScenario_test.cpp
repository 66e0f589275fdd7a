// The console and culture wizards through real components in one process:
// boardsim, canmuxd and modulesim (the video selector), the real settings
// object, language manager and sound manager. The operator steps the volume
// and the brightness, switches to metric, picks Europe/Berlin and saves the
// version file; after the store's save, settingctl (a process of its own)
// reads the new values, and boardsim's record holds the backlight levels in
// the order they were set.
#include "setup/AboutGui.h"
#include "setup/ConsoleSetupGui.h"
#include "setup/CultureSetupGui.h"

#include "console/LanguageManager.h"
#include "console/OrvaneSoundManager.h"
#include "guikit/HomeButtonsWidget.h"
#include "guikit/NumericListWidget.h"
#include "guikit/PickListWidget.h"

#include "ConsoleSounds.h"
#include "ConsoleWizardsRig.h"
#include "SetupRig.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

using namespace SetupTest;

namespace {

const bool s_bEnvironment = bRegisterEnvironment(false);
::testing::Environment* const s_pclBoard = ::testing::AddGlobalTestEnvironment(new CBacklightEnvironment);

class ConsoleScenario : public CWizardTest {};

} // namespace

TEST_F(ConsoleScenario, StepsReachTheStoreTheBoardAndTheStick)
{
    TestSupport::CCanMuxd clMux;
    ASSERT_TRUE(clMux.bReady());
    TestSupport::CModuleSim clSelector({"-v"});
    ASSERT_TRUE(clSelector.bReady());
    ASSERT_TRUE(TestSupport::bInstallConsoleSounds());
    vPrepareZones({"America/Denver", "Europe/Berlin"});
    std::filesystem::create_directories(BoardPath::strHostPath("/media"));
    vInsertStick();
    ::unsetenv("TZ");

    // main's order: the settings, the language manager, the outputs, then the settings view.
#ifdef ORVANE_TEST_QM_DIR
    CLanguageManager::vSetFolderForTests(QStringLiteral(ORVANE_TEST_QM_DIR));
#endif
    CLanguageManager::vInitialize(qApp);
    OrvaneSoundManager::COrvaneSoundManager::vSetUserIdQuery([] { return static_cast<uid_t>(0); });
    OrvaneSoundManager::COrvaneSoundManager* pclSounds = OrvaneSoundManager::COrvaneSoundManager::pclGetInstance();
    ASSERT_NE(pclSounds, nullptr);
    ISoundPlayer::vInstall(pclSounds);
    const size_t uiBacklight = uiBacklightMark();
    const size_t uiSounds = TestSupport::astSoundRequests().size();

    ConsoleSetupGui::CConsoleSetupGui clConsole(pclHost());
    CultureSetupGui::CCultureSetupGui clCulture(pclHost());
    clConsole.resize(GuiHelpers::clGetScaledSize(0));
    clCulture.resize(GuiHelpers::clGetScaledSize(0));
    clConsole.show();
    ASSERT_TRUE(TestSupport::bRunEventsUntil([&] { return clCulture.pclGetTimeZonePage()->iGetCount() > 0; }));
    EXPECT_EQ(strLinkTarget(strLocalTime()), strZoneFile("America/Denver")) << "the stored zone at start-up";

    // Volume up twice, brightness down twice.
    vTap(clConsole.pclGetHomeButtons()->pclGetButton(ConsoleSetupGui::Audio));
    vTap(clConsole.pclGetAudioPage()->pclGetButton(0));
    vTap(clConsole.pclGetAudioPage()->pclGetButton(0));
    EXPECT_EQ(TestSupport::strSimProperty("mixer.volume"), "44 44"); // 70 % of 63
    // The tone at each step, at the new level (a tone still playing starts over).
    std::vector<std::string> astrTones;
    for (const std::string& str : TestSupport::astrSoundIds(uiSounds))
        if (str == "6 play")
            astrTones.push_back(str);
    EXPECT_EQ(astrTones, (std::vector<std::string>{"6 play", "6 play"}));
    vTap(clConsole.pclGetStepWidget()->pclGetForwardButton());
    vTap(clConsole.pclGetBrightnessPage()->pclGetButton(1));
    vTap(clConsole.pclGetBrightnessPage()->pclGetButton(1));

    // Metric, then Europe/Berlin.
    clConsole.hide();
    clCulture.show();
    vTap(clCulture.pclGetHomeButtons()->pclGetButton(CultureSetupGui::Units));
    vTap(clCulture.pclGetUnitsPage()->pclGetButton(0));
    vTap(clCulture.pclGetStepWidget()->pclGetForwardButton());
    vTap(clCulture.pclGetStepWidget()->pclGetForwardButton());
    ASSERT_EQ(clCulture.eGetStep(), CultureSetupGui::TimeZone);
    clCulture.pclGetTimeZonePage()->vSetActiveValue(COrvaneConfigDataValues::iTimezoneId("Europe/Berlin"));
    EXPECT_EQ(strLinkTarget(strLocalTime()), strZoneFile("Europe/Berlin"));
    EXPECT_STREQ(std::getenv("TZ"), "Europe/Berlin");

    // The version file.
    clCulture.hide();
    clConsole.show();
    vTap(clConsole.pclGetStepWidget()->pclGetForwardButton()); // touch page
    vTap(clConsole.pclGetStepWidget()->pclGetForwardButton()); // screenshot page
    vTap(clConsole.pclGetStepWidget()->pclGetForwardButton()); // About
    ASSERT_EQ(clConsole.eGetStep(), ConsoleSetupGui::About);
    vTap(clConsole.pclGetAboutPage()->pclGetSaveWidget()->pclGetButton());
    const std::string strAbout = TestSupport::strReadFile(strStick() + "/about.txt");
    EXPECT_EQ(strAbout.rfind(CAboutGui::clGetVersionText().toLatin1().toStdString(), 0), 0u) << strAbout;
    EXPECT_NE(CAboutGui::clGetVersionText().indexOf(QStringLiteral("VSM: v1.05b\r\n")), -1);

    // Saved at once (never the 10 s), then read by settingctl.
    ASSERT_TRUE(rclCfg().bSave());
    const std::map<std::string, std::string> ast = astListedSettings();
    const auto fnListed = [&](const char* pcName) {
        const auto it = ast.find(pcName);
        return it == ast.end() ? std::string("(missing)") : it->second;
    };
    EXPECT_EQ(fnListed("ID_VOLUME"), "70");
    EXPECT_EQ(fnListed("ID_LCD_BRIGHTNESS"), "48");
    EXPECT_EQ(fnListed("ID_UNIT"), "ID_UNIT_METRIC");
    EXPECT_EQ(fnListed("ID_TIMEZONE"), "ID_TZ_EUROPE_BERLIN");
    EXPECT_EQ(aiBacklightSets(uiBacklight), (std::vector<int>{124, 122})); // 49 %, 48 %

    ISoundPlayer::vInstall(nullptr);
    OrvaneSoundManager::COrvaneSoundManager::vSetUserIdQuery(nullptr);
    ::unsetenv("TZ");
}
