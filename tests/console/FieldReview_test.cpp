// The field review screen and its field map, offscreen on the kit's manual
// time source with a driven console model: the map's zoom signals and buffer
// choice, the return point's buttons (also one stored in an earlier run, and
// a stored one that lies nowhere), the button refresh and its masks, pan mode
// and the bars' hiding, the zoom slider, and the screen at the five screen
// variants. Each test runs in a forked child (the screen's masks, the
// arbitrator and the map driver are process-wide); pictures go to
// build/<tree>/pictures/console.
#include "BarsRig.h"
#include "BoardRecord.h"
#include "ChildTest.h"
#include "ConsoleLog.h"
#include "SignalRecorder.h"
#include "StandIns.h"
#include "UtmFrame.h"

#include "console/FieldReviewGui.h"
#include "console/FieldView.h"
#include "console/GuidanceArbitrator.h"
#include "console/MapDriverShell.h"
#include "console/OrvaneArgumentParser.h"
#include "console/StatusBarWidget.h"
#include "core/Define.h"
#include "guikit/HiddenPushButton.h"
#include "guikit/HidingButtonBarWidget.h"
#include "guikit/OrvanePushButton.h"
#include "mapview/MVBufferQGLBridge.h"
#include "mapview/MVBufferQImage.h"
#include "mapview/MVControlFRP.h"
#include "mapview/MVDriver.h"
#include "model/OrvaneConfigData.h"
#include "model/StoredR2P.h"
#include "notifiers/GPSNotifier.h"
#include "providers/LightbarViewer.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QSlider>
#include <QTest>

#include <cmath>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace TestSupport;
using namespace BarsTest;
using FieldReviewGui::CFieldReviewGui;
using GuidanceArbitrator::CGuidanceArbitrator;
using GuidanceArbitrator::CGuidanceModes;

::testing::Environment* const s_pclFrame = ::testing::AddGlobalTestEnvironment(new CUtmFrame(50.0, 8.5));

// The console's command line for the map view (before anything builds a map).
void vOptions(const QStringList& aclOptions)
{
    ASSERT_TRUE(OrvaneArgumentParser::COrvaneArgumentParser::pclGetInstance()->bParse(QStringList{"orvane"} +
                                                                                        aclOptions));
}

// The rig, the map driver's shell as main installs it, and the screen over the whole (shown) rig screen.
struct SReview {
    explicit SReview(const QStringList& aclOptions = {"--use-qt-mv"})
    {
        vOptions(aclOptions);
        CMVDriver::vSetShell(&clShell);
        pclView = std::make_unique<CFieldReviewGui>(clRig.pclScreen());
        pclView->setGeometry(QRect(QPoint(0, 0), GuiHelpers::clGetScaledSize(2)));
    }
    ~SReview()
    {
        pclView.reset();
        CMVDriver::vSetShell(nullptr);
    }
    CFieldReviewGui& rcl() { return *pclView; }
    bool bVisible(int iId) const { return !pclView->pclGetButton(iId)->isHidden(); }
    bool bEnabled(int iId) const { return pclView->pclGetButton(iId)->isEnabled(); }
    // The ids of the six left buttons 0 .. 5 (and 10, 11) that show.
    std::vector<int> aiShown() const
    {
        std::vector<int> ai;
        for (int i : {0, 1, 2, 3, 4, 5, 10, 11})
            if (bVisible(i))
                ai.push_back(i);
        return ai;
    }
    // Fixes northwards; each GGA the notifier hands out refreshes the buttons
    // (the rig's fixes go to the model directly).
    void vDriveNorth(double x, int iFixes)
    {
        for (int i = 0; i < iFixes; ++i) {
            clRig.vDriveNorth(x, 1);
            pclView->vRefreshButtons();
        }
    }
    void vEaseTo(double x, int iStraight)
    {
        clRig.vEaseTo(x, iStraight, 0.3);
        pclView->vRefreshButtons();
    }
    // A tap on a bar's button, as the operator makes it (a tap on the screen
    // first when the bars have hidden themselves).
    void vTap(int iId)
    {
        COrvanePushButton* pcl = pclView->pclGetButton(iId);
        if (!pcl->isVisible())
            QTest::mouseClick(pclView->pclGetActivateButton(), Qt::LeftButton, Qt::NoModifier, QPoint(160, 120));
        ASSERT_TRUE(pcl->isVisible() && pcl->isEnabled()) << "button " << iId;
        QTest::mouseClick(pcl, Qt::LeftButton, Qt::NoModifier, pcl->rect().center());
    }

    CBarsRig clRig;
    CMapDriverShell clShell;
    std::unique_ptr<CFieldReviewGui> pclView;
};

// ---- the field map ---------------------------------------------------------------------------

TEST(FieldMap, ZoomSignalsOnlyOnAChangeAndExtentsAlwaysOne)
{
    vExpectInChild([] {
        SReview st;
        CFieldView& rclMap = *st.rcl().pclGetFieldView();
        ASSERT_NE(rclMap.pclGetControl(), nullptr);
        EXPECT_NE(dynamic_cast<CMVBufferQImage*>(rclMap.pclGetControl()->pclGetBuffer()), nullptr);
        EXPECT_FLOAT_EQ(rclMap.fGetZoomLevel(), CFieldReviewGui::F_START_ZOOM);
        QSignalSpy clSpy(&rclMap, &CFieldView::ZoomLevelChanged);
        const struct {
            float fFrom;
            void (CFieldView::*pfZoom)();
            int iSignals;
            float fLevel;
        } AST[] = {
            {0.0f, &CFieldView::vZoomIn, 0, 0.0f},    {1.0f, &CFieldView::vZoomOut, 0, 1.0f},
            {0.5f, &CFieldView::vZoomIn, 1, 0.475f},  {0.5f, &CFieldView::vZoomOut, 1, 0.525f},
            {0.3f, &CFieldView::vZoomExtents, 1, 1.0f},
        };
        for (const auto& rst : AST) {
            rclMap.vSetZoomLevel(rst.fFrom);
            clSpy.clear();
            (rclMap.*rst.pfZoom)();
            ASSERT_EQ(clSpy.count(), rst.iSignals) << rst.fFrom;
            if (rst.iSignals > 0) {
                EXPECT_FLOAT_EQ(clSpy.at(0).at(0).toFloat(), rst.fLevel) << rst.fFrom;
            }
        }
        // The signal that an extents zoom gives is 1.0, whatever the control's level reads.
        rclMap.vSetZoomLevel(0.2f);
        clSpy.clear();
        rclMap.vZoomExtents();
        ASSERT_EQ(clSpy.count(), 1);
        EXPECT_EQ(clSpy.at(0).at(0).toFloat(), 1.0f);
        EXPECT_EQ(st.rcl().pclGetZoomSlider()->value(), 0);
    });
}

TEST(FieldMap, BufferByTheOptions)
{
    const struct {
        QStringList aclOptions;
        const char* pcBuffer; // null: no control
    } AST[] = {
        {{"--use-qt-mv", "--use-varrow-mv"}, "qimage"},
        {{}, "bridge"},
        {{"--no-mv"}, nullptr},
    };
    for (const auto& rst : AST) {
        SCOPED_TRACE(rst.aclOptions.join(' ').toStdString());
        vExpectInChild([&rst] {
            SReview st(rst.aclOptions);
            CFieldReviewGui& rclView = st.rcl();
            CFieldView& rclMap = *rclView.pclGetFieldView();
            if (rst.pcBuffer == nullptr) {
                EXPECT_EQ(rclMap.pclGetControl(), nullptr);
                EXPECT_EQ(rclMap.fGetZoomLevel(), 1.0f);
                // The screen works without a map: every request is ignored, the slider keeps its place.
                QSignalSpy clSpy(&rclMap, &CFieldView::ZoomLevelChanged);
                rclView.show();
                const int iSlider = rclView.pclGetZoomSlider()->value();
                for (int iId : {CFieldReviewGui::I_ZOOM_IN, CFieldReviewGui::I_ZOOM_OUT,
                                CFieldReviewGui::I_ZOOM_EXTENTS, CFieldReviewGui::I_PAN})
                    st.vTap(iId);
                QTest::mouseClick(rclView.pclGetPanUp(), Qt::LeftButton);
                rclMap.hide();
                rclMap.show();
                EXPECT_EQ(clSpy.count(), 0);
                EXPECT_EQ(rclView.pclGetZoomSlider()->value(), iSlider);
                EXPECT_TRUE(rclView.bGetPanMode());
                return;
            }
            ASSERT_NE(rclMap.pclGetControl(), nullptr);
            IMVBaseBuffer* pclBuffer = rclMap.pclGetControl()->pclGetBuffer();
            if (std::string(rst.pcBuffer) == "qimage")
                EXPECT_NE(dynamic_cast<CMVBufferQImage*>(pclBuffer), nullptr);
            else
                EXPECT_NE(dynamic_cast<CMVBufferQGLBridge*>(pclBuffer), nullptr);
        });
    }
}

// ---- the return point ------------------------------------------------------------------------

TEST(ReturnPoint, MarkGuideCancelFollowTheModelTheSettingsAndTheLightbar)
{
    rclProcessBoardRoot();
    CBoardSim clSim;
    ASSERT_TRUE(clSim.bReady());
    vExpectInChild([] {
        SReview st;
        CFieldReviewGui& rclView = st.rcl();
        (void)LightbarViewer::clLightbarViewer();
        COrvaneModel& rclModel = st.clRig.rclModel();
        rclView.show();
        // No fix: the six left buttons are disabled; Mark is the one of the three that shows.
        for (int i = 0; i < 6; ++i)
            EXPECT_FALSE(st.bEnabled(i)) << i;
        EXPECT_EQ(st.aiShown(), (std::vector<int>{0, 3, 10}));

        st.vDriveNorth(E0, 20);
        ASSERT_TRUE(rclModel.bHaveAcceptableGps());
        EXPECT_TRUE(st.bEnabled(CFieldReviewGui::I_MARK_R2P));
        CSignalRecorder clRec(&rclView);
        st.vTap(CFieldReviewGui::I_MARK_R2P);
        ASSERT_TRUE(rclModel.bHaveR2P());
        EXPECT_EQ(rclView.eGetR2PState(), CFieldReviewGui::HavePoint);
        EXPECT_EQ(clRec.clNames(QStringList{"R2PMarked", "R2PCleared"}), QStringList{"R2PMarked"});
        EXPECT_EQ(st.aiShown(), (std::vector<int>{0, 4, 10}));
        EXPECT_TRUE(bHaveStoredR2P());
        CPosition::SUTMPos stStored;
        ASSERT_TRUE(bLoadStoredR2P(stStored));
        EXPECT_NEAR(stStored.dEasting, rclModel.clGetR2P().dEasting, 0.02);
        EXPECT_NEAR(stStored.dNorthing, rclModel.clGetR2P().dNorthing, 0.02);

        // Away to the east and on north, then guided back: the lightbar turns to the point.
        st.vEaseTo(E0 + 20.0, 40);
        ASSERT_TRUE(st.bEnabled(CFieldReviewGui::I_GUIDE_R2P));
        const int iLineWord = std::stoi(strSimProperty("led.word"), nullptr, 0);
        st.vTap(CFieldReviewGui::I_GUIDE_R2P);
        EXPECT_EQ(CGuidanceArbitrator::pclGetInstance()->eGetGuidanceMode(), CGuidanceModes::I_GUIDANCE_RETURN_POINT);
        EXPECT_EQ(rclView.eGetR2PState(), CFieldReviewGui::GuideToPoint);
        EXPECT_EQ(st.aiShown(), (std::vector<int>{0, 5, 10}));
        st.vDriveNorth(E0 + 20.0, 2);
        const int iPointWord = std::stoi(strSimProperty("led.word"), nullptr, 0);
        EXPECT_NE(iPointWord, iLineWord);
        EXPECT_NE(iPointWord, 0);

        st.vTap(CFieldReviewGui::I_CANCEL_R2P);
        EXPECT_FALSE(rclModel.bHaveR2P());
        EXPECT_EQ(rclView.eGetR2PState(), CFieldReviewGui::MarkPoint);
        EXPECT_EQ(CGuidanceArbitrator::pclGetInstance()->eGetGuidanceMode(), CGuidanceModes::I_GUIDANCE_LINE);
        EXPECT_FALSE(bHaveStoredR2P()); // no hemisphere
        EXPECT_EQ(OrvaneConfigData::clCfg().iGetR2pZone(), 0);
        EXPECT_EQ(st.aiShown(), (std::vector<int>{0, 3, 10}));
        EXPECT_EQ(clRec.clNames(QStringList{"R2PMarked", "R2PCleared"}), (QStringList{"R2PMarked", "R2PCleared"}));
        st.vDriveNorth(E0 + 20.0, 2);
        EXPECT_EQ(std::stoi(strSimProperty("led.word"), nullptr, 0), iLineWord);

        // The loss: every left button but home is disabled again.
        emit GPSNotifier::clGPSNotifier().LostGGA();
        for (int i = 0; i < 6; ++i)
            EXPECT_FALSE(st.bEnabled(i)) << i;
    });
}

TEST(ReturnPoint, GuideWaitsForTheVehiclesPositionAndTrack)
{
    vExpectInChild([] {
        SReview st;
        st.rcl().show();
        st.clRig.vFix(E0, N0, 0.0); // one fix, standing: a position but no track yet
        st.rcl().vRefreshButtons();
        COrvaneModel& rclModel = st.clRig.rclModel();
        ASSERT_TRUE(rclModel.bHaveAcceptableGps());
        st.vTap(CFieldReviewGui::I_MARK_R2P);
        ASSERT_TRUE(rclModel.bHaveR2P());
        EXPECT_TRUE(st.bVisible(CFieldReviewGui::I_GUIDE_R2P));
        EXPECT_EQ(st.bEnabled(CFieldReviewGui::I_GUIDE_R2P),
                  rclModel.bHaveVehiclePosition() && rclModel.bHaveVehicleTrack());
        EXPECT_FALSE(rclModel.bHaveVehicleTrack());
        st.vDriveNorth(E0, 10);
        ASSERT_TRUE(rclModel.bHaveVehiclePosition() && rclModel.bHaveVehicleTrack());
        EXPECT_TRUE(st.bEnabled(CFieldReviewGui::I_GUIDE_R2P));
    });
}

// What a return point stored by an earlier run (or written by settingctl) gives at start.
TEST(ReturnPoint, AStoredPointComesBackOnlyWhenItLiesInItsZone)
{
    const struct {
        const char* pcCase;
        int iZone;
        float fEastingMsp; // hundreds of metres
        bool bRestored;
    } AST[] = {
        {"stored by an earlier run", 32, 4640.0f, true},
        {"zone 0", 0, 4640.0f, false},
        {"zone 61", 61, 4640.0f, false},
        {"easting 1e8", 32, 1e6f, false},
    };
    for (const auto& rst : AST) {
        SCOPED_TRACE(rst.pcCase);
        vExpectInChild([&rst] {
            CBarsRig clSettings; // the settings of the child, before the screen is built
            COrvaneConfigData& rclCfg = OrvaneConfigData::clCfg();
            rclCfg.vSetR2pHemisphere(CDefine::NORTH);
            rclCfg.vSetR2pZone(rst.iZone);
            rclCfg.vSetR2pEastingMsp(rst.fEastingMsp);
            rclCfg.vSetR2pEastingLsp(0.1f);
            rclCfg.vSetR2pNorthingMsp(55390.0f);
            rclCfg.vSetR2pNorthingLsp(0.2f);
            CConsoleLog clLog;
            CMapDriverShell clShell;
            vOptions({"--use-qt-mv"});
            CMVDriver::vSetShell(&clShell);
            CFieldReviewGui clView(clSettings.pclScreen());
            clView.show();
            COrvaneModel& rclModel = clSettings.rclModel();
            EXPECT_EQ(rclModel.bHaveR2P(), rst.bRestored);
            EXPECT_EQ(clView.eGetR2PState(), rst.bRestored ? CFieldReviewGui::HavePoint : CFieldReviewGui::MarkPoint);
            EXPECT_EQ(clView.pclGetButton(CFieldReviewGui::I_GUIDE_R2P)->isVisible(), rst.bRestored);
            EXPECT_EQ(clView.pclGetButton(CFieldReviewGui::I_MARK_R2P)->isVisible(), !rst.bRestored);
            EXPECT_FALSE(clView.pclGetButton(CFieldReviewGui::I_CANCEL_R2P)->isVisible());
            EXPECT_EQ(CGuidanceArbitrator::pclGetInstance()->eGetGuidanceMode(), CGuidanceModes::I_GUIDANCE_LINE);
            if (rst.bRestored) {
                EXPECT_NEAR(rclModel.clGetR2P().dEasting, 464010.0, 0.02);
                EXPECT_NEAR(rclModel.clGetR2P().dNorthing, 5539020.0, 0.02);
            } else {
                EXPECT_NE(clLog.strText().find("$PVLT,DBG,"), std::string::npos) << clLog.strText();
            }
            // The stored values stay as they were either way.
            EXPECT_EQ(rclCfg.iGetR2pZone(), rst.iZone);
            EXPECT_EQ(rclCfg.eGetR2pHemisphere(), CDefine::NORTH);
            EXPECT_EQ(rclCfg.fGetR2pEastingMsp(), rst.fEastingMsp);
            CMVDriver::vSetShell(nullptr);
        });
    }
}

// ---- buttons, pan mode, bars and slider ------------------------------------------------------

TEST(FieldReview, FirstRefreshHidesWhileHiddenAndAnUnchangedRefreshWritesNothing)
{
    vExpectInChild([] {
        SReview st;
        CFieldReviewGui& rclView = st.rcl();
        ASSERT_FALSE(rclView.isVisible());
        for (int iId : {1, 2, 4, 5, 11})
            EXPECT_TRUE(rclView.pclGetButton(iId)->isHidden()) << iId;
        for (int iId : {0, 3, 6, 7, 8, 9, 10})
            EXPECT_FALSE(rclView.pclGetButton(iId)->isHidden()) << iId;

        rclView.show();
        st.vDriveNorth(E0, 10);
        // A button set wrong by hand stays wrong, and the bars hidden stay hidden.
        COrvanePushButton* pclMark = rclView.pclGetButton(CFieldReviewGui::I_MARK_BOUNDARY);
        pclMark->setVisible(false);
        pclMark->setEnabled(false);
        st.clRig.vAdvanceMs(CHidingButtonBarWidget::I_HIDE_AFTER_MS + 100);
        ASSERT_FALSE(rclView.pclGetLeftBar()->isVisible());
        rclView.vRefreshButtons();
        emit st.clRig.rclModel().DataChanged();
        EXPECT_TRUE(pclMark->isHidden());
        EXPECT_FALSE(pclMark->isEnabled());
        EXPECT_FALSE(rclView.pclGetLeftBar()->isVisible());
        // A change does write, and brings the controls back.
        emit GPSNotifier::clGPSNotifier().LostGGA();
        EXPECT_FALSE(rclView.pclGetButton(CFieldReviewGui::I_MARK_R2P)->isEnabled());
        EXPECT_TRUE(rclView.pclGetLeftBar()->isVisible());
    });
}

TEST(FieldReview, PanButtonsPanModeBarsAndSlider)
{
    vExpectInChild([] {
        SReview st;
        CFieldReviewGui& rclView = st.rcl();
        rclView.show();
        const struct {
            COrvanePushButton* pcl;
            QRect clWanted;
        } AST[] = {
            {rclView.pclGetPanUp(), QRect(50, 57, 170, 50)},
            {rclView.pclGetPanDown(), QRect(50, 189, 170, 50)},
            {rclView.pclGetPanLeft(), QRect(0, 63, 50, 170)},
            {rclView.pclGetPanRight(), QRect(220, 63, 50, 170)},
        };
        for (const auto& rst : AST) {
            EXPECT_EQ(rst.pcl->geometry(), rst.clWanted);
            EXPECT_TRUE(rst.pcl->autoRepeat());
            EXPECT_EQ(rst.pcl->autoRepeatInterval(), 50);
            EXPECT_EQ(rst.pcl->autoRepeatDelay(), 1000);
            EXPECT_EQ(rst.pcl->focusPolicy(), Qt::NoFocus);
            EXPECT_TRUE(rst.pcl->isHidden());
        }
        for (int iId : {CFieldReviewGui::I_ZOOM_IN, CFieldReviewGui::I_ZOOM_OUT}) {
            EXPECT_TRUE(rclView.pclGetButton(iId)->autoRepeat());
            EXPECT_EQ(rclView.pclGetButton(iId)->autoRepeatInterval(), 50);
        }
        EXPECT_EQ(rclView.pclGetLeftBar()->geometry(), QRect(0, 60, 50, 180));
        EXPECT_EQ(rclView.pclGetRightBar()->geometry(), QRect(270, 60, 50, 180));
        EXPECT_EQ(rclView.pclGetZoomSlider()->geometry(), QRect(262, 64, 16, 85));

        // The slider: the start 0.15 reads 85; the map's levels beyond the ends read the ends.
        EXPECT_EQ(rclView.pclGetZoomSlider()->value(), 85);
        for (const auto& rst : {std::pair<float, int>{1.2f, 0}, {-0.3f, 100}, {0.0f, 100}, {1.0f, 0}}) {
            rclView.vSetZoomSlider(rst.first);
            EXPECT_EQ(rclView.pclGetZoomSlider()->value(), rst.second) << rst.first;
        }

        // Pan mode: the right bar stays, the left bar and the status bar go, the pan buttons show.
        QSignalSpy clPans(&rclView, &CFieldReviewGui::PanLeft);
        const int iStatusY = rclView.pclGetStatusBar()->y();
        st.vTap(CFieldReviewGui::I_PAN);
        EXPECT_TRUE(rclView.bGetPanMode());
        EXPECT_EQ(st.aiShown(), (std::vector<int>{0, 3, 11}));
        EXPECT_FALSE(rclView.pclGetLeftBar()->isVisible());
        EXPECT_FALSE(rclView.pclGetRightBar()->bGetAutoHide());
        for (const auto& rst : AST)
            EXPECT_TRUE(rst.pcl->isVisible());
        st.clRig.vAdvanceMs(3000);
        EXPECT_GE(rclView.pclGetStatusBar()->y(), rclView.height()); // slid below the screen
        st.clRig.vAdvanceMs(CHidingButtonBarWidget::I_HIDE_AFTER_MS * 2);
        EXPECT_TRUE(rclView.pclGetRightBar()->isVisible());
        QTest::mouseClick(rclView.pclGetPanLeft(), Qt::LeftButton);
        EXPECT_EQ(clPans.count(), 1);

        // Cancel pan: both bars with auto-hide, then gone 5000 ms after the last release, the slider with them.
        st.vTap(CFieldReviewGui::I_CANCEL_PAN);
        EXPECT_FALSE(rclView.bGetPanMode());
        EXPECT_EQ(st.aiShown(), (std::vector<int>{0, 3, 10}));
        EXPECT_TRUE(rclView.pclGetRightBar()->bGetAutoHide());
        EXPECT_TRUE(rclView.pclGetLeftBar()->isVisible());
        EXPECT_TRUE(rclView.pclGetZoomSlider()->isVisible());
        for (const auto& rst : AST)
            EXPECT_TRUE(rst.pcl->isHidden());
        st.clRig.vAdvanceMs(CHidingButtonBarWidget::I_HIDE_AFTER_MS - 100);
        EXPECT_TRUE(rclView.pclGetRightBar()->isVisible());
        st.clRig.vAdvanceMs(200);
        EXPECT_FALSE(rclView.pclGetRightBar()->isVisible());
        EXPECT_FALSE(rclView.pclGetLeftBar()->isVisible());
        EXPECT_FALSE(rclView.pclGetZoomSlider()->isVisible());
        // A tap anywhere brings them back, the status bar too.
        QTest::mouseClick(rclView.pclGetActivateButton(), Qt::LeftButton, Qt::NoModifier, QPoint(160, 120));
        EXPECT_TRUE(rclView.pclGetRightBar()->isVisible());
        EXPECT_TRUE(rclView.pclGetLeftBar()->isVisible());
        st.clRig.vAdvanceMs(3000);
        EXPECT_EQ(rclView.pclGetStatusBar()->y(), iStatusY);
    });
}

TEST(FieldReview, KeysZoomAndGoHome)
{
    vExpectInChild([] {
        SReview st;
        CFieldReviewGui& rclView = st.rcl();
        rclView.show();
        CSignalRecorder clRec(&rclView);
        std::vector<OrvaneCommon::EViews> aeViews;
        QObject::connect(&rclView, &CFieldReviewGui::ChangeView,
                         [&aeViews](OrvaneCommon::EViews eView) { aeViews.push_back(eView); });
        TimeStuff::bUseFakeTime = true;
        TimeStuff::stFakeTime = {1000, 0};
        QTest::keyClick(&rclView, Qt::Key_Up);
        QTest::keyClick(&rclView, Qt::Key_Down);
        // Auto-repeated keys zoom only once the clock has moved on.
        QKeyEvent clRepeat(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier, QString(), true);
        QCoreApplication::sendEvent(&rclView, &clRepeat);
        TimeStuff::stFakeTime = {1000, 1};
        QCoreApplication::sendEvent(&rclView, &clRepeat);
        QTest::keyClick(&rclView, Qt::Key_Home);
        TimeStuff::bUseFakeTime = false;
        EXPECT_EQ(clRec.clNames(QStringList{"ZoomIn", "ZoomOut", "ChangeView"}),
                  (QStringList{"ZoomIn", "ZoomOut", "ZoomIn", "ChangeView(OrvaneCommon::EViews)"}));
        EXPECT_EQ(aeViews, std::vector<OrvaneCommon::EViews>{OrvaneCommon::MatrixMenuView});
    });
}

// ---- the five screen variants ----------------------------------------------------------------

TEST(FieldReview, TheScreenAtTheFiveVariants)
{
    for (int iVariant = 0; iVariant < 5; ++iVariant) {
        SCOPED_TRACE(PC_VARIANTS[iVariant]);
        vExpectInChild([iVariant] {
            vOptions({"--use-qt-mv"});
            CBarsRig clRig;
            vSetVariant(iVariant);
            clRig.vSetScreen(GuiHelpers::eGetScreenType());
            CMapDriverShell clShell;
            CMVDriver::vSetShell(&clShell);
            const double s = GuiHelpers::fGetScaleFactor();
            CFieldReviewGui clView(clRig.pclScreen());
            clView.setGeometry(QRect(QPoint(0, 0), GuiHelpers::clGetScaledSize(2)));
            clView.show();
            clView.pclGetFieldView()->pclGetControl()->vSetDelayInRenderLoop(-1);
            clRig.vDriveNorth(E0, 30);
            emit clSignaller().Velocity(D_SPEED, M_PI / 2.0); // the course, counter-clockwise from east: north
            clView.vRefreshButtons(); // as the last GGA does
            clView.pclGetFieldView()->vZoomExtents();
            clRig.vAdvanceMs(100);
            const QImage clImage = clView.grab().toImage();
            EXPECT_EQ(clImage.size(), GuiHelpers::clGetScaledSize(2));
            EXPECT_TRUE(clImage.save(clPicturesDir() + "/field-review-" + PC_VARIANTS[iVariant] + ".png", "PNG"));
            auto iAt = [s](int i) { return static_cast<int>(i * s); };
            EXPECT_EQ(clView.pclGetLeftBar()->geometry(), QRect(0, iAt(60), iAt(50), iAt(180)));
            EXPECT_EQ(clView.pclGetRightBar()->geometry(), QRect(iAt(270), iAt(60), iAt(50), iAt(180)));
            EXPECT_EQ(clView.pclGetFieldView()->geometry(), QRect(0, iAt(60), iAt(320), iAt(180)));
            CMVDriver::vSetShell(nullptr);
        });
    }
}

} // namespace
