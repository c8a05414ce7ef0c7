#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Animation/Kinetra/KinetraAllocator.h"

namespace kinetra
{
struct ValueArray;
struct ValueArrayConstant;
struct ValueArrayMask;
} // namespace kinetra

// What a bound animator's tree evaluates against: the layout of its animated values and their defaults.
struct AnimationEvaluationConstant
{
    const kinetra::ValueArrayConstant* values = nullptr;
    const kinetra::ValueArray* defaultValues = nullptr;
};

class AnimationClip;

// How one clip's curves reach the tree's values: per curve the float value it drives (-1: none).
struct AnimationClipBinding
{
    const AnimationClip* clip = nullptr;
    const int32_t* curveValueIndices = nullptr;
    uint32_t curveCount = 0;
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
    // Mixers leave weights below 1 as they are instead of topping them up with the defaults.
    bool noDefaults = false;
};

// The output of an animation node: its values, which of them it wrote, and whether any node wrote at all.
struct AnimationNodeState
{
    kinetra::ValueArray* values = nullptr;
    kinetra::ValueArrayMask* mask = nullptr;
    bool written = false;
};

// Values and mask for the constant's layout, mask clear. Null when the allocator fails.
AnimationNodeState* CreateAnimationNodeState(const AnimationEvaluationConstant& constant,
                                             kinetra::memory::Allocator& allocator);
void DestroyAnimationNodeState(AnimationNodeState* state, kinetra::memory::Allocator& allocator);
// Values under the source's mask, and the mask itself.
void CopyAnimationNodeState(const AnimationNodeState& source, AnimationNodeState& destination);

// The whole output unset, as an evaluation starts.
void ResetAnimationOutput(AnimationNodeState& output);
// What no node wrote takes its default; the mask then marks those defaulted values.
void FinishAnimationOutput(const AnimationEvaluationConstant& constant, AnimationNodeState& output);
