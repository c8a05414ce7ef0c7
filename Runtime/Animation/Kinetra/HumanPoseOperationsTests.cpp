/*
 * Checks the human pose operations against small poses whose expected results can be worked out by
 * hand. The tests fill poses through MarkedPose, where a part is recognised by one number, or
 * VariedPose, where neighbouring parts differ, then run an operation and look both at the parts it
 * should change and at those it must leave alone. Exact comparisons are used where a value is only
 * copied, negated or computed by the same helper, and tolerances where rounding enters. The last
 * tests run on a HumanRig instead: muscle values are turned into local rotations, and global poses
 * built from local ones feed the centre and the hint positions.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Animation/Kinetra/HumanPoseOperations.h"
#include "Runtime/Animation/Kinetra/HumanRigTestSupport.h"
#include "Runtime/Animation/Kinetra/KinetraTestSupport.h"
#include "Runtime/Animation/Kinetra/Math.h"
#include "Runtime/Animation/Kinetra/XformTestSupport.h"

namespace
{
using kinetra::float3;
using kinetra::float4;
using kinetra::HumanPose;
using kinetra::HumanPoseMask;
using kinetra::xform;
using namespace kinetra::math;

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
    // Twice the mark, so a right hand filled from the left one shows up: from a source marked 3
    // the right hand must read 6 and the left 3.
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
    // The last muscle, goal, finger value and translation value are read here, so a loop that
    // stops one short or a wrong first bit is noticed.
    EXPECT_EQ(0.0f, rootOnly.m_DoFArray[51]);
    EXPECT_EQ(xform(), rootOnly.m_GoalArray[3].m_X);
    EXPECT_EQ(0.0f, rootOnly.m_RightHandPose.m_DoFArray[19]);
    EXPECT_EQ(0.0f, rootOnly.m_TDoFArray[6].z);
    // Weights and the look-at are not parts of a mask.
    EXPECT_EQ(1.0f, rootOnly.m_GoalArray[0].m_WeightT);
    EXPECT_EQ(1.0f, rootOnly.m_LookAtPosition.x);

    // Muscle 51 is bit 52, goal 1 bit 54, right fingers bit 58, translation 6 bit 65.
    HumanPose some = MarkedPose(1);
    // Starts from an empty mask again; otherwise bit 0 from the case above would still select the
    // root, which this case expects to be reset.
    mask = HumanPoseMask();
    // Bit n lives in word n / 32 at position n % 32. Muscle 51 is bit 1 + 51 = 52, so it sits in
    // word1 at 20; goal 1 is 53 + 1 = 54, at 22; translation 6 is 59 + 6 = 65, in word2 at 1.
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
    // Even the full mask leaves the destination's own goal weight, 1 rather than the source's 3.
    EXPECT_EQ(1.0f, all.m_GoalArray[2].m_WeightT);

    HumanPose values = MarkedPose(1);
    kinetra::CopyHumanPose(values, source, true);
    EXPECT_EQ(1.0f, values.m_RootX.t.x);
    EXPECT_EQ(3.0f, values.m_DoFArray[0]);
}

TEST(HumanPoseOperations, AccumulatingWeighsEveryBlendedPartAndLeavesTheRestAlone)
{
    // Filled with 5 first, so that a part the clearing misses would carry a visible error into the
    // sums below.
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
    // Both poses weigh 0.25, so a part marked 1 and 3 sums to 0.25 + 0.75 = 1; the right hand's 2
    // and 6 sum to 2.
    EXPECT_FLOAT_EQ(1.0f, sum.m_DoFArray[40]);
    EXPECT_FLOAT_EQ(2.0f, sum.m_RightHandPose.m_DoFArray[19]);
    EXPECT_FLOAT_EQ(1.0f, sum.m_TDoFArray[3].z);
    EXPECT_FLOAT_EQ(1.0f, sum.m_GoalArray[3].m_X.t.y);
    // The first pose adds 0.25 * 0.6 = 0.15. The second has a negative dot product with that sum,
    // so its sign is flipped and it adds another 0.15, giving 0.3; w goes 0.2, then 0.4 in the
    // same way. Added as they stand, the two would leave a zero rotation that can't be normalised.
    EXPECT_FLOAT_EQ(0.3f, sum.m_RootX.q.y);
    EXPECT_FLOAT_EQ(0.4f, sum.m_RootX.q.w);
    EXPECT_EQ(1.0f, sum.m_RootX.s.x) << "scales are not accumulated";

    // The factor is one over the total weight, 1 / 0.5, which turns the sum 1 into the weighted
    // mean of 1 and 3, that is 2. Rotations are left out because FinishHumanPoseAccumulation
    // normalises them and still needs their accumulated length to stand for the weight used.
    kinetra::ScaleHumanPoseSum(sum, 2.0f);
    EXPECT_FLOAT_EQ(2.0f, sum.m_DoFArray[40]);
    EXPECT_FLOAT_EQ(2.0f, sum.m_GoalArray[3].m_X.t.y);
    EXPECT_FLOAT_EQ(0.3f, sum.m_RootX.q.y) << "rotations are not scaled";

    // Total weight 0.5: the other half of every rotation is the identity, (0, 0.3, 0, 0.9) normalised.
    kinetra::FinishHumanPoseAccumulation(sum, 0.5f);
    // The unused 0.5 goes onto w alone, 0.4 + 0.5 = 0.9, and the squared length is 0.09 + 0.81 =
    // 0.9.
    EXPECT_NEAR(0.3f / std::sqrt(0.9f), sum.m_RootX.q.y, 1e-5f);
    EXPECT_NEAR(0.9f / std::sqrt(0.9f), sum.m_RootX.q.w, 1e-5f);
    // Goal rotations were identity in both: still exactly the identity after the fill.
    EXPECT_NEAR(1.0f, sum.m_GoalArray[0].m_X.q.w, 1e-6f);

    HumanPose heavy = MarkedPose(1);
    kinetra::ClearHumanPoseForAccumulation(heavy);
    // The sum holds y = 0.9 and w = 1.2, which normalises back to 0.6 and 0.8. Were the negative
    // remainder 1 - 1.5 filled in as well, w would drop to 0.7 and y would come out near 0.79.
    kinetra::AccumulateHumanPose(heavy, a, 1.5f);
    kinetra::FinishHumanPoseAccumulation(heavy, 1.5f);
    EXPECT_NEAR(0.6f, heavy.m_RootX.q.y, 1e-5f) << "a total above 1 adds no identity";
}

// Every part different from every other, rotations of unit length off every axis, scales 1.
HumanPose VariedPose(float seed)
{
    HumanPose pose;
    for (int i = 0; i < 5; ++i)
    {
        // Index 0 is the root and 1 to 4 are goals 0 to 3, so the five transforms share one
        // formula with k one apart.
        xform& x = i == 0 ? pose.m_RootX : pose.m_GoalArray[i - 1].m_X;
        const float k = seed + float(i);
        x.t = {0.1f * k, -0.2f * k, 0.3f + k};
        // With the seeds used here k runs from -1 to 7, so w before normalising stays between 0.9
        // and 1.7: the length can't be zero and the rotations lie in the identity's hemisphere.
        x.q = QuatNormalize({0.1f * k, 0.3f - 0.05f * k, -0.2f, 1.0f + 0.1f * k});
        // The index wraps so that the root's pass doesn't run past the four goals; goal 0 is
        // written twice with the same seed.
        pose.m_GoalArray[i % 4].m_WeightT = seed;
    }
    for (int i = 0; i < kinetra::kHumanDoFCount; ++i)
        pose.m_DoFArray[i] = seed + 0.01f * float(i);
    for (int i = 0; i < kinetra::kHandDoFCount; ++i)
    {
        // The hands differ in sign and in step, so their values can't be confused after a swap.
        pose.m_LeftHandPose.m_DoFArray[i] = -seed - 0.02f * float(i);
        pose.m_RightHandPose.m_DoFArray[i] = seed + 0.03f * float(i);
    }
    for (int i = 0; i < kinetra::kHumanTDoFCount; ++i)
        pose.m_TDoFArray[i] = {seed + float(i), 0.5f * float(i), -float(i)};
    pose.m_LookAtPosition = {seed, 2.0f * seed, 3.0f};
    return pose;
}

TEST(HumanPoseOperations, NamesComeFromTheHumanoidTable)
{
    EXPECT_STREQ("Little", kinetra::GetFingerName(4));
    EXPECT_STREQ("Distal", kinetra::GetPhalanxName(2));
    EXPECT_STREQ("Spread", kinetra::GetFingerDoFName(1));
    EXPECT_STREQ("Hips", kinetra::GetBodyBoneName(0));
    EXPECT_STREQ("Jaw", kinetra::GetBodyBoneName(23));
    EXPECT_STREQ("Spine Front-Back", kinetra::GetMuscleName(0));
    EXPECT_STREQ("Right Hand In-Out", kinetra::GetMuscleName(51));
    HumanPoseMask mask;
    // The feet are goals 0 and 1, so the left foot's bit is 53 and the right foot's 54.
    mask.word1 = 1u << (54 - 32);
    EXPECT_FALSE(kinetra::MaskHasLeftFootGoal(mask));
    EXPECT_TRUE(kinetra::MaskHasRightFootGoal(mask));
}

TEST(HumanPoseOperations, MirroringSwapsTheSidesAndTwiceGivesThePoseBack)
{
    const HumanPose original = VariedPose(1.0f);
    HumanPose pose = original;
    kinetra::MirrorHumanPose(pose);
    EXPECT_EQ(original.m_DoFArray[0], pose.m_DoFArray[0]) << "front-back keeps its sign";
    EXPECT_EQ(-original.m_DoFArray[1], pose.m_DoFArray[1]) << "left-right changes it";
    EXPECT_EQ(-original.m_DoFArray[15], pose.m_DoFArray[15]);
    EXPECT_EQ(original.m_DoFArray[14], pose.m_DoFArray[14]);
    // A leg has eight muscles, left from 18 and right from 26, so partners are 8 apart. An arm has
    // nine, left from 34 and right from 43, so 42 pairs with 51.
    EXPECT_EQ(original.m_DoFArray[26], pose.m_DoFArray[18]) << "the legs change places";
    EXPECT_EQ(original.m_DoFArray[18], pose.m_DoFArray[26]);
    EXPECT_EQ(original.m_DoFArray[51], pose.m_DoFArray[42]) << "and the arms";
    EXPECT_EQ(original.m_RightHandPose.m_DoFArray[7], pose.m_LeftHandPose.m_DoFArray[7]);
    // Goals change places in pairs, 0 with 1 for the feet and 2 with 3 for the hands, and the
    // position is reflected on the way.
    EXPECT_EQ(-original.m_GoalArray[1].m_X.t.x, pose.m_GoalArray[0].m_X.t.x);
    EXPECT_EQ(original.m_GoalArray[3].m_X.t.z, pose.m_GoalArray[2].m_X.t.z);
    EXPECT_EQ(original.m_GoalArray[0].m_WeightT, pose.m_GoalArray[0].m_WeightT) << "weights stay in place";
    EXPECT_EQ(-original.m_RootX.t.x, pose.m_RootX.t.x);
    // Reflecting across x = 0 keeps a turn about x and reverses turns about y and z, so the
    // quaternion's y and z change sign while x and w stay.
    EXPECT_EQ((float4{original.m_RootX.q.x, -original.m_RootX.q.y, -original.m_RootX.q.z, original.m_RootX.q.w}),
              pose.m_RootX.q);
    // Translation values 3 and 4 form one left-right pair, 5 and 6 the next; x is negated and y
    // kept.
    EXPECT_EQ(-original.m_TDoFArray[4].x, pose.m_TDoFArray[3].x);
    EXPECT_EQ(original.m_TDoFArray[6].y, pose.m_TDoFArray[5].y);
    EXPECT_EQ(original.m_LookAtPosition, pose.m_LookAtPosition);

    kinetra::MirrorHumanPose(pose);
    // Swaps and sign changes lose no bits, so the second mirroring must give exact equality, not
    // merely a close value.
    for (int i = 0; i < kinetra::kHumanDoFCount; ++i)
        EXPECT_EQ(original.m_DoFArray[i], pose.m_DoFArray[i]) << i;
    for (int i = 0; i < kinetra::kHandDoFCount; ++i)
        EXPECT_EQ(original.m_LeftHandPose.m_DoFArray[i], pose.m_LeftHandPose.m_DoFArray[i]) << i;
    for (int i = 0; i < kinetra::kHumanTDoFCount; ++i)
        EXPECT_EQ(original.m_TDoFArray[i], pose.m_TDoFArray[i]) << i;
    EXPECT_EQ(original.m_RootX, pose.m_RootX);
    for (int goal = 0; goal < 4; ++goal)
        EXPECT_EQ(original.m_GoalArray[goal].m_X, pose.m_GoalArray[goal].m_X) << goal;
}

TEST(HumanPoseOperations, MirroringAnyUnitGoalRotationTwiceGivesItBackBitForBitAndALongOneComesBackUnit)
{
    // A fixed seed gives the same rotations in each run, so the pose number in a failure message
    // is enough to find the case again.
    uint32_t state = 12345u;
    const auto next = [&state]
    {
        // Unsigned arithmetic wraps at 32 bits, which is the generator's modulus. Its low bits
        // repeat after short periods, so the next line drops the lowest eight.
        state = state * 1664525u + 1013904223u;
        // The 24 bits left fit a float's precision exactly; dividing by 2^24 gives a value from 0
        // up to but not including 1, which is then stretched to the range from -1 to 1.
        return float(state >> 8) / float(1u << 24) * 2.0f - 1.0f;
    };
    for (int n = 0; n < 500; ++n)
    {
        HumanPose pose;
        for (kinetra::HumanGoal& goal : pose.m_GoalArray)
            goal.m_X.q = QuatNormalize({next(), next(), next(), next()});
        // Taken after normalising, so the comparison is with exactly the bits that go into the
        // mirroring.
        const HumanPose original = pose;
        kinetra::MirrorHumanPose(pose);
        kinetra::MirrorHumanPose(pose);
        for (int goal = 0; goal < 4; ++goal)
            ASSERT_EQ(original.m_GoalArray[goal].m_X.q, pose.m_GoalArray[goal].m_X.q)
                << "pose " << n << " goal " << goal;
    }
    HumanPose pose;
    // Length 2, where the loop above had only unit rotations. Normalising a rounded unit
    // quaternion again can shift its last bit, so the mirroring has to bring this one to unit
    // length and yet give the earlier ones back unchanged. Goal 2's rotation is read from goal 3,
    // its partner.
    pose.m_GoalArray[2].m_X.q = {0.0f, 0.0f, 0.0f, 2.0f};
    kinetra::MirrorHumanPose(pose);
    EXPECT_NEAR(1.0f, Dot(pose.m_GoalArray[3].m_X.q, pose.m_GoalArray[3].m_X.q), 1e-6f) << "renormalised";
}

TEST(HumanPoseOperations, SubtractingUndoesAddingAndAPoseFromItselfLeavesTheIdentity)
{
    const HumanPose a = VariedPose(1.0f);
    const HumanPose b = VariedPose(-0.5f);
    // Starts from unrelated contents, so a part the subtraction fails to write is seen, and the
    // look-at of seed 3, (3, 6, 3), can be recognised afterwards.
    HumanPose difference = VariedPose(3.0f);
    kinetra::SubtractHumanPose(difference, a, a);
    for (int goal = 0; goal < 4; ++goal)
        ExpectSameXform(xform(), difference.m_GoalArray[goal].m_X, 1e-6f, "goal");
    ExpectSameXform(xform(), difference.m_RootX, 1e-6f, "root");
    EXPECT_EQ(0.0f, difference.m_DoFArray[30]);
    EXPECT_EQ(0.0f, difference.m_RightHandPose.m_DoFArray[19]);
    EXPECT_EQ(float3{}, difference.m_TDoFArray[6]);
    EXPECT_EQ((float3{3.0f, 6.0f, 3.0f}), difference.m_LookAtPosition) << "look-at untouched";

    HumanPose sum;
    kinetra::AddHumanPose(sum, a, b);
    // Taking a from a * b cancels the left factor: conjugate(a.q) * a.q * b.q is b.q, and the
    // translation turns back into b's frame. Subtracting b instead would not give a, since
    // transforms don't commute.
    kinetra::SubtractHumanPose(difference, sum, a);
    ExpectSameXform(b.m_RootX, difference.m_RootX, 1e-5f, "root");
    ExpectSameXform(b.m_GoalArray[2].m_X, difference.m_GoalArray[2].m_X, 1e-5f, "goal");
    EXPECT_NEAR(b.m_DoFArray[7], difference.m_DoFArray[7], 1e-6f);
    EXPECT_NEAR(b.m_TDoFArray[2].x, difference.m_TDoFArray[2].x, 1e-6f);

    // In place: the destination may be a source.
    HumanPose inPlace = a;
    // The new translation needs the old rotation as well as the old translation, so an operation
    // that stored the rotation first would spoil its own input here. Tolerance 0 asks for the same
    // result as with a separate destination.
    kinetra::AddHumanPose(inPlace, inPlace, b);
    ExpectSameXform(sum.m_GoalArray[1].m_X, inPlace.m_GoalArray[1].m_X, 0.0f, "aliased");
}

TEST(HumanPoseOperations, ScalingWeighsTranslationsValuesAndRotations)
{
    const HumanPose source = VariedPose(2.0f);
    HumanPose none;
    // With weight 0 the vector part vanishes and only w remains, which renormalises to the
    // identity.
    kinetra::ScaleHumanPose(none, source, 0.0f);
    ExpectSameXform(xform(), none.m_GoalArray[0].m_X, 1e-7f, "weight 0: identity");
    EXPECT_EQ(0.0f, none.m_DoFArray[3]);
    HumanPose half;
    kinetra::ScaleHumanPose(half, source, 0.5f);
    EXPECT_FLOAT_EQ(0.5f * source.m_RootX.t.z, half.m_RootX.t.z);
    EXPECT_FLOAT_EQ(0.5f * source.m_LeftHandPose.m_DoFArray[2], half.m_LeftHandPose.m_DoFArray[2]);
    // The translation is taken from the result itself, because it was checked above; this line
    // compares the rotation and the unit scale.
    ExpectSameXform(xform{half.m_RootX.t, QuatWeight(source.m_RootX.q, 0.5f), float3{1, 1, 1}}, half.m_RootX, 0.0f,
                    "half");
}

TEST(HumanPoseOperations, ApplyingAMaskOfTheRootKeepsOnlyTheRoot)
{
    const HumanPose source = VariedPose(1.0f);
    HumanPose pose = source;
    HumanPoseMask mask;
    mask.word0 = 1;
    kinetra::ApplyHumanPoseMask(pose, mask);
    EXPECT_EQ(source.m_RootX, pose.m_RootX);
    EXPECT_EQ(xform(), pose.m_GoalArray[1].m_X);
    EXPECT_EQ(0.0f, pose.m_DoFArray[0]);
    EXPECT_EQ(0.0f, pose.m_LeftHandPose.m_DoFArray[5]);
    EXPECT_EQ(float3{}, pose.m_TDoFArray[0]);

    kinetra::ResetHumanPose(pose);
    EXPECT_EQ(xform(), pose.m_RootX);
    EXPECT_EQ(source.m_LookAtPosition, pose.m_LookAtPosition) << "a reset leaves the look-at";
    kinetra::InitHumanPose(pose);
    EXPECT_EQ(float3{}, pose.m_LookAtPosition) << "an init clears it";
}

TEST(HumanPoseOperations, AQuarterOfTheWeightLeavesThreeQuartersToTheIdentity)
{
    HumanPose pose = VariedPose(1.0f);
    const float4 q = pose.m_GoalArray[1].m_X.q;
    HumanPose sum;
    // Needed even for a fresh pose: its rotations are the identity, and their w of 1 would
    // otherwise count as a whole extra weight.
    kinetra::ClearHumanPoseForAccumulation(sum);
    kinetra::AccumulateHumanPose(sum, pose, 0.25f);
    kinetra::FinishHumanPoseAccumulation(sum, 0.25f);
    // The sum holds 0.25 * q and the remaining 1 - 0.25 = 0.75 is added to w.
    const float4 expected = QuatNormalize({0.25f * q.x, 0.25f * q.y, 0.25f * q.z, 0.25f * q.w + 0.75f});
    ExpectSameXform(xform{sum.m_GoalArray[1].m_X.t, expected, float3{1, 1, 1}}, sum.m_GoalArray[1].m_X, 1e-6f, "goal");
}

TEST(HumanPoseOperations, MaskedBlendsAndAdditionsTouchOnlyTheMaskedPartsByTheirWeight)
{
    const HumanPose source = VariedPose(2.0f);
    const HumanPose start = VariedPose(-1.0f);
    HumanPoseMask mask;
    mask.word0 = 1u | (1u << 4);                                            // the root and muscle 3
    mask.word1 = (1u << (53 - 32)) | (1u << (57 - 32)) | (1u << (59 - 32)); // goal 0, left fingers, translation 0

    // NaN fails both w <= 0 and w > 0, so a guard written as the first test alone would let it
    // into the pose. The blend and the addition run in turn on one pose because neither may change
    // it.
    for (float w : {0.0f, -1.0f, std::nanf("")})
    {
        HumanPose pose = start;
        kinetra::BlendHumanPoseMasked(pose, source, mask, w);
        kinetra::AddHumanPoseMasked(pose, source, mask, w);
        EXPECT_EQ(start.m_RootX, pose.m_RootX) << w;
        EXPECT_EQ(start.m_DoFArray[3], pose.m_DoFArray[3]) << w;
    }

    HumanPose copied = start;
    // Muscle 3 is -0.97 here and 2.03 in the source. Interpolating with 2 would overshoot to 5.03,
    // so the weight must end in a copy, which the exact comparisons demand.
    kinetra::BlendHumanPoseMasked(copied, source, mask, 2.0f);
    EXPECT_EQ(source.m_RootX, copied.m_RootX) << "a weight above 1 copies";
    EXPECT_EQ(source.m_GoalArray[0].m_X, copied.m_GoalArray[0].m_X);
    EXPECT_EQ(start.m_GoalArray[1].m_X, copied.m_GoalArray[1].m_X) << "unmasked parts stay, unlike a masked copy";
    EXPECT_EQ(source.m_LeftHandPose.m_DoFArray[19], copied.m_LeftHandPose.m_DoFArray[19]);
    EXPECT_EQ(start.m_RightHandPose.m_DoFArray[0], copied.m_RightHandPose.m_DoFArray[0]);

    HumanPose half = start;
    kinetra::BlendHumanPoseMasked(half, source, mask, 0.5f);
    // Muscle 3 lands halfway, at 0.5 * (-0.97 + 2.03) = 0.53, while its unmasked neighbour 4 keeps
    // its value.
    EXPECT_FLOAT_EQ(0.5f * (start.m_DoFArray[3] + source.m_DoFArray[3]), half.m_DoFArray[3]);
    EXPECT_EQ(start.m_DoFArray[4], half.m_DoFArray[4]);
    EXPECT_FLOAT_EQ(0.5f * (start.m_RootX.t.z + source.m_RootX.t.z), half.m_RootX.t.z);
    ExpectSameXform(xform{half.m_RootX.t, QuatLerp(start.m_RootX.q, source.m_RootX.q, 0.5f), float3{1, 1, 1}},
                    half.m_RootX, 0.0f, "rotation by normalised lerp");
    EXPECT_FLOAT_EQ(0.5f * (start.m_TDoFArray[0].x + source.m_TDoFArray[0].x), half.m_TDoFArray[0].x);
    EXPECT_EQ(start.m_TDoFArray[1], half.m_TDoFArray[1]);

    HumanPose added = start;
    kinetra::AddHumanPoseMasked(added, source, mask, 0.5f);
    // An addition keeps the whole starting value: -0.97 + 0.5 * 2.03 = 0.045, against the blend's
    // 0.53.
    EXPECT_FLOAT_EQ(start.m_DoFArray[3] + 0.5f * source.m_DoFArray[3], added.m_DoFArray[3]);
    HumanPose weighted;
    kinetra::ScaleHumanPose(weighted, source, 0.5f);
    // The starting transform is on the left, so the weighted source's translation is turned by the
    // goal's rotation before it is added. The other order would apply the source in the parent's
    // frame.
    const xform composed = XformMul(start.m_GoalArray[0].m_X, weighted.m_GoalArray[0].m_X);
    ExpectSameXform(composed, added.m_GoalArray[0].m_X, 1e-6f, "the weighted source composed in the goal's frame");
    EXPECT_EQ(start.m_GoalArray[3].m_X, added.m_GoalArray[3].m_X);
}

TEST(HumanPoseOperations, MusclesOfBonesARigLacksMoveToTheBonesThatCarryThem)
{
    // One row per absent bone: muscle from[i] is added to muscle to[i] times factor[i]. An index
    // of -1 ends a row that has only two muscles.
    struct Case
    {
        kinetra::BodyBone missing;
        int from[3];
        int to[3];
        float factor[3];
    };
    const Case cases[] = {
        {kinetra::kNeck, {6, 7, 8}, {9, 10, 11}, {1, 1, 1}},
        {kinetra::kChest, {3, 4, 5}, {0, 1, 2}, {1, 1, 1}},
        {kinetra::kLeftShoulder, {34, 35, -1}, {36, 37, -1}, {0.15f, 0.28125f, 0}},
        {kinetra::kRightShoulder, {43, 44, -1}, {45, 46, -1}, {0.15f, 0.28125f, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(kinetra::GetBodyBoneName(c.missing));
        kinetra::HumanConstant human;
        // Mapping the bones to one arbitrary node is enough, because here an index only says
        // whether the bone exists; -1 then removes the one under test.
        for (int32_t& node : human.m_HumanBoneIndex)
            node = 1;
        human.m_HumanBoneIndex[c.missing] = -1;
        const HumanPose original = VariedPose(1.0f);
        HumanPose pose = original;
        kinetra::FoldMissingBoneMuscles(human, pose);
        for (int i = 0; i < 3 && c.from[i] != -1; ++i)
        {
            EXPECT_EQ(0.0f, pose.m_DoFArray[c.from[i]]);
            // For a missing left shoulder, muscle 34 is 1.34 and muscle 36 is 1.36, so 36 becomes
            // 1.36 + 0.15 * 1.34 = 1.561. For the neck the factor is 1, and muscle 9 becomes 1.09
            // + 1.06 = 2.15.
            EXPECT_FLOAT_EQ(original.m_DoFArray[c.to[i]] + c.factor[i] * original.m_DoFArray[c.from[i]],
                            pose.m_DoFArray[c.to[i]]);
        }
        int changed = 0;
        for (int i = 0; i < kinetra::kHumanDoFCount; ++i)
            changed += pose.m_DoFArray[i] != original.m_DoFArray[i];
        // Three muscles emptied and three receiving make 6, for a shoulder two and two make 4. The
        // count works because seed 1 leaves no muscle at 0, so both emptying and adding show as
        // changes.
        EXPECT_EQ(c.missing == kinetra::kNeck || c.missing == kinetra::kChest ? 6 : 4, changed) << "nothing else";
    }
}

TEST(HumanPoseOperations, MusclesAndFingerValuesTurnTheirJoints)
{
    HumanRig rig;
    // The local pose starts as the reference pose, which gives the translation and root checks
    // below something to compare with.
    kinetra::CopySkeletonPose(*rig.referencePose, *rig.local);
    HumanPose pose;
    pose.m_DoFArray[0] = 0.25f;                    // spine front-back: its z
    pose.m_DoFArray[2] = -0.5f;                    // spine twist: its x
    pose.m_DoFArray[21] = 0.75f;                   // left knee stretch
    // A hand's values are stored as finger * 4 + value, so finger 1 starts at 4. Values 0, 2 and 3
    // stretch the three phalanges and value 1 spreads the finger.
    pose.m_LeftHandPose.m_DoFArray[4 + 0] = 0.5f;  // index 1 stretched
    pose.m_LeftHandPose.m_DoFArray[4 + 1] = -0.3f; // index spread
    pose.m_LeftHandPose.m_DoFArray[4 + 2] = 0.8f;  // index 2 stretched
    pose.m_LeftHandPose.m_DoFArray[4 + 3] = 0.9f;  // index 3 stretched
    kinetra::HumanMusclesToSkeleton(*rig.human, pose, *rig.local);

    const auto expectJoint = [&](int32_t node, float4 values, const char* what)
    {
        // The expected rotation comes from the joint's own axes and the same conversion, so it can
        // be compared exactly. Joint values are ordered x twist, y, z.
        const float4 expected = kinetra::JointRotationFromDoF(&rig.AxesOf(node), values);
        EXPECT_EQ(expected, rig.local->m_X[node].q) << what;
        EXPECT_EQ(rig.referencePose->m_X[node].t, rig.local->m_X[node].t) << what;
    };
    expectJoint(rig.Node(kinetra::kSpine), {-0.5f, 0.0f, 0.25f, 0.0f}, "spine");
    expectJoint(rig.Node(kinetra::kLeftLowerLeg), {0.0f, 0.0f, 0.75f, 0.0f}, "knee");
    expectJoint(rig.Node(kinetra::kHead), {}, "head at rest");
    // Phalanges are stored three to a finger, so finger 1 starts at entry 3.
    const int32_t* index = rig.human->m_LeftHandBoneIndex + 3;
    // The spread of -0.3 reaches only this first phalanx, on y; the two after it take their
    // stretch alone.
    expectJoint(index[0], {0.0f, -0.3f, 0.5f, 0.0f}, "proximal phalanx spreads");
    expectJoint(index[1], {0.0f, 0.0f, 0.8f, 0.0f}, "intermediate");
    expectJoint(index[2], {0.0f, 0.0f, 0.9f, 0.0f}, "distal");
    EXPECT_EQ(rig.referencePose->m_X[0], rig.local->m_X[0]) << "the root is no joint";
}

TEST(HumanPoseOperations, FingerValuesTurnOnlyThePhalangesTheRigMapsAndNoneOfAHandItLacks)
{
    HumanPose pose;
    for (int i = 0; i < kinetra::kHandDoFCount; ++i)
    {
        // No value is 0 in either hand, so a value applied to the wrong bone would turn it.
        pose.m_LeftHandPose.m_DoFArray[i] = 0.1f + 0.04f * float(i);
        pose.m_RightHandPose.m_DoFArray[i] = -0.2f - 0.03f * float(i);
    }
    for (const bool leftHandMapped : {true, false})
    {
        SCOPED_TRACE(leftHandMapped);
        // Built anew for each case, because the second one changes the rig's bone map.
        HumanRig rig;
        const int32_t* index = rig.human->m_LeftHandBoneIndex + 3;
        // Only the hand bone is removed while its phalanges stay mapped, so the missing hand alone
        // must stop the finger values.
        if (!leftHandMapped)
            rig.human->m_HumanBoneIndex[kinetra::kLeftHand] = -1;
        // The right hand and the left's other fingers have no phalanges mapped: their values go nowhere.
        kinetra::CopySkeletonPose(*rig.referencePose, *rig.local);
        kinetra::HumanMusclesToSkeleton(*rig.human, pose, *rig.local);
        for (int phalanx = 0; phalanx < 3; ++phalanx)
        {
            const bool moved = !(rig.referencePose->m_X[index[phalanx]].q == rig.local->m_X[index[phalanx]].q);
            EXPECT_EQ(leftHandMapped, moved) << "phalanx " << phalanx;
        }
    }
}

TEST(HumanPoseOperations, TheCentreOfAnUprightRigFacesForwardBetweenItsSides)
{
    HumanRig rig;
    kinetra::LocalToGlobalPose(*rig.skeleton, *rig.referencePose, *rig.global);
    xform centre = kinetra::ComputeHumanCentre(*rig.human, *rig.global);
    EXPECT_NEAR(0.0f, centre.t.x, 1e-6f) << "the sides balance";
    EXPECT_NEAR(0.0f, centre.t.z, 1e-6f);
    EXPECT_GT(centre.t.y, 0.6f);
    EXPECT_LT(centre.t.y, 1.3f);
    ExpectSameXform(xform{centre.t, float4{0, 0, 0, 1}, float3{1, 1, 1}}, centre, 1e-6f, "upright, facing +z");

    // The whole rig turned a quarter about y: the centre turns with it.
    const float4 quarter{0.0f, kHalfSqrt2, 0.0f, kHalfSqrt2};
    kinetra::CopySkeletonPose(*rig.referencePose, *rig.local);
    rig.local->m_X[0].q = quarter;
    kinetra::LocalToGlobalPose(*rig.skeleton, *rig.local, *rig.global);
    const xform turned = kinetra::ComputeHumanCentre(*rig.human, *rig.global);
    ExpectSameXform(xform{QuatRotate(quarter, centre.t), quarter, float3{1, 1, 1}}, turned, 1e-5f, "turned");

    // A rig whose own root frame is that quarter turn reads it as rest.
    rig.human->m_RootX.q = quarter;
    ExpectSameXform(xform{turned.t, float4{0, 0, 0, 1}, float3{1, 1, 1}},
                    kinetra::ComputeHumanCentre(*rig.human, *rig.global), 1e-5f, "measured against the human root");

    // The hints: the elbow for a hand, a quarter unit behind the knee (along the foot's up) for a foot.
    EXPECT_EQ(rig.global->m_X[rig.Node(kinetra::kRightLowerArm)].t,
              kinetra::ComputeGoalHintPosition(*rig.human, *rig.global, 3));
    // Rebuilds the global pose from the reference one, because it still holds the turned rig and
    // the foot's hint is measured in the upright one.
    kinetra::LocalToGlobalPose(*rig.skeleton, *rig.referencePose, *rig.global);
    // The distance grows with the rig's scale: 0.25 * 2 = 0.5, the amount by which the hint lies
    // below the knee in y.
    rig.human->m_Scale = 2.0f;
    const float3 knee = rig.global->m_X[rig.Node(kinetra::kLeftLowerLeg)].t;
    const float3 hint = kinetra::ComputeGoalHintPosition(*rig.human, *rig.global, 0);
    EXPECT_NEAR(knee.x, hint.x, 1e-6f);
    EXPECT_NEAR(knee.y - 0.5f, hint.y, 1e-6f);
}
} // namespace
