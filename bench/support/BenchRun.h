// Benchmark helper: how a benchmark run was asked for and what else ran.
#pragma once

#include <cstdlib>
#include <cstring>

namespace BenchSupport {

// ORVANE_BENCH_FULL=1 asks for the full job instead of the short CTest one.
// CTest runs the short form (a smaller job, the smaller sizes), which shows
// that the benchmark still runs; the notes quote the full one's figures.
inline bool bFull()
{
    const char* pc = std::getenv("ORVANE_BENCH_FULL");
    return pc != nullptr && std::strcmp(pc, "1") == 0;
}

// The value of the form this run makes.
template <typename T>
T tForm(T tFull, T tShort)
{
    return bFull() ? tFull : tShort;
}

// The machine's one-minute load average (-1 when unknown), reported next to
// timings taken on a shared machine.
inline double dLoad1()
{
    double ad[1] = {0.0};
    return ::getloadavg(ad, 1) == 1 ? ad[0] : -1.0;
}

} // namespace BenchSupport
