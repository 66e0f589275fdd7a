// Benchmark helper: the synthetic 500 ha job of the coverage benchmarks. A
// 2 km x 2.5 km field worked in 2.5 km passes along y, alternating in
// direction, with an 18.288 m boom of 8 sections, a fix every 0.33 m with
// 2 cm of jitter, and adjacent passes overlapping by 0 to 0.5 m. Coordinates
// are metres in the field's own plane, (0, 0) at its south-west corner.
//
// The same seed gives the same job in every benchmark; a narrower field
// (fFieldX) keeps the first passes of the full one. The short form of a
// benchmark (BenchRun.h) builds the first 100 m of passes only.
#pragma once

#include "BenchRun.h"

#include <functional>
#include <random>
#include <vector>

namespace BenchSupport {

constexpr float F_FIELD_X = 2000.0f, F_FIELD_Y = 2500.0f; // metres
constexpr int I_SECTIONS = 8;
constexpr float F_BOOM = 18.288f; // 8 sections of 2.286 m
constexpr float F_FIX_STEP = 0.33f;
constexpr float F_JITTER = 0.02f;
constexpr float F_MAX_OVERLAP = 0.5f;
constexpr double D_HECTARES = 500.0;
constexpr float F_SHORT_FIELD_X = 100.0f; // metres of passes in the short form

// The width of the field a run builds, and its area.
inline float fJobFieldX() { return tForm(F_FIELD_X, F_SHORT_FIELD_X); }
inline double dJobHectares() { return tForm(D_HECTARES, static_cast<double>(F_SHORT_FIELD_X * F_FIELD_Y / 1e4f)); }

// The boom's centre at one fix.
struct SJobFix {
    float x, y;
};

// Every fix of a pass along y at about fCentreX, northwards or southwards.
inline std::vector<SJobFix> astPassFixes(float fCentreX, bool bNorth, std::mt19937& clRandom)
{
    std::uniform_real_distribution<float> clJitter(-F_JITTER, F_JITTER);
    std::vector<SJobFix> ast;
    const int iFixes = static_cast<int>(F_FIELD_Y / F_FIX_STEP);
    ast.reserve(static_cast<size_t>(iFixes) + 1);
    for (int i = 0; i <= iFixes; ++i) {
        const float fAlong = static_cast<float>(i) * F_FIX_STEP;
        const float y = (bNorth ? fAlong : F_FIELD_Y - fAlong) + clJitter(clRandom);
        const float x = fCentreX + clJitter(clRandom);
        ast.push_back({x, y});
    }
    return ast;
}

// The passes of the job in driving order: the centre, the direction and the
// fixes of each, handed to fnPass.
inline void vForEachJobPass(const std::function<void(float, bool, const std::vector<SJobFix>&)>& fnPass,
                            float fFieldX = F_FIELD_X)
{
    std::mt19937 clRandom(500);
    std::uniform_real_distribution<float> clOverlap(0.0f, F_MAX_OVERLAP);
    bool bNorth = true;
    for (float x = F_BOOM / 2; x - F_BOOM / 2 < fFieldX; x += F_BOOM - clOverlap(clRandom)) {
        fnPass(x, bNorth, astPassFixes(x, bNorth, clRandom));
        bNorth = !bNorth;
    }
}

// One more pass, northwards, half a boom off the job's passes: between the
// two middle ones of the pass centres given.
inline std::vector<SJobFix> astPassBetweenMiddlePasses(const std::vector<float>& afPassCentres)
{
    std::mt19937 clRandom(7);
    const size_t uiMid = afPassCentres.size() / 2;
    return astPassFixes((afPassCentres[uiMid] + afPassCentres[uiMid + 1]) / 2, true, clRandom);
}

// The boom's ends at a fix: left and right of travel (x only; y is the fix's).
inline float fBoomLeft(const SJobFix& st, bool bNorth) { return st.x - (bNorth ? 1.0f : -1.0f) * F_BOOM / 2; }
inline float fBoomRight(const SJobFix& st, bool bNorth) { return st.x + (bNorth ? 1.0f : -1.0f) * F_BOOM / 2; }

// The ends of every section at a fix, left to right of travel: (x0, y, x1, y)
// per section, as the map driver hands them to the layers.
inline std::vector<float> afSectionEnds(const SJobFix& st, bool bNorth)
{
    const float fSide = bNorth ? 1.0f : -1.0f;
    const float fSection = F_BOOM / I_SECTIONS;
    std::vector<float> af;
    af.reserve(4 * I_SECTIONS);
    for (int k = 0; k < I_SECTIONS; ++k)
        for (int e = k; e <= k + 1; ++e)
            af.insert(af.end(), {st.x + fSide * (static_cast<float>(e) * fSection - F_BOOM / 2), st.y});
    return af;
}

} // namespace BenchSupport
