// The clock the benchmarks time their renders with.
#pragma once

#include <chrono>
#include <ctime>

// Seconds of CPU time spent by the calling thread, so that a moment when the shared machine gives the core to
// another process does not count. Under wine the thread clock advances in ticks of 10 ms, as coarse as a whole run
// of some rows; the Windows builds therefore read the steady clock instead, which measures the same time on the
// core the benchmarks are pinned to while nothing else runs there.
inline double threadSeconds()
{
#ifdef _WIN32
    return std::chrono::duration<double> (std::chrono::steady_clock::now().time_since_epoch()).count();
#else
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double> (t.tv_sec) + static_cast<double> (t.tv_nsec) * 1e-9;
#endif
}
