#include "Runtime/Animation/AnimationNodeState.h"

#include <new>

#include "Runtime/Animation/Kinetra/RootMotion.h"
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
    bool failed = state->values == nullptr || state->mask == nullptr;
    if (constant.rootMotion)
    {
        void* motion = allocator.Allocate(sizeof(kinetra::RootMotionOutput), alignof(kinetra::RootMotionOutput));
        state->rootMotion = motion != nullptr ? new (motion) kinetra::RootMotionOutput() : nullptr;
        if (state->rootMotion != nullptr)
            kinetra::ResetRootMotionOutput(*state->rootMotion);
        failed |= state->rootMotion == nullptr;
    }
    if (failed)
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
    if (state->rootMotion != nullptr)
        allocator.Deallocate(state->rootMotion);
    state->~AnimationNodeState();
    allocator.Deallocate(state);
}

void CopyAnimationNodeState(const AnimationNodeState& source, AnimationNodeState& destination)
{
    kinetra::CopyValueArrayMasked(*source.values, *destination.values, *source.mask);
    kinetra::CopyValueArrayMask(*destination.mask, *source.mask);
    if (source.rootMotion != nullptr && destination.rootMotion != nullptr)
        kinetra::CopyRootMotionOutput(*destination.rootMotion, *source.rootMotion, true, false,
                                      kinetra::HumanPoseMask());
    destination.written |= source.written;
}

void ResetAnimationOutput(AnimationNodeState& output)
{
    kinetra::ClearValueArrayMask(*output.mask);
    if (output.rootMotion != nullptr)
        kinetra::ResetRootMotionOutput(*output.rootMotion);
    output.written = false;
}

void FinishAnimationOutput(const AnimationEvaluationConstant& constant, AnimationNodeState& output)
{
    kinetra::InvertValueArrayMask(*output.mask);
    if (constant.defaultValues != nullptr)
        kinetra::CopyValueArrayMasked(*constant.defaultValues, *output.values, *output.mask);
}
