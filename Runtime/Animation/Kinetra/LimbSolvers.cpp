/*
 * Poses a three-joint limb in closed form. One step scales the translations of the two lower
 * joints, one sets the middle angle by the law of cosines and turns the top towards the target,
 * and one swings the top about the top-end axis. Positions are read from the global pose and the
 * result goes to the local pose, so globals can be out of date after a step. Finite-input checks
 * come before a step's first write.
 */
#include "Runtime/Animation/Kinetra/LimbSolvers.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Animation/Kinetra/JointDoF.h"
#include "Runtime/Animation/Kinetra/Math.h"
#include "Runtime/Animation/Kinetra/SolverMath.h"

namespace kinetra
{
namespace
{
using namespace math;

// acos(c) for c in [-1, 1] by the arc tangent of sqrt(1 - c^2) / |c|, taken from pi below 0.
float ArcCosine(float c)
{
    // At c = 0 the quotient is infinite and Atan gives half pi, so that needs no case of its own.
    // Beyond 1 in magnitude the root would be NaN, which InnerCosine's clamp rules out.
    const float a = Atan(std::sqrt(1.0f - c * c) / std::fabs(c));
    return c < 0.0f ? 3.14159265f - a : a;
}

// Law of cosines for the angle between the bones at the middle joint. Bones of 0.5 and 0.5 with
// 0.5 across give 0.5, or 60 degrees; with 2 across they give -7, clamped to -1, a straight limb.
float InnerCosine(float upper, float lower, float across)
{
    return std::clamp((upper * upper + lower * lower - across * across) / (upper * lower) / 2.0f, -1.0f, 1.0f);
}
} // namespace

void StretchLimb(const Skeleton& skeleton, int32_t top, int32_t middle, int32_t end, const float4& target,
                 const float4& stretch, SkeletonPose& local, SkeletonPose& global)
{
    (void)skeleton;
    const float3 pa = global.m_X[top].t;
    const float3 pb = global.m_X[middle].t;
    const float3 pc = global.m_X[end].t;
    const float length = Length(Sub(pb, pa)) + Length(Sub(pc, pb));
    const float h = stretch.x;
    // Written as a negated comparison so that a NaN length returns as well.
    if (!(length > 0.0f) || !IsFinite(target) || !std::isfinite(h))
        return;
    const float u = Length(Sub(ToFloat3(target), pa)) / length;
    if (!(u > 1.0f - h) || !std::isfinite(u))
        return;
    // With h = 0.25, a reach u of 1 gives s = 0.5 and f = 1.0625; from u = 1.25 on, s stays 1 and
    // f 1.25. Squaring s lets the growth start without a jump in slope. With h = 0 the quotient is
    // infinite, s clamps to 1 and f is still 1.
    const float s = std::clamp((u - (1.0f - h)) / (2.0f * h), 0.0f, 1.0f);
    const float f = 1.0f + h * s * s;
    local.m_X[middle].t = Scale(local.m_X[middle].t, f);
    local.m_X[end].t = Scale(local.m_X[end].t, f);
}

void SolveTwoBoneLimb(const Skeleton& skeleton, int32_t top, int32_t middle, int32_t end, const float4& target,
                      SkeletonPose& local, SkeletonPose& global, float weight)
{
    if (!IsFinite(target) || !std::isfinite(weight))
        return;
    // Both entry rotations are kept because the weight blends back towards them after the full
    // solution has been written.
    const float4 qa0 = local.m_X[top].q;
    const xform middleOnEntry = local.m_X[middle];
    const float4 qb0 = middleOnEntry.q;

    // Positions must be rebuilt after this change, since the angles below are measured from the
    // globals. At full weight the bend angle comes from the target distance, whatever the easing
    // left.
    float4 values = GetJointDoF(skeleton, local, middle);
    values = {values.x, 0.0f, 0.9f * values.z, 0.0f};
    SetJointDoF(skeleton, local, &values, middle);
    ChainLocalToGlobal(skeleton, local, global, end, middle);

    const float3 pa = global.m_X[top].t;
    const float3 pb = global.m_X[middle].t;
    const float3 pc = global.m_X[end].t;
    const float3 u = Sub(pb, pa);
    const float3 l = Sub(pc, pb);
    const float3 g = Sub(ToFloat3(target), pa);
    const float lu = Length(u);
    const float ll = Length(l);
    const float3 axis = Cross(u, l);
    if (!IsFinite(pa) || !IsFinite(pc))
    {
        local.m_X[middle] = middleOnEntry;
        ChainLocalToGlobal(skeleton, local, global, end, middle);
        return;
    }
    // A bone of zero length or a middle joint on the top-end line has no bend axis: the middle keeps its
    // rotation, but the limb is still aimed, so a straight limb reaches any target at its length.
    if (!(lu > 0.0f) || !(ll > 0.0f) || !(Dot(axis, axis) > 0.0f))
    {
        local.m_X[middle] = middleOnEntry;
        ChainLocalToGlobal(skeleton, local, global, end, middle);
    }
    else
    {
        // alpha1 is the present angle between the bones and alpha2 the one that puts the end at
        // the target's distance. Turning the lower bone about u x l by their difference closes the
        // limb when positive: from 120 to 90 degrees is a turn of 30, so the quaternion takes 15.
        const float alpha1 = ArcCosine(InnerCosine(lu, ll, Length(Sub(pc, pa))));
        const float alpha2 = ArcCosine(InnerCosine(lu, ll, Length(g)));
        const float halfDelta = 0.5f * (alpha1 - alpha2);
        const float3 n = Scale(axis, RsqrtRefined(Dot(axis, axis)));
        const float s = Sin(halfDelta);
        const float4 r{n.x * s, n.y * s, n.z * s, Cos(halfDelta)};
        global.m_X[middle].q = QuatNormalize(QuatMul(r, global.m_X[middle].q));
        ChainGlobalToLocal(skeleton, global, local, middle, middle);
        // Blends from the entry rotation, not the eased one, so a weight of 0 restores the middle
        // joint. The alignment keeps the blend on the shorter way round.
        const float4 q = QuatAlign(qb0, local.m_X[middle].q);
        local.m_X[middle].q = QuatNormalize(Add(qb0, Scale(Sub(q, qb0), weight)));
        ChainLocalToGlobal(skeleton, local, global, end, middle);
    }

    // Measured after the blend, so the top is aimed with the bend the middle joint really got,
    // even at a partial weight.
    const float3 reached = Sub(global.m_X[end].t, pa);
    const float4 r2 = ShortestRotation(reached, g);
    // The end on the top or the target opposite through the top: no one shortest rotation; keep the aim.
    if (!(Dot(r2, r2) > 0.0f) || !IsFinite(r2))
        return;
    global.m_X[top].q = QuatNormalize(QuatMul(QuatNormalize(r2), global.m_X[top].q));
    ChainGlobalToLocal(skeleton, global, local, top, top);

    // f = (1 - weight)^4 is the share of the entry rotation kept by the top: 1 at weight 0, 1/16
    // at 0.5. At weight 1 the logarithm is minus infinity, and the floor of -127 makes f
    // practically 0.
    const float exponent = std::fmax(4.0f * std::log2(1.0f - weight), -127.0f);
    const float f = std::exp2(exponent);
    const float4 qa = local.m_X[top].q;
    const float4 qa0Aligned = QuatAlign(qa, qa0);
    local.m_X[top].q = QuatNormalize(Add(qa, Scale(Sub(qa0Aligned, qa), f)));
}

void ApplyLimbHint(const Skeleton& skeleton, int32_t top, int32_t middle, int32_t end, const float4& hint,
                   SkeletonPose& local, SkeletonPose& global, float weight, float threshold)
{
    if (!IsFinite(hint) || !std::isfinite(weight) || !std::isfinite(threshold))
        return;
    const float3 pa = global.m_X[top].t;
    const float3 pc = global.m_X[end].t;
    const float len = Length(Sub(pc, pa));
    if (!(len > 0.0f) || !std::isfinite(len))
        return;
    const float3 pb = global.m_X[middle].t;
    const float3 a = Sub(pb, pa);
    const float3 b = Scale(Sub(pc, pa), 1.0f / len);
    // The parts of the middle joint's and the hint's offsets perpendicular to the axis. The swing
    // turns one onto the other, so its axis is the top-end line and the end stays put.
    const float3 gOffset = Sub(a, Scale(b, Dot(a, b)));
    const float m = Length(gOffset);
    if (!(m > 0.0f))
        return;
    const float3 toHint = Sub(ToFloat3(hint), pa);
    const float3 nOffset = Sub(toHint, Scale(b, Dot(b, toHint)));
    const float nLength = Length(nOffset);
    // A hint on the axis leaves only rounding noise off it, whose direction would pick a random swing.
    if (!(nLength > 1e-6f * Length(toHint)))
        return;
    const float e = (Length(a) + Length(Sub(pc, pb))) * threshold;
    if (!(m > e))
        return;
    // Fades in between e and 2e so the swing does not pop on: with e = 0.05, m = 0.075 gives half
    // the weight. With a threshold of 0, m exceeds 2e and the division by zero is not evaluated.
    const float k = m > 2.0f * e ? weight : weight * (1.0f - (2.0f * e - m) / (2.0f * e - e));
    const float3 c = Cross(gOffset, nOffset);
    // Cross product and dot plus the product of lengths form an unnormalised shortest rotation.
    // Scaling only the vector part by k weights it: a 90 degree swing at k = 0.5 becomes about 53
    // degrees, not 45.
    const float4 q{k * c.x, k * c.y, k * c.z, Dot(gOffset, nOffset) + std::sqrt(m * m * nLength * nLength)};
    // The hint straight opposite the middle joint leaves no single swing.
    if (!(Dot(q, q) > 0.0f))
        return;
    global.m_X[top].q = QuatNormalize(QuatMul(q, global.m_X[top].q));
    ChainGlobalToLocal(skeleton, global, local, top, top);
}
} // namespace kinetra
