// Reads the input's bytes as a stored AnimatorController (through the stream reader, or the byte-swapping one
// when bit 0 of the first byte is set), awakes it, makes its memory, workspaces and input, and steps every state
// machine as the controller playable does: ten steps with the parameters changed before each (the later input
// bytes, then not-a-number and infinities), a requested change to each state in turn, and the triggers cleared
// after all machines. Each motion set gets the three-slot tree a controller builds for a layer (two state
// mixers of one clip playable per node of the largest blend tree and a pose, then a pose), without clips.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <vector>

#include "Fuzz/FuzzEngine.h"
#include "Runtime/Animation/AnimationClipPlayable.h"
#include "Runtime/Animation/AnimationMixerPlayable.h"
#include "Runtime/Animation/AnimationPosePlayable.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/Kinetra/ControllerConstant.h"
#include "Runtime/Animation/Kinetra/ControllerWorkspace.h"
#include "Runtime/Animation/Kinetra/EvaluationMemory.h"
#include "Runtime/Animation/Kinetra/StateMachineEvaluation.h"
#include "Runtime/Animation/Kinetra/StateMachineWorkspace.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/StreamReader.h"
#include "Runtime/Serialize/SwappedStreamReader.h"

namespace
{
constexpr size_t kInputHeaderSize = 1;
constexpr int kSteps = 10;

// Stays valid; says it has behaviours on alternate steps so the selector messages go out too.
class FuzzBehaviourSender final : public kinetra::IStateMachineBehaviourSender
{
public:
    bool IsValid() const override { return true; }
    bool HasBehaviours() const override { return behaviours; }
    void SendStateMachineMessage(uint32_t, bool, int32_t, int32_t) override {}
    bool behaviours = false;
};

// The layer trees of one state machine, one per motion set, freed with it.
class LayerTrees
{
public:
    LayerTrees(const kinetra::StateMachineConstant& machine, uint32_t motionSets)
    {
        // Damaged node counts are bounded by the stored arrays; a few hundred inputs is plenty for the steps.
        const int32_t clipInputs = int32_t(std::min<uint32_t>(kinetra::GetLargestBlendTreeNodeCount(machine), 256));
        for (uint32_t set = 0; set < motionSets; ++set)
        {
            AnimationPlayable* root = Make<AnimationMixerPlayable>();
            for (int slot = 0; slot < 2; ++slot)
            {
                AnimationPlayable* mixer = Make<AnimationMixerPlayable>();
                for (int32_t i = 0; i < clipInputs; ++i)
                    Connect(Make<AnimationClipPlayable>(), mixer);
                Connect(Make<AnimationPosePlayable>(), mixer);
                Connect(mixer, root);
            }
            Connect(Make<AnimationPosePlayable>(), root);
            m_Roots.push_back(root);
        }
    }
    ~LayerTrees()
    {
        for (Playable* playable : m_Playables)
        {
            playable->OnDestroy();
            VantoDelete(playable, kMemDirector);
        }
    }
    LayerTrees(const LayerTrees&) = delete;
    LayerTrees& operator=(const LayerTrees&) = delete;

    void Describe(kinetra::StateMachineOutput& output) const
    {
        output.m_Playables = m_Roots.data();
        output.m_PlayableCount = uint32_t(m_Roots.size());
    }

private:
    template <typename T> T* Make()
    {
        T* playable = VANTO_NEW(T, kMemDirector)();
        m_Playables.push_back(playable);
        return playable;
    }
    static void Connect(AnimationPlayable* source, AnimationPlayable* target)
    {
        static_cast<void>(ConnectAnimationPlayables(source, target, 0, -1));
    }

    std::vector<Playable*> m_Playables;
    std::vector<AnimationPlayable*> m_Roots;
};

// Parameter values for one step: bytes of the input while they last, then values no script should set.
void ChangeParameters(kinetra::ValueArray& values, int step, const uint8_t* data, size_t size, size_t& cursor)
{
    static const float kOdd[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                 -std::numeric_limits<float>::infinity(), 1e30f, -0.0f};
    for (uint32_t i = 0; i < values.m_FloatCount; ++i)
    {
        float value = kOdd[size_t(step + int(i)) % std::size(kOdd)];
        if (cursor + sizeof(float) <= size)
        {
            std::memcpy(&value, data + cursor, sizeof(float));
            cursor += sizeof(float);
        }
        values.m_FloatValues[i] = value;
    }
    for (uint32_t i = 0; i < values.m_IntCount; ++i)
        values.m_IntValues[i] = cursor < size ? int32_t(data[cursor++]) - 128 : step;
    for (uint32_t i = 0; i < values.m_BoolCount; ++i)
        values.m_BoolValues[i] = cursor < size ? (data[cursor++] & 1) != 0 : ((step + int(i)) & 1) != 0;
}

void StepMachines(const kinetra::ControllerConstant& constant, const uint8_t* data, size_t size)
{
    kinetra::memory::KinetraAllocator heap(kMemAnimation);
    kinetra::ControllerMemory* memory = kinetra::CreateControllerMemory(constant, heap);
    kinetra::ControllerWorkspace* workspace = kinetra::CreateControllerWorkspace(constant, heap);
    kinetra::ControllerInput* input = kinetra::CreateControllerInput(constant, heap);
    if (memory != nullptr && workspace != nullptr && input != nullptr && !memory->m_Values.IsNull())
    {
        std::vector<std::unique_ptr<LayerTrees>> trees;
        for (uint32_t m = 0; m < constant.m_StateMachineCount && m < memory->m_StateMachineCount; ++m)
        {
            trees.push_back(std::make_unique<LayerTrees>(*constant.m_StateMachineArray[m],
                                                         memory->m_StateMachineMemory[m]->m_MotionSetCount));
            trees.back()->Describe(*workspace->m_StateMachineOutputs[m]);
        }
        FuzzBehaviourSender sender;
        kinetra::StateMachineClipTable noClips;
        size_t cursor = 0;
        for (int step = 0; step < kSteps; ++step)
        {
            ChangeParameters(*memory->m_Values, step, data, size, cursor);
            sender.behaviours = (step & 1) != 0;
            for (uint32_t m = 0; m < constant.m_StateMachineCount && m < memory->m_StateMachineCount; ++m)
            {
                const kinetra::StateMachineConstant& machine = *constant.m_StateMachineArray[m];
                kinetra::StateMachineMemory& machineMemory = *memory->m_StateMachineMemory[m];
                std::vector<float> motionSetWeights(std::max<uint32_t>(machineMemory.m_MotionSetCount, 1), 1.0f);
                kinetra::PendingStateStart* pending = m < input->m_LayerCount ? &input->m_PendingStarts[m] : nullptr;
                if (pending != nullptr && step >= kSteps / 2 && machine.m_StateCount != 0)
                {
                    pending->m_StateID =
                        machine.m_StateConstantArray[uint32_t(step) % machine.m_StateCount]->m_FullPathID;
                    pending->m_TransitionDuration = step == kSteps - 1 ? 0.0f : 0.5f;
                    machineMemory.m_ActiveGotoState = true;
                }
                kinetra::StateMachineInput stepInput;
                stepInput.m_DeltaTime = step == 3 ? 0.0f : 0.1f;
                stepInput.m_ClipTable = &noClips;
                stepInput.m_Speed = step == 7 ? -1.0f : 1.0f;
                stepInput.m_Values = memory->m_Values.Get();
                stepInput.m_MotionSetWeights = motionSetWeights.data();
                stepInput.m_PendingStart = pending;
                stepInput.m_EvaluationMode = step == 0 ? 1 : 2;
                stepInput.m_BehaviourSender = &sender;
                kinetra::EvaluateStateMachine(machine, stepInput, *workspace->m_StateMachineOutputs[m], machineMemory,
                                              *workspace->m_StateMachineWorkspaces[m]);
            }
            kinetra::ClearMarkedTriggers(*workspace, *memory->m_Values);
        }
    }
    kinetra::DestroyControllerInput(input, heap);
    kinetra::DestroyControllerWorkspace(workspace, heap);
    kinetra::DestroyControllerMemory(memory, heap);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < kInputHeaderSize)
        return 0;
    auto* controller = static_cast<AnimatorController*>(
        Object::Produce(&TypeOf::AnimatorController, 0, kMemBaseObject, kCreateObjectDefault));
    if (controller == nullptr)
        return 0;
    dynamic_array<uint8_t> bytes(kMemSerialization);
    bytes.assign(data + kInputHeaderSize, data + size);
    MemoryCacheReader cache(bytes);
    if ((data[0] & 1) != 0)
    {
        SwappedStreamReader reader(0x301, kMemSerialization);
        reader.GetCachedReader().InitRead(cache, 0, bytes.size());
        controller->TransferSwappedRead(reader);
    }
    else
    {
        StreamReader reader(0x101, kMemSerialization);
        reader.GetCachedReader().InitRead(cache, 0, bytes.size());
        controller->TransferRead(reader);
    }
    controller->AwakeFromLoad(0);
    // The parameters come from the tail of the input, so mutations there change the steps, not the controller.
    if (const kinetra::ControllerConstant* constant = controller->GetControllerConstant())
        StepMachines(*constant, data + size / 2, size - size / 2);
    DestroyAndFreeObject(controller);
    return 0;
}
