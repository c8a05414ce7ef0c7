#pragma once

#include "Runtime/Animation/Kinetra/AvatarConstant.h"
#include "Runtime/Animation/Kinetra/ControllerConstant.h"
#include "Runtime/Animation/Kinetra/HumanPose.h"
#include "Runtime/Animation/Kinetra/Skeleton.h"

// Operations on whole human poses. The parts a HumanPoseMask selects, by bit: 0 the root, 1-52 the muscles,
// 53-56 the goals, 57 and 58 the left and right hand's finger values, 59-65 the translation values. Only
// those parts are touched: look-at, goal weights and hints, grab transforms and the hands' further values
// never are. Destination and sources may be the same pose.
namespace kinetra
{
constexpr uint32_t kFirstMuscleMaskBit = 1;
constexpr uint32_t kFirstGoalMaskBit = 53;
constexpr uint32_t kLeftFingersMaskBit = 57;
constexpr uint32_t kRightFingersMaskBit = 58;
constexpr uint32_t kFirstTranslationDoFMaskBit = 59;

// Names from the humanoid table: finger 0-4, phalanx 0-2, finger value 0-3, bone 0-23, muscle 0-51.
const char* GetFingerName(uint32_t finger);
const char* GetPhalanxName(uint32_t phalanx);
const char* GetFingerDoFName(uint32_t dof);
const char* GetBodyBoneName(uint32_t bone);
const char* GetMuscleName(uint32_t muscle);

// Every part selected.
HumanPoseMask FullHumanPoseMask();
bool MaskHasLeftFootGoal(const HumanPoseMask& mask);
bool MaskHasRightFootGoal(const HumanPoseMask& mask);

// Every transform the identity, everything else 0.
void InitHumanPose(HumanPose& pose);
// Root and goal transforms the identity; muscle, finger and translation values 0.
void ResetHumanPose(HumanPose& pose);
// Muscle, finger and translation values; without `valuesOnly` also the root and goal transforms.
void CopyHumanPose(HumanPose& destination, const HumanPose& source, bool valuesOnly);
// The masked parts copied, the others reset (transforms identity, values 0); the full mask copies all.
void CopyHumanPoseMasked(HumanPose& destination, const HumanPose& source, const HumanPoseMask& mask);
// The parts the mask leaves out reset.
void ApplyHumanPoseMask(HumanPose& pose, const HumanPoseMask& mask);

// Transforms a * b, values a + b.
void AddHumanPose(HumanPose& destination, const HumanPose& a, const HumanPose& b);
// a relative to b: translation rotate(conjugate(b.q), a.t - b.t), rotation conjugate(b.q) * a.q, scale 1;
// values a - b.
void SubtractHumanPose(HumanPose& destination, const HumanPose& a, const HumanPose& b);
// The pose weighted by w: translations and values times w, rotations' vector parts times w renormalised,
// scales 1.
void ScaleHumanPose(HumanPose& destination, const HumanPose& source, float w);

// Before a weighted sum: root and goal transforms with translation 0, a zero rotation and scale 1; values 0.
void ClearHumanPoseForAccumulation(HumanPose& pose);
// accumulator += w * source; each rotation added in the accumulated rotation's hemisphere, scales untouched.
void AccumulateHumanPose(HumanPose& accumulator, const HumanPose& source, float w);
// Values and translations of a weighted sum multiplied by `factor`: the sum becomes a weighted mean.
void ScaleHumanPoseSum(HumanPose& pose, float factor);
// After accumulating weights summing to weightSum: the unused weight of every root and goal rotation is
// filled with the identity and the rotation normalised.
void FinishHumanPoseAccumulation(HumanPose& pose, float weightSum);

// The masked parts moved towards the source by w: nothing for w <= 0, a copy for w >= 1.
void BlendHumanPoseMasked(HumanPose& destination, const HumanPose& source, const HumanPoseMask& mask, float w);
// The source weighted by w added onto the masked parts: values summed, transforms composed in the
// destination's frame; nothing for w <= 0.
void AddHumanPoseMasked(HumanPose& destination, const HumanPose& source, const HumanPoseMask& mask, float w);
// Left and right exchanged across the x = 0 plane; the look-at target stays. Mirroring twice gives the pose
// back.
void MirrorHumanPose(HumanPose& pose);

// Moves the muscles of optional bones the rig lacks (neck, chest, shoulders) onto the bones that carry
// their motion, zeroing them.
void FoldMissingBoneMuscles(const HumanConstant& human, HumanPose& pose);
// The local rotations of the rig's body bones and finger bones from the pose's muscle and finger values.
void HumanMusclesToSkeleton(const HumanConstant& human, const HumanPose& pose, SkeletonPose& local);
// The mass-weighted centre of the rig's bones in the global pose, with the body's rotation (upright,
// facing +z, left side towards -x reads as the human root's rotation) and unit scale.
xform ComputeHumanCentre(const HumanConstant& human, const SkeletonPose& global);
// Where a goal's limb should bend towards: the elbow, or a point behind the knee.
float3 ComputeGoalHintPosition(const HumanConstant& human, const SkeletonPose& global, uint32_t goal);
// The fixed rotation between each goal's frame and its bone.
float4 GetGoalRotationOffset(uint32_t goal);
} // namespace kinetra
