#pragma once

#include <array>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationClipPlayable.h"
#include "Runtime/Animation/AnimationMixerPlayable.h"
#include "Runtime/Animation/AnimationPosePlayable.h"
#include "Runtime/Animation/ControllerFixtureTestSupport.h"
#include "Runtime/Animation/Kinetra/ControllerWorkspace.h"
#include "Runtime/Animation/Kinetra/EvaluationMemory.h"
#include "Runtime/Animation/Kinetra/StateMachineEvaluation.h"
#include "Tools/Serialize/AnimationClipWriter.h"

// A behaviour sender that stays valid and has no behaviours unless told, and writes down the selector
// messages it is sent.
class RecordingBehaviourSender final : public kinetra::IStateMachineBehaviourSender
{
public:
    bool IsValid() const override { return valid; }
    bool HasBehaviours() const override { return behaviours; }
    void SendStateMachineMessage(uint32_t fullPathID, bool, int32_t, int32_t message) override
    {
        messages.push_back({fullPathID, message});
    }

    struct Message
    {
        uint32_t fullPathID;
        int32_t message;
    };
    bool valid = true;
    bool behaviours = false;
    std::vector<Message> messages;
};

// The first layer of a described controller run by its state machine over the playables a controller
// builds for it: a three-slot mixer of two state mixers (one clip playable per leaf slot, a pose last) and a
// pose, and clips of one second. Each Step evaluates the machine and then clears the triggers it used, as
// the controller does after all its machines.
class StateMachineRig
{
public:
    static constexpr int kClipSlots = 3;

    explicit StateMachineRig(const AnimatorControllerDescription& description) : m_Controller(description)
    {
        AnimationClipRecord record;
        record.muscleClipSize = 4096;
        record.muscleClip.stopTime = 1.0f;
        dynamic_array<uint8_t> bytes(kMemTest);
        WriteAnimationClip(record, false, bytes);
        for (AnimationClip& clip : m_Clips)
        {
            ReadObjectBytes(clip, bytes);
            clip.AwakeFromLoad(0);
        }
        for (size_t i = 0; i < m_Clips.size(); ++i)
            m_ClipPointers[i] = &m_Clips[i];
        m_Table.m_Clips = m_ClipPointers.data();
        m_Table.m_Count = uint32_t(m_ClipPointers.size());

        const kinetra::ControllerConstant& constant = m_Controller.Constant();
        m_Memory = kinetra::CreateControllerMemory(constant, m_Heap);
        m_Workspace = kinetra::CreateControllerWorkspace(constant, m_Heap);
        m_ControllerInput = kinetra::CreateControllerInput(constant, m_Heap);

        m_Machine = Make<AnimationMixerPlayable>();
        for (int slot = 0; slot < 2; ++slot)
        {
            AnimationMixerPlayable* mixer = Make<AnimationMixerPlayable>();
            for (int i = 0; i < kClipSlots; ++i)
                Connect(Make<AnimationClipPlayable>(), mixer, 0.0f);
            Connect(Make<AnimationPosePlayable>(), mixer, 0.0f);
            Connect(mixer, m_Machine, slot == 0 ? 1.0f : 0.0f);
        }
        Connect(Make<AnimationPosePlayable>(), m_Machine, 0.0f);
        Output().m_Playables = &m_Machine;
        Output().m_PlayableCount = 1;

        m_Input.m_ClipTable = &m_Table;
        m_Input.m_Values = m_Memory->m_Values.Get();
        m_Input.m_MotionSetWeights = &m_MotionSetWeight;
        m_Input.m_PendingStart = &m_ControllerInput->m_PendingStarts[0];
        m_Input.m_BehaviourSender = &sender;
        m_Input.m_EvaluationMode = 2;
    }
    ~StateMachineRig()
    {
        for (Playable* playable : m_Playables)
        {
            playable->OnDestroy();
            VantoDelete(playable, kMemDirector);
        }
        kinetra::DestroyControllerInput(m_ControllerInput, m_Heap);
        kinetra::DestroyControllerWorkspace(m_Workspace, m_Heap);
        kinetra::DestroyControllerMemory(m_Memory, m_Heap);
    }
    StateMachineRig(const StateMachineRig&) = delete;
    StateMachineRig& operator=(const StateMachineRig&) = delete;

    void Step(float deltaTime)
    {
        m_Input.m_DeltaTime = deltaTime;
        kinetra::EvaluateStateMachine(Machine(), m_Input, Output(), Memory(), Workspace());
        kinetra::ClearMarkedTriggers(*m_Workspace, *m_Memory->m_Values);
    }

    const kinetra::StateMachineConstant& Machine() const { return *m_Controller.Constant().m_StateMachineArray[0]; }
    kinetra::StateMachineMemory& Memory() const { return *m_Memory->m_StateMachineMemory[0]; }
    kinetra::StateMachineWorkspace& Workspace() const { return *m_Workspace->m_StateMachineWorkspaces[0]; }
    kinetra::StateMachineOutput& Output() const { return *m_Workspace->m_StateMachineOutputs[0]; }
    kinetra::StateMachineInput& Input() { return m_Input; }
    kinetra::ControllerWorkspace& ControllerWorkspace() const { return *m_Workspace; }
    kinetra::PendingStateStart& PendingStart() const { return m_ControllerInput->m_PendingStarts[0]; }
    AnimationPlayable& StateMachinePlayable() const { return *m_Machine; }
    AnimationPlayable* Slot(int slot) const { return dynamic_cast<AnimationPlayable*>(m_Machine->GetInput(slot)); }
    AnimationClipPlayable* ClipIn(int slot, int input) const
    {
        AnimationPlayable* mixer = Slot(slot);
        return mixer != nullptr ? dynamic_cast<AnimationClipPlayable*>(mixer->GetInput(input)) : nullptr;
    }
    AnimationClip* Clip(int index) { return &m_Clips[size_t(index)]; }

    // A parameter of the controller by name, in its group.
    bool& Bool(const char* name) const { return m_Memory->m_Values->m_BoolValues[Index(name)]; }
    float& Float(const char* name) const { return m_Memory->m_Values->m_FloatValues[Index(name)]; }
    uint32_t StateIndex(const char* name) const
    {
        return uint32_t(kinetra::FindStateById(Machine(), AnimatorNameHash(name)));
    }

    RecordingBehaviourSender sender;

private:
    uint32_t Index(const char* name) const
    {
        const kinetra::ValueArrayConstant& values = *m_Controller.Constant().m_Values;
        return values.m_ValueArray[kinetra::FindValueIndex(values, AnimatorNameHash(name))].m_Index;
    }
    template <typename T> T* Make()
    {
        T* playable = VANTO_NEW(T, kMemDirector)();
        m_Playables.push_back(playable);
        return playable;
    }
    static void Connect(AnimationPlayable* source, AnimationPlayable* target, float weight)
    {
        static_cast<void>(ConnectAnimationPlayables(source, target, 0, -1));
        target->SetInputWeight(target->GetInputCount() - 1, weight);
    }

    LoadedController m_Controller;
    std::array<AnimationClip, 4> m_Clips{AnimationClip(kMemTest), AnimationClip(kMemTest), AnimationClip(kMemTest),
                                         AnimationClip(kMemTest)};
    std::array<AnimationClip*, 4> m_ClipPointers{};
    kinetra::StateMachineClipTable m_Table;
    kinetra::memory::KinetraAllocator m_Heap{kMemTest};
    kinetra::ControllerMemory* m_Memory = nullptr;
    kinetra::ControllerWorkspace* m_Workspace = nullptr;
    kinetra::ControllerInput* m_ControllerInput = nullptr;
    std::vector<Playable*> m_Playables;
    AnimationPlayable* m_Machine = nullptr;
    float m_MotionSetWeight = 1.0f;
    kinetra::StateMachineInput m_Input;
};
