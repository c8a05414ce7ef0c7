/*
 * Steps the legacy animation components through two circular lists whose nodes carry their own
 * links. Start-up makes the lists, installs the step function and puts one hook into both
 * animation slots of the player loop; the hook picks a list by whether a fixed step is running and
 * passes it on with the current time. The lists and the step are shared by the whole file, and
 * clean-up empties the slots before it frees the lists.
 */
#include "Runtime/Animation/AnimationModule.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Animation/AnimationStateNetworkProvider.h"
#include "Runtime/Animation/LegacyAnimationUpdate.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Time/TimeManager.h"

namespace
{
AnimationUpdateLists* s_Lists = nullptr;
AnimationListStep s_Step = nullptr;
} // namespace

void AnimationListNode::InsertBefore(AnimationListNode& head)
{
    // Unlinking comes first so that head.previous is read afterwards; if the node were already
    // this list's tail, it would otherwise be linked to itself.
    Unlink();
    previous = head.previous;
    next = &head;
    head.previous->next = this;
    head.previous = this;
}

void AnimationListNode::Unlink()
{
    previous->next = next;
    next->previous = previous;
    // Linking back to itself makes IsInList false and a second Unlink harmless.
    previous = this;
    next = this;
}

AnimationUpdateLists* GetAnimationUpdateLists()
{
    return s_Lists;
}

void InitializeAnimationManager()
{
    if (s_Lists == nullptr)
        s_Lists = VANTO_NEW(AnimationUpdateLists, kMemAnimation)();
    s_Step = &StepLegacyAnimation;
    SetAnimationClipChangedCallback(&OnLegacyAnimationClipChanged);
    RegisterAnimationStateNetworkProvider();
    PlayerLoopFunction* frame = GetPlayerLoopSlots().frame;
    frame[kAnimatorFixedUpdate] = &AnimationUpdateHook;
    frame[kAnimatorUpdate] = &AnimationUpdateHook;
}

void CleanupAnimationManager()
{
    PlayerLoopFunction* frame = GetPlayerLoopSlots().frame;
    frame[kAnimatorFixedUpdate] = nullptr;
    frame[kAnimatorUpdate] = nullptr;
    SetAnimationStateNetworkProvider(nullptr);
    SetAnimationClipChangedCallback(nullptr);
    s_Step = nullptr;
    if (s_Lists == nullptr)
        return;
    // Nodes belong to components that may outlive the lists; one left linked would later write
    // into a freed head.
    for (AnimationListNode* head : {&s_Lists->frame, &s_Lists->fixedStep})
        while (head->IsInList())
            head->next->Unlink();
    VantoDelete(s_Lists, kMemAnimation);
    s_Lists = nullptr;
}

void SetAnimationListStep(AnimationListStep step)
{
    s_Step = step;
}

AnimationListStep GetAnimationListStep()
{
    return s_Step;
}

void StepAnimationList(AnimationListNode& head, double time, AnimationListStep step)
{
    // Without this return an empty head would be spliced into the local list as if it were a node.
    if (!head.IsInList())
        return;
    // The pass works from a local list; the chosen list refills as nodes are taken.
    AnimationListNode pending;
    pending.next = head.next;
    pending.previous = head.previous;
    head.next->previous = &pending;
    head.previous->next = &pending;
    head.next = &head;
    head.previous = &head;
    while (pending.IsInList())
    {
        // The first node is read afresh each round, because a step may unlink any other node,
        // including the next one.
        AnimationListNode& node = *pending.next;
        node.InsertBefore(head);
        if (node.component != nullptr && step != nullptr)
            step(*node.component, time);
    }
}

void AnimationUpdateHook()
{
    const TimeManager* time = GetTimeManagerPtr();
    if (!IsWorldPlayingThisFrame() || s_Lists == nullptr || time == nullptr)
        return;
    StepAnimationList(time->IsInFixedStep() ? s_Lists->fixedStep : s_Lists->frame, time->GetCurTime(), s_Step);
}
