// The run screens' two bars, offscreen on the kit's manual time source: the
// guidance bar's centre, speed, swath and area as a driven console model
// gives them, its refresh limit and alternation; the status bar's icons, its
// blink cycle, its place and its slide; both bars at the five screen
// variants; and a simulated drive past both bars from no fix to a closed
// boundary and a GPS loss. Each test runs in a forked child; pictures go to
// build/<tree>/pictures/console.
#include "BarsRig.h"
#include "ChildTest.h"
#include "StandIns.h"
#include "UtmFrame.h"

#include "console/GuidanceArbitrator.h"
#include "console/GuidanceBarWidget.h"
#include "console/StatusBarWidget.h"
#include "fielddata/GuidelineBase.h"
#include "guikit/FormWidget.h"
#include "guikit/PopupMessage.h"
#include "model/OrvaneConfigData.h"
#include "notifiers/GPSNotifier.h"
#include "providers/SwmProvider.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace TestSupport;
using namespace BarsTest;
using GuidanceArbitrator::CGuidanceArbitrator;
using GuidanceArbitrator::CGuidanceModes;

::testing::Environment* const s_pclFrame = ::testing::AddGlobalTestEnvironment(new CUtmFrame(50.0, 8.5));

QString clImage(const char* pcName) { return QStringLiteral(":/images/%1.svg").arg(QLatin1String(pcName)); }

const QString CL_LEFT = clImage("guide_arrow_left");
const QString CL_RIGHT = clImage("guide_arrow_right");
const QString CL_BLANK = clImage("blank");

// The console's settings the bars read: metric, a 0.1 m on-line band.
void vSettings()
{
    COrvaneConfigData& rcl = OrvaneConfigData::clCfg();
    rcl.vSetMetric(true);
    rcl.vSetDriveSensitivity(0.1f);
}

// An A-B line northwards along the easting E0, 30 m long, with the vehicle
// at its B end heading north; the easting at which the engine guides along
// it (it sits a few centimetres off the driven one).
double dMarkNorthLine(CBarsRig& rclRig)
{
    rclRig.vDriveNorth(E0, 5);
    rclRig.rclModel().vStartAB();
    rclRig.vDriveNorth(E0, 100);
    rclRig.rclModel().vFinishAB();
    EXPECT_TRUE(rclRig.rclModel().bHaveGuideline());
    rclRig.vDriveNorth(E0, 10);
    double dParallel = 0.0, dDistance = 0.0;
    CGuidelineBase::EDirection eDirection = CGuidelineBase::OnLine;
    bool bOnApplied = false;
    EXPECT_TRUE(rclRig.rclModel().bGetGuidanceState(&dParallel, &dDistance, &eDirection, &bOnApplied));
    return eDirection == CGuidelineBase::MoveToLeft ? E0 - dDistance : E0 + dDistance;
}

// A refresh of the bar's centre as a changed line asks for it.
void vForceCentre() { emit clSignaller().LineMoved(); }

struct SCentre {
    QString clText, clLeft, clRight;
};

SCentre stCentre(const CGuidanceBarWidget& rclBar)
{
    return {rclBar.pclGetCrossTrackLabel()->text(), rclBar.clGetLeftArrow(), rclBar.clGetRightArrow()};
}

void vExpectCentre(const CGuidanceBarWidget& rclBar, const SCentre& stWanted, const std::string& strCase)
{
    const SCentre st = stCentre(rclBar);
    EXPECT_EQ(st.clText, stWanted.clText) << strCase;
    EXPECT_EQ(st.clLeft, stWanted.clLeft) << strCase;
    EXPECT_EQ(st.clRight, stWanted.clRight) << strCase;
}

TEST(GuidanceBar, CentreTextsAndArrowsFollowTheDrivenModel)
{
    vExpectInChild([] {
        CBarsRig clRig;
        vSettings();
        clRig.rclModel().vSetSwathWidth(30.0); // line 0 is the nearest out to 15 m
        CGuidanceBarWidget clBar(clRig.pclScreen());
        clBar.setGeometry(0, 0, 320, 60);
        clBar.show();
        EXPECT_EQ(clBar.pclGetCrossTrackLabel()->text(), QString("No GPS")); // no fix yet
        clRig.vDriveNorth(E0, 5);
        EXPECT_EQ(clBar.pclGetCrossTrackLabel()->text(), QString("Mark A"));
        clRig.rclModel().vStartAB(); // the A point: the bar is told at once
        EXPECT_EQ(clBar.pclGetCrossTrackLabel()->text(), QString("Mark B"));
        clRig.rclModel().vAbortMarkGuideline();
        const double dLine = dMarkNorthLine(clRig);

        // Right of the line the arrow says left, and the other way; inside the band both point inward.
        const struct {
            double dOffset; // m east of the line
            bool bMetric;
            SCentre stWanted;
        } AST[] = {
            {0.04, true, {"0.0", CL_RIGHT, CL_LEFT}}, {12.3, true, {"12", CL_LEFT, CL_BLANK}},
            {9.87, true, {"9.9", CL_LEFT, CL_BLANK}}, {-3.0, false, {"9.8", CL_BLANK, CL_RIGHT}},
        };
        for (const auto& rst : AST) {
            const std::string strCase = std::to_string(rst.dOffset) + " m";
            OrvaneConfigData::clCfg().vSetMetric(rst.bMetric);
            clRig.vEaseTo(dLine + rst.dOffset, 30);
            clRig.vAdvanceMs(500);
            clRig.vDriveNorth(dLine + rst.dOffset, 1); // the next unforced refresh
            vExpectCentre(clBar, rst.stWanted, strCase);
        }
        OrvaneConfigData::clCfg().vSetMetric(true);

        // Fix intervals: not acceptable from 450 ms, "Slow GPS" only above it.
        clRig.vAdvanceMs(500);
        clRig.vFixWith(4, 450);
        EXPECT_EQ(clBar.pclGetCrossTrackLabel()->text(), QString("3.0")); // the last text stays (metric again)
        clRig.vAdvanceMs(500);
        clRig.vFixWith(4, 451);
        vExpectCentre(clBar, {"Slow GPS", "", ""}, "451 ms");
        clRig.vAdvanceMs(500);
        clRig.vDriveNorth(dLine - 3.0, 1); // acceptable again: the line, though the distance is the cached one
        vExpectCentre(clBar, {"3.0", CL_BLANK, CL_RIGHT}, "after the slow fix");

        // Guidance mode 0: nothing; the loss: "No GPS" without arrows.
        CGuidanceArbitrator::pclGetInstance()->vSetGuidanceMode(CGuidanceModes::I_GUIDANCE_NONE);
        vForceCentre();
        vExpectCentre(clBar, {"", "", ""}, "mode 0");
        CGuidanceArbitrator::pclGetInstance()->vSetGuidanceMode(CGuidanceModes::I_GUIDANCE_LINE);
        emit GPSNotifier::clGPSNotifier().LostGGA();
        vExpectCentre(clBar, {"No GPS", "", ""}, "lost");
        clRig.vAdvanceMs(500);
        clRig.vDriveNorth(dLine - 3.0, 1);
        vExpectCentre(clBar, {"3.0", CL_BLANK, CL_RIGHT}, "after the loss");
    });
}

TEST(GuidanceBar, ReturnPointDistancesInBothUnits)
{
    vExpectInChild([] {
        CBarsRig clRig;
        vSettings();
        CGuidanceBarWidget clBar(clRig.pclScreen());
        clBar.setGeometry(0, 0, 320, 60);
        clBar.show();
        // One fix: the GPS is acceptable, the vehicle model holds no position yet.
        clRig.vDriveNorth(E0, 1);
        CGuidanceArbitrator::pclGetInstance()->vSetGuidanceMode(CGuidanceModes::I_GUIDANCE_RETURN_POINT);
        vForceCentre();
        EXPECT_EQ(clBar.pclGetCrossTrackLabel()->text(), QString()); // no return point
        clRig.rclModel().vSetR2P(CPosition(E0, N0 + 100.0, -1, -1));
        vForceCentre();
        vExpectCentre(clBar, {"?", "", ""}, "no vehicle position");

        clRig.vDriveNorth(E0, 20);
        const CVehicle& rclVehicle = clRig.rclModel().clGetVehicle();
        const struct {
            double dDistance;
            bool bMetric;
            const char* pcText;
        } AST[] = {
            {1500.0, true, "1.5km"}, {1500.0, false, "0.9mi"}, {0.5, true, "0.5m"},
            {1.7, true, "2m"},       {100.0, false, "328ft"},
        };
        for (const auto& rst : AST) {
            OrvaneConfigData::clCfg().vSetMetric(rst.bMetric);
            clRig.rclModel().vSetR2P(CPosition(rclVehicle.dEast, rclVehicle.dNorth + rst.dDistance, -1, -1));
            vForceCentre();
            vExpectCentre(clBar, {rst.pcText, "", ""}, rst.pcText);
        }
    });
}

TEST(GuidanceBar, SpeedSwathAreaRefreshLimitAndUnits)
{
    vExpectInChild([] {
        CBarsRig clRig;
        vSettings();
        clRig.rclModel().vSetSwathWidth(30.0);
        CGuidanceBarWidget clBar(clRig.pclScreen());
        clBar.setGeometry(0, 0, 320, 60);
        clBar.show();
        clRig.vAdvanceMs(10); // the first refresh after construction
        clRig.vAdvanceMs(500);
        clRig.vDriveNorth(E0, 1);
        EXPECT_EQ(clBar.pclGetSpeedLabel()->text(), QString("10.8"));
        EXPECT_EQ(clBar.pclGetSpeedUnitLabel()->text(), QString("km/h"));
        EXPECT_EQ(clBar.pclGetAreaLabel()->text(), QString("0.00"));
        EXPECT_EQ(clBar.pclGetAreaUnitLabel()->text(), QString("ha"));
        clRig.vAdvanceMs(500);
        clRig.vFix(E0, clRig.dNorthing() + 0.01, 0.1); // below DisplaySpeedMin (0.224 m/s)
        EXPECT_EQ(clBar.pclGetSpeedLabel()->text(), QString("0.0"));

        // Two position updates 0.3 s apart redraw once; 0.5 s after the first, again.
        clRig.vAdvanceMs(500);
        const int iBefore = clBar.iGetRefreshCount();
        emit clSignaller().PositionCategory(clRig.rclModel());
        clRig.vAdvanceMs(300);
        emit clSignaller().PositionCategory(clRig.rclModel());
        EXPECT_EQ(clBar.iGetRefreshCount(), iBefore + 1);
        clRig.vAdvanceMs(200);
        emit clSignaller().PositionCategory(clRig.rclModel());
        EXPECT_EQ(clBar.iGetRefreshCount(), iBefore + 2);

        // Swath numbers on passes 3, 0 and -2 of the 30 m line; no plus sign for 0 and below.
        const double dLine = dMarkNorthLine(clRig);
        const struct {
            int iPass;
            const char* pcText;
        } AST[] = {{3, "+3"}, {0, "0"}, {-2, "-2"}};
        for (const auto& rst : AST) {
            clRig.vEaseTo(dLine + 30.0 * rst.iPass, 20, 0.2);
            clRig.vAdvanceMs(500);
            clRig.vDriveNorth(dLine + 30.0 * rst.iPass, 1);
            ASSERT_TRUE(clRig.rclModel().bHaveSwathNumber());
            EXPECT_EQ(clRig.rclModel().iGetSwathNumber(), rst.iPass);
            EXPECT_EQ(clBar.pclGetSwathLabel()->text(), QString(rst.pcText)) << rst.iPass;
        }

        // The alternation: speed 3 s, swath 1.5 s, from the first known swath number on.
        ASSERT_TRUE(clBar.clSwapTimer().bIsActive());
        const int iToSwath = clBar.clSwapTimer().iRemainingMs();
        clRig.vAdvanceMs(iToSwath - 1);
        EXPECT_TRUE(clBar.pclGetSpeedLabel()->isVisible());
        clRig.vAdvanceMs(1);
        EXPECT_TRUE(clBar.pclGetSwathLabel()->isVisible());
        EXPECT_TRUE(clBar.pclGetSwathCaptionLabel()->isVisible());
        EXPECT_FALSE(clBar.pclGetSpeedLabel()->isVisible());
        EXPECT_EQ(clBar.pclGetSwathCaptionLabel()->text(), QString("Swath"));
        clRig.vAdvanceMs(1500);
        EXPECT_TRUE(clBar.pclGetSpeedLabel()->isVisible());
        EXPECT_FALSE(clBar.pclGetSwathLabel()->isVisible());
        clRig.vAdvanceMs(3000);
        EXPECT_TRUE(clBar.pclGetSwathLabel()->isVisible());

        // Metric off: every part at once in the other units.
        OrvaneConfigData::clCfg().vSetMetric(false);
        EXPECT_EQ(clBar.pclGetSpeedUnitLabel()->text(), QString("mph"));
        EXPECT_EQ(clBar.pclGetSpeedLabel()->text(), QString("6.7")); // 3 m/s
        EXPECT_EQ(clBar.pclGetAreaUnitLabel()->text(), QString("acres"));
        EXPECT_EQ(clBar.pclGetCrossTrackLabel()->text(), QString::number(0.0, 'f', 1));
    });
}

// ---- status bar ------------------------------------------------------------------------

using EIcon = CStatusBarWidget::EIcon;

TEST(StatusBar, PlaceSizeAndTheStartingIcons)
{
    vExpectInChild([] {
        CBarsRig clRig;
        CStatusBarWidget clBar(clRig.pclScreen());
        clBar.show();
        EXPECT_EQ(clBar.geometry(), QRect(80, 210, 160, 30));
        for (int i = 0; i < CStatusBarWidget::I_ICONS; ++i)
            EXPECT_EQ(clBar.pclGetIconLabel(static_cast<EIcon>(i))->size(), QSize(26, 26)) << i;
        EXPECT_EQ(clBar.clGetSteadyPicture(CStatusBarWidget::I_ICON_GPS), clImage("status_gps_red"));
        EXPECT_EQ(clBar.clGetSteadyPicture(CStatusBarWidget::I_ICON_STEERING), CL_BLANK);
        EXPECT_EQ(clBar.clGetSteadyPicture(CStatusBarWidget::I_ICON_SWM), CL_BLANK); // no cable, mode 0
        EXPECT_EQ(clBar.clGetSteadyPicture(CStatusBarWidget::I_ICON_BOUNDARY), CL_BLANK);
        EXPECT_EQ(clBar.clGetSteadyPicture(CStatusBarWidget::I_ICON_PATTERN), clImage("status_straight_ab"));

        // Hiding below the screen twice changes nothing the second time; showing brings it home.
        clBar.vHide();
        EXPECT_EQ(clBar.geometry(), QRect(80, 241, 160, 30));
        clBar.vHide();
        EXPECT_EQ(clBar.geometry(), QRect(80, 241, 160, 30));
        clBar.vShow();
        EXPECT_EQ(clBar.geometry(), QRect(80, 210, 160, 30));

        // A slide started by the delay timer: half the bar's height per second, until below the screen.
        QMetaObject::invokeMethod(&clBar, "vSlide");
        EXPECT_EQ(clBar.y(), 210);
        clRig.vAdvanceMs(1000);
        clBar.vSlide();
        EXPECT_EQ(clBar.y(), 225);
    });
}

TEST(StatusBar, AChangeBlinksOldAndNewAndEndsSteadyAlsoWhenHidden)
{
    vExpectInChild([] {
        CBarsRig clRig;
        CStatusBarWidget clBar(clRig.pclScreen());
        clBar.show();
        clRig.vAdvanceMs(3000); // the start's own cycle ends
        ASSERT_FALSE(clBar.clBlinkTimer().bIsActive());
        ASSERT_EQ(clBar.iGetBlinkMask(), 0);
        QSignalSpy clShown(&clBar, &CStatusBarWidget::ShowStatusBar);

        const QString clOld = clImage("status_straight_ab"), clNew = clImage("status_circle_pivot");
        clRig.rclModel().vSetGuidancePattern(Guidance::I_PATTERN_CIRCLE);
        EXPECT_EQ(clShown.count(), 1);
        EXPECT_EQ(clBar.iGetBlinkMask(), 0x02);
        EXPECT_EQ(clBar.clGetShownPicture(CStatusBarWidget::I_ICON_PATTERN), clNew);
        const QString aclTicks[] = {clNew, clOld, clNew, clOld, clNew, clOld, clNew}; // at 350, 700, ... 2450 ms
        for (int i = 0; i < 7; ++i) {
            clRig.vAdvanceMs(350);
            EXPECT_EQ(clBar.clGetShownPicture(CStatusBarWidget::I_ICON_PATTERN), aclTicks[i]) << (i + 1) * 350;
            EXPECT_EQ(clBar.clBlinkTimer().bIsActive(), i < 6) << (i + 1) * 350;
        }
        EXPECT_EQ(clBar.iGetBlinkMask(), 0);

        // Hidden: the ticks go on unseen, and the cycle ends on the steady picture.
        clBar.hide();
        clRig.rclModel().vSetGuidancePattern(Guidance::I_PATTERN_AB);
        clRig.vAdvanceMs(700);
        EXPECT_EQ(clBar.clGetShownPicture(CStatusBarWidget::I_ICON_PATTERN), clOld);
        clRig.vAdvanceMs(1750);
        EXPECT_FALSE(clBar.clBlinkTimer().bIsActive());
        EXPECT_EQ(clBar.clGetShownPicture(CStatusBarWidget::I_ICON_PATTERN), clOld);
        EXPECT_EQ(clBar.clGetSteadyPicture(CStatusBarWidget::I_ICON_PATTERN), clOld);
    });
}

TEST(StatusBar, GpsBoundaryAndSectionControlIcons)
{
    vExpectInChild([] {
        CBarsRig clRig;
        CStatusBarWidget clBar(clRig.pclScreen());
        clBar.show();
        QSignalSpy clShown(&clBar, &CStatusBarWidget::ShowStatusBar);
        const auto clGps = [&] { return clBar.clGetSteadyPicture(CStatusBarWidget::I_ICON_GPS); };

        // Quality 4, 5, 4: green each time, yet each change counts.
        clRig.vFixWith(4, 100);
        EXPECT_EQ(clGps(), clImage("status_gps_green"));
        for (int iQuality : {5, 4}) {
            clShown.clear();
            clRig.vAdvanceMs(3000);
            clRig.vFixWith(iQuality, 100);
            EXPECT_EQ(clShown.count(), 1) << iQuality;
            EXPECT_EQ(clBar.iGetBlinkMask() & 0x10, 0x10) << iQuality;
        }
        // 5 fixes a second, then 10: told, no picture changes.
        clRig.vFixWith(4, 200);
        clRig.vAdvanceMs(3000);
        clShown.clear();
        clRig.vFixWith(4, 100);
        EXPECT_EQ(clShown.count(), 1);
        EXPECT_EQ(clBar.iGetBlinkMask(), 0);
        // An interval of 0 is rate 0 (no division).
        clRig.vFixWith(4, 0);
        EXPECT_EQ(clGps(), clImage("status_gps_green"));

        // The loss once: red, the boundary blank; a second loss changes nothing.
        clShown.clear();
        emit GPSNotifier::clGPSNotifier().LostGGA();
        EXPECT_EQ(clShown.count(), 1);
        EXPECT_EQ(clGps(), clImage("status_gps_red"));
        emit GPSNotifier::clGPSNotifier().LostGGA();
        EXPECT_EQ(clShown.count(), 1);
        // With a fix: quality 1 yellow, then 0 (a fix the receiver calls invalid) red.
        clRig.vFixWith(1, 100);
        EXPECT_EQ(clGps(), clImage("status_gps_yellow"));
        clRig.vFixWith(0, 100);
        EXPECT_EQ(clGps(), clImage("status_gps_red"));

        // Section control: no cable and mode 0 blank; the cable red; then by mode.
        const auto clSwm = [&] { return clBar.clGetSteadyPicture(CStatusBarWidget::I_ICON_SWM); };
        EXPECT_EQ(clSwm(), CL_BLANK);
        emit SwmProvider::clSwmProvider().HaveDeviceRxd(false, 0);
        EXPECT_EQ(clSwm(), CL_BLANK);
        emit SwmProvider::clSwmProvider().HaveDeviceRxd(true, 6);
        EXPECT_EQ(clSwm(), clImage("status_swm_red"));
        const struct {
            CModel::ESWMMode eMode;
            const char* pcPicture;
        } AST[] = {{CModel::I_SWM_MODE_AUTO, "status_swm_green"},
                   {CModel::I_SWM_MODE_ON, "status_swm_yellow"},
                   {CModel::I_SWM_MODE_OFF, "status_swm_red"}};
        for (const auto& rst : AST) {
            clRig.rclModel().vSetSwmMode(rst.eMode);
            EXPECT_EQ(clSwm(), clImage(rst.pcPicture)) << rst.eMode;
        }

        // Steering: bit 0 of the module's status.
        bool bOld = false, bNew = false;
        clRig.rclModel().vSetAutoSteerStatus(0x01, &bOld, &bNew);
        EXPECT_EQ(clBar.clGetSteadyPicture(CStatusBarWidget::I_ICON_STEERING), clImage("status_steer_wheel"));
        clRig.rclModel().vSetAutoSteerStatus(0x00, &bOld, &bNew);
        EXPECT_EQ(clBar.clGetSteadyPicture(CStatusBarWidget::I_ICON_STEERING), CL_BLANK);
    });
}

// ---- the guidance bar and the status bar on every screen --------------------------------------

TEST(RunBars, BothBarsAtTheFiveVariants)
{
    for (int iVariant = 0; iVariant < 5; ++iVariant) {
        SCOPED_TRACE(PC_VARIANTS[iVariant]);
        vExpectInChild([iVariant] {
            CBarsRig clRig;
            vSettings();
            vSetVariant(iVariant);
            clRig.vSetScreen(GuiHelpers::eGetScreenType());
            const double s = GuiHelpers::fGetScaleFactor();
            CGuidanceBarWidget clGuidance(clRig.pclScreen());
            clGuidance.setGeometry(QRect(QPoint(0, 0), GuiHelpers::clGetScaledSize(9)));
            clGuidance.show();
            CStatusBarWidget clStatus(clRig.pclScreen());
            clStatus.show();
            const double dLine = dMarkNorthLine(clRig);
            clRig.vEaseTo(dLine + 1.2, 20);
            clRig.vAdvanceMs(3000);

            const QString clVariant = QLatin1String(PC_VARIANTS[iVariant]);
            const QImage clScreen = clRig.pclScreen()->grab().toImage();
            clScreen.save(clPicturesDir() + "/run_bars_" + clVariant + ".png", "PNG");
            const QImage clBar = clGuidance.grab().toImage();
            EXPECT_EQ(clBar.size(), QSize(static_cast<int>(320 * s), static_cast<int>(60 * s)));
            EXPECT_EQ(clStatus.geometry(), QRect(QPoint(static_cast<int>(80 * s), static_cast<int>(210 * s)),
                                                 QSize(static_cast<int>(160 * s), static_cast<int>(30 * s))));
            // The bar's background (the style sheet's gradient, light at the bottom) and
            // the status strip's picture behind its icons.
            EXPECT_GT(qBlue(clBar.pixel(2, clBar.height() - 2)), 200);
            EXPECT_NE(clScreen.pixel(clStatus.x() + static_cast<int>(4 * s), clStatus.y() + clStatus.height() / 2),
                      clScreen.pixel(clStatus.x() - static_cast<int>(4 * s), clStatus.y() + clStatus.height() / 2));
            EXPECT_EQ(clGuidance.pclGetCrossTrackLabel()->text(), QString("1.2"));
            EXPECT_EQ(clGuidance.clGetLeftArrow(), CL_LEFT);
        });
    }
}

// ---- a drive past both bars ------------------------------------------------------------------

TEST(RunBars, ADriveFromNoFixToAClosedBoundaryAndALoss)
{
    vExpectInChild([] {
        CBarsRig clRig(GuiHelpers::Vga);
        vSettings();
        clRig.rclModel().vSetSwathWidth(12.0);
        clSignaller().vSetBoomSections({4.0f, 4.0f, 4.0f}); // a section change drops the line: first
        CGuidanceBarWidget clGuidance(clRig.pclScreen());
        clGuidance.setGeometry(QRect(QPoint(0, 0), GuiHelpers::clGetScaledSize(9)));
        clGuidance.show();
        CStatusBarWidget clStatus(clRig.pclScreen());
        clStatus.show();
        CGuidanceArbitrator* pclRules = CGuidanceArbitrator::pclGetInstance();
        int iStep = 0;
        const auto vGrab = [&](const char* pcWhat) {
            CBarsRig::vKeepPicture(clRig.pclScreen(), QStringLiteral("run_bars_drive_%1_%2")
                                                           .arg(++iStep, 2, 10, QLatin1Char('0'))
                                                           .arg(QLatin1String(pcWhat)));
        };
        const auto clText = [&] { return clGuidance.pclGetCrossTrackLabel()->text(); };
        const auto clGps = [&] { return clStatus.clGetSteadyPicture(CStatusBarWidget::I_ICON_GPS); };

        // No fix: no GPS, red.
        clRig.vAdvanceMs(10);
        EXPECT_EQ(clText(), QString("No GPS"));
        EXPECT_EQ(clGps(), clImage("status_gps_red"));
        vGrab("no_fix");

        // Fixes: "Mark A"; A marked; Mark B enabled 10 m on; B marked.
        clRig.vDriveNorth(E0, 10);
        EXPECT_EQ(clText(), QString("Mark A"));
        EXPECT_EQ(clGps(), clImage("status_gps_green"));
        vGrab("mark_a");
        clRig.rclModel().vStartAB();
        EXPECT_EQ(clText(), QString("Mark B"));
        EXPECT_TRUE(pclRules->bShowMarkB());
        int iFixes = 0;
        while (pclRules->bDisableMarkB() && iFixes++ < 100)
            clRig.vDriveNorth(E0, 1);
        EXPECT_NEAR(clRig.dNorthing() - clRig.rclModel().clStartOfLine().dNorthing, 10.0, 0.31);
        vGrab("mark_b_enabled");
        clRig.vDriveNorth(E0, 200);
        clRig.rclModel().vFinishAB();
        clRig.vDriveNorth(E0, 10);
        vGrab("line");

        // Sections on: the area grows; offset passes: the value and the arrows follow the model.
        clRig.rclModel().vSetSwmMode(CModel::I_SWM_MODE_ON);
        double dArea = clRig.rclModel().dGetAppliedArea();
        for (double dOffset : {1.5, 12.0 - 2.5, 24.0 + 0.8}) {
            clRig.vEaseTo(E0 + dOffset, 40, 0.2);
            clRig.vAdvanceMs(500);
            clRig.vDriveNorth(E0 + dOffset, 1);
            double dParallel = 0.0, dDistance = 0.0;
            CGuidelineBase::EDirection eDirection = CGuidelineBase::OnLine;
            bool bOnApplied = false;
            ASSERT_TRUE(clRig.rclModel().bGetGuidanceState(&dParallel, &dDistance, &eDirection, &bOnApplied));
            EXPECT_EQ(clText(), QStringLiteral("%L1").arg(dDistance, 0, 'f', 1)) << dOffset;
            EXPECT_EQ(clGuidance.clGetLeftArrow(), eDirection == CGuidelineBase::MoveToLeft ? CL_LEFT : CL_BLANK);
            EXPECT_EQ(clGuidance.clGetRightArrow(), eDirection == CGuidelineBase::MoveToLeft ? CL_BLANK : CL_RIGHT);
            EXPECT_EQ(clGuidance.pclGetSwathLabel()->text(),
                      QString::number(clRig.rclModel().iGetSwathNumber()).prepend(
                          clRig.rclModel().iGetSwathNumber() > 0 ? "+" : ""));
            EXPECT_GT(clRig.rclModel().dGetAppliedArea(), dArea) << dOffset;
            dArea = clRig.rclModel().dGetAppliedArea();
            EXPECT_EQ(clGuidance.pclGetAreaLabel()->text(), QStringLiteral("%L1").arg(dArea * 0.0001, 0, 'f', 2));
            vGrab("pass");
        }
        // The swath number and the speed take turns.
        const bool bSwathFirst = clGuidance.pclGetSwathLabel()->isVisible();
        clRig.vAdvanceMs(3000);
        EXPECT_NE(clGuidance.pclGetSwathLabel()->isVisible(), bSwathFirst);
        vGrab("alternation");

        // A boundary driven round a 60 m x 40 m field closes itself, with the model's area.
        clRig.rclModel().vSetSwmMode(CModel::I_SWM_MODE_OFF);
        pclRules->vMarkBoundary();
        ASSERT_TRUE(clRig.rclModel().bBoundaryCollectionActive());
        ASSERT_TRUE(clRig.bDriveRound(40.0, 60.0));
        ASSERT_TRUE(clRig.rclModel().bHaveBoundary());
        clRig.vAdvanceMs(1000);
        auto* pclPopup = dynamic_cast<CPopupMessage*>(COverlayManager::pclGetInstance()->pclGetShownOverlay());
        ASSERT_NE(pclPopup, nullptr);
        EXPECT_EQ(pclPopup->pclGetFormWidget()->clGetText(),
                  CGuidanceArbitrator::clBoundedAreaText(clRig.rclModel().dGetBoundaryArea(), true));
        EXPECT_EQ(clStatus.clGetSteadyPicture(CStatusBarWidget::I_ICON_BOUNDARY), clImage("status_in_bounds"));
        vGrab("boundary_closed");
        COverlayManager::pclGetInstance()->vCloseOverlayNow(pclPopup);

        // The notifier's loss: "No GPS", the GPS icon blinking to red.
        clRig.vAdvanceMs(3000);
        emit GPSNotifier::clGPSNotifier().LostGGA();
        EXPECT_EQ(clText(), QString("No GPS"));
        EXPECT_EQ(clGps(), clImage("status_gps_red"));
        EXPECT_EQ(clStatus.clGetSteadyPicture(CStatusBarWidget::I_ICON_BOUNDARY), CL_BLANK);
        EXPECT_EQ(clStatus.iGetBlinkMask() & 0x10, 0x10);
        vGrab("lost");
        clRig.vAdvanceMs(700);
        EXPECT_EQ(clStatus.clGetShownPicture(CStatusBarWidget::I_ICON_GPS), clImage("status_gps_green"));
        vGrab("lost_blink");
    });
}

// ---- the V1 receiver family ------------------------------------------------------------------

TEST(StatusBar, UncorrectedOnlyWithAV1ReceiverShowsOrange)
{
    rclProcessBoardRoot();
    CBoardSim clSim;
    ASSERT_TRUE(clSim.bReady());
    for (const char* pcType : {"6", "3"}) {
        ASSERT_EQ(CBoardSim::strCommand(std::string("set gps.receiver_type ") + pcType), "ok");
        vExpectInChild([pcType] {
            CBarsRig clRig;
            OrvaneConfigData::clCfg().vSetGpsRequirement(KSFamilyCommon::GpsUncorrectedOnly);
            CStatusBarWidget clBar(clRig.pclScreen());
            clRig.vFixWith(4, 100);
            EXPECT_EQ(clBar.clGetSteadyPicture(CStatusBarWidget::I_ICON_GPS),
                      clImage(std::string(pcType) == "6" ? "status_gps_orange" : "status_gps_green"))
                << "receiver type " << pcType;
        });
    }
}

} // namespace
