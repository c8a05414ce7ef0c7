#pragma once

#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationClipBindingConstant.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/AnimatorStateTestSupport.h"
#include "Runtime/Animation/Kinetra/StateMachineConstant.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Tools/Serialize/AnimationClipWriter.h"
#include "Tools/Serialize/AnimatorControllerWriter.h"

// Three states of one layer: "Idle" (clip 0, looping) goes to "Move" on the trigger "Go"; "Move" blends
// clips 1, 2 and 3 at thresholds 0, 1 and 2 by "Speed" and, looping, leaves for "Stop" (clip 0) at exit
// time 0.75; "Stop" returns to "Idle" when the bool "Rest" is set. Every clip lasts one second.
// A loaded clip of one second holding one constant curve (0), bound to the Animator parameter `parameter`.
inline AnimationClip* MakeAnimatorParameterClip(const char* parameter)
{
    AnimationClipRecord record;
    record.muscleClipSize = 4096;
    record.muscleClip.stopTime = 1.0f;
    record.muscleClip.clip.denseFrameCount = 1;
    record.muscleClip.clip.denseCurveCount = 1;
    record.muscleClip.clip.denseSampleRate = 1.0f;
    record.muscleClip.clip.denseSamples = {0.0f};
    GenericBindingRecord binding;
    binding.attribute = AnimatorNameHash(parameter);
    binding.classID = kAnimatorClassID;
    record.genericBindings = {binding};
    dynamic_array<uint8_t> bytes(kMemTest);
    WriteAnimationClip(record, false, bytes);
    auto* clip =
        static_cast<AnimationClip*>(Object::Produce(&TypeOf::AnimationClip, 0, kMemTest, kCreateObjectDefault));
    ReadObjectBytes(*clip, bytes);
    clip->AwakeFromLoad(0);
    return clip;
}

inline AnimatorControllerDescription ThreeStateController(std::vector<SerializedReference> clips)
{
    AnimatorControllerDescription description;
    description.name = "ThreeStates";
    description.parameters = {{"Speed", kinetra::kFloatType, 0.0f, 0, false},
                              {"Go", kinetra::kTriggerType, 0.0f, 0, false},
                              {"Rest", kinetra::kBoolType, 0.0f, 0, false}};
    AnimatorStateDescription idle = DescribedAnimatorState("Idle", {0});
    idle.loop = true;
    idle.durations = {1.0f};
    AnimatorTransitionDescription go;
    go.destination = "Move";
    go.conditions = {{kinetra::kConditionModeIf, "Go", 0.0f}};
    go.duration = 0.25f;
    idle.transitions = {go};
    AnimatorStateDescription move = DescribedAnimatorState("Move", {1, 2, 3}, {0.0f, 1.0f, 2.0f}, "Speed");
    move.loop = true;
    move.durations = {1.0f, 1.0f, 1.0f};
    AnimatorTransitionDescription stop;
    stop.destination = "Stop";
    stop.hasExitTime = true;
    stop.exitTime = 0.75f;
    stop.duration = 0.0f;
    move.transitions = {stop};
    AnimatorStateDescription halt = DescribedAnimatorState("Stop", {0});
    halt.durations = {1.0f};
    AnimatorTransitionDescription rest;
    rest.destination = "Idle";
    rest.conditions = {{kinetra::kConditionModeIf, "Rest", 0.0f}};
    halt.transitions = {rest};
    AnimatorLayerDescription base;
    base.name = "Base Layer";
    base.defaultWeight = 1.0f;
    base.states = {idle, move, halt};
    description.layers = {base};
    description.clips = std::move(clips);
    return description;
}

// An AnimatorController read from a description and awoken, destroyed with the object unless taken.
class LoadedController
{
public:
    explicit LoadedController(const AnimatorControllerDescription& description)
    {
        EnsureAllTypesInitialized();
        m_Controller = static_cast<AnimatorController*>(
            Object::Produce(&TypeOf::AnimatorController, 0, kMemTest, kCreateObjectDefault));
        dynamic_array<uint8_t> bytes(kMemTest);
        WriteAnimatorController(description, false, bytes);
        ReadObjectBytes(*m_Controller, bytes);
        m_Controller->AwakeFromLoad(0);
    }
    ~LoadedController()
    {
        if (m_Controller != nullptr)
            DestroyAndFreeObject(m_Controller);
    }
    LoadedController(const LoadedController&) = delete;
    LoadedController& operator=(const LoadedController&) = delete;

    AnimatorController& operator*() const { return *m_Controller; }
    AnimatorController* operator->() const { return m_Controller; }
    const kinetra::ControllerConstant& Constant() const { return *m_Controller->GetControllerConstant(); }
    // The object goes now; the fixture forgets it.
    void Destroy()
    {
        DestroyAndFreeObject(m_Controller);
        m_Controller = nullptr;
    }

private:
    AnimatorController* m_Controller = nullptr;
};
