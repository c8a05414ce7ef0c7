#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>
#include <thread>
#include <vector>

#include "Runtime/Animation/AnimationTransferTestSupport.h"
#include "Runtime/Animation/Kinetra/ClipSampling.h"
#include "Runtime/Animation/MuscleClipTransfer.h"
#include "Tools/Serialize/MuscleClipWriter.h"

namespace
{
using kinetra::ClipMuscleConstant;
using kinetra::ClipOutput;
using kinetra::StreamedClipCache;
using kinetra::memory::ChainedAllocator;
using kinetra::memory::KinetraAllocator;

// A clip's curve data loaded the way a clip asset loads it: written by the tools, read into a chain.
struct LoadedClip
{
    explicit LoadedClip(const ClipRecord& clip) : allocator(4096)
    {
        ClipMuscleConstantRecord record;
        record.clip = clip;
        dynamic_array<uint8_t> bytes(kMemTest);
        WriteMuscleClip(0, record, false, bytes);
        EXPECT_TRUE(ReadAnimationRecord<StreamReader>(bytes, *this));
    }
    static const char* GetTypeString() { return "LoadedClip"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferMuscleClip(transfer, size, constant, allocator);
    }
    const kinetra::Clip& Clip() const { return *constant->m_Clip; }

    uint32_t size = 0;
    ClipMuscleConstant* constant = nullptr;
    ChainedAllocator allocator;
};

// An output and a cache for one clip, freed with it.
struct Sampler
{
    explicit Sampler(const kinetra::Clip& clip)
        : clip(clip), output(kinetra::CreateClipOutput(clip, heap)), cache(kinetra::CreateStreamedClipCache(clip, heap))
    {
    }
    ~Sampler()
    {
        kinetra::DestroyStreamedClipCache(cache, heap);
        kinetra::DestroyClipOutput(output, heap);
    }
    std::vector<float> Sample(float time)
    {
        kinetra::SampleClip(clip, time, *cache, *output);
        return std::vector<float>(output->m_Values, output->m_Values + output->m_Count);
    }
    std::vector<uint8_t> CacheBytes() const
    {
        std::vector<uint8_t> bytes(sizeof(StreamedClipCache) +
                                   cache->m_SegmentCount * sizeof(StreamedClipCache::Segment));
        std::memcpy(bytes.data(), cache, sizeof(StreamedClipCache));
        std::memcpy(bytes.data() + sizeof(StreamedClipCache), cache->m_Segments,
                    cache->m_SegmentCount * sizeof(StreamedClipCache::Segment));
        return bytes;
    }

    KinetraAllocator heap{kMemTest};
    const kinetra::Clip& clip;
    ClipOutput* output;
    StreamedClipCache* cache;
};

// Three streamed curves keyed at different frames: curve 0 in every frame, curve 1 from 0.5 on, curve 2
// only at the start; each key's cubic differs so that a stale segment shows.
std::vector<StreamedFrameRecord> ThreeCurveFrames()
{
    std::vector<StreamedFrameRecord> frames;
    for (int f = 0; f < 8; ++f)
    {
        StreamedFrameRecord& frame = frames.emplace_back();
        frame.time = 0.25f * float(f);
        frame.keys.push_back({0, 0.1f * float(f), -0.2f, 1.0f + float(f), float(f)});
        if (f >= 2 && f % 2 == 0)
            frame.keys.push_back({1, 0.0f, 0.5f * float(f), -1.0f, 10.0f * float(f)});
        if (f == 0)
            frame.keys.push_back({2, 1.0f, 2.0f, 3.0f, 4.0f});
    }
    frames.push_back({std::numeric_limits<float>::infinity(), {}});
    return frames;
}

float Cubic(const StreamedKeyRecord& key, float frameTime, float time)
{
    const float t = time - frameTime;
    return ((key.c0 * t + key.c1) * t + key.c2) * t + key.c3;
}

// What each curve holds at `time` by the meaning of the frames alone: its last key at or before it.
std::vector<float> ExpectedStreamed(const std::vector<StreamedFrameRecord>& frames, uint32_t curves, float time)
{
    std::vector<float> values(curves, 0.0f);
    for (uint32_t c = 0; c < curves; ++c)
        for (const StreamedFrameRecord& frame : frames)
            for (const StreamedKeyRecord& key : frame.keys)
                if (key.curve == c && frame.time <= time)
                    values[c] = Cubic(key, frame.time, time);
    return values;
}

ClipRecord StreamedClipRecord(const std::vector<StreamedFrameRecord>& frames, uint32_t curves)
{
    ClipRecord clip;
    clip.streamedData = StreamedClipWords(frames);
    clip.streamedCurveCount = curves;
    return clip;
}

void ExpectValues(const std::vector<float>& expected, const std::vector<float>& actual, float time)
{
    ASSERT_EQ(expected.size(), actual.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_FLOAT_EQ(expected[i], actual[i]) << "curve " << i << " at " << time;
}

TEST(ClipSampling, StreamedCurvesFollowTheirLastKeyAtIncreasingTimes)
{
    const std::vector<StreamedFrameRecord> frames = ThreeCurveFrames();
    LoadedClip loaded(StreamedClipRecord(frames, 3));
    Sampler sampler(loaded.Clip());
    for (float time : {0.0f, 0.1f, 0.25f, 0.6f, 1.0f, 1.74f, 1.75f, 3.0f})
        ExpectValues(ExpectedStreamed(frames, 3, time), sampler.Sample(time), time);
}

TEST(ClipSampling, SamplingTwiceAtOneTimeLeavesTheCacheUntouched)
{
    const std::vector<StreamedFrameRecord> frames = ThreeCurveFrames();
    LoadedClip loaded(StreamedClipRecord(frames, 3));
    Sampler sampler(loaded.Clip());
    const std::vector<float> first = sampler.Sample(0.8f);
    const std::vector<uint8_t> cache = sampler.CacheBytes();
    EXPECT_EQ(first, sampler.Sample(0.8f));
    EXPECT_EQ(cache, sampler.CacheBytes());
}

TEST(ClipSampling, SamplingEarlierRewindsToTheFirstFrame)
{
    const std::vector<StreamedFrameRecord> frames = ThreeCurveFrames();
    LoadedClip loaded(StreamedClipRecord(frames, 3));
    Sampler sampler(loaded.Clip());
    sampler.Sample(1.6f);
    const uint32_t farPosition = sampler.cache->m_NextFrameByte;
    // Before 0.5 curve 1 has had no key: a cache that kept its later segment would show it.
    ExpectValues(ExpectedStreamed(frames, 3, 0.3f), sampler.Sample(0.3f), 0.3f);
    EXPECT_LT(sampler.cache->m_NextFrameByte, farPosition);
    EXPECT_EQ(0.3f, sampler.cache->m_LastTime);
}

TEST(ClipSampling, ANaNTimeDoesNotStopLaterRewinds)
{
    const std::vector<StreamedFrameRecord> frames = ThreeCurveFrames();
    LoadedClip loaded(StreamedClipRecord(frames, 3));
    Sampler sampler(loaded.Clip());
    sampler.Sample(1.6f);
    sampler.Sample(std::numeric_limits<float>::quiet_NaN());
    ExpectValues(ExpectedStreamed(frames, 3, 0.3f), sampler.Sample(0.3f), 0.3f);
    sampler.Sample(std::numeric_limits<float>::quiet_NaN());
    ExpectValues(ExpectedStreamed(frames, 3, 1.2f), sampler.Sample(1.2f), 1.2f);
}

TEST(ClipSampling, StreamedSamplingThroughTheCacheEqualsFreshSamplingAtRandomTimes)
{
    const std::vector<StreamedFrameRecord> frames = ThreeCurveFrames();
    LoadedClip loaded(StreamedClipRecord(frames, 3));
    Sampler kept(loaded.Clip());
    std::mt19937 random(20270104);
    std::uniform_real_distribution<float> times(-0.5f, 2.5f);
    for (int i = 0; i < 100; ++i)
    {
        const float time = times(random);
        Sampler fresh(loaded.Clip());
        EXPECT_EQ(fresh.Sample(time), kept.Sample(time)) << "at " << time;
    }
}

ClipRecord DenseClipRecord()
{
    // Two curves, three frames at 10 Hz from 1.0.
    ClipRecord clip;
    clip.denseFrameCount = 3;
    clip.denseCurveCount = 2;
    clip.denseSampleRate = 10.0f;
    clip.denseBeginTime = 1.0f;
    clip.denseSamples = {0.0f, 100.0f, 1.0f, 110.0f, 3.0f, 130.0f};
    return clip;
}

// The clip is only read while it is sampled; each sampler keeps its own cache, so samplers on several threads
// may share one clip.
TEST(ClipSampling, SamplersOnSeveralThreadsShareOneClip)
{
    const std::vector<StreamedFrameRecord> frames = ThreeCurveFrames();
    ClipRecord record = DenseClipRecord();
    record.streamedData = StreamedClipWords(frames);
    record.streamedCurveCount = 3;
    record.constants = {42.0f, -7.0f};
    LoadedClip loaded(record);
    constexpr int kThreads = 4;
    constexpr int kSamples = 400;
    // Forward runs with jumps back, different on every thread, against one sampler per time on this thread.
    std::vector<std::vector<float>> times(kThreads);
    std::vector<std::vector<std::vector<float>>> expected(kThreads);
    for (int t = 0; t < kThreads; ++t)
    {
        float time = -0.5f + 0.1f * float(t);
        for (int i = 0; i < kSamples; ++i)
        {
            time += i % 37 == 36 ? -0.5f : 1.0f / 60.0f;
            times[size_t(t)].push_back(time);
            Sampler fresh(loaded.Clip());
            expected[size_t(t)].push_back(fresh.Sample(time));
        }
    }
    std::vector<std::vector<std::vector<float>>> sampled(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(
            [&, t]
            {
                Sampler sampler(loaded.Clip());
                for (const float time : times[size_t(t)])
                    sampled[size_t(t)].push_back(sampler.Sample(time));
            });
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(expected[size_t(t)], sampled[size_t(t)]) << "thread " << t;
}

TEST(ClipSampling, DenseSamplingInterpolatesClampsAndExtrapolatesJustBeforeTheBegin)
{
    LoadedClip loaded(DenseClipRecord());
    Sampler sampler(loaded.Clip());
    struct Case
    {
        float time;
        float curve0;
        float curve1;
    };
    const Case cases[] = {
        {1.0f, 0.0f, 100.0f},
        {1.05f, 0.5f, 105.0f},
        {1.15f, 2.0f, 120.0f},
        // Less than one interval before the begin: a negative fraction along the first two frames.
        {0.95f, -0.5f, 95.0f},
        // Earlier still: both ends are the first frame, and the negative fraction changes nothing.
        {0.5f, 0.0f, 100.0f},
        // At and beyond the last frame: its values.
        {1.2f, 3.0f, 130.0f},
        {9.0f, 3.0f, 130.0f},
        {1e30f, 3.0f, 130.0f},
        {-1e30f, 0.0f, 100.0f},
    };
    for (const Case& c : cases)
    {
        const std::vector<float> values = sampler.Sample(c.time);
        EXPECT_NEAR(c.curve0, values[0], 1e-4f) << "at " << c.time;
        EXPECT_NEAR(c.curve1, values[1], 1e-3f) << "at " << c.time;
    }
}

TEST(ClipSampling, ADenseClipWithAnUnusableRateStaysOnItsFrames)
{
    for (float rate : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    {
        ClipRecord record = DenseClipRecord();
        record.denseSampleRate = rate;
        LoadedClip loaded(record);
        Sampler sampler(loaded.Clip());
        // Any frame index the rate gives is one of the stored frames; the values are what the rate makes them.
        for (float time : {0.5f, 1.0f, 1.5f})
            EXPECT_EQ(2u, sampler.Sample(time).size());
    }
}

TEST(ClipSampling, AConstantOnlyClipCopiesItsValuesAtEveryTime)
{
    ClipRecord record;
    record.constants = {1.5f, -2.0f, 7.0f};
    LoadedClip loaded(record);
    Sampler sampler(loaded.Clip());
    for (float time : {0.0f, -3.0f, 100.0f})
        EXPECT_EQ((std::vector<float>{1.5f, -2.0f, 7.0f}), sampler.Sample(time));
}

TEST(ClipSampling, TheOutputHoldsStreamedThenDenseThenConstantCurves)
{
    const std::vector<StreamedFrameRecord> frames = ThreeCurveFrames();
    ClipRecord record = DenseClipRecord();
    record.streamedData = StreamedClipWords(frames);
    record.streamedCurveCount = 3;
    record.constants = {42.0f};
    LoadedClip loaded(record);
    EXPECT_EQ(6u, kinetra::ClipCurveCount(*loaded.constant));
    Sampler sampler(loaded.Clip());
    const std::vector<float> values = sampler.Sample(1.05f);
    ASSERT_EQ(6u, values.size());
    const std::vector<float> streamed = ExpectedStreamed(frames, 3, 1.05f);
    EXPECT_FLOAT_EQ(streamed[0], values[0]);
    EXPECT_FLOAT_EQ(streamed[2], values[2]);
    EXPECT_NEAR(0.5f, values[3], 1e-4f);
    EXPECT_NEAR(105.0f, values[4], 1e-3f);
    EXPECT_EQ(42.0f, values[5]);
}

TEST(ClipSampling, DamagedStreamedDataEndsTheWalkWithoutReadingPastIt)
{
    // A frame claiming more keys than the data holds, after a key for a curve the clip does not have.
    std::vector<uint32_t> words = StreamedClipWords({{0.0f, {{0, 0, 0, 0, 5.0f}, {9, 0, 0, 0, 6.0f}}}});
    words.push_back(0x3f800000u); // a frame at 1.0
    words.push_back(1000000u);    // with a million keys
    ClipRecord record;
    record.streamedData = words;
    record.streamedCurveCount = 2;
    LoadedClip loaded(record);
    Sampler sampler(loaded.Clip());
    EXPECT_EQ((std::vector<float>{5.0f, 0.0f}), sampler.Sample(2.0f));
    EXPECT_EQ((std::vector<float>{5.0f, 0.0f}), sampler.Sample(3.0f));
}

TEST(ClipSampling, AClipWithoutCurvesSamplesNothing)
{
    LoadedClip loaded(ClipRecord{});
    Sampler sampler(loaded.Clip());
    EXPECT_EQ(0u, sampler.output->m_Count);
    EXPECT_TRUE(sampler.Sample(0.5f).empty());
}
} // namespace
