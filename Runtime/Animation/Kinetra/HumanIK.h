#pragma once

#include "Runtime/Animation/Kinetra/AvatarConstant.h"
#include "Runtime/Animation/Kinetra/HumanPose.h"
#include "Runtime/Animation/Kinetra/Skeleton.h"

// The look-at and goal pass of a humanoid: spine, chest, neck, head and eyes turn towards the pose's
// look-at point, then feet and hands reach their goal positions, swing towards their hints and take their
// goal rotations. In place on a local and a global pose that agree on entry; on return the local pose is
// the result and only the chains a step recomputed are current in the global pose. Weights are clamped to
// [0, 1]; one that is not above 0 (NaN included) switches its step off. A non-finite target, a target at
// the eye centre and bones of zero length skip their step, so nothing non-finite reaches a transform.
namespace kinetra
{
void SolveHumanIK(const HumanConstant& human, const HumanPose& pose, SkeletonPose& local, SkeletonPose& global,
                  SkeletonPose& work);

// The rotation, weighted by `weight` (every lane the same), that turns the point `axis` times the
// eye-to-target distance ahead of the eye (along the frame) about the pivot towards the target. The
// identity where no single shortest turn exists.
float4 ComputeLookAtRotation(const float4& pivot, const float4& eyePoint, const float4& frame, const float4& axis,
                             const float4& target, const float4& weight);

// Gives the goal's end bone the desired global rotation, then moves its twist onto the middle bone.
void SetGoalEndRotation(const HumanConstant& human, const float4& desired, int32_t goal, SkeletonPose& local,
                        SkeletonPose& global, SkeletonPose& work);
} // namespace kinetra
