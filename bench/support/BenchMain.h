// Benchmark helper: the end of a benchmark program's main, once its
// application, resources and board root stand: Google Benchmark's own
// arguments read, the benchmarks run; 1 for an argument it does not know.
#pragma once

#include <benchmark/benchmark.h>

namespace BenchSupport {

inline int iRunBenchmarks(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace BenchSupport
