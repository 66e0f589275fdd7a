// The GPS wizard through real processes, one scenario: boardsim as the GPS
// driver, two scripted receivers (a JSeries on port 0, the external one, and
// a V1 on port 1, the internal one), the relay's init-script stand-in
// installed under the board root, rxsetup and fixrelay of this build, and
// the GPS notifier in this process. Choosing a port restarts the relay on
// it: the chosen receiver is configured, its fixes reach the status page,
// the other receiver hears nothing. rxsetup's probes take real seconds.
#include "setup/GpsSetupGui.h"

#include "devices/InitScript.h"
#include "guikit/CustomLabel.h"
#include "guikit/CustomLabelDisplayWidget.h"
#include "guikit/CustomRadioButton.h"
#include "guikit/HomeButtonsWidget.h"
#include "guikit/RadioButtonSelectorWidget.h"
#include "notifiers/GPSNotifier.h"

#include "DriverRecords.h"
#include "InitScripts.h"
#include "SetupRig.h"
#include "SimReceiver.h"

#include <cstdlib>
#include <string>
#include <vector>

using namespace SetupTest;
using GpsSetupGui::CGpsSetupGui;
using TestSupport::CScriptedReceiver;

namespace {

const bool s_bEnvironment = bRegisterEnvironment(false);
::testing::Environment* const s_pclDriver = ::testing::AddGlobalTestEnvironment(new CGpsDriverEnvironment);

class GpsScenario : public CWizardTest {};

std::vector<std::string> astrStatus(const CGpsSetupGui& rcl)
{
    std::vector<std::string> astr(CGpsSetupGui::StatusLineCount);
    for (const CCustomLabel* pcl : rcl.pclGetStatusPage()->findChildren<CCustomLabel*>())
        astr.at(static_cast<size_t>(pcl->iGetId())) = pcl->text().toStdString();
    return astr;
}

bool bHasCommand(const CScriptedReceiver& rcl, const std::string& strCommand)
{
    for (const std::string& str : rcl.astrCommands())
        if (str == strCommand)
            return true;
    return false;
}

std::string strProgramLogs()
{
    return TestSupport::strReadFile(BoardPath::strHostPath("/sim/rxsetup.log")) +
           TestSupport::strReadFile(BoardPath::strHostPath("/sim/fixrelay.log"));
}

} // namespace

TEST_F(GpsScenario, TheChosenPortsReceiverIsConfiguredAndFeedsTheStatusPage)
{
    CScriptedReceiver clExternal(CScriptedReceiver::JSeries);
    CScriptedReceiver clInternal(CScriptedReceiver::V1);
    ASSERT_TRUE(clExternal.bOpen() && clInternal.bOpen());
    ::setenv("LIBKESTRANE_COM0", clExternal.strPort().c_str(), 1);
    ::setenv("LIBKESTRANE_COM1", clInternal.strPort().c_str(), 1);
    ASSERT_TRUE(TestSupport::bInstallStandInScript("S70-fixrelay"));
    const std::string strScript = BoardPath::strHostPath(InitScript::PC_FIXRELAY);

    // The notifier hands out fixes once the clock was set from a time record.
    TestSupport::CConsoleLog clLog;
    TestSupport::CControlNodeSink clControl;
    ASSERT_TRUE(clControl.bStoreZDA());
    ASSERT_TRUE(TestSupport::bRunEventsUntil([&] {
        return clLog.strText().find("$PVLT,Sync time using ZDA") != std::string::npos;
    })) << clLog.strText();

    auto pclWizard = pclShowWizard<CGpsSetupGui>();
    // Both sentences at the 5 Hz the receiver was told, from the receiver the line names.
    const auto bStatusShows = [&](const std::string& strReceiverLine) {
        return TestSupport::bRunEventsUntil(
            [&] {
                const std::vector<std::string> astr = astrStatus(*pclWizard);
                return astr[CGpsSetupGui::ReceiverLine] == strReceiverLine &&
                       astr[CGpsSetupGui::GgaRateLine] == "GGA Rate: 5 Hz" &&
                       astr[CGpsSetupGui::VtgRateLine] == "VTG Rate: 5 Hz";
            },
            10000);
    };
    vTap(pclWizard->pclGetHomeButtons()->pclGetButton(GpsSetupGui::Port));
    vTap(pclWizard->pclGetPortPage()->pclGetButton(2)); // "External": the restart runs till the tap returns
    EXPECT_EQ(TestSupport::astrInitdRecord(),
              std::vector<std::string>{std::string(InitScript::PC_FIXRELAY) + " restart: exit 0"})
        << strProgramLogs();
    clExternal.vWaitUntilHeard();
    EXPECT_TRUE(bHasCommand(clExternal, "$JASC,GPGGA,5")) << strProgramLogs();
    EXPECT_TRUE(bHasCommand(clExternal, "$JASC,GPVTG,5"));
    EXPECT_TRUE(clInternal.astrCommands().empty());
    const size_t uiExternalCommands = clExternal.astrCommands().size();

    vTap(pclWizard->pclGetStepWidget()->pclGetForwardButton());
    ASSERT_EQ(pclWizard->eGetStep(), GpsSetupGui::Status);
    EXPECT_TRUE(bStatusShows("Receiver: 4"))
        << ::testing::PrintToString(astrStatus(*pclWizard)) << strProgramLogs();
    EXPECT_EQ(astrStatus(*pclWizard)[CGpsSetupGui::SatellitesLine], "Num Sats: 8");

    vTap(pclWizard->pclGetStepWidget()->pclGetBackButton());
    vTap(pclWizard->pclGetPortPage()->pclGetButton(1)); // "Internal"
    EXPECT_EQ(TestSupport::astrInitdRecord().size(), 2u);
    EXPECT_EQ(TestSupport::astrInitdRecord().back(), std::string(InitScript::PC_FIXRELAY) + " restart: exit 0");
    clInternal.vWaitUntilHeard();
    EXPECT_TRUE(bHasCommand(clInternal, "LOG GPGGALONG ONTIME 0.2")) << strProgramLogs();
    EXPECT_TRUE(bHasCommand(clInternal, "LOG GPVTG ONTIME 0.2"));
    EXPECT_EQ(clExternal.astrCommands().size(), uiExternalCommands) << "the unchosen receiver was talked to";

    vTap(pclWizard->pclGetStepWidget()->pclGetForwardButton());
    EXPECT_TRUE(bStatusShows("Receiver: 5"))
        << ::testing::PrintToString(astrStatus(*pclWizard)) << strProgramLogs();
    vKeepPicture(*pclWizard, "gps_scenario_status");

    // The relay the script started last goes with it.
    EXPECT_EQ(TestSupport::stRunProgram(strScript, {"stop"}).iExitStatus, 0);
    ::unsetenv("LIBKESTRANE_COM0");
    ::unsetenv("LIBKESTRANE_COM1");
}
