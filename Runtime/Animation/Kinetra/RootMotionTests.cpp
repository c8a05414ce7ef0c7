/*
 * Checks how root motion outputs are reset, copied, blended with weights and converted between
 * deltas and velocities, and how the animation node outputs that hold them are created and copied.
 * The blending tests take their inputs from Distinct, whose fields follow one base number, so an
 * expected result can be worked out from the bases and the weights. A weighted blend has a fixed
 * order: reset the accumulator, accumulate each input with its weight, then normalise with the
 * total of the weights. Two flags and a pose mask choose which fields an operation may touch. The
 * tests that allocate finish by checking that no block is still live.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>

#include "Runtime/Animation/Kinetra/HumanPoseOperations.h"
#include "Runtime/Animation/Kinetra/KinetraTestSupport.h"
#include "Runtime/Animation/Kinetra/RootMotion.h"

namespace
{
using kinetra::float3;
using kinetra::float4;
using kinetra::HumanPoseMask;
using kinetra::RootMotionOutput;
using kinetra::xform;

// The root bit and both feet.
HumanPoseMask FullMask()
{
    HumanPoseMask mask;
    mask.word0 = 1u;
    // The foot constants count bits across both words, so 32 is subtracted to get the position
    // inside the second word.
    mask.word1 = (1u << (kinetra::kLeftFootMaskBit - 32)) | (1u << (kinetra::kRightFootMaskBit - 32));
    return mask;
}

// Every field a distinct value.
RootMotionOutput Distinct(float base)
{
    RootMotionOutput r;
    r.m_DeltaTime = 0.1f;
    r.m_Velocity = {base, 1, 0};
    r.m_AngularVelocity = {0, base, 0};
    r.m_RootX.t = {base, 0, 0};
    r.m_MotionX.t = {0, base, 0};
    r.m_MotionStartX.t = {0, 0, base};
    r.m_MotionStopX.t = {base, base, 0};
    r.m_LeftFootX.t = {base, 0, base};
    r.m_RightFootX.t = {0, base, base};
    r.m_BodyX.t = {base, base, base};
    // A quarter turn about z. The other transforms set a translation and keep their initial
    // rotation, so one output offers both a rotated and an unrotated case.
    r.m_MotionX.q = {0, 0, kHalfSqrt2, kHalfSqrt2};
    // The foot speeds are 1, 2, 3 and 4 times the base, so swapped fields show up: base 3 gives 3,
    // 6, 9 and 12.
    r.m_LeftFootSpeedT = base;
    r.m_LeftFootSpeedQ = 2 * base;
    r.m_RightFootSpeedT = 3 * base;
    r.m_RightFootSpeedQ = 4 * base;
    r.m_GravityWeight = 0.5f * base;
    r.m_HorizontalMotionWeight = 0.25f * base;
    return r;
}

// Field by field: the padding between fields carries nothing.
bool SameFields(const RootMotionOutput& a, const RootMotionOutput& b)
{
    // Compares with == and no tolerance, because the callers look for fields left untouched or for
    // two operations that must give equal results.
    return a.m_DeltaTime == b.m_DeltaTime && a.m_Velocity == b.m_Velocity &&
           a.m_AngularVelocity == b.m_AngularVelocity && a.m_RootX == b.m_RootX && a.m_MotionX == b.m_MotionX &&
           a.m_MotionStartX == b.m_MotionStartX && a.m_MotionStopX == b.m_MotionStopX &&
           a.m_LeftFootX == b.m_LeftFootX && a.m_RightFootX == b.m_RightFootX &&
           a.m_LeftFootSpeedT == b.m_LeftFootSpeedT && a.m_LeftFootSpeedQ == b.m_LeftFootSpeedQ &&
           a.m_RightFootSpeedT == b.m_RightFootSpeedT && a.m_RightFootSpeedQ == b.m_RightFootSpeedQ &&
           a.m_GravityWeight == b.m_GravityWeight && a.m_HorizontalMotionWeight == b.m_HorizontalMotionWeight &&
           a.m_BodyX == b.m_BodyX;
}

TEST(RootMotion, OppositeRotationsAccumulateWithOneSign)
{
    RootMotionOutput sum;
    kinetra::ResetRootMotionAccumulator(sum);
    RootMotionOutput q = Distinct(1);
    RootMotionOutput minusQ = Distinct(1);
    // The negated quaternion stands for the same rotation as the one in q. Added as they are, the
    // two halves would cancel to 0.5 * 0.7071 - 0.5 * 0.7071 = 0, so the accumulation has to bring
    // the second input to the sign of the sum before adding it.
    minusQ.m_MotionX.q = {0, 0, -kHalfSqrt2, -kHalfSqrt2};
    kinetra::AccumulateRootMotionOutput(sum, q, true, false, HumanPoseMask(), 0.5f);
    kinetra::AccumulateRootMotionOutput(sum, minusQ, true, false, HumanPoseMask(), 0.5f);
    EXPECT_NEAR(kHalfSqrt2, sum.m_MotionX.q.z, 1e-6f);
    EXPECT_NEAR(kHalfSqrt2, sum.m_MotionX.q.w, 1e-6f);
    // Plain weighted sums: the velocity is 0.5 * 1 + 0.5 * 1 = 1, and the gravity weight is 0.5 *
    // 0.5 + 0.5 * 0.5 = 0.5.
    EXPECT_FLOAT_EQ(1.0f, sum.m_Velocity.x);
    EXPECT_FLOAT_EQ(0.5f, sum.m_GravityWeight);
    // Scales are not summed.
    EXPECT_EQ((float3{1, 1, 1}), sum.m_MotionX.s);
}

TEST(RootMotion, NormalisingFillsTheUnusedWeightWithTheIdentity)
{
    struct Case
    {
        float total;
        float4 expected;
    };
    // 90 degrees about z weighted by the total; what is missing up to 1 is the identity.
    const float quarter = 0.25f * kHalfSqrt2;
    // With a total of 0.25 the sum holds z = w = 0.1768. The missing 0.75 goes to w, giving
    // 0.9268, and dividing by the length 0.9435 leaves about z = 0.187 and w = 0.982, a turn much
    // smaller than 90 degrees. A total of 1.5 has nothing missing, so normalising just brings back
    // the input rotation.
    const float quarterLength = std::sqrt(quarter * quarter + (quarter + 0.75f) * (quarter + 0.75f));
    const Case cases[] = {
        {0.25f, {0, 0, quarter / quarterLength, (quarter + 0.75f) / quarterLength}},
        {1.5f, {0, 0, kHalfSqrt2, kHalfSqrt2}},
    };
    for (const Case& c : cases)
    {
        RootMotionOutput sum;
        kinetra::ResetRootMotionAccumulator(sum);
        RootMotionOutput input = Distinct(1);
        // The same total is passed to both calls because a single input carries the whole weight
        // here. With several inputs the total would be the sum of their weights.
        kinetra::AccumulateRootMotionOutput(sum, input, true, false, HumanPoseMask(), c.total);
        kinetra::NormalizeRootMotionOutput(sum, true, false, HumanPoseMask(), c.total);
        EXPECT_NEAR(c.expected.z, sum.m_MotionX.q.z, 1e-5f) << c.total;
        EXPECT_NEAR(c.expected.w, sum.m_MotionX.q.w, 1e-5f) << c.total;
        // An unrotated input ends as the identity, whatever its weight.
        EXPECT_NEAR(1.0f, sum.m_RootX.q.w, 1e-5f) << c.total;
        // The gravity weight is an average again; translations stay weighted sums.
        EXPECT_NEAR(0.5f, sum.m_GravityWeight, 1e-6f) << c.total;
        // For the total 0.25 the gravity weight goes from 0.5 * 0.25 = 0.125 back to 0.5 when
        // divided by the total, while the root translation stays at 1 * 0.25 = 0.25.
        EXPECT_NEAR(c.total, sum.m_RootX.t.x, 1e-6f) << c.total;
    }
}

TEST(RootMotion, InterpolationAtOneIsACopyAndFeetSpeedsTakeTheLarger)
{
    const HumanPoseMask mask = FullMask();
    RootMotionOutput copied = Distinct(1);
    RootMotionOutput lerped = Distinct(1);
    const RootMotionOutput source = Distinct(3);
    kinetra::CopyRootMotionOutput(copied, source, true, true, mask);
    // A weight of 1 must give exactly the source, with no rounding left over from the destination,
    // since the results are compared without tolerance.
    kinetra::LerpRootMotionOutput(lerped, source, true, true, mask, 1.0f);
    EXPECT_TRUE(SameFields(copied, lerped));
    EXPECT_EQ(12.0f, lerped.m_RightFootSpeedQ);
    EXPECT_EQ(source.m_BodyX, lerped.m_BodyX);

    // The destination now has the larger base, 4 against 3, which separates taking the larger
    // value from blending: the left foot speed stays 4, where a blend would give 3.5. The right
    // foot speed stays 4 * 4 = 16 rather than moving towards 12.
    RootMotionOutput half = Distinct(4);
    kinetra::LerpRootMotionOutput(half, source, true, true, mask, 0.5f);
    EXPECT_EQ(4.0f, half.m_LeftFootSpeedT);
    EXPECT_EQ(16.0f, half.m_RightFootSpeedQ);
    EXPECT_FLOAT_EQ(3.5f, half.m_Velocity.x);
    EXPECT_FLOAT_EQ(3.5f, half.m_BodyX.t.x);
    // The horizontal weights are 0.25 * 4 = 1 and 0.25 * 3 = 0.75, and their midpoint is 0.875.
    EXPECT_FLOAT_EQ(0.875f, half.m_HorizontalMotionWeight);
}

TEST(RootMotion, FlagsChooseWhatTakesPart)
{
    const HumanPoseMask mask = FullMask();
    const RootMotionOutput source = Distinct(3);
    using Operation = void (*)(RootMotionOutput&, const RootMotionOutput&, bool, bool, const HumanPoseMask&);
    // The four operations are brought to one signature so that a single loop can check the flag
    // rules for each of them. The lambdas capture nothing, which lets them convert to plain
    // function pointers, and they fix the weight at 0.5. Normalising has no source, so its wrapper
    // ignores that argument.
    const Operation operations[] = {
        kinetra::CopyRootMotionOutput,
        [](RootMotionOutput& d, const RootMotionOutput& s, bool all, bool masked, const HumanPoseMask& m)
        { kinetra::AccumulateRootMotionOutput(d, s, all, masked, m, 0.5f); },
        [](RootMotionOutput& d, const RootMotionOutput&, bool all, bool masked, const HumanPoseMask& m)
        { kinetra::NormalizeRootMotionOutput(d, all, masked, m, 0.5f); },
        [](RootMotionOutput& d, const RootMotionOutput& s, bool all, bool masked, const HumanPoseMask& m)
        { kinetra::LerpRootMotionOutput(d, s, all, masked, m, 0.5f); },
    };
    for (size_t op = 0; op < std::size(operations); ++op)
    {
        const RootMotionOutput before = Distinct(1);
        RootMotionOutput untouched = Distinct(1);
        // With both flags off nothing may change, even though the mask has the root and foot bits
        // set: the mask counts when the second flag is on.
        operations[op](untouched, source, false, false, mask);
        EXPECT_TRUE(SameFields(before, untouched)) << "operation " << op;

        RootMotionOutput mainOnly = Distinct(1);
        operations[op](mainOnly, source, true, false, mask);
        EXPECT_EQ(before.m_LeftFootX, mainOnly.m_LeftFootX) << op;
        EXPECT_EQ(before.m_RightFootSpeedT, mainOnly.m_RightFootSpeedT) << op;
        // The body transform is not part of the main group. It takes part when the second flag is
        // on and the mask has the root bit, so it stays here and also in the feet-only case below.
        EXPECT_EQ(before.m_BodyX, mainOnly.m_BodyX) << op;
        EXPECT_EQ(before.m_HorizontalMotionWeight, mainOnly.m_HorizontalMotionWeight) << op;
        // Shows that the operation did run. The gravity weight starts at 0.5; a copy, for example,
        // brings in 1.5 from the source.
        EXPECT_NE(before.m_GravityWeight, mainOnly.m_GravityWeight) << op;

        // Masked without the root bit: the main part stays, the feet and the horizontal weight take part.
        HumanPoseMask feetOnly = mask;
        feetOnly.word0 = 0;
        RootMotionOutput feet = Distinct(1);
        operations[op](feet, source, false, true, feetOnly);
        EXPECT_EQ(before.m_GravityWeight, feet.m_GravityWeight) << op;
        EXPECT_EQ(before.m_MotionX, feet.m_MotionX) << op;
        EXPECT_EQ(before.m_BodyX, feet.m_BodyX) << op;
        EXPECT_NE(before.m_HorizontalMotionWeight, feet.m_HorizontalMotionWeight) << op;
    }
}

TEST(RootMotion, VelocitiesAndDeltasRoundTrip)
{
    RootMotionOutput output;
    output.m_DeltaTime = 0.5f;
    xform delta;
    delta.t = {1, -2, 0.5f};
    // 60 degrees about a unit axis (0.6, 0, 0.8).
    const float s = 0.5f, c = 0.8660254f;
    // The quaternion holds the axis times the sine of half the angle, then the cosine: sin 30 =
    // 0.5 and cos 30 = 0.8660254.
    delta.q = {0.6f * s, 0, 0.8f * s, c};
    kinetra::VelocitiesFromDelta(output, delta);
    EXPECT_FLOAT_EQ(2.0f, output.m_Velocity.x);
    // The angular velocity is the axis times the angle in radians divided by the step, so x is 0.6
    // * 1.0472 / 0.5, about 1.257 radians per second.
    EXPECT_NEAR(0.6f * 1.0471976f / 0.5f, output.m_AngularVelocity.x, 1e-4f);
    EXPECT_NEAR(0.8f * 1.0471976f / 0.5f, output.m_AngularVelocity.z, 1e-4f);
    const xform back = kinetra::DeltaFromVelocities(output);
    EXPECT_NEAR(delta.t.y, back.t.y, 1e-6f);
    EXPECT_NEAR(delta.q.x, back.q.x, 1e-5f);
    EXPECT_NEAR(delta.q.z, back.q.z, 1e-5f);
    EXPECT_NEAR(delta.q.w, back.q.w, 1e-5f);
    // Velocities carry no scale, so the rebuilt delta has scale 1.
    EXPECT_EQ((float3{1, 1, 1}), back.s);

    // A half turn: the vector part has length 1.
    delta.q = {0, 1, 0, 0};
    kinetra::VelocitiesFromDelta(output, delta);
    EXPECT_NEAR(3.1415927f / 0.5f, output.m_AngularVelocity.y, 1e-4f);
    // With w = 0 a formula that divides by w would not stay finite, so the half turn is the edge
    // case for reading the angle.
    EXPECT_TRUE(std::isfinite(output.m_AngularVelocity.y));

    // A velocity is the displacement divided by the step: 5 / 0.7 and 0.3 / 0.033 are one unit of the last
    // place away from the products with the reciprocals.
    output.m_DeltaTime = 0.7f;
    delta.t = {5.0f, 0.0f, 0.0f};
    kinetra::VelocitiesFromDelta(output, delta);
    // EXPECT_FLOAT_EQ accepts a few units in the last place and would not tell the division from
    // the product with the reciprocal, so the comparison is exact.
    EXPECT_EQ(5.0f / 0.7f, output.m_Velocity.x);
    output.m_DeltaTime = 0.033f;
    delta.t = {0.0f, 0.3f, 0.0f};
    kinetra::VelocitiesFromDelta(output, delta);
    EXPECT_EQ(0.3f / 0.033f, output.m_Velocity.y);

    // A zero step gives zero velocities instead of a division by 0, although the delta still holds
    // a displacement of 0.3 and a half turn. The rotation derived from it is then the identity.
    output.m_DeltaTime = 0.0f;
    kinetra::VelocitiesFromDelta(output, delta);
    EXPECT_EQ((float3{0, 0, 0}), output.m_Velocity);
    EXPECT_EQ((float3{0, 0, 0}), output.m_AngularVelocity);
    EXPECT_EQ((float4{0, 0, 0, 1}), kinetra::RotationFromAngularVelocity(output));
}

TEST(RootMotion, ResetFormsAndNodeOutputs)
{
    RootMotionOutput r = Distinct(2);
    kinetra::ResetRootMotionAccumulator(r);
    EXPECT_EQ(0.1f, r.m_DeltaTime);
    // An accumulator starts with all-zero quaternions, not identities, so that the first weighted
    // rotation is added to nothing. Scales start at 1 because accumulation leaves them alone, and
    // the time step survives this reset.
    EXPECT_EQ((float4{0, 0, 0, 0}), r.m_BodyX.q);
    EXPECT_EQ((float3{1, 1, 1}), r.m_LeftFootX.s);
    EXPECT_EQ(0.0f, r.m_RightFootSpeedQ);
    kinetra::ResetRootMotionOutput(r);
    // The plain reset also clears the time step and gives identity transforms, so its result is a
    // usable pose and not the start of a sum.
    EXPECT_EQ(0.0f, r.m_DeltaTime);
    EXPECT_EQ(xform(), r.m_MotionStopX);
    EXPECT_EQ(0.0f, r.m_GravityWeight);

    RecordingAllocator allocator;
    kinetra::ValueArrayConstant* constant = kinetra::CreateValueArrayConstant(kinetra::kFloatType, 2, allocator);
    struct Case
    {
        bool rootMotion, human, single;
        bool hasMotion, hasPose, hasBase;
    };
    // A human output gets root motion even when that flag is off, and the last flag drops the base
    // pose while keeping the human pose.
    const Case cases[] = {{false, false, false, false, false, false},
                          {true, false, false, true, false, false},
                          {false, true, false, true, true, true},
                          {false, true, true, true, true, false}};
    for (const Case& c : cases)
    {
        kinetra::AnimationNodeOutput* output =
            kinetra::CreateAnimationNodeOutput(constant, c.rootMotion, c.human, c.single, allocator);
        ASSERT_NE(nullptr, output);
        EXPECT_EQ(2u, output->m_Values->m_FloatCount);
        EXPECT_EQ(2u, output->m_ValueMask->m_FloatCount);
        EXPECT_EQ(c.hasMotion, output->m_RootMotion != nullptr);
        EXPECT_EQ(c.hasPose, output->m_HumanPose != nullptr);
        EXPECT_EQ(c.hasBase, output->m_BaseHumanPose != nullptr);
        if (output->m_RootMotion != nullptr)
        {
            EXPECT_EQ(xform(), output->m_RootMotion->m_RootX);
        }
        kinetra::DestroyAnimationNodeOutput(output, allocator);
    }
    // Moves the failure through the creation one allocation at a time, with root motion and both
    // poses requested. Each attempt must return null, and the live block count at the end shows
    // that the partly built outputs were released.
    for (int fail = 0; fail < 7; ++fail)
    {
        allocator.FailAfter(fail);
        EXPECT_EQ(nullptr, kinetra::CreateAnimationNodeOutput(constant, true, true, false, allocator)) << fail;
    }
    allocator.FailAfter(-1);
    kinetra::DestroyAnimationNodeOutput(nullptr, allocator);
    kinetra::DestroyValueArrayConstant(constant, allocator);
    EXPECT_EQ(0u, allocator.LiveBlocks());
}
TEST(RootMotion, NodeOutputCopyTakesValuesMotionAndMaskedPoses)
{
    RecordingAllocator allocator;
    kinetra::ValueArrayConstant* constant = kinetra::CreateValueArrayConstant(kinetra::kFloatType, 2, allocator);
    kinetra::AnimationNodeOutput* source = kinetra::CreateAnimationNodeOutput(constant, true, true, false, allocator);
    kinetra::AnimationNodeOutput* destination =
        kinetra::CreateAnimationNodeOutput(constant, true, true, false, allocator);
    source->m_Values->m_FloatValues[1] = 4.0f;
    source->m_ValueMask->m_FloatValues[1] = true;
    *source->m_RootMotion = Distinct(2);
    source->m_HumanPose->m_RootX.t = {1, 2, 3};
    source->m_HumanPose->m_DoFArray[0] = 0.5f;
    source->m_BaseHumanPose->m_DoFArray[0] = 0.25f;
    // Preset so that the copy has to change it: the second muscle is not in the mask and must read
    // 0 afterwards, not 9.
    destination->m_HumanPose->m_DoFArray[1] = 9.0f;
    HumanPoseMask rootAndFirstMuscle;
    // Bit 0 is the root and bit 1 the first muscle; the second word stays without foot bits.
    rootAndFirstMuscle.word0 = 3u;
    // The main flag is off, so the root bit of the mask is what lets the motion and body
    // transforms through. The values and their mask are copied although no bit selects them.
    kinetra::CopyAnimationNodeOutput(*source, *destination, false, true, rootAndFirstMuscle);
    EXPECT_EQ(4.0f, destination->m_Values->m_FloatValues[1]);
    EXPECT_TRUE(destination->m_ValueMask->m_FloatValues[1]);
    EXPECT_EQ(source->m_RootMotion->m_MotionX, destination->m_RootMotion->m_MotionX);
    EXPECT_EQ(source->m_RootMotion->m_BodyX, destination->m_RootMotion->m_BodyX);
    // No foot bits: the feet keep their state.
    EXPECT_EQ(xform(), destination->m_RootMotion->m_LeftFootX);
    EXPECT_EQ((float3{1, 2, 3}), destination->m_HumanPose->m_RootX.t);
    EXPECT_EQ(0.5f, destination->m_HumanPose->m_DoFArray[0]);
    EXPECT_EQ(0.0f, destination->m_HumanPose->m_DoFArray[1]);
    EXPECT_EQ(0.25f, destination->m_BaseHumanPose->m_DoFArray[0]);
    kinetra::DestroyAnimationNodeOutput(source, allocator);
    kinetra::DestroyAnimationNodeOutput(destination, allocator);
    kinetra::DestroyValueArrayConstant(constant, allocator);
    EXPECT_EQ(0u, allocator.LiveBlocks());
}
} // namespace
