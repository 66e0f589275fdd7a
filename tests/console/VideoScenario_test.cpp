// The camera view through real components in one event loop: canmuxd,
// modulesim playing an eight-input selector (cameras A to C detected, input
// status also right after its software version), boardsim's video front
// end, the real selector object and GPS notifier, the console's model on a
// job written by fieldsim, and fieldsim driving that job's A-B line through
// fixrelay. The settings come from their files on the board root. Then the
// same view with the board's video processor doing the keying.
#include "console/CameraSwitcher.h"
#include "console/GOVGuidelineWidget.h"
#include "console/GOVTurnIndicatorWidget.h"
#include "console/GuidanceBarWidget.h"
#include "console/VideoGui.h"

#include "guikit/HiddenPushButton.h"
#include "guikit/HidingButtonBarWidget.h"
#include "guikit/ManualTimeSource.h"
#include "guikit/OrvanePushButton.h"
#include "model/OrvaneDataController.h"

#include "CameraRig.h"
#include "ChildTest.h"
#include "ConsoleModelRig.h"
#include "CountingDelay.h"
#include "PicturesDir.h"
#include "UtmFrame.h"
#include "VideoComposite.h"

#include <QLabel>
#include <QTest>

#include <algorithm>
#include <filesystem>

using namespace CameraTest;
using GlueTest::CModuleLog;
using TestSupport::vExpectInChild;
using VideoGui::CVideoGui;
using AStrings = std::vector<std::string>;

namespace {

::testing::Environment* const s_pclFrame = ::testing::AddGlobalTestEnvironment(new TestSupport::CUtmFrame(50.0, 8.5));
::testing::Environment* const s_pclStandIns = ::testing::AddGlobalTestEnvironment(
    new CCameraStandIns({"selector.inputs 8", "selector.detected 7", "selector.status 2"}, true));

// The settings written to their files and read back as the console does at start-up.
void vStoreSettings()
{
    // The cases below rest on these values: cameras B and C shown, A mirrored, E flipped,
    // guidelines off, turn indicator on.
    COrvaneConfigData& rcl = OrvaneConfigData::clCfg();
    rcl.vSetDefaults();
    // All three switches are cleared for all eight inputs, so the set-up depends on the setters
    // below and not on what the defaults happen to be.
    for (int n = 1; n <= 8; ++n)
        for (CameraSettings::EKind e : {CameraSettings::Active, CameraSettings::Flip, CameraSettings::Mirror})
            CameraSettings::vSet(e, n, false);
    rcl.vSetCameraBActive(true);
    rcl.vSetCameraCActive(true);
    rcl.vSetMirrorCameraA(true);
    rcl.vSetFlipCameraE(true);
    rcl.vSetShowVideoSowvanLogo(true);
    rcl.vSetGOVGuidelinesVisibility(false);
    rcl.vSetGOVTurnIndicatorVisibility(true);
    rcl.vSetGovZoom(0.3f);
    ASSERT_TRUE(rcl.bSave());
    // Going back to the defaults between saving and loading makes the file the source of what
    // follows. Without it the values still in memory would satisfy the checks even if loading
    // changed nothing.
    rcl.vSetDefaults();
    ASSERT_TRUE(rcl.bLoad());
    ASSERT_TRUE(rcl.bGetCameraCActive());
    ASSERT_TRUE(rcl.bGetFlipCameraE());
}

// Looks for an exact, complete line anywhere in the record, including what was written before the
// caller's own step. To ask what happened since a certain moment, use SBoardMark instead.
bool bBoardRecordHas(const std::string& strLine)
{
    const AStrings astr = TestSupport::astrBoardRecord();
    return std::find(astr.begin(), astr.end(), strLine) != astr.end();
}

// The board record from a mark on.
struct SBoardMark {
    // The mark is the record's length when the object is constructed, so declare it directly
    // before the action to be observed. With 12 lines recorded by then, astrSince starts at index
    // 12, the first line written afterwards.
    size_t uiMark = TestSupport::astrBoardRecord().size();
    AStrings astrSince(const std::string& strPrefix) const
    {
        // The record is read afresh on each call, so one mark can be queried repeatedly while the
        // record grows.
        const AStrings astr = TestSupport::astrBoardRecord();
        AStrings astrOut;
        // A record no longer than the mark gives an empty result. The rfind with position 0 can
        // match only at the start of a line, which makes it a prefix test.
        for (size_t i = uiMark; i < astr.size(); ++i)
            if (astr[i].rfind(strPrefix, 0) == 0)
                astrOut.push_back(astr[i]);
        return astrOut;
    }
};

// Without a position QTest clicks the middle of the widget, and the click is handled before the
// call returns, so direct effects can be checked on the next line.
void vTap(QWidget* pcl) { QTest::mouseClick(pcl, Qt::LeftButton); }

// The stored selection, not what the selector reports. Cameras count from 1 and the vector from 0,
// so camera C, number 3, is element 2.
std::vector<bool> abActive()
{
    std::vector<bool> ab;
    for (int n = 1; n <= 8; ++n)
        ab.push_back(CameraSettings::bGet(CameraSettings::Active, n));
    return ab;
}

} // namespace

// The steps build on one another: the selection, the stored settings and the numbering of the
// commands carry over from each to the next. A step added or moved in between changes what the
// later ones must expect.
TEST(VideoScenario, TheCameraViewThroughTheRealComponents)
{
    vExpectInChild([] {
        GlueTest::CPopupScreen clScreen;
        ASSERT_TRUE(GuiHelpers::bSetApplicationStyleSheet(GlueTest::rclWidgetApp()));
        CManualTimeSource clTime;
        TestSupport::CCountingDelay clWaits;
        // The settings are in place before the model and the view are constructed, so both start
        // out from the values loaded from the files.
        vStoreSettings();
        TestSupport::CConsoleModelRig clModelRig; // the model, current, with the GPS notifier
        COrvaneModel& rclModel = clModelRig.rclModel();
        rclModel.vSetLookAhead(2.0);
        OrvaneDataController::COrvaneDataController clData;
        // The folder has to exist before fieldsim writes the job into it, and fieldsim must have
        // ended with status 0 before the guidelines are loaded from there.
        const std::string strJob = CDataController::clGetDataDirectory(); // the job folder
        std::filesystem::create_directories(strJob);
        ASSERT_EQ(TestSupport::stRunProgram(TestSupport::strProgram("fieldsim"), {"--write-job", strJob}).iExitStatus, 0);
        ASSERT_TRUE(clData.bLoadGuidelines());
        ASSERT_TRUE(rclModel.bHaveGuideline());

        // The view as the stack builds it, shown.
        CModuleLog clLog;
        // Taken before the view is constructed, so records from its construction count as well as
        // those from its showing.
        SBoardMark stShown;
        CVideoGui clView(&clScreen.rclWindow());
        clView.setGeometry(QRect(QPoint(0, 0), GuiHelpers::clGetScaledSize(2)));
        clView.show();
        // Only the last matching record is compared: earlier calls with other values are allowed,
        // the state the device is left in is what counts.
        EXPECT_EQ(stShown.astrSince("/dev/fb0 MXCFB_SET_GBL_ALPHA").back(), "/dev/fb0 MXCFB_SET_GBL_ALPHA enable=1 alpha=255");
        EXPECT_EQ(stShown.astrSince("/dev/fb0 MXCFB_SET_CLR_KEY").back(), "/dev/fb0 MXCFB_SET_CLR_KEY enable=1 key=0xEFFFEF");
        EXPECT_EQ(stShown.astrSince("/dev/video0 VIDIOC_OVERLAY").back(), "/dev/video0 VIDIOC_OVERLAY 1");
        EXPECT_EQ(TestSupport::strSimProperty("video.overlay"), "1");

        // Detection: the stored set-up in 18 commands, once.
        bool bDetected = false;
        // The flag is captured by reference and set from the event loop, so it must outlive the
        // connection's use in the waits below.
        QObject::connect(&rclSelector(), &CameraSelector::CCameraSelector::HaveCameraSelectorRxd,
                         [&](bool b, CTString&, CTString&, CTString&) { bDetected = b; });
        ASSERT_TRUE(TestSupport::bRunEventsUntil([&] { return bDetected; }, 5000));
        ASSERT_TRUE(clLog.bWaitFor("selector", {"04"}, 18));
        const AStrings astrSetup = clLog.astrPayloads("selector", {"04"});
        // The expected sequence is 5 + 4 + 8 + 1 = 18 payloads. Each group keeps the bytes of the
        // one before and changes a single further byte, and the last payload ends in 011002, the
        // ending that the commands from the taps below keep.
        AStrings astrExpected(5, "040204000000");
        astrExpected.insert(astrExpected.end(), 4, "040204001000");
        astrExpected.insert(astrExpected.end(), 8, "040204011000");
        astrExpected.push_back("040204011002");
        // Comparing the whole lists checks order and repetitions too, not just that each payload
        // occurred.
        EXPECT_EQ(astrSetup, astrExpected);
        EXPECT_FALSE(clView.pclGetRightBar()->pclGetButton(4)->isHidden());
        CCameraSwitcher* pclCameras = clView.pclGetCameraMenu();
        // Red marks a camera that is shown, and the enabled state follows detection. Both arrive
        // with the input status through the event loop, hence the wait; once they are there,
        // camera D can be checked directly.
        ASSERT_TRUE(TestSupport::bRunEventsUntil([&] {
            return pclCameras->pclGetButton(2)->styleSheet().contains("red") && pclCameras->pclGetButton(3)->isEnabled();
        }));
        EXPECT_FALSE(pclCameras->pclGetButton(4)->isEnabled()) << "camera D is not detected";

        // The fixes along the job's A-B line.
        TestSupport::CProcess clField(TestSupport::strProgram("fieldsim"), {"--speed", "8"});
        // The port line is searched for only after fieldsim reports ready, and fixrelay can be
        // started only once the port is known.
        ASSERT_TRUE(clField.bWaitForOutput("fieldsim: ready"));
        const size_t uiPort = clField.strOutput().find("fieldsim: port ");
        ASSERT_NE(uiPort, std::string::npos);
        // The prefix "fieldsim: port " is 15 characters long. If it starts at 0 and the line ends
        // at 20, the substring starts at 15 and has 20 - 0 - 15 = 5 characters, the port's digits.
        const std::string strPort =
            clField.strOutput().substr(uiPort + 15, clField.strOutput().find('\n', uiPort) - uiPort - 15);
        TestSupport::CProcess clRelay(TestSupport::strBinaryDir() + "/tools/fixrelay/fixrelay", {"-n", strPort});
        ASSERT_TRUE(clRelay.bWaitForOutput("Connected to port")) << clRelay.strOutput();
        // Position, guidance and velocity arrive by way of several processes, so this has the
        // longest limit here, and the message shows which stage had not been reached.
        ASSERT_TRUE(TestSupport::bRunEventsUntil([&] { return rclModel.bGuidanceActive() && rclModel.bKnowVelocity(); },
                                                 15000))
            << "records " << TestSupport::strSimProperty("gps.records") << " quality " << rclModel.iGetGpsQuality()
            << " position " << rclModel.bHaveVehiclePosition() << " guidance " << rclModel.bGuidanceActive()
            << " velocity " << rclModel.bKnowVelocity() << "\n" << clField.strOutput();
        // Active guidance and a known velocity are not sufficient for the indicator: it is also
        // invalid below 0.4 m/s, so it gets a wait of its own.
        ASSERT_TRUE(TestSupport::bRunEventsUntil(
            [&] { return clView.pclGetTurnIndicator()->bIsValid(); }, 5000));

        // Camera C from the camera menu.
        CModuleLog clTaps;
        // The log was started after the set-up commands, so command 0 is the one from this first
        // choice. The indexes 1 and 2 further down count on from it.
        vTap(clView.pclGetRightBar()->pclGetButton(4));
        ASSERT_TRUE(pclCameras->isVisible());
        vTap(pclCameras->pclGetButton(3));
        EXPECT_FALSE(pclCameras->isVisible());
        // The second byte has one bit per camera, the lowest for A: 04 is camera C, F0 below is E
        // to H and 0F is A to D.
        EXPECT_EQ(strCommand(clTaps, 0), "040400011002");
        // Choosing a single camera replaces the stored selection of B and C, it does not add to
        // it.
        EXPECT_EQ(abActive(), (std::vector<bool>{false, false, true, false, false, false, false, false}));
        // Red once the selector reports camera C alone (B and C were shown).
        ASSERT_TRUE(TestSupport::bRunEventsUntil([&] { return !pclCameras->pclGetButton(2)->styleSheet().contains("red"); }));
        EXPECT_TRUE(pclCameras->pclGetButton(3)->styleSheet().contains("red"));

        // The bank E to H from button 5.
        vTap(clView.pclGetRightBar()->pclGetButton(5));
        ASSERT_TRUE(clView.pclGetBankMenu()->isVisible());
        vTap(clView.pclGetBankMenu()->pclGetButton(1));
        EXPECT_EQ(strCommand(clTaps, 1), "04F000011002");
        // The bank is stored in full although the selector detects only cameras A to C.
        EXPECT_EQ(abActive(), (std::vector<bool>{false, false, false, false, true, true, true, true}));

        // Full screen, then a tap on the picture; the guideline toggle.
        vTap(clView.pclGetLeftBar()->pclGetButton(CVideoGui::I_BUTTON_FULL_SCREEN));
        EXPECT_FALSE(clView.pclGetLeftBar()->isVisible());
        EXPECT_FALSE(clView.pclGetGuidanceBar()->isVisible());
        QTest::mouseClick(clView.pclGetActivateLabel(), Qt::LeftButton, {}, QPoint(160, 120));
        EXPECT_TRUE(clView.pclGetLeftBar()->isVisible());
        EXPECT_TRUE(clView.pclGetGuidanceBar()->isVisible());
        // The guidelines were stored as off, so one tap switches them on, writes the setting and
        // brings up the tilt buttons.
        vTap(clView.pclGetLeftBar()->pclGetButton(CVideoGui::I_BUTTON_GUIDELINES));
        EXPECT_TRUE(clView.pclGetRightBar()->pclGetButton(CVideoGui::I_BUTTON_TILT_UP)->isVisible());
        EXPECT_TRUE(OrvaneConfigData::clCfg().bGetGOVGuidelinesVisibility());
        // The lines come from a rebuild on a handled fix, so they may be empty right after the
        // toggle.
        ASSERT_TRUE(TestSupport::bRunEventsUntil([&] { return !clView.pclGetGuidelines()->clGetCurrentLines().isEmpty(); }));

        // What the driver sees: the picture wherever no control lies, more of it in full screen.
        QCoreApplication::processEvents();
        const TestSupport::SVideoState st = TestSupport::stVideoState();
        const QImage clGraphics = clView.grab().toImage();
        // Kept as the baseline for the full-screen count below, which uses the same video state so
        // that only the graphics differ.
        const long lKeyed = TestSupport::lKeyedPixels(clGraphics, st);
        EXPECT_TRUE(TestSupport::clComposite(clGraphics, st).save(TestSupport::clPicturesDir() + "/camera-scenario.png"));
        // The same colour as the key 0xEFFFEF recorded at the showing: EF is 239 and FF is 255.
        const QColor clKey(239, 255, 239);
        for (const QLineF& cl : clView.pclGetGuidelines()->clGetCurrentLines()) {
            // Midpoints outside the picture or under one of the bars are left out, because the
            // grabbed pixel there would not show the line.
            const QPoint clMid = ((cl.p1() + cl.p2()) / 2).toPoint();
            if (QRect(QPoint(0, 0), clGraphics.size()).contains(clMid) && !clView.pclGetGuidanceBar()->geometry().contains(clMid) &&
                !clView.pclGetLeftBar()->geometry().contains(clMid) && !clView.pclGetRightBar()->geometry().contains(clMid)) {
                EXPECT_NE(clGraphics.pixelColor(clMid), clKey) << "the guideline is not keyed";
            }
        }
        // The base bar covers the indicator's centre whether or not the moving bar is drawn, so
        // this pixel must never have the key colour.
        EXPECT_NE(clGraphics.pixelColor(clView.pclGetTurnIndicator()->clGetCentre()), clKey);
        clView.vShowFullScreen();
        QCoreApplication::processEvents();
        EXPECT_GT(TestSupport::lKeyedPixels(clView.grab().toImage(), st), lKeyed);
        // The bars have to be back before button 5 is tapped again.
        clView.vShowControls();

        // Four inputs: button 5 shows A to D at once and keeps the settings.
        ASSERT_EQ(TestSupport::CModuleSim::strCommand("set selector.inputs 4"), "ok");
        ASSERT_TRUE(bInputStatus(0x07, 0xF0, 4));
        vTap(clView.pclGetRightBar()->pclGetButton(5));
        EXPECT_FALSE(clView.pclGetBankMenu()->isVisible());
        EXPECT_EQ(strCommand(clTaps, 2), "040F00011002");
        // Still E to H from the bank: the command sent for A to D leaves the stored selection
        // alone.
        EXPECT_EQ(abActive(), (std::vector<bool>{false, false, false, false, true, true, true, true}));
        // The menu is closed here, so isVisible would be false for all its buttons. isHidden tells
        // which ones were hidden themselves.
        for (int n = 5; n <= 8; ++n)
            EXPECT_TRUE(pclCameras->pclGetButton(n)->isHidden()) << n;

        // Bad input from the bus, and a selector that stops acknowledging.
        ASSERT_TRUE(bInputStatus(0xFF, 0xFF, 0));
        ASSERT_TRUE(bInputStatus(0xFF, 0xFF, 200));
        ASSERT_EQ(TestSupport::CModuleSim::strCommand("set selector.ack 0"), "ok");
        vTap(clView.pclGetRightBar()->pclGetButton(4));
        vTap(pclCameras->pclGetButton(1));
        // Commands 0 to 2 were accounted for above, so a total of five needs two more, while a
        // single choice gave one command as long as the selector acknowledged.
        ASSERT_TRUE(clTaps.bWaitFor("selector", {"04"}, 5));
        EXPECT_EQ(clView.pclGetCameraMenu()->findChildren<COrvanePushButton*>().size(), 9);
        // The simulated selector runs outside this child process, so its properties are put back
        // for whatever uses it next.
        ASSERT_EQ(TestSupport::CModuleSim::strCommand("set selector.ack 1"), "ok");
        ASSERT_EQ(TestSupport::CModuleSim::strCommand("set selector.inputs 8"), "ok");

        // Hidden: the overlay goes off.
        SBoardMark stHidden;
        clView.hide();
        EXPECT_EQ(stHidden.astrSince("/dev/video0 VIDIOC_OVERLAY").back(), "/dev/video0 VIDIOC_OVERLAY 0");
        EXPECT_EQ(TestSupport::strSimProperty("video.overlay"), "0");
        EXPECT_TRUE(bBoardRecordHas("/dev/fb0 MXCFB_SET_GBL_ALPHA enable=1 alpha=255"));
    });
}

TEST(VideoScenario, TheVideoProcessorKeysWithItsOwnColour)
{
    // A 320 pixels wide framebuffer, the screen the view is built for.
    ASSERT_EQ(TestSupport::CBoardSim::strCommand("set vidproc.status 1"), "ok");
    // Both properties are set before the child starts, so the view finds the video processor and
    // the width when it is constructed.
    ASSERT_EQ(TestSupport::CBoardSim::strCommand("set fb.width 320"), "ok");
    vExpectInChild([] {
        GlueTest::CPopupScreen clScreen;
        ASSERT_TRUE(GuiHelpers::bSetApplicationStyleSheet(GlueTest::rclWidgetApp()));
        CManualTimeSource clTime;
        TestSupport::CCountingDelay clWaits;
        OrvaneConfigData::clCfg().vSetDefaults();
        TestSupport::CConsoleModelRig clModelRig;
        vHoldSelectorProbe();
        CVideoGui clView(&clScreen.rclWindow());
        clView.setGeometry(QRect(QPoint(0, 0), GuiHelpers::clGetScaledSize(2)));
        clView.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(clView.clGetKeyColour(), QColor(240, 228, 220));
        EXPECT_TRUE(clView.pclGetBackdrop()->styleSheet().contains("rgb(240, 228, 220)"));
        // The property is reported in decimal, so the expected text is 15787228. The bytes F0, E4
        // and DC are the 240, 228 and 220 of the colour above.
        EXPECT_EQ(TestSupport::strSimProperty("vidproc.key"), std::to_string(0xF0E4DC));
        EXPECT_TRUE(bBoardRecordHas("/dev/ks8051_vidproc KSVIDPROC_IOC_COLORKEY 0xF0E4DC"));
        EXPECT_EQ(TestSupport::strSimProperty("vidproc.overlay"), "320");
        const QImage clGraphics = clView.grab().toImage();
        EXPECT_EQ(clGraphics.pixelColor(160, 120), QColor(240, 228, 220));
        const TestSupport::SVideoState st = TestSupport::stVideoState();
        // A quarter of the 320 by 240 picture is 19200 pixels; the controls cover part of the
        // rest, so no exact count is expected.
        EXPECT_GT(TestSupport::lKeyedPixels(clGraphics, st), 320L * 240 / 4);
        EXPECT_TRUE(TestSupport::clComposite(clGraphics, st).save(TestSupport::clPicturesDir() + "/camera-processor.png"));
        clView.hide();
        EXPECT_EQ(TestSupport::strSimProperty("vidproc.overlay"), "0");
    });
    // Reset in the parent, where the values were set, since the simulator keeps them after the
    // child has ended.
    EXPECT_EQ(TestSupport::CBoardSim::strCommand("set vidproc.status 0"), "ok");
    EXPECT_EQ(TestSupport::CBoardSim::strCommand("set fb.width 640"), "ok");
}
