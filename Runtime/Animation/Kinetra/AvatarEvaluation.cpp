/*
 * Advances an avatar by one step: moves its transform by the root motion, turns human poses into
 * skeleton poses, corrects them with IK and copies the result onto the avatar's skeleton. For a
 * human the order is IntegrateHumanRootMotion, RetargetHumanPose, SolveAvatarGoals,
 * WriteHumanToAvatarSkeleton, as the later ones read what the earlier ones left in the workspace
 * and output. AvatarMemory carries the transform, pivot and foot goals into the next step.
 * UpdateFirstEvaluation belongs after the first two, which skip the work that needs an earlier
 * step.
 */
#include "Runtime/Animation/Kinetra/AvatarEvaluation.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "Runtime/Animation/Kinetra/AvatarConstant.h"
#include "Runtime/Animation/Kinetra/EvaluationMemory.h"
#include "Runtime/Animation/Kinetra/HumanIK.h"
#include "Runtime/Animation/Kinetra/HumanPose.h"
#include "Runtime/Animation/Kinetra/HumanPoseOperations.h"
#include "Runtime/Animation/Kinetra/HumanSkeletonPose.h"
#include "Runtime/Animation/Kinetra/HumanTwist.h"
#include "Runtime/Animation/Kinetra/Math.h"
#include "Runtime/Animation/Kinetra/RootMotion.h"
#include "Runtime/Animation/Kinetra/Skeleton.h"
#include "Runtime/Animation/Kinetra/SolverMath.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"

namespace kinetra
{
using namespace math;

namespace
{
// Constructs the record in allocator memory, so it must be released with DeleteAvatarRecord and
// the same allocator, not with delete.
template <typename Record> Record* NewAvatarRecord(memory::Allocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(Record), alignof(Record));
    return memory != nullptr ? new (memory) Record() : nullptr;
}

template <typename Record> void DeleteAvatarRecord(Record* record, memory::Allocator& allocator)
{
    if (record == nullptr)
        return;
    record->~Record();
    allocator.Deallocate(record);
}
} // namespace

AvatarInput* CreateAvatarInput(memory::Allocator& allocator)
{
    return NewAvatarRecord<AvatarInput>(allocator);
}

void DestroyAvatarInput(AvatarInput* input, memory::Allocator& allocator)
{
    DeleteAvatarRecord(input, allocator);
}

// A rig that is not human gets the record without poses, so a null result means a failed
// allocation and nothing else. For a human rig the three poses are made together or not at all,
// which lets HasHumanRecords test just one of them.
AvatarOutput* CreateAvatarOutput(const AvatarConstant& avatar, memory::Allocator& allocator)
{
    AvatarOutput* output = NewAvatarRecord<AvatarOutput>(allocator);
    if (output == nullptr || !avatar.HasSkeleton() || !avatar.IsHuman())
        return output;
    const Skeleton* human = avatar.m_Human->m_Skeleton.Get();
    output->m_HumanLocalPose = CreateSkeletonPose(human, allocator);
    output->m_HumanGlobalPose = CreateSkeletonPose(human, allocator);
    output->m_HumanWorkPose = CreateSkeletonPose(human, allocator);
    if (output->m_HumanLocalPose == nullptr || output->m_HumanGlobalPose == nullptr ||
        output->m_HumanWorkPose == nullptr)
    {
        DestroyAvatarOutput(output, allocator);
        return nullptr;
    }
    return output;
}

void DestroyAvatarOutput(AvatarOutput* output, memory::Allocator& allocator)
{
    if (output == nullptr)
        return;
    // A rig that is not human, or a creation that failed halfway, arrives here with null poses, so
    // DestroySkeletonPose has to accept null.
    DestroySkeletonPose(output->m_HumanLocalPose, allocator);
    DestroySkeletonPose(output->m_HumanGlobalPose, allocator);
    DestroySkeletonPose(output->m_HumanWorkPose, allocator);
    DeleteAvatarRecord(output, allocator);
}

AvatarWorkspace* CreateAvatarWorkspace(const AvatarConstant& avatar, bool hasTransformHierarchy,
                                       memory::Allocator& allocator)
{
    AvatarWorkspace* workspace = NewAvatarRecord<AvatarWorkspace>(allocator);
    if (workspace == nullptr)
        return nullptr;
    bool failed = false;
    const Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    // A human needs the local pose even when there is a transform hierarchy, because
    // WriteHumanToAvatarSkeleton writes into it. The matrix pose below is made only without a
    // hierarchy.
    if (avatar.HasSkeleton() && (!hasTransformHierarchy || avatar.IsHuman()))
    {
        workspace->m_AvatarLocalPose = CreateSkeletonPose(skeleton, allocator);
        failed |= workspace->m_AvatarLocalPose == nullptr;
    }
    if (avatar.HasSkeleton() && !hasTransformHierarchy)
    {
        workspace->m_AvatarMatrixPose = CreateSkeletonMatrixPose(skeleton, allocator);
        failed |= workspace->m_AvatarMatrixPose == nullptr;
    }
    if (avatar.IsHuman())
    {
        workspace->m_HumanPose = NewAvatarRecord<HumanPose>(allocator);
        workspace->m_SecondHumanPose = NewAvatarRecord<HumanPose>(allocator);
        failed |= workspace->m_HumanPose == nullptr || workspace->m_SecondHumanPose == nullptr;
    }
    // Failures are gathered and handled once, so that a single call releases whatever was made.
    if (failed)
    {
        DestroyAvatarWorkspace(workspace, allocator);
        return nullptr;
    }
    return workspace;
}

void DestroyAvatarWorkspace(AvatarWorkspace* workspace, memory::Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    UnbindAvatarWorkspaceValues(*workspace, allocator);
    DestroySkeletonPose(workspace->m_AvatarLocalPose, allocator);
    DestroySkeletonMatrixPose(workspace->m_AvatarMatrixPose, allocator);
    DeleteAvatarRecord(workspace->m_HumanPose, allocator);
    DeleteAvatarRecord(workspace->m_SecondHumanPose, allocator);
    DeleteAvatarRecord(workspace, allocator);
}

// Overwrites the workspace's pointers without freeing what they held, so a bound workspace must be
// unbound before it is bound again. On failure the workspace ends up unbound, with all three
// pointers null. Without root motion the pointer is left alone and its absence is no failure.
bool BindAvatarWorkspaceValues(AvatarWorkspace& workspace, bool withRootMotion, const ValueArrayConstant* constant,
                               memory::Allocator& allocator)
{
    if (withRootMotion)
    {
        workspace.m_RootMotion = NewAvatarRecord<RootMotionOutput>(allocator);
        if (workspace.m_RootMotion != nullptr)
            ResetRootMotionOutput(*workspace.m_RootMotion);
    }
    workspace.m_Values = CreateValueArray(constant, allocator);
    workspace.m_ValueMask = CreateValueArrayMask(constant, allocator);
    if ((withRootMotion && workspace.m_RootMotion == nullptr) || workspace.m_Values == nullptr ||
        workspace.m_ValueMask == nullptr)
    {
        UnbindAvatarWorkspaceValues(workspace, allocator);
        return false;
    }
    return true;
}

void UnbindAvatarWorkspaceValues(AvatarWorkspace& workspace, memory::Allocator& allocator)
{
    DeleteAvatarRecord(workspace.m_RootMotion, allocator);
    DestroyValueArray(workspace.m_Values, allocator);
    DestroyValueArrayMask(workspace.m_ValueMask, allocator);
    // Clearing the pointers makes a second call harmless, such as the one DestroyAvatarWorkspace
    // makes on a workspace already unbound, and makes the root-motion steps see that there is
    // nothing to apply.
    workspace.m_RootMotion = nullptr;
    workspace.m_Values = nullptr;
    workspace.m_ValueMask = nullptr;
}

void IntegrateRootMotion(const AvatarConstant& avatar, const AvatarInput& input, const AvatarWorkspace& workspace,
                         AvatarMemory& memory)
{
    // A time step at no finite value would carry NaN into the avatar's transform.
    if (workspace.m_RootMotion == nullptr || !std::isfinite(input.m_DeltaTime))
        return;
    // The velocities are per second; the step is the animator's, not the clips'.
    RootMotionOutput step;
    // A separate record takes the animator's time step, so the one in the workspace keeps its own.
    step.m_DeltaTime = input.m_DeltaTime;
    step.m_Velocity = workspace.m_RootMotion->m_Velocity;
    step.m_AngularVelocity = workspace.m_RootMotion->m_AngularVelocity;
    float3 d = DisplacementFromVelocity(step);
    if (avatar.IsHuman())
        d = Scale(d, avatar.m_Human->m_Scale);
    xform& x = memory.m_AvatarX;
    // The displacement is in the avatar's own frame, so it is scaled and turned by the rotation
    // from the start of the step; updating the rotation first would bend the path. With no
    // rotation and a scale of 2, a displacement of 0.1 along z moves the avatar by 0.2.
    x.t = Add(x.t, QuatRotate(x.q, Mul(x.s, d)));
    x.q = QuatMul(x.q, RotationFromAngularVelocity(step));
}

// Works out the new transform in output.m_AvatarX and leaves memory.m_AvatarX at the old one,
// since AdjustFootGoal takes the body's speed from the difference. It also changes the foot goals
// of the second human pose, so it has to run before RetargetHumanPose reads them.
void IntegrateHumanRootMotion(const AvatarConstant& avatar, const AvatarInput& input, AvatarMemory& memory,
                              AvatarOutput& output, AvatarWorkspace& workspace)
{
    if (!avatar.IsHuman() || workspace.m_RootMotion == nullptr || workspace.m_SecondHumanPose == nullptr)
        return;
    RootMotionOutput& motion = *workspace.m_RootMotion;
    const float dt = input.m_DeltaTime;
    // A time step or weight at no finite value would carry NaN into the avatar's transform and the foot goals:
    // the avatar stays where it was for this step.
    if (!std::isfinite(dt) || !std::isfinite(input.m_FeetPivotWeight) ||
        !std::isfinite(motion.m_HorizontalMotionWeight))
    {
        output.m_AvatarX = memory.m_AvatarX;
        return;
    }
    RootMotionOutput step;
    step.m_DeltaTime = dt;
    step.m_Velocity = motion.m_Velocity;
    step.m_AngularVelocity = motion.m_AngularVelocity;
    float3 d = DisplacementFromVelocity(step);
    const float4 g = RotationFromAngularVelocity(step);
    // Distance each foot covers per second; 0 when no time passes, which also avoids a division by
    // zero.
    const float left = dt > 0.0f ? math::Length(motion.m_LeftFootX.t) / dt : 0.0f;
    const float right = dt > 0.0f ? math::Length(motion.m_RightFootX.t) / dt : 0.0f;
    const float horizontal = motion.m_HorizontalMotionWeight;
    HumanGoal* goals = workspace.m_SecondHumanPose->m_GoalArray;
    // The first evaluation has no pivot from an earlier step, so pulling towards the stored one
    // would make the avatar jump.
    if (!memory.m_FirstEval)
    {
        // Each foot goal moves with the body but not by the foot's own motion; the point between the feet
        // is then pulled back to where it was, so planted feet hold the body.
        xform placed;
        placed.t = d;
        placed.q = g;
        const xform* feet[] = {&motion.m_LeftFootX, &motion.m_RightFootX};
        for (int foot = 0; foot < 2; ++foot)
        {
            // The inverse of the foot's motion. Applying it before the body's step cancels what
            // the foot did by itself, so a foot that merely moves with the body keeps its goal.
            const xform inverse = XformLocalFromGlobal(*feet[foot], xform());
            goals[foot].m_X = XformMul(placed, XformMul(goals[foot].m_X, inverse));
        }
        const float3 pivot = Lerp(goals[0].m_X.t, goals[1].m_X.t, memory.m_PivotWeight);
        float3 back = Sub(ToFloat3(memory.m_Pivot), pivot);
        const float pull = input.m_FeetPivotWeight * horizontal;
        // The pull is horizontal only, so rises and falls of the body are left to the clip. Either
        // weight at 0 switches it off.
        back = float3{back.x * pull, 0.0f, back.z * pull};
        d = Add(d, QuatRotate(g, back));
        // The corrected displacement goes back as a velocity, so later readers of the root motion
        // see the movement really applied. With no time step it becomes zero.
        motion.m_Velocity = dt > 0.0f ? Scale(d, 1.0f / dt) : float3{};
    }
    // The pivot leans towards the foot that moves less.
    memory.m_PivotWeight =
        left + right > 0.0f ? 0.5f + (std::clamp(left / (left + right), 0.0f, 1.0f) - 0.5f) * horizontal : 0.5f;
    // The pivot is stored with the new weight, because the next step compares against it using
    // that same weight. With speeds of 1 left and 3 right and a horizontal weight of 1 the weight
    // is 0.25, nearer the left foot; a horizontal weight of 0.5 gives 0.375.
    const float3 pivot = Lerp(goals[0].m_X.t, goals[1].m_X.t, memory.m_PivotWeight);
    memory.m_Pivot = float4{pivot.x, pivot.y, pivot.z, 0.0f};
    xform x = memory.m_AvatarX;
    x.t = Add(x.t, QuatRotate(x.q, Mul(x.s, Scale(d, avatar.m_Human->m_Scale))));
    x.q = QuatMul(x.q, g);
    output.m_AvatarX = x;
}

void UpdateFirstEvaluation(AvatarMemory& memory, float deltaTime)
{
    // The flag can only go from true to false: it survives evaluations with a time step of 0 and
    // drops at the first other step. Until then no pivot or foot goal from an earlier step is
    // used.
    memory.m_FirstEval = memory.m_FirstEval && deltaTime == 0.0f;
}

namespace
{
bool HasHumanRecords(const AvatarConstant& avatar, const AvatarWorkspace& workspace, const AvatarOutput& output)
{
    return avatar.IsHuman() && workspace.m_HumanPose != nullptr && workspace.m_SecondHumanPose != nullptr &&
           output.m_HumanLocalPose != nullptr;
}

// Clears the weights only; the goal transforms and hint positions stay for later readers.
void ClearHumanPoseWeights(HumanPose& pose)
{
    pose.m_LookAtWeight = float4{};
    for (HumanGoal& goal : pose.m_GoalArray)
    {
        goal.m_WeightT = 0.0f;
        goal.m_WeightR = 0.0f;
        goal.m_HintWeightT = 0.0f;
    }
}

// A rotation as its three angles about the axes (2 atan of each component over w).
float3 AngleVector(const float4& q)
{
    const float w = NonZeroW(q.w);
    return {2.0f * std::atan(q.x / w), 2.0f * std::atan(q.y / w), 2.0f * std::atan(q.z / w)};
}

// Undoes AngleVector: the tangents of the half angles with w = 1 are the original quaternion
// divided by its w, and normalizing restores its length.
float4 RotationFromAngleVector(const float3& r)
{
    const auto halfTangent = [](float angle)
    {
        // The remainder brings the angle into the half turn either side of zero, and the clamp
        // keeps the half angle just short of a right angle, where the cosine would be 0. An angle
        // of 4.712 becomes about -1.571, its half -0.785 and the result about -1.
        const float half = std::clamp(0.5f * std::remainder(angle, 6.2831855f), -1.5707954f, 1.5707954f);
        return Sin(half) / Cos(half);
    };
    return QuatNormalize(float4{halfTangent(r.x), halfTangent(r.y), halfTangent(r.z), 1.0f});
}

// What the foot may cover this step: none below the threshold, twice the speed above ten times it.
float LimitedSpeed(float speed, float threshold)
{
    // Written as a negated comparison so that a speed that is not a number also gives 0. With a
    // threshold of 0.1, a speed of 0.05 gives 0, 0.5 stays 0.5 and 1.5 becomes 3.
    if (!(speed > threshold))
        return 0.0f;
    return speed > 10.0f * threshold ? 2.0f * speed : speed;
}

// The share of an offset of `length` a foot moving at `speed` covers in `dt`; none in no time, nor when the
// offset's speed comes out as 0 (an infinite step, or an offset too small for the step), which would be 0 / 0.
float StepShare(float length, float speed, float dt)
{
    if (!(dt > 0.0f))
        return 0.0f;
    const float needed = length / dt;
    if (!(needed > 0.0f))
        return 0.0f;
    // The result lies between 0 and 1, so a foot never overshoots its goal. For an offset of 0.2
    // in 0.1 seconds the needed speed is 2: a foot at 0.5 covers a quarter of the way, one at 3
    // all of it.
    return std::min(speed, needed) / needed;
}

bool HumanPoseNeedsIK(const HumanPose& pose)
{
    bool needed = pose.m_LookAtWeight.x > 0.0f || pose.m_LookAtWeight.y > 0.0f || pose.m_LookAtWeight.z > 0.0f ||
                  pose.m_LookAtWeight.w > 0.0f;
    for (const HumanGoal& goal : pose.m_GoalArray)
        needed |= goal.m_WeightT > 0.0f || goal.m_WeightR > 0.0f || goal.m_HintWeightT > 0.0f;
    return needed;
}
} // namespace

void RetargetHumanPose(const AvatarConstant& avatar, const AvatarInput& input, AvatarWorkspace& workspace,
                       const AvatarMemory& memory, AvatarOutput& output, bool singlePose)
{
    if (!HasHumanRecords(avatar, workspace, output))
        return;
    HumanPose& second = *workspace.m_SecondHumanPose;
    // The second pose doubles as the work pose, so the one passed in is a copy of it.
    HumanPose copy;
    // With a single pose the second pose is both the source and the goals' origin, so no separate
    // goals are passed. Otherwise the goals come from a copy, because the conversion writes into
    // the second pose while it reads them.
    const HumanPose* goals = nullptr;
    if (singlePose)
        *workspace.m_HumanPose = second;
    else
    {
        copy = second;
        goals = &copy;
    }
    HumanPoseToSkeletonPose(*avatar.m_Human, *workspace.m_HumanPose, goals, memory.m_AvatarX, second,
                            *output.m_HumanLocalPose, *output.m_HumanGlobalPose);
    // Weights left from the animation must not trigger IK by themselves. AdjustFootGoal sets the
    // feet's weights again, so this has to come before it.
    ClearHumanPoseWeights(second);
    if (input.m_FeetIKRequested)
    {
        AdjustFootGoal(0, avatar, input, memory, output, workspace);
        AdjustFootGoal(1, avatar, input, memory, output, workspace);
    }
}

// Gives one foot goal full weight and, when feet are to be stabilized, lets it move from its last
// place towards the new one no faster than the body and foot motion account for. A foot whose
// combined speed is under the threshold stays where it was, which stops small sliding.
void AdjustFootGoal(int foot, const AvatarConstant& avatar, const AvatarInput& input, const AvatarMemory& memory,
                    const AvatarOutput& output, AvatarWorkspace& workspace)
{
    if (!avatar.IsHuman() || workspace.m_SecondHumanPose == nullptr || (foot != 0 && foot != 1))
        return;
    HumanGoal& goal = workspace.m_SecondHumanPose->m_GoalArray[foot];
    goal.m_WeightT = 1.0f;
    goal.m_WeightR = 1.0f;
    const float dt = input.m_DeltaTime;
    if (input.m_StabilizeFeet && !memory.m_FirstEval)
    {
        xform kept = foot == 0 ? memory.m_LeftFootX : memory.m_RightFootX;
        const RootMotionOutput* motion = workspace.m_RootMotion;
        const float footSpeedT = motion == nullptr ? 0.0f
                                 : foot == 0       ? motion->m_LeftFootSpeedT
                                                   : motion->m_RightFootSpeedT;
        const float footSpeedQ = motion == nullptr ? 0.0f
                                 : foot == 0       ? motion->m_LeftFootSpeedQ
                                                   : motion->m_RightFootSpeedQ;
        const xform& from = memory.m_AvatarX;
        const xform& to = output.m_AvatarX;

        // The offset still to cover, expressed in the kept foot's own frame.
        float3 b = QuatRotate(QuatConj(kept.q), Sub(goal.m_X.t, kept.t));
        const float lengthT = math::Length(b);
        if (lengthT > 0.0f)
        {
            // The avatar's own speed is added to the foot's, so a planted goal can follow when the
            // whole body is carried along.
            const float body = dt > 0.0f ? math::Length(QuatRotate(QuatConj(from.q), Sub(to.t, from.t))) / dt : 0.0f;
            b = Scale(b, StepShare(lengthT, LimitedSpeed(body + footSpeedT, 0.1f), dt));
        }
        float3 r = AngleVector(QuatMul(QuatConj(kept.q), goal.m_X.q));
        const float lengthQ = math::Length(r);
        if (lengthQ > 0.0f)
        {
            // The same limit for rotation, in radians per second, on the length of the three-angle
            // vector.
            const float body = dt > 0.0f ? math::Length(AngleVector(QuatMul(QuatConj(from.q), to.q))) / dt : 0.0f;
            r = Scale(r, StepShare(lengthQ, LimitedSpeed(body + footSpeedQ, 0.17453292f), dt));
        }
        kept.t = Add(kept.t, QuatRotate(kept.q, Mul(kept.s, b)));
        kept.q = QuatMul(kept.q, RotationFromAngleVector(r));
        goal.m_X = kept;
    }
    // The goal sits on the foot's own axis, half the feet's spacing to its side.
    const float spacing = avatar.m_Human->m_Scale * avatar.m_Human->m_FeetSpacing * (foot == 0 ? -1.0f : 1.0f);
    float3 side = QuatRotate(goal.m_X.q, float3{0.0f, 0.0f, spacing});
    // Dropping the height keeps a tilted foot from being raised or lowered by the sideways shift.
    side.y = 0.0f;
    goal.m_X.t = Add(goal.m_X.t, Mul(memory.m_AvatarX.s, side));
}

void SolveAvatarGoals(const AvatarConstant& avatar, AvatarWorkspace& workspace, AvatarMemory& memory,
                      AvatarOutput& output, bool computeHints)
{
    if (!HasHumanRecords(avatar, workspace, output))
        return;
    const HumanConstant& human = *avatar.m_Human;
    HumanPose& pose = *workspace.m_SecondHumanPose;
    const bool needed = HumanPoseNeedsIK(pose);
    // The root must be in place before the global pose is built, since hints and IK work from
    // that. It is set even when neither is needed, because the local pose is what goes on to the
    // avatar.
    output.m_HumanLocalPose->m_X[0] = pose.m_RootX;
    if (needed || computeHints)
    {
        LocalToGlobalPose(*human.m_Skeleton, *output.m_HumanLocalPose, *output.m_HumanGlobalPose);
        // Hints are computed before the solve, so that SolveHumanIK finds them in the goals and
        // from the pose as it was animated.
        if (computeHints)
            for (uint32_t goal = 0; goal < uint32_t(kLastGoal); ++goal)
                pose.m_GoalArray[goal].m_HintT = ComputeGoalHintPosition(human, *output.m_HumanGlobalPose, goal);
        if (needed)
            SolveHumanIK(human, pose, *output.m_HumanLocalPose, *output.m_HumanGlobalPose, *output.m_HumanWorkPose);
    }
    // AdjustFootGoal starts from these goals in the next step, so they are stored whether or not
    // IK ran.
    memory.m_LeftFootX = pose.m_GoalArray[0].m_X;
    memory.m_RightFootX = pose.m_GoalArray[1].m_X;
    ClearHumanPoseWeights(pose);
}

void WriteHumanToAvatarSkeleton(const AvatarConstant& avatar, AvatarWorkspace& workspace, const AvatarMemory& memory,
                                AvatarOutput& output)
{
    // A map without entries would have no element 0 to read below.
    if (!HasHumanRecords(avatar, workspace, output) || workspace.m_AvatarLocalPose == nullptr ||
        avatar.m_AvatarSkeletonPose.IsNull() || avatar.m_HumanSkeletonIndexCount == 0)
        return;
    const HumanConstant& human = *avatar.m_Human;
    const Skeleton& humanSkeleton = *human.m_Skeleton;
    const Skeleton& avatarSkeleton = *avatar.m_AvatarSkeleton;
    SkeletonPose& h = *output.m_HumanGlobalPose;
    // The global pose serves as scratch space from here on: it holds local transforms with the
    // twists spread out, and its earlier global content is gone.
    CopySkeletonPose(*output.m_HumanLocalPose, h);
    DistributeHumanTwists(human, h, *output.m_HumanWorkPose);

    SkeletonPose& a = *workspace.m_AvatarLocalPose;
    // Starting from the reference pose gives a defined transform to the avatar nodes that no human
    // node maps to.
    CopySkeletonPose(*avatar.m_AvatarSkeletonPose, a);
    a.m_X[0] = memory.m_AvatarX;
    const int32_t* map = avatar.m_HumanSkeletonIndexArray.Get();
    const int32_t top = map[0];
    if (top >= 0 && humanSkeleton.m_Count > 1)
    {
        // Through world space: the hips keep where the human root put them while the human root becomes the
        // avatar's own node, whatever the avatar's nodes above it hold.
        ChainLocalToGlobal(humanSkeleton, h, h, 1, 0);
        ChainLocalToGlobal(avatarSkeleton, a, a, top, 0);
        // Both chains are global now, so swapping in the avatar node as the human root changes
        // what the hips are measured from, and not where they are. Turning the chains back to
        // local then gives the hips relative to that node.
        h.m_X[0] = a.m_X[top];
        ChainGlobalToLocal(humanSkeleton, h, h, 1, 0);
        ChainGlobalToLocal(avatarSkeleton, a, a, top, 0);
        // Now the avatar node's local transform, so the copy below writes the node's own value
        // back to it and leaves it unchanged.
        h.m_X[0] = a.m_X[top];
    }
    // Takes the smaller of the map and pose sizes. Human nodes without an avatar node, marked -1,
    // are skipped, as are entries beyond the avatar pose.
    const uint32_t count = std::min(avatar.m_HumanSkeletonIndexCount, h.m_Count);
    for (uint32_t i = 0; i < count; ++i)
        if (map[i] >= 0 && uint32_t(map[i]) < a.m_Count)
            a.m_X[map[i]] = h.m_X[i];
}
} // namespace kinetra
