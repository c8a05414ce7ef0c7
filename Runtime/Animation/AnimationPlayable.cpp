/*
 * Gives animation nodes their default behaviour, which is to pass each request on to their inputs.
 * Most methods walk the inputs through GetAnimationInput, which skips over generic playables and
 * gives null for an input that leads to no animation node; the walk then moves on. Node types
 * override what they handle themselves and inherit the rest. A changed input raises a flag that
 * the rebind check gathers from the whole tree and that storing a pose clears again. The free
 * functions at the end connect nodes and walk a tree to allocate or release its memory.
 */
#include "Runtime/Animation/AnimationPlayable.h"

#include "Runtime/Animation/Kinetra/ModuleScriptingClasses.h"

// Follows input 0 of each generic playable until an animation node turns up; other inputs of a
// generic playable are not looked at. Returns null when the chain ends first or after 1024 hops.
AnimationPlayable* ResolveAnimationNode(Playable* playable)
{
    // A cycle of generic playables is a broken graph; the bound keeps a walk from spinning on it.
    for (int hops = 0; playable != nullptr && hops < 1024; ++hops)
    {
        // The kind is what makes the static_cast valid: the AnimationPlayable constructor passes
        // kKindAnimation to its base.
        if (playable->GetKind() == Playable::kKindAnimation)
            return static_cast<AnimationPlayable*>(playable);
        playable = playable->GetInput(0);
    }
    return nullptr;
}

AnimationPlayable::AnimationPlayable(ScriptingClass* klass) : Playable(klass, kKindAnimation) {}

AnimationPlayable::~AnimationPlayable() = default;

AnimationPlayable* AnimationPlayable::GetAnimationInput(int32_t index) const
{
    return ResolveAnimationNode(GetInput(index));
}

// The base node has no buffers of its own, so it ignores the bindings and just records that it was
// allocated. Inputs are not visited here; AllocateTreeMemory does that.
void AnimationPlayable::AllocateMemory(const AnimationBindingSet&)
{
    SetMemoryAllocated(true);
}

void AnimationPlayable::ProcessAnimation(const AnimationEvaluationConstant& constant,
                                         const AnimationEvaluationInput& input, AnimationNodeState& output)
{
    // All inputs get the same output and no weight is applied, so where two inputs write the same
    // value the later one may replace the earlier. Blending is left to overrides.
    for (int32_t i = 0; i < GetInputCount(); ++i)
        if (AnimationPlayable* node = GetAnimationInput(i))
            node->ProcessAnimation(constant, input, output);
}

void AnimationPlayable::CollectAnimationClips(dynamic_array<AnimationClip*>& clips)
{
    for (int32_t i = 0; i < GetInputCount(); ++i)
        if (AnimationPlayable* node = GetAnimationInput(i))
            node->CollectAnimationClips(clips);
}

void AnimationPlayable::StorePose(AnimationNodeState& output, const AnimationNodeState& state)
{
    // An input change therefore shows in NeedsRebind until the next StorePose pass or an explicit
    // clear.
    m_TopologyChanged = false;
    for (int32_t i = 0; i < GetInputCount(); ++i)
        if (AnimationPlayable* node = GetAnimationInput(i))
            node->StorePose(output, state);
}

void AnimationPlayable::CollectEventRanges(dynamic_array<AnimationClipEventRange>& ranges, float weight)
{
    // Weights multiply on the way down: a node reached with 0.5 hands 0.5 * 0.5 = 0.25 to an input
    // whose weight is 0.5.
    for (int32_t i = 0; i < GetInputCount(); ++i)
        if (AnimationPlayable* node = GetAnimationInput(i))
            node->CollectEventRanges(ranges, weight * GetInputWeight(i));
}

void AnimationPlayable::CollectControllerPlayables(dynamic_array<AnimationPlayable*>& controllers)
{
    for (int32_t i = 0; i < GetInputCount(); ++i)
        if (AnimationPlayable* node = GetAnimationInput(i))
            node->CollectControllerPlayables(controllers);
}

void AnimationPlayable::ReleaseStateMachineBehaviours()
{
    for (int32_t i = 0; i < GetInputCount(); ++i)
        if (AnimationPlayable* node = GetAnimationInput(i))
            node->ReleaseStateMachineBehaviours();
}

void AnimationPlayable::DeallocateMemory()
{
    for (int32_t i = 0; i < GetInputCount(); ++i)
        if (AnimationPlayable* node = GetAnimationInput(i))
            node->DeallocateMemory();
}

void AnimationPlayable::AddObjectUsers(dynamic_array<Object*>& users)
{
    for (int32_t i = 0; i < GetInputCount(); ++i)
        if (AnimationPlayable* node = GetAnimationInput(i))
            node->AddObjectUsers(users);
}

bool AnimationPlayable::NeedsRebind()
{
    bool needed = m_TopologyChanged;
    for (int32_t i = 0; i < GetInputCount(); ++i)
        if (AnimationPlayable* node = GetAnimationInput(i))
            needed |= node->NeedsRebind();
    return needed;
}

// Unlike NeedsRebind, this leaves out the node's own topology flag, so it is true only if some
// node's override reports it.
bool AnimationPlayable::NeedsRebindBelow()
{
    bool needed = false;
    for (int32_t i = 0; i < GetInputCount(); ++i)
        if (AnimationPlayable* node = GetAnimationInput(i))
            needed |= node->NeedsRebindBelow();
    return needed;
}

bool AnimationPlayable::SetupStateMachineBehaviours(Object* owner)
{
    bool any = false;
    for (int32_t i = 0; i < GetInputCount(); ++i)
        if (AnimationPlayable* node = GetAnimationInput(i))
            any |= node->SetupStateMachineBehaviours(owner);
    return any;
}

// Inputs are destroyed first, because the input list is gone once the node's memory is returned. A
// node must be reachable by one path only, or it would be destroyed twice. Generic playables in
// between are left alone.
void AnimationPlayable::DestroyTree(kinetra::memory::Allocator& allocator)
{
    for (int32_t i = 0; i < GetInputCount(); ++i)
        if (AnimationPlayable* node = GetAnimationInput(i))
            node->DestroyTree(allocator);
    DestroyWithAllocator(allocator);
}

// The node must have been built in memory from this allocator, and nothing may touch it after the
// call.
void AnimationPlayable::DestroyWithAllocator(kinetra::memory::Allocator& allocator)
{
    this->~AnimationPlayable();
    allocator.Deallocate(this);
}

bool AnimationPlayable::SetInput(Playable* source, int32_t index)
{
    // Raised before the base call and whatever it returns, so a refused connection also asks for a
    // rebind.
    m_TopologyChanged = true;
    return Playable::SetInput(source, index);
}

void AnimationPlayable::OnDestroy()
{
    SetMemoryAllocated(false);
    Playable::OnDestroy();
}

ScriptingClass* AnimationPlayable::GetAnimationScriptingClass() const
{
    const AnimationScriptingClasses* classes = GetAnimationScriptingClasses();
    return classes != nullptr ? classes->animationPlayable : nullptr;
}

ScriptingClass* AnimationPlayable::GetScriptingClass() const
{
    return GetAnimationScriptingClass();
}

bool AnimationPlayable::IsScriptingClassCompatible(const ScriptingClass* klass) const
{
    if (klass == nullptr)
        return false;
    const AnimationScriptingClasses* classes = GetAnimationScriptingClasses();
    // Accepts the node's own class and the general animation class; the class table may be null,
    // so it is tested before use. Anything else is left to the base.
    if (klass == GetScriptingClass() || (classes != nullptr && klass == classes->animationPlayable))
        return true;
    return Playable::IsScriptingClassCompatible(klass);
}

bool ConnectAnimationPlayables(AnimationPlayable* source, AnimationPlayable* target, int32_t sourcePort,
                               int32_t targetInput)
{
    const bool connected = ConnectPlayables(source, target, sourcePort, targetInput);
    // Clears the flag on both ends, even if connecting failed, so wiring done through here does
    // not itself ask for a rebind. A change still pending from before is cleared with it.
    if (source != nullptr)
        source->ClearTopologyChanged();
    if (target != nullptr)
        target->ClearTopologyChanged();
    return connected;
}

void DisconnectAnimationPlayable(AnimationPlayable* target, int32_t input)
{
    target->DisconnectInput(input);
    target->ClearTopologyChanged();
}

void AllocateTreeMemory(AnimationPlayable* playable, const AnimationBindingSet& bindings)
{
    if (playable == nullptr)
        return;
    // A node is allocated before its inputs, the reverse of ReleaseTreeMemory.
    playable->AllocateMemory(bindings);
    for (int32_t i = 0; i < playable->GetInputCount(); ++i)
        AllocateTreeMemory(playable->GetAnimationInput(i), bindings);
}

void ReleaseTreeMemory(AnimationPlayable* playable)
{
    if (playable == nullptr)
        return;
    // Inputs are released first, so a node's input list is never read after its OnDestroy. The
    // nodes themselves are not deleted here, unlike in DestroyTree.
    for (int32_t i = 0; i < playable->GetInputCount(); ++i)
        ReleaseTreeMemory(playable->GetAnimationInput(i));
    playable->OnDestroy();
}
