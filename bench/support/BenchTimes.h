// Benchmark helper: the time figures of a run, from per-sample timings.
#pragma once

#include <time.h>

#include <algorithm>
#include <vector>

namespace BenchSupport {

// CPU time of this thread (us): unlike the wall time it leaves out the time
// the shared machine gave to other processes.
inline double dThreadCpuMicros()
{
    timespec st;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &st);
    return static_cast<double>(st.tv_sec) * 1e6 + static_cast<double>(st.tv_nsec) / 1e3;
}

// The value below which the share (0.5, 0.99) of the samples lie; 0 for none.
template <class T>
double dPercentile(std::vector<T> clSamples, double dShare)
{
    if (clSamples.empty())
        return 0.0;
    const size_t i = std::min(clSamples.size() - 1, static_cast<size_t>(dShare * static_cast<double>(clSamples.size())));
    std::nth_element(clSamples.begin(), clSamples.begin() + static_cast<long>(i), clSamples.end());
    return static_cast<double>(clSamples[i]);
}

} // namespace BenchSupport
