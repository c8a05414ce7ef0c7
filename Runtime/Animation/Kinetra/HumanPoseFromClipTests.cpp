/*
 * Checks the reading of human poses from clips against small hand-made clips. SlotClip builds a
 * clip with just the slots a test names, and StalePose supplies a pose full of marker values, so
 * that a part wrongly skipped or wrongly written shows up. The tests go from the curve name table,
 * through the plain readers, to ClipHumanPose with root motion, mirror and loop pose.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Animation/Kinetra/HumanPoseFromClip.h"
#include "Runtime/Animation/Kinetra/HumanPoseOperations.h"
#include "Runtime/Animation/Kinetra/KinetraTestSupport.h"
#include "Runtime/Animation/Kinetra/Math.h"
#include "Runtime/Animation/Kinetra/MuscleCurveTable.h"

namespace
{
using kinetra::ClipMuscleConstant;
using kinetra::float3;
using kinetra::float4;
using kinetra::HumanPose;
using kinetra::xform;
using namespace kinetra::math;

// Computes the checksum with zlib, apart from the code under test. The terminating zero is not
// part of the sum.
uint32_t ZlibCrc(const char* text)
{
    return uint32_t(crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(text), uInt(std::strlen(text))));
}

// Parts a reader must overwrite hold 9; parts it must leave hold 5.
HumanPose StalePose()
{
    HumanPose pose;
    pose.m_RootX.t = {9, 9, 9};
    pose.m_RootX.s = {9, 9, 9};
    for (kinetra::HumanGoal& goal : pose.m_GoalArray)
    {
        goal.m_X.t = {9, 9, 9};
        // A half turn about y, which cannot be mistaken for the identity a reader should leave.
        goal.m_X.q = {0, 1, 0, 0};
        goal.m_X.s = {5, 5, 5};
        goal.m_WeightT = 5;
    }
    for (float& value : pose.m_DoFArray)
        value = 9;
    for (float& value : pose.m_RightHandPose.m_DoFArray)
        value = 9;
    for (float3& value : pose.m_TDoFArray)
        value = {9, 9, 9};
    pose.m_LookAtPosition = {5, 5, 5};
    pose.m_LeftHandPose.m_Grab = 5;
    return pose;
}

// A clip whose listed slots are its curves 0, 1, 2, ... in that order, with start values 100 + curve.
struct SlotClip
{
    explicit SlotClip(std::initializer_list<int32_t> slots)
    {
        for (int32_t slot : slots)
        {
            // The size before the push is the new curve's index, so slots {8, 10} become curves 0
            // and 1 with starts 100 and 101. Slots not listed keep the table's default, which the
            // tests expect to mean no curve.
            constant.m_IndexArray[slot] = int32_t(deltas.size());
            deltas.push_back({100.0f + float(deltas.size()), 0.0f});
        }
        constant.m_ValueArrayDeltaCount = uint32_t(deltas.size());
        // Set only after the loop, since push_back may move the vector's storage.
        constant.m_ValueArrayDelta.Set(deltas.data());
    }
    ClipMuscleConstant constant;
    std::vector<kinetra::ValueDelta> deltas;
};

// Takes each slot to its name, the name to its checksum and the checksum back to the slot, so two
// names with one checksum would fail as well.
TEST(HumanPoseFromClip, EveryCurveNameIsFoundByTheChecksumOfItsBytes)
{
    EXPECT_EQ(0, kinetra::FindMuscleCurveSlot(ZlibCrc("MotionT.x")));
    for (int32_t slot = 0; slot < kinetra::kMuscleCurveSlotCount; ++slot)
    {
        const char* name = kinetra::GetMuscleCurveName(slot);
        ASSERT_LT(std::strlen(name), 128u);
        EXPECT_EQ(slot, kinetra::FindMuscleCurveSlot(ZlibCrc(name))) << name;
    }
    // Fixed points for the layout: 20 is the left foot's group at 14 plus 3 translations and 3
    // rotation values, and 99 is the left fingers' 94 plus 4 for the thumb plus 1.
    EXPECT_STREQ("LeftFootQ.w", kinetra::GetMuscleCurveName(20));
    EXPECT_STREQ("LeftHand.Index.Spread", kinetra::GetMuscleCurveName(99));
    // A translation has no w, so a name outside the table must give -1.
    EXPECT_EQ(-1, kinetra::FindMuscleCurveSlot(ZlibCrc("MotionT.w")));
}

TEST(HumanPoseFromClip, AClipWithoutMuscleCurvesGivesTheRestPose)
{
    const SlotClip clip({});
    HumanPose pose = StalePose();
    // Null values with a count of 0 are valid input.
    kinetra::HumanPoseFromValues(clip.constant, nullptr, 0, pose);
    EXPECT_EQ(xform(), pose.m_RootX);
    for (const kinetra::HumanGoal& goal : pose.m_GoalArray)
    {
        EXPECT_EQ(float3{}, goal.m_X.t);
        EXPECT_EQ((float4{0, 0, 0, 1}), goal.m_X.q);
        EXPECT_EQ((float3{5, 5, 5}), goal.m_X.s) << "goal scales are not the clip's";
        EXPECT_EQ(5.0f, goal.m_WeightT);
    }
    EXPECT_EQ(0.0f, pose.m_DoFArray[0]);
    EXPECT_EQ(0.0f, pose.m_DoFArray[51]);
    EXPECT_EQ(0.0f, pose.m_RightHandPose.m_DoFArray[19]);
    EXPECT_EQ(float3{}, pose.m_TDoFArray[6]);
    EXPECT_EQ((float3{5, 5, 5}), pose.m_LookAtPosition);
    EXPECT_EQ(5.0f, pose.m_LeftHandPose.m_Grab);
}

TEST(HumanPoseFromClip, EachSlotFeedsItsPartOfThePose)
{
    // RootT.y, RootQ.x (its other rotation curves missing), LeftHandT.z, the third muscle, the left index
    // finger's spread, the right little finger's last value and RightShoulderTDOF.y.
    const SlotClip clip({8, 10, 30, 44, 99, 133, 153});
    // One value per curve, in the order the slots are listed above.
    const float values[] = {2.0f, 1.0f, -3.0f, 0.25f, 0.5f, -0.75f, 0.125f};
    HumanPose pose = StalePose();
    kinetra::HumanPoseFromValues(clip.constant, values, 7, pose);
    EXPECT_EQ((float3{0, 2, 0}), pose.m_RootX.t);
    EXPECT_NEAR(kHalfSqrt2, pose.m_RootX.q.x, 1e-6f) << "(1, 0, 0, 1) normalised";
    EXPECT_NEAR(kHalfSqrt2, pose.m_RootX.q.w, 1e-6f);
    EXPECT_EQ((float3{1, 1, 1}), pose.m_RootX.s);
    // Slot 30 is 14 + 7 * 2 + 2, hence goal 2 and z.
    EXPECT_EQ(-3.0f, pose.m_GoalArray[2].m_X.t.z);
    EXPECT_EQ(0.25f, pose.m_DoFArray[2]);
    // 99 - 94 = 5: finger 1, value 1.
    EXPECT_EQ(0.5f, pose.m_LeftHandPose.m_DoFArray[5]);
    EXPECT_EQ(-0.75f, pose.m_RightHandPose.m_DoFArray[19]);
    // 153 - 134 = 19 = 3 * 6 + 1, hence value 6 and y.
    EXPECT_EQ(0.125f, pose.m_TDoFArray[6].y);
    EXPECT_EQ(0.0f, pose.m_TDoFArray[6].x);

    // Only curves 0 to 2 are now in range. Slot 44 is curve 3, so the 0.25 left in the pose by the
    // first call must become 0.
    kinetra::HumanPoseFromValues(clip.constant, values, 3, pose);
    EXPECT_EQ(0.0f, pose.m_DoFArray[2]) << "a curve past the values reads as missing";

    kinetra::HumanPoseFromStartValues(clip.constant, pose);
    EXPECT_EQ(100.0f, pose.m_RootX.t.y) << "the start of each curve";
    // Slot 44 is curve 3 and slot 153 is curve 6, so their starts are 103 and 106.
    EXPECT_EQ(103.0f, pose.m_DoFArray[2]);
    EXPECT_EQ(106.0f, pose.m_TDoFArray[6].y);
}

TEST(HumanPoseFromClip, TheClipsPoseRidesOnTheRootMotionsBodyAndMirrorsOnRequest)
{
    // LeftFootT.x = 1 and the first muscles.
    const SlotClip clip({14, 42, 43});
    const float values[] = {1.0f, 0.5f, 0.25f};
    kinetra::RootMotionOutput rootMotion;
    rootMotion.m_RootX.t = {0, 1, 0};
    // A quarter turn about y.
    rootMotion.m_RootX.q = {0, kHalfSqrt2, 0, kHalfSqrt2};

    kinetra::ClipTimeInput time;
    time.m_CurrentTime = 0.5f;
    HumanPose pose;
    kinetra::ClipHumanPose(clip.constant, time, values, 3, rootMotion, pose);
    // The clip has no root curves, yet the pose must carry the root motion's transform exactly.
    EXPECT_EQ(rootMotion.m_RootX, pose.m_RootX);
    // The foot one unit along the body's x, which faces -z after the quarter turn.
    EXPECT_NEAR(0.0f, pose.m_GoalArray[0].m_X.t.x, 1e-6f);
    // The height comes from the root's own translation alone.
    EXPECT_NEAR(1.0f, pose.m_GoalArray[0].m_X.t.y, 1e-6f);
    EXPECT_NEAR(-1.0f, pose.m_GoalArray[0].m_X.t.z, 1e-6f);
    EXPECT_EQ(0.5f, pose.m_DoFArray[0]);

    // The clip's own mirror flag is at its default, so the request alone decides.
    time.m_Mirror = true;
    HumanPose mirrored;
    kinetra::ClipHumanPose(clip.constant, time, values, 3, rootMotion, mirrored);
    EXPECT_EQ(0.5f, mirrored.m_DoFArray[0]) << "front-back keeps its sign";
    EXPECT_EQ(-0.25f, mirrored.m_DoFArray[1]) << "left-right does not";
    // The left foot's curve drives the right foot, on the other side of the body.
    EXPECT_NEAR(1.0f, mirrored.m_GoalArray[1].m_X.t.z, 1e-6f);
    // The right foot has no curves, so after the swap the left goal sits at the root itself.
    EXPECT_NEAR(0.0f, mirrored.m_GoalArray[0].m_X.t.z, 1e-6f);
}

TEST(HumanPoseFromClip, ALoopPoseAddsThePlayedShareOfTheDeltaPose)
{
    SlotClip clip({42});
    clip.constant.m_LoopTime = true;
    clip.constant.m_LoopBlend = true;
    clip.constant.m_DeltaPose.m_DoFArray[0] = 0.4f;
    // A goal's translation scales like a muscle: 2 * 0.25 = 0.5. The default root motion leaves it
    // where it is.
    clip.constant.m_DeltaPose.m_GoalArray[1].m_X.t = {0, 0, 2};
    const float values[] = {0.1f};
    kinetra::RootMotionOutput rootMotion;
    kinetra::ClipTimeInput time;
    // 1.25 loops to a quarter of the clip.
    time.m_CurrentTime = 1.25f;
    HumanPose pose;
    kinetra::ClipHumanPose(clip.constant, time, values, 1, rootMotion, pose);
    EXPECT_FLOAT_EQ(0.1f + 0.25f * 0.4f, pose.m_DoFArray[0]);
    EXPECT_FLOAT_EQ(0.5f, pose.m_GoalArray[1].m_X.t.z);

    // The pose is used again on purpose: the second call must overwrite the share added by the
    // first.
    clip.constant.m_LoopBlend = false;
    kinetra::ClipHumanPose(clip.constant, time, values, 1, rootMotion, pose);
    EXPECT_FLOAT_EQ(0.1f, pose.m_DoFArray[0]) << "no loop pose, no share";
}
} // namespace
