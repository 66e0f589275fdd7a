// The guideline, A/B point and boundary layers against the recording renderer.
#include "mapview/MVBaseView.h"
#include "mapview/MVLayerABPoints.h"
#include "mapview/MVLayerBoundary.h"
#include "mapview/MVLayerGuideline.h"
#include "mapview/MVSceneEx.h"

#include "LayerRig.h"
#include "PlanView.h"
#include "UtmFrame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The boundary layer hands positions to the line simplifier.
::testing::Environment* const s_pclFrame = ::testing::AddGlobalTestEnvironment(new TestSupport::CUtmFrame(50.0, 8.5));

using TestSupport::CRecordingRenderer;
using TestSupport::SRendererCall;

using TestSupport::afColourOf;
// Copies the sixteen floats of a 4x4 matrix, so that a view matrix can be compared with == against
// the recorded arguments of LoadWorldMatrix. The pointer must address at least sixteen floats.
std::vector<float> afMatrix(const float* pf) { return std::vector<float>(pf, pf + 16); }

// Each test adds one layer to the rig, feeds it through the scene's notifications and compares the
// renderer calls that clDraw() recorded. gtest builds a new fixture for every test, so no layer or
// scene state carries over.
class LineLayers : public ::testing::Test {
protected:
    // Were the two matrices equal, the LoadWorldMatrix checks could not tell which of them a layer
    // loaded.
    void SetUp() override { TestSupport::vLookDownOn(m_clView, 0, 0, 300); } // beyond 100 m: scaled != plain
    template <class L>
    L* pclAdd()
    {
        return m_clRig.pclAdd<L>();
    }
    CRecordingRenderer clDraw(CMVBaseLayer* pclLayer) { return m_clRig.clDraw(pclLayer); }
    TestSupport::CLayerRig m_clRig;
    // The two references bind to members of m_clRig. Members are initialised in order of
    // declaration, so the rig has to stay above them.
    CMVBaseView& m_clView = m_clRig.clView;
    CMVSceneEx& m_clScene = m_clRig.clScene;
};

// Polylines are sorted into three groups by pass number and drawn from group 2 down to group 0, so
// that pass zero ends up on top of its neighbours.
TEST_F(LineLayers, GuidePolylinesGoToTheirPassGroupAndPassZeroIsDrawnLast)
{
    CMVLayerGuideline* pclLines = pclAdd<CMVLayerGuideline>();
    // Fewer than two points are ignored.
    m_clScene.NotifyGuidePolyline(0, {1, 2});
    // The vector holds flat x, y pairs: three floats are one point and a half, still short of the
    // two points a line needs.
    m_clScene.NotifyGuidePolyline(0, {1, 2, 3});
    EXPECT_TRUE(pclLines->GetGroup(0).empty());
    EXPECT_TRUE(clDraw(pclLines).astDraws().empty());

    // The group is the distance from pass zero whatever the side, capped at 2: -1 gives 1, -2
    // gives 2 and 7 gives 2 as well.
    struct {
        int iPass, iGroup;
    } const astPasses[] = {{0, 0}, {-1, 1}, {1, 1}, {2, 2}, {-2, 2}, {7, 2}};
    for (const auto& c : astPasses)
        EXPECT_EQ(CMVLayerGuideline::iGroupOf(c.iPass), c.iGroup) << c.iPass;

    // Cleared first, so that the flag seen afterwards can only come from the polyline.
    m_clScene.SetDirty(false);
    m_clScene.NotifyGuidePolyline(0, {0, 0, 0, 50, 5, 90});
    EXPECT_TRUE(m_clScene.IsDirty());
    // The passes arrive as 0, 1, -2 but are expected as -2, 1, 0 below, which shows that the group
    // and not the arrival decides the drawing order.
    m_clScene.NotifyGuidePolyline(1, {12, 0, 12, 50});
    m_clScene.NotifyGuidePolyline(-2, {-24, 0, -24, 50});
    const CRecordingRenderer clRec = clDraw(pclLines);
    // The projection is loaded once; colour, width, world matrix and vertices are then set again
    // for each of the three lines. The fourth SetLineWidth comes after the last strip.
    EXPECT_EQ(clRec.astrNames(),
              (std::vector<std::string>{"LoadProjectionMatrix", "SetColor", "SetLineWidth", "LoadWorldMatrix",
                                        "SetXYVertexPointer", "DrawLineStrip", "SetColor", "SetLineWidth",
                                        "LoadWorldMatrix", "SetXYVertexPointer", "DrawLineStrip", "SetColor",
                                        "SetLineWidth", "LoadWorldMatrix", "SetXYVertexPointer", "DrawLineStrip",
                                        "SetLineWidth", "CheckForErrors"}));
    // Listed in drawing order. Only pass zero is drawn with the scaled view matrix, the other two
    // with the plain one, and the lines get wider towards pass zero: 1, 2, 3.
    struct {
        std::vector<float> afVertices, afColour;
        float fWidth;
        const float* pfWorld;
    } const astDraws[] = {
        {{-24, 0, -24, 50}, {0.1f, 0.25f, 0.1f}, 1, m_clView.GetViewMatrix()},
        {{12, 0, 12, 50}, {0.2f, 0.125f, 0.0f}, 2, m_clView.GetViewMatrix()},
        {{0, 0, 0, 50, 5, 90}, {0.97f, 0.58f, 0.12f}, 3, m_clView.GetScaledViewMatrix()},
    };
    for (size_t i = 0; i < 3; ++i) {
        const SRendererCall& st = clRec.stCall("DrawLineStrip", i);
        EXPECT_EQ(st.afVertices, astDraws[i].afVertices) << i;
        EXPECT_EQ(afColourOf(st), astDraws[i].afColour) << i;
        EXPECT_EQ(st.fLineWidth, astDraws[i].fWidth) << i;
        EXPECT_EQ(clRec.stCall("LoadWorldMatrix", i).afArgs, afMatrix(astDraws[i].pfWorld)) << i;
    }
    // Index 3 is the call after the last strip. It takes the width from 3 back to 1, so that
    // whatever is drawn next does not inherit the wide line.
    EXPECT_EQ(clRec.stCall("SetLineWidth", 3).afArgs, (std::vector<float>{1}));

    // Clearing has to empty the neighbouring passes too, not just pass zero.
    m_clScene.NotifyGuideLinesCleared();
    for (int g = 0; g < 3; ++g)
        EXPECT_TRUE(pclLines->GetGroup(g).empty());
}

TEST_F(LineLayers, ABPointsDrawAHexagonAtEachValidPoint)
{
    CMVLayerABPoints* pclPoints = pclAdd<CMVLayerABPoints>();
    // Without a valid point the layer makes no renderer call at all, not even for the projection
    // matrix.
    EXPECT_TRUE(clDraw(pclPoints).astCalls.empty());

    // Only B is valid, so one marker is expected, and at B: a layer that ignored the flag would
    // draw a second one at 0, 0.
    m_clScene.NotifyABPoints(false, 0, 0, true, 30, 40);
    CRecordingRenderer clRec = clDraw(pclPoints);
    EXPECT_EQ(clRec.astrNames(),
              (std::vector<std::string>{"LoadProjectionMatrix", "SetXYVertexPointer", "LoadWorldMatrix",
                                        "TranslateWorld", "SetColor", "DrawTriangleFan", "SetColor",
                                        "DrawLineLoop", "CheckForErrors"}));
    // The hexagon's vertices lie around 0, 0 and the world matrix is moved to the point. That is
    // why the vertex pointer is set just once, ahead of the matrix, and serves both the fill and
    // the black outline.
    EXPECT_EQ(clRec.stCall("TranslateWorld").afArgs, (std::vector<float>{30, 40}));
    EXPECT_EQ(afColourOf(clRec.stCall("DrawTriangleFan")), (std::vector<float>{0, 0.7f, 0.3f}));
    EXPECT_EQ(afColourOf(clRec.stCall("DrawLineLoop")), (std::vector<float>{0, 0, 0}));
    // A hexagon of radius 2 from angle 0.
    const std::vector<float>& af = clRec.stCall("DrawTriangleFan").afVertices;
    // Six corners of x and y make 12 floats. The fan has no separate centre vertex; it starts at
    // the first corner.
    ASSERT_EQ(af.size(), 12u);
    // Exact comparison works here because the cosine and sine of 0 are exactly 1 and 0; the other
    // corners need a tolerance.
    EXPECT_EQ(af[0], 2.0f);
    EXPECT_EQ(af[1], 0.0f);
    for (size_t i = 0; i < 12; i += 2)
        EXPECT_NEAR(std::hypot(af[i], af[i + 1]), 2.0, 1e-6);
    // Element 6 is the x of the fourth corner, at 3 * 60 = 180 degrees: 2 * cos(180) = -2.
    EXPECT_NEAR(af[6], -2.0f, 1e-6);

    m_clScene.NotifyABPoints(true, -5, 6, true, 30, 40);
    clRec = clDraw(pclPoints);
    // With both points valid A comes first, so index 0 is A's marker; its fill differs from the
    // one B had above.
    ASSERT_EQ(clRec.uiCount("DrawTriangleFan"), 2u);
    EXPECT_EQ(clRec.stCall("TranslateWorld", 0).afArgs, (std::vector<float>{-5, 6}));
    EXPECT_EQ(afColourOf(clRec.stCall("DrawTriangleFan", 0)), (std::vector<float>{0, 0.5f, 0.5f}));
    pclPoints->Reset();
    EXPECT_TRUE(clDraw(pclPoints).astCalls.empty());
}

TEST_F(LineLayers, RecordingABoundaryClearsTheClosedOnesAndDrawsThePath)
{
    CMVLayerBoundary* pclBoundary = pclAdd<CMVLayerBoundary>();
    // The four numbers after the vertices are the polygon's bounding box: smallest x and y, then
    // largest x and y.
    m_clScene.NotifyBoundaryPolygon({0, 0, 100, 0, 100, 80, 0, 80}, 0, 0, 100, 80);
    m_clScene.NotifyBoundaryPolygon({10, 10, 20, 10, 15, 20}, 10, 10, 20, 20);
    CRecordingRenderer clRec = clDraw(pclBoundary);
    // Matrix, colour and width are set once for all closed boundaries; only the vertex pointer and
    // the loop repeat per polygon.
    EXPECT_EQ(clRec.astrNames(),
              (std::vector<std::string>{"LoadProjectionMatrix", "LoadWorldMatrix", "SetColor", "SetLineWidth",
                                        "SetXYVertexPointer", "DrawLineLoop", "SetXYVertexPointer", "DrawLineLoop",
                                        "SetLineWidth", "CheckForErrors"}));
    EXPECT_EQ(clRec.stCall("LoadWorldMatrix").afArgs, afMatrix(m_clView.GetScaledViewMatrix()));
    // First vertex and vertex count: the second polygon has six floats, so three vertices.
    EXPECT_EQ(clRec.stCall("DrawLineLoop", 1).afArgs, (std::vector<float>{0, 3}));
    EXPECT_EQ(clRec.stCall("DrawLineLoop", 0).fLineWidth, 3.0f);

    // Positions before recording leave no path.
    m_clScene.SetPosition(1, 1);
    EXPECT_TRUE(pclBoundary->GetPath().empty());
    m_clScene.NotifyBoundaryRecording(true);
    EXPECT_TRUE(pclBoundary->GetBoundaries().empty());
    // The first position: a fixed start and the live end, both at it.
    m_clScene.SetPosition(2, 3);
    // Having two points from the very first position means there is already a strip to draw.
    EXPECT_EQ(pclBoundary->GetPath(), (std::vector<float>{2, 3, 2, 3}));
    clRec = clDraw(pclBoundary);
    EXPECT_EQ(clRec.uiCount("DrawLineLoop"), 0u);
    EXPECT_EQ(clRec.stCall("DrawLineStrip").afVertices, (std::vector<float>{2, 3, 2, 3}));
    EXPECT_EQ(afColourOf(clRec.stCall("DrawLineStrip")), (std::vector<float>{0.5f, 1, 1}));
    // The simplifier keeps the first point it sees; along a straight line
    // after it only the live end moves.
    for (float y = 4; y <= 40; y += 1)
        m_clScene.SetPosition(2, y);
    // The 37 positions from y = 4 to y = 40 leave three points: the start at 2, 3, the
    // simplifier's first point at 2, 4 and the live end at 2, 40.
    EXPECT_EQ(pclBoundary->GetPath(), (std::vector<float>{2, 3, 2, 4, 2, 40}));
    // A corner fixes vertices; the live end always follows the vehicle.
    for (float x = 3; x <= 40; x += 1)
        m_clScene.SetPosition(x, 40);
    const std::vector<float>& af = pclBoundary->GetPath();
    EXPECT_GT(af.size(), 4u);
    EXPECT_EQ(af[af.size() - 2], 40.0f);
    EXPECT_EQ(af[af.size() - 1], 40.0f);
    // Fewer than 14 floats means at most six points for the 75 positions since the start. The
    // exact number is left open, as it depends on how the simplifier treats the corner.
    EXPECT_LT(af.size(), 14u);

    // An unchanged state does nothing; stopping empties the path.
    m_clScene.NotifyBoundaryRecording(true);
    EXPECT_FALSE(pclBoundary->GetPath().empty());
    m_clScene.NotifyBoundaryRecording(false);
    EXPECT_TRUE(pclBoundary->GetPath().empty());
    m_clScene.SetPosition(9, 9);
    EXPECT_TRUE(pclBoundary->GetPath().empty());
}

TEST_F(LineLayers, BoundaryResetForgetsRecordingAndBoundaries)
{
    CMVLayerBoundary* pclBoundary = pclAdd<CMVLayerBoundary>();
    // Recording has to start before the polygon is notified: starting it empties the closed
    // boundaries, and Reset() would then have none to forget.
    m_clScene.NotifyBoundaryRecording(true);
    m_clScene.SetPosition(2, 3);
    m_clScene.NotifyBoundaryPolygon({0, 0, 100, 0, 100, 80}, 0, 0, 100, 80);
    pclBoundary->Reset();
    EXPECT_FALSE(pclBoundary->IsRecording());
    EXPECT_TRUE(pclBoundary->GetPath().empty());
    EXPECT_TRUE(pclBoundary->GetBoundaries().empty());
    // Reset() left the list empty, so a new polygon is needed to show that
    // NotifyBoundariesCleared() removes something.
    m_clScene.NotifyBoundaryPolygon({0, 0, 100, 0, 100, 80}, 0, 0, 100, 80);
    m_clScene.NotifyBoundariesCleared();
    EXPECT_TRUE(pclBoundary->GetBoundaries().empty());
}

} // namespace
