// The image cache at the SVga variant, icon kinds 3 (form buttons, 140 x 140)
// and 17 (detail display, 165 x 165): an answer from memory, from the cache
// file (decoded before or afresh), and a fresh render.
#include "guikit/GuiHelpers.h"
#include "guikit/ImageCache.h"

#include "BoardRoot.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QPixmapCache>

namespace {

const char* const PC_ICON = ":/images/hourglass.svg";

QSize clKindSize(const benchmark::State& rclState)
{
    return GuiHelpers::clGetScaledSize(static_cast<int>(rclState.range(0)));
}

void BM_MemoryHit(benchmark::State& rclState)
{
    const QSize clSize = clKindSize(rclState);
    (void)ImageCache::clGetPixmap(PC_ICON, clSize);
    for (auto _ : rclState)
        benchmark::DoNotOptimize(ImageCache::clGetPixmap(PC_ICON, clSize));
}

void BM_DiskHit(benchmark::State& rclState)
{
    const QSize clSize = clKindSize(rclState);
    (void)ImageCache::clGetPixmap(PC_ICON, clSize, true, false); // writes the file
    for (auto _ : rclState)
        benchmark::DoNotOptimize(ImageCache::clGetPixmap(PC_ICON, clSize, true, false));
}

// QPixmap::load keeps what it decoded in Qt's pixmap cache too, so the loop
// above meets the file's pixels in memory after the first pass; this one
// decodes the file every time, as the first ask of a process does.
void BM_DiskHitDecoded(benchmark::State& rclState)
{
    const QSize clSize = clKindSize(rclState);
    (void)ImageCache::clGetPixmap(PC_ICON, clSize, true, false);
    for (auto _ : rclState) {
        rclState.PauseTiming();
        QPixmapCache::clear();
        rclState.ResumeTiming();
        benchmark::DoNotOptimize(ImageCache::clGetPixmap(PC_ICON, clSize, true, false));
    }
}

void BM_Render(benchmark::State& rclState)
{
    const QSize clSize = clKindSize(rclState);
    const QDir clEmpty(QDir::tempPath() + QStringLiteral("/orvane-bench-no-cache"));
    for (auto _ : rclState)
        benchmark::DoNotOptimize(ImageCache::clGetPixmap(clEmpty, QString::fromLatin1(PC_ICON), clSize, false, false));
}

BENCHMARK(BM_MemoryHit)->Arg(3)->Arg(17)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DiskHit)->Arg(3)->Arg(17)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DiskHitDecoded)->Arg(3)->Arg(17)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Render)->Arg(3)->Arg(17)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int iQtArgc = 1;
    QApplication clApp(iQtArgc, argv);
    Q_INIT_RESOURCE(orvane);
    GuiHelpers::vSetScreenType(GuiHelpers::SVga);
    TestSupport::CBoardRoot clRoot; // the cache files of this run
    ImageCache::bInitCacheDirectory();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
