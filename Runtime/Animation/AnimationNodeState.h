#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Animation/Kinetra/ClipValues.h"
#include "Runtime/Animation/Kinetra/ControllerConstant.h"
#include "Runtime/Animation/Kinetra/HumanPoseOperations.h"
#include "Runtime/Animation/Kinetra/KinetraAllocator.h"

namespace kinetra
{
struct HumanPose;
struct RootMotionOutput;
struct ValueArray;
struct ValueArrayConstant;
struct ValueArrayMask;
} // namespace kinetra

// What a bound animator's tree evaluates against: the layout of its animated values and their defaults.
struct AnimationEvaluationConstant
{
    const kinetra::ValueArrayConstant* values = nullptr;
    const kinetra::ValueArray* defaultValues = nullptr;
    // Node states carry the root's motion, and mixers blend it.
    bool rootMotion = false;
    // A human rig: node states also carry a human pose (and root motion), and a second pose unless
    // `noSecondHumanPose`.
    bool human = false;
    bool noSecondHumanPose = false;
    // The avatar's human has finger bones on that hand; layers blend a hand's finger values only then.
    bool hasLeftHand = false;
    bool hasRightHand = false;

    bool HasRootMotion() const { return rootMotion || human; }
};

class AnimationClip;

// How one clip's curves reach the tree's values: per value the curve that feeds it.
struct AnimationClipBinding
{
    const AnimationClip* clip = nullptr;
    kinetra::ClipValueBinding values;
    // Bytes between the object-reference mapping's entries.
    uint32_t mappingStride = 4;
};

// What the animator binds a tree to; evaluation memory is sized from it.
struct AnimationBindingSet
{
    AnimationEvaluationConstant constant;
    const AnimationClipBinding* clips = nullptr;
    size_t clipCount = 0;
};

// What the consumer asks of one evaluation.
struct AnimationEvaluationInput
{
    // An additive layer is evaluated: clips hand on their human pose less their reference pose.
    bool additive = false;
    // Mixers leave weights below 1 as they are instead of topping them up with the defaults.
    bool noDefaults = false;
    // The parts of human poses (and of the root's motion) a stored pose hands on.
    kinetra::HumanPoseMask humanMask = kinetra::FullHumanPoseMask();
    // What clips write for the values they do not drive, in place of the defaults (a layer's last output).
    const kinetra::ValueArray* baseValues = nullptr;
};

// The output of an animation node: its values, which of them it wrote, whether any node wrote at all, the
// root's motion when the constant asks for it or is human, and a human rig's pose and second pose (null
// otherwise).
struct AnimationNodeState
{
    kinetra::ValueArray* values = nullptr;
    kinetra::ValueArrayMask* mask = nullptr;
    kinetra::RootMotionOutput* rootMotion = nullptr;
    kinetra::HumanPose* humanPose = nullptr;
    kinetra::HumanPose* secondHumanPose = nullptr;
    bool written = false;
};

// Values and mask for the constant's layout, mask clear, root motion and human poses reset. Null when the
// allocator fails.
AnimationNodeState* CreateAnimationNodeState(const AnimationEvaluationConstant& constant,
                                             kinetra::memory::Allocator& allocator);
void DestroyAnimationNodeState(AnimationNodeState* state, kinetra::memory::Allocator& allocator);
// Values under the source's mask, the mask itself, the root motion (its masked parts under `humanMask` for
// a human rig) and the human poses under `humanMask`.
void CopyAnimationNodeState(const AnimationNodeState& source, AnimationNodeState& destination,
                            const kinetra::HumanPoseMask& humanMask = kinetra::FullHumanPoseMask());

// The whole output unset, the root motion and human poses reset, as an evaluation starts.
void ResetAnimationOutput(AnimationNodeState& output);
// What no node wrote takes its default; the mask then marks those defaulted values.
void FinishAnimationOutput(const AnimationEvaluationConstant& constant, AnimationNodeState& output);
