#pragma once

#include "Runtime/Animation/Kinetra/AvatarConstant.h"
#include "Runtime/Animation/Kinetra/HumanPose.h"
#include "Runtime/Animation/Kinetra/Skeleton.h"
#include "Runtime/Animation/Kinetra/Xform.h"

// Puts a rig-independent human pose onto the human's own skeleton.
namespace kinetra
{
// Places the pose's root and goals by `placement` (scaled by the human's scale; each foot goal moved back
// along its own x by the foot's length) into `work`, turns the muscle and finger values into joint
// rotations of the local pose, puts the hips where the body centre meets the root, applies the translation
// values when the rig has them and writes the root into node 0. With a second pose, the goals and the
// joints come from it while the hips stay where the first pose put them. The global pose is left as
// scratch: recompute it before use.
void HumanPoseToSkeletonPose(const HumanConstant& human, const HumanPose& pose, const HumanPose* secondPose,
                             const xform& placement, HumanPose& work, SkeletonPose& local, SkeletonPose& global);
// Moves each translation-value bone by its offset in its frame bone's joint frame (scaled by the frame
// bone's scale and the human's scale); a row whose bone or frame bone the rig lacks is skipped. Uses the
// global pose as scratch.
void ApplyHumanTranslationDoF(const HumanConstant& human, const HumanPose& pose, SkeletonPose& local,
                              SkeletonPose& global);
} // namespace kinetra
