// The two ground grids against the recording renderer; the zero-segment
// case also through the QPainter renderer, which refuses an empty draw.
#include "mapview/MVBaseView.h"
#include "mapview/MVLayerFadingGrid.h"
#include "mapview/MVLayerScalingGrid.h"
#include "mapview/MVRendererQt.h"

#include "LayerRig.h"
#include "PlanView.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <set>
#include <utility>
#include <vector>

namespace {

using TestSupport::CRecordingRenderer;
using TestSupport::SRendererCall;

const std::vector<float> G_AFFINE = {0.1f, 0.4f, 0.15f};
const std::vector<float> G_AFSTRONG = {0.1f, 0.3f, 0.1f};

// The x of every vertical line and the y of every horizontal one a
// DrawLines call of the scaling grid drew.
struct SLines {
    std::vector<float> afX, afY;
};
SLines stLines(const SRendererCall& st)
{
    SLines stOut;
    for (size_t i = 0; i + 3 < st.afVertices.size(); i += 4) {
        if (st.afVertices[i] == st.afVertices[i + 2])
            stOut.afX.push_back(st.afVertices[i]);
        else
            stOut.afY.push_back(st.afVertices[i + 1]);
    }
    return stOut;
}

TEST(ScalingGrid, SpacingFollowsTheDiagonalInPowersOfTen)
{
    struct {
        double dWidth, dHeight, dSpacing;
    } const astCases[] = {
        {250, 250, 100},          // diagonal 353.6 m
        {212.1, 212.1, 10},       // 300 m
        {282.9, 282.9, 100},      // 400 m
        {3000, 10, 100},          // just below 10^3.5
        {3200, 0, 1000},          // past it
        {50, 50, 10},
    };
    for (const auto& c : astCases)
        EXPECT_DOUBLE_EQ(CMVLayerScalingGrid::dSpacing(c.dWidth, c.dHeight), c.dSpacing)
            << c.dWidth << " x " << c.dHeight;
}

TEST(ScalingGrid, DrawsFineThenStrongLinesThroughTheScaledViewMatrix)
{
    CMVBaseView clView(true);
    TestSupport::vLookDownOn(clView, 125, 125, 125); // 0..250
    CMVLayerScalingGrid clLayer(CMVLayerScalingGrid::GetLayerId());
    CRecordingRenderer clRec;
    clLayer.Draw(&clView, &clRec);
    EXPECT_EQ(clRec.astrNames(), (std::vector<std::string>{"LoadProjectionMatrix", "SetXYVertexPointer",
                                                           "LoadWorldMatrix", "SetColor", "DrawLines", "SetColor",
                                                           "DrawLines", "CheckForErrors"}));
    const float* pfScaled = clView.GetScaledViewMatrix();
    EXPECT_EQ(clRec.stCall("LoadWorldMatrix").afArgs, std::vector<float>(pfScaled, pfScaled + 16));
    // Fine at 100 m: lines at 0, 100, 200 each way; strong at 1000 m: at 0 only.
    const SRendererCall& stFine = clRec.stCall("DrawLines", 0);
    EXPECT_EQ(std::vector<float>(stFine.afColour.begin(), stFine.afColour.end()), G_AFFINE);
    EXPECT_EQ(stLines(stFine).afX, (std::vector<float>{0, 100, 200}));
    EXPECT_EQ(stLines(stFine).afY, (std::vector<float>{0, 100, 200}));
    const SRendererCall& stStrong = clRec.stCall("DrawLines", 1);
    EXPECT_EQ(std::vector<float>(stStrong.afColour.begin(), stStrong.afColour.end()), G_AFSTRONG);
    EXPECT_EQ(stLines(stStrong).afX, (std::vector<float>{0}));
    // Each line spans the visible box.
    const float* pfBox = clView.GetVisibleBox();
    EXPECT_EQ(stFine.afVertices[1], pfBox[1]);
    EXPECT_EQ(stFine.afVertices[3], pfBox[3]);
}

TEST(ScalingGrid, LinesStartAtTheMultipleNearestZero)
{
    CMVBaseView clView(true);
    TestSupport::vLookDownOn(clView, 10, 10, 25); // -15..35
    CMVLayerScalingGrid clLayer(CMVLayerScalingGrid::GetLayerId());
    CRecordingRenderer clRec;
    clLayer.Draw(&clView, &clRec);
    // Spacing 10: truncation toward zero starts at -10, none at -20.
    EXPECT_EQ(stLines(clRec.stCall("DrawLines", 0)).afX, (std::vector<float>{-10, 0, 10, 20, 30}));
    EXPECT_EQ(stLines(clRec.stCall("DrawLines", 1)).afX, (std::vector<float>{0}));
}

TEST(ScalingGrid, AGridBeyondItsHundredSegmentsIsSkipped)
{
    CMVBaseView clView(true);
    TestSupport::vLookDownOn(clView, 0, 0, 50);
    CMVLayerScalingGrid clLayer(CMVLayerScalingGrid::GetLayerId());
    struct {
        float afBox[4];
        double g;
        int iVertices; // 0: skipped
    } const astCases[] = {
        {{0, 0, 50, 50}, 1.0, 200},    // exactly 100 segments
        {{0, 0, 50, 50.5f}, 1.0, 0},   // 101: the array would overflow
        {{0, 0, 250, 250}, 1.0, 0},    // 500
        {{0, 0, 0, 0}, 0.0, 0},        // no ground, no spacing
    };
    for (const auto& c : astCases) {
        // A draw first points the renderer at the layer's vertex array.
        CRecordingRenderer clRec;
        clLayer.Draw(&clView, &clRec);
        clRec.vClear();
        clLayer.DrawGrid(&clRec, c.afBox, c.g);
        if (c.iVertices == 0) {
            EXPECT_EQ(clRec.uiCount("DrawLines"), 0u) << c.afBox[3];
        } else {
            const SRendererCall& st = clRec.stCall("DrawLines");
            EXPECT_EQ(st.afArgs, (std::vector<float>{0, float(c.iVertices)}));
            // The last segment: the row at y = 49 across the box.
            EXPECT_EQ(std::vector<float>(st.afVertices.end() - 4, st.afVertices.end()),
                      (std::vector<float>{0, 49, 50, 49}));
        }
    }
}

// South-west of the origin the strong lines at 100 m fall outside the box:
// the grid skips the draw instead of asking for no vertices, which the
// QPainter renderer would refuse.
TEST(ScalingGrid, NoLineInTheBoxIssuesNoDraw)
{
    CMVBaseView clView(true);
    TestSupport::vLookDownOn(clView, -130, -130, 19.5f); // (-149.5, -149.5)-(-110.5, -110.5)
    CMVLayerScalingGrid clLayer(CMVLayerScalingGrid::GetLayerId());
    CRecordingRenderer clRec;
    clLayer.Draw(&clView, &clRec);
    ASSERT_EQ(clRec.uiCount("DrawLines"), 1u);
    EXPECT_EQ(stLines(clRec.stCall("DrawLines")).afX, (std::vector<float>{-140, -130, -120}));

    const QImage clImage = TestSupport::clPaintWithQt(clLayer, clView, 300, 300, Qt::white);
    // The fine line at x = -130 crosses the middle of the picture.
    int iFine = 0;
    for (int x = 147; x <= 152; ++x)
        iFine += clImage.pixel(x, 10) == qRgb(26, 102, 38);
    EXPECT_GE(iFine, 1);
}

TEST(FadingGrid, NineCellsCoverTheBoxAndTheCellBelowIt)
{
    CMVBaseView clView(false);
    TestSupport::vLookDownOn(clView, 50, 50, 50.5f); // a little more than 0..100
    CMVLayerFadingGrid clLayer(CMVLayerFadingGrid::GetLayerId());
    CRecordingRenderer clRec;
    clLayer.Draw(&clView, &clRec);
    std::set<std::pair<float, float>> clCells;
    for (const SRendererCall& st : clRec.astCalls)
        if (st.strName == "TranslateWorld")
            clCells.insert({st.afArgs[0], st.afArgs[1]});
    std::set<std::pair<float, float>> clExpected;
    for (float x : {-100.0f, 0.0f, 100.0f})
        for (float y : {-100.0f, 0.0f, 100.0f})
            clExpected.insert({x, y});
    EXPECT_EQ(clCells, clExpected);
    EXPECT_EQ(clRec.uiCount("TranslateWorld"), 9u);
    // Each cell: the plain view matrix, the inner lines fine, the outline strong.
    const std::vector<std::string> astrCell = {"LoadWorldMatrix", "TranslateWorld", "SetColor", "DrawLines",
                                               "SetColor", "DrawLines"};
    const std::vector<std::string> astr = clRec.astrNames();
    ASSERT_EQ(astr.size(), 3 + 9 * astrCell.size() + 1);
    EXPECT_EQ(std::vector<std::string>(astr.begin() + 3, astr.begin() + 9), astrCell);
    const float* pfView = clView.GetViewMatrix();
    EXPECT_EQ(clRec.stCall("LoadWorldMatrix", 1).afArgs, std::vector<float>(pfView, pfView + 16));
    const SRendererCall& stInner = clRec.stCall("DrawLines", 0);
    EXPECT_EQ(stInner.afArgs, (std::vector<float>{8, 12}));
    EXPECT_EQ(std::vector<float>(stInner.afColour.begin(), stInner.afColour.end()), G_AFFINE);
    EXPECT_EQ(std::vector<float>(stInner.afVertices.begin(), stInner.afVertices.begin() + 4),
              (std::vector<float>{25, 0, 25, 100}));
    const SRendererCall& stOutline = clRec.stCall("DrawLines", 1);
    EXPECT_EQ(stOutline.afArgs, (std::vector<float>{0, 8}));
    EXPECT_EQ(std::vector<float>(stOutline.afColour.begin(), stOutline.afColour.end()), G_AFSTRONG);
}

} // namespace
