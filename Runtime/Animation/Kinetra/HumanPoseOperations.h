#pragma once

#include "Runtime/Animation/Kinetra/ControllerConstant.h"
#include "Runtime/Animation/Kinetra/HumanPose.h"

// Operations on whole human poses. The parts a HumanPoseMask selects, by bit: 0 the root, 1-52 the muscles,
// 53-56 the goals, 57 and 58 the left and right hand's finger values, 59-65 the translation values. Look-at,
// goal weights and hints, grab transforms and the hands' further values are never touched.
namespace kinetra
{
constexpr uint32_t kFirstMuscleMaskBit = 1;
constexpr uint32_t kFirstGoalMaskBit = 53;
constexpr uint32_t kLeftFingersMaskBit = 57;
constexpr uint32_t kRightFingersMaskBit = 58;
constexpr uint32_t kFirstTranslationDoFMaskBit = 59;

// Every part selected.
HumanPoseMask FullHumanPoseMask();

// Muscle, finger and translation values; without `valuesOnly` also the root and goal transforms.
void CopyHumanPose(HumanPose& destination, const HumanPose& source, bool valuesOnly);
// The masked parts copied, the others reset (transforms identity, values 0); the full mask copies all.
void CopyHumanPoseMasked(HumanPose& destination, const HumanPose& source, const HumanPoseMask& mask);

// Before a weighted sum: root and goal transforms with translation 0, a zero rotation and scale 1; values 0.
void ClearHumanPoseForAccumulation(HumanPose& pose);
// accumulator += w * source; each rotation added in the accumulated rotation's hemisphere, scales untouched.
void AccumulateHumanPose(HumanPose& accumulator, const HumanPose& source, float w);
// Values and translations multiplied by `factor`: a weighted sum becomes a weighted mean.
void ScaleHumanPose(HumanPose& pose, float factor);
// After accumulating weights summing to weightSum: the unused weight of every root and goal rotation is
// filled with the identity and the rotation normalised.
void FinishHumanPoseAccumulation(HumanPose& pose, float weightSum);
} // namespace kinetra
