// Benchmark helper: the two forms of a benchmark. CTest runs the short form
// (a smaller job, the smaller sizes), which shows that the benchmark still
// runs; ORVANE_BENCH_FULL=1 runs the whole one, whose figures the notes quote.
#pragma once

#include <cstdlib>
#include <cstring>

namespace BenchSupport {

inline bool bFullForm()
{
    const char* pc = std::getenv("ORVANE_BENCH_FULL");
    return pc != nullptr && std::strcmp(pc, "1") == 0;
}

// The value of the form this run makes.
template <typename T>
T tForm(T tFull, T tShort)
{
    return bFullForm() ? tFull : tShort;
}

} // namespace BenchSupport
