#include "Runtime/Animation/AnimationMixerPlayable.h"

#include "Runtime/Animation/AnimationNodeState.h"
#include "Runtime/Animation/Kinetra/ModuleScriptingClasses.h"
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
    if (inputs.empty())
    {
        kinetra::ClearValueArrayMask(*output.mask);
        return;
    }

    kinetra::ClearValueArrayMask(*output.mask);
    kinetra::memory::KinetraAllocator temporary(kMemTempAlloc);
    kinetra::ValueArrayWeight* weights = kinetra::CreateValueArrayWeight(constant.values, temporary);
    AnimationNodeState* inputState = CreateAnimationNodeState(constant, temporary);
    if (weights != nullptr && inputState != nullptr)
    {
        for (const WeightedInput& weighted : inputs)
        {
            if (weighted.node == nullptr)
                continue;
            kinetra::ClearValueArrayMask(*inputState->mask);
            inputState->written = false;
            weighted.node->ProcessAnimation(constant, input, *inputState);
            output.written |= inputState->written;
            kinetra::AccumulateValues(*output.values, *weights, *output.mask, *inputState->values, *inputState->mask,
                                      weighted.weight);
        }
        kinetra::FinishAccumulation(*output.values, *output.mask, *weights,
                                    input.noDefaults ? nullptr : constant.defaultValues);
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
