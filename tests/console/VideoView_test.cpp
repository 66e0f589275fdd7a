// The camera view on its own: its controls and buttons, the settings it
// keeps, and the screen a driver sees (the graphics composed with the
// overlay boardsim records) at the five variants. Each test in a forked
// child; canmuxd, modulesim's selector (input status only when sent) and
// boardsim serve the whole program.
#include "console/CameraSwitcher.h"
#include "console/GOVGuidelineWidget.h"
#include "console/GOVTurnIndicatorWidget.h"
#include "console/GuidanceBarWidget.h"
#include "console/StatusBarWidget.h"
#include "console/VideoGui.h"

#include "guikit/HiddenPushButton.h"
#include "guikit/HidingButtonBarWidget.h"
#include "guikit/OrvanePushButton.h"

#include "BarsRig.h"
#include "CameraRig.h"
#include "ChildTest.h"
#include "UtmFrame.h"
#include "VideoComposite.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using namespace BarsTest;
using namespace CameraTest;
using TestSupport::vExpectInChild;
using VideoGui::CVideoGui;

namespace {

::testing::Environment* const s_pclFrame =
    ::testing::AddGlobalTestEnvironment(new TestSupport::CUtmFrame(50.0, 8.5));

::testing::Environment* const s_pclStandIns =
    ::testing::AddGlobalTestEnvironment(new CCameraStandIns({"selector.status 0"}, true));

// The view on the rig's screen, shown, the selector's probe held.
std::unique_ptr<CVideoGui> pclShownView(CBarsRig& rclRig)
{
    vHoldSelectorProbe();
    auto pcl = std::make_unique<CVideoGui>(rclRig.pclScreen());
    pcl->setGeometry(QRect(QPoint(0, 0), GuiHelpers::clGetScaledSize(2)));
    pcl->show();
    QCoreApplication::processEvents();
    return pcl;
}

bool bBarsShown(const CVideoGui& rcl)
{
    return rcl.pclGetLeftBar()->isVisible() && rcl.pclGetRightBar()->isVisible() &&
           rcl.pclGetGuidanceBar()->isVisible();
}

void vRelease(CHidingButtonBarWidget* pclBar, int iId)
{
    QTest::mouseClick(pclBar->pclGetButton(iId), Qt::LeftButton);
}

} // namespace

TEST(VideoView, ControlsFullScreenTogglesAndTheHomeKey)
{
    vExpectInChild([] {
        CBarsRig clRig;
        OrvaneConfigData::clCfg().vSetGOVGuidelinesVisibility(false);
        OrvaneConfigData::clCfg().vSetGOVTurnIndicatorVisibility(true);
        OrvaneConfigData::clCfg().vSetGovZoom(0.34f);
        auto pclView = pclShownView(clRig);
        CVideoGui& rcl = *pclView;
        EXPECT_EQ(rcl.clGetKeyColour(), QColor(239, 255, 239));
        EXPECT_TRUE(rcl.pclGetBackdrop()->styleSheet().contains(QStringLiteral("rgb(239, 255, 239)")));
        EXPECT_FALSE(rcl.pclGetGuidelines()->isVisible());
        EXPECT_TRUE(rcl.pclGetTurnIndicator()->isVisible());
        EXPECT_FLOAT_EQ(rcl.pclGetGuidelines()->fGetTiltLevel(), 0.34f);
        CHidingButtonBarWidget* pclRight = rcl.pclGetRightBar();
        for (int iId : {4, 5, 6, 7})
            EXPECT_TRUE(pclRight->pclGetButton(iId)->isHidden()) << iId;
        CTString cl1, cl2, cl3;
        rcl.vHandleHaveCameraSelector(true, cl1, cl2, cl3);
        EXPECT_FALSE(pclRight->pclGetButton(4)->isHidden());
        EXPECT_FALSE(pclRight->pclGetButton(5)->isHidden());

        // Full screen: the controls come first (release order), then go.
        ASSERT_TRUE(bBarsShown(rcl));
        vRelease(rcl.pclGetLeftBar(), CVideoGui::I_BUTTON_FULL_SCREEN);
        EXPECT_FALSE(rcl.pclGetLeftBar()->isVisible());
        EXPECT_FALSE(rcl.pclGetRightBar()->isVisible());
        EXPECT_FALSE(rcl.pclGetGuidanceBar()->isVisible());
        QTest::mouseClick(rcl.pclGetActivateLabel(), Qt::LeftButton, {}, QPoint(160, 120));
        EXPECT_TRUE(bBarsShown(rcl));
        // The bars hide themselves on the kit's time source.
        clRig.vAdvanceMs(CHidingButtonBarWidget::I_HIDE_AFTER_MS + 10);
        EXPECT_FALSE(rcl.pclGetLeftBar()->isVisible());
        EXPECT_FALSE(rcl.pclGetRightBar()->isVisible());
        rcl.vShowControls();

        // The guideline toggle, with its tilt buttons; the indicator's toggle.
        vRelease(rcl.pclGetLeftBar(), CVideoGui::I_BUTTON_GUIDELINES);
        EXPECT_TRUE(rcl.pclGetGuidelines()->isVisible());
        EXPECT_TRUE(pclRight->pclGetButton(6)->isVisible());
        EXPECT_TRUE(pclRight->pclGetButton(7)->isVisible());
        EXPECT_TRUE(OrvaneConfigData::clCfg().bGetGOVGuidelinesVisibility());
        vRelease(pclRight, CVideoGui::I_BUTTON_TILT_UP);
        EXPECT_FLOAT_EQ(OrvaneConfigData::clCfg().fGetGovZoom(), 0.36f);
        vRelease(pclRight, CVideoGui::I_BUTTON_TILT_DOWN);
        vRelease(pclRight, CVideoGui::I_BUTTON_TILT_DOWN);
        EXPECT_FLOAT_EQ(OrvaneConfigData::clCfg().fGetGovZoom(), 0.32f);
        vRelease(rcl.pclGetLeftBar(), CVideoGui::I_BUTTON_GUIDELINES);
        EXPECT_FALSE(rcl.pclGetGuidelines()->isVisible());
        EXPECT_TRUE(pclRight->pclGetButton(6)->isHidden());
        EXPECT_FALSE(OrvaneConfigData::clCfg().bGetGOVGuidelinesVisibility());
        vRelease(rcl.pclGetLeftBar(), CVideoGui::I_BUTTON_TURN_INDICATOR);
        EXPECT_FALSE(rcl.pclGetTurnIndicator()->isVisible());
        EXPECT_FALSE(OrvaneConfigData::clCfg().bGetGOVTurnIndicatorVisibility());

        // Home: the button, and the key while the view has the focus.
        std::vector<OrvaneCommon::EViews> aeViews;
        QObject::connect(&rcl, &CVideoGui::ChangeView, [&](OrvaneCommon::EViews e) { aeViews.push_back(e); });
        vRelease(rcl.pclGetLeftBar(), CVideoGui::I_BUTTON_HOME);
        rcl.setFocus();
        QTest::keyClick(&rcl, Qt::Key_Home);
        QTest::keyClick(&rcl, Qt::Key_End);
        EXPECT_EQ(aeViews, (std::vector<OrvaneCommon::EViews>{OrvaneCommon::MatrixMenuView, OrvaneCommon::MatrixMenuView}));

        // A bank other than 0 or 1 clears every choice and selects nothing.
        OrvaneConfigData::clCfg().vSetCameraAActive(true);
        std::vector<VideoSelectorProtocol::CCameraList> aclLists;
        QObject::connect(&rcl, &CVideoGui::SetActiveCameras,
                         [&](VideoSelectorProtocol::CCameraList& rcl2) { aclLists.push_back(rcl2); });
        rcl.vChangeActiveCameraBank(static_cast<CMultiCameraSwitcher::ECameraBank>(7));
        EXPECT_EQ(aclLists, std::vector<VideoSelectorProtocol::CCameraList>{{}});
        for (int n = 1; n <= 8; ++n)
            EXPECT_FALSE(CameraSettings::bGet(CameraSettings::Active, n)) << n;
    });
}

// The screen a driver sees: the key colour shows the picture wherever no
// control covers it, inside the overlay's 320 x 240 window at the top left.
TEST(VideoView, CompositesAtTheFiveVariants)
{
    vExpectInChild([] {
        CBarsRig clRig;
        OrvaneConfigData::clCfg().vSetGOVGuidelinesVisibility(true);
        OrvaneConfigData::clCfg().vSetGOVTurnIndicatorVisibility(true);
        for (int iVariant = 0; iVariant < 5; ++iVariant) {
            SCOPED_TRACE(PC_VARIANTS[iVariant]);
            vSetVariant(iVariant);
            clRig.vSetScreen(GuiHelpers::eGetScreenType());
            if (iVariant == GuiHelpers::Custom)
                vSetVariant(iVariant);
            auto pclView = pclShownView(clRig);
            CTString cl1, cl2, cl3;
            pclView->vHandleHaveCameraSelector(true, cl1, cl2, cl3);
            pclView->vShowControls();
            QCoreApplication::processEvents();
            const TestSupport::SVideoState st = TestSupport::stVideoState();
            ASSERT_TRUE(st.bOverlayOn);
            EXPECT_EQ(st.clWindow, QRect(0, 0, 320, 240));
            EXPECT_EQ(st.iKey, 0xEFFFEF);
            EXPECT_EQ(st.iAlpha, 255);
            const QImage clGraphics = pclView->grab().toImage();
            const QImage clScreen = TestSupport::clComposite(clGraphics, st);
            EXPECT_TRUE(clScreen.save(TestSupport::clPicturesDir() + QStringLiteral("/camera-%1.png").arg(PC_VARIANTS[iVariant])));
            // Controls are not keyed; the open picture is.
            const QSize clSize = GuiHelpers::clGetScaledSize(2);
            EXPECT_EQ(clGraphics.size(), clSize);
            const QColor clKey(239, 255, 239);
            auto bKeyed = [&](QPoint cl) { return clGraphics.pixelColor(cl) == clKey; };
            EXPECT_TRUE(bKeyed(QPoint(GuiHelpers::iScaled(160), GuiHelpers::iScaled(120))));
            EXPECT_FALSE(bKeyed(pclView->pclGetTurnIndicator()->clGetCentre()));
            EXPECT_FALSE(bKeyed(QPoint(GuiHelpers::iScaled(25), GuiHelpers::iScaled(80))));  // left bar's button
            EXPECT_FALSE(bKeyed(QPoint(GuiHelpers::iScaled(295), GuiHelpers::iScaled(80)))); // right bar's button
            EXPECT_FALSE(bKeyed(QPoint(GuiHelpers::iScaled(160), GuiHelpers::iScaled(30)))); // guidance bar
            const long lKeyed = TestSupport::lKeyedPixels(clGraphics, st);
            EXPECT_GT(lKeyed, 320L * 240 / 4);
            EXPECT_LT(lKeyed, 320L * 240);
            pclView->vShowFullScreen();
            QCoreApplication::processEvents();
            const QImage clFull = pclView->grab().toImage();
            EXPECT_GT(TestSupport::lKeyedPixels(clFull, st), lKeyed) << "full screen shows more";
            if (iVariant == GuiHelpers::QVga) {
                EXPECT_TRUE(TestSupport::clComposite(clFull, st).save(TestSupport::clPicturesDir() +
                                                                       QStringLiteral("/camera-QVga-fullscreen.png")));
            }
            pclView->hide();
            EXPECT_EQ(TestSupport::strSimProperty("video.overlay"), "0");
        }
    });
}

// A selector found before its first input status counts one input: the
// stored choice of two cameras is refused and the flips and mirrors above
// input 1 are dropped. The whole set-up goes again at the first input
// status, once.
TEST(VideoView, StoredSetUpIsSentAgainAtTheFirstInputStatus)
{
    vExpectInChild([] {
        CBarsRig clRig;
        COrvaneConfigData& rclCfg = OrvaneConfigData::clCfg();
        rclCfg.vSetCameraAActive(false);
        rclCfg.vSetCameraBActive(true);
        rclCfg.vSetCameraCActive(true);
        rclCfg.vSetMirrorCameraA(true);
        rclCfg.vSetFlipCameraE(true);
        rclCfg.vSetShowVideoSowvanLogo(true);
        auto pclView = pclShownView(clRig);
        GlueTest::CModuleLog clLog;
        CTString cl1, cl2, cl3;
        pclView->vHandleHaveCameraSelector(true, cl1, cl2, cl3);
        ASSERT_TRUE(clLog.bWaitFor("selector", {"04"}, 3));
        EXPECT_EQ(clLog.astrPayloads("selector", {"04"}),
                  (std::vector<std::string>{"040000000000", "040000010000", "040000010002"}))
            << "flip 1, mirror 1, the logo";
        ASSERT_TRUE(bInputStatus(0x07, 0x01, 8));
        ASSERT_TRUE(clLog.bWaitFor("selector", {"04"}, 21));
        const std::vector<std::string> astr = clLog.astrPayloads("selector", {"04"});
        EXPECT_EQ(astr[3], "040204010002") << "the choice, with what the first pass set";
        EXPECT_EQ(astr[20], "040204011002");
        ASSERT_TRUE(bInputStatus(0x07, 0x06, 8));
        pclView->vChangeActiveCamera(1); // the next command after the set-up
        EXPECT_EQ(strCommand(clLog, 21), "040100011002");
    });
}
