#include "Runtime/Animation/Kinetra/HumanPoseOperations.h"

#include <algorithm>

#include "Runtime/Animation/Kinetra/Math.h"

namespace kinetra
{
namespace
{
bool IsFullMask(const HumanPoseMask& mask)
{
    const HumanPoseMask full = FullHumanPoseMask();
    return mask.word0 == full.word0 && mask.word1 == full.word1 && mask.word2 == full.word2;
}

// The root and goal transforms, the muscle, finger and translation values: what the blends touch.
template <typename Pose, typename TransformFunction, typename ValueFunction, typename VectorFunction>
void ForEachBlendedPart(Pose& pose, TransformFunction&& transform, ValueFunction&& value, VectorFunction&& vector)
{
    transform(pose.m_RootX, 0);
    for (int goal = 0; goal < kLastGoal; ++goal)
        transform(pose.m_GoalArray[goal].m_X, goal + 1);
    for (int i = 0; i < kHumanDoFCount; ++i)
        value(pose.m_DoFArray[i], i);
    for (int i = 0; i < kHandDoFCount; ++i)
    {
        value(pose.m_LeftHandPose.m_DoFArray[i], kHumanDoFCount + i);
        value(pose.m_RightHandPose.m_DoFArray[i], kHumanDoFCount + kHandDoFCount + i);
    }
    for (int i = 0; i < kHumanTDoFCount; ++i)
        vector(pose.m_TDoFArray[i], i);
}

const xform& TransformAt(const HumanPose& pose, int index)
{
    return index == 0 ? pose.m_RootX : pose.m_GoalArray[index - 1].m_X;
}

float ValueAt(const HumanPose& pose, int index)
{
    if (index < kHumanDoFCount)
        return pose.m_DoFArray[index];
    index -= kHumanDoFCount;
    return index < kHandDoFCount ? pose.m_LeftHandPose.m_DoFArray[index]
                                 : pose.m_RightHandPose.m_DoFArray[index - kHandDoFCount];
}
} // namespace

HumanPoseMask FullHumanPoseMask()
{
    HumanPoseMask mask;
    mask.word0 = 0xFFFFFFFFu;
    mask.word1 = 0xFFFFFFFFu;
    mask.word2 = 3u;
    return mask;
}

void CopyHumanPose(HumanPose& destination, const HumanPose& source, bool valuesOnly)
{
    std::copy_n(source.m_DoFArray, kHumanDoFCount, destination.m_DoFArray);
    std::copy_n(source.m_LeftHandPose.m_DoFArray, kHandDoFCount, destination.m_LeftHandPose.m_DoFArray);
    std::copy_n(source.m_RightHandPose.m_DoFArray, kHandDoFCount, destination.m_RightHandPose.m_DoFArray);
    std::copy_n(source.m_TDoFArray, kHumanTDoFCount, destination.m_TDoFArray);
    if (valuesOnly)
        return;
    destination.m_RootX = source.m_RootX;
    for (int goal = 0; goal < kLastGoal; ++goal)
        destination.m_GoalArray[goal].m_X = source.m_GoalArray[goal].m_X;
}

void CopyHumanPoseMasked(HumanPose& destination, const HumanPose& source, const HumanPoseMask& mask)
{
    if (IsFullMask(mask))
    {
        CopyHumanPose(destination, source, false);
        return;
    }
    destination.m_RootX = mask.Test(0) ? source.m_RootX : xform();
    for (uint32_t muscle = 0; muscle < kHumanDoFCount; ++muscle)
        destination.m_DoFArray[muscle] = mask.Test(kFirstMuscleMaskBit + muscle) ? source.m_DoFArray[muscle] : 0.0f;
    for (uint32_t goal = 0; goal < kLastGoal; ++goal)
        destination.m_GoalArray[goal].m_X =
            mask.Test(kFirstGoalMaskBit + goal) ? source.m_GoalArray[goal].m_X : xform();
    const auto fingers = [&mask](uint32_t bit, float* to, const float* from)
    {
        for (int i = 0; i < kHandDoFCount; ++i)
            to[i] = mask.Test(bit) ? from[i] : 0.0f;
    };
    fingers(kLeftFingersMaskBit, destination.m_LeftHandPose.m_DoFArray, source.m_LeftHandPose.m_DoFArray);
    fingers(kRightFingersMaskBit, destination.m_RightHandPose.m_DoFArray, source.m_RightHandPose.m_DoFArray);
    for (uint32_t dof = 0; dof < kHumanTDoFCount; ++dof)
        destination.m_TDoFArray[dof] =
            mask.Test(kFirstTranslationDoFMaskBit + dof) ? source.m_TDoFArray[dof] : float3{};
}

void ClearHumanPoseForAccumulation(HumanPose& pose)
{
    ForEachBlendedPart(
        pose,
        [](xform& x, int) {
            x = xform{float3{}, float4{0.0f, 0.0f, 0.0f, 0.0f}, float3{1.0f, 1.0f, 1.0f}};
        },
        [](float& v, int) { v = 0.0f; }, [](float3& v, int) { v = float3{}; });
}

void AccumulateHumanPose(HumanPose& accumulator, const HumanPose& source, float w)
{
    using namespace math;
    ForEachBlendedPart(
        accumulator,
        [&](xform& x, int index)
        {
            const xform& from = TransformAt(source, index);
            x.t = Add(x.t, Scale(from.t, w));
            x.q = Add(x.q, Scale(from.q, Dot(from.q, x.q) >= 0.0f ? w : -w));
        },
        [&](float& v, int index) { v += w * ValueAt(source, index); },
        [&](float3& v, int index) { v = Add(v, Scale(source.m_TDoFArray[index], w)); });
}

void ScaleHumanPose(HumanPose& pose, float factor)
{
    using namespace math;
    ForEachBlendedPart(
        pose, [factor](xform& x, int) { x.t = Scale(x.t, factor); }, [factor](float& v, int) { v *= factor; },
        [factor](float3& v, int) { v = Scale(v, factor); });
}

void FinishHumanPoseAccumulation(HumanPose& pose, float weightSum)
{
    const float unused = std::min(std::max(1.0f - weightSum, 0.0f), 1.0f);
    ForEachBlendedPart(
        pose,
        [unused](xform& x, int) {
            x.q = math::QuatNormalize({x.q.x, x.q.y, x.q.z, x.q.w + unused});
        },
        [](float&, int) {}, [](float3&, int) {});
}
} // namespace kinetra
