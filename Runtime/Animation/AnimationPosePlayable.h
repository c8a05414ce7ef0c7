#pragma once

#include "Runtime/Animation/AnimationPlayable.h"

// A stored pose: evaluates to the node state it captured last (StorePose with a capture pending).
class AnimationPosePlayable : public AnimationPlayable
{
public:
    AnimationPosePlayable() = default;
    ~AnimationPosePlayable() override;

    void AllocateMemory(const AnimationBindingSet& bindings) override;
    void ProcessAnimation(const AnimationEvaluationConstant& constant, const AnimationEvaluationInput& input,
                          AnimationNodeState& output) override;
    void StorePose(AnimationNodeState& output, const AnimationNodeState& state) override;
    void OnDestroy() override;

    void RequestCapture() { m_CapturePending = true; }
    bool IsCapturePending() const { return m_CapturePending; }
    // Null until the memory is allocated.
    AnimationNodeState* GetState() const { return m_State; }

private:
    void ReleaseState();

    bool m_CapturePending = false;
    AnimationNodeState* m_State = nullptr;
};
