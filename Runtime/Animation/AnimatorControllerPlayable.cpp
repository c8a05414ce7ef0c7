/*
 * Plays an animator controller as one node of a playable graph. Setting a controller builds its
 * evaluation memory and an internal tree: a layer mixer, one machine mixer per layer, two state
 * mixers and a pose under that, then clips. PrepareFrame steps the state machines and sets layer
 * weights; ProcessAnimation then evaluates the tree and feeds curve-driven parameters back into
 * memory. Parameter setters and GotoState write into memory or pending input, which the next step
 * reads. Script behaviours can unbind the controller in the middle of a call, so validity is
 * tested again after they may have run.
 */
#include "Runtime/Animation/AnimatorControllerPlayable.h"

#include <cmath>
#include <cstring>
#include <new>

#include "Runtime/Animation/AnimationClipPlayable.h"
#include "Runtime/Animation/AnimationLayerMixerPlayable.h"
#include "Runtime/Animation/AnimationMixerPlayable.h"
#include "Runtime/Animation/AnimationNodeState.h"
#include "Runtime/Animation/AnimationPosePlayable.h"
#include "Runtime/Animation/AnimationSetBindings.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/AnimatorInfo.h"
#include "Runtime/Animation/DirectorGraph.h"
#include "Runtime/Animation/Kinetra/AnimationClipSet.h"
#include "Runtime/Animation/Kinetra/BlendTreeConstant.h"
#include "Runtime/Animation/Kinetra/ControllerConstant.h"
#include "Runtime/Animation/Kinetra/ControllerWorkspace.h"
#include "Runtime/Animation/Kinetra/EvaluationMemory.h"
#include "Runtime/Animation/Kinetra/ModuleScriptingClasses.h"
#include "Runtime/Animation/Kinetra/StateMachineEvaluation.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"
#include "Runtime/Animation/Kinetra/ValueArrayConstant.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/ObjectUtility/ObjectCloning.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/NovaBehaviour.h"
#include "Runtime/Scripting/ScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"

namespace
{
// Nodes of the internal tree carry all three restrictions. The controller playable itself takes
// the first two in its constructor and leaves out the one on destruction.
constexpr uint32_t kInternalRestrictions =
    Playable::kRestrictInputs | Playable::kRestrictWeights | Playable::kRestrictDestroy;
// Marks a layer without a state machine. GotoState turns such a layer down silently, while another
// index out of range gets a warning.
constexpr uint32_t kNoStateMachine = 0xFFFFFFFFu;

// The node is built in memory from the given allocator, so it must be ended through DestroyTree
// with that same allocator and not with delete.
template <typename T, typename... Arguments>
T* NewInternalPlayable(kinetra::memory::Allocator& allocator, Arguments... arguments)
{
    void* memory = allocator.Allocate(sizeof(T), alignof(T));
    T* playable = new (memory) T(arguments...);
    playable->SetRestrictionFlags(kInternalRestrictions);
    return playable;
}

// An input index of -1 appends a new input, so the weight belongs to the last one. Inputs are
// therefore numbered in the order of the Attach calls.
void Attach(AnimationPlayable* source, AnimationPlayable* target, float weight)
{
    static_cast<void>(ConnectAnimationPlayables(source, target, 0, -1));
    target->SetInputWeight(target->GetInputCount() - 1, weight);
}

// The most leaves any state's tree of the motion set has: the clip playables its state mixers need.
uint32_t MotionSlotCount(const kinetra::StateMachineConstant& machine, uint32_t motionSet)
{
    // One mixer serves whichever state is active, so it is sized for the largest tree. Trees with
    // 1, 3 and 2 leaves give 3 slots, and a state without a tree counts as 0.
    uint32_t slots = 0;
    for (uint32_t s = 0; s < machine.m_StateCount; ++s)
    {
        const kinetra::BlendTreeConstant* tree =
            kinetra::GetStateBlendTree(*machine.m_StateConstantArray[s], motionSet);
        uint32_t leaves = 0;
        for (uint32_t n = 0; tree != nullptr && n < tree->m_NodeCount; ++n)
            leaves += tree->m_NodeArray[n]->IsLeaf() ? 1 : 0;
        slots = leaves > slots ? leaves : slots;
    }
    return slots;
}

// One state's mixer: a clip playable per motion slot (stopped, weightless) and a pose last.
AnimationMixerPlayable* BuildStateMixer(uint32_t slots, kinetra::memory::Allocator& allocator)
{
    auto* mixer = NewInternalPlayable<AnimationMixerPlayable>(allocator);
    for (uint32_t i = 0; i < slots; ++i)
    {
        auto* clip = NewInternalPlayable<AnimationClipPlayable>(allocator);
        clip->SetPlayState(0);
        Attach(clip, mixer, 0.0f);
    }
    Attach(NewInternalPlayable<AnimationPosePlayable>(allocator), mixer, 0.0f);
    return mixer;
}

constexpr uint32_t kClonedBehaviourHideFlags = 61;

// A behaviour whose script says it is shared is used by every animator as it is, never cloned.
bool IsSharedBetweenAnimators(const Object& behaviour)
{
    // Anything that cannot be shown to carry the attribute counts as not shared: an object that is
    // no script, a missing class or missing common classes. Set-up and release both ask this, so
    // what is cloned and what is destroyed follow the same rule.
    const auto* script = dynamic_cast<const NovaBehaviour*>(&behaviour);
    const CommonScriptingClasses* common = GetCommonScriptingClasses();
    ScriptingClass* klass = script != nullptr ? script->GetClass() : nullptr;
    return klass != nullptr && common != nullptr && common->sharedBetweenAnimatorsAttribute != nullptr &&
           ScriptingClassHasAttribute(klass, common->sharedBetweenAnimatorsAttribute);
}

// Each message is a single bit. A combination such as 1 + 4 = 5 matches no case and gives null,
// which SendBehaviourMessages reports as unknown.
const char* BehaviourMethodName(int32_t message)
{
    switch (message)
    {
    case 1:
        return "OnStateEnter";
    case 2:
        return "OnStateExit";
    case 4:
        return "OnStateUpdate";
    case 8:
        return "OnStateMove";
    case 16:
        return "OnStateIK";
    case 32:
        return "OnStateMachineEnter";
    case 64:
        return "OnStateMachineExit";
    default:
        return nullptr;
    }
}

void WarnInvalidLayer(int32_t layer, const RuntimeAnimatorController* controller)
{
    ReportLogMessage(Format("Invalid Layer Index '%d'", layer).c_str(), 0, "", __LINE__, kLogModeWarning,
                     controller != nullptr ? controller->GetInstanceID() : 0, 0, 0);
}

void WarnGotoState(const char* message, const RuntimeAnimatorController* controller)
{
    ReportLogMessage(message, 0, "", __LINE__, kLogModeWarning, controller != nullptr ? controller->GetInstanceID() : 0,
                     0, 0);
}
} // namespace

AnimatorControllerPlayable::AnimatorControllerPlayable()
{
    SetRestrictionFlags(kRestrictInputs | kRestrictWeights);
}

AnimatorControllerPlayable::~AnimatorControllerPlayable()
{
    // The tree goes first because its layer settings point into the controller's constant data and
    // the state machine tables point at its nodes.
    DestroyInternalTree();
    ReleaseEvaluationData();
}

void AnimatorControllerPlayable::SetController(RuntimeAnimatorController* controller)
{
    // The same pointer is ignored even if the asset's content has changed. PrepareFrame and
    // DeallocateMemory notice that case by comparing the compiled controller.
    if (controller == m_Controller)
        return;
    m_Controller = controller;
    Rebuild();
    const auto* asset = dynamic_cast<const AnimatorController*>(controller);
    // Stays false for a controller of another kind than AnimatorController, since the cast then
    // gives null.
    m_JobSafe = asset != nullptr && asset->IsMultiThreaded();
}

// Returns the playable to its unbuilt state. The compiled controller and the clips belong to the
// assets, so those pointers are dropped without freeing anything behind them.
void AnimatorControllerPlayable::ReleaseEvaluationData()
{
    kinetra::DestroyControllerInput(m_Input, m_Allocator);
    kinetra::DestroyControllerWorkspace(m_Workspace, m_Allocator);
    // The memory has two forms: the one CreateControllerMemory makes and the single block
    // CopyMemoryBack installs. Each must be released by its own function, so the flag has to be
    // kept in step with m_Memory.
    if (m_MemoryIsBlock)
        kinetra::DestroyMemoryBlob(m_Memory, m_Allocator);
    else
        kinetra::DestroyControllerMemory(m_Memory, m_Allocator);
    m_MemoryIsBlock = false;
    m_MemoryBlockSize = 0;
    m_SkipNextPrepare = false;
    m_Input = nullptr;
    m_Workspace = nullptr;
    m_Memory = nullptr;
    m_Constant = nullptr;
    // The tables themselves are owned here, but the playables they list belong to the internal
    // tree.
    for (dynamic_array<AnimationPlayable*>* table : m_StateMachinePlayables)
        VantoDelete(table, kMemDynamicArray);
    m_StateMachinePlayables.clear_dealloc();
    m_Clips.clear_dealloc();
}

void AnimatorControllerPlayable::DestroyInternalTree()
{
    // Bottom-up: each input's tree goes after it is cut loose.
    for (int32_t i = GetInputCount(); i-- > 0;)
    {
        AnimationPlayable* node = GetAnimationInput(i);
        // Cutting the link first leaves no input pointing at a freed node. The input slot itself
        // remains, and BuildInternalTree connects the next layer mixer to it.
        DisconnectAnimationPlayable(this, i);
        if (node == nullptr)
            continue;
        ReleaseTreeMemory(node);
        node->DestroyTree(m_Allocator);
    }
}

void AnimatorControllerPlayable::Rebuild()
{
    // Tears down before it looks at the controller, so calling this with a null controller is a
    // plain teardown. OnDestroy uses it that way.
    DestroyInternalTree();
    ReleaseEvaluationData();
    if (m_Controller == nullptr)
        return;
    m_Constant = m_Controller->GetControllerConstant();
    if (m_Constant == nullptr)
    {
        ReportLogMessage(Format("The Animator Controller (%s) you have used is not valid. Animations will not play",
                                m_Controller->GetName())
                             .c_str(),
                         0, "", __LINE__, kLogModeWarning, m_Controller->GetInstanceID(), 0, 0);
        return;
    }
    m_Workspace = kinetra::CreateControllerWorkspace(*m_Constant, m_Allocator);
    m_Memory = kinetra::CreateControllerMemory(*m_Constant, m_Allocator);
    m_Input = kinetra::CreateControllerInput(*m_Constant, m_Allocator);
    // A partly built set is released as a whole, which also clears m_Constant, and no tree is
    // built on it.
    if (m_Workspace == nullptr || m_Memory == nullptr || m_Input == nullptr)
    {
        ReleaseEvaluationData();
        return;
    }
    BuildInternalTree();
}

// Needs the constant, memory, workspace and input in place. The order inside matters too: the
// state machine tables are sized before layers enter their mixers in them, and the outputs receive
// the table addresses at the end.
void AnimatorControllerPlayable::BuildInternalTree()
{
    const auto* asset = dynamic_cast<const AnimatorController*>(m_Controller);
    const AnimationSetBindings* set = asset != nullptr ? asset->GetAnimationSet() : nullptr;
    const kinetra::AnimationClipSet* clipSet = set != nullptr ? set->clipSet : nullptr;
    for (uint32_t i = 0; clipSet != nullptr && i < clipSet->m_ClipCount; ++i)
        m_Clips.push_back(const_cast<AnimationClip*>(clipSet->m_Clips[i].m_Clip));
    // The address is taken after the last push_back, because growing the array would move it. Null
    // clips are kept, so a position in this table equals the clip's position in the set.
    m_ClipTable.m_Clips = m_Clips.data();
    m_ClipTable.m_Count = uint32_t(m_Clips.size());

    // Starts at 1 because EvaluateStateMachines writes entry 0 for each machine. Machines with 1
    // and 3 motion sets share one array of 3 weights.
    uint32_t largestMotionSetCount = 1;
    for (uint32_t m = 0; m < m_Constant->m_StateMachineCount; ++m)
    {
        const uint32_t count = m_Constant->m_StateMachineArray[m]->m_MotionSetCount;
        auto* table = VANTO_NEW(dynamic_array<AnimationPlayable*>, kMemDynamicArray)(kMemDynamicArray);
        // One entry per motion set, null until a layer using that set puts its mixer there.
        table->resize_initialized(count, nullptr);
        m_StateMachinePlayables.push_back(table);
        largestMotionSetCount = count > largestMotionSetCount ? count : largestMotionSetCount;
    }
    m_MotionSetWeights.resize_initialized(largestMotionSetCount, 0.0f);

    // Input 0, the slot an earlier tree emptied, or a new one the first time.
    auto* layers = NewInternalPlayable<AnimationLayerMixerPlayable>(m_Allocator, true);
    static_cast<void>(ConnectAnimationPlayables(layers, this, 0, GetInputCount() > 0 ? 0 : -1));
    SetInputWeight(0, 1.0f);
    // Layer i is the layer mixer's input i, whatever state machines the layers share.
    for (uint32_t i = 0; i < m_Constant->m_LayerCount; ++i)
    {
        const kinetra::LayerConstant& layer = *m_Constant->m_LayerArray[i];
        // A layer without a usable state machine still gets an empty mixer. Leaving it out would
        // shift the later layers and break the match between layer and input numbers.
        const bool playable = layer.m_StateMachineIndex < m_Constant->m_StateMachineCount;
        auto* machine = NewInternalPlayable<AnimationMixerPlayable>(m_Allocator);
        if (playable)
        {
            const kinetra::StateMachineConstant& constant = *m_Constant->m_StateMachineArray[layer.m_StateMachineIndex];
            const uint32_t slots = MotionSlotCount(constant, layer.m_StateMachineMotionSetIndex);
            // The machine mixer's inputs are two state mixers at 0 and 1 and a pose at 2. The
            // first starts with full weight and the others with none.
            Attach(BuildStateMixer(slots, m_Allocator), machine, 1.0f);
            Attach(BuildStateMixer(slots, m_Allocator), machine, 0.0f);
            Attach(NewInternalPlayable<AnimationPosePlayable>(m_Allocator), machine, 0.0f);
            dynamic_array<AnimationPlayable*>& table = *m_StateMachinePlayables[layer.m_StateMachineIndex];
            if (layer.m_StateMachineMotionSetIndex < table.size())
                table[layer.m_StateMachineMotionSetIndex] = machine;
        }
        // Layers above the base stay silent until EvaluateStateMachines works out their weights.
        Attach(machine, layers, i == 0 ? 1.0f : 0.0f);
        // Fetched after the layer is attached, as settings are addressed by input number. The
        // masks are pointers into the constant and the clip set, not copies, so they hold only as
        // long as those do.
        LayerSettings& settings = *layers->GetLayerSettings(int32_t(i));
        settings.humanMask = &layer.m_BodyMask;
        settings.valueMask =
            clipSet != nullptr && clipSet->m_LayerMasks != nullptr && int32_t(i) < clipSet->m_LayerCount
                ? clipSet->m_LayerMasks[i]
                : nullptr;
        settings.additive = layer.m_LayerBlendingMode == kinetra::kLayerBlendingAdditive;
    }
    for (uint32_t m = 0; m < m_Constant->m_StateMachineCount; ++m)
    {
        kinetra::StateMachineOutput& output = *m_Workspace->m_StateMachineOutputs[m];
        // The outputs keep raw addresses into the tables, so a table must not be resized until the
        // next rebuild.
        output.m_Playables = m_StateMachinePlayables[m]->data();
        output.m_PlayableCount = uint32_t(m_StateMachinePlayables[m]->size());
    }
}

AnimationLayerMixerPlayable* AnimatorControllerPlayable::GetLayerMixer() const
{
    // After a teardown the input slot exists but is empty, and casting its null gives null. An
    // input count above zero is therefore no proof that there is a tree.
    return GetInputCount() > 0 ? dynamic_cast<AnimationLayerMixerPlayable*>(GetInput(0)) : nullptr;
}

void AnimatorControllerPlayable::PrepareFrame(const DirectorFrameData& frameData)
{
    if (GetPlayState() != kPlayStatePlaying || !IsValid() || GetLayerMixer() == nullptr)
        return;
    // A controller whose compiled form changed is built again before it runs.
    if (m_Controller->GetControllerConstant() != m_Constant)
    {
        Rebuild();
        if (!IsValid())
            return;
    }
    // CopyMemoryBack sets this so that the state it restored is shown as it was, without being
    // stepped on by this frame's time. It holds for one call.
    if (m_SkipNextPrepare)
    {
        m_SkipNextPrepare = false;
        return;
    }
    const auto dt = static_cast<float>(frameData.time - frameData.previousTime);
    // The first step with time in it moves the marker from 0 to 1, and EndFirstFrame moves it on
    // to 2. Evaluations with a zero step leave it at 0.
    if (m_Memory->m_FirstEval == 0 && dt != 0.0f)
        m_Memory->m_FirstEval = 1;
    EvaluateStateMachines(dt);

    // The nearest controller above hears what this one needs; the bound keeps a broken graph's cycle from
    // spinning the walk.
    Playable* above = GetOutput(0);
    for (int hops = 0; above != nullptr && hops < 1024; above = above->GetOutput(0), ++hops)
    {
        if (auto* controller = dynamic_cast<AnimatorControllerPlayable*>(above))
        {
            // The needs are combined with OR, so a request the upper controller already has is not
            // lost.
            controller->SetPoseCaptureNeeded(controller->IsPoseCaptureNeeded() || IsPoseCaptureNeeded());
            controller->SetMemoryAllocationNeeded(controller->IsMemoryAllocationNeeded() || IsMemoryAllocationNeeded());
            break;
        }
        // A node with several outputs, or none, has no single way up, so the walk ends there.
        if (above->GetOutputCount() != 1)
            break;
    }
}

namespace
{
bool SameValueShape(const kinetra::ValueArray* a, const kinetra::ValueArray* b)
{
    return a != nullptr && b != nullptr && a->m_PositionCount == b->m_PositionCount &&
           a->m_QuaternionCount == b->m_QuaternionCount && a->m_ScaleCount == b->m_ScaleCount &&
           a->m_FloatCount == b->m_FloatCount && a->m_IntCount == b->m_IntCount && a->m_BoolCount == b->m_BoolCount;
}

// A copy of another controller's memory would send the state machines past their arrays.
bool SameMemoryShape(const kinetra::ControllerMemory& memory, const kinetra::ControllerMemory& copy)
{
    // The counts are compared first because the loop below indexes both memories with this
    // playable's count. The playable's own entries are used without a null check; those of the
    // copy are tested.
    if (copy.m_StateMachineCount != memory.m_StateMachineCount || copy.m_LayerCount != memory.m_LayerCount ||
        !SameValueShape(memory.m_Values.Get(), copy.m_Values.Get()))
        return false;
    if (copy.m_LayerCount != 0 && copy.m_LayerWeights.IsNull())
        return false;
    for (uint32_t i = 0; i < memory.m_StateMachineCount; ++i)
    {
        const kinetra::StateMachineMemory* mine = memory.m_StateMachineMemory[i].Get();
        const kinetra::StateMachineMemory* theirs = copy.m_StateMachineMemory[i].Get();
        if (theirs == nullptr || theirs->m_MotionSetCount != mine->m_MotionSetCount ||
            (theirs->m_MotionSetCount != 0 && theirs->m_MotionSetAutoWeightArray.IsNull()))
            return false;
    }
    return true;
}
} // namespace

kinetra::ControllerMemory* AnimatorControllerPlayable::CopyMemoryOut(kinetra::memory::Allocator& allocator) const
{
    // The caller owns the returned blob and has to release it with the allocator it passed in.
    return IsValid() ? kinetra::CopyMemoryBlob(*m_Memory, allocator) : nullptr;
}

// Replaces the evaluation memory with a copy taken earlier. The steps that can fail come before
// the current memory is touched, so a false result leaves the playable as it was.
bool AnimatorControllerPlayable::CopyMemoryBack(const kinetra::ControllerMemory& copy)
{
    // The null test must come before SameMemoryShape, which indexes the copy's state machine
    // array.
    if (!IsValid() || (copy.m_StateMachineCount != 0 && copy.m_StateMachineMemory.IsNull()) ||
        !SameMemoryShape(*m_Memory, copy))
        return false;
    // The blob's offsets are relative, so its bytes can go wherever they fit.
    kinetra::memory::KinetraAllocator temporary(kMemTempAlloc);
    kinetra::ControllerMemory* blob = kinetra::CopyMemoryBlob(copy, temporary);
    if (blob == nullptr)
        return false;
    const size_t size = kinetra::MemoryBlobSize(copy);
    // A block from an earlier call is used again when it is large enough: a copy of 400 bytes fits
    // a block of 512. Otherwise the new block is allocated before the old memory is released, so a
    // failed allocation loses nothing.
    if (!m_MemoryIsBlock || size > m_MemoryBlockSize)
    {
        void* block = m_Allocator.Allocate(size, 16);
        if (block == nullptr)
        {
            kinetra::DestroyMemoryBlob(blob, temporary);
            return false;
        }
        if (m_MemoryIsBlock)
            kinetra::DestroyMemoryBlob(m_Memory, m_Allocator);
        else
            kinetra::DestroyControllerMemory(m_Memory, m_Allocator);
        m_Memory = static_cast<kinetra::ControllerMemory*>(block);
        m_MemoryIsBlock = true;
        m_MemoryBlockSize = size;
    }
    std::memcpy(static_cast<void*>(m_Memory), blob, size);
    // Clears the rest of a reused block, in that example the last 112 bytes, so nothing of the
    // longer earlier copy remains.
    std::memset(reinterpret_cast<uint8_t*>(m_Memory) + size, 0, m_MemoryBlockSize - size);
    kinetra::DestroyMemoryBlob(blob, temporary);
    m_SkipNextPrepare = true;
    return true;
}

// Runs in two passes: first each state machine is stepped, then the layer weights are set from the
// results. The weights have to wait, since they use the automatic weights held in the state
// machine memories.
void AnimatorControllerPlayable::EvaluateStateMachines(float deltaTime)
{
    kinetra::ValueArray& values = *m_Memory->m_Values;
    // The flags are cleared before the machines run and acted on after the last one. A trigger is
    // thus reset once per step and not while other machines still have to read it.
    for (uint32_t i = 0; i < m_Workspace->m_TriggerResetCount; ++i)
        m_Workspace->m_TriggerResetFlags[i] = 0;
    for (uint32_t m = 0; m < m_Constant->m_StateMachineCount; ++m)
    {
        // Motion set 0 sets the time; a synchronised layer's set counts with the layer's weight when it
        // affects timing.
        int32_t ownLayer = -1;
        for (float& weight : m_MotionSetWeights)
            weight = 0.0f;
        // The array is shared by the machines, so it is zeroed for each. With a synchronised layer
        // on set 1 that affects timing at weight 0.5, and one on set 2 that does not, the result
        // is 1, 0.5, 0.
        m_MotionSetWeights[0] = 1.0f;
        for (uint32_t l = 0; l < m_Constant->m_LayerCount; ++l)
        {
            const kinetra::LayerConstant& layer = *m_Constant->m_LayerArray[l];
            if (layer.m_StateMachineIndex != m)
                continue;
            if (layer.m_StateMachineMotionSetIndex == 0)
            {
                // The first layer that uses motion set 0 speaks for the machine: its pending start
                // is the one read, and its number is passed on as the layer index.
                if (ownLayer < 0)
                    ownLayer = int32_t(l);
            }
            else if (layer.m_StateMachineMotionSetIndex < m_MotionSetWeights.size())
                m_MotionSetWeights[layer.m_StateMachineMotionSetIndex] =
                    layer.m_SyncedLayerAffectsTiming ? m_Memory->m_LayerWeights[l] : 0.0f;
        }
        kinetra::StateMachineInput input;
        input.m_DeltaTime = deltaTime;
        input.m_ClipOverrides = m_Input->m_ClipOverrides;
        input.m_ClipTable = &m_ClipTable;
        input.m_Speed = m_Input->m_Speed;
        input.m_Values = &values;
        input.m_MotionSetWeights = m_MotionSetWeights.data();
        input.m_PendingStart = ownLayer >= 0 ? &m_Input->m_PendingStarts[ownLayer] : nullptr;
        input.m_EvaluationMode = int32_t(m_Memory->m_FirstEval);
        input.m_BehaviourSender = this;
        input.m_LayerIndex = ownLayer >= 0 ? ownLayer : 0;
        kinetra::StateMachineOutput& output = *m_Workspace->m_StateMachineOutputs[m];
        kinetra::EvaluateStateMachine(*m_Constant->m_StateMachineArray[m], input, output,
                                      *m_Memory->m_StateMachineMemory[m], *m_Workspace->m_StateMachineWorkspaces[m]);
        // Needs add up over the machines. The pose request is cleared by StorePose once the pose
        // has been captured.
        SetPoseCaptureNeeded(IsPoseCaptureNeeded() || output.m_Interrupted);
        SetMemoryAllocationNeeded(IsMemoryAllocationNeeded() || output.m_ClipsAssigned);
        // The machine was given this playable as behaviour sender, and a behaviour may have
        // unbound the controller. The memory behind `values` would then be gone, so nothing after
        // this point may run.
        if (!IsValid())
            return;
    }
    kinetra::ClearMarkedTriggers(*m_Workspace, values);

    AnimationLayerMixerPlayable* layers = GetLayerMixer();
    for (uint32_t l = 0; l < m_Constant->m_LayerCount && int32_t(l) < layers->GetInputCount(); ++l)
    {
        const kinetra::LayerConstant& layer = *m_Constant->m_LayerArray[l];
        // The base layer plays at full weight whatever its stored weight says. For the others the
        // layer weight is scaled by the machine's automatic weight for that motion set: 0.8 with
        // 0.5 gives 0.4. Without a machine or a matching set the weight is 0.
        float weight = 1.0f;
        if (l != 0)
        {
            weight = 0.0f;
            if (layer.m_StateMachineIndex < m_Constant->m_StateMachineCount)
            {
                const kinetra::StateMachineMemory& memory = *m_Memory->m_StateMachineMemory[layer.m_StateMachineIndex];
                const float autoWeight = layer.m_StateMachineMotionSetIndex < memory.m_MotionSetCount
                                             ? memory.m_MotionSetAutoWeightArray[layer.m_StateMachineMotionSetIndex]
                                             : 0.0f;
                weight = m_Memory->m_LayerWeights[l] * autoWeight;
            }
        }
        layers->SetInputWeight(int32_t(l), weight);
        layers->GetLayerSettings(int32_t(l))->additive = layer.m_LayerBlendingMode == kinetra::kLayerBlendingAdditive;
    }
}

void AnimatorControllerPlayable::ProcessAnimation(const AnimationEvaluationConstant& constant,
                                                  const AnimationEvaluationInput& input, AnimationNodeState& output)
{
    // The tree is evaluated first because the curve values read below are its output.
    AnimationPlayable::ProcessAnimation(constant, input, output);
    if (!IsValid())
        return;
    // Parameters a float curve of the controller drives take the value the evaluation gave that curve.
    const auto* asset = dynamic_cast<const AnimatorController*>(m_Controller);
    const AnimationSetBindings* set = asset != nullptr ? asset->GetAnimationSet() : nullptr;
    const kinetra::AnimationClipSet* clipSet = set != nullptr ? set->clipSet : nullptr;
    const kinetra::ValueArrayConstant* parameters = m_Constant->m_Values.Get();
    if (clipSet == nullptr || parameters == nullptr || output.values == nullptr)
        return;
    for (uint32_t p = 0; p < clipSet->m_ParameterCount && p < parameters->m_Count; ++p)
    {
        // Parameter p has the same position in the clip set's bindings and in the controller's
        // values; a negative binding means that no curve drives it. When the mask says the curve
        // was not written, the parameter keeps its last value.
        const int32_t binding = clipSet->m_ParameterBindings[p];
        const kinetra::ValueConstant& parameter = parameters->m_ValueArray[p];
        if (binding < 0 || parameter.m_Type != kinetra::kFloatType ||
            uint32_t(binding) >= output.values->m_FloatCount || !output.mask->m_FloatValues[binding])
            continue;
        // The two indices differ: m_Index is the place among the controller's floats, and the
        // binding is the place in the output. A parameter with m_Index 1 and binding 5 takes
        // output float 5 into float 1. The state machines see it at their next step.
        m_Memory->m_Values->m_FloatValues[parameter.m_Index] = output.values->m_FloatValues[binding];
    }
}

void AnimatorControllerPlayable::StorePose(AnimationNodeState& output, const AnimationNodeState& state)
{
    AnimationLayerMixerPlayable* layers = GetLayerMixer();
    if (!IsValid() || layers == nullptr)
        return;
    ClearTopologyChanged();
    layers->ClearTopologyChanged();
    // Each layer's pose playables capture that layer's last output.
    for (int32_t i = 0; i < layers->GetInputCount(); ++i)
    {
        AnimationPlayable* node = layers->GetAnimationInput(i);
        AnimationNodeState* layerOutput = layers->GetLayerOutput(i);
        // A layer without an output of its own stores the state passed in by the caller.
        if (node != nullptr)
            node->StorePose(output, layerOutput != nullptr ? *layerOutput : state);
        // Points the mask at the current constant again, for the inputs that have a layer behind
        // them.
        if (uint32_t(i) < m_Constant->m_LayerCount)
            layers->GetLayerSettings(i)->humanMask = &m_Constant->m_LayerArray[i]->m_BodyMask;
    }
    SetPoseCaptureNeeded(false);
}

void AnimatorControllerPlayable::CollectControllerPlayables(dynamic_array<AnimationPlayable*>& controllers)
{
    // The internal tree is made of mixers, clips and poses, so there is no further controller to
    // look for below this one.
    controllers.push_back(this);
}

void AnimatorControllerPlayable::CollectAnimationClips(dynamic_array<AnimationClip*>& clips)
{
    if (!IsValid())
        return;
    // Empty places are left out, but a clip used in four places is added four times.
    for (AnimationClip* clip : m_Clips)
        if (clip != nullptr)
            clips.push_back(clip);
}

void AnimatorControllerPlayable::DeallocateMemory()
{
    // A tree built from an outdated compiled controller is replaced before the base class works on
    // it.
    if (m_Controller != nullptr && m_Controller->GetControllerConstant() != m_Constant)
        Rebuild();
    AnimationPlayable::DeallocateMemory();
}

void AnimatorControllerPlayable::AddObjectUsers(dynamic_array<Object*>& users)
{
    if (m_Controller != nullptr)
        users.push_back(m_Controller);
}

Object* AnimatorControllerPlayable::GetSourceObject() const
{
    return m_Controller;
}

void AnimatorControllerPlayable::OnDestroy()
{
    // The behaviours go first, while the controller is still set.
    ReleaseStateMachineBehaviours();
    if (m_Controller != nullptr)
    {
        m_Controller = nullptr;
        Rebuild();
        m_JobSafe = false;
    }
    AnimationPlayable::OnDestroy();
}

bool AnimatorControllerPlayable::SetupStateMachineBehaviours(Object* owner)
{
    const auto* asset = dynamic_cast<const AnimatorController*>(m_Controller);
    // Runs once per controller: a list that already has entries is kept, so a second call makes no
    // further clones.
    if (IsValid() && asset != nullptr && m_Behaviours.empty())
    {
        for (const StateMachineBehaviourReference& reference : asset->GetBehaviours())
        {
            Object* behaviour = FindObjectInRegistry(reference.GetInstanceID());
            if (behaviour == nullptr || IsSharedBetweenAnimators(*behaviour))
            {
                // Each reference adds exactly one entry, because SendBehaviourMessages finds
                // behaviours by their position in the asset's list. Skipping one would move the
                // later ones to wrong places.
                m_Behaviours.push_back(reference.GetInstanceID());
                continue;
            }
            Object* clone = CloneObject(*behaviour);
            const bool sameType = clone != nullptr && clone->GetType() == behaviour->GetType();
            if (clone != nullptr)
                clone->SetHideFlags(kClonedBehaviourHideFlags);
            // A failed clone, or one of another type, is entered as 0 to hold its place.
            m_Behaviours.push_back(sameType ? clone->GetInstanceID() : 0);
        }
        m_Owner = owner;
    }
    return HasBehaviours() || AnimationPlayable::SetupStateMachineBehaviours(owner);
}

void AnimatorControllerPlayable::ReleaseStateMachineBehaviours()
{
    // Objects are looked up by ID because a clone may have been destroyed in the meantime. Shared
    // behaviours belong to the asset and are left alone.
    for (const int32_t id : m_Behaviours)
    {
        Object* behaviour = FindObjectInRegistry(id);
        if (behaviour != nullptr && !IsSharedBetweenAnimators(*behaviour))
            DestroyObjectWithChecks(behaviour);
    }
    m_Behaviours.clear_dealloc();
    m_Owner = nullptr;
}

bool AnimatorControllerPlayable::SendStateMessage(const AnimatorStateInfo& info, int32_t layer, int32_t message)
{
    // The state's full path is the key. The path hash is 0 because it is passed to a script only
    // when there is no state info.
    return SendBehaviourMessages(uint32_t(info.m_FullPath), layer, message, &info, 0);
}

void AnimatorControllerPlayable::EndFirstFrame()
{
    if (m_Memory != nullptr && m_Memory->m_FirstEval == 1)
        m_Memory->m_FirstEval = 2;
}

bool AnimatorControllerPlayable::SendStateMessages(int32_t mask)
{
    if (!IsValid() || m_Constant == nullptr || m_Workspace == nullptr)
        return false;
    bool any = false;
    // A behaviour that unbinds the animator takes the constant and workspace away: validity comes first.
    for (uint32_t machine = 0; IsValid() && machine < m_Constant->m_StateMachineCount; ++machine)
    {
        for (uint32_t layer = 0; IsValid() && layer < m_Constant->m_LayerCount; ++layer)
        {
            if (m_Constant->m_LayerArray[layer]->m_StateMachineIndex != machine)
                continue;
            const kinetra::StateMachineOutput& output = *m_Workspace->m_StateMachineOutputs[machine];
            // Copied out, because a behaviour told in the first round may cause the workspace
            // holding them to be released.
            const int32_t codes[2] = {output.m_CurrentCode, output.m_NextCode};
            // A current code with the exit message speaks of the state left; GetStateInfo's choice is 0 for the
            // current state, 1 for the next, 2 for the one left.
            constexpr int32_t kExitMessage = 2;
            const bool left = (codes[0] & kExitMessage) != 0;
            // With codes 2 and 4 the first is about the state left (choice 2) and the second about
            // the state now current (choice 0). With codes 4 and 1 there was no exit, so they
            // describe the current state (0) and the next one (1).
            const int32_t which[2] = {left ? 2 : 0, left ? 0 : 1};
            for (int k = 0; k < 2 && IsValid(); ++k)
            {
                const int32_t message = codes[k] & mask;
                AnimatorStateInfo info;
                if (message != 0 && GetStateInfo(int32_t(layer), which[k], info))
                    any |= SendStateMessage(info, int32_t(layer), message);
            }
        }
    }
    return any;
}

void AnimatorControllerPlayable::SendStateMachineMessage(uint32_t fullPathID, bool, int32_t layer, int32_t message)
{
    // The full path serves twice: as the key to find the behaviours and as the hash handed to the
    // script. With no state info, the shorter argument list is used.
    static_cast<void>(SendBehaviourMessages(fullPathID, layer, message, nullptr, fullPathID));
}

bool AnimatorControllerPlayable::SendBehaviourMessages(uint32_t keyID, int32_t layer, int32_t message,
                                                       const AnimatorStateInfo* info, uint32_t pathHash)
{
    const auto* asset = dynamic_cast<const AnimatorController*>(m_Controller);
    if (asset == nullptr)
        return false;
    uint32_t count = 0;
    const uint32_t* indices = asset->GetBehaviourDescription().FindBehaviourIndices(StateKey{keyID, layer}, count);
    bool succeeded = false;
    for (uint32_t k = 0; k < count; ++k)
    {
        // A behaviour may destroy or disable the animator, or change its controller (whose list `indices` is
        // then no longer): the rest are not told then.
        if (!IsValid() || m_Controller != asset)
            break;
        // Also covers behaviours that were never set up: the list is then empty and each index is
        // skipped.
        if (indices[k] >= m_Behaviours.size())
            continue;
        // Found by ID for each message, as an earlier behaviour may have destroyed this one.
        // Disabled behaviours and those without a script instance are not told.
        auto* behaviour = dynamic_cast<NovaBehaviour*>(FindObjectInRegistry(m_Behaviours[indices[k]]));
        if (behaviour == nullptr || behaviour->GetInstance() == nullptr || !behaviour->GetEnabled())
            continue;
        const char* name = BehaviourMethodName(message);
        if (name == nullptr)
        {
            ReportLogMessage(Format("Unknow Message ID: %x", message).c_str(), 0, "", __LINE__, kLogModeWarning,
                             m_Owner != nullptr ? m_Owner->GetInstanceID() : 0, 0, 0);
            continue;
        }
        ScriptingInvocation invocation = ScriptingInvocation::ScriptingInvocationByName(behaviour->GetInstance(), name);
        // A behaviour need not implement each message, so a missing method is no error.
        if (invocation.method.IsNull())
            continue;
        invocation.instanceID = behaviour->GetInstanceID();
        invocation.arguments.AddObject(m_Owner != nullptr ? GetOrCreateScriptingWrapper(m_Owner) : nullptr);
        // Each behaviour gets a fresh copy, so a change made by one does not reach the next. It is
        // declared outside the branch because its address is passed on and it must live until the
        // call.
        AnimatorStateInfo copy = info != nullptr ? *info : AnimatorStateInfo();
        if (info != nullptr)
        {
            invocation.arguments.AddStruct(&copy);
            invocation.arguments.AddInt(layer);
        }
        else
            invocation.arguments.AddInt(int32_t(pathHash));
        // A method that takes one argument more is handed this playable.
        PlayableHandle handle = GetHandle();
        // With state info the full list is object, info, layer and playable, which makes 4.
        // Without it the list is object, path hash and playable, which makes 3.
        const int expected = info != nullptr ? 4 : 3;
        if (ScriptingMethodGetArgumentCount(invocation.method) == expected)
            invocation.arguments.AddStruct(&handle);
        ScriptingObject* exception = nullptr;
        invocation.Invoke(&exception);
        // An exception in one behaviour does not stop the others. The result is true as soon as
        // one call went through without an exception.
        succeeded |= exception == nullptr;
    }
    return succeeded;
}

// On success `index` is the place in the array of the parameter's own type, not its place in the
// parameter list. On failure neither output is written.
int32_t AnimatorControllerPlayable::FindParameter(uint32_t id, uint32_t& type, uint32_t& index) const
{
    if (!IsValid())
        return kParameterInvalid;
    const int32_t found = kinetra::FindValueIndex(m_Constant->m_Values.Get(), id);
    if (found < 0)
        return kParameterNotFound;
    type = m_Constant->m_Values->m_ValueArray[found].m_Type;
    index = m_Constant->m_Values->m_ValueArray[found].m_Index;
    return kParameterDone;
}

bool AnimatorControllerPlayable::IsCurveDriven(uint32_t id) const
{
    const auto* asset = dynamic_cast<const AnimatorController*>(m_Controller);
    const AnimationSetBindings* set = asset != nullptr ? asset->GetAnimationSet() : nullptr;
    const kinetra::AnimationClipSet* clipSet = set != nullptr ? set->clipSet : nullptr;
    // Reads the constant without a validity check, so the caller must have found the parameter
    // first, as FindTypedParameter does. The bindings go by place in the parameter list, not by
    // the index within a type.
    const int32_t parameter = kinetra::FindValueIndex(m_Constant->m_Values.Get(), id);
    return clipSet != nullptr && parameter >= 0 && uint32_t(parameter) < clipSet->m_ParameterCount &&
           clipSet->m_ParameterBindings[parameter] >= 0;
}

// The checks run in a fixed order: invalid playable, unknown name, wrong type, then curve-driven.
// The last applies to writing alone, since the next evaluation would overwrite the value; reading
// such a parameter is allowed. With wantBool set, wantType is ignored.
int32_t AnimatorControllerPlayable::FindTypedParameter(uint32_t id, bool wantBool, uint32_t wantType, uint32_t& index,
                                                       bool forWriting) const
{
    uint32_t type = 0;
    const int32_t found = FindParameter(id, type, index);
    if (found != kParameterDone)
        return found;
    // Triggers are bools the state machines reset.
    const bool matches = wantBool ? type == kinetra::kBoolType || type == kinetra::kTriggerType : type == wantType;
    if (!matches)
        return kParameterWrongType;
    return forWriting && IsCurveDriven(id) ? kParameterCurveDriven : kParameterDone;
}

int32_t AnimatorControllerPlayable::GetFloat(uint32_t id, float& value) const
{
    uint32_t index = 0;
    const int32_t found = FindTypedParameter(id, false, kinetra::kFloatType, index, false);
    // The output is written in each case, with 0 on failure. Memory is read only after the
    // parameter was found, because an invalid playable may have none.
    value = found == kParameterDone ? m_Memory->m_Values->m_FloatValues[index] : 0.0f;
    return found;
}

int32_t AnimatorControllerPlayable::SetFloat(uint32_t id, float value)
{
    uint32_t index = 0;
    const int32_t found = FindTypedParameter(id, false, kinetra::kFloatType, index, true);
    // Goes straight into the evaluation memory, so a getter sees it at once and the state machines
    // at their next step.
    if (found == kParameterDone)
        m_Memory->m_Values->m_FloatValues[index] = value;
    return found;
}

int32_t AnimatorControllerPlayable::GetInteger(uint32_t id, int32_t& value) const
{
    uint32_t index = 0;
    const int32_t found = FindTypedParameter(id, false, kinetra::kInt32Type, index, false);
    value = found == kParameterDone ? m_Memory->m_Values->m_IntValues[index] : 0;
    return found;
}

int32_t AnimatorControllerPlayable::SetInteger(uint32_t id, int32_t value)
{
    uint32_t index = 0;
    const int32_t found = FindTypedParameter(id, false, kinetra::kInt32Type, index, true);
    if (found == kParameterDone)
        m_Memory->m_Values->m_IntValues[index] = value;
    return found;
}

int32_t AnimatorControllerPlayable::GetBool(uint32_t id, bool& value) const
{
    uint32_t index = 0;
    const int32_t found = FindTypedParameter(id, true, 0, index, false);
    value = found == kParameterDone ? m_Memory->m_Values->m_BoolValues[index] : false;
    return found;
}

int32_t AnimatorControllerPlayable::SetBool(uint32_t id, bool value)
{
    uint32_t index = 0;
    const int32_t found = FindTypedParameter(id, true, 0, index, true);
    // Setting a trigger to true comes through here as well, and it stays set until the state
    // machines reset it.
    if (found == kParameterDone)
        m_Memory->m_Values->m_BoolValues[index] = value;
    return found;
}

bool AnimatorControllerPlayable::ValidateLayerIndex(int32_t layer) const
{
    if (!IsValid())
        return false;
    // The sign is tested before the conversion to unsigned. An invalid playable returned earlier
    // without a warning, so the message is about the index alone.
    if (layer >= 0 && uint32_t(layer) < m_Constant->m_LayerCount)
        return true;
    WarnInvalidLayer(layer, m_Controller);
    return false;
}

int32_t AnimatorControllerPlayable::GetLayerCount() const
{
    return IsValid() ? int32_t(m_Constant->m_LayerCount) : 0;
}

bool AnimatorControllerPlayable::GetStateInfo(int32_t layer, int32_t which, AnimatorStateInfo& info) const
{
    // Reset before the checks, so a caller that ignores a false result reads default values and
    // not those of an earlier call.
    info = AnimatorStateInfo();
    if (!ValidateLayerIndex(layer))
        return false;
    const kinetra::LayerConstant& layerConstant = *m_Constant->m_LayerArray[layer];
    if (layerConstant.m_StateMachineIndex >= m_Constant->m_StateMachineCount)
        return false;
    const kinetra::StateMachineConstant& machine = *m_Constant->m_StateMachineArray[layerConstant.m_StateMachineIndex];
    const kinetra::StateMachineMemory& memory = *m_Memory->m_StateMachineMemory[layerConstant.m_StateMachineIndex];
    uint32_t state = 0;
    // The state left has no stored time, so it keeps this 1 and is reported as finished.
    float time = 1.0f, length = 0.0f, speed = 0.0f;
    switch (which)
    {
    case 0:
        state = memory.m_CurrentStateIndex;
        time = memory.m_CurrentStatePreviousTime;
        length = memory.m_CurrentStateDuration;
        speed = memory.m_CurrentStateSpeedModifier;
        break;
    case 1:
        // Outside a transition there is no next state to describe.
        if (!memory.m_InTransition)
            return false;
        state = memory.m_NextStateIndex;
        time = memory.m_NextStatePreviousTime;
        length = memory.m_NextStateDuration;
        speed = memory.m_NextStateSpeedModifier;
        break;
    default:
        state = memory.m_ExitStateIndex;
        length = memory.m_ExitStateDuration;
        speed = memory.m_ExitStateSpeedModifier;
        break;
    }
    // The indices come from memory and may name no state, so they are checked against the machine
    // before the lookup.
    if (state >= machine.m_StateCount)
        return false;
    const kinetra::StateConstant& constant = *machine.m_StateConstantArray[state];
    info.m_Name = int32_t(constant.m_NameID);
    info.m_Path = int32_t(constant.m_PathID);
    info.m_FullPath = int32_t(constant.m_FullPathID);
    info.m_Tag = int32_t(constant.m_TagID);
    info.m_NormalizedTime = time;
    info.m_Length = length;
    info.m_Speed = constant.m_Speed;
    info.m_SpeedMultiplier = speed;
    info.m_Loop = constant.m_Loop ? 1 : 0;
    return true;
}

// Returns the first layer in order whose machine has the state. Synchronised layers are passed
// over because they cannot be sent to a state themselves. The outputs are untouched when nothing
// matches.
bool AnimatorControllerPlayable::FindState(uint32_t stateHash, int32_t& layer, int32_t& state) const
{
    for (uint32_t l = 0; IsValid() && l < m_Constant->m_LayerCount; ++l)
    {
        const kinetra::LayerConstant& constant = *m_Constant->m_LayerArray[l];
        if (constant.m_StateMachineMotionSetIndex != 0 ||
            constant.m_StateMachineIndex >= m_Constant->m_StateMachineCount)
            continue;
        const int32_t found =
            kinetra::FindStateById(*m_Constant->m_StateMachineArray[constant.m_StateMachineIndex], stateHash);
        if (found >= 0)
        {
            layer = int32_t(l);
            state = found;
            return true;
        }
    }
    return false;
}

bool AnimatorControllerPlayable::ValidateGotoState(int32_t& layer, uint32_t& stateHash) const
{
    if (!IsValid())
        return false;
    // Layer -1 asks for the layer to be found from the state. A hash of 0 picks layer 0. When no
    // layer has the state, -1 remains and the index check below rejects it.
    if (layer == -1)
    {
        int32_t state = -1;
        if (stateHash == 0)
            layer = 0;
        else if (!FindState(stateHash, layer, state))
            WarnGotoState("Animator.GotoState: State could not be found", m_Controller);
    }
    if (!ValidateLayerIndex(layer))
        return false;
    const kinetra::LayerConstant& constant = *m_Constant->m_LayerArray[layer];
    if (constant.m_StateMachineIndex == kNoStateMachine)
        return false;
    if (constant.m_StateMachineIndex >= m_Constant->m_StateMachineCount)
    {
        WarnGotoState("Animator.GotoState: Cannot find statemachine", m_Controller);
        return false;
    }
    // A synchronised layer follows a machine driven through motion set 0, so a state change has to
    // be asked of a layer using that set.
    if (constant.m_StateMachineMotionSetIndex != 0)
    {
        WarnGotoState("Calling Animator.GotoState on Synchronize layer", m_Controller);
        return false;
    }
    return true;
}

void AnimatorControllerPlayable::GotoState(int32_t layer, uint32_t stateHash, bool fixedTime, float time,
                                           float transitionDuration, float transitionOffset)
{
    if (!ValidateGotoState(layer, stateHash))
        return;
    const uint32_t machineIndex = m_Constant->m_LayerArray[layer]->m_StateMachineIndex;
    kinetra::StateMachineMemory& memory = *m_Memory->m_StateMachineMemory[machineIndex];
    // Negative infinity stands for a start time left open. If the machine already rests in the
    // requested state, the call does nothing and the state plays on; otherwise the state starts at
    // 0. An explicit time of 0 skips this test and restarts the state.
    if (std::isinf(time) && time < 0.0f)
    {
        const kinetra::StateMachineConstant& machine = *m_Constant->m_StateMachineArray[machineIndex];
        if (!memory.m_InTransition && memory.m_CurrentStateIndex < machine.m_StateCount)
        {
            const kinetra::StateConstant& current = *machine.m_StateConstantArray[memory.m_CurrentStateIndex];
            // The hash may be that of the state's name, its path or its full path.
            if (stateHash == current.m_NameID || stateHash == current.m_PathID || stateHash == current.m_FullPathID)
                return;
        }
        time = 0.0f;
    }
    memory.m_ActiveGotoState = true;
    // The request waits in the input until EvaluateStateMachines passes it to the machine. A
    // second call for the same layer before then replaces the first.
    kinetra::PendingStateStart& request = m_Input->m_PendingStarts[layer];
    request.m_StateID = stateHash;
    request.m_NormalizedTime = time;
    request.m_TransitionDuration = transitionDuration;
    request.m_TransitionTime = transitionOffset;
    request.m_FixedDuration = fixedTime;
}

ScriptingClass* AnimatorControllerPlayable::GetAnimationScriptingClass() const
{
    const AnimationScriptingClasses* classes = GetAnimationScriptingClasses();
    return classes != nullptr ? classes->animatorControllerPlayable : nullptr;
}
