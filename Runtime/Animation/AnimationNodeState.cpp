/*
 * Creates, copies, resets and completes the state an animation node writes its results into. Which
 * optional records exist depends on the evaluation constant, so the copy and the reset test each
 * pointer before using it. An evaluation starts with the reset, nodes then write values and mark
 * them in the mask, and the finishing step fills the unmarked ones from the defaults. A state must
 * be destroyed with the allocator that created it.
 */
#include "Runtime/Animation/AnimationNodeState.h"

#include <new>

#include "Runtime/Animation/Kinetra/HumanPose.h"
#include "Runtime/Animation/Kinetra/RootMotion.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"

namespace
{
// `failed` is only ever raised here, so one flag can gather the outcome of several allocations and
// be checked once at the end.
template <typename Record> Record* CreateRecord(kinetra::memory::Allocator& allocator, bool& failed)
{
    void* memory = allocator.Allocate(sizeof(Record), alignof(Record));
    failed |= memory == nullptr;
    return memory != nullptr ? new (memory) Record() : nullptr;
}
} // namespace

AnimationNodeState* CreateAnimationNodeState(const AnimationEvaluationConstant& constant,
                                             kinetra::memory::Allocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(AnimationNodeState), alignof(AnimationNodeState));
    if (memory == nullptr)
        return nullptr;
    // The members start as null, which lets a half-built state be handed to
    // DestroyAnimationNodeState when a later allocation fails.
    auto* state = new (memory) AnimationNodeState();
    state->values = kinetra::CreateValueArray(constant.values, allocator);
    state->mask = kinetra::CreateValueArrayMask(constant.values, allocator);
    bool failed = state->values == nullptr || state->mask == nullptr;
    if (constant.HasRootMotion())
    {
        state->rootMotion = CreateRecord<kinetra::RootMotionOutput>(allocator, failed);
        if (state->rootMotion != nullptr)
            kinetra::ResetRootMotionOutput(*state->rootMotion);
    }
    if (constant.human)
    {
        state->humanPose = CreateRecord<kinetra::HumanPose>(allocator, failed);
        if (!constant.noSecondHumanPose)
            state->secondHumanPose = CreateRecord<kinetra::HumanPose>(allocator, failed);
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
    // The root motion and the poses are returned as plain memory with no destructor call, so these
    // records must not come to own anything.
    if (state->rootMotion != nullptr)
        allocator.Deallocate(state->rootMotion);
    if (state->humanPose != nullptr)
        allocator.Deallocate(state->humanPose);
    if (state->secondHumanPose != nullptr)
        allocator.Deallocate(state->secondHumanPose);
    state->~AnimationNodeState();
    allocator.Deallocate(state);
}

void CopyAnimationNodeState(const AnimationNodeState& source, AnimationNodeState& destination,
                            const kinetra::HumanPoseMask& humanMask)
{
    kinetra::CopyValueArrayMasked(*source.values, *destination.values, *source.mask);
    // The destination takes over the source's mask, so marks it held before are not merged in.
    // Note the argument order: destination first here, source first in the call above.
    kinetra::CopyValueArrayMask(*destination.mask, *source.mask);
    const bool human = source.humanPose != nullptr && destination.humanPose != nullptr;
    if (source.rootMotion != nullptr && destination.rootMotion != nullptr)
        kinetra::CopyRootMotionOutput(*destination.rootMotion, *source.rootMotion, true, human, humanMask);
    if (human)
        kinetra::CopyHumanPoseMasked(*destination.humanPose, *source.humanPose, humanMask);
    if (source.secondHumanPose != nullptr && destination.secondHumanPose != nullptr)
        kinetra::CopyHumanPoseMasked(*destination.secondHumanPose, *source.secondHumanPose, humanMask);
    // A source that wrote nothing does not clear the flag an earlier node raised.
    destination.written |= source.written;
}

void ResetAnimationOutput(AnimationNodeState& output)
{
    // The floats themselves stay as they were; a value counts only while its mask entry is set.
    kinetra::ClearValueArrayMask(*output.mask);
    if (output.rootMotion != nullptr)
        kinetra::ResetRootMotionOutput(*output.rootMotion);
    if (output.humanPose != nullptr)
        *output.humanPose = kinetra::HumanPose();
    if (output.secondHumanPose != nullptr)
        *output.secondHumanPose = kinetra::HumanPose();
    output.written = false;
}

void FinishAnimationOutput(const AnimationEvaluationConstant& constant, AnimationNodeState& output)
{
    // With two values of which only the first was written, the mask goes from (1, 0) to (0, 1),
    // and only the second takes its default. Run this once per evaluation: a second call would
    // flip the mask back and overwrite the first value with its default.
    kinetra::InvertValueArrayMask(*output.mask);
    if (constant.defaultValues != nullptr)
        kinetra::CopyValueArrayMasked(*constant.defaultValues, *output.values, *output.mask);
}
