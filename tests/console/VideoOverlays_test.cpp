// The guidance drawn over the camera picture: the guideline widget's camera,
// its rebuild rules and projection, and the turn indicator's gating,
// smoothing and sizes. Each test in a forked child on the bars' rig (the
// signaller, the settings and the UTM frame are process-wide).
#include "console/GOVGuidelineWidget.h"
#include "console/GOVTurnIndicatorWidget.h"

#include "fielddata/GuidelineBase.h"
#include "geometry/Constants.h"

#include "BarsRig.h"
#include "ChildTest.h"
#include "UtmFrame.h"

#include <QSignalSpy>

#include <cmath>
#include <vector>

using namespace BarsTest;
using TestSupport::vExpectInChild;
using VideoGui::CGOVGuidelineWidget;
using VideoGui::CGOVTurnIndicatorWidget;

namespace {

::testing::Environment* const s_pclFrame =
    ::testing::AddGlobalTestEnvironment(new TestSupport::CUtmFrame(50.0, 8.5));

constexpr double D_RAD_TO_DEG = 180.0 / CompGeom::I_PI;

// An A-B line northwards along the easting E0, marked while driving it; the
// vehicle ends 10 fixes past B, on the line, heading north.
void vMarkNorthLine(CBarsRig& rclRig)
{
    rclRig.vDriveNorth(E0, 5);
    rclRig.rclModel().vStartAB();
    rclRig.vDriveNorth(E0, 100);
    rclRig.rclModel().vFinishAB();
    ASSERT_TRUE(rclRig.rclModel().bHaveGuideline());
    rclRig.vDriveNorth(E0, 10);
}

// A widget of the camera view on the rig's screen, shown.
template <class TWidget>
TWidget* pclShown(CBarsRig& rclRig)
{
    TWidget* pcl = new TWidget(rclRig.pclScreen());
    pcl->setGeometry(QRect(QPoint(0, 0), GuiHelpers::clGetScaledSize(2)));
    pcl->show();
    QCoreApplication::processEvents();
    return pcl;
}

} // namespace

TEST(GuidelineWidget, TiltLevelSetsThePitchAndStopsAtItsEnds)
{
    vExpectInChild([] {
        CBarsRig clRig;
        auto* pcl = pclShown<CGOVGuidelineWidget>(clRig);
        QSignalSpy clSpy(pcl, &CGOVGuidelineWidget::ZoomLevelChanged);
        const struct {
            float fLevel;
            double dPitchDegrees;
        } AST[] = {{0.0f, 70.0}, {0.5f, 90.0}, {1.0f, 110.0}, {-3.0f, 70.0}, {7.0f, 110.0}};
        for (const auto& st : AST) {
            pcl->vSetTiltLevel(st.fLevel);
            EXPECT_NEAR(pcl->clGetCamera().dGetPitch() * D_RAD_TO_DEG, st.dPitchDegrees, 1e-4) << st.fLevel;
        }
        // Every row changed the level (the last two clamped to 0 and 1).
        ASSERT_EQ(clSpy.count(), 5);
        EXPECT_FLOAT_EQ(clSpy.at(3).at(0).toFloat(), 0.0f);
        EXPECT_FLOAT_EQ(clSpy.at(4).at(0).toFloat(), 1.0f);
        clSpy.clear();
        pcl->vRaiseTiltLevel();
        EXPECT_EQ(clSpy.count(), 0) << "raising at 1.0";
        pcl->vSetTiltLevel(0.0f);
        clSpy.clear();
        pcl->vLowerTiltLevel();
        EXPECT_EQ(clSpy.count(), 0) << "lowering at 0.0";
        pcl->vRaiseTiltLevel();
        ASSERT_EQ(clSpy.count(), 1);
        EXPECT_FLOAT_EQ(clSpy.at(0).at(0).toFloat(), 0.02f);
        // Hidden: the level is stored and reported, the camera waits for the showing.
        pcl->hide();
        const double dPitch = pcl->clGetCamera().dGetPitch();
        pcl->vSetTiltLevel(0.5f);
        EXPECT_EQ(clSpy.count(), 2);
        EXPECT_TRUE(pcl->bIsDirty());
        EXPECT_EQ(pcl->clGetCamera().dGetPitch(), dPitch);
        pcl->show();
        EXPECT_NEAR(pcl->clGetCamera().dGetPitch() * D_RAD_TO_DEG, 90.0, 1e-4);
        EXPECT_FALSE(pcl->bIsDirty());
    });
}

TEST(GuidelineWidget, RebuildsOncePerHandledFixAndOnlyForAChange)
{
    vExpectInChild([] {
        CBarsRig clRig;
        auto* pcl = pclShown<CGOVGuidelineWidget>(clRig);
        const long lShown = pcl->lGetRebuilds();
        EXPECT_EQ(lShown, 1) << "the showing rebuilds";
        clRig.vFix(E0, N0);
        EXPECT_EQ(pcl->lGetRebuilds(), lShown + 1);
        // The same position and heading again: no rebuild.
        clRig.vFix(E0, N0);
        EXPECT_EQ(pcl->lGetRebuilds(), lShown + 1);
        emit clSignaller().Velocity(3.0, 0.25);
        emit clSignaller().Velocity(3.0, 0.25);
        emit clRig.rclModel().PositionHandled();
        emit clRig.rclModel().PositionHandled();
        EXPECT_EQ(pcl->lGetRebuilds(), lShown + 2) << "one new heading";
        EXPECT_NEAR(pcl->clGetCamera().dGetYaw(), 2.0 * CompGeom::I_PI - (0.25 + CompGeom::I_HALF_PI), 1e-9);
        OrvaneConfigData::clCfg().vSetTiltAntennaHeight(2.5f);
        emit clRig.rclModel().PositionHandled();
        EXPECT_EQ(pcl->lGetRebuilds(), lShown + 3) << "a new height";
        EXPECT_DOUBLE_EQ(pcl->clGetCamera().dGetHeight(), 2.5);
        // Hidden: changes are only marked.
        pcl->hide();
        clRig.vFix(E0, N0 + 1.0);
        EXPECT_EQ(pcl->lGetRebuilds(), lShown + 3);
        EXPECT_TRUE(pcl->bIsDirty());
    });
}

TEST(GuidelineWidget, DrawsOnlyTheHorizonWithoutGuidance)
{
    vExpectInChild([] {
        CBarsRig clRig;
        auto* pcl = pclShown<CGOVGuidelineWidget>(clRig);
        pcl->vSetTiltLevel(0.8f); // the horizon in the picture
        clRig.vDriveNorth(E0, 10);
        ASSERT_FALSE(clRig.rclModel().bGuidanceActive());
        EXPECT_TRUE(pcl->clGetCurrentLines().isEmpty());
        EXPECT_TRUE(pcl->clGetNeighbourLines().isEmpty());
        const int iHorizon = static_cast<int>(pcl->clGetCamera().dGetHorizonY());
        ASSERT_GT(iHorizon, 0);
        ASSERT_LT(iHorizon, pcl->height());
        QImage cl(pcl->size(), QImage::Format_ARGB32);
        cl.fill(Qt::transparent);
        pcl->render(&cl, QPoint(), QRegion(), QWidget::DrawChildren);
        int iDrawnRows = 0;
        for (int y = 0; y < cl.height(); ++y)
            iDrawnRows += qAlpha(cl.pixel(cl.width() / 2, y)) != 0 ? 1 : 0;
        EXPECT_EQ(iDrawnRows, 1);
        EXPECT_EQ(cl.pixel(cl.width() / 2, iHorizon), qRgb(0, 0, 0));
    });
}

// Lines on the ground lie below the horizon; the current pass runs up the
// middle of the picture with a neighbour on each side. A piece of line
// behind the camera that reached the divide would come out above the
// horizon, mirrored.
TEST(GuidelineWidget, ProjectsTheCurrentPassAndItsNeighboursBelowTheHorizon)
{
    vExpectInChild([] {
        for (float fLevel : {0.0f, 0.5f, 0.9f, 1.0f}) {
            CBarsRig clRig;
            vMarkNorthLine(clRig);
            auto* pcl = pclShown<CGOVGuidelineWidget>(clRig);
            pcl->vSetTiltLevel(fLevel);
            clRig.vDriveNorth(E0, 1);
            const QVector<QLineF>& rclCurrent = pcl->clGetCurrentLines();
            const double dHorizon = pcl->clGetCamera().dGetHorizonY();
            const QRectF clImage(0, 0, pcl->width(), pcl->height());
            for (const QVector<QLineF>* pcl2 : {&rclCurrent, &pcl->clGetNeighbourLines()})
                for (const QLineF& clLine : *pcl2)
                    for (const QPointF& clEnd : {clLine.p1(), clLine.p2()}) {
                        EXPECT_GE(clEnd.y(), dHorizon - 0.5) << fLevel;
                        EXPECT_TRUE(clImage.adjusted(-1, -1, 1, 1).contains(clEnd)) << fLevel;
                    }
            if (fLevel >= 1.0f)
                continue; // looking above the ground: nothing of it in view
            ASSERT_FALSE(rclCurrent.isEmpty()) << fLevel;
            for (const QLineF& clLine : rclCurrent)
                EXPECT_NEAR((clLine.x1() + clLine.x2()) / 2.0, pcl->width() / 2.0, pcl->width() / 10.0) << fLevel;
            int iLeft = 0, iRight = 0;
            for (const QLineF& clLine : pcl->clGetNeighbourLines())
                ((clLine.x1() + clLine.x2()) / 2.0 < pcl->width() / 2.0 ? iLeft : iRight) += 1;
            EXPECT_GT(iLeft, 0) << fLevel;
            EXPECT_GT(iRight, 0) << fLevel;
        }
    });
}

// A ground line from 20 m behind the camera to 60 m ahead, under it: the
// part behind the near plane is cut before the divide, so the line rises
// from the bottom edge towards the horizon instead of a mirrored piece.
TEST(GuidelineWidget, ALineReachingBehindTheCameraIsCutNotMirrored)
{
    vExpectInChild([] {
        CBarsRig clRig;
        auto* pcl = pclShown<CGOVGuidelineWidget>(clRig);
        clRig.vFix(E0, N0);
        emit clSignaller().Velocity(3.0, CompGeom::I_HALF_PI); // north
        emit clRig.rclModel().PositionHandled();
        for (float fLevel : {0.0f, 0.3f, 0.5f, 0.8f}) {
            pcl->vSetTiltLevel(fLevel);
            const CCameraProjection& rclCamera = pcl->clGetCamera();
            const double x = rclCamera.dGetX(), y = rclCamera.dGetY();
            const double dAheadY = rclCamera.pdGetForward()[1] >= 0 ? 1.0 : -1.0;
            QVector<QLineF> clLines;
            pcl->vAppendProjected({line(x, y - 20.0 * dAheadY, x, y + 60.0 * dAheadY)}, clLines);
            ASSERT_EQ(clLines.size(), 1) << fLevel;
            const QLineF& cl = clLines.front();
            EXPECT_NEAR(std::max(cl.y1(), cl.y2()), pcl->height(), 1.5) << fLevel << ": from the bottom edge";
            EXPECT_GE(std::min(cl.y1(), cl.y2()), rclCamera.dGetHorizonY() - 0.5) << fLevel;
            EXPECT_NEAR(cl.x1(), pcl->width() / 2.0, 2.0) << fLevel;
            EXPECT_NEAR(cl.x2(), pcl->width() / 2.0, 2.0) << fLevel;
        }
    });
}

TEST(TurnIndicator, ShowsOnlyTheBaseBarWithoutSpeedVelocityOrGuidance)
{
    vExpectInChild([] {
        CBarsRig clRig;
        clRig.rclModel().vSetLookAhead(2.0);
        auto* pcl = pclShown<CGOVTurnIndicatorWidget>(clRig);
        EXPECT_FALSE(pcl->bIsValid()) << "no velocity known";
        clRig.vDriveNorth(E0, 10);
        EXPECT_FALSE(pcl->bIsValid()) << "no guidance";
        vMarkNorthLine(clRig);
        clRig.vFix(E0 + 1.0, clRig.dNorthing() + 0.3);
        EXPECT_TRUE(pcl->bIsValid());
        clRig.vFix(E0 + 1.0, clRig.dNorthing() + 0.33, 0.3); // 0.3 m/s
        EXPECT_FALSE(pcl->bIsValid()) << "below 0.4 m/s";
        // The base bar alone, the moving one drawn only while valid.
        QImage cl(pcl->size(), QImage::Format_ARGB32);
        cl.fill(Qt::transparent);
        pcl->render(&cl, QPoint(), QRegion(), QWidget::DrawChildren);
        const QPoint clCentre = pcl->clGetCentre();
        EXPECT_NE(qAlpha(cl.pixel(clCentre)), 0);
        EXPECT_EQ(qAlpha(cl.pixel(clCentre.x(), clCentre.y() - pcl->clGetTopSize().height())), 0);
    });
}

// The smoothing from the showing on: V += 0.65 (T - A - V), A += 0.65 V.
TEST(TurnIndicator, SmoothsTowardsAConstantTargetAndClampsAt45Degrees)
{
    vExpectInChild([] {
        CBarsRig clRig;
        clRig.rclModel().vSetLookAhead(2.0);
        vMarkNorthLine(clRig);
        auto* pcl = pclShown<CGOVTurnIndicatorWidget>(clRig);
        const double dOffset = 1.5;
        clRig.vEaseTo(E0 + dOffset, 10, 0.2);
        auto dTarget = [&] {
            double dParallel = 0, dDistance = 0;
            CGuidelineBase::EDirection e = CGuidelineBase::OnLine;
            bool bApplied = false;
            EXPECT_TRUE(clRig.rclModel().bGetGuidanceState(&dParallel, &dDistance, &e, &bApplied));
            if (e == CGuidelineBase::MoveToLeft)
                dDistance = -dDistance;
            return std::atan2(dDistance, D_SPEED * 2.0) * D_RAD_TO_DEG;
        };
        const double T = dTarget();
        ASSERT_GT(std::fabs(T), 10.0);
        pcl->hide();
        pcl->show(); // step 1 at once
        std::vector<double> adAngles{pcl->dGetAngle()};
        for (int i = 0; i < 11; ++i) {
            clRig.vDriveNorth(E0 + dOffset, 1);
            EXPECT_NEAR(dTarget(), T, 1e-9);
            adAngles.push_back(pcl->dGetAngle());
        }
        const double AD_FACTORS[] = {0.4225, 0.8144, 1.0300, 1.0928, 1.0755};
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(adAngles[i], AD_FACTORS[i] * T, 1e-4 * std::fabs(T)) << "fix " << i + 1;
        for (size_t i = 6; i < adAngles.size(); ++i)
            EXPECT_NEAR(adAngles[i], T, 0.01 * std::fabs(T)) << "fix " << i + 1;

        // Beyond 45 degrees: no look-ahead distance left at a walking pace.
        clRig.rclModel().vSetLookAhead(0.1);
        for (int i = 0; i < 25; ++i)
            clRig.vFix(E0 + dOffset, clRig.dNorthing() + 0.3 * (i + 1));
        EXPECT_NEAR(std::fabs(pcl->dGetAngle()), 45.0, 0.05);
        EXPECT_GT(std::fabs(std::atan2(dOffset, D_SPEED * 0.1) * D_RAD_TO_DEG), 45.0);
    });
}

TEST(TurnIndicator, BarSizesAndCentreFollowTheScreen)
{
    vExpectInChild([] {
        const struct {
            GuiHelpers::EScreenType eScreen;
            QSize clTop, clBase;
            QPoint clCentre;
        } AST[] = {{GuiHelpers::QVga, {128, 21}, {96, 16}, {160, 180}},
                   {GuiHelpers::SVga, {320, 53}, {240, 40}, {400, 450}}};
        for (const auto& st : AST) {
            CBarsRig clRig(st.eScreen);
            CGOVTurnIndicatorWidget cl(clRig.pclScreen());
            EXPECT_EQ(cl.clGetTopSize(), st.clTop);
            EXPECT_EQ(cl.clGetBaseSize(), st.clBase);
            EXPECT_EQ(cl.clGetCentre(), st.clCentre);
        }
    });
}
