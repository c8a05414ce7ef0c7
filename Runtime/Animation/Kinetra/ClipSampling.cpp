#include "Runtime/Animation/Kinetra/ClipSampling.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include "Runtime/Animation/Kinetra/ClipMuscleConstant.h"

namespace kinetra
{
namespace
{
constexpr uint32_t kFrameHeaderWords = 2;
constexpr uint32_t kKeyWords = 5;

float WordAsFloat(uint32_t word)
{
    float value;
    std::memcpy(&value, &word, sizeof(value));
    return value;
}

// Takes in every frame whose time is at or before `time`. Stored data is not trusted: a frame or key that
// runs past the data ends the walk, and a key naming a curve beyond the cache is skipped.
void AdvanceStreamedCache(const StreamedClip& clip, float time, StreamedClipCache& cache)
{
    if (time == cache.m_LastTime)
        return;
    // Anything but a later time starts over, a NaN one included, so that a NaN sampled once (or kept as the
    // last time) cannot stop later rewinds.
    if (!(time > cache.m_LastTime))
    {
        // The segments go back to their fresh state too: a curve whose first key comes after the first
        // frame would otherwise keep a later segment, and a rewound cache would differ from a new one.
        cache.m_LastTime = -std::numeric_limits<float>::infinity();
        cache.m_NextFrameByte = 0;
        if (cache.m_SegmentCount != 0)
            std::memset(cache.m_Segments, 0, sizeof(StreamedClipCache::Segment) * size_t(cache.m_SegmentCount));
    }
    const uint32_t* const words = clip.data.Get();
    const uint32_t wordCount = words != nullptr ? clip.dataSize : 0;
    uint32_t word = cache.m_NextFrameByte / 4;
    while (word + kFrameHeaderWords <= wordCount)
    {
        const float frameTime = WordAsFloat(words[word]);
        if (!(frameTime <= time))
            break;
        const uint32_t keyCount = words[word + 1];
        if (keyCount > (wordCount - word - kFrameHeaderWords) / kKeyWords)
            break;
        const uint32_t* key = words + word + kFrameHeaderWords;
        for (uint32_t k = 0; k < keyCount; ++k, key += kKeyWords)
        {
            if (key[0] >= cache.m_SegmentCount)
                continue;
            StreamedClipCache::Segment& segment = cache.m_Segments[key[0]];
            segment.time = frameTime;
            for (int c = 0; c < 4; ++c)
                segment.coefficients[c] = WordAsFloat(key[1 + c]);
        }
        word += kFrameHeaderWords + keyCount * kKeyWords;
    }
    cache.m_NextFrameByte = word * 4;
    cache.m_LastTime = time;
}

inline float EvaluateSegment(const StreamedClipCache::Segment& segment, float time)
{
    const float t = time - segment.time;
    const float* c = segment.coefficients;
    return ((c[0] * t + c[1]) * t + c[2]) * t + c[3];
}

void SampleStreamed(const StreamedClip& clip, float time, StreamedClipCache& cache, float* out, uint32_t count)
{
    AdvanceStreamedCache(clip, time, cache);
    const StreamedClipCache::Segment* segments = cache.m_Segments;
    uint32_t i = 0;
    // Four independent curves per step, so that the multiplies of one do not wait on another's.
    for (; i + 4 <= count; i += 4)
    {
        out[i] = EvaluateSegment(segments[i], time);
        out[i + 1] = EvaluateSegment(segments[i + 1], time);
        out[i + 2] = EvaluateSegment(segments[i + 2], time);
        out[i + 3] = EvaluateSegment(segments[i + 3], time);
    }
    for (; i < count; ++i)
        out[i] = EvaluateSegment(segments[i], time);
}

void SampleDense(const DenseClip& clip, float time, float* out)
{
    const uint32_t curves = clip.m_CurveCount;
    const float* samples = clip.m_SampleArray.Get();
    if (clip.m_FrameCount <= 0 || samples == nullptr || uint64_t(clip.m_FrameCount) * curves > clip.m_SampleArraySize)
    {
        std::memset(out, 0, sizeof(float) * curves);
        return;
    }
    float whole = 0.0f;
    const float fraction = std::modf((time - clip.m_BeginTime) * clip.m_SampleRate, &whole);
    // In double, where every frame count is exact (in float the last frame of a clip past 2^24 frames may round
    // up, one frame beyond the samples). Clamped before it becomes an integer: a time far outside the clip (or
    // a stored rate that makes it NaN) must not reach the frame index unclamped.
    const double last = double(clip.m_FrameCount - 1);
    const auto clampFrame = [last](double frame)
    { return static_cast<uint32_t>(!(frame > 0.0) ? 0.0 : (frame > last ? last : frame)); };
    const uint32_t frameA = clampFrame(whole);
    const uint32_t frameB = clampFrame(double(whole) + 1.0);
    const float* a = samples + size_t(frameA) * curves;
    const float* b = samples + size_t(frameB) * curves;
    for (uint32_t c = 0; c < curves; ++c)
        out[c] = a[c] + fraction * (b[c] - a[c]);
}
} // namespace

uint64_t ClipCurveCount(const ClipMuscleConstant& constant)
{
    const Clip* clip = constant.m_Clip.Get();
    return clip != nullptr ? GetClipCurveCount(*clip) : 0;
}

ClipOutput* CreateClipOutput(const Clip& clip, memory::Allocator& allocator)
{
    const uint64_t count = GetClipCurveCount(clip);
    if (count > std::numeric_limits<uint32_t>::max() / sizeof(float))
        return nullptr;
    void* memory = allocator.Allocate(sizeof(ClipOutput), alignof(ClipOutput));
    if (memory == nullptr)
        return nullptr;
    auto* output = new (memory) ClipOutput();
    output->m_Count = static_cast<uint32_t>(count);
    if (count != 0)
    {
        output->m_Values = static_cast<float*>(allocator.Allocate(sizeof(float) * count, alignof(float)));
        if (output->m_Values == nullptr)
        {
            allocator.Deallocate(output);
            return nullptr;
        }
        std::memset(output->m_Values, 0, sizeof(float) * count);
    }
    return output;
}

void DestroyClipOutput(ClipOutput* output, memory::Allocator& allocator)
{
    if (output == nullptr)
        return;
    if (output->m_Values != nullptr)
        allocator.Deallocate(output->m_Values);
    allocator.Deallocate(output);
}

StreamedClipCache* CreateStreamedClipCache(const Clip& clip, memory::Allocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(StreamedClipCache), alignof(StreamedClipCache));
    if (memory == nullptr)
        return nullptr;
    auto* cache = new (memory) StreamedClipCache();
    cache->m_LastTime = -std::numeric_limits<float>::infinity();
    cache->m_SegmentCount = clip.m_StreamedClip.curveCount;
    cache->m_ConstantCount = clip.m_ConstantClip.dataSize;
    if (cache->m_SegmentCount != 0)
    {
        const size_t bytes = sizeof(StreamedClipCache::Segment) * size_t(cache->m_SegmentCount);
        cache->m_Segments =
            static_cast<StreamedClipCache::Segment*>(allocator.Allocate(bytes, alignof(StreamedClipCache::Segment)));
        if (cache->m_Segments == nullptr)
        {
            allocator.Deallocate(cache);
            return nullptr;
        }
        std::memset(cache->m_Segments, 0, bytes);
    }
    return cache;
}

void DestroyStreamedClipCache(StreamedClipCache* cache, memory::Allocator& allocator)
{
    if (cache == nullptr)
        return;
    if (cache->m_Segments != nullptr)
        allocator.Deallocate(cache->m_Segments);
    allocator.Deallocate(cache);
}

void SampleClip(const Clip& clip, float time, StreamedClipCache& cache, ClipOutput& output)
{
    float* out = output.m_Values;
    const uint32_t streamed = cache.m_SegmentCount;
    const uint32_t dense = clip.m_DenseClip.m_CurveCount;
    if (uint64_t(streamed) + dense + cache.m_ConstantCount > output.m_Count)
        return;
    if (streamed != 0)
        SampleStreamed(clip.m_StreamedClip, time, cache, out, streamed);
    if (dense != 0)
        SampleDense(clip.m_DenseClip, time, out + streamed);
    const float* constants = clip.m_ConstantClip.data.Get();
    if (cache.m_ConstantCount != 0 && constants != nullptr)
        std::memcpy(out + streamed + dense, constants, sizeof(float) * cache.m_ConstantCount);
}
} // namespace kinetra
