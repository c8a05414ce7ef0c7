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

    bool CanRunInJob() const override { return m_JobSafe; }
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

    // Behaviours come with the animator's behaviour messages; until then a controller has none.
    bool HasBehaviours() const override { return false; }
    void SendStateMachineMessage(uint32_t, bool, int32_t, int32_t) override {}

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
    bool IsCurveDriven(uint32_t id) const;

    RuntimeAnimatorController* m_Controller = nullptr;
    const kinetra::ControllerConstant* m_Constant = nullptr;
    kinetra::ControllerWorkspace* m_Workspace = nullptr;
    kinetra::ControllerMemory* m_Memory = nullptr;
    kinetra::ControllerInput* m_Input = nullptr;
    // The controller's clips by clip index, for the state machines.
    dynamic_array<AnimationClip*> m_Clips{kMemDynamicArray};
    kinetra::StateMachineClipTable m_ClipTable;
    // Per state machine, its layers' three-slot mixers by motion set.
    dynamic_array<dynamic_array<AnimationPlayable*>*> m_StateMachinePlayables{kMemDynamicArray};
    dynamic_array<float> m_MotionSetWeights{kMemDynamicArray};
    bool m_JobSafe = true;
};
