/*
 * Reads time from a replaceable source or, while none is set, from CLOCK_MONOTONIC, counted from a
 * start point captured on first use.
 */
#include "Runtime/Time/TimeSinceStartup.h"

#include <atomic>
#include <ctime>

namespace
{
double ReadMonotonicSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double PlatformTimeSinceStartup()
{
    static const double s_Start = ReadMonotonicSeconds();
    return ReadMonotonicSeconds() - s_Start;
}

std::atomic<TimeSinceStartupSource> s_TimeSource{nullptr};
} // namespace

double GetTimeSinceStartup()
{
    const TimeSinceStartupSource source = s_TimeSource.load(std::memory_order_acquire);
    return source != nullptr ? source() : PlatformTimeSinceStartup();
}

void SetTimeSinceStartupSource(TimeSinceStartupSource source)
{
    // Pairs with the getter's acquire load, so data written before this store is visible to the
    // source.
    s_TimeSource.store(source, std::memory_order_release);
}
