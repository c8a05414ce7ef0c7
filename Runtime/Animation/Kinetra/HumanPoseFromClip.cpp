/*
 * Builds a HumanPose from a clip's muscle curves. FillHumanPose holds the one mapping from curve
 * slots to pose parts, and two pairs of readers feed it, one from a value array and one from the
 * start values of the deltas. ClipHumanPose then works in a fixed order: read the sample, add the
 * loop share, mirror, place on the root. ClipAdditiveReferencePose repeats the mirror and placing
 * steps for the reference, and takes its root from a clip pose that must be made first.
 */
#include "Runtime/Animation/Kinetra/HumanPoseFromClip.h"

#include "Runtime/Animation/Kinetra/HumanPoseOperations.h"
#include "Runtime/Animation/Kinetra/Math.h"

namespace kinetra
{
namespace
{
// The blocks lie end to end: 14 + 4 goals * 7 = 42, 42 + 52 muscles = 94, then 20 slots per hand
// give 114 and 134. A change to one count moves the blocks after it.
constexpr int32_t kFirstGoalGroup = 14;
constexpr int32_t kFirstMuscleSlot = 42;
constexpr int32_t kFirstLeftFingerSlot = 94;
constexpr int32_t kFirstRightFingerSlot = 114;
constexpr int32_t kFirstTranslationDoFSlot = 134;

template <typename ReadGroup, typename ReadSlot>
void FillHumanPose(ReadGroup&& readGroup, ReadSlot&& readSlot, HumanPose& pose)
{
    pose.m_RootX = readGroup(kRootTransformGroup);
    for (int32_t goal = 0; goal < kLastGoal; ++goal)
    {
        // Seven slots per goal, so goal 2 starts at 28 and slot 30 is its t.z.
        const xform x = readGroup(kFirstGoalGroup + 7 * goal);
        pose.m_GoalArray[goal].m_X.t = x.t;
        pose.m_GoalArray[goal].m_X.q = x.q;
    }
    for (int32_t muscle = 0; muscle < kHumanDoFCount; ++muscle)
        pose.m_DoFArray[muscle] = readSlot(kFirstMuscleSlot + muscle);
    for (int32_t i = 0; i < kHandDoFCount; ++i)
    {
        pose.m_LeftHandPose.m_DoFArray[i] = readSlot(kFirstLeftFingerSlot + i);
        pose.m_RightHandPose.m_DoFArray[i] = readSlot(kFirstRightFingerSlot + i);
    }
    for (int32_t dof = 0; dof < kHumanTDoFCount; ++dof)
    {
        // Three slots per value: dof 6 starts at 134 + 18 = 152, so its y is slot 153.
        const int32_t slot = kFirstTranslationDoFSlot + 3 * dof;
        pose.m_TDoFArray[dof] = {readSlot(slot), readSlot(slot + 1), readSlot(slot + 2)};
    }
}

// The value of a slot's curve in `values`, 0 without one.
float SlotValue(const ClipMuscleConstant& constant, const float* values, uint32_t count, int32_t slot)
{
    const int32_t curve = constant.m_IndexArray[slot];
    // With a count of 0 no curve passes the test, so `values` may then be null.
    return curve >= 0 && uint32_t(curve) < count ? values[curve] : 0.0f;
}

// The clip's goals are relative to its root: they follow the root the pose is given.
void PlaceOnRoot(const xform& root, HumanPose& pose)
{
    pose.m_RootX = root;
    for (HumanGoal& goal : pose.m_GoalArray)
        goal.m_X = math::XformMul(root, goal.m_X);
}
} // namespace

void HumanPoseFromValues(const ClipMuscleConstant& constant, const float* values, uint32_t count, HumanPose& pose)
{
    FillHumanPose([&](int32_t group) { return ReadTransformGroup(constant, values, count, group); },
                  [&](int32_t slot) { return SlotValue(constant, values, count, slot); }, pose);
}

void HumanPoseFromStartValues(const ClipMuscleConstant& constant, HumanPose& pose)
{
    const ValueDelta* deltas = constant.m_ValueArrayDelta.Get();
    const uint32_t count = constant.m_ValueArrayDeltaCount;
    FillHumanPose([&](int32_t group) { return ReadStartTransformGroup(constant, group); },
                  [&](int32_t slot)
                  {
                      const int32_t curve = constant.m_IndexArray[slot];
                      return curve >= 0 && uint32_t(curve) < count ? deltas[curve].m_Start : 0.0f;
                  },
                  pose);
}

void ClipHumanPose(const ClipMuscleConstant& constant, const ClipTimeInput& time, const float* values, uint32_t count,
                   const RootMotionOutput& rootMotion, HumanPose& pose)
{
    const float t = NormalizedClipCycleTime(constant.m_LoopTime, time.m_CurrentTime,
                                            constant.m_CycleOffset + time.m_CycleOffset, time.m_Speed)
                        .t;
    // Fills the root from the curves too, but PlaceOnRoot replaces it at the end.
    HumanPoseFromValues(constant, values, count, pose);
    if (constant.m_LoopTime && constant.m_LoopBlend)
    {
        // The share of the start-to-stop difference played so far, so that the pose at the stop meets the
        // pose at the start.
        HumanPose share;
        // With t = 0.25, a delta of 0.4 adds 0.1. The share goes in before the mirror because it
        // belongs to the unmirrored clip.
        ScaleHumanPose(share, constant.m_DeltaPose, t);
        AddHumanPose(pose, pose, share);
    }
    // Two mirrors cancel: a clip set to mirror, played with mirror on, stays as its curves have
    // it.
    if (constant.m_Mirror != time.m_Mirror)
        MirrorHumanPose(pose);
    // Last, because MirrorHumanPose would also flip this root, which is to be used as given.
    PlaceOnRoot(rootMotion.m_RootX, pose);
}

void ClipAdditiveReferencePose(const ClipMuscleConstant& constant, const ClipTimeInput& time, const HumanPose& clipPose,
                               HumanPose& reference)
{
    if (constant.m_ValueArrayReferencePoseCount != 0)
        HumanPoseFromValues(constant, constant.m_ValueArrayReferencePose.Get(), constant.m_ValueArrayReferencePoseCount,
                            reference);
    else
        HumanPoseFromStartValues(constant, reference);
    if (constant.m_Mirror != time.m_Mirror)
        MirrorHumanPose(reference);
    PlaceOnRoot(clipPose.m_RootX, reference);
}
} // namespace kinetra
