#include "Runtime/Animation/Kinetra/HumanPoseOperations.h"

#include <algorithm>

namespace kinetra
{
namespace
{
bool IsFullMask(const HumanPoseMask& mask)
{
    const HumanPoseMask full = FullHumanPoseMask();
    return mask.word0 == full.word0 && mask.word1 == full.word1 && mask.word2 == full.word2;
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
} // namespace kinetra
