/*
 * Blends root-motion records, converts between velocities and per-step transforms, and manages the
 * node output records that hold them. A weighted blend runs in a fixed order:
 * ResetRootMotionAccumulator, one AccumulateRootMotionOutput per source, then
 * NormalizeRootMotionOutput with the sum of the weights; ScaleRootMotionTranslations can turn the
 * summed velocities and translations into means. Copy and lerp work directly on a finished record.
 * These operations share the same flags and mask, which must stay the same through one blend, or
 * parts are summed and never normalised. None of the blending operations takes over the source's
 * time step.
 */
#include "Runtime/Animation/Kinetra/RootMotion.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>

#include "Runtime/Animation/Kinetra/HumanPoseOperations.h"
#include "Runtime/Animation/Kinetra/Math.h"

namespace kinetra
{
namespace
{
using namespace math;

// With `masked` alone and the root bit clear, the main part is skipped while the feet can still be
// processed, so callers must not return early when this is false.
bool ProcessesMain(bool all, bool masked, const HumanPoseMask& mask)
{
    return all || (masked && mask.Test(kRootMaskBit));
}

// The four transforms of the main part.
template <typename Record> auto MainTransforms(Record& record)
{
    // A template so that a const record yields pointers to const and a mutable one writable
    // pointers. The fixed order lets callers pair to[i] with from[i]; the pointers are good only
    // while the record lives.
    return std::array{&record.m_RootX, &record.m_MotionX, &record.m_MotionStartX, &record.m_MotionStopX};
}

// Each foot with its two speeds, under its mask bit.
struct FootFields
{
    // Pointers to members rather than to data, so one entry serves both the source and the
    // destination in the same loop.
    uint32_t bit;
    xform RootMotionOutput::*x;
    float RootMotionOutput::*speedT;
    float RootMotionOutput::*speedQ;
};
constexpr FootFields kFeet[] = {
    {kLeftFootMaskBit, &RootMotionOutput::m_LeftFootX, &RootMotionOutput::m_LeftFootSpeedT,
     &RootMotionOutput::m_LeftFootSpeedQ},
    {kRightFootMaskBit, &RootMotionOutput::m_RightFootX, &RootMotionOutput::m_RightFootSpeedT,
     &RootMotionOutput::m_RightFootSpeedQ},
};

// The rotation added with the sign that keeps it in the destination's hemisphere: the product's sign bits
// flip when the dot product is negative.
void AccumulateTransform(xform& destination, const xform& source, float w)
{
    destination.t = Add(destination.t, Scale(source.t, w));
    // The test includes 0 because a freshly reset accumulator has a zero rotation, and its first
    // source must go in with +w. Later, with destination (0, 0, 0, 0.5), source (0, 0, 0, -1) and
    // w 0.5, the dot is -0.5, so -0.5 is used and the sum grows to (0, 0, 0, 1) instead of
    // cancelling to zero.
    const float signedWeight = Dot(source.q, destination.q) >= 0.0f ? w : -w;
    destination.q = Add(destination.q, Scale(source.q, signedWeight));
}

// Unlike AccumulateTransform, this blends the scale too.
void LerpTransform(xform& destination, const xform& source, float w)
{
    destination.t = Lerp(destination.t, source.t, w);
    destination.q = QuatLerp(destination.q, source.q, w);
    destination.s = Lerp(destination.s, source.s, w);
}

// Treats the missing weight as a share of the identity rotation. A half turn about y summed with
// weight 0.75 is (0, 0.75, 0, 0); adding the unused 0.25 and normalising gives about (0, 0.949, 0,
// 0.316), a turn of some 143 degrees. With nothing accumulated, 0 + 1 gives the identity itself.
float4 FillWithIdentity(const float4& q, float unused)
{
    return QuatNormalize({q.x, q.y, q.z, q.w + unused});
}
} // namespace

void ResetRootMotionOutput(RootMotionOutput& output)
{
    output = RootMotionOutput();
}

void ResetRootMotionAccumulator(RootMotionOutput& output)
{
    // Saved first because the assignment below overwrites the whole record.
    const float deltaTime = output.m_DeltaTime;
    output = RootMotionOutput();
    output.m_DeltaTime = deltaTime;
    // Lists every transform of the record. One added to the record must be added here too, or its
    // sum would start from the identity rotation instead of zero.
    xform* const transforms[] = {&output.m_RootX,       &output.m_MotionX,   &output.m_MotionStartX,
                                 &output.m_MotionStopX, &output.m_LeftFootX, &output.m_RightFootX,
                                 &output.m_BodyX};
    for (xform* x : transforms)
        x->q = float4{0.0f, 0.0f, 0.0f, 0.0f};
}

// The destination keeps its own m_DeltaTime, so a displacement computed from the copied velocity
// uses the destination's step, not the source's.
void CopyRootMotionOutput(RootMotionOutput& destination, const RootMotionOutput& source, bool all, bool masked,
                          const HumanPoseMask& mask)
{
    if (ProcessesMain(all, masked, mask))
    {
        destination.m_Velocity = source.m_Velocity;
        destination.m_AngularVelocity = source.m_AngularVelocity;
        destination.m_GravityWeight = source.m_GravityWeight;
        const auto to = MainTransforms(destination);
        const auto from = MainTransforms(source);
        for (size_t i = 0; i < to.size(); ++i)
            *to[i] = *from[i];
    }
    if (!masked)
        return;
    if (mask.Test(kRootMaskBit))
        destination.m_BodyX = source.m_BodyX;
    for (const FootFields& foot : kFeet)
    {
        if (!mask.Test(foot.bit))
            continue;
        destination.*foot.x = source.*foot.x;
        destination.*foot.speedT = source.*foot.speedT;
        destination.*foot.speedQ = source.*foot.speedQ;
    }
    // Depends on `masked` alone; no mask bit guards it.
    destination.m_HorizontalMotionWeight = source.m_HorizontalMotionWeight;
}

void AccumulateRootMotionOutput(RootMotionOutput& destination, const RootMotionOutput& source, bool all, bool masked,
                                const HumanPoseMask& mask, float w)
{
    if (ProcessesMain(all, masked, mask))
    {
        destination.m_Velocity = Add(destination.m_Velocity, Scale(source.m_Velocity, w));
        destination.m_AngularVelocity = Add(destination.m_AngularVelocity, Scale(source.m_AngularVelocity, w));
        destination.m_GravityWeight += w * source.m_GravityWeight;
        const auto to = MainTransforms(destination);
        const auto from = MainTransforms(source);
        for (size_t i = 0; i < to.size(); ++i)
            AccumulateTransform(*to[i], *from[i], w);
    }
    if (!masked)
        return;
    if (mask.Test(kRootMaskBit))
        AccumulateTransform(destination.m_BodyX, source.m_BodyX, w);
    for (const FootFields& foot : kFeet)
    {
        if (!mask.Test(foot.bit))
            continue;
        AccumulateTransform(destination.*foot.x, source.*foot.x, w);
        // The larger speed wins whatever w is: 0.2 and 0.6 give 0.6 even for a small weight. As
        // this is no weighted sum, NormalizeRootMotionOutput leaves the speeds alone.
        destination.*foot.speedT = std::max(destination.*foot.speedT, source.*foot.speedT);
        destination.*foot.speedQ = std::max(destination.*foot.speedQ, source.*foot.speedQ);
    }
    destination.m_HorizontalMotionWeight += w * source.m_HorizontalMotionWeight;
}

// Call once per blend, since a second call would divide the weights again. With a sum of 0.8, an
// accumulated gravity weight of 0.4 becomes 0.5 and each processed rotation gets 0.2 of identity.
// Velocities and translations stay weighted sums until ScaleRootMotionTranslations, for instance
// with factor 1 / 0.8.
void NormalizeRootMotionOutput(RootMotionOutput& output, bool all, bool masked, const HumanPoseMask& mask,
                               float weightSum)
{
    // Clamped so that weights summing to 1.3 add no identity instead of -0.3 of it.
    const float unused = std::min(std::max(1.0f - weightSum, 0.0f), 1.0f);
    if (ProcessesMain(all, masked, mask))
    {
        // A sum of 0 would divide by zero; the weight then stays as accumulated.
        if (weightSum > 0.0f)
            output.m_GravityWeight /= weightSum;
        for (xform* x : MainTransforms(output))
            x->q = FillWithIdentity(x->q, unused);
    }
    if (!masked)
        return;
    if (mask.Test(kRootMaskBit))
        output.m_BodyX.q = FillWithIdentity(output.m_BodyX.q, unused);
    for (const FootFields& foot : kFeet)
    {
        if (mask.Test(foot.bit))
            (output.*foot.x).q = FillWithIdentity((output.*foot.x).q, unused);
    }
    if (weightSum > 0.0f)
        output.m_HorizontalMotionWeight /= weightSum;
}

void ScaleRootMotionTranslations(RootMotionOutput& output, bool all, bool masked, const HumanPoseMask& mask,
                                 float factor)
{
    if (ProcessesMain(all, masked, mask))
    {
        output.m_Velocity = Scale(output.m_Velocity, factor);
        // Angular velocity is axis times angle and was summed linearly, so it scales like a
        // translation, while the rotations are already normalised.
        output.m_AngularVelocity = Scale(output.m_AngularVelocity, factor);
        for (xform* x : MainTransforms(output))
            x->t = Scale(x->t, factor);
    }
    if (!masked)
        return;
    if (mask.Test(kRootMaskBit))
        output.m_BodyX.t = Scale(output.m_BodyX.t, factor);
    for (const FootFields& foot : kFeet)
    {
        if (mask.Test(foot.bit))
            (output.*foot.x).t = Scale((output.*foot.x).t, factor);
    }
}

void LerpRootMotionOutput(RootMotionOutput& destination, const RootMotionOutput& source, bool all, bool masked,
                          const HumanPoseMask& mask, float w)
{
    // From 1 on, the foot speeds also become the source's; below 1 they are the larger of the two,
    // even at w = 0.
    if (w >= 1.0f)
    {
        CopyRootMotionOutput(destination, source, all, masked, mask);
        return;
    }
    if (ProcessesMain(all, masked, mask))
    {
        destination.m_Velocity = Lerp(destination.m_Velocity, source.m_Velocity, w);
        destination.m_AngularVelocity = Lerp(destination.m_AngularVelocity, source.m_AngularVelocity, w);
        destination.m_GravityWeight += w * (source.m_GravityWeight - destination.m_GravityWeight);
        const auto to = MainTransforms(destination);
        const auto from = MainTransforms(source);
        for (size_t i = 0; i < to.size(); ++i)
            LerpTransform(*to[i], *from[i], w);
    }
    if (!masked)
        return;
    if (mask.Test(kRootMaskBit))
        LerpTransform(destination.m_BodyX, source.m_BodyX, w);
    for (const FootFields& foot : kFeet)
    {
        if (!mask.Test(foot.bit))
            continue;
        LerpTransform(destination.*foot.x, source.*foot.x, w);
        destination.*foot.speedT = std::max(destination.*foot.speedT, source.*foot.speedT);
        destination.*foot.speedQ = std::max(destination.*foot.speedQ, source.*foot.speedQ);
    }
    destination.m_HorizontalMotionWeight +=
        w * (source.m_HorizontalMotionWeight - destination.m_HorizontalMotionWeight);
}

float3 DisplacementFromVelocity(const RootMotionOutput& output)
{
    return Scale(output.m_Velocity, output.m_DeltaTime);
}

// The length of velocity times step is the angle in radians, and its direction the axis. A
// velocity of (0, 3.1416, 0) over 0.5 seconds gives an angle of 1.5708 and, from its half 0.7854,
// the quaternion (0, 0.7071, 0, 0.7071).
float4 RotationFromAngularVelocity(const RootMotionOutput& output)
{
    const float3 v = Scale(output.m_AngularVelocity, output.m_DeltaTime);
    const float angle = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // No rotation has no axis, and the division by angle below would fail.
    if (angle == 0.0f)
        return QuatIdentity();
    // v * sin / angle, in that order, so that every machine rounds alike.
    const float s = Sin(angle * 0.5f);
    return {v.x * s / angle, v.y * s / angle, v.z * s / angle, Cos(angle * 0.5f)};
}

xform DeltaFromVelocities(const RootMotionOutput& output)
{
    xform delta;
    delta.t = DisplacementFromVelocity(output);
    delta.q = RotationFromAngularVelocity(output);
    return delta;
}

// The reverse of DeltaFromVelocities. m_DeltaTime must be set beforehand; the scale of `delta` is
// not read.
void VelocitiesFromDelta(RootMotionOutput& output, const xform& delta)
{
    // Divided, not multiplied by a reciprocal: the two round differently.
    const float dt = output.m_DeltaTime;
    output.m_Velocity = dt != 0.0f ? float3{delta.t.x / dt, delta.t.y / dt, delta.t.z / dt} : float3{};
    AngularVelocityFromRotation(output, delta.q);
}

// Recovers the half angle as the arctangent of sine over cosine, with the cosine derived from the
// sine. For (0, 0.7071, 0, 0.7071) and a step of 0.5, n is 0.7071 and half is 0.7854, so y becomes
// 0.7071 * 2 * 0.7854 / 0.7071 / 0.5 = 3.1416.
void AngularVelocityFromRotation(RootMotionOutput& output, const float4& rotation)
{
    if (output.m_DeltaTime == 0.0f)
    {
        output.m_AngularVelocity = float3{};
        return;
    }
    // The sine and cosine relation used below holds only for a unit quaternion.
    const float4 q = QuatNormalize(rotation);
    const float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    // Without a vector part there is no axis, and lane would divide by zero.
    if (n == 0.0f)
    {
        output.m_AngularVelocity = float3{};
        return;
    }
    // Rounding can leave n a hair above 1; the cosine is then 0, not the root of a negative number.
    const float half = Atan(n / std::sqrt(std::max(1.0f - n * n, 0.0f)));
    const float dt = output.m_DeltaTime;
    const auto lane = [&](float v) { return v * 2.0f * half / n / dt; };
    output.m_AngularVelocity = {lane(q.x), lane(q.y), lane(q.z)};
}

// Once the outer record exists, its pointers start null and `made` stops further steps after a
// failure, so a partly built record can go through DestroyAnimationNodeOutput and the caller gets
// either a complete output or null.
AnimationNodeOutput* CreateAnimationNodeOutput(const ValueArrayConstant* constant, bool withRootMotion, bool human,
                                               bool singlePose, memory::Allocator& allocator)
{
    void* record = allocator.Allocate(sizeof(AnimationNodeOutput), alignof(AnimationNodeOutput));
    if (record == nullptr)
        return nullptr;
    AnimationNodeOutput* output = new (record) AnimationNodeOutput();
    output->m_Values = CreateValueArray(constant, allocator);
    output->m_ValueMask = CreateValueArrayMask(constant, allocator);
    bool made = output->m_Values != nullptr && output->m_ValueMask != nullptr;
    // A human rig gets a root-motion record even when withRootMotion is false.
    if (made && (withRootMotion || human))
    {
        void* motion = allocator.Allocate(sizeof(RootMotionOutput), alignof(RootMotionOutput));
        output->m_RootMotion = motion != nullptr ? new (motion) RootMotionOutput() : nullptr;
        made = output->m_RootMotion != nullptr;
    }
    const auto newPose = [&allocator]() -> HumanPose*
    {
        void* pose = allocator.Allocate(sizeof(HumanPose), alignof(HumanPose));
        return pose != nullptr ? new (pose) HumanPose() : nullptr;
    };
    if (made && human)
    {
        output->m_HumanPose = newPose();
        made = output->m_HumanPose != nullptr;
        if (made && !singlePose)
        {
            output->m_BaseHumanPose = newPose();
            made = output->m_BaseHumanPose != nullptr;
        }
    }
    if (!made)
    {
        DestroyAnimationNodeOutput(output, allocator);
        return nullptr;
    }
    return output;
}

// Needs the allocator that created the output. The members go first because their pointers are
// read from the record freed last.
void DestroyAnimationNodeOutput(AnimationNodeOutput* output, memory::Allocator& allocator)
{
    if (output == nullptr)
        return;
    DestroyValueArray(output->m_Values, allocator);
    DestroyValueArrayMask(output->m_ValueMask, allocator);
    void* const records[] = {output->m_RootMotion, output->m_HumanPose, output->m_BaseHumanPose};
    // Memory is returned without running destructors, so these record types must not come to own
    // anything that needs one.
    for (void* record : records)
    {
        if (record != nullptr)
            allocator.Deallocate(record);
    }
    allocator.Deallocate(output);
}

// Takes the source first, the reverse of CopyRootMotionOutput. The const on `source` does not
// reach the objects it points to, so swapped arguments in the calls below could compile unnoticed.
// Values and mask must exist on both sides, as they are dereferenced untested.
void CopyAnimationNodeOutput(const AnimationNodeOutput& source, AnimationNodeOutput& destination, bool all, bool human,
                             const HumanPoseMask& mask)
{
    CopyValueArray(*source.m_Values, *destination.m_Values);
    CopyValueArrayMask(*destination.m_ValueMask, *source.m_ValueMask);
    // `human` serves as the `masked` flag, so with neither `all` nor `human` the root motion stays
    // as it was.
    if (source.m_RootMotion != nullptr && destination.m_RootMotion != nullptr)
        CopyRootMotionOutput(*destination.m_RootMotion, *source.m_RootMotion, all, human, mask);
    if (!human)
        return;
    if (source.m_HumanPose != nullptr && destination.m_HumanPose != nullptr)
        CopyHumanPoseMasked(*destination.m_HumanPose, *source.m_HumanPose, mask);
    // A single-pose output has no base pose; if either side lacks one, a base pose in the
    // destination keeps its old contents.
    if (source.m_BaseHumanPose != nullptr && destination.m_BaseHumanPose != nullptr)
        CopyHumanPoseMasked(*destination.m_BaseHumanPose, *source.m_BaseHumanPose, mask);
}
} // namespace kinetra
