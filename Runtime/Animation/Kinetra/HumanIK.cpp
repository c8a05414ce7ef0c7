/*
 * Solves a humanoid pose in three passes: the look-at turns spine, chest, neck, head and eyes,
 * then feet and hands are moved to their goals and hints, then they take their goal rotations. The
 * local pose carries the result from pass to pass, while the global pose is a working copy that
 * goes stale below a bone that was turned. Steps therefore recompute the chain they are about to
 * read. The goals come after the look-at because turning the spine carries the arms with it.
 */
#include "Runtime/Animation/Kinetra/HumanIK.h"

#include <cmath>

#include "Runtime/Animation/Kinetra/HumanTwist.h"
#include "Runtime/Animation/Kinetra/JointDoF.h"
#include "Runtime/Animation/Kinetra/LimbSolvers.h"
#include "Runtime/Animation/Kinetra/SolverMath.h"

namespace kinetra
{
namespace
{
using namespace math;

// The three bones of a limb and, as a pointer to member, the setting that says how far it may
// stretch, so that legs and arms share the same code.
struct GoalLimb
{
    BodyBone end;
    BodyBone top;
    BodyBone middle;
    float HumanConstant::*stretch;
};
// Indexed by goal, in the same order as the pose's goal array: 0 and 1 are the feet, 2 and 3 the
// hands. A new goal needs a row here, or its stretch pointer would be null.
constexpr GoalLimb kGoalLimbs[kLastGoal] = {
    {kLeftFoot, kLeftUpperLeg, kLeftLowerLeg, &HumanConstant::m_LegStretch},
    {kRightFoot, kRightUpperLeg, kRightLowerLeg, &HumanConstant::m_LegStretch},
    {kLeftHand, kLeftUpperArm, kLeftLowerArm, &HumanConstant::m_ArmStretch},
    {kRightHand, kRightUpperArm, kRightLowerArm, &HumanConstant::m_ArmStretch},
};

// [0, 1]; not above 0 (NaN too) reads 0, which switches a step off.
float ClampWeight(float w)
{
    // Comparisons with NaN are false, so testing for above 0 sends NaN to 0. 3 and infinity give
    // 1, -1 gives 0.
    return w > 0.0f ? (w < 1.0f ? w : 1.0f) : 0.0f;
}

float4 Point(const float3& p)
{
    return {p.x, p.y, p.z, 0.0f};
}

// The global rotation of the node's joint axes: the bone's rotation followed by its post rotation,
// or the bone's alone when it has no axes. Look directions and goal rotations are expressed in
// this frame.
float4 Frame(const Skeleton& skeleton, const SkeletonPose& global, int32_t node)
{
    const SkeletonAxes* axes = GetSkeletonAxes(skeleton, node);
    const float4 post = axes != nullptr ? axes->m_PostQ : QuatIdentity();
    return QuatNormalize(QuatMul(global.m_X[node].q, post));
}

// Applies r in global space, on the left of the bone's rotation, and writes the matching local
// rotation. That conversion relies on the parent's global rotation being current. Children keep
// their old global transforms until their chain is recomputed.
void Turn(const Skeleton& skeleton, SkeletonPose& local, SkeletonPose& global, int32_t node, const float4& r)
{
    global.m_X[node].q = QuatNormalize(QuatMul(r, global.m_X[node].q));
    ChainGlobalToLocalRotation(skeleton, global, local, node, node);
}

// Holds references to the poses and is used as a temporary for a single run.
class LookAt
{
public:
    LookAt(const HumanConstant& human, SkeletonPose& local, SkeletonPose& global)
        : m_Human(human), m_Skeleton(*human.m_Skeleton), m_Local(local), m_Global(global)
    {
    }

    // Gives -1 for an unmapped bone, which must be tested before it is used as an index.
    int32_t Node(BodyBone bone) const { return m_Human.m_HumanBoneIndex[bone]; }

    // The midpoint of the eyes' reference positions, carried along by the head's current
    // transform. With one eye unmapped the head's own position is used, since a single eye would
    // put the centre off to one side.
    float3 EyeCentre() const
    {
        const int32_t head = Node(kHead);
        const int32_t left = Node(kLeftEye);
        const int32_t right = Node(kRightEye);
        const xform& h = m_Global.m_X[head];
        if (left == -1 || right == -1)
            return h.t;
        const SkeletonPose& reference = *m_Human.m_SkeletonPose;
        const float3 mean = Scale(Add(reference.m_X[left].t, reference.m_X[right].t), 0.5f);
        return Add(h.t, QuatRotate(h.q, Mul(h.s, mean)));
    }

    // Turns the node about itself so that the point ahead of the head's eye looks towards the target.
    void TurnTowards(int32_t node, const float3& eye, const float3& target, float w)
    {
        const float4 r =
            ComputeLookAtRotation(Point(m_Global.m_X[node].t), Point(eye), Frame(m_Skeleton, m_Global, Node(kHead)),
                                  {0.0f, 1.0f, 0.0f, 0.0f}, Point(target), {w, w, w, w});
        Turn(m_Skeleton, m_Local, m_Global, node, r);
    }

    // The weight lanes differ in meaning: x is the clamp, y the body, z the head and w the eyes.
    // Later stages see what earlier ones left over, so their order matters.
    void Run(const float3& lookAtPosition, const float4& lookAtWeight)
    {
        const float4 w{ClampWeight(lookAtWeight.x), ClampWeight(lookAtWeight.y), ClampWeight(lookAtWeight.z),
                       ClampWeight(lookAtWeight.w)};
        const int32_t spine = Node(kSpine);
        const int32_t head = Node(kHead);
        if (!(w.x > 0.0f || w.y > 0.0f || w.z > 0.0f || w.w > 0.0f) || spine == -1 || head == -1 ||
            !IsFinite(lookAtPosition))
            return;
        float3 target = lookAtPosition;
        // A target at the eye centre gives no direction to look in.
        if (!(math::Length(Sub(target, EyeCentre())) > 0.0f))
            return;
        // Done before any bone turns, so the cone lies around the direction the head had on entry.
        if (w.x > 0.0f)
            target = ClampTarget(target, w.x);

        if (w.y > 0.0f)
        {
            const int32_t chest = Node(kChest);
            // With a chest, the spine takes half the weight and the chest then the full weight of
            // what remains. Without one, the spine does it all.
            TurnTowards(spine, m_Global.m_X[head].t, target, chest != -1 ? 0.5f * w.y : w.y);
            if (chest != -1)
            {
                ChainLocalToGlobal(m_Skeleton, m_Local, m_Global, head, spine);
                TurnTowards(chest, m_Global.m_X[head].t, target, w.y);
            }
        }
        if (w.z > 0.0f)
        {
            ChainLocalToGlobal(m_Skeleton, m_Local, m_Global, head, spine);
            const int32_t neck = Node(kNeck);
            if (neck != -1)
                TurnTowards(neck, EyeCentre(), target, 0.5f * w.z);
            // Turning the head also moves the eye centre, so one turn does not aim exactly and the
            // error is worked off in passes. The squared weight makes up for the repetition: at
            // 0.5 each pass closes about a quarter of a small angle, leaving roughly 0.42 of it
            // after three.
            for (int pass = 0; pass < 3; ++pass)
            {
                TurnTowards(head, EyeCentre(), target, w.z * w.z);
                ChainLocalToGlobal(m_Skeleton, m_Local, m_Global, head, head);
            }
        }
        if (w.w > 0.0f)
        {
            for (const BodyBone bone : {kLeftEye, kRightEye})
            {
                const int32_t eye = Node(bone);
                if (eye == -1)
                    continue;
                // The bones above the eye may have turned since, so its chain is recomputed from
                // the spine.
                ChainLocalToGlobal(m_Skeleton, m_Local, m_Global, eye, spine);
                const float4 at = Point(m_Global.m_X[eye].t);
                // Eye point and pivot coincide here, so a single turn aims exactly. The axis
                // points backwards: an eye looks along +x of its frame, the head along -y.
                const float4 r = ComputeLookAtRotation(at, at, Frame(m_Skeleton, m_Global, eye),
                                                       {-1.0f, 0.0f, 0.0f, 0.0f}, Point(target), {w.w, w.w, w.w, w.w});
                Turn(m_Skeleton, m_Local, m_Global, eye, r);
            }
        }
    }

private:
    // Pulls the target back within the cone the clamp weight allows around the head's forward direction.
    float3 ClampTarget(const float3& target, float clamp) const
    {
        const float3 eye = EyeCentre();
        const float3 dir = Sub(target, eye);
        // As long as the distance to the target, so that turning it by q lands on the target
        // itself.
        const float3 f = QuatRotate(Frame(m_Skeleton, m_Global, Node(kHead)), {0.0f, -math::Length(dir), 0.0f});
        float4 q = ShortestRotation(f, dir);
        // Straight behind the head the turn has no axis; its limit, the zero quaternion, pulls the target
        // straight ahead below.
        q = Dot(q, q) > 0.0f ? QuatNormalize(q) : float4{};
        // Both signs are the same rotation, but only with w at or above 0 is it the cosine of half
        // the angle, as compared below.
        if (q.w < 0.0f)
            q = Negate(q);
        // Cosine of half the allowed angle. A clamp of 0.75 allows 45 degrees, so c is cos 22.5 =
        // 0.924; a target 90 degrees off has w = 0.707 and lies outside.
        const float c = Cos(0.5f * (1.0f - clamp) * 180.0f * 0.017453292f);
        if (c > q.w)
        {
            // Grows from 0 at the edge of the cone to 1 straight behind, so the pull sets in
            // without a jump. In the example k is 0.235. As c is above q.w, which is not negative,
            // the division never meets a zero.
            const float k = (c - q.w) / c;
            q = {q.x * (1.0f - k), q.y * (1.0f - k), q.z * (1.0f - k), c + (1.0f - c) * k};
        }
        return Add(eye, QuatRotate(q, f));
    }

    const HumanConstant& m_Human;
    const Skeleton& m_Skeleton;
    SkeletonPose& m_Local;
    SkeletonPose& m_Global;
};

void GoalPositions(const HumanConstant& human, const HumanPose& pose, SkeletonPose& local, SkeletonPose& global)
{
    const Skeleton& skeleton = *human.m_Skeleton;
    const int32_t hips = human.m_HumanBoneIndex[kHips];
    for (int32_t goal = 0; goal < kLastGoal; ++goal)
    {
        const GoalLimb& limb = kGoalLimbs[goal];
        const int32_t end = human.m_HumanBoneIndex[limb.end];
        const int32_t top = human.m_HumanBoneIndex[limb.top];
        const int32_t middle = human.m_HumanBoneIndex[limb.middle];
        if (end == -1 || top == -1 || middle == -1)
            continue;
        const HumanGoal& g = pose.m_GoalArray[goal];
        const float w = ClampWeight(g.m_WeightT);
        if (w > 0.0f)
        {
            // The look-at and earlier goals may have moved this limb, so its chain is recomputed
            // from the hips.
            ChainLocalToGlobal(skeleton, local, global, end, hips);
            const float3 at = global.m_X[end].t;
            // The stretch aims at the weighted point between the end and the goal, while the
            // solver below gets the full goal and applies the weight itself.
            const float3 reach = Add(at, Scale(Sub(g.m_X.t, at), w));
            const float stretch = w * human.*limb.stretch;
            StretchLimb(skeleton, top, middle, end, Point(reach), {stretch, stretch, stretch, stretch}, local, global);
            ChainLocalToGlobal(skeleton, local, global, end, top);
            SolveTwoBoneLimb(skeleton, top, middle, end, Point(g.m_X.t), local, global, w);
        }
        // Weighted apart from the position, so a hint works even where the position weight is 0.
        const float hint = ClampWeight(g.m_HintWeightT);
        if (hint > 0.0f)
        {
            ChainLocalToGlobal(skeleton, local, global, end, top);
            ApplyLimbHint(skeleton, top, middle, end, Point(g.m_HintT), local, global, hint, 0.05f);
        }
    }
}

// A pass of its own after the positions, since moving a limb would turn its end bone again.
void GoalRotations(const HumanConstant& human, const HumanPose& pose, SkeletonPose& local, SkeletonPose& global,
                   SkeletonPose& work)
{
    const Skeleton& skeleton = *human.m_Skeleton;
    const int32_t hips = human.m_HumanBoneIndex[kHips];
    for (int32_t goal = 0; goal < kLastGoal; ++goal)
    {
        const int32_t end = human.m_HumanBoneIndex[kGoalLimbs[goal].end];
        const HumanGoal& g = pose.m_GoalArray[goal];
        const float w = ClampWeight(g.m_WeightR);
        // A rotation whose squared length is 0 or overflows has no direction to normalise to.
        const float lengthSquared = Dot(g.m_X.q, g.m_X.q);
        if (end == -1 || !(w > 0.0f) || !IsFinite(g.m_X.q) || !(lengthSquared > 0.0f) || !std::isfinite(lengthSquared))
            continue;
        ChainLocalToGlobal(skeleton, local, global, end, hips);
        const float4 s = Frame(skeleton, global, end);
        const float4 blended = QuatLerp(s, g.m_X.q, w);
        const SkeletonAxes* axes = GetSkeletonAxes(skeleton, end);
        const float4 post = axes != nullptr ? axes->m_PostQ : QuatIdentity();
        // The blend is a rotation of the joint frame; the conjugate of the post rotation takes it
        // back to the bone's own rotation.
        SetGoalEndRotation(human, QuatNormalize(QuatMul(blended, QuatConj(post))), goal, local, global, work);
    }
}
} // namespace

float4 ComputeLookAtRotation(const float4& pivot, const float4& eyePoint, const float4& frame, const float4& axis,
                             const float4& target, const float4& weight)
{
    const float3 eye = ToFloat3(eyePoint);
    const float3 at = ToFloat3(target);
    const float d = math::Length(Sub(at, eye));
    // Seen from the pivot: p leads to the point now looked at, as far from the eye as the target
    // is, and t to the target. Subtracting the axis makes the look direction its opposite.
    const float3 p = Sub(Sub(eye, QuatRotate(frame, Scale(ToFloat3(axis), d))), ToFloat3(pivot));
    const float3 t = Sub(at, ToFloat3(pivot));
    const float4 r = ShortestRotation(p, t);
    if (!(Dot(r, r) > 0.0f) || !IsFinite(r))
        return QuatIdentity();
    const float4 n = QuatNormalize(r);
    // Only the x lane is read. Scaling the vector part scales the tangent of half the angle, not
    // the angle: 90 degrees at weight 0.5 gives about 53.
    return QuatNormalize({n.x * weight.x, n.y * weight.x, n.z * weight.x, n.w});
}

void SetGoalEndRotation(const HumanConstant& human, const float4& desired, int32_t goal, SkeletonPose& local,
                        SkeletonPose& global, SkeletonPose& work)
{
    const GoalLimb& limb = kGoalLimbs[goal];
    const int32_t end = human.m_HumanBoneIndex[limb.end];
    const int32_t parent = human.m_Skeleton->m_Node[end].m_ParentId;
    const float4 parentRotation = parent != -1 ? global.m_X[parent].q : QuatIdentity();
    // Expresses the desired rotation relative to the parent, whose global rotation the caller must
    // have brought up to date. The global pose is not updated here.
    local.m_X[end].q = QuatNormalize(QuatMul(QuatConj(parentRotation), desired));
    TransferEndTwist(human, local, work, limb.middle, limb.end, 1, 0.05f);
}

void SolveHumanIK(const HumanConstant& human, const HumanPose& pose, SkeletonPose& local, SkeletonPose& global,
                  SkeletonPose& work)
{
    LookAt(human, local, global).Run(pose.m_LookAtPosition, pose.m_LookAtWeight);
    GoalPositions(human, pose, local, global);
    GoalRotations(human, pose, local, global, work);
}
} // namespace kinetra
