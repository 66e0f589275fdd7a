// One video frame of the guideline widget: the vehicle has moved and turned,
// the camera updates, and 200 guideline segments on the ground ahead (some
// reaching behind the camera, some outside the picture) go through transform,
// near cut, divide, clip and pixel coordinates.
#include "mapview/CameraProjection.h"

#include "geometry/Constants.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

constexpr int I_SEGMENTS = 200;

void BM_GuidelineFrame(benchmark::State& rclState)
{
    CCameraProjection clCamera;
    clCamera.bSetImageSize(640, 480);
    clCamera.bSetFieldOfView(40);
    clCamera.bSetDepthRange(1, 500);
    std::mt19937 clRandom(7);
    std::uniform_real_distribution<double> clAcross(-15.0, 15.0), clAlong(-20.0, 200.0);
    std::vector<double> adSegments; // x1, y1, x2, y2 around the origin
    for (int i = 0; i < I_SEGMENTS; ++i) {
        const double dX = clAcross(clRandom), dY = -clAlong(clRandom);
        adSegments.insert(adSegments.end(), {dX, dY, dX + 0.3, dY - 12.0});
    }
    double dNorth = 0.0;
    long lFrame = 0;
    int iDrawn = 0;
    for (auto _ : rclState) {
        const double dHeading = 0.001 * static_cast<double>(++lFrame % 50); // a slight swing
        dNorth -= 0.05;
        clCamera.vSetYaw(-dHeading);
        clCamera.vSetPitch(CompGeom::I_HALF_PI + (0.4 - 0.5) * 40.0 * 0.017453292519943295);
        clCamera.vSetPosition(0.0, dNorth);
        clCamera.bSetHeight(2.5);
        clCamera.vUpdate();
        for (int i = 0; i < I_SEGMENTS; ++i) {
            const double* pd = &adSegments[4 * i];
            double x1 = pd[0], y1 = pd[1] + dNorth, z1 = 0, w1 = 1;
            double x2 = pd[2], y2 = pd[3] + dNorth, z2 = 0, w2 = 1;
            clCamera.vTransform(x1, y1, z1, w1);
            clCamera.vTransform(x2, y2, z2, w2);
            if (!CCameraProjection::bClipNearPlane(x1, y1, z1, w1, x2, y2, z2, w2) ||
                !CCameraProjection::bPerspectiveDivide(x1, y1, z1, w1) ||
                !CCameraProjection::bPerspectiveDivide(x2, y2, z2, w2) ||
                !CCameraProjection::bProjectSegment(x1, y1, z1, x2, y2, z2))
                continue;
            clCamera.vToImageCoordinates(x1, y1);
            clCamera.vToImageCoordinates(x2, y2);
            benchmark::DoNotOptimize(x1 + y1 + x2 + y2);
            ++iDrawn;
        }
        benchmark::DoNotOptimize(clCamera.dGetHorizonY());
    }
    rclState.counters["drawn"] = benchmark::Counter(iDrawn, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GuidelineFrame);

} // namespace
