#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Animation/Kinetra/Clip.h"
#include "Runtime/Animation/Kinetra/KinetraAllocator.h"

namespace kinetra
{
struct ClipMuscleConstant;

// One value per curve of a clip: its streamed curves first, then the dense ones, then the constant ones.
struct ClipOutput
{
    float* m_Values = nullptr;
    uint32_t m_Count = 0;
};

// Where forward sampling of a streamed clip stands: per curve the segment it follows (start time and the
// four cubic coefficients), the time of the last sampling and the byte position of the next unread frame.
// Sampling at increasing times reads each frame once; sampling earlier starts over from the first frame.
struct StreamedClipCache
{
    struct Segment
    {
        float time;
        float coefficients[4];
    };

    Segment* m_Segments = nullptr;
    uint32_t m_SegmentCount = 0;
    float m_LastTime = 0.0f;
    uint32_t m_NextFrameByte = 0;
    // The clip's constant curves, copied after the streamed and dense ones.
    uint32_t m_ConstantCount = 0;
};

// Streamed, dense and constant curves of the muscle constant's clip; 0 without one.
uint64_t ClipCurveCount(const ClipMuscleConstant& constant);

// Zeroed values for every curve of the clip. Null when the allocator fails.
ClipOutput* CreateClipOutput(const Clip& clip, memory::Allocator& allocator);
void DestroyClipOutput(ClipOutput* output, memory::Allocator& allocator);

// A cache for the clip's streamed curves that starts before the first frame. Null when the allocator fails.
StreamedClipCache* CreateStreamedClipCache(const Clip& clip, memory::Allocator& allocator);
void DestroyStreamedClipCache(StreamedClipCache* cache, memory::Allocator& allocator);

// Every curve's value at `time` into `output` (made for this clip, as is the cache). Allocates nothing. The
// cache is left as it is when `time` equals the last time sampled; an output too small for the clip is
// left untouched.
void SampleClip(const Clip& clip, float time, StreamedClipCache& cache, ClipOutput& output);
} // namespace kinetra
