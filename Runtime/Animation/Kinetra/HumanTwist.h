#pragma once

#include <cstdint>

#include "Runtime/Animation/Kinetra/AvatarConstant.h"
#include "Runtime/Animation/Kinetra/Skeleton.h"
#include "Runtime/Animation/Kinetra/Xform.h"

// Twist (a bone's turn about its own length axis, its x joint value) moved along arms and legs, and the
// rotation-only chain passes the humanoid solvers share. The global pose is never touched here; a work
// pose of the same skeleton holds rotations relative to the parent of a pair's upper bone.
namespace kinetra
{
// Global rotations from the stop node (its parent's read as it is) down to the node; a root takes its local.
void ChainLocalToGlobalRotation(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global, int32_t node,
                                int32_t stop);
// Local rotations from the node up to the stop node (inclusive) or a root, which takes its global.
void ChainGlobalToLocalRotation(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local, int32_t node,
                                int32_t stop);
// The node's rotation in root space where ancestors may carry negative scale: each ancestor's scale signs
// flip the rotation gathered below it before its own rotation applies. Not normalised.
float4 GetMirroredGlobalRotation(const Skeleton& skeleton, const SkeletonPose& local, int32_t node);
// Turns `rotation` so that its bone axis (x of rotation * post-rotation) lies along the reference's,
// keeping its twist. A node without axes, or axes pointing opposite ways, leaves it as it is.
void AlignJointAxis(const Skeleton& skeleton, const float4* reference, float4* rotation, int32_t node);
// The parent keeps `factor` of its twist value and its direction; the child keeps its orientation.
void DistributeBoneTwist(const HumanConstant& human, SkeletonPose& local, SkeletonPose& work, BodyBone parent,
                         BodyBone child, const float4* factor);
// Forearms, upper arms, lower legs and upper legs by the human's twist factors, each lower pair first.
void DistributeHumanTwists(const HumanConstant& human, SkeletonPose& local, SkeletonPose& work);
// Moves the end bone's twist onto the middle bone over up to `iterations` passes, stopping once it is
// below `minimumDegrees` or grows after the second pass; the end keeps its orientation under the middle
// bone's parent.
void TransferEndTwist(const HumanConstant& human, SkeletonPose& local, SkeletonPose& work, BodyBone middle,
                      BodyBone end, int32_t iterations, float minimumDegrees);
} // namespace kinetra
