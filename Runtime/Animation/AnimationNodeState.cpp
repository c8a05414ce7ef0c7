#include "Runtime/Animation/AnimationNodeState.h"

#include <new>

#include "Runtime/Animation/Kinetra/ValueArray.h"

AnimationNodeState* CreateAnimationNodeState(const AnimationEvaluationConstant& constant,
                                             kinetra::memory::Allocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(AnimationNodeState), alignof(AnimationNodeState));
    if (memory == nullptr)
        return nullptr;
    auto* state = new (memory) AnimationNodeState();
    state->values = kinetra::CreateValueArray(constant.values, allocator);
    state->mask = kinetra::CreateValueArrayMask(constant.values, allocator);
    if (state->values == nullptr || state->mask == nullptr)
    {
        DestroyAnimationNodeState(state, allocator);
        return nullptr;
    }
    return state;
}

void DestroyAnimationNodeState(AnimationNodeState* state, kinetra::memory::Allocator& allocator)
{
    if (state == nullptr)
        return;
    if (state->values != nullptr)
        kinetra::DestroyValueArray(state->values, allocator);
    if (state->mask != nullptr)
        kinetra::DestroyValueArrayMask(state->mask, allocator);
    state->~AnimationNodeState();
    allocator.Deallocate(state);
}

void CopyAnimationNodeState(const AnimationNodeState& source, AnimationNodeState& destination)
{
    kinetra::CopyValueArrayMasked(*source.values, *destination.values, *source.mask);
    kinetra::CopyValueArrayMask(*destination.mask, *source.mask);
    destination.written |= source.written;
}

void ResetAnimationOutput(AnimationNodeState& output)
{
    kinetra::ClearValueArrayMask(*output.mask);
    output.written = false;
}

void FinishAnimationOutput(const AnimationEvaluationConstant& constant, AnimationNodeState& output)
{
    kinetra::InvertValueArrayMask(*output.mask);
    if (constant.defaultValues != nullptr)
        kinetra::CopyValueArrayMasked(*constant.defaultValues, *output.values, *output.mask);
}
