#pragma once

#include <cstdint>

#include "Runtime/Animation/Kinetra/BlendTreeWorkspace.h"
#include "Runtime/Animation/Kinetra/KinetraAllocator.h"

class AnimationClip;
class AnimationPlayable;

// What a state machine's step reads and writes beside its constant and memory: the caller's input, the
// output it leaves for the messages and the layer weights, and the per-motion-set blend-tree workspaces.
namespace kinetra
{
struct BlendTreeConstant;
struct StateConstant;
struct StateMachineConstant;
struct ValueArray;
struct ValueArrayConstant;

// Codes a step sends to the clips of a state and leaves for the state's messages.
enum StateCode : int32_t
{
    // Started: through a transition, or while the controller evaluates for the first time.
    kStateCodeStarted = 25,
    // Left by a finished transition.
    kStateCodeLeft = 26,
    kStateCodePlaying = 28,
    kStateCodeIdle = 128,
};

// The state-machine messages the step sends through the behaviour sender.
enum StateMachineMessage : int32_t
{
    kStateMachineEnterMessage = 32,
    kStateMachineExitMessage = 64,
};

// Receives a state machine's enter and exit messages and tells whether the animator is still there to run
// it (a message may destroy or disable it). The controller playable implements it.
class IStateMachineBehaviourSender
{
public:
    virtual ~IStateMachineBehaviourSender() = default;
    virtual bool IsValid() const = 0;
    virtual bool HasBehaviours() const = 0;
    virtual void SendStateMachineMessage(uint32_t fullPathID, bool entry, int32_t layerIndex, int32_t message) = 0;
};

// A state start waiting for its state's next time update: requested from outside (a non-zero state
// identifier) or left by a transition of the machine (identifier 0). One per layer.
struct PendingStateStart
{
    uint32_t m_StateID = 0;
    float m_NormalizedTime = 0.0f;
    float m_TransitionDuration = 0.0f;
    float m_TransitionTime = 0.0f;
    // Seconds already past the exit point when the transition started.
    float m_ElapsedTime = 0.0f;
    bool m_FixedDuration = false;
};

// A clip a controller's user swaps for another whenever states assign their clips.
struct AnimationClipOverride
{
    int32_t m_OriginalInstanceID = 0;
    // Null when the replacement does not resolve: the original stays.
    ::AnimationClip* m_Replacement = nullptr;
};
struct AnimationClipOverrideList
{
    const AnimationClipOverride* m_Entries = nullptr;
    uint32_t m_Count = 0;
};

// The controller's clips by clip index (an entry may be null).
struct StateMachineClipTable
{
    ::AnimationClip* const* m_Clips = nullptr;
    uint32_t m_Count = 0;
};

struct StateMachineInput
{
    float m_DeltaTime = 0.0f;
    // Null: no overrides.
    const AnimationClipOverrideList* m_ClipOverrides = nullptr;
    const StateMachineClipTable* m_ClipTable = nullptr;
    float m_Speed = 1.0f;
    // The controller's parameters.
    ValueArray* m_Values = nullptr;
    // Per motion set, how much that motion set's layer counts for the states' timing (motion set 0: 1).
    const float* m_MotionSetWeights = nullptr;
    // The start record of motion set 0's layer.
    PendingStateStart* m_PendingStart = nullptr;
    // The controller memory's first-evaluation stage: 1 marks starting clips kStateCodeStarted.
    int32_t m_EvaluationMode = 0;
    // Null: the step ends before the transitions are scanned.
    IStateMachineBehaviourSender* m_BehaviourSender = nullptr;
    int32_t m_LayerIndex = 0;
};

struct StateMachineOutput
{
    // The IK-on-feet flags of the states updated as next state, or-ed.
    uint8_t m_Flags = 0;
    int32_t m_CurrentCode = kStateCodeIdle;
    int32_t m_NextCode = kStateCodeIdle;
    // Per motion set, the three-slot state-machine playable (current, next and interrupted pose); each slot
    // a state mixer of one clip playable per leaf and a pose playable last. Set by the controller playable.
    AnimationPlayable* const* m_Playables = nullptr;
    uint32_t m_PlayableCount = 0;
    // The last state updated gave its pose input weight 1.
    bool m_PreviousValuesActive = false;
    // This step interrupted a running transition.
    bool m_Interrupted = false;
    bool m_ClipsAssigned = false;
};

// Per motion set, the blend-tree input, leaf list and scratch.
struct BlendTreeWorkspaceSet
{
    uint32_t m_Count = 0;
    BlendTreeInput** m_Inputs = nullptr;
    BlendTreeLeafOutputList** m_LeafOutputs = nullptr;
    BlendTreeScratch** m_Scratches = nullptr;
};

struct StateMachineWorkspace
{
    BlendTreeWorkspaceSet m_BlendTrees;
    const ValueArrayConstant* m_ValuesConstant = nullptr;
    // The controller's trigger-reset flags, one per bool-group value of the parameters (null: none).
    uint8_t* m_TriggerResetFlags = nullptr;
    uint32_t m_TriggerResetCount = 0;
    // The largest node count of the machine's blend trees.
    uint32_t m_MaxBlendTreeNodeCount = 0;
};

// The blend tree the state plays in the motion set; null when it plays none there.
const BlendTreeConstant* GetStateBlendTree(const StateConstant& state, uint32_t motionSet);
// The largest node count of any blend tree of any state of the machine over all its motion sets.
uint32_t GetLargestBlendTreeNodeCount(const StateMachineConstant& constant);

// One blend-tree workspace per motion set, leaf lists and scratch of `nodeCount`; the value-array
// constant and flags as given. Null when the allocator fails; destroy accepts null.
StateMachineWorkspace* CreateStateMachineWorkspace(const StateMachineConstant& constant, uint32_t nodeCount,
                                                   const ValueArrayConstant* valuesConstant, uint8_t* triggerResetFlags,
                                                   uint32_t triggerResetCount, memory::Allocator& allocator);
void DestroyStateMachineWorkspace(StateMachineWorkspace* workspace, memory::Allocator& allocator);
// Zeroed, both codes idle.
StateMachineOutput* CreateStateMachineOutput(memory::Allocator& allocator);
void DestroyStateMachineOutput(StateMachineOutput* output, memory::Allocator& allocator);
} // namespace kinetra
