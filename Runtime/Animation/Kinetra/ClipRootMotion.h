#pragma once

#include <cstdint>

#include "Runtime/Animation/Kinetra/ClipMuscleConstant.h"
#include "Runtime/Animation/Kinetra/RootMotion.h"
#include "Runtime/Animation/Kinetra/Xform.h"

// How far a clip moved the character between two samples of it: the motion transform's delta and
// velocities, where the motion, start and stop transforms are, the body in the motion's frame and, for a
// human rig, the feet.
namespace kinetra
{
// Seven consecutive muscle-curve slots (T.x, T.y, T.z, Q.x, Q.y, Q.z, Q.w) make a transform.
constexpr int32_t kMotionTransformGroup = 0;
constexpr int32_t kRootTransformGroup = 7;
constexpr int32_t kLeftFootGoalGroup = 14;
constexpr int32_t kRightFootGoalGroup = 21;

struct ClipTimeInput
{
    // Normalised: 1 is one clip length; either may be negative or above 1.
    float m_CurrentTime = 0.0f;
    float m_PreviousTime = 0.0f;
    // Only the sign counts: negative plays backwards.
    float m_Speed = 1.0f;
    // Combined with the clip's own mirror flag by exclusive or.
    bool m_Mirror = false;
    // Added to the clip's cycle offset.
    float m_CycleOffset = 0.0f;
    // The current motion transform includes every whole cycle played since time 0.
    bool m_AccumulateCycles = false;
    // Motion, start and stop are expressed relative to the start transform.
    bool m_RelativeToStart = false;
};

// A normalised time reduced to one cycle: looping, the fraction of time + cycle offset (negative times
// moved up by 1) and its whole cycles; otherwise the time clamped to [0, 1]; then reversed (1 - t) when the
// speed's sign bit is set. Cycle counts stay within +-2^24, a count that is not a number is 0.
struct ClipCycleTime
{
    float t;
    int32_t cycles;
};
ClipCycleTime NormalizedClipCycleTime(bool loop, float time, float cycleOffset, float speed);

// A normalised time as a time within the clip's [start, stop] range, with the range's duration and the
// cycle it fell in, for sampling.
struct ClipLocalTiming
{
    float time;
    float duration;
    ClipCycleTime cycle;
};
ClipLocalTiming ClipLocalTime(bool loop, float time, float start, float stop, float cycleOffset, float speed);

bool HasMotionCurves(const ClipMuscleConstant& constant);
bool HasRootCurves(const ClipMuscleConstant& constant);

// A transform group from `count` curve values, or from the clip's start or stop values: a missing curve (or
// one past the values, as a damaged clip may name) gives 0 (1 for Q.w); the rotation is normalised and the
// scale 1.
xform ReadTransformGroup(const ClipMuscleConstant& constant, const float* values, uint32_t count, int32_t group);
xform ReadStartTransformGroup(const ClipMuscleConstant& constant, int32_t group);
xform ReadStopTransformGroup(const ClipMuscleConstant& constant, int32_t group);

// `x` moved by `cycles` whole start-to-stop deltas (stop-to-start when exactly one of the cycle count and
// the speed is negative); x's scale kept.
xform ShiftByCycles(const xform& x, const xform& start, const xform& stop, int32_t cycles, float speed);
// The translation-and-rotation delta applied `count` times; the identity for a count of 0 or less.
xform RepeatDelta(const xform& delta, int32_t count);

// The root motion between the clip's `count` curve values sampled at the previous and at the current time
// into `output`, which starts from its reset form.
void ComputeClipRootMotion(const ClipMuscleConstant& constant, const ClipTimeInput& time, const float* previousValues,
                           const float* currentValues, uint32_t count, RootMotionOutput& output, bool human);
} // namespace kinetra
