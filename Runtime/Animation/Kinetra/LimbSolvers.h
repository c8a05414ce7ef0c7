#pragma once

#include <cstdint>

#include "Runtime/Animation/Kinetra/Skeleton.h"
#include "Runtime/Animation/Kinetra/Xform.h"

// Reaching with a limb of three nodes (top, middle, end: upper leg, lower leg, foot; upper arm, forearm,
// hand). Each works on a local pose and a global pose in which the chain from the top to the end is
// current; on return the local pose is the result and only the globals a step rewrote are current.
// Degenerate geometry (a non-finite input, a bone of zero length, a middle joint on the top-end line)
// skips the step and leaves the pose as it was, so that nothing non-finite reaches a transform.
namespace kinetra
{
// Lengthens both bones by up to 1 + h (h = stretch.x) as the target's reach passes 1 - h of the limb.
void StretchLimb(const Skeleton& skeleton, int32_t top, int32_t middle, int32_t end, const float4& target,
                 const float4& stretch, SkeletonPose& local, SkeletonPose& global);

// Bends the middle joint by the weight and aims the top bone so that the end reaches the target; the
// middle joint's y value is dropped and its z value eased to 90 percent first.
void SolveTwoBoneLimb(const Skeleton& skeleton, int32_t top, int32_t middle, int32_t end, const float4& target,
                      SkeletonPose& local, SkeletonPose& global, float weight);

// Swings the limb about its top-end axis so that the middle joint points towards the hint; a limb bent
// by no more than the threshold times its length is left alone.
void ApplyLimbHint(const Skeleton& skeleton, int32_t top, int32_t middle, int32_t end, const float4& hint,
                   SkeletonPose& local, SkeletonPose& global, float weight, float threshold);
} // namespace kinetra
