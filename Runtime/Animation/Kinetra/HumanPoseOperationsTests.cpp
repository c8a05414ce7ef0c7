#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Animation/Kinetra/HumanPoseOperations.h"

namespace
{
using kinetra::HumanPose;
using kinetra::HumanPoseMask;
using kinetra::xform;

// Every part the operations touch, and two they never do, set to something other than the reset value.
HumanPose MarkedPose(float mark)
{
    HumanPose pose;
    pose.m_RootX.t = {mark, 0, 0};
    for (auto& goal : pose.m_GoalArray)
    {
        goal.m_X.t = {0, mark, 0};
        goal.m_WeightT = mark;
    }
    for (float& value : pose.m_DoFArray)
        value = mark;
    for (float& value : pose.m_LeftHandPose.m_DoFArray)
        value = mark;
    for (float& value : pose.m_RightHandPose.m_DoFArray)
        value = 2 * mark;
    for (auto& value : pose.m_TDoFArray)
        value = {mark, mark, mark};
    pose.m_LookAtPosition = {mark, mark, mark};
    return pose;
}

TEST(HumanPoseOperations, MaskedCopyResetsWhatTheMaskLeavesOut)
{
    const HumanPose source = MarkedPose(3);
    HumanPose rootOnly = MarkedPose(1);
    HumanPoseMask mask;
    mask.word0 = 1;
    kinetra::CopyHumanPoseMasked(rootOnly, source, mask);
    EXPECT_EQ(3.0f, rootOnly.m_RootX.t.x);
    EXPECT_EQ(0.0f, rootOnly.m_DoFArray[51]);
    EXPECT_EQ(xform(), rootOnly.m_GoalArray[3].m_X);
    EXPECT_EQ(0.0f, rootOnly.m_RightHandPose.m_DoFArray[19]);
    EXPECT_EQ(0.0f, rootOnly.m_TDoFArray[6].z);
    // Weights and the look-at are not parts of a mask.
    EXPECT_EQ(1.0f, rootOnly.m_GoalArray[0].m_WeightT);
    EXPECT_EQ(1.0f, rootOnly.m_LookAtPosition.x);

    // Muscle 51 is bit 52, goal 1 bit 54, right fingers bit 58, translation 6 bit 65.
    HumanPose some = MarkedPose(1);
    mask = HumanPoseMask();
    mask.word1 = (1u << (52 - 32)) | (1u << (54 - 32)) | (1u << (58 - 32));
    mask.word2 = 1u << (65 - 64);
    kinetra::CopyHumanPoseMasked(some, source, mask);
    EXPECT_EQ(xform(), some.m_RootX);
    EXPECT_EQ(3.0f, some.m_DoFArray[51]);
    EXPECT_EQ(0.0f, some.m_DoFArray[50]);
    EXPECT_EQ(3.0f, some.m_GoalArray[1].m_X.t.y);
    EXPECT_EQ(xform(), some.m_GoalArray[0].m_X);
    EXPECT_EQ(6.0f, some.m_RightHandPose.m_DoFArray[0]);
    EXPECT_EQ(0.0f, some.m_LeftHandPose.m_DoFArray[0]);
    EXPECT_EQ(3.0f, some.m_TDoFArray[6].x);
    EXPECT_EQ(0.0f, some.m_TDoFArray[5].x);

    HumanPose all = MarkedPose(1);
    kinetra::CopyHumanPoseMasked(all, source, kinetra::FullHumanPoseMask());
    EXPECT_EQ(source.m_GoalArray[2].m_X, all.m_GoalArray[2].m_X);
    EXPECT_EQ(3.0f, all.m_TDoFArray[0].y);
    EXPECT_EQ(1.0f, all.m_GoalArray[2].m_WeightT);

    HumanPose values = MarkedPose(1);
    kinetra::CopyHumanPose(values, source, true);
    EXPECT_EQ(1.0f, values.m_RootX.t.x);
    EXPECT_EQ(3.0f, values.m_DoFArray[0]);
}

TEST(HumanPoseOperations, AccumulatingWeighsEveryBlendedPartAndLeavesTheRestAlone)
{
    HumanPose sum = MarkedPose(5);
    kinetra::ClearHumanPoseForAccumulation(sum);
    EXPECT_EQ(0.0f, sum.m_GoalArray[2].m_X.q.w) << "a zero rotation, so weighted rotations can be summed";
    EXPECT_EQ(1.0f, sum.m_RootX.s.y);
    EXPECT_EQ(0.0f, sum.m_RightHandPose.m_DoFArray[7]);
    EXPECT_EQ(5.0f, sum.m_GoalArray[2].m_WeightT) << "goal weights are not blended";

    HumanPose a = MarkedPose(1);
    HumanPose b = MarkedPose(3);
    // Opposite quaternions are the same rotation: the second joins the first's hemisphere, never cancels it.
    a.m_RootX.q = {0.0f, 0.6f, 0.0f, 0.8f};
    b.m_RootX.q = {0.0f, -0.6f, 0.0f, -0.8f};
    b.m_RootX.s = {4.0f, 4.0f, 4.0f};
    kinetra::AccumulateHumanPose(sum, a, 0.25f);
    kinetra::AccumulateHumanPose(sum, b, 0.25f);
    EXPECT_FLOAT_EQ(1.0f, sum.m_DoFArray[40]);
    EXPECT_FLOAT_EQ(2.0f, sum.m_RightHandPose.m_DoFArray[19]);
    EXPECT_FLOAT_EQ(1.0f, sum.m_TDoFArray[3].z);
    EXPECT_FLOAT_EQ(1.0f, sum.m_GoalArray[3].m_X.t.y);
    EXPECT_FLOAT_EQ(0.3f, sum.m_RootX.q.y);
    EXPECT_FLOAT_EQ(0.4f, sum.m_RootX.q.w);
    EXPECT_EQ(1.0f, sum.m_RootX.s.x) << "scales are not accumulated";

    kinetra::ScaleHumanPose(sum, 2.0f);
    EXPECT_FLOAT_EQ(2.0f, sum.m_DoFArray[40]);
    EXPECT_FLOAT_EQ(2.0f, sum.m_GoalArray[3].m_X.t.y);
    EXPECT_FLOAT_EQ(0.3f, sum.m_RootX.q.y) << "rotations are not scaled";

    // Total weight 0.5: the other half of every rotation is the identity, (0, 0.3, 0, 0.9) normalised.
    kinetra::FinishHumanPoseAccumulation(sum, 0.5f);
    EXPECT_NEAR(0.3f / std::sqrt(0.9f), sum.m_RootX.q.y, 1e-5f);
    EXPECT_NEAR(0.9f / std::sqrt(0.9f), sum.m_RootX.q.w, 1e-5f);
    // Goal rotations were identity in both: still exactly the identity after the fill.
    EXPECT_NEAR(1.0f, sum.m_GoalArray[0].m_X.q.w, 1e-6f);

    HumanPose heavy = MarkedPose(1);
    kinetra::ClearHumanPoseForAccumulation(heavy);
    kinetra::AccumulateHumanPose(heavy, a, 1.5f);
    kinetra::FinishHumanPoseAccumulation(heavy, 1.5f);
    EXPECT_NEAR(0.6f, heavy.m_RootX.q.y, 1e-5f) << "a total above 1 adds no identity";
}
} // namespace
