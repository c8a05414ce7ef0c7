/*
 * Evaluates the input nodes one after another in input order and blends each result onto the
 * output by its weight. LayerInput prepares what a layer's node sees, the node fills a layer
 * state, and the layer's settings then decide which generic values, root motion and human pose
 * parts reach the output. With the keep flag the layer states live from AllocateMemory to
 * DeallocateMemory or OnDestroy and carry over between evaluations; without it one temporary state
 * serves the layers in turn. The settings array grows with the inputs in SetInput, so the
 * evaluation can index it by input number.
 */
#include "Runtime/Animation/AnimationLayerMixerPlayable.h"

#include "Runtime/Animation/AnimationNodeState.h"
#include "Runtime/Animation/Kinetra/HumanPose.h"
#include "Runtime/Animation/Kinetra/HumanPoseOperations.h"
#include "Runtime/Animation/Kinetra/ModuleScriptingClasses.h"
#include "Runtime/Animation/Kinetra/RootMotion.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"

namespace
{
// The mask is three 32-bit words, so the bit must lie below 96. Bit 40, for example, is bit 8 of
// word1, and bit 70 is bit 6 of word2.
void ClearMaskBit(kinetra::HumanPoseMask& mask, uint32_t bit)
{
    uint32_t& word = bit < 32 ? mask.word0 : bit < 64 ? mask.word1 : mask.word2;
    word &= ~(1u << (bit % 32));
}

// A layer's human poses onto the output's, under its mask without the fingers of a hand the avatar lacks.
void BlendHumanPoses(const AnimationEvaluationConstant& constant, kinetra::HumanPoseMask mask, bool additive,
                     const AnimationNodeState& layer, AnimationNodeState& output, float w)
{
    // The mask is this function's own copy, so the bits cleared here do not carry over to the next
    // layer.
    if (!constant.hasLeftHand)
        ClearMaskBit(mask, kinetra::kLeftFingersMaskBit);
    if (!constant.hasRightHand)
        ClearMaskBit(mask, kinetra::kRightFingersMaskBit);
    const auto blend = [&](kinetra::HumanPose& to, const kinetra::HumanPose& from)
    {
        if (additive)
            kinetra::AddHumanPoseMasked(to, from, mask, w);
        else
            kinetra::BlendHumanPoseMasked(to, from, mask, w);
    };
    // The output's pose is dereferenced unchecked: call this only when the output has a human
    // pose. The layer's pose may be null, and then nothing is blended.
    if (layer.humanPose != nullptr)
        blend(*output.humanPose, *layer.humanPose);
    // The second pose needs bit 0 of the mask as well as a pose on both sides; without that bit
    // the layer leaves it alone entirely.
    if (output.secondHumanPose != nullptr && layer.secondHumanPose != nullptr && mask.Test(0))
        blend(*output.secondHumanPose, *layer.secondHumanPose);
}
} // namespace

// Releases whatever DeallocateMemory or OnDestroy have not. Both empty the array through the same
// helper, so a state is not destroyed twice.
AnimationLayerMixerPlayable::~AnimationLayerMixerPlayable()
{
    ReleaseLayerOutputs();
}

// The base class connects the input first, because the new input count sets the size of the
// settings array. When it refuses, the settings stay as they were.
bool AnimationLayerMixerPlayable::SetInput(Playable* source, int32_t index)
{
    if (!AnimationPlayable::SetInput(source, index))
        return false;
    // New layers start as overrides without masks.
    m_LayerSettings.resize_initialized(static_cast<size_t>(GetInputCount()), LayerSettings());
    return true;
}

// The pointer leads into the settings array, which SetInput resizes; fetch it again after adding
// an input instead of holding on to it.
LayerSettings* AnimationLayerMixerPlayable::GetLayerSettings(int32_t index)
{
    return index >= 0 && size_t(index) < m_LayerSettings.size() ? &m_LayerSettings[index] : nullptr;
}

// The range is that of the states made, not of the inputs: an input without a state gives null,
// and ProcessAnimation skips that layer.
AnimationNodeState* AnimationLayerMixerPlayable::GetLayerOutput(int32_t index) const
{
    return index >= 0 && size_t(index) < m_LayerOutputs.size() ? m_LayerOutputs[index] : nullptr;
}

void AnimationLayerMixerPlayable::AllocateMemory(const AnimationBindingSet& bindings)
{
    // A repeated call while the memory is allocated leaves the kept states alone, so the last
    // results are not overwritten by defaults.
    if (m_KeepLayerOutputs && !IsMemoryAllocated())
    {
        // States are rebuilt only when their number differs from the inputs'; otherwise they are
        // reused and just get their default values back.
        if (m_LayerOutputs.size() != size_t(GetInputCount()))
        {
            ReleaseLayerOutputs();
            for (int32_t i = 0; i < GetInputCount(); ++i)
                m_LayerOutputs.push_back(CreateAnimationNodeState(bindings.constant, m_Allocator));
        }
        for (AnimationNodeState* state : m_LayerOutputs)
            if (state != nullptr && bindings.constant.defaultValues != nullptr)
                kinetra::CopyValueArray(*bindings.constant.defaultValues, *state->values);
    }
    SetMemoryAllocated(true);
}

void AnimationLayerMixerPlayable::ReleaseLayerOutputs()
{
    for (AnimationNodeState* state : m_LayerOutputs)
        DestroyAnimationNodeState(state, m_Allocator);
    // Emptying the array makes a second release harmless and lets the size check in AllocateMemory
    // build new states.
    m_LayerOutputs.clear_dealloc();
}

void AnimationLayerMixerPlayable::DeallocateMemory()
{
    if (IsMemoryAllocated())
        ReleaseLayerOutputs();
    SetMemoryAllocated(false);
    AnimationPlayable::DeallocateMemory();
}

void AnimationLayerMixerPlayable::OnDestroy()
{
    if (IsMemoryAllocated())
        ReleaseLayerOutputs();
    AnimationPlayable::OnDestroy();
}

// Weights multiply on the way down: a layer at 0.5 in a mixer reached with 0.4 passes on 0.2. A
// single layer gets no exception here, so at weight 0 it collects no events although
// ProcessAnimation still evaluates it.
void AnimationLayerMixerPlayable::CollectEventRanges(dynamic_array<AnimationClipEventRange>& ranges, float weight)
{
    for (int32_t i = 0; i < GetInputCount(); ++i)
    {
        const float layerWeight = GetInputWeight(i) * weight;
        // Written as a negated comparison so that a NaN weight is skipped too.
        if (!(layerWeight > 0.0f))
            continue;
        if (AnimationPlayable* node = GetAnimationInput(i))
            node->CollectEventRanges(ranges, layerWeight);
    }
}

// Works on a copy of the caller's input, so one layer's mask and additive flag do not leak into
// the next. The index must be that of an existing input, as the settings are read unchecked.
AnimationEvaluationInput AnimationLayerMixerPlayable::LayerInput(const AnimationEvaluationInput& input,
                                                                 int32_t layer) const
{
    AnimationEvaluationInput layerInput = input;
    const LayerSettings& settings = m_LayerSettings[layer];
    if (settings.humanMask != nullptr)
        layerInput.humanMask = *settings.humanMask;
    // The clips of an additive layer hand on how far they moved from their reference, which the blend adds.
    layerInput.additive = settings.additive;
    AnimationNodeState* base = m_KeepLayerOutputs ? GetLayerOutput(0) : nullptr;
    layerInput.baseValues = base != nullptr ? base->values : nullptr;
    return layerInput;
}

void AnimationLayerMixerPlayable::ProcessAnimation(const AnimationEvaluationConstant& constant,
                                                   const AnimationEvaluationInput& input, AnimationNodeState& output)
{
    const bool rootMotion = output.rootMotion != nullptr;
    const bool human = output.humanPose != nullptr;

    // One layer is evaluated straight into the output, whatever its weight.
    if (GetInputCount() == 1)
    {
        AnimationPlayable* node = GetAnimationInput(0);
        if (node == nullptr)
            return;
        const AnimationEvaluationInput layerInput = LayerInput(input, 0);
        node->ProcessAnimation(constant, layerInput, output);
        // The node wrote its own mask into the output, so the layer's mask only has to take bits
        // away; the inversion used for several layers does not apply on this path.
        const LayerSettings& settings = m_LayerSettings[0];
        if (settings.valueMask != nullptr)
            kinetra::AndValueArrayMask(*output.mask, *settings.valueMask);
        if (human && settings.humanMask != nullptr)
        {
            const kinetra::HumanPose kept = *output.humanPose;
            kinetra::CopyHumanPoseMasked(*output.humanPose, kept, *settings.humanMask);
        }
        // Copied after the masks were applied, so the kept state shows the same result as the
        // output.
        if (AnimationNodeState* kept = m_KeepLayerOutputs ? GetLayerOutput(0) : nullptr)
            CopyAnimationNodeState(output, *kept, layerInput.humanMask);
        return;
    }

    // The output mask marks the values still at their default while the layers go down; inverted at the end
    // it marks what some layer wrote.
    kinetra::FillValueArrayMask(*output.mask, true);
    if (rootMotion)
        kinetra::ResetRootMotionOutput(*output.rootMotion);
    for (kinetra::HumanPose* pose : {output.humanPose, output.secondHumanPose})
        if (pose != nullptr)
            *pose = kinetra::HumanPose();

    kinetra::memory::KinetraAllocator temporary(kMemTempAlloc);
    // Null in keep mode, where each layer has its own state.
    AnimationNodeState* shared = m_KeepLayerOutputs ? nullptr : CreateAnimationNodeState(constant, temporary);
    for (int32_t i = 0; i < GetInputCount(); ++i)
    {
        const float w = GetInputWeight(i);
        if (!(w > 0.0f))
            continue;
        AnimationNodeState* layer = m_KeepLayerOutputs ? GetLayerOutput(i) : shared;
        if (layer == nullptr)
            continue;
        const AnimationEvaluationInput layerInput = LayerInput(input, i);
        const LayerSettings& settings = m_LayerSettings[i];
        // An empty slot blends the layer's state as it stands.
        if (AnimationPlayable* node = GetAnimationInput(i))
        {
            // Only the shared state is reset, since it still holds the previous layer's result. A
            // kept state goes to its node with the last evaluation's contents.
            if (!m_KeepLayerOutputs)
                ResetAnimationOutput(*layer);
            node->ProcessAnimation(constant, layerInput, *layer);
        }
        output.written |= layer->written;
        // Must come before the blend, which takes the values to write from the layer's mask. In
        // keep mode the stored mask stays narrowed as well.
        if (settings.valueMask != nullptr)
            kinetra::AndValueArrayMask(*layer->mask, *settings.valueMask);
        // Without default values no generic value is blended; the output mask then stays full and
        // the inversion at the end leaves it empty.
        if (constant.defaultValues != nullptr)
            kinetra::BlendLayerValues(*constant.defaultValues, *layer->values, *layer->mask, settings.additive,
                                      *output.values, *output.mask, w);
        // Additive layers do not touch the root motion; override layers pull it towards their own
        // by their weight.
        if (rootMotion && !settings.additive && layer->rootMotion != nullptr)
            kinetra::LerpRootMotionOutput(*output.rootMotion, *layer->rootMotion, true, human, layerInput.humanMask, w);
        if (human)
            BlendHumanPoses(constant, layerInput.humanMask, settings.additive, *layer, output, w);
    }
    DestroyAnimationNodeState(shared, temporary);
    kinetra::InvertValueArrayMask(*output.mask);
}

ScriptingClass* AnimationLayerMixerPlayable::GetAnimationScriptingClass() const
{
    const AnimationScriptingClasses* classes = GetAnimationScriptingClasses();
    return classes != nullptr ? classes->animationLayerMixerPlayable : nullptr;
}
