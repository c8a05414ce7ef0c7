#pragma once

#include <cstdint>

#include "Runtime/Animation/AnimationPlayable.h"
#include "Runtime/Animation/Kinetra/StateMachineWorkspace.h"

class AnimationLayerMixerPlayable;
class RuntimeAnimatorController;
struct AnimatorStateInfo;
namespace kinetra
{
struct ControllerConstant;
struct ControllerInput;
struct ControllerMemory;
struct ControllerWorkspace;
} // namespace kinetra

// Runs a controller: owns the evaluation data made from its constant (parameters and state-machine state)
// and an internal tree (a layer mixer over one three-slot mixer per layer: the current state's mixer, the
// next state's and a pose; each state mixer one clip playable per motion slot and a pose last), advances
// the state machines each frame, which assign clips and weights in that tree, and answers the parameter,
// layer and state operations the animator's scripts call.
class AnimatorControllerPlayable final : public AnimationPlayable, public kinetra::IStateMachineBehaviourSender
{
public:
    // Status codes of the parameter operations, or-ed by callers that ask several playables.
    enum ParameterResult : int32_t
    {
        kParameterDone = 1,
        kParameterWrongType = 2,
        kParameterNotFound = 4,
        kParameterInvalid = 8,
        kParameterCurveDriven = 16,
    };

    AnimatorControllerPlayable();
    ~AnimatorControllerPlayable() override;

    const char* GetTypeName() const override { return "AnimatorControllerPlayable"; }
    void SetController(RuntimeAnimatorController* controller);
    RuntimeAnimatorController* GetController() const { return m_Controller; }
    // The controller memory exists.
    bool IsValid() const override { return m_Memory != nullptr; }

    int32_t GetFloat(uint32_t id, float& value) const;
    int32_t SetFloat(uint32_t id, float value);
    int32_t GetInteger(uint32_t id, int32_t& value) const;
    int32_t SetInteger(uint32_t id, int32_t value);
    int32_t GetBool(uint32_t id, bool& value) const;
    int32_t SetBool(uint32_t id, bool value);
    int32_t ResetTrigger(uint32_t id) { return SetBool(id, false); }
    int32_t SetTrigger(uint32_t id) { return SetBool(id, true); }

    bool ValidateLayerIndex(int32_t layer) const;
    int32_t GetLayerCount() const;
    // which: 0 the current state, 1 the next (only in a transition), 2 the interrupted one.
    bool GetStateInfo(int32_t layer, int32_t which, AnimatorStateInfo& info) const;
    // The first layer playing its own machine's motion set 0 that has the state; false when none.
    bool FindState(uint32_t stateHash, int32_t& layer, int32_t& state) const;
    bool ValidateGotoState(int32_t& layer, uint32_t& stateHash) const;
    // A time of minus infinity means none was given: a request for the state already playing is then dropped.
    void GotoState(int32_t layer, uint32_t stateHash, bool fixedTime, float time, float transitionDuration,
                   float transitionOffset);
    void Play(int32_t layer, uint32_t stateHash, float normalizedTime)
    {
        GotoState(layer, stateHash, false, normalizedTime, 0.0f, 0.0f);
    }

    // The layer mixer at input 0, null while the tree is empty.
    AnimationLayerMixerPlayable* GetLayerMixer() const;
    const kinetra::ControllerMemory* GetMemory() const { return m_Memory; }
    // The controller memory (parameters and state-machine state) in one block from the allocator, to be
    // handed back later; null when not valid or the allocator fails.
    kinetra::ControllerMemory* CopyMemoryOut(kinetra::memory::Allocator& allocator) const;
    // Takes back a copy of this controller's memory: over the block of an earlier copy when it fits, else in
    // a new block. The next prepare is then skipped, so that the frame plays the restored state. False, and
    // nothing changes, when not valid or the copy has another shape than the controller's memory.
    bool CopyMemoryBack(const kinetra::ControllerMemory& copy);
    bool IsNextPrepareSkipped() const { return m_SkipNextPrepare; }

    bool CanRunInJob() const override { return m_JobSafe; }
    // The internal clip playables keep the states the state machines give them.
    void SetPlayState(int32_t state) override { StorePlayState(state); }
    void PrepareFrame(const DirectorFrameData& frameData) override;
    void ProcessAnimation(const AnimationEvaluationConstant& constant, const AnimationEvaluationInput& input,
                          AnimationNodeState& output) override;
    void StorePose(AnimationNodeState& output, const AnimationNodeState& state) override;
    void CollectControllerPlayables(dynamic_array<AnimationPlayable*>& controllers) override;
    void CollectAnimationClips(dynamic_array<AnimationClip*>& clips) override;
    void DeallocateMemory() override;
    void AddObjectUsers(dynamic_array<Object*>& users) override;
    Object* GetSourceObject() const override;
    void OnDestroy() override;

    // One instance per behaviour of the controller for the owner (a clone, unless its script is shared
    // between animators); true when any exists.
    bool SetupStateMachineBehaviours(Object* owner) override;
    void ReleaseStateMachineBehaviours() override;
    bool HasBehaviours() const override { return !m_Behaviours.empty(); }
    // The message (1 enter, 2 exit, 4 update, 8 move, 16 IK; 32 and 64 the state machine's enter and exit) to
    // the behaviours of the state on the layer, or of the state machine with the path hash. True when a call
    // completed without raising an exception.
    bool SendStateMessage(const AnimatorStateInfo& info, int32_t layer, int32_t message);
    // For every layer, the messages of `mask` its state machine's last step left in the current and next
    // state codes (a state that was left is the exit state, and the current one the next). Stops once the
    // memory goes (a behaviour unbound the animator). True when a call completed without an exception.
    bool SendStateMessages(int32_t mask);
    // After the frame whose step started the states (and whose messages said so), later steps play them.
    void EndFirstFrame();
    void SendStateMachineMessage(uint32_t fullPathID, bool entry, int32_t layer, int32_t message) override;

protected:
    ScriptingClass* GetAnimationScriptingClass() const override;

private:
    void Rebuild();
    void ReleaseEvaluationData();
    void DestroyInternalTree();
    void BuildInternalTree();
    void EvaluateStateMachines(float deltaTime);
    // The value slot of a parameter, or the status that stops an accessor.
    int32_t FindParameter(uint32_t id, uint32_t& type, uint32_t& index) const;
    // FindParameter, then the type (a bool or a trigger when `wantBool`) and, for a write, no curve driving it.
    int32_t FindTypedParameter(uint32_t id, bool wantBool, uint32_t wantType, uint32_t& index, bool forWriting) const;
    bool IsCurveDriven(uint32_t id) const;
    // The behaviours of the key in order; `info` null for a state machine's messages.
    bool SendBehaviourMessages(uint32_t keyID, int32_t layer, int32_t message, const AnimatorStateInfo* info,
                               uint32_t pathHash);

    RuntimeAnimatorController* m_Controller = nullptr;
    const kinetra::ControllerConstant* m_Constant = nullptr;
    kinetra::ControllerWorkspace* m_Workspace = nullptr;
    kinetra::ControllerMemory* m_Memory = nullptr;
    // A memory taken back from a copy is one block of this size, freed whole.
    size_t m_MemoryBlockSize = 0;
    bool m_MemoryIsBlock = false;
    bool m_SkipNextPrepare = false;
    kinetra::ControllerInput* m_Input = nullptr;
    // The controller's clips by clip index, for the state machines.
    dynamic_array<AnimationClip*> m_Clips{kMemDynamicArray};
    kinetra::StateMachineClipTable m_ClipTable;
    // Per state machine, its layers' three-slot mixers by motion set.
    dynamic_array<dynamic_array<AnimationPlayable*>*> m_StateMachinePlayables{kMemDynamicArray};
    dynamic_array<float> m_MotionSetWeights{kMemDynamicArray};
    // Instance identifiers of the behaviours made for the owner (0 for a clone of another type).
    dynamic_array<int32_t> m_Behaviours{kMemDynamicArray};
    Object* m_Owner = nullptr;
    bool m_JobSafe = true;
};
