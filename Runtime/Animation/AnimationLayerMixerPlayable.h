#pragma once

#include "Runtime/Animation/AnimationPlayable.h"

namespace kinetra
{
struct HumanPoseMask;
struct ValueArrayMask;
} // namespace kinetra

// How one layer joins the layers below it. The masks stay their owner's (the controller's constant).
struct LayerSettings
{
    bool reserved = false;
    bool additive = false;
    // The generic values the layer may change; null for all.
    const kinetra::ValueArrayMask* valueMask = nullptr;
    // The parts of human poses it may change; null for the evaluation input's mask.
    const kinetra::HumanPoseMask* humanMask = nullptr;
};

// Blends its inputs as layers in input order, each by its input weight, as an override or an addition. With
// the keep flag it keeps each layer's last output, which the layer's clips then use for what they do not
// drive and from which pose playables capture a layer's pose.
class AnimationLayerMixerPlayable : public AnimationPlayable
{
public:
    explicit AnimationLayerMixerPlayable(bool keepLayerOutputs = false) : m_KeepLayerOutputs(keepLayerOutputs) {}
    ~AnimationLayerMixerPlayable() override;

    const char* GetTypeName() const override { return "AnimationLayerMixerPlayable"; }
    bool SetInput(Playable* source, int32_t index) override;
    void AllocateMemory(const AnimationBindingSet& bindings) override;
    void DeallocateMemory() override;
    void OnDestroy() override;
    void CollectEventRanges(dynamic_array<AnimationClipEventRange>& ranges, float weight) override;
    void ProcessAnimation(const AnimationEvaluationConstant& constant, const AnimationEvaluationInput& input,
                          AnimationNodeState& output) override;

    // Null past the inputs.
    LayerSettings* GetLayerSettings(int32_t index);
    bool KeepsLayerOutputs() const { return m_KeepLayerOutputs; }
    // Null until the memory is allocated, or without the keep flag.
    AnimationNodeState* GetLayerOutput(int32_t index) const;

protected:
    ScriptingClass* GetAnimationScriptingClass() const override;

private:
    void ReleaseLayerOutputs();
    // The evaluation input of one layer.
    AnimationEvaluationInput LayerInput(const AnimationEvaluationInput& input, int32_t layer) const;

    dynamic_array<AnimationNodeState*> m_LayerOutputs{kMemDynamicArray};
    dynamic_array<LayerSettings> m_LayerSettings{kMemDynamicArray};
    bool m_KeepLayerOutputs = false;
};
