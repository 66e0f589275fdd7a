// The camera and bank menus and the camera set-up row against the video
// selector object, with modulesim playing the selector on canmuxd. The
// selector reports its input status only when a test sends it.
#include "console/CameraSetupWidget.h"
#include "console/CameraSwitcher.h"
#include "console/MultiCameraSwitcher.h"

#include "guikit/ButtonMatrixWidget.h"
#include "guikit/DetailDisplayWidget.h"
#include "guikit/OrvanePushButton.h"

#include "CameraRig.h"
#include "ChildTest.h"

#include <QCheckBox>
#include <QDir>
#include <QSignalSpy>

using namespace CameraTest;
using GlueTest::CModuleLog;
using TestSupport::vExpectInChild;

namespace {

::testing::Environment* const s_pclStandIns =
    ::testing::AddGlobalTestEnvironment(new CCameraStandIns({"selector.status 0"}, false));

// The tests tell a shown camera or bank by this exact text in its button's sheet, so a change of
// spacing or colour name in the menus has to be made here too.
const QString CL_RED = QStringLiteral("background-color: red");

// Element 0 is camera A, because the button ids start at 1. The menu must have the eight buttons,
// as the pointers are used untested.
std::vector<bool> abEnabled(const CCameraSwitcher& rcl)
{
    std::vector<bool> ab;
    for (int i = 1; i <= 8; ++i)
        ab.push_back(rcl.pclGetButton(i)->isEnabled());
    return ab;
}

std::vector<bool> abRed(const CCameraSwitcher& rcl)
{
    std::vector<bool> ab;
    for (int i = 1; i <= 8; ++i)
        ab.push_back(rcl.pclGetButton(i)->styleSheet().contains(CL_RED));
    return ab;
}

} // namespace

TEST(CameraMenus, ButtonsFollowTheDetectedCamerasAndTheInputCount)
{
    vExpectInChild([] {
        vSetUpChild();
        CCameraSwitcher clMenu(nullptr);
        EXPECT_EQ(abEnabled(clMenu), std::vector<bool>(8, false)) << "before any input status";
        // The arguments are the mask of detected cameras, the mask of shown ones and the input
        // count. Bit 0 is camera A, so 0x07 enables A, B and C.
        ASSERT_TRUE(bInputStatus(0x07, 0x01, 8));
        EXPECT_EQ(abEnabled(clMenu), (std::vector<bool>{true, true, true, false, false, false, false, false}));
        // 0x8A is 1000 1010 in binary: bits 1, 3 and 7, which are cameras B, D and H.
        ASSERT_TRUE(bInputStatus(0x8A, 0x01, 8));
        EXPECT_EQ(abEnabled(clMenu), (std::vector<bool>{false, true, false, true, false, false, false, true}));
        for (int i = 5; i <= 8; ++i)
            EXPECT_FALSE(clMenu.pclGetButton(i)->isHidden());
        // Eight inputs, then four: E to H go for good; above the count they keep their state.
        ASSERT_TRUE(bInputStatus(0xFF, 0x01, 4));
        // With a count of 4 the mask reaches A to D only. E to G stay disabled and H stays
        // enabled, both left over from 0x8A, although 0xFF has their bits set.
        EXPECT_EQ(abEnabled(clMenu), (std::vector<bool>{true, true, true, true, false, false, false, true}));
        ASSERT_TRUE(bInputStatus(0xFF, 0x01, 8));
        // isHidden asks for an explicit hide, so the check works without the menu being on screen.
        // Going back to eight inputs must not bring the buttons back.
        for (int i = 5; i <= 8; ++i)
            EXPECT_TRUE(clMenu.pclGetButton(i)->isHidden()) << i;
        // Enabling is separate from hiding: E to H follow the mask again while they remain hidden.
        EXPECT_EQ(abEnabled(clMenu), std::vector<bool>(8, true));
    });
}

TEST(CameraMenus, ShownCamerasAndBanksAreRedAndARepeatedMaskRestylesNothing)
{
    vExpectInChild([] {
        vSetUpChild();
        CCameraSwitcher clCameras(nullptr);
        CMultiCameraSwitcher clBanks(nullptr);
        // The second mask, 0x0F, shows cameras A to D, which together are bank 0.
        ASSERT_TRUE(bInputStatus(0xFF, 0x0F, 8));
        EXPECT_EQ(abRed(clCameras), (std::vector<bool>{true, true, true, true, false, false, false, false}));
        EXPECT_TRUE(clBanks.pclGetButton(0)->styleSheet().contains(CL_RED));
        EXPECT_FALSE(clBanks.pclGetButton(1)->styleSheet().contains(CL_RED));
        // Camera E is not shown and keeps the plain border. Its 2 px are a width of 320 / 160, the
        // rule that gives 5 px at 800 in the next test.
        EXPECT_TRUE(clCameras.pclGetButton(5)->styleSheet().contains(QStringLiteral("border: 2px solid #2f4f4f")));
        // An equal sheet set again would look the same from outside, so the counters are compared
        // across a repeat of the same status.
        const int iCameraStyles = clCameras.iGetRestyles(), iBankStyles = clBanks.iGetRestyles();
        ASSERT_TRUE(bInputStatus(0xFF, 0x0F, 8));
        EXPECT_EQ(clCameras.iGetRestyles(), iCameraStyles);
        EXPECT_EQ(clBanks.iGetRestyles(), iBankStyles);
        // 0xF0 is cameras E to H, the whole of bank 1.
        ASSERT_TRUE(bInputStatus(0xFF, 0xF0, 8));
        EXPECT_TRUE(clBanks.pclGetButton(1)->styleSheet().contains(CL_RED));
        // One camera of a bank is not enough to mark it: A turns red, but neither bank does.
        ASSERT_TRUE(bInputStatus(0xFF, 0x01, 8));
        EXPECT_EQ(abRed(clCameras), (std::vector<bool>{true, false, false, false, false, false, false, false}));
        EXPECT_FALSE(clBanks.pclGetButton(0)->styleSheet().contains(CL_RED));
        EXPECT_FALSE(clBanks.pclGetButton(1)->styleSheet().contains(CL_RED));
    });
}

TEST(CameraMenus, ButtonsReportTheirIdsAndTheBorderScales)
{
    vExpectInChild([] {
        vSetUpChild(GuiHelpers::SVga);
        CCameraSwitcher clCameras(nullptr);
        CMultiCameraSwitcher clBanks(nullptr);
        QSignalSpy clCamera(&clCameras, &CCameraSwitcher::ChangeActiveCamera);
        QSignalSpy clBank(&clBanks, &CMultiCameraSwitcher::ChangeActiveCameraBank);
        QSignalSpy clCancel(&clCameras, &CCameraSwitcher::CancelPressed);
        // The matrix's own signals are raised in place of real touches, so this checks how the
        // menus pass them on and not the hit areas.
        emit clCameras.pclGetMatrix()->ButtonReleased(3);
        emit clBanks.pclGetMatrix()->ButtonReleased(1);
        emit clCameras.pclGetMatrix()->CancelReleased();
        // Must be an ASSERT: reading the first entry of an empty spy would be out of range.
        ASSERT_EQ(clCamera.count(), 1);
        EXPECT_EQ(clCamera.at(0).at(0).toInt(), 3);
        ASSERT_EQ(clBank.count(), 1);
        EXPECT_EQ(clCancel.count(), 1);
        ASSERT_TRUE(bInputStatus(0xFF, 0x01, 8));
        EXPECT_TRUE(clCameras.pclGetButton(1)->styleSheet().contains(QStringLiteral("border: 5px"))); // 800 / 160
        EXPECT_EQ(clCameras.pclGetButton(1)->iconSize(), QSize(140, 140));
        EXPECT_EQ(clBanks.pclGetButton(0)->iconSize(), QSize(187, 187));
    });
}

// Counts of 0 and 200 and mask bits above camera H: no button beyond H, nothing breaks.
TEST(CameraMenus, BadInputStatusFromTheBus)
{
    vExpectInChild([] {
        vSetUpChild();
        CCameraSwitcher clCameras(nullptr);
        CMultiCameraSwitcher clBanks(nullptr);
        // No camera lies within a count of 0, so even a full mask enables nothing.
        ASSERT_TRUE(bInputStatus(0xFF, 0xFF, 0));
        EXPECT_EQ(abEnabled(clCameras), std::vector<bool>(8, false)) << "no inputs";
        // The count is far above the number of buttons; the menu has to stop at H.
        ASSERT_TRUE(bInputStatus(0xFF, 0xFF, 200));
        EXPECT_EQ(abEnabled(clCameras), std::vector<bool>(8, true));
        // Calls the slots directly with masks wider than eight bits. The count is still 200, so
        // the eight cameras all follow: the low byte 0x0F enables A to D, and the low byte 0x00 of
        // the next mask shows none.
        clCameras.vHandleCamerasDetectedRxd(0xFF0F);
        clCameras.vHandleActiveInputsRxd(0xFF00);
        // A bank is expected to match the mask as a whole: 0xFF0F contains the bits of bank 0 but
        // differs from 0x0F, so the button stays plain.
        clBanks.vHandleActiveInputsRxd(0xFF0F);
        EXPECT_EQ(abEnabled(clCameras), (std::vector<bool>{true, true, true, true, false, false, false, false}));
        EXPECT_EQ(abRed(clCameras), std::vector<bool>(8, false));
        EXPECT_FALSE(clBanks.pclGetButton(0)->styleSheet().contains(CL_RED));
        // The search covers nested children, so a ninth camera button made for the count of 200
        // would raise the number to 10.
        EXPECT_EQ(clCameras.findChildren<COrvanePushButton*>().size(), 9) << "eight cameras and the cancel area";
        EXPECT_EQ(clCameras.pclGetButton(9), nullptr);
        EXPECT_EQ(clCameras.pclGetButton(0), nullptr);
    });
}

TEST(CameraSetupRow, TickingABoxSendsItAndStoresIt)
{
    vExpectInChild([] {
        vSetUpChild();
        COrvaneConfigData& rclCfg = OrvaneConfigData::clCfg();
        // Has to be stored before the rows are built, since row B takes the state of its box from
        // the store.
        rclCfg.vSetMirrorCameraB(true); // the box's start: no command
        ASSERT_TRUE(bInputStatus(0xFF, 0x01, 8));
        CCameraSetupWidget clRowB(2, nullptr);
        CCameraSetupWidget clRowC(3, nullptr);
        EXPECT_TRUE(clRowB.pclGetReverseBox()->isChecked());
        EXPECT_FALSE(clRowC.pclGetReverseBox()->isChecked());
        CModuleLog clLog;
        clRowC.pclGetReverseBox()->setChecked(true);
        EXPECT_TRUE(rclCfg.bGetMirrorCameraC());
        const std::string strMirror = strCommand(clLog, 0);
        // Ends the test here if no command was heard, before bytes are read out of the word none.
        ASSERT_NE(strMirror, "none");
        // Byte 3 holds the mirror mask and byte 4 the flip mask. Camera C is bit 2, so 0x04; had
        // B's stored mirror been included, the byte would be 0x06.
        EXPECT_EQ(iByte(strMirror, 3), 0x04) << strMirror << ": camera B's stored mirror was not sent";
        EXPECT_EQ(iByte(strMirror, 4), 0x00) << strMirror;
        clRowC.pclGetFlipBox()->setChecked(true);
        EXPECT_TRUE(rclCfg.bGetFlipCameraC());
        const std::string strFlip = strCommand(clLog, 1);
        ASSERT_NE(strFlip, "none");
        // A command carries both masks, so the mirror bit set by the first tick must still be
        // there beside the new flip bit.
        EXPECT_EQ(iByte(strFlip, 3), 0x04) << strFlip;
        EXPECT_EQ(iByte(strFlip, 4), 0x04) << strFlip;
        clRowC.pclGetReverseBox()->setChecked(false);
        EXPECT_FALSE(rclCfg.bGetMirrorCameraC());
        // Unticking sends a command too, the third, with C's mirror bit cleared.
        EXPECT_EQ(iByte(strCommand(clLog, 2), 3), 0x00);
        QSignalSpy clIcon(&clRowC, &CCameraSetupWidget::IconReleased);
        // The row passes the panel's signal on as IconReleased, which the video set-up page uses
        // to open its help.
        emit clRowC.pclGetCameraPanel()->ButtonReleased();
        EXPECT_EQ(clIcon.count(), 1);
    });
}

// Camera 9 and, on a four-input selector, cameras E to H: the next command
// heard is the one of camera A that follows.
TEST(CameraSetupRow, CamerasTheSelectorLacksSendNothing)
{
    vExpectInChild([] {
        vSetUpChild();
        COrvaneConfigData& rclCfg = OrvaneConfigData::clCfg();
        ASSERT_TRUE(bInputStatus(0x0F, 0x01, 4));
        CCameraSetupWidget clRow9(9, nullptr);
        CCameraSetupWidget clRowE(5, nullptr);
        CCameraSetupWidget clRowA(1, nullptr);
        EXPECT_FALSE(clRow9.pclGetReverseBox()->isChecked());
        EXPECT_FALSE(clRow9.pclGetFlipBox()->isChecked());
        EXPECT_TRUE(clRow9.pclGetCameraPanel()->pclGetButton()->icon().isNull());
        CModuleLog clLog;
        // Watches the store from here on, so the count of 0 below covers just the two ticks of
        // camera 9.
        QSignalSpy clChanges(&rclCfg, &COrvaneConfigData::SettingChanged);
        clRow9.pclGetReverseBox()->setChecked(true);
        clRow9.pclGetFlipBox()->setChecked(true);
        EXPECT_EQ(clChanges.count(), 0) << "camera 9 writes nothing";
        clRowE.pclGetReverseBox()->setChecked(true);
        clRowE.pclGetFlipBox()->setChecked(true);
        // Storing does not depend on the selector's count: camera E's settings are kept although
        // nothing is sent for them.
        EXPECT_TRUE(rclCfg.bGetMirrorCameraE());
        EXPECT_TRUE(rclCfg.bGetFlipCameraE());
        // Silence cannot be waited for, so a command that must arrive serves as the marker. Had
        // camera E sent one, it would stand at index 0 in place of this one.
        clRowA.pclGetFlipBox()->setChecked(true);
        const std::string str = strCommand(clLog, 0);
        // Camera E would be bit 4, 0x10; its stored mirror and flip must not show in either mask,
        // which leaves A's flip, 0x01.
        EXPECT_EQ(iByte(str, 3), 0x00) << str;
        EXPECT_EQ(iByte(str, 4), 0x01) << str;
        EXPECT_EQ(clLog.astrPayloads("selector", {"04"}).size(), 1u);
    });
}

// A board root whose name has a blank and an unmatched ")": the indicator
// pictures still show (their paths are quoted in the sheet).
TEST(CameraSetupRow, IndicatorPicturesFromAnAwkwardDataDirectory)
{
    vExpectInChild([] {
        vSetUpChild();
        const std::string strRoot = BoardPath::strRoot() + "/board) root";
        QDir().mkpath(QString::fromStdString(strRoot));
        ::setenv("ORVANE_BOARD_ROOT", strRoot.c_str(), 1);
        // Runs after the root has changed and before the row is built, because the row's sheet
        // contains the path of the pictures.
        ASSERT_TRUE(ImageCache::bInitCacheDirectory());
        CCameraSetupWidget clRow(1, nullptr);
        QCheckBox* pclBox = clRow.pclGetReverseBox();
        // Without the quotes the ")" in the directory name would end the url early and the picture
        // would be lost.
        EXPECT_TRUE(pclBox->styleSheet().contains(QStringLiteral("url(\"")));
        EXPECT_TRUE(pclBox->styleSheet().contains(QStringLiteral("board) root")));
        clRow.resize(320, 120);
        clRow.show();
        // Lets the pending show and layout events run before the box is grabbed.
        QCoreApplication::processEvents();
        for (bool bTicked : {false, true}) {
            pclBox->setChecked(bTicked);
            const QImage cl = pclBox->grab().toImage();
            // No pixel can count for both: blue needs a blue part above 150, dark one below 80.
            // Only the left half is scanned, to keep the label's dark text out of the count.
            int iBlue = 0, iDark = 0; // the tick, the box's frame
            for (int y = 0; y < cl.height(); ++y)
                for (int x = 0; x < cl.width() / 2; ++x) {
                    const QColor c = cl.pixelColor(x, y);
                    iBlue += c.blue() > 150 && c.red() < 80 && c.green() < 120;
                    iDark += c.red() < 80 && c.green() < 80 && c.blue() < 80;
                }
            // The frame has to appear in both states, so a picture that failed to load is noticed
            // even while the box is unticked.
            EXPECT_GT(iDark, 20) << bTicked;
            // Fails both ways: a tick that is missing when ticked, or blue that remains when not.
            // Up to 20 stray pixels are tolerated.
            EXPECT_EQ(iBlue > 20, bTicked) << iBlue;
        }
    });
}
