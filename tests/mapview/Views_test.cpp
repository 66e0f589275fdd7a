/*
 * Checks the camera arithmetic of the views: settings, matrices, and the ground area they show.
 * Setters on the base view note what changed, and CMVBaseView::Update turns the changes into
 * matrices, horizon and quads. The running map (CMVViewRTP) and the field review (CMVViewFRP) put
 * a step before this in their own Update, deriving settings such as distance and position from the
 * scene and the zoom level. Tests of the base arithmetic therefore call CMVBaseView::Update by its
 * qualified name, which works without a scene and leaves the settings as the test made them.
 */
#include "mapview/MVScene.h"
#include "mapview/MVViewFRP.h"
#include "mapview/MVViewRTP.h"

#include "geometry/Constants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <utility>
#include <vector>

namespace {

const double PI = CompGeom::I_PI;

// Works in double and narrows once at the end, since the setters and the expected values are
// float.
float fDegrees(double d) { return static_cast<float>(d * PI / 180.0); }

// Three ways to treat a value out of range: heading wraps, tilt and the clamped distance stop at
// their limits, and field of view, near, far and viewport refuse it and keep what they had.
TEST(Views, SettersClampWrapOrRefuse)
{
    CMVViewRTP clView;
    // The view wraps into -pi..pi, so 7 becomes 7 - 2pi = 0.717 and -7 its negative. The scene, in
    // contrast, keeps its heading between 0 and a full turn.
    clView.SetHeading(7);
    EXPECT_NEAR(clView.GetHeading(), 0.7168147f, 1e-6);
    clView.SetHeading(-7);
    EXPECT_NEAR(clView.GetHeading(), -0.7168147f, 1e-6);

    clView.SetTilt(3);
    EXPECT_FLOAT_EQ(clView.GetTilt(), static_cast<float>(CompGeom::I_HALF_PI));
    clView.SetTilt(-1);
    EXPECT_EQ(clView.GetTilt(), 0.0f);

    clView.SetDistanceClamped(2000);
    EXPECT_EQ(clView.GetDistance(), 500.0f); // the far plane
    clView.SetDistanceClamped(0.1f);
    EXPECT_EQ(clView.GetDistance(), 1.0f); // the near plane

    // Neither value is accepted, so the default of 45 is still there afterwards.
    clView.SetFieldOfView(90);
    clView.SetFieldOfView(0);
    EXPECT_EQ(clView.GetFieldOfView(), 45.0f);
    clView.SetFieldOfView(60);
    EXPECT_EQ(clView.GetFieldOfView(), 60.0f);

    clView.SetNear(500); // not below the far plane
    clView.SetNear(0);
    EXPECT_EQ(clView.GetNear(), 1.0f);
    clView.SetFar(1); // not above the near plane
    EXPECT_EQ(clView.GetFar(), 500.0f);

    // One zero side is enough to refuse the whole viewport: the width stays at 320.
    clView.SetViewport(0, 480);
    EXPECT_EQ(clView.GetWidth(), 320.0f);
    clView.SetViewport(640, 480);
    EXPECT_FLOAT_EQ(clView.GetAspect(), 4.0f / 3.0f);
}

// The first Update consumes the changes. Repeating the same values, or setting the defaults again,
// must neither set a change bit nor reach the scene, so the second Update has nothing to do.
TEST(Views, UnchangedValuesSetNoBitAndLeaveTheSceneClean)
{
    CMVViewRTP clView; // outlives the scene, which unbinds it when it goes
    CMVScene clScene;
    clScene.vSetView(&clView);
    clView.SetHeading(1);
    clView.SetTilt(0.5f);
    clView.SetPosition(3, 4);
    clView.SetDistance(50);
    // The derived Update would replace heading, tilt, position and distance with values taken from
    // the scene.
    clView.CMVBaseView::Update();
    EXPECT_TRUE(clView.IsUpdated());
    clScene.SetDirty(false);
    clView.SetHeading(1);
    clView.SetTilt(0.5f);
    clView.SetPosition(3, 4);
    clView.SetDistance(50);
    clView.SetDistanceClamped(50);
    clView.SetFar(500);
    clView.SetNear(1);
    clView.SetFieldOfView(45);
    clView.SetViewport(320, 240);
    EXPECT_FALSE(clView.HasChanges());
    EXPECT_FALSE(clScene.IsDirty());
    clView.CMVBaseView::Update();
    EXPECT_FALSE(clView.IsUpdated());

    // Only y differs, yet the position is tracked as one value with one bit. The view passes the
    // change on by marking its scene dirty.
    clView.SetPosition(3, 5);
    EXPECT_EQ(clView.GetChanges(), CMVBaseView::POSITION);
    EXPECT_TRUE(clScene.IsDirty());
    clView.InvalidateAll(); // runs the running-map update at once
    EXPECT_TRUE(clView.IsUpdated());
    EXPECT_FALSE(clView.HasChanges());
}

// Scaling everything about the eye by the same factor leaves a perspective picture unchanged but
// brings far ground closer. The factor is 100 / distance, here 100 / 2000 = 0.05, and from 100 m
// down the two matrices are equal.
TEST(Views, ScaledViewMatrixShrinksBeyondOneHundredMetres)
{
    CMVViewRTP clView;
    clView.SetTilt(0.3f);
    clView.SetPosition(120, -40);
    // SetDistance accepts a value beyond the far plane at 500, which SetDistanceClamped would cut.
    clView.SetDistance(2000);
    clView.CMVBaseView::Update();
    EXPECT_EQ(clView.GetDistance(), 2000.0f);
    const float* V = clView.GetViewMatrix();
    const float* S = clView.GetScaledViewMatrix();
    for (int i = 0; i < 15; ++i)
        EXPECT_FLOAT_EQ(S[i], V[i] * 0.05f) << i;
    // The last element is not scaled; otherwise the division by w would cancel the factor.
    EXPECT_EQ(S[15], 1.0f);

    clView.SetDistance(80);
    clView.CMVBaseView::Update();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(clView.GetScaledViewMatrix()[i], clView.GetViewMatrix()[i]) << i;
}

TEST(Views, StraightDownTheWholeViewportShowsGround)
{
    CMVViewFRP clView; // tilt 0
    clView.SetViewport(640, 480);
    clView.SetPosition(10, 20);
    clView.CMVBaseView::Update();
    // Stands for no horizon in view.
    EXPECT_EQ(clView.GetHorizon(), -1000.0f);
    // The corners run from the top right over the top left and bottom left to the bottom right.
    // The ground quad uses the same order, so its first point belongs to the top right corner.
    EXPECT_EQ(std::vector<float>(clView.GetScreenQuad(), clView.GetScreenQuad() + 8),
              (std::vector<float>{640, 0, 0, 0, 0, 480, 640, 480}));
    // North up, east right: the screen's top right lies north-east of the look-at point.
    const float* G = clView.GetGroundQuad();
    EXPECT_GT(G[0], 10.0f);
    EXPECT_GT(G[1], 20.0f);
    // Holds the lowest x and y, then the highest; looking straight down it is centred on the
    // look-at point.
    const float* B = clView.GetVisibleBox();
    EXPECT_NEAR((B[0] + B[2]) / 2, 10.0f, 1e-4);
    EXPECT_NEAR((B[1] + B[3]) / 2, 20.0f, 1e-4);
    // The eye straight above the look-at point, at the distance.
    EXPECT_NEAR(clView.GetEyePosition()[0], 10.0f, 1e-5);
    EXPECT_NEAR(clView.GetEyePosition()[2], 20.0f, 1e-5);
}

// The smallest screen is the default viewport: setting it changes nothing,
// and a metre must still be as many pixels across as up.
TEST(Views, SquarePixelsAtEveryViewportSize)
{
    for (const auto& st : {std::make_pair(320, 240), std::make_pair(640, 480), std::make_pair(240, 320)}) {
        CMVViewFRP clView; // straight down
        clView.SetViewport(st.first, st.second);
        clView.CMVBaseView::Update();
        EXPECT_FLOAT_EQ(clView.GetAspect(), float(st.first) / st.second);
        const float* M = clView.GetViewProjectionMatrix();
        // M[0] and M[5] are picture units per metre across and up, and the picture is two units
        // wide and high. Multiplied by the pixel counts they must agree; the tolerance grows with
        // the value itself.
        EXPECT_NEAR(M[0] * st.first, M[5] * st.second, 1e-3f * M[0] * st.first) << st.first << " x " << st.second;
    }
}

// A lower level is closer. From the starting level 20 the first step lands on 1, and from there a
// step takes off 0.025. At 0 ZoomIn returns false because nothing changes.
TEST(Views, FieldReviewZoomStartsBeyondOne)
{
    CMVViewFRP clView;
    EXPECT_EQ(clView.GetZoomLevel(), 20.0f);
    EXPECT_TRUE(clView.ZoomIn());
    EXPECT_EQ(clView.GetZoomLevel(), 1.0f);
    EXPECT_TRUE(clView.ZoomIn());
    EXPECT_FLOAT_EQ(clView.GetZoomLevel(), 0.975f);
    EXPECT_TRUE(clView.SetZoomLevel(-3));
    EXPECT_EQ(clView.GetZoomLevel(), 0.0f);
    EXPECT_FALSE(clView.ZoomIn());
    EXPECT_FALSE(clView.SetCentre(5, 5)); // no scene
}

// The field-review half span: distance x the larger near-plane half extent.
float fHalfSpan(const CMVViewFRP& clView)
{
    // The half extents are measured at the near plane. Multiplying by the distance alone is enough
    // because the near plane stays at its default of 1 m here.
    return clView.GetDistance() * std::max(clView.GetNearHalfWidth(), clView.GetNearHalfHeight());
}

// At zoom 0 the span follows the swath and at zoom 1 the field. In between, the square of the zoom
// blends them: 30 + 0.25 x (380 - 30) = 117.5 at zoom 0.5.
TEST(Views, FieldReviewHalfSpanFollowsZoomSwathAndField)
{
    CMVViewFRP clView; // outlives the scene, which unbinds it when it goes
    CMVScene clScene;
    clScene.vSetView(&clView);
    clScene.SetExtents(-100, -50, 200, 50); // a field 300 m wide
    struct {
        float fZoom, fSwath, fHalfSpan;
    } const astCases[] = {
        {0, 10, 30},            // 0.75 x 10 is below the 30 m floor
        {0, 60, 45},            // 0.75 x swath
        {1, 10, 380},           // span + 80
        {0.5f, 10, 30 + 0.25f * 350}, // q = zoom^2 between the two
    };
    for (const auto& c : astCases) {
        clView.SetZoomLevel(c.fZoom);
        clScene.SetSwathWidth(c.fSwath);
        clView.Update(); // the first update learns the near-plane extents
        clView.Update();
        EXPECT_NEAR(fHalfSpan(clView), c.fHalfSpan, 1e-3) << c.fZoom << " " << c.fSwath;
    }
}

TEST(Views, FieldReviewCentreStaysInsideTheField)
{
    CMVViewFRP clView; // outlives the scene, which unbinds it when it goes
    CMVScene clScene;
    clScene.vSetView(&clView);
    clScene.SetExtents(0, 0, 100, 50);
    // Each axis is held to the field on its own: 500 is cut to 100 and -20 raised to 0. The call
    // still reports true because the centre moved.
    EXPECT_TRUE(clView.SetCentre(500, -20));
    EXPECT_EQ(clView.GetCentreX(), 100.0f);
    EXPECT_EQ(clView.GetCentreY(), 0.0f);
    // The pan step depends on the distance and the near-plane width, which need an update first.
    clView.Update();
    EXPECT_FALSE(clView.PanRight()); // already on the right edge
    EXPECT_TRUE(clView.PanLeft());
    EXPECT_NEAR(clView.GetCentreX(), 100 - 0.33f * 0.5f * clView.GetDistance() * clView.GetNearHalfWidth(), 1e-3);
    EXPECT_TRUE(clView.PanUp());
    // Ends because a pan that cannot move the centre returns false; the last step that does move
    // is cut at the edge.
    while (clView.PanDown()) {
    }
    EXPECT_EQ(clView.GetCentreY(), 0.0f); // stopped at the bottom edge

    clScene.SetPosition(30, 40);
    clView.SetZoomLevel(0.3f);
    // Goes back to level 1 and centres on the vehicle, not on the middle of the field. A second
    // call finds both already set and returns false.
    EXPECT_TRUE(clView.ZoomExtents());
    EXPECT_EQ(clView.GetZoomLevel(), 1.0f);
    EXPECT_EQ(clView.GetCentreX(), 30.0f);
    EXPECT_EQ(clView.GetCentreY(), 40.0f);
    EXPECT_FALSE(clView.ZoomExtents());
    clView.Update();
    EXPECT_EQ(clView.GetX(), 30.0f); // the look-at point
}

// At zoom 0 the view sits behind the vehicle and turns with it, less a quarter turn. At zoom 1 it
// looks straight down with north up from 150 m, whatever the swath.
TEST(Views, RunningMapFromBehindTheVehicleToNorthUp)
{
    CMVViewRTP clView; // outlives the scene, which unbinds it when it goes
    CMVScene clScene;
    clScene.vSetView(&clView);
    clScene.SetPosition(12, -7);
    struct {
        float fZoom, fHeading, fSwath;
        // At zoom 0 the distance is 1.2 x swath but at least 20: swath 30 gives 36, swath 10 would
        // give 12 and gets 20. Halfway, the tilt is 0.3 of 85 degrees and the distance 20 + 0.65 x
        // (150 - 20) = 104.5.
        float fTilt, fViewHeading, fDistance;
    } const astCases[] = {
        {0, 1.0f, 10, fDegrees(85), static_cast<float>(1.0 - PI / 2), 20},
        {0, 5.0f, 30, fDegrees(85), static_cast<float>(5.0 - PI / 2 - 2 * PI), 36}, // wrapped into [-pi, pi]
        {0, 0.0f, 10, fDegrees(85), static_cast<float>(-PI / 2), 20},
        {1, 2.0f, 30, 0, 0, 150},
        {0.5f, 2.0f, 10, fDegrees(85) * 0.3f, static_cast<float>(2.0 - PI / 2), 20 + 0.65f * 130},
    };
    for (const auto& c : astCases) {
        clView.SetZoomLevel(c.fZoom);
        // The speed must not be 0, or the scene would keep the heading of the row before.
        clScene.SetVelocity(1, c.fHeading);
        clScene.SetSwathWidth(c.fSwath);
        clView.Update();
        EXPECT_NEAR(clView.GetTilt(), c.fTilt, 1e-5) << c.fZoom << " " << c.fHeading;
        EXPECT_NEAR(clView.GetHeading(), c.fViewHeading, 1e-5) << c.fZoom << " " << c.fHeading;
        EXPECT_NEAR(clView.GetDistance(), c.fDistance, 1e-4) << c.fZoom << " " << c.fHeading;
        EXPECT_EQ(clView.GetX(), 12.0f);
        EXPECT_EQ(clView.GetY(), -7.0f);
    }
    // One step from 0.99 would pass the limit and is cut to exactly 1; likewise 0.01 ends at 0.
    // Only a step that changes nothing returns false.
    EXPECT_TRUE(clView.SetZoomLevel(0.99f));
    EXPECT_TRUE(clView.ZoomOut());
    EXPECT_EQ(clView.GetZoomLevel(), 1.0f);
    EXPECT_FALSE(clView.ZoomOut());
    EXPECT_TRUE(clView.SetZoomLevel(0.01f));
    EXPECT_TRUE(clView.ZoomIn());
    EXPECT_EQ(clView.GetZoomLevel(), 0.0f);
    EXPECT_FALSE(clView.ZoomIn());
}

// With no scene to read from, the derived updates return before the base step, so the change bits
// stay set for a later update.
TEST(Views, WithoutASceneTheDerivedUpdatesDoNothing)
{
    CMVViewRTP clRunning;
    CMVViewFRP clReview;
    clRunning.Update();
    clReview.Update();
    EXPECT_TRUE(clRunning.HasChanges());
    EXPECT_TRUE(clReview.HasChanges());
    // A perspective projection has a nonzero element here, so 0 shows that no matrix was built.
    EXPECT_EQ(clRunning.GetProjectionMatrix()[11], 0.0f); // still identity
}

// Where a ground point lands in the picture (rows from the top), through the
// view-projection matrix; false behind the eye.
bool bProject(const float* M, float x, float y, float fWidth, float fHeight, double* pdPx, double* pdPy)
{
    // The matrix is stored by columns. Ground points have z = 0, so the third column, M[8] to
    // M[11], drops out.
    const double cx = M[0] * x + M[4] * y + M[12], cy = M[1] * x + M[5] * y + M[13];
    const double cw = M[3] * x + M[7] * y + M[15];
    // Written as a negation so that a NaN is turned down as well. Dividing by a negative w would
    // mirror a point behind the eye into the picture.
    if (!(cw > 0.0))
        return false;
    *pdPx = (cx / cw + 1.0) * 0.5 * fWidth;
    *pdPy = (1.0 - cy / cw) * 0.5 * fHeight;
    return true;
}

// Projects each ground corner back into the picture and expects it within half a pixel of its
// screen corner. The case number picks viewport, flip and zero tilt with the periods 5, 3 and 7,
// so each combination occurs within 105 cases.
TEST(Views, GroundQuadLiesUnderTheScreenQuadForRandomCameras)
{
    const int aaiViewports[][2] = {{320, 240}, {400, 300}, {640, 480}, {800, 600}, {320, 180}};
    // A fixed seed repeats the same generator sequence on each run, so a failing case number can
    // be looked up again.
    std::mt19937 clRandom(20240611);
    auto fUniform = [&](double a, double b) { return static_cast<float>(std::uniform_real_distribution<>(a, b)(clRandom)); };
    int iChecked = 0;
    for (int iCase = 0; iCase < 400; ++iCase) {
        CMVViewRTP clView;
        const int* pi = aaiViewports[iCase % 5];
        const bool bFlip = iCase % 3 == 0;
        clView.SetViewport(pi[0], pi[1]);
        clView.SetFlipY(bFlip);
        // The range goes past a full turn on both sides, so wrapped headings are covered too.
        clView.SetHeading(fUniform(-7, 7));
        // Random values would hardly ever hit a tilt of exactly 0, so every seventh case sets it.
        clView.SetTilt(iCase % 7 == 0 ? 0.0f : fUniform(0, fDegrees(85)));
        clView.SetPosition(fUniform(-2000, 2000), fUniform(-2000, 2000));
        clView.SetFieldOfView(fUniform(20, 70));
        clView.SetNear(fUniform(0.5, 3));
        clView.SetDistance(fUniform(5, 450));
        clView.CMVBaseView::Update();
        const float* M = clView.GetViewProjectionMatrix();
        const float* G = clView.GetGroundQuad();
        const float* S = clView.GetScreenQuad();
        const float W = clView.GetWidth(), H = clView.GetHeight();
        for (int k = 0; k < 4; ++k) {
            double dPx = 0, dPy = 0;
            ASSERT_TRUE(bProject(M, G[2 * k], G[2 * k + 1], W, H, &dPx, &dPy)) << iCase << " corner " << k;
            // A flipped projection puts the picture upside down (GL reads it back bottom-up).
            const double dRow = bFlip ? H - S[2 * k + 1] : S[2 * k + 1];
            EXPECT_NEAR(dPx, S[2 * k], 0.5) << iCase << " corner " << k;
            EXPECT_NEAR(dPy, dRow, 0.5) << iCase << " corner " << k;
            ++iChecked;
        }
        // The zeros the QPainter renderer asserts.
        const float* P = clView.GetProjectionMatrix();
        for (int i : {1, 2, 3, 4, 6, 7, 8, 9})
            EXPECT_EQ(P[i], 0.0f) << iCase << " projection " << i;
        // A bottom row of 0, 0, 0, 1 means that the view matrices never change w. The scaled
        // matrix has to keep this too.
        for (const float* V : {clView.GetViewMatrix(), clView.GetScaledViewMatrix()}) {
            EXPECT_EQ(V[3], 0.0f);
            EXPECT_EQ(V[7], 0.0f);
            EXPECT_EQ(V[11], 0.0f);
            EXPECT_EQ(V[15], 1.0f);
        }
    }
    // 400 cameras with four corners each.
    EXPECT_EQ(iChecked, 1600);
}

} // namespace
