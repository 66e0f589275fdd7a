// Cost of one "is this point inside the field" query on a 2 000-vertex
// boundary with a bay: what the section control asks for every section test
// point at every fix.
#include "core/Position.h"
#include "fielddata/BoundaryObjectSet.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr double D_E0 = 500000.0;
constexpr double D_N0 = 5540000.0;

// 1 200 m x 600 m with a 300 m x 200 m bay in its north side, a vertex every 2 m.
CBoundaryObjectSet* pclField()
{
    CPosition::SLatLonPos stOrigin;
    stOrigin.dLatitude = 50.0;
    stOrigin.dLongitude = 8.5;
    CPosition clFrame(&stOrigin); // fixes the program-wide frame
    const double adCorners[][2] = {{0, 0},     {1200, 0}, {1200, 600}, {750, 600},
                                   {750, 400}, {450, 400}, {450, 600},  {0, 600}};
    CPolygon clOutline;
    for (size_t i = 0; i < 8; ++i) {
        const double* a = adCorners[i];
        const double* b = adCorners[(i + 1) % 8];
        const int iSteps = static_cast<int>(std::hypot(b[0] - a[0], b[1] - a[1]) / 2.0);
        for (int k = 0; k < iSteps; ++k) {
            CPosition cl(D_E0 + a[0] + (b[0] - a[0]) * k / iSteps, D_N0 + a[1] + (b[1] - a[1]) * k / iSteps, -1, -1);
            clOutline.vAddElement(&cl);
        }
    }
    clOutline.vClose();
    CBoundaryObjectSet* pclSet = new CBoundaryObjectSet(0, 0);
    CPolygonBoundary* pclBoundary = new CPolygonBoundary(&clOutline);
    pclBoundary->iRingType = CPolygon::I_RING_EXTERIOR;
    pclSet->vAddElement(pclBoundary);
    return pclSet;
}

void BM_InsideField2000(benchmark::State& state)
{
    CBoundaryObjectSet* pclSet = pclField();
    // Test points spread over the field and a margin around it.
    std::vector<xy> astPoints;
    for (int i = 0; i < 4096; ++i)
        astPoints.emplace_back(D_E0 - 20.0 + std::fmod(i * 317.77, 1240.0), D_N0 - 20.0 + std::fmod(i * 151.31, 640.0));
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(pclSet->bIsInside(astPoints[i]));
        i = (i + 1) & 4095;
    }
    state.SetItemsProcessed(state.iterations());
    delete pclSet;
}
BENCHMARK(BM_InsideField2000);

// For comparison: the crossing test walks every edge of the same outline.
void BM_LineCrossing2000(benchmark::State& state)
{
    CBoundaryObjectSet* pclSet = pclField();
    pclSet->vResetCursor();
    CPolygon* pclBoundary = static_cast<CPolygon*>(pclSet->pclGetNextObject(CGeoData::I_CLASS_POLYGON_BND));
    CPosition cl(D_E0 + 600.0, D_N0 + 300.0, -1, -1);
    for (auto _ : state)
        benchmark::DoNotOptimize(pclBoundary->iInsideLineCrossing(&cl));
    delete pclSet;
}
BENCHMARK(BM_LineCrossing2000);

} // namespace
