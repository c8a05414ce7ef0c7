/*
 * Turns a human pose into local joint transforms in two stages: rotations from the muscle values
 * first, then a hips transform that makes the body centre coincide with the root. The second stage
 * needs the global pose of the first. Translation offsets come after both, so they do not feed
 * into the centre. The caller's poses stay untouched, as the changes are made in work.
 */
#include "Runtime/Animation/Kinetra/HumanSkeletonPose.h"

#include "Runtime/Animation/Kinetra/HumanPoseOperations.h"
#include "Runtime/Animation/Kinetra/JointDoF.h"
#include "Runtime/Animation/Kinetra/Math.h"

namespace kinetra
{
namespace
{
using namespace math;

// The bone whose joint frame carries each translation value's offset.
constexpr BodyBone kTranslationDoFFrameBones[kHumanTDoFCount] = {kHips, kSpine, kChest, kHips, kHips, kChest, kChest};

// placement * (s * t, q, scale).
xform Place(const xform& placement, const xform& x, float humanScale)
{
    xform scaled = x;
    scaled.t = Scale(x.t, humanScale);
    return XformMul(placement, scaled);
}

// A missing foot or one without axes has length 0, which leaves its goal where the placement put
// it.
float FootLength(const HumanConstant& human, BodyBone foot)
{
    const int32_t node = human.m_HumanBoneIndex[foot];
    const SkeletonAxes* axes = node != -1 ? GetSkeletonAxes(*human.m_Skeleton, node) : nullptr;
    return axes != nullptr ? axes->m_Length : 0.0f;
}
} // namespace

void HumanPoseToSkeletonPose(const HumanConstant& human, const HumanPose& pose, const HumanPose* secondPose,
                             const xform& placement, HumanPose& work, SkeletonPose& local, SkeletonPose& global)
{
    const Skeleton& skeleton = *human.m_Skeleton;
    const float s = human.m_Scale;
    CopyHumanPose(work, pose, false);
    // Has to follow the copy, which would otherwise put the unplaced root back.
    work.m_RootX = Place(placement, pose.m_RootX, s);
    const HumanPose& goals = secondPose != nullptr ? *secondPose : pose;
    for (int goal = 0; goal < kLastGoal; ++goal)
    {
        xform& x = work.m_GoalArray[goal].m_X;
        x = Place(placement, goals.m_GoalArray[goal].m_X, s);
        // A foot goal names the ankle's target; the sole's point lies a foot's length ahead of it.
        if (goal < 2)
            x.t = Add(x.t, QuatRotate(x.q, {-FootLength(human, GoalBone(goal)) * x.s.x, 0.0f, 0.0f}));
    }

    // Starting from the reference pose gives joints their bone offsets and lets one local pose be
    // reused from run to run.
    CopySkeletonPose(*human.m_SkeletonPose, local);
    FoldMissingBoneMuscles(human, work);
    HumanMusclesToSkeleton(human, work, local);
    LocalToGlobalPose(skeleton, local, global);

    // The hips relative to the body centre, so that the root written below carries the centre.
    const xform centre = ComputeHumanCentre(human, global);
    // The human must have hips, as the index is used directly.
    const int32_t hips = human.m_HumanBoneIndex[kHips];
    const xform& hipsX = global.m_X[hips];
    // With the centre at height 1.1 and the hips at 1.0, both unrotated, the hips get y = -0.1. A
    // root at 0.95 then puts them at 0.85 and the centre at 0.95.
    const float4 inverse = QuatConj(centre.q);
    local.m_X[hips].t = QuatRotate(inverse, Sub(hipsX.t, centre.t));
    local.m_X[hips].q = QuatMul(inverse, hipsX.q);
    local.m_X[hips].s = hipsX.s;

    if (secondPose != nullptr)
    {
        // This must leave the placed root in work, which is written to node 0 below.
        CopyHumanPose(work, *secondPose, true);
        FoldMissingBoneMuscles(human, work);
        HumanMusclesToSkeleton(human, work, local);
    }
    if (human.m_HasTDoF)
        ApplyHumanTranslationDoF(human, work, local, global);
    local.m_X[0] = work.m_RootX;
}

void ApplyHumanTranslationDoF(const HumanConstant& human, const HumanPose& pose, SkeletonPose& local,
                              SkeletonPose& global)
{
    const Skeleton& skeleton = *human.m_Skeleton;
    for (int i = 0; i < kHumanTDoFCount; ++i)
    {
        // Row i pairs this bone with entry i of the frame table, so both must keep the same order.
        const int32_t a = human.m_HumanBoneIndex[TranslationDoFBone(uint32_t(i))];
        const int32_t b = human.m_HumanBoneIndex[kTranslationDoFFrameBones[i]];
        if (a == -1 || b == -1)
            continue;
        // The chain from the frame bone down to the bone, in the space of the frame bone's parent.
        const int32_t d = skeleton.m_Node[b].m_ParentId;
        // An identity parent makes the frame bone's local transform its global one.
        if (d != -1)
            global.m_X[d] = xform();
        global.m_X[b] = local.m_X[b];
        ChainLocalToGlobal(skeleton, local, global, a, b);

        const SkeletonAxes* axes = GetSkeletonAxes(skeleton, b);
        const float4 frame = QuatNormalize(QuatMul(global.m_X[b].q, axes != nullptr ? axes->m_PostQ : QuatIdentity()));
        const float3 offset = Mul(global.m_X[b].s, Scale(pose.m_TDoFArray[i], human.m_Scale));
        global.m_X[a].t = Add(global.m_X[a].t, QuatRotate(frame, offset));
        // Only this bone is converted back; its children keep their local transforms and move with
        // it.
        ChainGlobalToLocal(skeleton, global, local, a, a);
    }
}
} // namespace kinetra
