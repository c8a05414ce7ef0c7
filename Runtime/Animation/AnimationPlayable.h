#pragma once

#include <cstdint>

#include "Runtime/Animation/Kinetra/KinetraAllocator.h"
#include "Runtime/Animation/Playable.h"
#include "Runtime/Core/Containers/dynamic_array.h"

class AnimationClip;
class AnimationClipPlayable;
class Object;
struct AnimationBindingSet;
struct AnimationEvaluationConstant;
struct AnimationEvaluationInput;
struct AnimationNodeState;

// One clip's time range of the frame, for the animator's event firing.
struct AnimationClipEventRange
{
    AnimationClip* clip = nullptr;
    int32_t stateInfoIndex = 0;
    uint8_t stateInfo[32] = {};
    int32_t clipInstanceID = 0;
    float weight = 0.0f;
    float previousTime = 0.0f;
    float currentTime = 0.0f;
};

// Base of every playable that produces animation. Animation walks follow only animation nodes: a
// generic playable (non-zero kind) passes through along its input 0. Evaluation memory comes from the
// playable's own allocator (label 25) and is made when the animator binds the tree.
class AnimationPlayable : public Playable
{
public:
    explicit AnimationPlayable(ScriptingClass* klass = nullptr);
    ~AnimationPlayable() override;

    virtual void AllocateMemory(const AnimationBindingSet& bindings);
    // The base evaluates each animation input into the same output: the last one wins.
    virtual void ProcessAnimation(const AnimationEvaluationConstant& constant, const AnimationEvaluationInput& input,
                                  AnimationNodeState& output);
    virtual const char* GetTypeName() const { return "AnimationPlayable"; }
    virtual void CollectAnimationClips(dynamic_array<AnimationClip*>& clips);
    virtual void StorePose(AnimationNodeState& output, const AnimationNodeState& state);
    virtual void CollectEventRanges(dynamic_array<AnimationClipEventRange>& ranges, float weight);
    virtual void CollectControllerPlayables(dynamic_array<AnimationPlayable*>& controllers);
    virtual void ReleaseStateMachineBehaviours();
    virtual void DeallocateMemory();
    virtual void AddObjectUsers(dynamic_array<Object*>& users);
    virtual bool NeedsRebind();
    virtual bool NeedsRebindBelow();
    virtual bool SetupStateMachineBehaviours(Object* owner);
    virtual Object* GetSourceObject() const { return nullptr; }
    virtual void SetEventFlags(uint32_t) {}
    // Post-order: the inputs' trees, then this playable through DestroyWithAllocator.
    virtual void DestroyTree(kinetra::memory::Allocator& allocator);
    virtual void DestroyWithAllocator(kinetra::memory::Allocator& allocator);

    bool SetInput(Playable* source, int32_t index) override;
    void OnDestroy() override;
    ScriptingClass* GetScriptingClass() const override;
    bool IsScriptingClassCompatible(const ScriptingClass* klass) const override;

    // Input i as an animation node, past generic playables; null for an empty slot or a dead end.
    AnimationPlayable* GetAnimationInput(int32_t index) const;
    bool IsMemoryAllocated() const { return __atomic_load_n(&m_MemoryAllocated, __ATOMIC_ACQUIRE); }
    bool HasTopologyChanged() const { return m_TopologyChanged; }
    void ClearTopologyChanged() { m_TopologyChanged = false; }
    bool IsPoseCaptureNeeded() const { return m_PoseCaptureNeeded; }
    bool IsMemoryAllocationNeeded() const { return m_MemoryAllocationNeeded; }
    void SetPoseCaptureNeeded(bool needed) { m_PoseCaptureNeeded = needed; }
    void SetMemoryAllocationNeeded(bool needed) { m_MemoryAllocationNeeded = needed; }

protected:
    void SetMemoryAllocated(bool allocated) { __atomic_store_n(&m_MemoryAllocated, allocated, __ATOMIC_RELEASE); }
    // The managed class of this playable's type in the animation module's table.
    virtual ScriptingClass* GetAnimationScriptingClass() const;

    kinetra::memory::KinetraAllocator m_Allocator{kMemAnimation};

private:
    bool m_TopologyChanged = false;
    bool m_MemoryAllocated = false;
    bool m_PoseCaptureNeeded = false;
    bool m_MemoryAllocationNeeded = false;
};

// A generic playable passes through along input 0; null when the chain ends empty.
AnimationPlayable* ResolveAnimationNode(Playable* playable);

// Internal tree building: the connection made or undone leaves both playables' topology flags clear.
[[nodiscard]] bool ConnectAnimationPlayables(AnimationPlayable* source, AnimationPlayable* target, int32_t sourcePort,
                                             int32_t targetInput);
void DisconnectAnimationPlayable(AnimationPlayable* target, int32_t input);

// Evaluation memory of a whole tree, for the animator's (re)binding.
void AllocateTreeMemory(AnimationPlayable* playable, const AnimationBindingSet& bindings);
void ReleaseTreeMemory(AnimationPlayable* playable);
