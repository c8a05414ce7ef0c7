/*
 * Maintains one record of a device's counters, totals, screen buffer size and times. BeginTiming
 * stores a start that both end methods read, each adding to its own sum. Resetting the counters
 * and clearing the totals are separate steps, since the kept total and the times outlive a counter
 * reset.
 */
#include "Runtime/GfxDevice/GfxDeviceStats.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "Runtime/Time/TimeSinceStartup.h"

void GfxDeviceStats::SetScreenParams(int width, int height, int bytesPerPixelAndSample, int bytesPerPixel,
                                     int depthBytesPerPixelAndSample, int samples)
{
    screen.width = width;
    screen.height = height;
    if (bytesPerPixelAndSample >= 0)
        screen.bytesPerPixelAndSample = bytesPerPixelAndSample;
    if (bytesPerPixel >= 0)
        screen.bytesPerPixel = bytesPerPixel;
    if (depthBytesPerPixelAndSample >= 0)
        screen.depthBytesPerPixelAndSample = depthBytesPerPixelAndSample;
    if (samples >= 0)
        screen.samples = samples;
    // Samples multiply only colour and depth; bytesPerPixel is added once. With 4 bytes for each
    // and 2 samples this gives 4 + 2 * (4 + 4) = 20.
    const int64_t perPixel =
        screen.bytesPerPixel +
        int64_t{std::max(screen.samples, 1)} * (screen.bytesPerPixelAndSample + screen.depthBytesPerPixelAndSample);
    // A large multisampled screen exceeds the 32-bit field; a wrapped negative size would mislead.
    const int64_t bytes = int64_t{screen.width} * screen.height * perPixel;
    screen.screenBytes = static_cast<int32_t>(std::clamp<int64_t>(bytes, 0, INT32_MAX));
}

void GfxDeviceStats::ResetCounters()
{
    frame = FrameCounters();
    draws = DrawCounters();
    totals.perFrame[0] = 0;
    totals.perFrame[1] = 0;
    std::fill(std::begin(otherFrameCounters), std::end(otherFrameCounters), 0);
    grabCount = 0;
}

void GfxDeviceStats::BeginTiming()
{
    timing.active = true;
    timing.start = GetTimeSinceStartup();
}

// The start stays stored, so a second call without BeginTiming adds the whole span from the old
// start again.
void GfxDeviceStats::EndTiming()
{
    timing.active = false;
    timing.frameTime += static_cast<float>(GetTimeSinceStartup() - timing.start);
}

void GfxDeviceStats::EndWorkerTiming()
{
    timing.active = false;
    timing.workerTime += static_cast<float>(GetTimeSinceStartup() - timing.start);
}

void GfxDeviceStats::ClearTotals()
{
    totals = Totals();
    timing.frameTime = 0.0f;
}

// Assigns rather than adds, and replaces the whole timing, including a start already made on this
// record.
void GfxDeviceStats::CopyFrameCounters(const GfxDeviceStats& from)
{
    frame = from.frame;
    draws = from.draws;
    std::copy(std::begin(from.otherFrameCounters), std::end(from.otherFrameCounters), otherFrameCounters);
    timing = from.timing;
}

void GfxDeviceStats::CopyFrameTotals(const GfxDeviceStats& from)
{
    totals = from.totals;
    timing.frameTime = from.timing.frameTime;
}
