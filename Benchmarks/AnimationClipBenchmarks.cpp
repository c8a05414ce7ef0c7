// Loading a clip's streamed curve data through the stream reader beside copying the same bytes with memcpy
// (each side takes its memory from a chained allocator reserved to the stored size and releases it),
// evaluating a Vector3 curve through its segment cache beside three float curves of the same keys, and
// playing the 200-curve streamed clip forward at 60 Hz for its 10 s beside 200 separate float curves with
// the same keys.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Runtime/Animation/AnimationClipCurves.h"
#include "Runtime/Animation/Kinetra/ClipSampling.h"
#include "Runtime/Animation/MuscleClipTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/StreamReader.h"
#include "Tools/Serialize/MuscleClipWriter.h"

namespace
{
constexpr uint32_t kBenchClipCurves = 200;
constexpr int kBenchClipKeys = 300;

// 200 streamed curves of 300 keys: a frame per key time, every curve keyed in each.
const dynamic_array<uint8_t>& BenchClipBytes()
{
    static const dynamic_array<uint8_t> s_Bytes = []
    {
        std::vector<StreamedFrameRecord> frames(kBenchClipKeys + 1);
        for (int f = 0; f < kBenchClipKeys; ++f)
        {
            frames[f].time = float(f) / 30.0f;
            frames[f].keys.resize(kBenchClipCurves);
            for (uint32_t c = 0; c < kBenchClipCurves; ++c)
                frames[f].keys[c] = {c, 0.01f * float(c), 0.5f, -1.0f, float(f)};
        }
        frames[kBenchClipKeys].time = 1e9f;
        ClipMuscleConstantRecord record;
        record.clip.streamedData = StreamedClipWords(frames);
        record.clip.streamedCurveCount = kBenchClipCurves;
        record.stopTime = float(kBenchClipKeys) / 30.0f;
        dynamic_array<uint8_t> bytes(kMemDefault);
        WriteMuscleClip(static_cast<uint32_t>(record.clip.streamedData.size() * 4 + 8192), record, false, bytes);
        return bytes;
    }();
    return s_Bytes;
}

// The clip read back through the stream reader, its memory from `allocator`.
kinetra::ClipMuscleConstant* ReadBenchClip(MemoryCacheReader& cache, size_t byteCount,
                                           kinetra::memory::ChainedAllocator& allocator)
{
    uint32_t size = 0;
    kinetra::ClipMuscleConstant* constant = nullptr;
    StreamReader reader(0, kMemDefault);
    reader.GetCachedReader().InitRead(cache, 0, byteCount);
    TransferMuscleClip(reader, size, constant, allocator);
    reader.GetCachedReader().End();
    return constant;
}

void ClipStreamedDataThroughStreamReader(benchmark::State& state)
{
    const dynamic_array<uint8_t>& bytes = BenchClipBytes();
    MemoryCacheReader cache(bytes);
    kinetra::memory::ChainedAllocator allocator(4096);
    for (auto _ : state)
    {
        const kinetra::ClipMuscleConstant* constant = ReadBenchClip(cache, bytes.size(), allocator);
        benchmark::DoNotOptimize(constant->m_Clip->m_StreamedClip.data[1000]);
        allocator.Release();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(ClipStreamedDataThroughStreamReader);

void ClipStreamedDataThroughMemcpy(benchmark::State& state)
{
    const dynamic_array<uint8_t>& bytes = BenchClipBytes();
    uint32_t stored = 0;
    std::memcpy(&stored, bytes.data(), 4);
    kinetra::memory::ChainedAllocator allocator(4096);
    for (auto _ : state)
    {
        allocator.Reserve(stored);
        auto* copy = static_cast<uint8_t*>(allocator.Allocate(bytes.size(), 16));
        std::memcpy(copy, bytes.data(), bytes.size());
        benchmark::DoNotOptimize(copy[4000]);
        allocator.Release();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(ClipStreamedDataThroughMemcpy);

constexpr int kBenchPlaybackFrames = 600; // 10 s at 60 Hz

void ClipStreamedSamplingForward(benchmark::State& state)
{
    const dynamic_array<uint8_t>& bytes = BenchClipBytes();
    MemoryCacheReader cache(bytes);
    kinetra::memory::ChainedAllocator allocator(4096);
    const kinetra::Clip& clip = *ReadBenchClip(cache, bytes.size(), allocator)->m_Clip;
    kinetra::memory::KinetraAllocator heap(kMemDefault);
    kinetra::ClipOutput* output = kinetra::CreateClipOutput(clip, heap);
    kinetra::StreamedClipCache* streamed = kinetra::CreateStreamedClipCache(clip, heap);
    for (auto _ : state)
    {
        // Each pass starts again at 0, which rewinds the cache like a looping clip does.
        for (int frame = 0; frame < kBenchPlaybackFrames; ++frame)
        {
            kinetra::SampleClip(clip, float(frame) / 60.0f, *streamed, *output);
            benchmark::DoNotOptimize(output->m_Values[frame % kBenchClipCurves]);
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kBenchPlaybackFrames * kBenchClipCurves);
    kinetra::DestroyStreamedClipCache(streamed, heap);
    kinetra::DestroyClipOutput(output, heap);
}
BENCHMARK(ClipStreamedSamplingForward);

void SeparateFloatCurvesSamplingForward(benchmark::State& state)
{
    // The same keys as the streamed clip: at each key time the segment's constant term is the value and
    // its linear term the slope.
    std::vector<AnimationCurve> curves(kBenchClipCurves);
    for (uint32_t c = 0; c < kBenchClipCurves; ++c)
    {
        std::vector<Keyframe> keys;
        for (int f = 0; f < kBenchClipKeys; ++f)
            keys.emplace_back(float(f) / 30.0f, float(f), -1.0f, -1.0f);
        curves[c].Assign(keys.data(), keys.data() + keys.size());
    }
    std::vector<AnimationCurve::Cache> caches(kBenchClipCurves);
    std::vector<float> values(kBenchClipCurves);
    for (auto _ : state)
    {
        for (int frame = 0; frame < kBenchPlaybackFrames; ++frame)
        {
            const float time = float(frame) / 60.0f;
            for (uint32_t c = 0; c < kBenchClipCurves; ++c)
                values[c] = curves[c].Evaluate(time, &caches[c]);
            benchmark::DoNotOptimize(values[frame % kBenchClipCurves]);
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kBenchPlaybackFrames * kBenchClipCurves);
}
BENCHMARK(SeparateFloatCurvesSamplingForward);

constexpr int kBenchCurveKeys = 8;

Vector3f BenchCurveValue(int key)
{
    return Vector3f(float(key), float(key * key) * 0.5f, -float(key));
}

void Vector3CurveEvaluateCached(benchmark::State& state)
{
    Vector3Curve curve;
    std::vector<KeyframeVector3f> keys;
    for (int i = 0; i < kBenchCurveKeys; ++i)
        keys.emplace_back(float(i), BenchCurveValue(i), Vector3f(1.0f, 0.5f, 0.0f), Vector3f(1.0f, 0.5f, 0.0f));
    curve.curve.Assign(keys.data(), keys.data() + keys.size());
    float t = 0.0f;
    for (auto _ : state)
    {
        t = t > 7.0f ? 0.0f : t + 0.037f;
        benchmark::DoNotOptimize(curve.curve.EvaluateClamp(t));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Vector3CurveEvaluateCached);

void ThreeFloatCurvesEvaluate(benchmark::State& state)
{
    AnimationCurve curves[3];
    const float slopes[3] = {1.0f, 0.5f, 0.0f};
    for (int c = 0; c < 3; ++c)
    {
        std::vector<Keyframe> keys;
        for (int i = 0; i < kBenchCurveKeys; ++i)
            keys.emplace_back(float(i), BenchCurveValue(i)[c], slopes[c], slopes[c]);
        curves[c].Assign(keys.data(), keys.data() + keys.size());
    }
    float t = 0.0f;
    for (auto _ : state)
    {
        t = t > 7.0f ? 0.0f : t + 0.037f;
        const Vector3f value(curves[0].EvaluateClamp(t), curves[1].EvaluateClamp(t), curves[2].EvaluateClamp(t));
        benchmark::DoNotOptimize(value);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ThreeFloatCurvesEvaluate);
} // namespace
