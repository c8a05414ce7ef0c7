/*
 * Keeps a copy of one evaluated pose and plays it back: AllocateMemory makes the buffer, StorePose
 * fills it while a capture is pending, and ProcessAnimation copies it out under the human mask.
 */
#include "Runtime/Animation/AnimationPosePlayable.h"

#include "Runtime/Animation/AnimationNodeState.h"

AnimationPosePlayable::~AnimationPosePlayable()
{
    ReleaseState();
}

void AnimationPosePlayable::AllocateMemory(const AnimationBindingSet& bindings)
{
    // A later call keeps the existing state, and with it the captured pose.
    if (m_State == nullptr)
        m_State = CreateAnimationNodeState(bindings.constant, m_Allocator);
    SetMemoryAllocated(true);
}

void AnimationPosePlayable::ProcessAnimation(const AnimationEvaluationConstant&, const AnimationEvaluationInput& input,
                                             AnimationNodeState& output)
{
    if (m_State != nullptr)
        CopyAnimationNodeState(*m_State, output, input.humanMask);
}

void AnimationPosePlayable::StorePose(AnimationNodeState& output, const AnimationNodeState& state)
{
    if (m_CapturePending && m_State != nullptr)
        CopyAnimationNodeState(state, *m_State);
    // Cleared even without a state, so a request made before allocation is dropped.
    m_CapturePending = false;
    AnimationPlayable::StorePose(output, state);
}

void AnimationPosePlayable::OnDestroy()
{
    ReleaseState();
    AnimationPlayable::OnDestroy();
}

void AnimationPosePlayable::ReleaseState()
{
    DestroyAnimationNodeState(m_State, m_Allocator);
    m_State = nullptr;
}
