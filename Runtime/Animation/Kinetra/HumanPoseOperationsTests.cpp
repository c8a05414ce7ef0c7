#include <gtest/gtest.h>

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
} // namespace
