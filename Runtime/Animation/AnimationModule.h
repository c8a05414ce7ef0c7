#pragma once

class Behaviour;

// One legacy Animation component's place in an update list: the lists are circular, with sentinel heads
// that link to themselves when empty. A component is in at most one list.
struct AnimationListNode
{
    AnimationListNode* previous = this;
    AnimationListNode* next = this;
    Behaviour* component = nullptr;

    AnimationListNode() = default;
    AnimationListNode(const AnimationListNode&) = delete;
    AnimationListNode& operator=(const AnimationListNode&) = delete;

    bool IsInList() const { return next != this; }
    // Links the node before `head`, at the list's tail; a node in another list leaves it first.
    void InsertBefore(AnimationListNode& head);
    void Unlink();
};

// The legacy components the module steps: those that step with the frame, and those that animate physics
// and step in each fixed step.
struct AnimationUpdateLists
{
    AnimationListNode frame;
    AnimationListNode fixedStep;
};

// What steps one component at the time manager's time: the legacy component's update while the module runs.
using AnimationListStep = void (*)(Behaviour& component, double time);

// Null before InitializeAnimationManager and after CleanupAnimationManager.
AnimationUpdateLists* GetAnimationUpdateLists();
// Makes both lists, empty, and fills the animation slots of the player loop with the update hook; installs the
// legacy component's step, the clip-change callback that keeps legacy states in step with their clips, and the
// animation-state network provider.
void InitializeAnimationManager();
// Empties the slots and withdraws what start-up installed, then frees the lists (their nodes are left
// unlinked).
void CleanupAnimationManager();
void SetAnimationListStep(AnimationListStep step);
AnimationListStep GetAnimationListStep();

// The player-loop hook of both animation slots: while the world plays, steps the fixed-step list inside a
// fixed step and the frame list otherwise. Each node is put back at the list's tail before its component
// steps, so a component that leaves during the pass is not put back and one that joins waits for the
// next pass.
void AnimationUpdateHook();
// The pass itself over one list, at `time`.
void StepAnimationList(AnimationListNode& head, double time, AnimationListStep step);
