/*
 * Shifts twist between the two bones of a limb pair by editing local rotations. RelativeToParentOf
 * records the lower bone's rotation under the upper bone's parent, the upper bone is changed,
 * AlignJointAxis brings back its direction, and RestoreEnd solves the lower bone against the
 * recorded rotation. The work pose carries state between these steps: the identity that
 * RelativeToParentOf writes at the upper bone's parent is the base of the later chain passes. A
 * pair that PairNodes rejects leaves the pose untouched.
 */
#include "Runtime/Animation/Kinetra/HumanTwist.h"

#include <cmath>

#include "Runtime/Animation/Kinetra/JointDoF.h"
#include "Runtime/Animation/Kinetra/SolverMath.h"

namespace kinetra
{
namespace
{
using namespace math;

float3 BoneAxis(const float4& rotation, const SkeletonAxes& axes)
{
    return QuatRotate(QuatNormalize(QuatMul(rotation, axes.m_PostQ)), {1.0f, 0.0f, 0.0f});
}

// Reads the sign bit, so the result is never 0 and a zero scale cannot wipe out the quaternion
// parts it multiplies; -0 counts as negative.
float Sign(float v)
{
    return std::signbit(v) ? -1.0f : 1.0f;
}

// The two nodes of a pair, false unless both exist and the upper one (and the lower one when asked) has axes.
bool PairNodes(const HumanConstant& human, BodyBone parent, BodyBone child, bool childAxes, int32_t& p, int32_t& c)
{
    p = human.m_HumanBoneIndex[parent];
    c = human.m_HumanBoneIndex[child];
    return p != -1 && c != -1 && GetSkeletonAxes(*human.m_Skeleton, p) != nullptr &&
           (!childAxes || GetSkeletonAxes(*human.m_Skeleton, c) != nullptr);
}

// The work rotations of p .. c relative to p's parent; keep := that of c.
float4 RelativeToParentOf(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& work, int32_t p, int32_t c)
{
    const int32_t parent = skeleton.m_Node[p].m_ParentId;
    // The chain pass reads the parent of its stop node as it stands, so identity here makes the
    // results relative to that parent.
    if (parent != -1)
        work.m_X[parent].q = QuatIdentity();
    ChainLocalToGlobalRotation(skeleton, local, work, c, p);
    return work.m_X[c].q;
}

// c's local rotation such that the chain from p again ends in keep.
void RestoreEnd(const Skeleton& skeleton, SkeletonPose& local, SkeletonPose& work, int32_t p, int32_t c,
                const float4& keep)
{
    ChainLocalToGlobalRotation(skeleton, local, work, c, p);
    work.m_X[c].q = keep;
    // Stopping at c itself rewrites only c; bones between p and c keep their local rotations.
    ChainGlobalToLocalRotation(skeleton, work, local, c, c);
}
} // namespace

void ChainLocalToGlobalRotation(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global, int32_t node,
                                int32_t stop)
{
    const int32_t parent = skeleton.m_Node[node].m_ParentId;
    if (parent == -1)
    {
        global.m_X[node].q = local.m_X[node].q;
        return;
    }
    // At the stop node the parent's stored rotation is used, so it must already be valid. A stop
    // that is not an ancestor is never met, and the recursion runs to the root.
    if (node != stop)
        ChainLocalToGlobalRotation(skeleton, local, global, parent, stop);
    global.m_X[node].q = QuatNormalize(QuatMul(global.m_X[parent].q, local.m_X[node].q));
}

void ChainGlobalToLocalRotation(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local, int32_t node,
                                int32_t stop)
{
    while (node != -1)
    {
        const int32_t parent = skeleton.m_Node[node].m_ParentId;
        if (parent == -1)
        {
            local.m_X[node].q = global.m_X[node].q;
            return;
        }
        local.m_X[node].q = QuatNormalize(QuatMul(QuatConj(global.m_X[parent].q), global.m_X[node].q));
        if (node == stop)
            return;
        node = parent;
    }
}

float4 GetMirroredGlobalRotation(const Skeleton& skeleton, const SkeletonPose& local, int32_t node)
{
    float4 c = local.m_X[node].q;
    for (int32_t b = skeleton.m_Node[node].m_ParentId; b != -1; b = skeleton.m_Node[b].m_ParentId)
    {
        const float3 s = local.m_X[b].s;
        const float sx = Sign(s.x);
        const float sy = Sign(s.y);
        const float sz = Sign(s.z);
        // Mirroring one axis keeps the turn about it and reverses the other two: signs (-1, 1, 1)
        // give factors (1, -1, -1), while three negative signs cancel to (1, 1, 1).
        c = QuatMul(local.m_X[b].q, {c.x * sy * sz, c.y * sx * sz, c.z * sx * sy, c.w});
    }
    return c;
}

void AlignJointAxis(const Skeleton& skeleton, const float4* reference, float4* rotation, int32_t node)
{
    const SkeletonAxes* axes = GetSkeletonAxes(skeleton, node);
    if (axes == nullptr)
        return;
    const float4 m = ShortestRotation(BoneAxis(*rotation, *axes), BoneAxis(*reference, *axes));
    // Opposite axes have no one shortest turn.
    if (!(Dot(m, m) > 0.0f))
        return;
    *rotation = QuatNormalize(QuatMul(QuatNormalize(m), *rotation));
}

void DistributeBoneTwist(const HumanConstant& human, SkeletonPose& local, SkeletonPose& work, BodyBone parent,
                         BodyBone child, const float4* factor)
{
    int32_t p = -1;
    int32_t c = -1;
    if (!PairNodes(human, parent, child, false, p, c))
        return;
    const Skeleton& skeleton = *human.m_Skeleton;
    const float4 keep = RelativeToParentOf(skeleton, local, work, p, c);
    const float4 old = local.m_X[p].q;
    float4 values = GetJointDoF(skeleton, local, p);
    values.x *= factor->x;
    SetJointDoF(skeleton, local, &values, p);
    // Where the twist is not the first turn applied, as in kJointSwingThenTwist, scaling x also
    // swings the bone; this undoes that swing.
    AlignJointAxis(skeleton, &old, &local.m_X[p].q, p);
    RestoreEnd(skeleton, local, work, p, c, keep);
}

void DistributeHumanTwists(const HumanConstant& human, SkeletonPose& local, SkeletonPose& work)
{
    struct Pair
    {
        BodyBone parent;
        BodyBone child;
        float HumanConstant::*factor;
    };
    // With the lower pair first, twist handed down by an upper bone stays in the lower one. In the
    // other order the lower bone's factor would scale that share as well.
    static constexpr Pair kPairs[] = {
        {kLeftLowerArm, kLeftHand, &HumanConstant::m_ForeArmTwist},
        {kLeftUpperArm, kLeftLowerArm, &HumanConstant::m_ArmTwist},
        {kRightLowerArm, kRightHand, &HumanConstant::m_ForeArmTwist},
        {kRightUpperArm, kRightLowerArm, &HumanConstant::m_ArmTwist},
        {kLeftLowerLeg, kLeftFoot, &HumanConstant::m_LegTwist},
        {kLeftUpperLeg, kLeftLowerLeg, &HumanConstant::m_UpperLegTwist},
        {kRightLowerLeg, kRightFoot, &HumanConstant::m_LegTwist},
        {kRightUpperLeg, kRightLowerLeg, &HumanConstant::m_UpperLegTwist},
    };
    for (const Pair& pair : kPairs)
    {
        const float f = human.*pair.factor;
        const float4 factor{f, f, f, f};
        DistributeBoneTwist(human, local, work, pair.parent, pair.child, &factor);
    }
}

void TransferEndTwist(const HumanConstant& human, SkeletonPose& local, SkeletonPose& work, BodyBone middle,
                      BodyBone end, int32_t iterations, float minimumDegrees)
{
    int32_t p = -1;
    int32_t c = -1;
    if (!PairNodes(human, middle, end, true, p, c))
        return;
    const Skeleton& skeleton = *human.m_Skeleton;
    const SkeletonAxes& axesP = *GetSkeletonAxes(skeleton, p);
    const SkeletonAxes& axesC = *GetSkeletonAxes(skeleton, c);
    const float4 keep = RelativeToParentOf(skeleton, local, work, p, c);
    const float4 old = local.m_X[p].q;
    const float4 restP = QuatNormalize(QuatMul(axesP.m_PreQ, QuatConj(axesP.m_PostQ)));
    const float4 restC = QuatNormalize(QuatMul(axesC.m_PreQ, QuatConj(axesC.m_PostQ)));

    float previous = 360.0f;
    for (int32_t i = 0; i < iterations; ++i)
    {
        const float4 x = QuatNormalize(QuatMul(QuatMul(QuatConj(axesC.m_PreQ), local.m_X[c].q), axesC.m_PostQ));
        // Dividing by w gives half-angle tangents, so y.x = 0.1 means a twist of 2 * atan(0.1),
        // about 11.4 degrees.
        const float4 y = Scale(x, 1.0f / NonZeroW(x.w));
        const float twist = std::fabs(2.0f * Atan(y.x) * 57.29578f);
        // The negated comparison makes a NaN twist stop the loop too. Growth counts from the third
        // pass on, against the twist measured one pass earlier.
        if (!(twist >= minimumDegrees) || (i > 1 && twist > previous))
            break;
        if (i == 0)
        {
            // With both joints at rest, z below is the end's rotation without any turn of its own,
            // and the whole turn from z to keep goes to the middle bone.
            local.m_X[p].q = restP;
            local.m_X[c].q = restC;
            ChainLocalToGlobalRotation(skeleton, local, work, c, p);
        }
        else
        {
            const float t = y.x;
            const float d = 1.0f + t * t;
            // Takes the twist out of the end and keeps its swing: y = (1, 1, 0) gives t = 1, d = 2
            // and a swing of (0, 0.5, 0.5).
            const float4 swing = QuatNormalize({0.0f, (y.y - y.z * t) / d, (y.z + y.y * t) / d, 1.0f});
            local.m_X[c].q = QuatNormalize(QuatMul(QuatMul(axesC.m_PreQ, swing), QuatConj(axesC.m_PostQ)));
            // Recomputing c alone is enough because RestoreEnd refreshed its parent's work
            // rotation in the pass before.
            ChainLocalToGlobalRotation(skeleton, local, work, c, c);
        }
        const float4 z = work.m_X[c].q;
        local.m_X[p].q = QuatNormalize(QuatMul(QuatMul(keep, QuatConj(z)), local.m_X[p].q));
        // Turning the middle bone back leaves a remainder for RestoreEnd to put into the end,
        // which is why further passes can help.
        AlignJointAxis(skeleton, &old, &local.m_X[p].q, p);
        RestoreEnd(skeleton, local, work, p, c, keep);
        previous = twist;
    }
}
} // namespace kinetra
