// The video wizard with modulesim playing the video selector: the home page
// and the walk with four and eight inputs, a count that arrives after the
// probe, counts the wizard does not know, and the reverse box of a camera
// reaching the selector and the settings. Each scenario runs in a forked
// child: the selector object and its one probe are process-wide.
#include "setup/VideoSetupGui.h"

#include "console/CameraSetupWidget.h"
#include "guikit/HomeButtonsWidget.h"
#include "guikit/OrvanePushButton.h"
#include "providers/CameraSelector.h"

#include "ChildTest.h"
#include "ModuleLog.h"
#include "SetupRig.h"

#include <QCheckBox>

#include <cstdio>

using namespace SetupTest;
using VideoSetupGui::CVideoSetupGui;

namespace {

// Runs the wizard against a simulated video selector and compares the cameras it offers, its
// footers and the commands its boxes send. A scenario sets the simulator's knobs first, then makes
// the wizard and waits for the probe, and after that walks, reports another count or clicks a box.
// That order is fixed, because the probe happens once in a process and would otherwise meet the
// old knobs. The two constants are defined for their initializers, which register the environments
// before the tests run.
const bool s_bEnvironment = bRegisterEnvironment(false);
::testing::Environment* const s_pclSelector = ::testing::AddGlobalTestEnvironment(new CSelectorEnvironment);

// Dereferences the instance without a check, so it is for use after a wizard has been made.
CameraSelector::CCameraSelector& rclSelector()
{
    return *CameraSelector::CCameraSelector::pclGetInstance();
}

class VideoSetup : public CWizardTest {
protected:
    // The selector's knobs: its input count, and whether it reports it right
    // after its version (with the probe) or only after a selection.
    static void vSetKnobs(int iInputs, bool bCountWithProbe)
    {
        // A failed assertion leaves this helper but not the calling test, which goes on with
        // whatever knobs were set.
        ASSERT_EQ(TestSupport::CModuleSim::strCommand("set selector.inputs " + std::to_string(iInputs)), "ok");
        ASSERT_EQ(TestSupport::CModuleSim::strCommand(std::string("set selector.status ") +
                                                      (bCountWithProbe ? "2" : "1")),
                  "ok");
    }
    // The wizard made (and with it the selector object), its probe run to the end.
    std::unique_ptr<CVideoSetupGui> pclProbedWizard()
    {
        auto pcl = pclShowWizard<CVideoSetupGui>();
        bool bProbed = false;
        // The context object of the connection. It dies with this function and takes the
        // connection along, so a later signal cannot write to bProbed after that variable is gone.
        QObject clScope;
        QObject::connect(&rclSelector(), &CameraSelector::CCameraSelector::HaveCameraSelectorRxd, &clScope,
                         [&](bool b, CTString&, CTString&, CTString&) { bProbed = b; });
        // An expectation, because ASSERT_TRUE returns without a value and cannot stand in a
        // function that returns a pointer.
        EXPECT_TRUE(TestSupport::bRunEventsUntil([&] { return bProbed; }));
        return pcl;
    }
    // An InputStatus with that count, run until the selector object has it.
    static bool bReportInputs(int iInputs)
    {
        char ac[40];
        // The count is the last byte in hex: 8 becomes 08 and 200 becomes C8. The mask keeps it to
        // two digits.
        std::snprintf(ac, sizeof ac, "send selector 03 07 01 %02X", iInputs & 0xFF);
        // The wait starts only if the simulator accepted the command.
        return TestSupport::CModuleSim::strCommand(ac) == "ok" &&
               TestSupport::bRunEventsUntil([&] { return rclSelector().m_clSelector.iGetMaxInputs() == iInputs; });
    }
    // Element 0 belongs to entry 1, camera A. isHidden() gives the button's own state, so the
    // answer holds while another step is on screen.
    static std::vector<bool> abEntryButtons(const CVideoSetupGui& rcl)
    {
        std::vector<bool> ab;
        for (int i = 1; i <= 8; ++i)
            ab.push_back(!rcl.pclGetHomeButtons()->pclGetButton(i)->isHidden());
        return ab;
    }
    // The footer at each step on the walk from home with Next, until home again.
    static std::vector<std::string> astrWalk(CVideoSetupGui& rcl)
    {
        // The walk starts at home, so the step comes before the test for home. The longest
        // expected walk has nine entries, eight cameras and home; the limit of 12 ends one that
        // never gets back.
        std::vector<std::string> astr;
        do {
            rcl.vNextStep();
            astr.push_back(std::to_string(rcl.eGetStep()) + " " + strFooter(*rcl.pclGetStepWidget()));
        } while (!rcl.bAtHomeStep() && astr.size() < 12);
        return astr;
    }
};

const std::vector<bool> AB_FOUR = {true, true, true, true, false, false, false, false};
// The parentheses ask for eight copies of true. Braces would be taken as a list of the elements.
const std::vector<bool> AB_EIGHT(8, true);

// An entry is the step number, a space and the footer. The flag in place of the arrow marks the
// last camera.
const std::vector<std::string> ASTR_WALK_OF_FOUR = {"1 1/4 back counter arrow", "2 2/4 back counter arrow",
                                                    "3 3/4 back counter arrow", "4 4/4 back counter flag",
                                                    "0 0/4 - - arrow"};
const std::vector<std::string> ASTR_WALK_OF_EIGHT = {
    "1 1/8 back counter arrow", "2 2/8 back counter arrow", "3 3/8 back counter arrow", "4 4/8 back counter arrow",
    "5 5/8 back counter arrow", "6 6/8 back counter arrow", "7 7/8 back counter arrow", "8 8/8 back counter flag",
    "0 0/8 - - arrow"};

} // namespace

TEST_F(VideoSetup, FourInputsFourCamerasTheFlagOnDAndHomeAfterIt)
{
    // The wizard is made and destroyed inside the child, so the parent process keeps its selector
    // state untouched for the next scenario.
    TestSupport::vExpectInChild([this] {
        vSetKnobs(4, true);
        auto pclWizard = pclProbedWizard();
        EXPECT_EQ(rclSelector().m_clSelector.iGetMaxInputs(), 4);
        EXPECT_EQ(abEntryButtons(*pclWizard), AB_FOUR);
        EXPECT_EQ(astrWalk(*pclWizard), ASTR_WALK_OF_FOUR);
        vKeepPicture(*pclWizard, QStringLiteral("video_home_four"));
        // Prev walks back home and stays there.
        pclWizard->vSetStep(int(VideoSetupGui::CameraB));
        // From camera B the three calls go to step 1, to home, and then stay at home.
        pclWizard->vPrevStep();
        pclWizard->vPrevStep();
        pclWizard->vPrevStep();
        EXPECT_TRUE(pclWizard->bAtHomeStep());
        pclWizard->vSetStep(int(VideoSetupGui::CameraC));
        pclWizard->vShowHelp();
        EXPECT_EQ(strShownHelp(), "Camera C|Configure the camera's reverse and flip orientation. Use flip mode when "
                                  "hanging camera upside down.  Select reverse mode to use camera when driving in "
                                  "reverse.");
        vKeepScreenPicture(QStringLiteral("video_help"));
    });
}

TEST_F(VideoSetup, EightInputsEightCamerasDLeadsToEAndOnlyHShowsTheFlag)
{
    TestSupport::vExpectInChild([this] {
        vSetKnobs(8, true);
        auto pclWizard = pclProbedWizard();
        EXPECT_EQ(abEntryButtons(*pclWizard), AB_EIGHT);
        EXPECT_EQ(astrWalk(*pclWizard), ASTR_WALK_OF_EIGHT);
        vKeepPicture(*pclWizard, QStringLiteral("video_home_eight"));
        pclWizard->vSetStep(int(VideoSetupGui::CameraC));
        vKeepPicture(*pclWizard, QStringLiteral("video_camera_c"));
    });
}

TEST_F(VideoSetup, ACountOfEightAfterTheProbeKeepsTheFourCameraHomeButWalksEight)
{
    TestSupport::vExpectInChild([this] {
        // The simulator has eight inputs but reports them only after a selection, so the probe
        // ends without a count.
        vSetKnobs(8, false);
        auto pclWizard = pclProbedWizard();
        EXPECT_NE(rclSelector().m_clSelector.iGetMaxInputs(), 8) << "no count reported yet";
        EXPECT_EQ(abEntryButtons(*pclWizard), AB_FOUR);
        // Element 3 is the fourth step, camera D. Without a count the walk ends there too, but
        // with an arrow.
        EXPECT_EQ(astrWalk(*pclWizard)[3], "4 4/4 back counter arrow") << "no count: no flag";
        ASSERT_TRUE(bReportInputs(8));
        // The home buttons were settled by the probe and stay at four, while the steps and footers
        // follow the count as it is now.
        EXPECT_EQ(abEntryButtons(*pclWizard), AB_FOUR);
        EXPECT_EQ(astrWalk(*pclWizard), ASTR_WALK_OF_EIGHT);
    });
}

TEST_F(VideoSetup, CountsOtherThanFourOrEightGiveFourCamerasWithoutTheFlag)
{
    TestSupport::vExpectInChild([this] {
        vSetKnobs(4, false);
        auto pclWizard = pclProbedWizard();
        const std::vector<std::string> astrWalkWithoutFlag = {"1 1/4 back counter arrow", "2 2/4 back counter arrow",
                                                              "3 3/4 back counter arrow", "4 4/4 back counter arrow",
                                                              "0 0/4 - - arrow"};
        // The three counts go to the same wizard one after the other. 6 lies between the known
        // counts, 0 is no input at all, and 200 has the top bit of its byte set, so it would turn
        // negative if read as signed.
        for (int iInputs : {6, 0, 200}) {
            SCOPED_TRACE(iInputs);
            ASSERT_TRUE(bReportInputs(iInputs));
            EXPECT_EQ(abEntryButtons(*pclWizard), AB_FOUR);
            EXPECT_EQ(astrWalk(*pclWizard), astrWalkWithoutFlag);
        }
    });
}

TEST_F(VideoSetup, ReverseOfCameraCReachesTheSelectorAndTheSettingACameraPastTheCountOnlyTheSetting)
{
    for (int iInputs : {4, 8}) {
        SCOPED_TRACE(iInputs);
        // Each count needs its own child, because a second probe in the same process is not to be
        // had.
        TestSupport::vExpectInChild([this, iInputs] {
            vSetKnobs(iInputs, true);
            auto pclWizard = pclProbedWizard();
            pclWizard->vSetStep(int(VideoSetupGui::CameraC));
            QCheckBox* pclReverse = pclWizard->pclGetCameraPage(3)->pclGetReverseBox();
            // Opened after the probe, so the first command logged is the one from the click.
            TestSupport::CModuleLog clLog;
            pclReverse->click();
            ASSERT_TRUE(clLog.bWaitFor("selector", {"04"}, 1));
            std::string strCommand = clLog.astrPayloads("selector", {"04"})[0];
            // The payload is hex text, so offset 6 is the fourth byte. It carries the reverse
            // bits, camera C's being 0x04, and the mask leaves the other cameras out of the check.
            EXPECT_EQ(std::stoul(strCommand.substr(6, 2), nullptr, 16) & 0x04u, 0x04u) << strCommand;
            EXPECT_TRUE(rclCfg().bGetMirrorCameraC());
            EXPECT_FALSE(rclCfg().bGetFlipCameraC());

            // Without a new mark the wait would be met by the command of the first click, and
            // element 0 would be that old one.
            clLog.vMark();
            pclReverse->click();
            ASSERT_TRUE(clLog.bWaitFor("selector", {"04"}, 1));
            strCommand = clLog.astrPayloads("selector", {"04"})[0];
            EXPECT_EQ(std::stoul(strCommand.substr(6, 2), nullptr, 16) & 0x04u, 0u) << strCommand;
            EXPECT_FALSE(rclCfg().bGetMirrorCameraC());

            // Leaves the child's function only; the loop in the parent goes on.
            if (iInputs != 4)
                return;
            // Camera E past a count of four: stored, not sent. Camera C's
            // flip then sends the one command, without E's bit.
            clLog.vMark();
            // The step can be set directly although the home page hides camera E's button at this
            // count.
            pclWizard->vSetStep(int(VideoSetupGui::CameraE));
            pclWizard->pclGetCameraPage(5)->pclGetReverseBox()->click();
            EXPECT_TRUE(rclCfg().bGetMirrorCameraE());
            // Camera C's command also closes the waiting: had camera E's click sent one, it would
            // be in the log before this and the size would be 2.
            pclWizard->pclGetCameraPage(3)->pclGetFlipBox()->click();
            ASSERT_TRUE(clLog.bWaitFor("selector", {"04"}, 1));
            const std::vector<std::string> astr = clLog.astrPayloads("selector", {"04"});
            ASSERT_EQ(astr.size(), 1u);
            // Compared whole, without a mask, so that a bit for camera E would show. Camera C's
            // own reverse bit is clear since the second click.
            EXPECT_EQ(std::stoul(astr[0].substr(6, 2), nullptr, 16), 0u) << astr[0];
            // The flip bits follow in the fifth byte, with the same bit for camera C.
            EXPECT_EQ(std::stoul(astr[0].substr(8, 2), nullptr, 16), 0x04u) << astr[0];
            EXPECT_TRUE(rclCfg().bGetFlipCameraC());
        });
    }
}
