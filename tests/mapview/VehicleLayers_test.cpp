// The vehicle, compass and horizon layers against the recording renderer;
// the horizon's flip also through the QPainter renderer.
#include "mapview/MVBaseView.h"
#include "mapview/MVLayerCompass.h"
#include "mapview/MVLayerHorizon.h"
#include "mapview/MVLayerVehicle.h"
#include "mapview/MVRendererQt.h"
#include "mapview/MVSceneEx.h"

#include "geometry/Constants.h"

#include "LayerRig.h"
#include "PlanView.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <vector>

namespace {

using TestSupport::CRecordingRenderer;
using TestSupport::SRendererCall;

using TestSupport::afColourOf;

// A view tilted toward the horizon, as the running map at zoom 0.
void vTilted(CMVBaseView& clView, float fHeading)
{
    // Heading, tilt and distance are set directly on the base view, with no scene behind it. A
    // tilt of 80 degrees brings the horizon into the picture.
    clView.SetViewport(320, 240);
    clView.SetTilt(static_cast<float>(80.0 * CompGeom::I_PI / 180.0));
    clView.SetHeading(fHeading);
    clView.SetDistance(20);
    clView.SetFieldOfView(45);
    // Comes last because it recomputes the matrices and the horizon from the settings above, which
    // the tests read right afterwards.
    clView.InvalidateAll();
}

// The model's tip points along +y while a heading of 0 means east, so the layer turns it by the
// heading less 90 degrees: 180 - 90 = 90 for west.
TEST(VehicleLayer, DrawsThreeFacesAtThePositionAlongTheHeading)
{
    CMVSceneEx clScene;
    CMVLayerVehicle* pclVehicle = new CMVLayerVehicle(CMVLayerVehicle::GetLayerId());
    // The scene owns the layer from here on; the raw pointer stays usable for direct Draw calls as
    // long as the scene lives.
    clScene.AddLayer(pclVehicle);
    // Adding the layer made the scene dirty. Cleared here, the flag shows that the vehicle layer
    // itself asks for a redraw when the position changes.
    clScene.SetDirty(false);
    clScene.SetPosition(10, 20);
    EXPECT_TRUE(clScene.IsDirty());
    clScene.SetVelocity(3, static_cast<float>(CompGeom::I_PI)); // west
    CMVBaseView clView(false);
    TestSupport::vLookDownOn(clView, 10, 20, 30);
    CRecordingRenderer clRec;
    pclVehicle->Draw(&clView, &clRec);
    // The order matters: translating before rotating turns the model about its own origin, and
    // each SetColor has to come before the triangle it colours.
    EXPECT_EQ(clRec.astrNames(),
              (std::vector<std::string>{"LoadProjectionMatrix", "LoadWorldMatrix", "SetXYZVertexPointer",
                                        "TranslateWorld", "ZRotateWorld", "SetColor", "DrawTriangles", "SetColor",
                                        "DrawTriangles", "SetColor", "DrawTriangles", "CheckForErrors"}));
    // At a view distance of 30 m the model stays on the ground, so the call carries two values;
    // the far view passes three.
    EXPECT_EQ(clRec.stCall("TranslateWorld").afArgs, (std::vector<float>{10, 20}));
    EXPECT_NEAR(clRec.stCall("ZRotateWorld").afArgs[0], 90.0f, 1e-4);
    // The three faces share vertex 0, the apex. The base triangle 1, 2, 3 is not drawn.
    struct {
        std::vector<uint8_t> aucFace;
        std::vector<float> afColour;
    } const astFaces[] = {{{0, 1, 2}, {1, 0.1f, 0.1f}}, {{0, 3, 1}, {0.6f, 0, 0}}, {{0, 2, 3}, {1, 1, 0}}};
    for (size_t i = 0; i < 3; ++i) {
        const SRendererCall& st = clRec.stCall("DrawTriangles", i);
        EXPECT_EQ(st.aucIndices, astFaces[i].aucFace) << i;
        EXPECT_EQ(afColourOf(st), astFaces[i].afColour) << i;
    }
    // Apex and tip of the model.
    EXPECT_EQ(std::vector<float>(clRec.stCall("DrawTriangles").afVertices.begin(),
                                 clRec.stCall("DrawTriangles").afVertices.begin() + 6),
              (std::vector<float>{0, -3, 2, 0, 5, 0}));
    // Resets the layer alone while the scene keeps 10,20. The layer draws from its own copies, now
    // position 0,0 and heading 0, hence -90 degrees.
    pclVehicle->Reset();
    // Without clearing, stCall would still find the calls of the first Draw.
    clRec.vClear();
    pclVehicle->Draw(&clView, &clRec);
    EXPECT_EQ(clRec.stCall("TranslateWorld").afArgs, (std::vector<float>{0, 0}));
    EXPECT_NEAR(clRec.stCall("ZRotateWorld").afArgs[0], -90.0f, 1e-4);
}

// Beyond 100 m the model moves (D - 100) / D of the way toward the eye.
TEST(VehicleLayer, FarViewPullsTheVehicleTowardTheEye)
{
    // No scene is needed: the position hook is called directly, and the layer lives on the stack.
    CMVLayerVehicle clVehicle(CMVLayerVehicle::GetLayerId());
    clVehicle.OnPosition(10, 20);
    CMVBaseView clView(false);
    clView.SetFar(2000);
    clView.SetTilt(0.7f);
    // Looking at the vehicle itself makes the eye exactly 400 m away from it. Moving (400 - 100) /
    // 400 = 0.75 of the way covers 300 m and leaves 100 m.
    clView.SetPosition(10, 20);
    clView.SetDistance(400);
    clView.InvalidateAll();
    CRecordingRenderer clRec;
    clVehicle.Draw(&clView, &clRec);
    const float* e = clView.GetEyePosition();
    const std::vector<float>& af = clRec.stCall("TranslateWorld").afArgs;
    // Stops the test before the elements are read if the layer passed only two values.
    ASSERT_EQ(af.size(), 3u);
    EXPECT_NEAR(af[0], 10 + (e[0] - 10) * 0.75f, 1e-3);
    EXPECT_NEAR(af[1], 20 + (e[1] - 20) * 0.75f, 1e-3);
    EXPECT_NEAR(af[2], e[2] * 0.75f, 1e-3);
    // 100 m from the eye, as the model sits at a view distance of 100 m.
    const double d = std::sqrt((e[0] - af[0]) * (e[0] - af[0]) + (e[1] - af[1]) * (e[1] - af[1]) +
                               (e[2] - af[2]) * (e[2] - af[2]));
    EXPECT_NEAR(d, 100.0, 1e-3);
}

TEST(HorizonAndCompass, LookingStraightDownNeitherDraws)
{
    CMVBaseView clView(true);
    TestSupport::vLookDownOn(clView, 0, 0, 50);
    // A negative horizon means that none is in view. Asserted first, because otherwise an empty
    // call list would prove nothing about this case.
    ASSERT_LT(clView.GetHorizon(), 0.0f);
    CMVLayerHorizon clHorizon(CMVLayerHorizon::GetLayerId());
    CMVLayerCompass clCompass(CMVLayerCompass::GetLayerId());
    CRecordingRenderer clRec;
    clHorizon.Draw(&clView, &clRec);
    clCompass.Draw(&clView, &clRec);
    EXPECT_TRUE(clRec.astCalls.empty());
}

TEST(HorizonAndCompass, SkyRunsFromTheTopEdgeDownToTheHorizonRow)
{
    CMVBaseView clView(false);
    vTilted(clView, 0);
    // The overlay's y runs from 0 at the top edge to 1 at the bottom edge.
    const double y = 0.5 * clView.GetHorizon() / 240.0;
    // These limits keep the horizon at least 12 of the 240 rows away from either edge, so the
    // pixels sampled below at rows 2 and 237 lie clearly on different sides of it.
    ASSERT_GT(y, 0.05);
    ASSERT_LT(y, 0.95);
    CMVLayerHorizon clHorizon(CMVLayerHorizon::GetLayerId());
    CRecordingRenderer clRec;
    clHorizon.Draw(&clView, &clRec);
    EXPECT_EQ(clRec.astrNames(), (std::vector<std::string>{"LoadWorldIdentity", "LoadProjectionMatrix",
                                                           "SetXYVertexPointer", "SetColor", "DrawTriangleFan",
                                                           "SetColor", "DrawLines", "CheckForErrors"}));
    // Maps x to 1 - 2x and y to 1 - 2y, so x = 1 is the left edge and x = 0 the right one. The fan
    // therefore starts at the top left corner, goes down to the horizon, across it and back up.
    EXPECT_EQ(clRec.stCall("LoadProjectionMatrix").afArgs,
              (std::vector<float>{-2, 0, 0, 0, 0, -2, 0, 0, 0, 0, 2, 0, 1, 1, 1, 1}));
    const float fy = static_cast<float>(y);
    EXPECT_EQ(clRec.stCall("DrawTriangleFan").afVertices, (std::vector<float>{1, 0, 1, fy, 0, fy, 0, 0}));
    EXPECT_EQ(afColourOf(clRec.stCall("DrawTriangleFan")), (std::vector<float>{0.5f, 0.7f, 1.0f}));
    EXPECT_EQ(clRec.stCall("DrawLines").afVertices, (std::vector<float>{1, fy, 0, fy}));

    // Through QPainter: sky at the top edge, or at the bottom with the flip.
    const QRgb rgbSky = QColor::fromRgbF(0.5, 0.7, 1.0).rgb();
    // The same layer object draws both ways; only the view changes, and it must be invalidated for
    // the flip to reach its matrices.
    for (bool bFlip : {false, true}) {
        clView.SetFlipY(bFlip);
        clView.InvalidateAll();
        const QImage clImage = TestSupport::clPaintWithQt(clHorizon, clView, 320, 240, Qt::black);
        // Colour conversion rounds by at most one step per channel.
        EXPECT_TRUE(TestSupport::bNearRgb(clImage.pixel(160, bFlip ? 237 : 2), rgbSky, 1)) << bFlip;
        // The opposite edge must not have the sky colour, or a sky that filled the whole picture
        // would pass too.
        EXPECT_FALSE(TestSupport::bNearRgb(clImage.pixel(160, bFlip ? 2 : 237), rgbSky, 1)) << bFlip;
    }
}

// Places count in viewport widths from the right edge. A quarter turn spans 45 / field of view: 1
// at 45 degrees and 0.5 at 90. A full turn is four times that, so south at 45 degrees is 0.5 - 2 =
// -1.5, wrapped by 4 to 2.5.
TEST(HorizonAndCompass, TapePlacesTheLettersByTheViewHeading)
{
    struct {
        double dHeading, dFov;
        double adPlaces[4]; // N, E, S, W
    } const astCases[] = {
        // N in the middle; E a quarter turn away at -0.5, wrapped to 3.5 (not drawn).
        {0.0, 45.0, {0.5, 3.5, 2.5, 1.5}},
        // Facing east: E in the middle, N half a viewport width left of the edge.
        {-CompGeom::I_HALF_PI, 45.0, {1.5, 0.5, 3.5, 2.5}},
        {0.0, 90.0 - 1e-9, {0.5, 0.0, 1.5, 1.0}},
    };
    for (const auto& c : astCases) {
        double ad[4];
        CMVLayerCompass::vLetterPlaces(c.dHeading, c.dFov, ad);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(ad[i], c.adPlaces[i], 1e-6) << c.dHeading << " letter " << i;
    }
}

TEST(HorizonAndCompass, CompassDrawsMarksAndOnlyTheLettersOnTheTape)
{
    CMVBaseView clView(false);
    vTilted(clView, 0);
    const float y = static_cast<float>(0.5 * clView.GetHorizon() / 240.0);
    CMVLayerCompass clCompass(CMVLayerCompass::GetLayerId());
    CRecordingRenderer clRec;
    clCompass.Draw(&clView, &clRec);
    // Marks every 15 degrees at x = 0.5 - i/6, wrapped by 4 below -0.1: the
    // ones at most 1.1 are i = 0..3 and 21..23 (x 0.5 .. 0 and 1 .. 0.67).
    std::vector<float> afSmall, afLarge;
    // Marks are sorted by the colour set last. Null means that no colour has been set yet, and a
    // TranslateWorld that early is skipped.
    std::vector<float>* paf = nullptr;
    for (const SRendererCall& st : clRec.astCalls) {
        if (st.strName == "TranslateWorld" && paf == nullptr)
            continue;
        // One colour belongs to the small marks; any other one sends what follows to the large
        // list.
        if (st.strName == "SetColor")
            paf = st.afArgs == std::vector<float>{0.1f, 0.2f, 0.5f} ? &afSmall : &afLarge;
        // Only moves to the horizon row are marks. The letter is placed at y - 0.1 and so stays
        // out of both lists.
        if (st.strName == "TranslateWorld" && st.afArgs[1] == y)
            paf->push_back(st.afArgs[0]);
    }
    // The order is i = 0, 1, 2, 3, 21, 22, 23, so element 4 is the first wrapped mark: 0.5 + 4 -
    // 3.5 = 1.
    ASSERT_EQ(afSmall.size(), 7u);
    EXPECT_NEAR(afSmall[0], 0.5f, 1e-6);
    EXPECT_NEAR(afSmall[3], 0.0f, 1e-6);
    EXPECT_NEAR(afSmall[4], 0.5f + 4 - 21.0f / 6, 1e-5);
    ASSERT_EQ(afLarge.size(), 3u); // 0.5, 0, and 0.5 - 7/2 + 4 = 1.0
    EXPECT_NEAR(afLarge[2], 1.0f, 1e-5);
    // Only N lies on the tape: its three quads 0.1 below the marks.
    ASSERT_EQ(clRec.uiCount("DrawTriangleFan"), 3u);
    // The quads follow each other in the vertex array: they start at 6, 10 and 14 and take four
    // vertices each.
    for (size_t k = 0; k < 3; ++k)
        EXPECT_EQ(clRec.stCall("DrawTriangleFan", k).afArgs, (std::vector<float>{6.0f + 4 * k, 4}));
    // The list ends with the letter's TranslateWorld, its three fans and CheckForErrors, so the
    // move is fifth from the end.
    const SRendererCall& stLetter = clRec.astCalls[clRec.astCalls.size() - 5];
    ASSERT_EQ(stLetter.strName, "TranslateWorld");
    EXPECT_EQ(stLetter.afArgs, (std::vector<float>{0.5f, y - 0.1f}));
    EXPECT_EQ(afColourOf(clRec.stCall("DrawTriangleFan")), (std::vector<float>{0.1f, 0, 0}));
    EXPECT_EQ(clRec.astCalls.back().strName, "CheckForErrors");
}

} // namespace
