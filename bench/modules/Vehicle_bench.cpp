// One fix through the vehicle model (sample, filter, state) and the look-ahead
// prediction the model asks for after it, on a track that stays full.
#include "modules/Vehicle.h"

#include "core/Define.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

void vRun(benchmark::State& state, bool bGuidance)
{
    CVehicle clVehicle;
    if (bGuidance) {
        CVehicle::SGuidance stGuide;
        stGuide.iState = CDefine::I_ON;
        stGuide.iTrend = 0;
        stGuide.dSwath = 12.0;
        stGuide.dANorth = 5000000.0;
        stGuide.dAEast = 500000.0;
        stGuide.dBNorth = 5000000.0;
        stGuide.dBEast = 500100.0;
        clVehicle.vSetGuideState(&stGuide);
    }
    clVehicle.vSetBoomOffset(-3.0);
    // 10 Hz fixes on a 30 m circle at 3 m/s: curved, so both predictions run.
    const double R = 30.0, w = 0.1;
    double t = 0.0, a = 0.0;
    CVehicle::SKinematic stOut;
    for (auto _ : state) {
        t += 0.1;
        if (t >= 86400.0) // the track runs on over midnight
            t -= 86400.0;
        a += w * 0.1;
        clVehicle.iUpdateUTM(t, 5000100.0 + R * std::sin(a), 500100.0 + R * std::cos(a), 250.0, false);
        benchmark::DoNotOptimize(clVehicle.iGetBoomPrediction(&stOut, 0.25f));
        benchmark::DoNotOptimize(stOut);
    }
    state.counters["guesses"] = clVehicle.iTotalPosGuesses;
}

void BM_FixAndPrediction(benchmark::State& state)
{
    vRun(state, false);
}
void BM_FixAndPredictionWithGuidance(benchmark::State& state)
{
    vRun(state, true);
}

} // namespace

BENCHMARK(BM_FixAndPrediction);
BENCHMARK(BM_FixAndPredictionWithGuidance);
