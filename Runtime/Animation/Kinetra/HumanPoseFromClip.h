#pragma once

#include <cstdint>

#include "Runtime/Animation/Kinetra/ClipMuscleConstant.h"
#include "Runtime/Animation/Kinetra/ClipRootMotion.h"
#include "Runtime/Animation/Kinetra/HumanPose.h"
#include "Runtime/Animation/Kinetra/RootMotion.h"

// A clip drives a human rig through its muscle-curve slots: the root and goal transforms, the muscles, the
// fingers and the translation values, each read through the clip's index table. A slot without a curve
// (or naming one past the values, as a damaged clip may) reads 0, a rotation's w 1.
namespace kinetra
{
// The root (scale 1), the goals' translations and rotations and every value from one value per clip curve
// (`count` of them): a sample, or the clip's reference pose. Look-at, goal weights, hints, goal scales and
// the hands' other fields stay as they are.
void HumanPoseFromValues(const ClipMuscleConstant& constant, const float* values, uint32_t count, HumanPose& pose);
// The same from the start values of the clip's value deltas.
void HumanPoseFromStartValues(const ClipMuscleConstant& constant, HumanPose& pose);

// The clip's human pose at the input's current time from the current sample, as a clip playable hands it
// on: the loop pose's share of the delta pose added, mirrored when asked, the root the root motion's body
// transform and the goals carried into the motion's frame. `rootMotion` is the output ComputeClipRootMotion
// made from the same sample.
void ClipHumanPose(const ClipMuscleConstant& constant, const ClipTimeInput& time, const float* values, uint32_t count,
                   const RootMotionOutput& rootMotion, HumanPose& pose);
// The pose an additive evaluation of the clip subtracts from ClipHumanPose's: the clip's reference pose (its
// start values when it has none), mirrored as the clip pose is, with the clip pose's root so that an
// additive layer moves no root, and the goals carried by that root as the clip pose's are.
void ClipAdditiveReferencePose(const ClipMuscleConstant& constant, const ClipTimeInput& time, const HumanPose& clipPose,
                               HumanPose& reference);
} // namespace kinetra
