// The map driver's lines from a real console model: the field boundary sent
// to the layers from the model's boundary set, and the guide lines that the
// draw step asks of the model for the ground the view shows. Each scenario
// runs in a child process (the driver's origin is process-wide).
#include "mapview/MVBaseView.h"

#include "fielddata/BoundaryObjectSet.h"
#include "fielddata/PolygonBoundary.h"

#include "ChildTest.h"
#include "DriverRig.h"
#include "GuidanceDrive.h"
#include "PlanView.h"
#include "UtmFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace TestSupport;

::testing::Environment* const g_pclFrame = ::testing::AddGlobalTestEnvironment(new CUtmFrame(45.26, 9.16));

CPolygonBoundary* pclBoundary(const std::vector<xy>& astVertices)
{
    auto* pcl = new CPolygonBoundary;
    for (const xy& st : astVertices) {
        CPosition cl(st.x, st.y, -1, -1);
        pcl->vAddElement(&cl);
    }
    pcl->vClose(); // repeats the first vertex
    return pcl;
}

TEST(DriverLines, BoundaryOfTheModelIsSentOnlyWithThreeVertices)
{
    const struct {
        const char* pcName;
        std::vector<xy> astVertices;
        bool bSent;
    } ast[] = {
        {"two vertices", {xy(512310.0, 5012310.0), xy(512350.0, 5012310.0)}, false},
        {"triangle", {xy(512310.0, 5012310.0), xy(512350.0, 5012310.0), xy(512330.0, 5012340.0)}, true},
    };
    for (const auto& rst : ast) {
        vExpectInChild([&rst] {
            SDriverRig st;
            st.clSets.pclBoundaries->vAddElement(pclBoundary(rst.astVertices)); // after the model cleared the set
            emit st.clModel.BoundaryDataSwitched();
            EXPECT_EQ(st.pclHooks->m_iBoundariesCleared, 1) << rst.pcName;
            if (!rst.bSent) {
                EXPECT_TRUE(st.pclHooks->m_astPolygons.empty()) << rst.pcName;
                EXPECT_FALSE(st.clDriver.bHaveOrigin()) << rst.pcName;
                return;
            }
            ASSERT_EQ(st.pclHooks->m_astPolygons.size(), 1u) << rst.pcName;
            EXPECT_EQ(st.pclHooks->m_adOrigins, (std::vector<std::pair<double, double>>{{512300.0, 5012300.0}}));
            const CHookLayer::SPolygon& rstPolygon = st.pclHooks->m_astPolygons[0];
            EXPECT_EQ(rstPolygon.afPoints, (std::vector<float>{10, 10, 50, 10, 30, 40, 10, 10}));
            EXPECT_EQ(rstPolygon.fMinX, 10.0f);
            EXPECT_EQ(rstPolygon.fMinY, 10.0f);
            EXPECT_EQ(rstPolygon.fMaxX, 50.0f);
            EXPECT_EQ(rstPolygon.fMaxY, 40.0f);
            // Cleared while no fix arrives: the layers are told at once.
            emit st.clModel.BoundaryDataCleared();
            EXPECT_EQ(st.pclHooks->m_iBoundariesCleared, 2);
        });
    }
}

// An A-B line marked driving north along easting 512345 from northing
// 5012300 to 5012400; the driver's origin (512300, 5012300) comes from the
// first fix, so the line runs along scene x = 45.
void vMarkLineNorth(SDriverRig& rst, CModelDrive& rclDrive)
{
    for (int i = 0; i < 5; ++i)
        rclDrive.vFix(xy(512345.0, 5012295.0 + i));
    emit rst.clSignaller.Position(rclDrive.clLastFix());
    rst.clModel.vStartAB();
    for (int i = 0; i <= 100; ++i)
        rclDrive.vFix(xy(512345.0, 5012300.0 + i));
    rst.clModel.vFinishAB();
    // Guidance answers for the passes once a fix has been guided on the line.
    for (int i = 101; i <= 103; ++i)
        rclDrive.vFix(xy(512345.0, 5012300.0 + i));
}

// The plan view above (45, 50) showing fHalf metres to each side, bound to
// the driver (declare it before the rig, which unbinds it).
void vLookDown(SDriverRig& rst, CMVBaseView& rclPlan, float fHalf)
{
    rst.clDriver.vSetView(&rclPlan);
    vLookDownOn(rclPlan, 45.0f, 50.0f, fHalf);
    rclPlan.Update();
}

TEST(DriverLines, DrawStepSendsNothingWithoutOriginOrView)
{
    vExpectInChild([] {
        CMVBaseView clPlan(true);
        SDriverRig st;
        vLookDown(st, clPlan, 50.0f);
        st.clDriver.PrepareDraw(); // no origin
        st.clDriver.vSetView(nullptr);
        emit st.clSignaller.GuidelinePointsChanged(true, CPosition(512345.0, 5012345.0, -1, -1), false, CPosition());
        ASSERT_TRUE(st.clDriver.bHaveOrigin());
        st.clDriver.PrepareDraw(); // no view
        EXPECT_EQ(st.pclHooks->m_iGuideLinesCleared, 0);
    });
}

TEST(DriverLines, DrawStepOnlyClearsWithoutAGuideline)
{
    vExpectInChild([] {
        CMVBaseView clPlan(true);
        SDriverRig st;
        CModelDrive clDrive(st.clModel, 5.0, 36000000);
        for (int i = 0; i < 5; ++i) // the vehicle model holds a fix after a few
            clDrive.vFix(xy(512345.0, 5012296.0 + i));
        emit st.clSignaller.Position(clDrive.clLastFix());
        ASSERT_TRUE(st.clDriver.bHaveOrigin());
        ASSERT_FALSE(st.clModel.bHaveGuideline());
        vLookDown(st, clPlan, 50.0f);
        st.clDriver.PrepareDraw();
        EXPECT_EQ(st.pclHooks->m_iGuideLinesCleared, 1);
        EXPECT_TRUE(st.pclHooks->m_astGuides.empty());
    });
}

// The neighbouring passes only within 500 m of camera distance: a plan view
// of half side h looks down from h / tan(22.5 degrees), 2.414 h.
TEST(DriverLines, DrawStepSendsThePassesOfTheVisibleGround)
{
    const struct {
        float fHalf;
        std::vector<int> aiPasses;
    } ast[] = {{60.0f, {0, -1, 1}}, {200.0f, {0, -1, 1}}, {210.0f, {0}}};
    for (const auto& rst : ast) {
        vExpectInChild([&rst] {
            CMVBaseView clPlan(true);
            SDriverRig st;
            CModelDrive clDrive(st.clModel, 5.0, 36000000);
            vMarkLineNorth(st, clDrive);
            ASSERT_TRUE(st.clModel.bHaveGuideline());
            vLookDown(st, clPlan, rst.fHalf);
            ASSERT_EQ(clPlan.GetDistance() <= 500.0f, rst.aiPasses.size() == 3u) << clPlan.GetDistance();
            st.clDriver.PrepareDraw();
            EXPECT_EQ(st.pclHooks->m_iGuideLinesCleared, 1);
            std::vector<int> aiPasses;
            for (const CHookLayer::SGuide& rstGuide : st.pclHooks->m_astGuides)
                aiPasses.push_back(rstGuide.iPass);
            ASSERT_EQ(aiPasses, rst.aiPasses) << "half side " << rst.fHalf;

            const float fSwath = static_cast<float>(st.clModel.dGetSwathWidth());
            float fSide = 0.0f; // the side of pass -1
            for (const CHookLayer::SGuide& rstGuide : st.pclHooks->m_astGuides) {
                const std::vector<float>& af = rstGuide.afPoints;
                ASSERT_GE(af.size(), 4u);
                ASSERT_EQ(af.size() % 2, 0u);
                float fMinY = af[1], fMaxY = af[1];
                for (size_t ui = 0; ui < af.size(); ui += 2) {
                    // Each pass is a line north, one swath width from the next.
                    EXPECT_NEAR(std::fabs(af[ui] - 45.0f), std::abs(rstGuide.iPass) * fSwath, 0.01f)
                        << "pass " << rstGuide.iPass;
                    fMinY = std::min(fMinY, af[ui + 1]);
                    fMaxY = std::max(fMaxY, af[ui + 1]);
                }
                if (rstGuide.iPass == -1)
                    fSide = af[0] - 45.0f;
                if (rstGuide.iPass == 1) {
                    EXPECT_LT(fSide * (af[0] - 45.0f), 0.0f) << "passes -1 and +1 on opposite sides";
                }
                // It spans the visible ground and stays within the window around it.
                EXPECT_LE(fMinY, 50.0f - rst.fHalf);
                EXPECT_GE(fMaxY, 50.0f + rst.fHalf);
                EXPECT_GE(fMinY, 50.0f - 4.0f * rst.fHalf);
                EXPECT_LE(fMaxY, 50.0f + 4.0f * rst.fHalf);
            }
            // Every draw step clears and sends again.
            st.clDriver.PrepareDraw();
            EXPECT_EQ(st.pclHooks->m_iGuideLinesCleared, 2);
            EXPECT_EQ(st.pclHooks->m_astGuides.size(), 2 * rst.aiPasses.size());
        });
    }
}

// A curved A-B line in a U: 100 m north along easting 512345, a half turn
// of radius 20 m to the east, 100 m south along 512385. The window the view
// asks for holds the two legs but not the turn: pass 0 comes as one polyline
// per leg, each a chain of joined segments without repeated points.
TEST(DriverLines, CurveLeavingTheWindowComesAsOnePolylinePerPiece)
{
    vExpectInChild([] {
        CMVBaseView clPlan(true);
        SDriverRig st;
        st.clModel.vSetGuidancePattern(Guidance::I_PATTERN_CURVE_AB);
        CModelDrive clDrive(st.clModel, 5.0, 36000000);
        for (int i = 0; i < 5; ++i)
            clDrive.vFix(xy(512345.0, 5012295.0 + i));
        emit st.clSignaller.Position(clDrive.clLastFix());
        CDrivePath clPath(xy(512345.0, 5012300.0), 0.0);
        clPath.vStraight(100.0, 0);
        clPath.vTurn(20.0, D_PI, 1);
        clPath.vStraight(100.0, 2);
        st.clModel.vStartAB();
        for (double d = 0.0; d <= clPath.dLength(); d += 1.0)
            clDrive.vFix(clPath.stAt(d).stPoint);
        st.clModel.vFinishAB();
        for (int i = 1; i <= 3; ++i) // guided on the line, going on south
            clDrive.vFix(xy(512385.0, 5012300.0 - i));
        ASSERT_TRUE(st.clModel.bHaveGuideline());

        st.clDriver.vSetView(&clPlan);
        vLookDownOn(clPlan, 65.0f, 50.0f, 30.0f); // x 35 .. 95, y 20 .. 80
        clPlan.Update();
        st.clDriver.PrepareDraw();
        std::vector<const CHookLayer::SGuide*> apstPass0;
        for (const CHookLayer::SGuide& rst : st.pclHooks->m_astGuides)
            if (rst.iPass == 0)
                apstPass0.push_back(&rst);
        ASSERT_EQ(apstPass0.size(), 2u);
        for (const CHookLayer::SGuide* pst : apstPass0) {
            // Segments that join make one chain: each point once.
            const std::vector<float>& af = pst->afPoints;
            ASSERT_GE(af.size(), 6u) << "a chain of at least two segments";
            for (size_t ui = 2; ui < af.size(); ui += 2) {
                EXPECT_FALSE(af[ui] == af[ui - 2] && af[ui + 1] == af[ui - 1]) << "a point sent twice";
            }
        }
        EXPECT_NE(apstPass0[0]->afPoints[0] < 65.0f, apstPass0[1]->afPoints[0] < 65.0f) << "one for each leg";
    });
}

} // namespace
