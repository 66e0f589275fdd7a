/*
 * Tests a camera that turns position, yaw, pitch, height, field of view and image size into a
 * view-projection matrix, a horizon row, a screen quad and that quad's footprint on the ground.
 * Setters check or wrap their value and mark a dirty flag; vUpdate then derives the results and
 * clears the flags, so it has to run between setting and reading. clVideoCamera prepares the 320 x
 * 240 picture with a 40 degree field that the later tests share. The static helpers divide, cut
 * and clip transformed points, and bProjectGuideSegment chains them in the order they need.
 */
#include "mapview/CameraProjection.h"

#include "geometry/Constants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

const double PI = CompGeom::I_PI;

TEST(CameraProjection, SettersWrapAnglesAndRefuseOutOfRange)
{
    struct SAngle {
        double dIn;
        double dStored;
    };
    // Angles are brought into the range from 0 to below 2 pi by whole turns: -pi/2 + 2 pi = 3
    // pi/2, 7 pi - 6 pi = pi, and 2 pi itself becomes 0.
    for (const SAngle& st : std::vector<SAngle>{{-PI / 2, 3 * PI / 2}, {7 * PI, PI}, {2 * PI, 0.0}, {0.5, 0.5}}) {
        CCameraProjection clCamera;
        clCamera.vSetYaw(st.dIn);
        clCamera.vSetPitch(st.dIn);
        EXPECT_NEAR(clCamera.dGetYaw(), st.dStored, 1e-12) << st.dIn;
        EXPECT_NEAR(clCamera.dGetPitch(), st.dStored, 1e-12) << st.dIn;
    }

    CCameraProjection clCamera;
    // A new camera has all its dirty flags set; this update clears them, so that the flags read
    // below come from the setters in between.
    clCamera.vUpdate();
    EXPECT_FALSE(clCamera.bSetFieldOfView(90));
    EXPECT_FALSE(clCamera.bSetFieldOfView(0));
    EXPECT_NEAR(clCamera.dGetFieldOfView(), 45.0, 1e-12);
    EXPECT_TRUE(clCamera.bSetFieldOfView(40));
    EXPECT_NEAR(clCamera.dGetFieldOfViewRadians(), 0.6981317, 1e-7);
    EXPECT_FALSE(clCamera.bSetDepthRange(1, 1));
    EXPECT_FALSE(clCamera.bSetDepthRange(0, 10));
    EXPECT_FALSE(clCamera.bSetHeight(501));
    EXPECT_FALSE(clCamera.bSetHeight(0.5));
    EXPECT_FALSE(clCamera.bSetImageSize(0, 10));
    EXPECT_FALSE(clCamera.bSetHorizonMargin(0));
    EXPECT_FALSE(clCamera.bSetNear(500));
    EXPECT_FALSE(clCamera.bSetFar(1));
    // Of all these calls only the field of view of 40 was accepted, so its flag alone is set; a
    // refused value neither marks nor changes anything. bSetNear(500) and bSetFar(1) fail because
    // near would equal far.
    EXPECT_EQ(clCamera.uiGetDirtyFlags(), CCameraProjection::I_DIRTY_FIELD_OF_VIEW);
    EXPECT_EQ(clCamera.dGetNear(), 1.0);
    EXPECT_EQ(clCamera.dGetFar(), 500.0);
    EXPECT_EQ(clCamera.dGetHeight(), 2.0);

    // An unchanged value marks nothing.
    clCamera.vUpdate();
    clCamera.vSetYaw(0);
    clCamera.vSetPosition(0, 0);
    // The setters return true for a value that is already held: the result tells whether it is
    // valid, not whether it changed.
    EXPECT_TRUE(clCamera.bSetHeight(2));
    EXPECT_TRUE(clCamera.bSetDepthRange(1, 500));
    EXPECT_TRUE(clCamera.bSetImageSize(100, 100));
    EXPECT_EQ(clCamera.uiGetDirtyFlags(), 0u);
}

TEST(CameraProjection, BeforeTheFirstUpdateTheConstructionValuesHold)
{
    const CCameraProjection clCamera;
    EXPECT_EQ(clCamera.dGetHorizonY(), CCameraProjection::I_NO_HORIZON);
    EXPECT_EQ(clCamera.uiGetDirtyFlags(), 0xFFu);
    EXPECT_FALSE(clCamera.bIsUpdated());
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(clCamera.pdGetViewProjectionMatrix()[i], i % 5 == 0 ? 1.0 : 0.0);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(clCamera.pdGetTransform()[i], 0.0);
}

// 320 x 240 picture, as the guideline widget sets it up.
CCameraProjection clVideoCamera(double dPitch)
{
    CCameraProjection clCamera;
    EXPECT_TRUE(clCamera.bSetImageSize(320, 240));
    EXPECT_TRUE(clCamera.bSetFieldOfView(40));
    EXPECT_TRUE(clCamera.bSetDepthRange(1, 500));
    clCamera.vSetPitch(dPitch);
    clCamera.vUpdate();
    return clCamera;
}

TEST(CameraProjection, HorizonAndScreenQuadFollowThePitch)
{
    struct SCase {
        double dPitch;
        double dHorizon;
        double dTop;
        double dBottom;
    };
    // Half the field is pi/9, 20 degrees. For pitch pi/4 the horizon is (0.5 - 1 / 0.728) x 240 =
    // about -210, above row 0, so the quad's top is held at 0.
    const std::vector<SCase> astCases = {
        {0.0, CCameraProjection::I_NO_HORIZON, 0, 239}, // straight down: the whole picture
        {PI / 2, 120.0, 130, 239},                     // horizontal: from 10 rows below the horizon
        {PI / 4, (0.5 - 1.0 / (2 * std::tan(PI / 9))) * 240, 0, 239}, // horizon above the picture
    };
    for (const SCase& st : astCases) {
        const CCameraProjection clCamera = clVideoCamera(st.dPitch);
        if (st.dHorizon == CCameraProjection::I_NO_HORIZON)
            EXPECT_EQ(clCamera.dGetHorizonY(), st.dHorizon);
        else
            EXPECT_NEAR(clCamera.dGetHorizonY(), st.dHorizon, 1e-9) << st.dPitch;
        const double* pd = clCamera.pdGetScreenQuad();
        // Corners run top right, top left, bottom left, bottom right; 319 and 239 are the last
        // column and row.
        const double adExpected[8] = {319, st.dTop, 0, st.dTop, 0, st.dBottom, 319, st.dBottom};
        for (int i = 0; i < 8; ++i)
            EXPECT_NEAR(pd[i], adExpected[i], 1e-9) << st.dPitch << " element " << i;
    }

    // Flipped: the region above the horizon, less the margin.
    CCameraProjection clFlipped = clVideoCamera(PI / 2);
    clFlipped.vSetVerticalFlip(true);
    clFlipped.vUpdate();
    EXPECT_NEAR(clFlipped.pdGetScreenQuad()[1], 0.0, 1e-9);
    EXPECT_NEAR(clFlipped.pdGetScreenQuad()[5], 110.0, 1e-9);
}

TEST(CameraProjection, StraightDownTheVisibleBoxIsCentredOnTheCamera)
{
    CCameraProjection clCamera = clVideoCamera(0.0);
    clCamera.vSetPosition(100, -50);
    clCamera.vSetYaw(0.3);
    ASSERT_TRUE(clCamera.bSetHeight(2));
    clCamera.vUpdate();
    // Symmetric within the pixel that the quad's last column and row leave out.
    const double* pdBox = clCamera.pdGetVisibleBox();
    const double dPixel = (pdBox[3] - pdBox[1]) / 240;
    EXPECT_GT(pdBox[2] - pdBox[0], 1.0);
    EXPECT_NEAR((pdBox[0] + pdBox[2]) / 2, 100.0, dPixel);
    EXPECT_NEAR((pdBox[1] + pdBox[3]) / 2, -50.0, dPixel);
    EXPECT_TRUE(clCamera.bIsInVisibleBox(100, -50));
    EXPECT_TRUE(clCamera.bIsInVisibleBox(pdBox[0], pdBox[3])); // bounds inclusive
    EXPECT_FALSE(clCamera.bIsInVisibleBox(pdBox[2] + 0.01, -50));
    const double* pdG = clCamera.pdGetTransform();
    // Corners 0 and 2 lie opposite each other, as do 1 and 3, so each pair sums to twice the
    // camera's position: 2 x 100 and 2 x -50. The tolerance doubles with the sum.
    EXPECT_NEAR(pdG[0] + pdG[4], 200.0, 2 * dPixel);
    EXPECT_NEAR(pdG[1] + pdG[5], -100.0, 2 * dPixel);
    EXPECT_NEAR(pdG[2] + pdG[6], 200.0, 2 * dPixel);
    EXPECT_NEAR(pdG[3] + pdG[7], -100.0, 2 * dPixel);
}

TEST(CameraProjection, GroundQuadLiesAheadAndRaysIntoTheSkyStayZero)
{
    // Yaw 0 looks along -y.
    CCameraProjection clCamera = clVideoCamera(PI / 2 - 10 * PI / 180);
    // The picture's top looks 10 degrees above the horizontal here, yet the quad begins below the
    // horizon, so all four corner rays reach the ground.
    const double* pdG = clCamera.pdGetTransform();
    for (int i = 0; i < 4; ++i)
        EXPECT_LT(pdG[2 * i + 1], 0.0) << i;
    // The far edge (points 0, 1) lies farther ahead than the near edge (2, 3).
    EXPECT_LT(pdG[1], pdG[5]);
    // Looking 45 degrees up every ray misses the ground.
    clCamera.vSetPitch(3 * PI / 4);
    // The field reaches 20 degrees either side of the axis, so even the lowest ray still climbs at
    // 25 degrees. The points of the first update must not survive this one: all eight values go
    // back to exact zero.
    clCamera.vUpdate();
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(clCamera.pdGetTransform()[i], 0.0);
}

TEST(CameraProjection, DivideClipAndImageCoordinates)
{
    double x = 2, y = 4, z = 6;
    // A zero divisor is refused with x, y and z untouched, which is why the next division still
    // starts from 2, 4, 6.
    EXPECT_FALSE(CCameraProjection::bPerspectiveDivide(x, y, z, 0.0));
    EXPECT_EQ(x, 2.0);
    EXPECT_EQ(y, 4.0);
    EXPECT_EQ(z, 6.0);
    EXPECT_TRUE(CCameraProjection::bPerspectiveDivide(x, y, z, 2.0));
    EXPECT_EQ(x, 1.0);
    EXPECT_EQ(z, 3.0);

    struct SClip {
        double adIn[6];
        bool bKept;
        double adOut[6];
    };
    // Each case is x, y, z of both ends, clipped to the cube from -1 to 1. In the fourth the start
    // (0, -3, -3) moves halfway to (0, 1, 1) and meets y = -1 and z = -1 at once. A segment wholly
    // outside one face is dropped with its values unchanged.
    const std::vector<SClip> astCases = {
        {{-2, 0, 0, 0, 0, 0}, true, {-1, 0, 0, 0, 0, 0}},
        {{2, 0, 0, 3, 0, 0}, false, {2, 0, 0, 3, 0, 0}},
        {{0, 0, 0, 0, 3, 0}, true, {0, 0, 0, 0, 1, 0}},
        {{0, -3, -3, 0, 1, 1}, true, {0, -1, -1, 0, 1, 1}},
        {{0.5, 0.5, 0.5, -0.5, 0, 0}, true, {0.5, 0.5, 0.5, -0.5, 0, 0}},
        {{0, 0, -5, 0, 0, -2}, false, {0, 0, -5, 0, 0, -2}},
    };
    for (const SClip& st : astCases) {
        double ad[6];
        std::copy(st.adIn, st.adIn + 6, ad);
        EXPECT_EQ(CCameraProjection::bProjectSegment(ad[0], ad[1], ad[2], ad[3], ad[4], ad[5]), st.bKept);
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(ad[i], st.adOut[i], 1e-12) << "element " << i << " of case " << (&st - astCases.data());
    }

    const CCameraProjection clCamera = clVideoCamera(PI / 2);
    double dX = 0, dY = 0;
    clCamera.vToImageCoordinates(dX, dY);
    EXPECT_EQ(dX, 160.0);
    EXPECT_EQ(dY, 120.0);
    dX = 1;
    dY = 1;
    // Image x runs against the projected x, and rows count down from the top: x gives (1 - x) / 2
    // x 320, so 0 lands on 160 and 1 on column 0.
    clCamera.vToImageCoordinates(dX, dY);
    EXPECT_EQ(dX, 0.0);
    EXPECT_EQ(dY, 0.0);
}

TEST(CameraProjection, SecondUpdateWithoutSetterChangesNothing)
{
    CCameraProjection clCamera = clVideoCamera(1.2);
    EXPECT_TRUE(clCamera.bIsUpdated());
    // Copied, because the getters hand out pointers and the next update could overwrite what they
    // point to.
    std::vector<double> adBefore(clCamera.pdGetViewProjectionMatrix(), clCamera.pdGetViewProjectionMatrix() + 16);
    adBefore.insert(adBefore.end(), clCamera.pdGetTransform(), clCamera.pdGetTransform() + 8);
    clCamera.vUpdate();
    EXPECT_FALSE(clCamera.bIsUpdated());
    std::vector<double> adAfter(clCamera.pdGetViewProjectionMatrix(), clCamera.pdGetViewProjectionMatrix() + 16);
    adAfter.insert(adAfter.end(), clCamera.pdGetTransform(), clCamera.pdGetTransform() + 8);
    EXPECT_EQ(adAfter, adBefore);
    clCamera.vSetYaw(2.0);
    clCamera.vUpdate();
    EXPECT_TRUE(clCamera.bIsUpdated());
}

TEST(CameraProjection, ProjectionMatchesTheFrameAndUnprojects)
{
    // Looking horizontally along -y from (0, 0, 2): a point 10 m ahead at
    // eye height lands in the picture's centre, one to the camera's left
    // (+x at yaw 0, the side vector) in the left half.
    CCameraProjection clCamera = clVideoCamera(PI / 2);
    double dPx = 0, dPy = 0;
    ASSERT_TRUE(clCamera.bProjectToImage(0, -10, 2, dPx, dPy));
    EXPECT_NEAR(dPx, 160.0, 1e-9);
    EXPECT_NEAR(dPy, 120.0, 1e-9);
    ASSERT_TRUE(clCamera.bProjectToImage(1, -10, 2, dPx, dPy));
    EXPECT_LT(dPx, 160.0);
    ASSERT_TRUE(clCamera.bProjectGroundToImage(0, -10, dPx, dPy));
    EXPECT_GT(dPy, 120.0); // below the horizon

    // Depth: -1 at the near distance, +1 at the far distance.
    for (const double dAhead : {1.0, 500.0}) {
        double x = 0, y = -dAhead, z = 2, w = 1;
        clCamera.vTransform(x, y, z, w);
        EXPECT_NEAR(w, dAhead, 1e-9);
        ASSERT_TRUE(CCameraProjection::bPerspectiveDivide(x, y, z, w));
        EXPECT_NEAR(z, dAhead == 1.0 ? -1.0 : 1.0, 1e-9);
    }
    double dX = 0, dY = 0, dZ = 0;
    EXPECT_TRUE(clCamera.bUnproject(160, 120, 1.0, dX, dY, dZ));
    // Pixel (160, 120) lies on the horizontal axis of view, so at any depth x stays 0 and z stays
    // at the eye height of 2.
    EXPECT_NEAR(dX, 0.0, 1e-9);
    EXPECT_NEAR(dZ, 2.0, 1e-9);
}

// The guideline widget's path for one segment: transform, near cut, divide,
// clip, pixels.
bool bProjectGuideSegment(const CCameraProjection& rclCamera, double dX1, double dY1, double dX2, double dY2,
                          double adPixels[4])
{
    double x1 = dX1, y1 = dY1, z1 = 0, w1 = 1, x2 = dX2, y2 = dY2, z2 = 0, w2 = 1;
    rclCamera.vTransform(x1, y1, z1, w1);
    rclCamera.vTransform(x2, y2, z2, w2);
    // The cut has to come before the divide: a point behind the camera has a negative w, and
    // dividing by it would mirror the point to above the horizon.
    if (!CCameraProjection::bClipNearPlane(x1, y1, z1, w1, x2, y2, z2, w2))
        return false;
    if (!CCameraProjection::bPerspectiveDivide(x1, y1, z1, w1) || !CCameraProjection::bPerspectiveDivide(x2, y2, z2, w2))
        return false;
    if (!CCameraProjection::bProjectSegment(x1, y1, z1, x2, y2, z2))
        return false;
    rclCamera.vToImageCoordinates(x1, y1);
    rclCamera.vToImageCoordinates(x2, y2);
    adPixels[0] = x1, adPixels[1] = y1, adPixels[2] = x2, adPixels[3] = y2;
    return true;
}

TEST(CameraProjection, GuidelineFromBehindTheCameraIsCutAtTheNearPlane)
{
    // Looking 20 degrees down along -y from 2 m: a guideline under the
    // camera from 10 m behind (+y) to 30 m ahead.
    const CCameraProjection clCamera = clVideoCamera(PI / 2 - 20 * PI / 180);
    double ad[4];
    ASSERT_TRUE(bProjectGuideSegment(clCamera, 0, 10, 0, -30, ad));
    // Both ends in the centre column, inside the picture; the behind end now
    // lies at the picture's lower edge, below the far end, and the far end
    // where the camera puts the ground point 30 m ahead.
    EXPECT_NEAR(ad[0], 160.0, 1e-6);
    EXPECT_NEAR(ad[2], 160.0, 1e-6);
    EXPECT_NEAR(ad[1], 240.0, 1e-6);
    double dPx = 0, dPy = 0;
    ASSERT_TRUE(clCamera.bProjectGroundToImage(0, -30, dPx, dPy));
    EXPECT_NEAR(ad[3], dPy, 1e-6);
    EXPECT_GT(ad[1], ad[3]);
    EXPECT_GT(ad[3], clCamera.dGetHorizonY());

    // Without the cut the end behind the camera lands mirrored, above the horizon.
    double x = 0, y = 10, z = 0, w = 1;
    clCamera.vTransform(x, y, z, w);
    // w is the distance along the axis of view: -10 cos 20 + 2 sin 20 = about -8.7, behind the
    // camera.
    EXPECT_LT(w, 0.0);
    ASSERT_TRUE(CCameraProjection::bPerspectiveDivide(x, y, z, w));
    clCamera.vToImageCoordinates(x, y);
    EXPECT_LT(y, clCamera.dGetHorizonY());

    // Wholly behind: dropped, the values unchanged.
    double x1 = 1, y1 = 2, z1 = -5, w1 = -1, x2 = 3, y2 = 4, z2 = -2, w2 = 0.5;
    // Both ends fail z >= -w, with -5 against 1 and -2 against -0.5, although the second w is
    // positive, so no part of the segment is left.
    EXPECT_FALSE(CCameraProjection::bClipNearPlane(x1, y1, z1, w1, x2, y2, z2, w2));
    EXPECT_EQ(x1, 1.0);
    EXPECT_EQ(w2, 0.5);
    EXPECT_FALSE(bProjectGuideSegment(clCamera, 0, 10, 0, 5, ad));
}

} // namespace
