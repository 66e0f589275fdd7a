// The GPS wizard walked with taps on the offscreen platform: the status lines
// from the notifier's records, the port the wizard starts with, a choice
// saved, then the relay's init script run under the wait message (scripts
// of the test's own at the board path), the failures of a restart, and a
// power-down during a restart that hangs. boardsim serves the GPS driver.
#include "setup/GpsSetupGui.h"

#include "devices/InitScript.h"
#include "devices/KSFamily.h"
#include "guikit/CustomLabel.h"
#include "guikit/CustomLabelDisplayWidget.h"
#include "guikit/CustomRadioButton.h"
#include "guikit/DetailDisplayWidget.h"
#include "guikit/HomeButtonsWidget.h"
#include "guikit/ManualTimeSource.h"
#include "guikit/RadioButtonSelectorWidget.h"
#include "guikit/WaitMessage.h"
#include "notifiers/GPSNotifier.h"
#include "notifiers/PowerNotifier.h"
#include "setup/InitScriptRunner.h"

#include "InitScripts.h"
#include "SetupRig.h"

#include <QTimer>

#include <array>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <unistd.h>
#include <vector>

using namespace SetupTest;
using GpsSetupGui::CGpsSetupGui;
using KSFamilyCommon::EGpsPorts;
using KSFamilyCommon::EGpsTypes;

namespace {

// Drives the GPS wizard with taps and compares what it shows with what it leaves behind: the
// stored settings, the record of init script runs and the console. A tap on a port or type button
// saves, runs the relay's script and returns when that run is over, so a test looks at results
// after the tap and hangs code into the wait to see what happens meanwhile. Status tests emit the
// notifier's signals themselves with records built here. The fixture puts back a script that
// succeeds, an empty run record and a known receiver type, as these live outside the wizard.
const bool s_bEnvironment = bRegisterEnvironment(false);

::testing::Environment* const s_pclDriver = ::testing::AddGlobalTestEnvironment(new CGpsDriverEnvironment);

constexpr const char* PC_SCRIPT = InitScript::PC_FIXRELAY;
// The record's line for a run that went well: the script's board path, its argument and the
// outcome.
const std::string STR_RESTARTED = std::string(PC_SCRIPT) + " restart: exit 0";

class GpsSetup : public CWizardTest {
protected:
    // Clears what an earlier test may have left outside the wizard. The tests compare the whole
    // run record, so it must start empty, and a leftover /proc/cmdline could decide the port a new
    // wizard starts with.
    void SetUp() override
    {
        CWizardTest::SetUp();
        TestSupport::vClearInitdRecord();
        std::error_code ec;
        std::filesystem::remove(BoardPath::strHostPath("/proc/cmdline"), ec);
        ASSERT_TRUE(TestSupport::bInstallInitScript(PC_SCRIPT, "#!/bin/sh\nexit 0\n"));
        // With driver type 1 the status page reads "Receiver: 0".
        ASSERT_EQ(TestSupport::CBoardSim::strCommand("set gps.receiver_type 1"), "ok");
    }

    static std::string strHome(const CGpsSetupGui& rcl, int iEntry)
    {
        return rcl.pclGetHomeButtons()->pclGetEntry(iEntry)->clGetDetailText().toStdString();
    }
    // The status page's seven lines, in id order.
    static std::vector<std::string> astrStatus(const CGpsSetupGui& rcl)
    {
        // Sized up front and filled by label id, so the order in which findChildren returns the
        // labels doesn't matter. An id outside the range makes at() throw instead of writing past
        // the end.
        std::vector<std::string> astr(CGpsSetupGui::StatusLineCount);
        for (const CCustomLabel* pcl : rcl.pclGetStatusPage()->findChildren<CCustomLabel*>())
            astr.at(static_cast<size_t>(pcl->iGetId())) = pcl->text().toStdString();
        return astr;
    }
    static CCustomRadioButton* pclPortButton(const CGpsSetupGui& rcl, int iRadio)
    {
        return rcl.pclGetPortPage()->pclGetButton(iRadio);
    }
    // Which port radio is checked: 1 Internal, 2 External, 0 none.
    static int iCheckedPort(const CGpsSetupGui& rcl)
    {
        // Looks at the buttons themselves and not at the wizard's own idea of its port, so a test
        // can compare the two.
        for (int iRadio : {1, 2})
            if (pclPortButton(rcl, iRadio)->isChecked())
                return iRadio;
        return 0;
    }
    static std::string strShownOverlayText()
    {
        COverlayInterface* pcl = COverlayManager::pclGetInstance()->pclGetShownOverlay();
        // The wait message is told apart by its type and gets a "wait|" prefix, so it can't be
        // mistaken for a help or error popup. The cast of a null overlay gives null, and the call
        // then falls through to strShownHelp.
        if (auto* pclWait = qobject_cast<CWaitMessage*>(pcl))
            return "wait|" + pclWait->pclGetFormWidget()->clGetText().toStdString();
        return strShownHelp();
    }
    // Runs fn on the first pass of the runner's own event loop.
    static void vInsideTheWait(CGpsSetupGui& rcl, std::function<void()> fn)
    {
        // Must be called before the tap, as it waits for the runner's Started signal. The zero
        // timer puts fn off until the event loop runs, which happens inside the tap while the
        // script is still going. fn is copied, but what it captures by reference must outlive the
        // wait. As a child of the runner, this object can't outlive it.
        auto* pclOnce = new QObject(rcl.pclGetRelayRestart());
        QObject::connect(rcl.pclGetRelayRestart(), &CInitScriptRunner::Started, pclOnce, [pclOnce, fn] {
            QTimer::singleShot(0, fn);
            pclOnce->deleteLater();
        });
    }
};

KSFamily::GPS::SGGA stGGA(int32_t iPeriodMs)
{
    // Members not set below are zero. The fixed values are the ones the status rows expect, such
    // as 9 satellites and station 131, so a row varies just the period.
    KSFamily::GPS::SGGA st{};
    st.ucValid = 1;
    st.iQuality = 2;
    st.iSatellites = 9;
    st.dHdop = 0.9;
    st.iPeriodMs = iPeriodMs;
    st.iStationId = 131;
    return st;
}

KSFamily::GPS::SVTG stVTG(int32_t iPeriodMs)
{
    KSFamily::GPS::SVTG st{};
    st.ucValid = 1;
    st.iPeriodMs = iPeriodMs;
    return st;
}

} // namespace

TEST_F(GpsSetup, StatusLinesFromTheRecordsOfTheNotifier)
{
    // A period of -1 sends no record at all, while 0 sends a valid record whose rate can't be
    // worked out; the page shows different lines for the two.
    struct SRow {
        const char* pcName;
        int32_t iGgaPeriodMs; // -1: no GGA record
        int32_t iVtgPeriodMs; // -1: no VTG record
        EGpsTypes eType;
        int iDriverType;
        bool bLoseGGA; // LostGGA after the records
        std::array<const char*, 7> apcLines;
    };
    // The rate is 1000 divided by the period, rounded: 200 gives 5, 150 gives 6.67 and so 7, and
    // 400 gives 2.5 and so 3, where rounding half to even would give 2. A huge period rounds to 0
    // Hz, and period 0 reads Invalid. The receiver number is one below the driver's type, 4 giving
    // 3. With uncorrected fixes the PRN reads Invalid though the record carries 131. The quality
    // caption also changes, "GGA Quality" with a record and "Quality" without.
    const SRow astRows[] = {
        {"nothing yet", -1, -1, KSFamilyCommon::GpsAnyFix, 1, false,
         {"GGA Rate: Invalid", "VTG Rate: Invalid", "Num Sats: Invalid", "HDOP: Invalid", "PRN: Invalid",
          "Quality: Invalid", "Receiver: 0"}},
        {"200 ms", 200, 100, KSFamilyCommon::GpsAnyFix, 1, false,
         {"GGA Rate: 5 Hz", "VTG Rate: 10 Hz", "Num Sats: 9", "HDOP: 0.9", "PRN: 131", "GGA Quality: 2",
          "Receiver: 0"}},
        {"150 ms", 150, 100, KSFamilyCommon::GpsAnyFix, 1, false,
         {"GGA Rate: 7 Hz", "VTG Rate: 10 Hz", "Num Sats: 9", "HDOP: 0.9", "PRN: 131", "GGA Quality: 2",
          "Receiver: 0"}},
        {"400 ms, half away from zero", 400, 100, KSFamilyCommon::GpsAnyFix, 1, false,
         {"GGA Rate: 3 Hz", "VTG Rate: 10 Hz", "Num Sats: 9", "HDOP: 0.9", "PRN: 131", "GGA Quality: 2",
          "Receiver: 0"}},
        {"not measured yet", 1000000000, 1000000000, KSFamilyCommon::GpsAnyFix, 1, false,
         {"GGA Rate: 0 Hz", "VTG Rate: 0 Hz", "Num Sats: 9", "HDOP: 0.9", "PRN: 131", "GGA Quality: 2",
          "Receiver: 0"}},
        {"period 0", 0, 0, KSFamilyCommon::GpsAnyFix, 1, false,
         {"GGA Rate: Invalid", "VTG Rate: Invalid", "Num Sats: 9", "HDOP: 0.9", "PRN: 131", "GGA Quality: 2",
          "Receiver: 0"}},
        {"GPS only", 200, 200, KSFamilyCommon::GpsUncorrectedOnly, 1, false,
         {"GGA Rate: 5 Hz", "VTG Rate: 5 Hz", "Num Sats: 9", "HDOP: 0.9", "PRN: Invalid", "GGA Quality: 2",
          "Receiver: 0"}},
        {"GGA lost", 200, 1000, KSFamilyCommon::GpsAnyFix, 1, true,
         {"GGA Rate: Invalid", "VTG Rate: 1 Hz", "Num Sats: Invalid", "HDOP: Invalid", "PRN: Invalid",
          "Quality: Invalid", "Receiver: 0"}},
        {"driver type 4", 200, 200, KSFamilyCommon::GpsAnyFix, 4, false,
         {"GGA Rate: 5 Hz", "VTG Rate: 5 Hz", "Num Sats: 9", "HDOP: 0.9", "PRN: 131", "GGA Quality: 2", "Receiver: 3"}},
    };
    auto pclWizard = pclShowWizard<CGpsSetupGui>();
    GPSNotifier::CGPSNotifier& rclNotifier = GPSNotifier::clGPSNotifier();
    // The page has to be on screen before the rows run, because a hidden one doesn't format its
    // lines.
    vTap(pclWizard->pclGetHomeButtons()->pclGetButton(GpsSetupGui::Status));
    ASSERT_EQ(pclWizard->eGetStep(), GpsSetupGui::Status);
    EXPECT_EQ(strFooter(*pclWizard->pclGetStepWidget()), "3/3 back counter flag");
    for (const SRow& st : astRows) {
        SCOPED_TRACE(st.pcName);
        rclCfg().vSetGpsRequirement(st.eType);
        ASSERT_EQ(TestSupport::CBoardSim::strCommand("set gps.receiver_type " + std::to_string(st.iDriverType)), "ok");
        // One wizard serves all rows, so both records of the row before are dropped first.
        // Otherwise the -1 and lost cases would depend on the order of the rows.
        emit rclNotifier.LostGGA();
        emit rclNotifier.LostVTG();
        if (st.iGgaPeriodMs >= 0)
            emit rclNotifier.NewGGA(stGGA(st.iGgaPeriodMs));
        if (st.iVtgPeriodMs >= 0)
            emit rclNotifier.NewVTG(stVTG(st.iVtgPeriodMs));
        // Sent after both records, to show that losing GGA blanks its own lines and leaves the VTG
        // rate of 1 Hz (period 1000) in place.
        if (st.bLoseGGA)
            emit rclNotifier.LostGGA();
        // Read straight after the last signal with no turn of the event loop between, so the
        // labels must be up to date when the emit returns.
        EXPECT_EQ(astrStatus(*pclWizard), std::vector<std::string>(st.apcLines.begin(), st.apcLines.end()));
    }

    // A page not on screen formats nothing, though the records are kept.
    const std::vector<std::string> astrShown = astrStatus(*pclWizard);
    vTap(pclWizard->pclGetStepWidget()->pclGetBackButton());
    // A period of 1000 would read 1 Hz, while the last row left 5 Hz on the page, so a line
    // formatted while hidden would show up as a difference.
    emit rclNotifier.NewGGA(stGGA(1000));
    EXPECT_EQ(astrStatus(*pclWizard), astrShown);
    vTap(pclWizard->pclGetStepWidget()->pclGetForwardButton());
    // Nothing is emitted after coming back: the value comes from the record kept while the page
    // was hidden.
    EXPECT_EQ(astrStatus(*pclWizard)[CGpsSetupGui::GgaRateLine], "GGA Rate: 1 Hz");
}

TEST_F(GpsSetup, PortTheWizardStartsWith)
{
    struct SRow {
        EGpsPorts eStored;
        const char* pcCommandLine; // nullptr: no /proc/cmdline
        int iChecked;              // 1 Internal, 2 External, 0 none
        const char* pcHome;
    };
    // With no port chosen the console's port decides: ttymxc1 gives External and ttymxc0 Internal.
    // If the file is missing or empty neither button is checked, yet the home page reads
    // "External".
    const SRow astRows[] = {
        {KSFamilyCommon::GpsPortNotChosen, "console=ttymxc1,115200 root=/dev/mtdblock2\n", 2, "External"},
        {KSFamilyCommon::GpsPortNotChosen, "console=ttymxc0,115200 root=/dev/mtdblock2\n", 1, "Internal"},
        {KSFamilyCommon::GpsPortNotChosen, nullptr, 0, "External"},
        {KSFamilyCommon::GpsPortNotChosen, "", 0, "External"},
        // A chosen port: the command line is not read (it would say the other one).
        {KSFamilyCommon::GpsPortExternal, "console=ttymxc0,115200\n", 2, "External"},
        {KSFamilyCommon::GpsPortInternal, "console=ttymxc1,115200\n", 1, "Internal"},
    };
    const std::string strCommandLine = BoardPath::strHostPath("/proc/cmdline");
    std::filesystem::create_directories(BoardPath::strHostPath("/proc"));
    for (const SRow& st : astRows) {
        // A null pointer can't be added to a string, so the row without a file gets a name of its
        // own.
        SCOPED_TRACE(std::to_string(st.eStored) + " " + (st.pcCommandLine ? st.pcCommandLine : "(none)"));
        std::error_code ec;
        // Removed for every row, so that a null row really has no file and doesn't read the one
        // from the row before.
        std::filesystem::remove(strCommandLine, ec);
        if (st.pcCommandLine != nullptr)
            TestSupport::vWriteFile(strCommandLine, st.pcCommandLine);
        rclCfg().vSetGpsPort(st.eStored);
        // Built after the store and the command line are in place, and never shown: the
        // constructor alone must settle the port.
        CGpsSetupGui clWizard(pclHost());
        EXPECT_EQ(iCheckedPort(clWizard), st.iChecked);
        EXPECT_EQ(clWizard.iGetPort(), st.iChecked);
        EXPECT_EQ(strHome(clWizard, GpsSetupGui::Port), st.pcHome);
    }
    // Checking a button from the constructor must not count as a choice, or opening the wizard
    // would restart the receiver's relay.
    EXPECT_TRUE(TestSupport::astrInitdRecord().empty()) << "starting up restarts nothing";
}

TEST_F(GpsSetup, ReleasingInternalSavesThenRestartsTheRelayUnderTheWaitMessage)
{
    auto pclWizard = pclShowWizard<CGpsSetupGui>();
    vTap(pclWizard->pclGetHomeButtons()->pclGetButton(GpsSetupGui::Port));
    ASSERT_EQ(pclWizard->eGetStep(), GpsSetupGui::Port);
    EXPECT_EQ(strFooter(*pclWizard->pclGetStepWidget()), "2/3 back counter arrow");
    std::string strShownMeanwhile;
    bool bRunningMeanwhile = false;
    // Runs during the tap below. It stores what it sees in the two locals, which are checked once
    // the tap has returned.
    vInsideTheWait(*pclWizard, [&] {
        bRunningMeanwhile = pclWizard->pclGetRelayRestart()->bIsRunning();
        strShownMeanwhile = strShownOverlayText();
        vKeepScreenPicture("gps_restart_wait");
        // The forward button would lead to the status page, so the step checked after the restart
        // shows whether this tap got through.
        vTap(pclWizard->pclGetStepWidget()->pclGetForwardButton()); // dropped
    });
    vTap(pclPortButton(*pclWizard, 1));

    EXPECT_TRUE(bRunningMeanwhile);
    EXPECT_EQ(strShownMeanwhile, "wait|Initializing GPS receiver, please wait...");
    EXPECT_EQ(pclWizard->eGetStep(), GpsSetupGui::Port) << "a tap during the restart reached the wizard";
    EXPECT_EQ(TestSupport::astrInitdRecord(), std::vector<std::string>{STR_RESTARTED});
    EXPECT_FALSE(COverlayManager::pclGetInstance()->bIsOverlayShown());
    EXPECT_EQ(rclCfg().eGetGpsPort(), KSFamilyCommon::GpsPortInternal);
    // Saved before the restart, so a process reads it now.
    const TestSupport::SChildResult stRead = TestSupport::stRunProgram(
        TestSupport::strBinaryDir() + "/tools/settingctl/settingctl", {"-q", "ID_GPS_PORT"});
    EXPECT_EQ(stRead.strOut, "ID_GPS_PORT_1\n");
    EXPECT_EQ(iCheckedPort(*pclWizard), 1);

    // The checked button again: saved and restarted again.
    vTap(pclPortButton(*pclWizard, 1));
    // The button was checked already, so a restart hangs on the tap and not on a change of the
    // checked state; this lets a user try again.
    EXPECT_EQ(TestSupport::astrInitdRecord(), (std::vector<std::string>{STR_RESTARTED, STR_RESTARTED}));
    // Two steps back, from the port over the type to home, where the entry must show the new port.
    vTap(pclWizard->pclGetStepWidget()->pclGetBackButton());
    vTap(pclWizard->pclGetStepWidget()->pclGetBackButton());
    EXPECT_EQ(strHome(*pclWizard, GpsSetupGui::Port), "Internal");
}

TEST_F(GpsSetup, DgpsOnlyIsStoredAndRequiredByTheModel)
{
    auto pclWizard = pclShowWizard<CGpsSetupGui>();
    EXPECT_EQ(strHome(*pclWizard, GpsSetupGui::Type), "GPS/DGPS");
    vTap(pclWizard->pclGetStepWidget()->pclGetForwardButton());
    ASSERT_EQ(pclWizard->eGetStep(), GpsSetupGui::Type);
    EXPECT_EQ(strFooter(*pclWizard->pclGetStepWidget()), "1/3 back counter arrow");
    // The ids of the type page's buttons are the EGpsTypes values, so a button is looked up by the
    // type it stands for.
    EXPECT_TRUE(pclWizard->pclGetTypePage()->pclGetButton(KSFamilyCommon::GpsAnyFix)->isChecked());

    vTap(pclWizard->pclGetTypePage()->pclGetButton(KSFamilyCommon::GpsDifferentialOnly));
    EXPECT_EQ(rclCfg().eGetGpsRequirement(), KSFamilyCommon::GpsDifferentialOnly);
    EXPECT_EQ(astListedSettings()["ID_GPS"], "ID_GPS_DIFFERENTIAL_ONLY");
    // The two requirements exclude each other. Both are read after each of the first two choices,
    // so a flag left on from the one before would be noticed.
    EXPECT_TRUE(rclModel().bDiffGpsRequired());
    EXPECT_FALSE(rclModel().bUncorrGpsRequired());
    // A change of type restarts the relay just as a change of port does.
    EXPECT_EQ(TestSupport::astrInitdRecord(), std::vector<std::string>{STR_RESTARTED});

    vTap(pclWizard->pclGetTypePage()->pclGetButton(KSFamilyCommon::GpsUncorrectedOnly));
    EXPECT_TRUE(rclModel().bUncorrGpsRequired());
    EXPECT_FALSE(rclModel().bDiffGpsRequired());
    vTap(pclWizard->pclGetTypePage()->pclGetButton(KSFamilyCommon::GpsDifferentialOnly));
    vTap(pclWizard->pclGetStepWidget()->pclGetBackButton());
    EXPECT_TRUE(pclWizard->bAtHomeStep());
    EXPECT_EQ(strHome(*pclWizard, GpsSetupGui::Type), "DGPS");
    // One run for each of the three type taps: differential, uncorrected and differential again.
    EXPECT_EQ(TestSupport::astrInitdRecord().size(), 3u);
}

TEST_F(GpsSetup, AFailedSaveOrRestartIsReportedAndTheChoiceStays)
{
    struct SRow {
        const char* pcName;
        const char* pcScript; // nullptr: none installed
        mode_t uiMode;
        const char* pcRootBelow; // a board root below the process's, "" for the process's
        const char* pcTweak;     // "link": the script a symbolic link to one that would run; "owner": given away
        bool bSaveFails;
        const char* pcOutcome;
        const char* pcPopup; // "" for none
    };
    // Two rows use a board root of their own. A blank in the path must not split the script's
    // name, and there the script exits 9 unless its first argument is "restart". In the last row
    // the save fails, yet the restart still runs and ends with exit 0, so the popup speaks of the
    // save alone.
    const SRow astRows[] = {
        {"done", "#!/bin/sh\nexit 0\n", 0755, "", "", false, "exit 0", ""},
        {"a root with a blank", "#!/bin/sh\n[ \"$1\" = restart ] || exit 9\nexit 0\n", 0755, "/board root", "", false,
         "exit 0", ""},
        {"missing", nullptr, 0, "", "", false, "missing", "Error|The GPS receiver could not be restarted (missing)."},
        {"writable by others", "#!/bin/sh\nexit 0\n", 0777, "", "", false, "refused, writable by others",
         "Error|The GPS receiver could not be restarted (refused, writable by others)."},
        {"a link", "#!/bin/sh\nexit 0\n", 0755, "", "link", false, "refused, not a regular file",
         "Error|The GPS receiver could not be restarted (refused, not a regular file)."},
        {"another user's", "#!/bin/sh\nexit 0\n", 0755, "", "owner", false, "refused, not owned by root or this user",
         "Error|The GPS receiver could not be restarted (refused, not owned by root or this user)."},
        {"not executable", "#!/bin/sh\nexit 0\n", 0644, "", "", false, "not started, execvp: Permission denied",
         "Error|The GPS receiver could not be restarted (not started, execvp: Permission denied)."},
        {"exit 3", "#!/bin/sh\nexit 3\n", 0755, "", "", false, "exit 3",
         "Error|The GPS receiver could not be restarted (exit 3)."},
        {"signal", "#!/bin/sh\nkill -TERM $$\n", 0755, "", "", false, "signal 15",
         "Error|The GPS receiver could not be restarted (signal 15)."},
        {"save fails", "#!/bin/sh\nexit 0\n", 0755, "/unsaved", "", true, "exit 0",
         "Error|The settings could not be saved."},
    };
    const std::string strProcessRoot = TestSupport::rclProcessBoardRoot().strRoot();
    // Reads the console under the process's root even while a row uses another one, because the
    // stream was opened there before the loop.
    const auto strConsole = [&] { return TestSupport::strReadFile(strProcessRoot + "/dev/console"); };
    auto pclWizard = pclShowWizard<CGpsSetupGui>();
    vTap(pclWizard->pclGetHomeButtons()->pclGetButton(GpsSetupGui::Port));
    for (const SRow& st : astRows) {
        SCOPED_TRACE(st.pcName);
        // Set before a path is worked out, so that the script, its record and the settings of this
        // row are all meant to lie below the row's root.
        const std::string strRoot = strProcessRoot + st.pcRootBelow;
        ::setenv("ORVANE_BOARD_ROOT", strRoot.c_str(), 1);
        std::filesystem::create_directories(strRoot);
        TestSupport::vClearInitdRecord();
        std::error_code ec;
        // Takes away what the row before installed. For a link, remove deletes the link and not
        // its target, so the ".real" file needs a call of its own.
        std::filesystem::remove(BoardPath::strHostPath(PC_SCRIPT), ec);
        std::filesystem::remove(BoardPath::strHostPath(PC_SCRIPT) + ".real", ec);
        const std::string strScript = BoardPath::strHostPath(PC_SCRIPT);
        if (st.pcScript != nullptr) {
            ASSERT_TRUE(TestSupport::bInstallInitScript(PC_SCRIPT, st.pcScript, st.uiMode));
        }
        // The target is a proper script that would run, so the refusal can come just from the
        // link.
        if (std::string(st.pcTweak) == "link") {
            std::filesystem::rename(strScript, strScript + ".real");
            std::filesystem::create_symlink(strScript + ".real", strScript);
        } else if (std::string(st.pcTweak) == "owner" && ::chown(strScript.c_str(), 4321, 4321) != 0) {
            // The row's root is the process's own, so skipping the setenv at the end of the loop
            // leaves nothing to put back.
            continue; // only root gives a file away
        }
        // With a plain file named "share" in the way, the folder can't be created and the save
        // fails. The row has its own root, so this file doesn't block the saves of other tests.
        if (st.bSaveFails) { // a file where the settings' folder belongs
            std::filesystem::create_directories(KSFamily::clGetDataDirectory());
            TestSupport::vWriteFile(KSFamily::clGetDataDirectory() + "share", "");
        }
        // The console stream stays where it was opened, under the process's root.
        const size_t uiConsoleMark = strConsole().size();

        vTap(pclPortButton(*pclWizard, 2));
        // A script that was refused or missing is recorded too, with the reason in place of an
        // exit status.
        EXPECT_EQ(TestSupport::astrInitdRecord(), std::vector<std::string>{std::string(PC_SCRIPT) + " restart: " +
                                                                           st.pcOutcome});
        EXPECT_EQ(strShownOverlayText(), st.pcPopup);
        const std::string strRestartLine =
            std::string("$PVLT,DBG,GPS setup: ") + PC_SCRIPT + " restart failed, " + st.pcOutcome + "\n";
        const std::string strSaveLine = "$PVLT,DBG,GPS setup: saving the settings failed\n";
        // Compares all the console text since the mark. A failed save is logged ahead of the
        // restart, and a restart line is expected for every outcome but "exit 0". The "exit 3" row
        // thus expects one line ending in "restart failed, exit 3".
        EXPECT_EQ(strConsole().substr(uiConsoleMark), std::string(st.bSaveFails ? strSaveLine : "") +
                                       (std::string(st.pcOutcome) == "exit 0" ? "" : strRestartLine));
        // The choice is not rolled back: store and button keep External although the relay may not
        // have taken it up.
        EXPECT_EQ(rclCfg().eGetGpsPort(), KSFamilyCommon::GpsPortExternal);
        EXPECT_EQ(iCheckedPort(*pclWizard), 2);
        if (*st.pcPopup != '\0') {
            vKeepScreenPicture("gps_restart_error");
            // Closed before the next row, which may expect no popup and would find this one.
            EXPECT_TRUE(COverlayManager::pclGetInstance()->bCloseShownOverlay());
        }
        ::setenv("ORVANE_BOARD_ROOT", strProcessRoot.c_str(), 1);
    }
}

TEST_F(GpsSetup, APowerDownDuringAHangingRestartRunsAtOnceAndTheLimitEndsTheRestart)
{
    // The limit is measured on this clock, which moves just when the test advances it, so the
    // timeout takes no real minute. The script sleeps 300 s, far beyond the limit, and can't end
    // by itself first.
    CManualTimeSource clTime;
    ASSERT_TRUE(TestSupport::bInstallInitScript(PC_SCRIPT, "#!/bin/sh\nsleep 300\n"));
    std::vector<int> aiStages;
    bool bStagesInsideTheWait = false;
    // The notifier outlives the test, so the connection is tied to this object. It is declared
    // after aiStages and thus destroyed before it, which ends the connection while the vector
    // still exists.
    QObject clReceiver;
    QObject::connect(&PowerNotifier::clPowerNotifier(), &PowerNotifier::CPowerNotifier::PowerDown, &clReceiver,
                     [&](int iStage) { aiStages.push_back(iStage); });
    auto pclWizard = pclShowWizard<CGpsSetupGui>();
    vTap(pclWizard->pclGetHomeButtons()->pclGetButton(GpsSetupGui::Port));
    // Once the stages ran inside the wait, the limit runs out.
    std::function<void()> fnAwaitStages = [&] {
        // Eleven stages, 10 down to 0. Until they are all in, the function queues itself again
        // with a zero timer, which lets the loop deliver the next stage in between. The timers
        // refer to this local function object, which lives on past the tap.
        if (aiStages.size() < 11) {
            QTimer::singleShot(0, fnAwaitStages);
            return;
        }
        bStagesInsideTheWait = pclWizard->pclGetRelayRestart()->bIsRunning();
        // Checks the limit from both sides: at 59999 ms the restart still runs, and the one
        // millisecond after it reaches 60 s and ends it.
        clTime.vAdvanceMs(CGpsSetupGui::I_RESTART_LIMIT_MS - 1);
        EXPECT_TRUE(pclWizard->pclGetRelayRestart()->bIsRunning());
        clTime.vAdvanceMs(1);
    };
    // The signal is raised once the restart is under way, so the stages have to be delivered by
    // the loop that the tap is waiting in.
    vInsideTheWait(*pclWizard, [&] {
        ::raise(SIGPWR);
        fnAwaitStages();
    });
    // Returns when the clock has passed the limit; all the checks below look at the state after
    // that.
    vTap(pclPortButton(*pclWizard, 1));

    EXPECT_EQ(aiStages, (std::vector<int>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
    // The full list of stages could also have come in after the restart. This flag, taken inside
    // the wait, shows that the power-down didn't have to wait for the script.
    EXPECT_TRUE(bStagesInsideTheWait);
    EXPECT_FALSE(pclWizard->pclGetRelayRestart()->bIsRunning());
    EXPECT_EQ(TestSupport::astrInitdRecord(),
              std::vector<std::string>{std::string(PC_SCRIPT) + " restart: timed out after 60 s"});
    EXPECT_EQ(strShownOverlayText(), "Error|The GPS receiver could not be restarted (timed out after 60 s).");
    // A restart that timed out keeps the chosen port, as the other failures do.
    EXPECT_EQ(rclCfg().eGetGpsPort(), KSFamilyCommon::GpsPortInternal);
}

TEST_F(GpsSetup, HelpOfEveryPage)
{
    auto pclWizard = pclShowWizard<CGpsSetupGui>();
    const std::pair<GpsSetupGui::ESteps, const char*> astPages[] = {
        {GpsSetupGui::Type, "GPS Type|GPS type can be customized to accept GPS source transmissions (only uncorrected "
                            "signals), DGPS source transmissions (only differentially corrected signals) or both "
                            "types of signals."},
        {GpsSetupGui::Port, "GPS Source|The COM port can be set to \"Internal\" to use the internal (D)GPS (if "
                            "equipped) and transmit out, or \"External\" to receive external (D)GPS data."},
        {GpsSetupGui::Status,
         "GPS Status|Data Rate - the number of GPS positions per second.\nNum Sats - the number of GPS satellites in "
         "view.\nHDOP - a measure of satellite geometry strength in the horizontal plane.  A low HDOP value indicates "
         "good geometric strength.\nPRN - the current DGPS satellite ID.\nQuality - the current quality indicator of "
         "the GPS signal."},
    };
    // The step doubles as the index of its home button, so every round has to start from the home
    // page.
    for (const auto& st : astPages) {
        vTap(pclWizard->pclGetHomeButtons()->pclGetButton(st.first));
        QWidget* pclPage = pclWizard->pclGetStack()->currentWidget();
        // Found by type, because the pages are of different classes but share the help button of
        // their detail display.
        vTap(pclPage->findChild<CDetailDisplayWidget*>()->pclGetButton());
        EXPECT_EQ(strShownHelp(), st.second);
        if (st.first == GpsSetupGui::Status)
            vKeepScreenPicture("gps_status_help");
        ASSERT_TRUE(COverlayManager::pclGetInstance()->bCloseShownOverlay());
        // The next round taps a home button, so the wizard has to be at home again.
        pclWizard->vResetToHomeStep();
    }
    // Visiting the pages and reading their help must not run the script.
    EXPECT_TRUE(TestSupport::astrInitdRecord().empty());
}

TEST_F(GpsSetup, PicturesOfEveryPage)
{
    for (GuiHelpers::EScreenType eType : {GuiHelpers::QVga, GuiHelpers::SVga}) {
        // Set before the wizard is built, so a new one is made for each screen size.
        vUseVariant(eType);
        // Stored beforehand, so the port page starts with a checked button whatever the kernel
        // command line says.
        rclCfg().vSetGpsPort(KSFamilyCommon::GpsPortInternal);
        auto pclWizard = pclShowWizard<CGpsSetupGui>();
        vKeepPicture(*pclWizard, "gps_home");
        vTap(pclWizard->pclGetStepWidget()->pclGetForwardButton());
        vKeepPicture(*pclWizard, "gps_type");
        vTap(pclWizard->pclGetStepWidget()->pclGetForwardButton());
        vKeepPicture(*pclWizard, "gps_port");
        vTap(pclWizard->pclGetStepWidget()->pclGetForwardButton());
        // Emitted here so that the picture shows real lines instead of Invalid: both periods are
        // 200 ms, thus 5 Hz.
        emit GPSNotifier::clGPSNotifier().NewGGA(stGGA(200));
        emit GPSNotifier::clGPSNotifier().NewVTG(stVTG(200));
        vKeepPicture(*pclWizard, "gps_status");
    }
}
