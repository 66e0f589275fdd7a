// A map frame's worth of drawing through each renderer: 5,000 small fans (the
// quads of a coverage recall) and 2,000 line segments (grids, guidelines)
// seen through the running view at 640 x 480; and the running view's update
// after a vehicle move, which runs before every frame.
#include "mapview/MVRendererGL.h"
#include "mapview/MVRendererQt.h"
#include "mapview/MVScene.h"
#include "mapview/MVViewRTP.h"

#include "GlesPbuffer.h"

#include <benchmark/benchmark.h>

#include <QColor>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr int I_WIDTH = 640, I_HEIGHT = 480;
constexpr int I_FANS = 5000, I_FAN_VERTICES = 5, I_SEGMENTS = 2000;

// The vehicle, the running view at a zoom level and geometry spread over the
// ground the view shows.
struct SFrameFixture {
    CMVScene clScene;
    CMVViewRTP clView;
    std::vector<float> afFans;     // I_FANS x I_FAN_VERTICES (x, y)
    std::vector<float> afSegments; // I_SEGMENTS x 2 (x, y)

    explicit SFrameFixture(float fZoom)
    {
        clScene.SetSwathWidth(18.288f);
        clScene.SetPosition(250, 300);
        clScene.SetVelocity(3, 0.7f);
        clScene.vSetView(&clView);
        clScene.SetViewportSize(I_WIDTH, I_HEIGHT);
        clView.SetZoomLevel(fZoom);
        clView.Update();
        const float* pfBox = clView.GetVisibleBox();
        std::mt19937 clRandom(7);
        std::uniform_real_distribution<float> clX(pfBox[0], pfBox[2]), clY(pfBox[1], pfBox[3]);
        std::uniform_real_distribution<float> clSide(0.6f, 2.4f);
        for (int i = 0; i < I_FANS; ++i) {
            const float x = clX(clRandom), y = clY(clRandom), s = clSide(clRandom);
            // A quarter pattern of a coverage node: five corners, convex.
            const float af[] = {x, y, x + s, y, x + s, y + s, x + s / 2, y + s, x, y + s / 2};
            afFans.insert(afFans.end(), af, af + 2 * I_FAN_VERTICES);
        }
        for (int i = 0; i < I_SEGMENTS; ++i) {
            const float x = clX(clRandom), y = clY(clRandom);
            const float af[] = {x, y, x + 25.0f * std::cos(i * 0.1f), y + 25.0f * std::sin(i * 0.1f)};
            afSegments.insert(afSegments.end(), af, af + 4);
        }
    }

    void vDraw(IMVBaseRenderer& clRenderer) const
    {
        static const float s_afApplied[] = {0.15f, 0.25f, 1.0f}, s_afGrid[] = {0.1f, 0.4f, 0.15f};
        clRenderer.LoadProjectionMatrix(clView.GetProjectionMatrix());
        clRenderer.LoadWorldMatrix(clView.GetScaledViewMatrix());
        clRenderer.SetColor(s_afApplied);
        clRenderer.SetXYVertexPointer(afFans.data());
        for (int i = 0; i < I_FANS; ++i)
            clRenderer.DrawTriangleFan(i * I_FAN_VERTICES, I_FAN_VERTICES);
        clRenderer.LoadWorldMatrix(clView.GetViewMatrix());
        clRenderer.SetColor(s_afGrid);
        clRenderer.SetXYVertexPointer(afSegments.data());
        clRenderer.DrawLines(0, 2 * I_SEGMENTS);
        clRenderer.CheckForErrors();
    }
};

const float G_AFFIELD[] = {0.0f, 0.5f, 0.2f};

// The software buffer's frame: fill, draw, end.
void BM_QPainterFrame(benchmark::State& state)
{
    const SFrameFixture stFixture(static_cast<float>(state.range(0)) / 10.0f);
    QImage clImage(I_WIDTH, I_HEIGHT, QImage::Format_RGB32);
    const QColor clField = QColor::fromRgbF(G_AFFIELD[0], G_AFFIELD[1], G_AFFIELD[2]);
    CMVRendererQt* pclRenderer = CMVRendererQt::pclGetInstance();
    for (auto _ : state) {
        clImage.fill(clField);
        QPainter clPainter(&clImage);
        pclRenderer->PrepareForUpdate(&clPainter, I_WIDTH, I_HEIGHT);
        stFixture.vDraw(*pclRenderer);
        pclRenderer->EndUpdate();
    }
    state.counters["zoom"] = static_cast<double>(state.range(0)) / 10.0;
}
BENCHMARK(BM_QPainterFrame)->Arg(0)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond);

// The GL frame on the pbuffer: clear, draw, and glFinish so that the time
// includes the rasterising (llvmpipe here); with read-back when asked.
void BM_GLFrame(benchmark::State& state)
{
    TestSupport::CGlesPbuffer clPbuffer(I_WIDTH, I_HEIGHT);
    if (!clPbuffer.bValid()) {
        state.SkipWithError(clPbuffer.strError().c_str());
        return;
    }
    const SFrameFixture stFixture(static_cast<float>(state.range(0)) / 10.0f);
    const bool bReadBack = state.range(1) != 0;
    CMVRendererGL* pclRenderer = CMVRendererGL::pclGetInstance();
    for (auto _ : state) {
        pclRenderer->PrepareForUpdate(G_AFFIELD);
        stFixture.vDraw(*pclRenderer);
        if (bReadBack)
            benchmark::DoNotOptimize(clPbuffer.clReadImage());
        else
            glFinish();
    }
    state.counters["zoom"] = static_cast<double>(state.range(0)) / 10.0;
    state.counters["readback"] = bReadBack;
}
BENCHMARK(BM_GLFrame)->Args({0, 0})->Args({5, 0})->Args({10, 0})->Args({0, 1})->Unit(benchmark::kMillisecond);

// The running view's update when the vehicle has moved (every change bit of
// the camera frame, none of the projection's).
void BM_ViewRTPUpdateAfterMove(benchmark::State& state)
{
    CMVScene clScene;
    CMVViewRTP clView;
    clScene.vSetView(&clView);
    clScene.SetViewportSize(I_WIDTH, I_HEIGHT);
    clScene.SetVelocity(3, 0.7f);
    clView.SetZoomLevel(static_cast<float>(state.range(0)) / 10.0f);
    clView.Update();
    float x = 250, y = 300;
    for (auto _ : state) {
        x += 0.23f;
        y += 0.19f;
        clScene.SetPosition(x, y);
        clView.Update();
        benchmark::DoNotOptimize(clView.GetViewProjectionMatrix()[12]);
    }
    state.counters["zoom"] = static_cast<double>(state.range(0)) / 10.0;
}
BENCHMARK(BM_ViewRTPUpdateAfterMove)->Arg(0)->Arg(5)->Arg(10);

} // namespace
