#pragma once

#include <cstdint>

#include "Runtime/Animation/Kinetra/ControllerConstant.h"
#include "Runtime/Animation/Kinetra/HumanPose.h"
#include "Runtime/Animation/Kinetra/KinetraAllocator.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"
#include "Runtime/Animation/Kinetra/Xform.h"

// How an evaluated node moved the character's root since the previous evaluation, and how the records of
// several nodes are combined when the nodes are blended.
namespace kinetra
{
// Parts of a human pose mask that carry optional root-motion fields.
constexpr uint32_t kRootMaskBit = 0;
constexpr uint32_t kLeftFootMaskBit = 53;
constexpr uint32_t kRightFootMaskBit = 54;

struct RootMotionOutput
{
    // Clip seconds between the previous and the current evaluation, 0 when nothing moved.
    float m_DeltaTime = 0.0f;
    // Translation of the motion transform between the two evaluations (in the previous motion frame) per
    // second, and its rotation as axis times angle per second.
    float3 m_Velocity;
    float3 m_AngularVelocity;
    // The body expressed in the current motion frame.
    xform m_RootX;
    xform m_MotionX;
    xform m_MotionStartX;
    xform m_MotionStopX;
    xform m_LeftFootX;
    xform m_RightFootX;
    float m_LeftFootSpeedT = 0.0f;
    float m_LeftFootSpeedQ = 0.0f;
    float m_RightFootSpeedT = 0.0f;
    float m_RightFootSpeedQ = 0.0f;
    float m_GravityWeight = 0.0f;
    // 1 when the clip's motion comes from its root curves and keeps its horizontal part; scales the foot
    // pivoting.
    float m_HorizontalMotionWeight = 0.0f;
    // The body relative to the avatar.
    xform m_BodyX;
};

// Before a clip fills the record: nothing moved, every transform the identity, speeds and weights 0.
void ResetRootMotionOutput(RootMotionOutput& output);
// Before a weighted sum: velocities 0, transforms with translation 0, a zero rotation (so that weighted
// rotations can be summed) and scale 1, speeds and weights 0; the time step stays.
void ResetRootMotionAccumulator(RootMotionOutput& output);

// In the four operations the main part (velocities, gravity weight and the root, motion, start and stop
// transforms) is processed with `all`, or with `masked` when the mask has the root bit; nothing at all
// without either flag. Only with `masked` come the mask's body transform (root bit), left foot and right
// foot (with their speeds), then the horizontal-motion weight.
void CopyRootMotionOutput(RootMotionOutput& destination, const RootMotionOutput& source, bool all, bool masked,
                          const HumanPoseMask& mask);
// destination += w * source; rotations summed in the destination's hemisphere, scales left alone, foot
// speeds the larger of the two.
void AccumulateRootMotionOutput(RootMotionOutput& destination, const RootMotionOutput& source, bool all, bool masked,
                                const HumanPoseMask& mask, float w);
// After accumulating weights summing to weightSum: the unused weight of each rotation is filled with the
// identity and the rotation normalised; the weights are divided by the sum.
void NormalizeRootMotionOutput(RootMotionOutput& output, bool all, bool masked, const HumanPoseMask& mask,
                               float weightSum);
// Velocities and the processed transforms' translations multiplied by `factor` (a weighted sum becomes a
// weighted mean); rotations, scales, speeds and weights stay.
void ScaleRootMotionTranslations(RootMotionOutput& output, bool all, bool masked, const HumanPoseMask& mask,
                                 float factor);
// destination moves w of the way to source (a copy from 1 on); foot speeds the larger of the two.
void LerpRootMotionOutput(RootMotionOutput& destination, const RootMotionOutput& source, bool all, bool masked,
                          const HumanPoseMask& mask, float w);

float3 DisplacementFromVelocity(const RootMotionOutput& output);
float4 RotationFromAngularVelocity(const RootMotionOutput& output);
// The motion of one time step from the velocities; scale 1.
xform DeltaFromVelocities(const RootMotionOutput& output);
// The velocities that move by `delta` in the record's time step (0 for a time step of 0).
void VelocitiesFromDelta(RootMotionOutput& output, const xform& delta);
void AngularVelocityFromRotation(RootMotionOutput& output, const float4& rotation);

// One evaluated node's results: its values and which it wrote, its root motion (when root motion or a
// human rig is evaluated), and for a human rig its pose and the base pose of additive layers.
struct AnimationNodeOutput
{
    ValueArray* m_Values = nullptr;
    ValueArrayMask* m_ValueMask = nullptr;
    RootMotionOutput* m_RootMotion = nullptr;
    HumanPose* m_HumanPose = nullptr;
    HumanPose* m_BaseHumanPose = nullptr;
};

// Null when the allocator fails. The root motion starts identity-reset; the second human pose is left out
// for a single-pose node.
AnimationNodeOutput* CreateAnimationNodeOutput(const ValueArrayConstant* constant, bool withRootMotion, bool human,
                                               bool singlePose, memory::Allocator& allocator);
void DestroyAnimationNodeOutput(AnimationNodeOutput* output, memory::Allocator& allocator);
// Values and their mask, the root motion (masked by the human pose mask for a human rig) and, for a human
// rig, both human poses under the mask.
void CopyAnimationNodeOutput(const AnimationNodeOutput& source, AnimationNodeOutput& destination, bool all, bool human,
                             const HumanPoseMask& mask);
} // namespace kinetra
