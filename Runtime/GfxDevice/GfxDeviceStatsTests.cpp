/*
 * Checks the statistics record both alone and through a NullGfxDevice that owns one. A hand-set
 * clock replaces the real time source, so elapsed times are exact and no test has to wait. The
 * cases cover the screen size arithmetic, what a reset keeps, how times add up, and which fields
 * saving, restoring and copying carry over.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceStats.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Time/TimeSinceStartup.h"

namespace
{
double s_GfxStatsNow = 0.0;
double GfxStatsClock()
{
    return s_GfxStatsNow;
}

// The clock variable is shared by the tests, so SetUp puts it back to 100.0 before each one.
// TearDown passes null so that the test clock is not left installed afterwards.
class GfxDeviceStatsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_GfxStatsNow = 100.0;
        SetTimeSinceStartupSource(&GfxStatsClock);
    }
    void TearDown() override { SetTimeSinceStartupSource(nullptr); }
};

TEST_F(GfxDeviceStatsTest, ScreenParamsKeepNegativeValuesAndRecomputeTheBytes)
{
    struct Case
    {
        // b1, b0 and b2 follow the parameter order of SetScreenParams: colour bytes per sample,
        // bytes per pixel, depth bytes per sample.
        int width, height, b1, b0, b2, samples;
        int screenBytes;
    };
    const Case cases[] = {
        {1024, 768, -1, -1, -1, -1, 1024 * 768 * 12},
        {1024, 768, 4, 4, 4, 4, 1024 * 768 * (4 + 4 * 8)},
        {100, 50, 8, 2, -1, 0, 100 * 50 * (2 + 1 * (8 + 4))}, // samples 0 count as 1
        {7680, 4320, 4, 4, 4, 8, INT32_MAX},                  // 2.25 GB saturates rather than wrapping
    };
    for (const Case& c : cases)
    {
        // A fresh record for each case, so a negative argument falls back to the defaults and not
        // to values from the case before.
        GfxDeviceStats stats;
        stats.SetScreenParams(c.width, c.height, c.b1, c.b0, c.b2, c.samples);
        EXPECT_EQ(c.screenBytes, stats.screen.screenBytes) << c.width << "x" << c.height << " " << c.samples;
        EXPECT_EQ(c.width, stats.screen.width);
        if (c.b1 < 0)
        {
            EXPECT_EQ(4, stats.screen.bytesPerPixel);
            EXPECT_EQ(4, stats.screen.bytesPerPixelAndSample);
            EXPECT_EQ(4, stats.screen.depthBytesPerPixelAndSample);
            EXPECT_EQ(0, stats.screen.samples);
        }
    }
}

TEST_F(GfxDeviceStatsTest, ResetKeepsTotalsAndScreen)
{
    NullGfxDevice device;
    // Must be a reference: the calls on the device below are checked through it.
    GfxDeviceStats& stats = device.GetFrameStats();
    stats.SetScreenParams(320, 200, -1, -1, -1, 2);
    stats.draws.calls = 5;
    stats.frame.renderTargetChanges = 2;
    stats.totals.kept = 40;
    stats.totals.perFrame[1] = 9;
    stats.otherFrameCounters[3] = 1;
    device.RecordSetPassCall();
    device.RecordSetPassCall();
    EXPECT_EQ(2, stats.draws.setPassCalls);
    // A quarter second is timed before the reset, to show that the reset leaves the frame time
    // alone.
    device.BeginFrameStats();
    s_GfxStatsNow += 0.25;
    device.EndFrameStats();

    device.ResetFrameStats();
    EXPECT_EQ(0, stats.draws.calls);
    EXPECT_EQ(0, stats.draws.setPassCalls);
    EXPECT_EQ(0, stats.frame.renderTargetChanges);
    EXPECT_EQ(0, stats.totals.perFrame[1]);
    EXPECT_EQ(0, stats.otherFrameCounters[3]);
    EXPECT_EQ(40, stats.totals.kept);
    EXPECT_FLOAT_EQ(0.25f, stats.timing.frameTime);
    EXPECT_EQ(320 * 200 * (4 + 2 * 8), stats.screen.screenBytes);

    stats.ClearTotals();
    EXPECT_EQ(0, stats.totals.kept);
    EXPECT_EQ(0.0f, stats.timing.frameTime);
}

TEST_F(GfxDeviceStatsTest, TimingAddsUpAndEndWithoutBeginUsesTheLastStart)
{
    GfxDeviceStats stats;
    stats.BeginTiming();
    EXPECT_TRUE(stats.timing.active);
    s_GfxStatsNow = 100.5;
    stats.EndTiming();
    EXPECT_FALSE(stats.timing.active);
    EXPECT_FLOAT_EQ(0.5f, stats.timing.frameTime);
    s_GfxStatsNow = 101.0;
    stats.EndTiming(); // no new start: since 100.0 again
    // 0.5 from the first end plus 1.0 from the second, which measures 101.0 - 100.0.
    EXPECT_FLOAT_EQ(1.5f, stats.timing.frameTime);
    // The worker sum starts at zero and takes the same 1.0 span, without touching the frame time.
    stats.EndWorkerTiming();
    EXPECT_FLOAT_EQ(1.0f, stats.timing.workerTime);
}

TEST_F(GfxDeviceStatsTest, SaveAndRestoreAndCopies)
{
    NullGfxDevice device;
    device.GetFrameStats().draws.calls = 3;
    device.GetFrameStats().totals.kept = 7;
    device.SaveStats();
    // Changed after the save, so the saved copy must still hold 3 and the restore must undo both
    // values.
    device.GetFrameStats().draws.calls = 10;
    device.GetFrameStats().totals.kept = 8;
    EXPECT_EQ(3, device.GetSavedStats().draws.calls);
    device.RestoreStats();
    EXPECT_EQ(3, device.GetFrameStats().draws.calls);
    EXPECT_EQ(7, device.GetFrameStats().totals.kept);

    GfxDeviceStats worker;
    worker.draws.vertices = 99;
    worker.totals.kept = 5;
    worker.timing.frameTime = 2.0f;
    GfxDeviceStats client;
    client.CopyFrameCounters(worker);
    EXPECT_EQ(99, client.draws.vertices);
    EXPECT_EQ(0, client.totals.kept);
    // The frame time already arrived with the counters; being assigned again, it stays 2.0 and
    // does not become 4.0.
    client.CopyFrameTotals(worker);
    EXPECT_EQ(5, client.totals.kept);
    EXPECT_EQ(2.0f, client.timing.frameTime);
}
} // namespace
