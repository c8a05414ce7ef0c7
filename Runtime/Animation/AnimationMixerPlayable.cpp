#include "Runtime/Animation/AnimationMixerPlayable.h"

#include "Runtime/Animation/AnimationNodeState.h"
#include "Runtime/Animation/Kinetra/ModuleScriptingClasses.h"
#include "Runtime/Animation/Kinetra/RootMotion.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"

namespace
{
struct WeightedInput
{
    AnimationPlayable* node;
    float weight;
};
} // namespace

void AnimationMixerPlayable::ProcessAnimation(const AnimationEvaluationConstant& constant,
                                              const AnimationEvaluationInput& input, AnimationNodeState& output)
{
    dynamic_array<WeightedInput> inputs(kMemTempAlloc);
    inputs.reserve(static_cast<size_t>(GetInputCount()));
    for (int32_t i = 0; i < GetInputCount(); ++i)
    {
        const PlayableConnection& connection = GetInputs()[i];
        if (connection.playable != nullptr && connection.weight > 0.0f)
            inputs.push_back(WeightedInput{ResolveAnimationNode(connection.playable), connection.weight});
    }
    if (inputs.size() == 1 && inputs[0].weight == 1.0f)
    {
        if (inputs[0].node != nullptr)
            inputs[0].node->ProcessAnimation(constant, input, output);
        return;
    }
    const bool rootMotion = output.rootMotion != nullptr;
    const kinetra::HumanPoseMask noHumanParts;
    if (inputs.empty())
    {
        kinetra::ClearValueArrayMask(*output.mask);
        if (rootMotion)
            kinetra::ResetRootMotionOutput(*output.rootMotion);
        return;
    }

    kinetra::ClearValueArrayMask(*output.mask);
    if (rootMotion)
        kinetra::ResetRootMotionAccumulator(*output.rootMotion);
    kinetra::memory::KinetraAllocator temporary(kMemTempAlloc);
    kinetra::ValueArrayWeight* weights = kinetra::CreateValueArrayWeight(constant.values, temporary);
    AnimationNodeState* inputState = CreateAnimationNodeState(constant, temporary);
    if (weights != nullptr && inputState != nullptr)
    {
        float totalWeight = 0.0f;
        for (const WeightedInput& weighted : inputs)
        {
            totalWeight += weighted.weight;
            if (weighted.node == nullptr)
                continue;
            ResetAnimationOutput(*inputState);
            weighted.node->ProcessAnimation(constant, input, *inputState);
            output.written |= inputState->written;
            kinetra::AccumulateValues(*output.values, *weights, *output.mask, *inputState->values, *inputState->mask,
                                      weighted.weight);
            if (rootMotion && inputState->rootMotion != nullptr)
                kinetra::AccumulateRootMotionOutput(*output.rootMotion, *inputState->rootMotion, true, false,
                                                    noHumanParts, weighted.weight);
        }
        kinetra::FinishAccumulation(*output.values, *output.mask, *weights,
                                    input.noDefaults ? nullptr : constant.defaultValues);
        if (rootMotion && totalWeight > 0.0f)
            kinetra::NormalizeRootMotionOutput(*output.rootMotion, true, false, noHumanParts, totalWeight);
    }
    DestroyAnimationNodeState(inputState, temporary);
    if (weights != nullptr)
        kinetra::DestroyValueArrayWeight(weights, temporary);
}

ScriptingClass* AnimationMixerPlayable::GetAnimationScriptingClass() const
{
    const AnimationScriptingClasses* classes = GetAnimationScriptingClasses();
    return classes != nullptr ? classes->animationMixerPlayable : nullptr;
}
