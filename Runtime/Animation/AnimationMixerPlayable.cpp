/*
 * Mixes the inputs of positive weight into one weighted mean of values, root motion and human
 * poses. A single input at exactly weight 1 writes straight into the output; otherwise each input
 * is evaluated into one temporary state, added to running sums held in the output itself, and the
 * sums are finished at the end. Generic values keep a weight each, since an input may write only
 * some of them, while motion and poses share the total weight.
 */
#include "Runtime/Animation/AnimationMixerPlayable.h"

#include "Runtime/Animation/AnimationNodeState.h"
#include "Runtime/Animation/Kinetra/HumanPose.h"
#include "Runtime/Animation/Kinetra/HumanPoseOperations.h"
#include "Runtime/Animation/Kinetra/ModuleScriptingClasses.h"
#include "Runtime/Animation/Kinetra/RootMotion.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"

namespace
{
// An input that takes part in the mix. The weight is above zero; the node is null when the
// connected playable resolves to no animation node.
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
    // Any other weight, even for a lone input, goes through the accumulation. On this path the
    // output is not cleared first, so a null node leaves it as the caller passed it.
    if (inputs.size() == 1 && inputs[0].weight == 1.0f)
    {
        if (inputs[0].node != nullptr)
            inputs[0].node->ProcessAnimation(constant, input, output);
        return;
    }
    const bool rootMotion = output.rootMotion != nullptr;
    const bool human = output.humanPose != nullptr;
    // The sums cover the whole body; a human mask in the evaluation input reaches the input nodes
    // through `input` but does not limit the mixing here.
    const kinetra::HumanPoseMask wholeBody = kinetra::FullHumanPoseMask();
    kinetra::HumanPose* const poses[] = {output.humanPose, output.secondHumanPose};
    // With nothing to mix the output gets a plain reset, not the accumulation start used below,
    // because no finishing step follows.
    if (inputs.empty())
    {
        kinetra::ClearValueArrayMask(*output.mask);
        if (rootMotion)
            kinetra::ResetRootMotionOutput(*output.rootMotion);
        for (kinetra::HumanPose* pose : poses)
        {
            if (pose != nullptr)
                *pose = kinetra::HumanPose();
        }
        return;
    }

    // The sums are built in the output, so anything left from before would be counted as part of
    // the mix.
    kinetra::ClearValueArrayMask(*output.mask);
    if (rootMotion)
        kinetra::ResetRootMotionAccumulator(*output.rootMotion);
    for (kinetra::HumanPose* pose : poses)
    {
        if (pose != nullptr)
            kinetra::ClearHumanPoseForAccumulation(*pose);
    }
    kinetra::memory::KinetraAllocator temporary(kMemTempAlloc);
    kinetra::ValueArrayWeight* weights = kinetra::CreateValueArrayWeight(constant.values, temporary);
    AnimationNodeState* inputState = CreateAnimationNodeState(constant, temporary);
    // If either temporary could not be made, no input is evaluated and the value mask stays
    // cleared.
    if (weights != nullptr && inputState != nullptr)
    {
        const kinetra::HumanPose* const inputPoses[] = {inputState->humanPose, inputState->secondHumanPose};
        float totalWeight = 0.0f;
        for (const WeightedInput& weighted : inputs)
        {
            // Counted before the null check on purpose of the mean: with a null node at 0.5 beside
            // a real one at 0.5 the total is 1, so the real input's translation arrives halved.
            totalWeight += weighted.weight;
            if (weighted.node == nullptr)
                continue;
            // The temporary state is shared by the inputs; without the reset an input could pass
            // on values and mask bits of the one before it.
            ResetAnimationOutput(*inputState);
            weighted.node->ProcessAnimation(constant, input, *inputState);
            output.written |= inputState->written;
            kinetra::AccumulateValues(*output.values, *weights, *output.mask, *inputState->values, *inputState->mask,
                                      weighted.weight);
            if (rootMotion && inputState->rootMotion != nullptr)
                kinetra::AccumulateRootMotionOutput(*output.rootMotion, *inputState->rootMotion, true, human, wholeBody,
                                                    weighted.weight);
            for (size_t i = 0; i < 2; ++i)
            {
                if (poses[i] != nullptr && inputPoses[i] != nullptr)
                    kinetra::AccumulateHumanPose(*poses[i], *inputPoses[i], weighted.weight);
            }
        }
        // Has to follow the last input, when the weight of each value is complete. With noDefaults
        // set, the defaults are withheld from this step.
        kinetra::FinishAccumulation(*output.values, *output.mask, *weights,
                                    input.noDefaults ? nullptr : constant.defaultValues);
        // The motion and poses are the weighted mean of the inputs': a mixer at half weight still moves the
        // root at its inputs' speed. The unused weight of each rotation is the identity.
        if (totalWeight > 0.0f)
        {
            if (rootMotion)
            {
                // Translations 2 and 4 at weight 0.25 each sum to 1.5; multiplied by 1 / 0.5 they
                // give the mean, 3.
                kinetra::ScaleRootMotionTranslations(*output.rootMotion, true, human, wholeBody, 1.0f / totalWeight);
                kinetra::NormalizeRootMotionOutput(*output.rootMotion, true, human, wholeBody, totalWeight);
            }
            for (kinetra::HumanPose* pose : poses)
            {
                if (pose == nullptr)
                    continue;
                // Same two steps as for the root motion: scale the sum by the total weight first,
                // then finish the pose.
                kinetra::ScaleHumanPoseSum(*pose, 1.0f / totalWeight);
                kinetra::FinishHumanPoseAccumulation(*pose, totalWeight);
            }
        }
    }
    // Both temporaries go back to the allocator they came from, also when only one of them could
    // be made.
    DestroyAnimationNodeState(inputState, temporary);
    if (weights != nullptr)
        kinetra::DestroyValueArrayWeight(weights, temporary);
}

// Gives null while the animation scripting classes are not available.
ScriptingClass* AnimationMixerPlayable::GetAnimationScriptingClass() const
{
    const AnimationScriptingClasses* classes = GetAnimationScriptingClasses();
    return classes != nullptr ? classes->animationMixerPlayable : nullptr;
}
