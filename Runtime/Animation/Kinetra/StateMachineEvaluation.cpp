/*
 * Advances a state machine by one step and sets the weights, clips and times of the playables that
 * show it. Each motion set has a machine playable with slots for the current state, the next state
 * and a captured pose; a state's mixer holds clip inputs followed by one pose input. A step times
 * the current state, starts a requested or scanned transition, times the next state and blends the
 * two. Memory carries the result to the next step, which first rearranges the slots if a
 * transition has ended.
 */
#include "Runtime/Animation/Kinetra/StateMachineEvaluation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationClipPlayable.h"
#include "Runtime/Animation/AnimationPosePlayable.h"
#include "Runtime/Animation/Kinetra/BlendTreeWeights.h"
#include "Runtime/Animation/Kinetra/StateMachineConditions.h"

namespace kinetra
{
namespace
{
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// What one step carries between its stages.
struct StepContext
{
    // All members up to the values are references, so changes to memory, output, workspace and the
    // pending start reach the caller's own objects when it supplied them.
    const StateMachineConstant& constant;
    const StateMachineInput& input;
    StateMachineOutput& output;
    StateMachineMemory& memory;
    StateMachineWorkspace& workspace;
    // Stands in for a missing start record.
    PendingStateStart& pending;
    const ValueArrayConstant& parameters;
    const ValueArray& values;
    // The exit-time offset of the last transition the scan evaluated.
    float lastOffset = 0.0f;
    // The behaviour sender became invalid: the step ends as it is.
    bool abandoned = false;
};

// A null sender counts as invalid. The check is repeated after messages and scans, because a
// message can make the sender invalid in the middle of a step.
bool SenderValid(const StepContext& step)
{
    return step.input.m_BehaviourSender != nullptr && step.input.m_BehaviourSender->IsValid();
}

const StateConstant* StateAt(const StateMachineConstant& constant, uint32_t index)
{
    return index < constant.m_StateCount ? constant.m_StateConstantArray[index].Get() : nullptr;
}

// This and the next four accessors return references, so callers can assign through them. Any slot
// other than kCurrentStateSlot is taken as the next state.
uint32_t& StateIndexOf(StateMachineMemory& memory, StateSlot slot)
{
    return slot == kCurrentStateSlot ? memory.m_CurrentStateIndex : memory.m_NextStateIndex;
}
float& PreviousTimeOf(StateMachineMemory& memory, StateSlot slot)
{
    return slot == kCurrentStateSlot ? memory.m_CurrentStatePreviousTime : memory.m_NextStatePreviousTime;
}
float& DurationOf(StateMachineMemory& memory, StateSlot slot)
{
    return slot == kCurrentStateSlot ? memory.m_CurrentStateDuration : memory.m_NextStateDuration;
}
float& SpeedModifierOf(StateMachineMemory& memory, StateSlot slot)
{
    return slot == kCurrentStateSlot ? memory.m_CurrentStateSpeedModifier : memory.m_NextStateSpeedModifier;
}
int32_t& CodeOf(StateMachineOutput& output, StateSlot slot)
{
    return slot == kCurrentStateSlot ? output.m_CurrentCode : output.m_NextCode;
}

AnimationPlayable* MachinePlayable(const StateMachineOutput& output, uint32_t motionSet)
{
    return motionSet < output.m_PlayableCount ? output.m_Playables[motionSet] : nullptr;
}

// The cast gives null for an empty slot as well as for a playable of another kind, so callers need
// just one null check.
AnimationPlayable* SlotPlayable(const StateMachineOutput& output, uint32_t motionSet, int32_t slot)
{
    AnimationPlayable* machine = MachinePlayable(output, motionSet);
    return machine != nullptr ? dynamic_cast<AnimationPlayable*>(machine->GetInput(slot)) : nullptr;
}

// The clip playables of a state mixer are all its inputs but the last, the pose input.
AnimationClipPlayable* ClipInput(AnimationPlayable& mixer, int32_t index)
{
    return index + 1 < mixer.GetInputCount() ? dynamic_cast<AnimationClipPlayable*>(mixer.GetInput(index)) : nullptr;
}

// On failure the value is left untouched, so callers load it with their default first. An int
// parameter is refused and not converted.
bool ReadFloatParameter(const StepContext& step, uint32_t id, float& value)
{
    const int32_t found = FindValueIndex(step.parameters, id);
    if (found < 0)
        return false;
    const ValueConstant& slot = step.parameters.m_ValueArray[found];
    if (slot.m_Type != kFloatType || slot.m_Index >= step.values.m_FloatCount)
        return false;
    value = step.values.m_FloatValues[slot.m_Index];
    return true;
}

// Triggers are stored among the bools and read the same way. As above, a failed read leaves the
// caller's default in place.
bool ReadBoolParameter(const StepContext& step, uint32_t id, bool& value)
{
    const int32_t found = FindValueIndex(step.parameters, id);
    if (found < 0)
        return false;
    const ValueConstant& slot = step.parameters.m_ValueArray[found];
    if ((slot.m_Type != kBoolType && slot.m_Type != kTriggerType) || slot.m_Index >= step.values.m_BoolCount)
        return false;
    value = step.values.m_BoolValues[slot.m_Index];
    return true;
}

// An empty list holds. A selector transition without conditions is therefore taken as soon as it
// is reached.
bool AllConditionsHold(const OffsetPtr<ConditionConstant>* conditions, uint32_t count, const StepContext& step)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        if (!ConditionHolds(*conditions[i], step.parameters, step.values))
            return false;
    }
    return true;
}

// Clips with a positive weight get the code and the others become idle, so the result depends on
// the input weights at the time of the call. Weights must be set before a code is announced.
void NotifyStateClips(int32_t code, const StepContext& step, StateSlot slot)
{
    for (uint32_t motionSet = 0; motionSet < step.memory.m_MotionSetCount; ++motionSet)
    {
        AnimationPlayable* mixer = SlotPlayable(step.output, motionSet, slot);
        if (mixer == nullptr)
            return;
        for (int32_t i = 0; i + 1 < mixer->GetInputCount(); ++i)
        {
            if (AnimationClipPlayable* clip = ClipInput(*mixer, i))
                clip->GetStateFields().stateCode = mixer->GetInputWeight(i) > 0.0f ? code : kStateCodeIdle;
        }
    }
}

int32_t StartCode(const StateMachineInput& input)
{
    return input.m_EvaluationMode == 1 ? kStateCodeStarted : kStateCodePlaying;
}

// The clip of an index, or its override when one names it and resolves.
::AnimationClip* ClipOfIndex(const StateMachineInput& input, uint32_t clipIndex)
{
    const StateMachineClipTable* table = input.m_ClipTable;
    // A null result means there is no clip to play: no table was supplied, or the index lies
    // outside it.
    if (table == nullptr || clipIndex >= table->m_Count)
        return nullptr;
    ::AnimationClip* clip = table->m_Clips[clipIndex];
    if (clip == nullptr || input.m_ClipOverrides == nullptr)
        return clip;
    for (uint32_t i = 0; i < input.m_ClipOverrides->m_Count; ++i)
    {
        const AnimationClipOverride& entry = input.m_ClipOverrides->m_Entries[i];
        // Overrides are matched by the instance ID of the original clip. A match without a
        // replacement does not end the search, so a later entry for the same clip can still apply.
        if (entry.m_OriginalInstanceID == clip->GetInstanceID() && entry.m_Replacement != nullptr)
            return entry.m_Replacement;
    }
    return clip;
}

// Gives the leaves of the state's tree, in node order, to the clip inputs of its mixer, one input
// per leaf. An unknown state or a missing tree has no leaves, so all clip inputs are cleared.
void AssignStateClips(StepContext& step, StateSlot slot)
{
    step.output.m_ClipsAssigned = true;
    const StateConstant* state = StateAt(step.constant, StateIndexOf(step.memory, slot));
    for (uint32_t motionSet = 0; motionSet < step.memory.m_MotionSetCount; ++motionSet)
    {
        AnimationPlayable* mixer = SlotPlayable(step.output, motionSet, slot);
        if (mixer == nullptr)
            continue;
        int32_t input = 0;
        const BlendTreeConstant* tree = state != nullptr ? GetStateBlendTree(*state, motionSet) : nullptr;
        for (uint32_t n = 0; tree != nullptr && n < tree->m_NodeCount; ++n)
        {
            const BlendTreeNodeConstant& node = *tree->m_NodeArray[n];
            if (!node.IsLeaf())
                continue;
            AnimationClipPlayable* playable = ClipInput(*mixer, input++);
            // An empty table entry uses its input up and leaves it as it is.
            if (::AnimationClip* clip = ClipOfIndex(step.input, node.m_ClipID); playable != nullptr && clip != nullptr)
                playable->SetClip(clip);
        }
        // Inputs left over from a state with more leaves lose their clips. With five inputs and
        // two leaves, inputs 0 and 1 are assigned, 2 and 3 are cleared, and 4, the pose input, is
        // not touched.
        for (; input + 1 < mixer->GetInputCount(); ++input)
        {
            if (AnimationClipPlayable* playable = ClipInput(*mixer, input))
                playable->SetClip(nullptr);
        }
    }
}

// The state's leaves weighted into its mixers; the duration of its motion, weighted over the motion sets.
float EvaluateStateMotions(StepContext& step, const StateConstant& state, StateSlot slot)
{
    // The stored value is the fallback: a parameter replaces it only if its ID is nonzero and the
    // read succeeds. The cycle offset below works the same way and is then held within 0 and 1, so
    // a parameter of 1.3 counts as 1.
    bool mirror = state.m_Mirror;
    if (state.m_MirrorParamID != 0)
        ReadBoolParameter(step, state.m_MirrorParamID, mirror);
    float cycleOffset = state.m_CycleOffset;
    if (state.m_CycleOffsetParamID != 0)
        ReadFloatParameter(step, state.m_CycleOffsetParamID, cycleOffset);
    cycleOffset = std::clamp(cycleOffset, 0.0f, 1.0f);

    const BlendTreeWorkspaceSet& trees = step.workspace.m_BlendTrees;
    const uint32_t motionSets = std::min(step.memory.m_MotionSetCount, trees.m_Count);
    float duration = 0.0f;
    // A higher motion set's layer takes its timing share from the lower ones.
    float share = 1.0f;
    // Runs from the highest motion set down. With durations 2 and 4 for sets 0 and 1 and weights 1
    // and 0.25, set 1 adds 4 * 0.25 = 1 and leaves a share of 0.75; set 0 then adds 0.75 * 2 =
    // 1.5, for a total of 2.5. A set without a tree takes no share.
    for (uint32_t motionSet = motionSets; motionSet-- > 0;)
    {
        AnimationPlayable* mixer = SlotPlayable(step.output, motionSet, slot);
        if (mixer != nullptr)
        {
            // Zeroes all inputs first, because the leaf list below sets just the inputs it names;
            // the others would keep the weights of the step before.
            for (int32_t i = 0; i < mixer->GetInputCount(); ++i)
                mixer->SetInputWeight(i, 0.0f);
        }
        const BlendTreeConstant* tree = GetStateBlendTree(state, motionSet);
        if (tree == nullptr)
            continue;
        BlendTreeInput& treeInput = *trees.m_Inputs[motionSet];
        treeInput.m_ValuesConstant = &step.parameters;
        treeInput.m_Values = &step.values;
        BlendTreeLeafOutputList& leaves = *trees.m_LeafOutputs[motionSet];
        EvaluateBlendTree(*tree, treeInput, leaves, *trees.m_Scratches[motionSet], step.input.m_ClipTable);
        // The list ends at the marker entry, or at its capacity when it is completely full and has
        // no room for one.
        for (uint32_t k = 0; mixer != nullptr && k < leaves.m_Capacity; ++k)
        {
            const BlendTreeLeafOutput& leaf = leaves.m_Entries[k];
            if (leaf.m_ID == BlendTreeLeafOutput::kEndOfLeaves)
                break;
            mixer->SetInputWeight(leaf.m_InputIndex, leaf.m_Weight);
            AnimationClipPlayable* clip = ClipInput(*mixer, leaf.m_InputIndex);
            if (clip == nullptr)
                continue;
            AnimationClipStateFields& fields = clip->GetStateFields();
            // The two mirror flags cancel out: a mirrored leaf in a mirrored state plays
            // unmirrored.
            const bool mirrored = mirror != leaf.m_Mirror;
            fields.speed = state.m_Speed * leaf.m_TimeScale;
            fields.mirror = mirrored;
            // Mirroring shifts the clip by half a cycle. A mirrored leaf with offset 0.1 in a
            // state with offset 0.2 gets 0.5 + 0.2 + 0.1 = 0.8. The sum is not wrapped here and
            // can exceed 1.
            fields.cycleOffset = (mirrored ? 0.5f : 0.0f) + cycleOffset + leaf.m_CycleOffset;
            fields.nameID = state.m_NameID;
            fields.pathID = state.m_PathID;
            fields.fullPathID = state.m_FullPathID;
            fields.tagID = state.m_TagID;
            fields.loop = state.m_Loop;
            clip->SetCycleOffset(fields.cycleOffset);
        }
        // Without a weight array each motion set counts fully, so the highest one that has a tree
        // takes the whole share and decides the duration alone.
        const float weight = step.input.m_MotionSetWeights != nullptr ? step.input.m_MotionSetWeights[motionSet] : 1.0f;
        duration += share * leaves.m_Duration * weight;
        share -= share * weight;
    }
    return duration;
}

// Times here are normalized: 1 is one pass through the state's motion, and the whole part counts
// passes. The new time is found from the stored one, or from a start position when the state has
// just been entered, and is then handed to the clips in seconds.
void UpdateStateTime(StepContext& step, StateSlot slot, bool restart)
{
    StateMachineMemory& memory = step.memory;
    const StateConstant* state = StateAt(step.constant, StateIndexOf(memory, slot));
    if (state == nullptr)
        return;
    float motion = EvaluateStateMotions(step, *state, slot);
    // A state without motion counts as one second long, which keeps the divisions below finite and
    // lets its time still move.
    if (motion == 0.0f)
        motion = 1.0f;
    float multiplier = 1.0f;
    if (state->m_SpeedParamID != 0)
        ReadFloatParameter(step, state->m_SpeedParamID, multiplier);
    SpeedModifierOf(memory, slot) = multiplier;
    // The sign of the state's own speed is dropped here and reaches the clips through their speed
    // field instead. A negative input speed or multiplier still makes the time run backwards.
    const float speed = step.input.m_Speed * multiplier * std::fabs(state->m_Speed);
    // With a motion of 2 seconds at speed 0.5 the duration is 4, and a delta of 0.1 advances the
    // time by 0.5 * 0.1 / 2 = 0.025. At speed 0 the duration is infinite, so elapsed time divided
    // by it adds nothing.
    const float duration = speed != 0.0f ? motion / std::fabs(speed) : kInfinity;
    DurationOf(memory, slot) = duration;
    const float advance = speed * step.input.m_DeltaTime / motion;

    float& previous = PreviousTimeOf(memory, slot);
    float time;
    PendingStateStart& pending = step.pending;
    // An active start with state ID 0 is what EvaluateTransitionList leaves behind for the state
    // it enters. Offset 0.25 with 0.2 seconds elapsed in a state of 2 seconds starts at 0.25 + 0.1
    // = 0.35. Flag and elapsed time are cleared so that the start is used once.
    if (memory.m_ActiveGotoState && pending.m_StateID == 0)
    {
        time = pending.m_NormalizedTime + pending.m_ElapsedTime / duration;
        previous = time - advance;
        memory.m_ActiveGotoState = false;
        pending.m_ElapsedTime = 0.0f;
    }
    else if (restart)
    {
        // A requested start: EvaluateStateMachine has already put the start position into
        // m_NextStatePreviousTime. The previous time is set one advance back, so the clips see a
        // step of normal length and not a jump from an unrelated time.
        time = memory.m_NextStatePreviousTime + pending.m_ElapsedTime / duration;
        previous = time - advance;
        pending.m_ElapsedTime = 0.0f;
    }
    else
        time = previous + advance;

    for (uint32_t motionSet = 0; motionSet < memory.m_MotionSetCount; ++motionSet)
    {
        AnimationPlayable* mixer = SlotPlayable(step.output, motionSet, slot);
        if (mixer == nullptr || mixer->GetInputCount() == 0)
            continue;
        const int32_t poseInput = mixer->GetInputCount() - 1;
        // The weights were set by EvaluateStateMotions above, so this tells whether the state
        // really animates anything in this motion set.
        bool weighted = false;
        for (int32_t i = 0; i < poseInput; ++i)
            weighted = weighted || mixer->GetInputWeight(i) > 0.0f;
        // A state that writes no defaults keeps what was there before where it animates nothing.
        const bool keepPrevious =
            (GetStateBlendTree(*state, motionSet) == nullptr || !weighted) && !state->m_WriteDefaultValues;
        mixer->SetInputWeight(poseInput, keepPrevious ? 1.0f : 0.0f);
        if (keepPrevious)
        {
            if (auto* pose = dynamic_cast<AnimationPosePlayable*>(mixer->GetInput(poseInput)))
                pose->RequestCapture();
        }
        step.output.m_PreviousValuesActive = keepPrevious;
        for (int32_t i = 0; i < poseInput; ++i)
        {
            AnimationClipPlayable* clip = ClipInput(*mixer, i);
            if (clip == nullptr || clip->GetClip() == nullptr)
                continue;
            AnimationClipStateFields& fields = clip->GetStateFields();
            // Codes were reset to idle when the step began. A clip that already carries another
            // code keeps it.
            if (fields.stateCode == kStateCodeIdle && mixer->GetInputWeight(i) > 0.0f)
                fields.stateCode = StartCode(step.input);
            fields.ikOnFeet = state->m_IKOnFeet;
            const float length = clip->GetClip()->GetLength();
            // Multiplying by each clip's own length keeps clips of different lengths in phase: at
            // normalized time 1.25 a clip of 2 seconds stands at 2.5 and one of 1 second at 1.25.
            clip->SetStateTimes(time * length, previous * length);
            // The clip keeps a pointer to the memory and not a copy, so the memory must live as
            // long as the clip may read it.
            fields.memory = &memory;
            fields.evaluationMode = step.input.m_EvaluationMode;
            fields.writeDefaultValues = state->m_WriteDefaultValues;
            fields.normalizedTime = time;
            fields.stateDuration = duration;
            fields.stateSpeed = state->m_Speed;
            fields.speedMultiplier = multiplier;
        }
    }
    // Only an idle code is replaced, so the code that a starting transition has set for the next
    // state survives.
    int32_t& code = CodeOf(step.output, slot);
    if (code == kStateCodeIdle)
        code = StartCode(step.input);
    // Stored last, because the clip loop above still needs the old value as the start of the step.
    previous = time;
}

// Follows selectors to a state: each sends its enter or exit message and takes its first transition whose
// conditions all hold; a selector without one leads to state 0.
uint32_t ResolveSelectorState(StepContext& step, uint32_t destination)
{
    // Destinations from kSelectorStateEncoding up are selectors, counted from there: the encoding
    // plus 2 is selector 2. A selector may lead to another one, so the loop goes on until a plain
    // state index or kNoState comes out.
    while (destination != kNoState && destination >= kSelectorStateEncoding)
    {
        if (!SenderValid(step))
        {
            step.abandoned = true;
            return 0;
        }
        const uint32_t index = destination - kSelectorStateEncoding;
        if (index >= step.constant.m_SelectorStateCount)
            return 0;
        const SelectorStateConstant& selector = *step.constant.m_SelectorStateConstantArray[index];
        // Adds to the 1 that EvaluateTransitionList stored just before: passing an exit selector
        // and then an entry selector gives 1 | 4 | 2 = 7.
        step.memory.m_TransitionType |= selector.m_IsEntry ? 2 : 4;
        IStateMachineBehaviourSender& sender = *step.input.m_BehaviourSender;
        if (sender.HasBehaviours())
        {
            sender.SendStateMachineMessage(selector.m_FullPathID, selector.m_IsEntry, step.input.m_LayerIndex,
                                           selector.m_IsEntry ? kStateMachineEnterMessage : kStateMachineExitMessage);
            // The message may have invalidated the sender. The 0 returned here is then no real
            // destination, and callers must look at the abandoned flag before they use it.
            if (!sender.IsValid())
            {
                step.abandoned = true;
                return 0;
            }
        }
        bool found = false;
        for (uint32_t t = 0; t < selector.m_TransitionCount && !found; ++t)
        {
            const SelectorTransitionConstant& transition = *selector.m_TransitionConstantArray[t];
            if (!AllConditionsHold(transition.m_ConditionConstantArray.Get(), transition.m_ConditionCount, step))
                continue;
            // This only flags the triggers in the workspace. Their values stay set, so a later
            // selector in the same chain can still match the same trigger.
            MarkTriggersForReset(transition.m_ConditionConstantArray.Get(), transition.m_ConditionCount,
                                 step.parameters, step.workspace);
            destination = transition.m_Destination;
            found = true;
        }
        if (!found)
            return 0;
    }
    // A selector transition may lead to kNoState, which becomes state 0 like the other dead ends.
    return destination == kNoState ? 0 : destination;
}

// Tests the list in order; the first transition taken starts. False when none was (or the step ends).
bool EvaluateTransitionList(StepContext& step, const OffsetPtr<TransitionConstant>* list, uint32_t count,
                            uint32_t limit, float currentTime, float previousTime, int32_t sourceIndex)
{
    StateMachineMemory& memory = step.memory;
    // The limit cuts the list short when an ordered interruption may come only from transitions
    // ahead of the running one.
    for (uint32_t k = 0; k < std::min(count, limit); ++k)
    {
        const TransitionConstant& transition = *list[k];
        const TransitionResult result =
            EvaluateTransition(transition, step.parameters, step.values, currentTime, previousTime);
        step.lastOffset = result.offset;
        if (!result.taken)
            continue;
        // Skips a transition back into the current state when the transition forbids it, then goes
        // on with the rest of the list. The destination is compared as stored, before selectors
        // are followed, and the rule does not apply while a transition is running.
        if (!transition.m_CanTransitionToSelf && !memory.m_InTransition &&
            transition.m_DestinationState == memory.m_CurrentStateIndex)
            continue;
        MarkTriggersForReset(transition.m_ConditionConstantArray.Get(), transition.m_ConditionCount, step.parameters,
                             step.workspace);
        memory.m_InTransition = true;
        // Must be set before the selectors are resolved, because they add their own bits to it.
        memory.m_TransitionType = 1;
        memory.m_NextStateIndex = ResolveSelectorState(step, transition.m_DestinationState);
        // Following the selectors can cost the sender. The step then stops before the index,
        // duration and start of the new transition are recorded.
        if (step.abandoned || !SenderValid(step))
        {
            step.abandoned = true;
            return false;
        }
        memory.m_TransitionIndex = int32_t(k);
        memory.m_TransitionSourceStateIndex = sourceIndex;
        memory.m_TransitionTime = 0.0f;
        memory.m_TransitionDuration = transition.m_TransitionDuration;
        memory.m_TransitionOffset = transition.m_TransitionOffset;
        // With an exit time the transition counts as started at that time, even when the step went
        // past it.
        memory.m_TransitionStartTime = transition.m_HasExitTime ? transition.m_ExitTime : currentTime;
        memory.m_ActiveGotoState = true;
        memory.m_FixedTransition = transition.m_HasFixedDuration;
        // ID 0 together with the active flag tells UpdateStateTime that this start belongs to a
        // transition and not to an outside request.
        step.pending.m_StateID = 0;
        step.pending.m_NormalizedTime = transition.m_TransitionOffset;
        // Turns the overshoot past the exit time into seconds, so the next state starts as far in
        // as it should be: an overshoot of 0.1 in a state of 2 seconds is 0.2 seconds. An infinite
        // duration is kept out because 0 times infinity is not a number.
        step.pending.m_ElapsedTime =
            std::isinf(memory.m_CurrentStateDuration) ? 0.0f : result.offset * memory.m_CurrentStateDuration;
        step.output.m_NextCode = kStateCodeStarted;
        return true;
    }
    return false;
}

// One list to test, with the span of time in which an exit time must be crossed. The source goes
// into memory if a transition is taken; -1 stands for the any-state list.
struct ScanList
{
    const OffsetPtr<TransitionConstant>* transitions = nullptr;
    uint32_t count = 0;
    // Transitions tested from the start of the list.
    uint32_t limit = 0xFFFFFFFFu;
    float currentTime = 0.0f;
    float previousTime = 0.0f;
    int32_t source = -1;
};

// The lists a step scans, in order: without a running transition the any-state list then the current
// state's; with one, those its interruption source names, cut after the running one when it is ordered.
uint32_t CollectScanLists(const StepContext& step, float rememberedTime, ScanList (&lists)[3])
{
    const StateMachineConstant& constant = step.constant;
    const StateMachineMemory& memory = step.memory;
    const StateConstant* current = StateAt(constant, memory.m_CurrentStateIndex);
    const StateConstant* next = StateAt(constant, memory.m_NextStateIndex);
    // Any-state transitions are timed by the current state: from its time before this step to its
    // time now.
    ScanList any{constant.m_AnyStateTransitionConstantArray.Get(),
                 constant.m_AnyStateTransitionCount,
                 0xFFFFFFFFu,
                 memory.m_CurrentStatePreviousTime,
                 rememberedTime,
                 -1};
    ScanList ofCurrent{current != nullptr ? current->m_TransitionConstantArray.Get() : nullptr,
                       current != nullptr ? current->m_TransitionCount : 0u,
                       0xFFFFFFFFu,
                       memory.m_CurrentStatePreviousTime,
                       rememberedTime,
                       int32_t(memory.m_CurrentStateIndex)};
    // The next state has not been timed yet in this step, so its span ends at the stored time and
    // starts one step before. With speed 1, a delta of 0.1 and a duration of 2, it reaches back
    // 0.05.
    const float nextDuration = memory.m_NextStateDuration;
    ScanList ofNext{next != nullptr ? next->m_TransitionConstantArray.Get() : nullptr,
                    next != nullptr ? next->m_TransitionCount : 0u,
                    0xFFFFFFFFu,
                    memory.m_NextStatePreviousTime,
                    memory.m_NextStatePreviousTime - step.input.m_Speed * step.input.m_DeltaTime / nextDuration,
                    int32_t(memory.m_NextStateIndex)};
    if (!memory.m_InTransition)
    {
        lists[0] = any;
        lists[1] = ofCurrent;
        return 2;
    }
    // A requested transition has no record, so this is null, the source becomes kInterruptionNone
    // and nothing is scanned. Past the switch the pointer is therefore set.
    const TransitionConstant* running = GetRunningTransition(constant, memory);
    const int32_t source = running != nullptr ? running->m_InterruptionSource : kInterruptionNone;
    uint32_t count = 0;
    int32_t currentAt = -1;
    int32_t nextAt = -1;
    switch (source)
    {
    case kInterruptionSource:
        lists[0] = any, lists[1] = ofCurrent, currentAt = 1, count = 2;
        break;
    case kInterruptionDestination:
        lists[0] = any, lists[1] = ofNext, nextAt = 1, count = 2;
        break;
    case kInterruptionSourceThenDestination:
        lists[0] = any, lists[1] = ofCurrent, lists[2] = ofNext, currentAt = 1, nextAt = 2, count = 3;
        break;
    case kInterruptionDestinationThenSource:
        lists[0] = any, lists[1] = ofNext, lists[2] = ofCurrent, nextAt = 1, currentAt = 2, count = 3;
        break;
    default:
        return 0;
    }
    // Finds the scanned list that holds the running transition and drops the lists after it. If
    // transition 2 of the current state runs and the source comes before the destination, the
    // any-state list is scanned whole, then transitions 0 and 1 of the current state. If its list
    // is not scanned at all, nothing is cut.
    if (running->m_OrderedInterruption)
    {
        const int32_t runningSource = memory.m_TransitionSourceStateIndex;
        int32_t at = -1;
        if (runningSource == -1)
            at = 0;
        else if (runningSource == int32_t(memory.m_CurrentStateIndex))
            at = currentAt;
        else if (runningSource == int32_t(memory.m_NextStateIndex))
            at = nextAt;
        if (at >= 0)
        {
            count = uint32_t(at) + 1;
            if (runningSource == -1 || runningSource == int32_t(memory.m_CurrentStateIndex))
                lists[at].limit = uint32_t(memory.m_TransitionIndex);
        }
    }
    return count;
}

void SwapSlots(AnimationPlayable& machine, int32_t a, int32_t b)
{
    // Both playables are fetched before anything is disconnected, since the slots no longer give
    // them afterwards. Both slots are then emptied before either is filled, so neither playable is
    // connected twice.
    auto* first = dynamic_cast<AnimationPlayable*>(machine.GetInput(a));
    auto* second = dynamic_cast<AnimationPlayable*>(machine.GetInput(b));
    DisconnectAnimationPlayable(&machine, a);
    DisconnectAnimationPlayable(&machine, b);
    static_cast<void>(ConnectAnimationPlayables(second, &machine, 0, a));
    static_cast<void>(ConnectAnimationPlayables(first, &machine, 0, b));
}

void RequestSlotCapture(AnimationPlayable& machine, int32_t slot)
{
    if (auto* pose = dynamic_cast<AnimationPosePlayable*>(machine.GetInput(slot)))
        pose->RequestCapture();
}

// Brings the playables in line with memory, whose state index already moved on when the transition
// ended. It has to run before the step looks at the current slot, which would otherwise still hold
// the state that was left.
void CleanAfterTransition(StepContext& step)
{
    StateMachineMemory& memory = step.memory;
    for (uint32_t motionSet = 0; motionSet < memory.m_MotionSetCount; ++motionSet)
    {
        AnimationPlayable* machine = MachinePlayable(step.output, motionSet);
        if (machine == nullptr)
            continue;
        if (!memory.m_InInterruptedTransition)
        {
            SwapSlots(*machine, kCurrentStateSlot, kNextStateSlot);
            // After the swap the next slot holds the mixer of the state that was left. Its clips
            // are released and its weights cleared, ready for the next transition.
            if (AnimationPlayable* left = SlotPlayable(step.output, motionSet, kNextStateSlot))
            {
                for (int32_t i = 0; i + 1 < left->GetInputCount(); ++i)
                {
                    left->SetInputWeight(i, 0.0f);
                    if (AnimationClipPlayable* clip = ClipInput(*left, i))
                        clip->SetClip(nullptr);
                }
            }
        }
        else
        {
            // Next into current, the interrupted mixer into next, the pose back to its own slot.
            SwapSlots(*machine, kCurrentStateSlot, kNextStateSlot);
            // With pose P, next mixer N and interrupted mixer C, the slots go from P, N, C to N,
            // P, C and then to N, C, P.
            SwapSlots(*machine, kNextStateSlot, kInterruptedPoseSlot);
        }
        machine->SetInputWeight(kNextStateSlot, 0.0f);
        machine->SetInputWeight(kInterruptedPoseSlot, 0.0f);
    }
    // Cleared after the loop, because the loop reads the interrupted flag for each motion set.
    memory.m_CleanAfterTransition = false;
    memory.m_InInterruptedTransition = false;
}

float FiniteOrOne(float value)
{
    return std::isinf(value) ? 1.0f : value;
}
} // namespace

TransitionResult EvaluateTransition(const TransitionConstant& transition, const ValueArrayConstant& parameters,
                                    const ValueArray& values, float currentTime, float previousTime)
{
    TransitionResult result;
    bool reached = false;
    // Without an exit time a transition needs at least one condition; with none it is not taken.
    if (!transition.m_HasExitTime)
        reached = transition.m_ConditionCount != 0;
    else if (transition.m_ExitTime > 1.0f)
    {
        // An exit time above 1 is an absolute time and is crossed once. For 2.5, a step from 2.4
        // to 2.6 reaches it with an offset of 0.1.
        reached = previousTime < transition.m_ExitTime && currentTime >= transition.m_ExitTime;
        result.offset = currentTime - transition.m_ExitTime;
    }
    else
    {
        const float exit = transition.m_ExitTime;
        const float previousLoop = std::trunc(previousTime);
        const float currentLoop = std::trunc(currentTime);
        // An exit time up to 1 comes round in each loop. For 0.9, a step from 3.85 to 3.95 is
        // measured from loop 3 and passes by 0.05. A step from 2.8 to 3.1 passes by 0.2, since the
        // current time is measured from the old loop as well.
        if (previousTime - previousLoop < exit && currentTime - previousLoop >= exit)
        {
            reached = true;
            result.offset = currentTime - previousLoop - exit;
        }
        else if (previousLoop != currentLoop && previousTime - currentLoop < exit && currentTime - currentLoop >= exit)
        {
            // The exit point of the old loop was already behind, but that of the new loop was
            // crossed. For 0.9, a step from 2.95 to 3.92 gives 0.02.
            reached = true;
            result.offset = currentTime - currentLoop - exit;
        }
    }
    if (!reached)
        return result;
    for (uint32_t i = 0; i < transition.m_ConditionCount; ++i)
    {
        if (!ConditionHolds(*transition.m_ConditionConstantArray[i], parameters, values))
            return result;
    }
    result.taken = true;
    return result;
}

// States are searched in index order and all three hashes of a state are tested together, so the
// lowest index that matches in any way wins. The result is -1 when none does.
int32_t FindStateById(const StateMachineConstant& constant, uint32_t id)
{
    for (uint32_t i = 0; i < constant.m_StateCount; ++i)
    {
        const StateConstant& state = *constant.m_StateConstantArray[i];
        if (state.m_FullPathID == id || state.m_PathID == id || state.m_NameID == id)
            return int32_t(i);
    }
    return -1;
}

// Memory names the running transition by its source and its index in the source's list, where
// source -1 is the any-state list. A negative index means that no listed transition runs, as is
// the case for requested ones.
const TransitionConstant* GetRunningTransition(const StateMachineConstant& constant, const StateMachineMemory& memory)
{
    if (memory.m_TransitionIndex < 0)
        return nullptr;
    const uint32_t index = uint32_t(memory.m_TransitionIndex);
    if (memory.m_TransitionSourceStateIndex == -1)
        return index < constant.m_AnyStateTransitionCount ? constant.m_AnyStateTransitionConstantArray[index].Get()
                                                          : nullptr;
    const StateConstant* source = StateAt(constant, uint32_t(memory.m_TransitionSourceStateIndex));
    return source != nullptr && index < source->m_TransitionCount ? source->m_TransitionConstantArray[index].Get()
                                                                  : nullptr;
}

// Records which triggers a taken transition used up. Only conditions of mode kConditionModeIf on a
// trigger count; a plain bool in the same mode is left alone. Flags share the index of the bool
// values, and the values themselves are not changed here.
void MarkTriggersForReset(const OffsetPtr<ConditionConstant>* conditions, uint32_t count,
                          const ValueArrayConstant& parameters, StateMachineWorkspace& workspace)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        const ConditionConstant& condition = *conditions[i];
        if (condition.m_ConditionMode != kConditionModeIf)
            continue;
        const int32_t found = FindValueIndex(parameters, condition.m_EventID);
        if (found < 0)
            continue;
        const ValueConstant& slot = parameters.m_ValueArray[found];
        if (slot.m_Type == kTriggerType && slot.m_Index < workspace.m_TriggerResetCount)
            workspace.m_TriggerResetFlags[slot.m_Index] = 1;
    }
}

int32_t CountWeightedStateInputs(const StateMachineOutput& output, const StateMachineMemory& memory, uint32_t motionSet,
                                 StateSlot slot)
{
    // During an interrupted transition this slot holds the captured pose and not a state mixer, so
    // it counts as one weighted input.
    if (slot == kCurrentStateSlot && memory.m_InInterruptedTransition)
        return 1;
    AnimationPlayable* mixer = SlotPlayable(output, motionSet, slot);
    int32_t weighted = 0;
    for (int32_t i = 0; mixer != nullptr && i < mixer->GetInputCount(); ++i)
        weighted += mixer->GetInputWeight(i) != 0.0f ? 1 : 0;
    return weighted;
}

// Runs one step in a fixed order, in which each stage uses what the one before left in memory and
// in the mixers. Progress of a transition is kept as a fraction of its duration, so it ends when
// that reaches 1.
void EvaluateStateMachine(const StateMachineConstant& constant, const StateMachineInput& input,
                          StateMachineOutput& output, StateMachineMemory& memory, StateMachineWorkspace& workspace)
{
    output.m_Interrupted = false;
    output.m_ClipsAssigned = false;
    float* autoWeights = memory.m_MotionSetAutoWeightArray.Get();
    // With no states or no values there is nothing to play, so the layer weights drop to 0 and the
    // memory is otherwise left alone.
    if (constant.m_StateCount == 0 || workspace.m_ValuesConstant == nullptr || input.m_Values == nullptr)
    {
        if (autoWeights != nullptr)
            std::fill_n(autoWeights, memory.m_MotionSetCount, 0.0f);
        return;
    }
    PendingStateStart standIn;
    StepContext step{constant,
                     input,
                     output,
                     memory,
                     workspace,
                     input.m_PendingStart != nullptr ? *input.m_PendingStart : standIn,
                     *workspace.m_ValuesConstant,
                     *input.m_Values};

    output.m_CurrentCode = kStateCodeIdle;
    output.m_NextCode = kStateCodeIdle;
    // Clears the codes of the step before in both slots, so that what is set later belongs to this
    // step.
    NotifyStateClips(kStateCodeIdle, step, kCurrentStateSlot);
    NotifyStateClips(kStateCodeIdle, step, kNextStateSlot);
    if (memory.m_CleanAfterTransition)
        CleanAfterTransition(step);
    // A current mixer without any weight in motion set 0 is taken as a sign that its clips have
    // not been assigned yet. A reset graph needs them again in any case.
    if (CountWeightedStateInputs(output, memory, 0, kCurrentStateSlot) == 0 || memory.m_ResetPlayableGraph)
        AssignStateClips(step, kCurrentStateSlot);
    for (uint32_t motionSet = 0; motionSet < memory.m_MotionSetCount; ++motionSet)
    {
        if (AnimationPlayable* machine = MachinePlayable(output, motionSet))
        {
            // The current state starts with full weight. The early returns below leave it so, and
            // a running transition shares it out at the end.
            machine->SetInputWeight(kCurrentStateSlot, 1.0f);
            machine->SetInputWeight(kNextStateSlot, 0.0f);
        }
    }

    // Read before UpdateStateTime overwrites it: it is the start of the span in which exit times
    // are tested.
    const float rememberedTime = memory.m_CurrentStatePreviousTime;
    // While a captured pose stands in for the current state, that state's time stands still.
    if (!memory.m_InInterruptedTransition)
        UpdateStateTime(step, kCurrentStateSlot, false);
    // Both values are taken before a new transition can overwrite the memory they come from.
    const bool wasRunning = memory.m_InTransition;
    const TransitionConstant* runningAtStart = GetRunningTransition(constant, memory);
    for (uint32_t motionSet = 0; motionSet < memory.m_MotionSetCount; ++motionSet)
        autoWeights[motionSet] =
            CountWeightedStateInputs(output, memory, motionSet, kCurrentStateSlot) > 0 ? 1.0f : 0.0f;

    // A requested state change becomes a transition of its own; one the machine does not know stays pending.
    bool started = false;
    if (memory.m_ActiveGotoState && step.pending.m_StateID != 0)
    {
        const int32_t requested = FindStateById(constant, step.pending.m_StateID);
        if (requested >= 0)
        {
            memory.m_ActiveGotoState = false;
            memory.m_InTransition = true;
            memory.m_InDynamicTransition = true;
            memory.m_NextStateIndex = uint32_t(requested);
            // A requested transition has no entry in any list. The -1 makes GetRunningTransition
            // return null, so no interruption settings apply to it.
            memory.m_TransitionIndex = -1;
            memory.m_TransitionSourceStateIndex = -1;
            memory.m_TransitionDuration = step.pending.m_TransitionDuration;
            memory.m_TransitionOffset = step.pending.m_NormalizedTime;
            memory.m_TransitionTime = step.pending.m_TransitionTime;
            memory.m_FixedTransition = step.pending.m_FixedDuration;
            memory.m_TransitionStartTime = rememberedTime;
            // UpdateStateTime picks this up as the start position when it is called with restart
            // further down.
            memory.m_NextStatePreviousTime = step.pending.m_NormalizedTime + step.pending.m_TransitionTime;
            output.m_Interrupted = wasRunning;
            output.m_NextCode = kStateCodeStarted;
            started = true;
        }
    }
    // Without a sender the step ends here: the current state has been timed, but transitions are
    // neither scanned nor advanced.
    if (input.m_BehaviourSender == nullptr)
        return;

    bool scanTook = false;
    // A requested transition is not interrupted by the scan; it runs until it ends or another
    // request replaces it.
    if (!started && !memory.m_InDynamicTransition)
    {
        ScanList lists[3];
        const uint32_t count = CollectScanLists(step, rememberedTime, lists);
        for (uint32_t l = 0; l < count && !scanTook; ++l)
        {
            const ScanList& list = lists[l];
            scanTook = EvaluateTransitionList(step, list.transitions, list.count, list.limit, list.currentTime,
                                              list.previousTime, list.source);
            if (step.abandoned || !SenderValid(step))
                return;
        }
        output.m_Interrupted = wasRunning && scanTook;
        started = scanTook;
    }

    // The mix shown so far is captured as a pose that takes the place of the current state, so the
    // new transition can blend from it without a jump. On a second interruption the pose already
    // sits in the current slot and is only captured again.
    if (output.m_Interrupted)
    {
        for (uint32_t motionSet = 0; motionSet < memory.m_MotionSetCount; ++motionSet)
        {
            AnimationPlayable* machine = MachinePlayable(output, motionSet);
            if (machine == nullptr)
                continue;
            if (!memory.m_InInterruptedTransition)
                SwapSlots(*machine, kCurrentStateSlot, kInterruptedPoseSlot);
            RequestSlotCapture(*machine, kCurrentStateSlot);
        }
        memory.m_InInterruptedTransition = true;
    }

    if (!memory.m_InTransition)
        return;
    if (started || memory.m_ResetPlayableGraph)
        AssignStateClips(step, kNextStateSlot);
    const bool fixed = memory.m_FixedTransition || (runningAtStart != nullptr && runningAtStart->m_HasFixedDuration);
    const float currentDuration = memory.m_CurrentStateDuration != 0.0f ? memory.m_CurrentStateDuration : 1.0f;
    // A transition taken by the scan in this step advances just by its overshoot, added below.
    // Otherwise a fixed transition counts in seconds and the others in lengths of the current
    // state. With a delta of 0.1, a state of 2 seconds and a transition duration of 0.5, progress
    // grows by 0.2 when fixed and by 0.1 when not.
    const float advance = scanTook ? 0.0f : input.m_Speed * input.m_DeltaTime / (fixed ? 1.0f : currentDuration);
    // A duration of 0 cannot be divided by; adding 1 ends the transition within this step.
    if (memory.m_TransitionDuration == 0.0f)
        memory.m_TransitionTime += 1.0f;
    else
    {
        // The overshoot is in state lengths, so a fixed transition needs it in seconds: 0.1 of a
        // 2-second state is 0.2. An infinite duration is replaced by 1 to keep the progress
        // finite.
        const float scale = fixed ? FiniteOrOne(memory.m_CurrentStateDuration) : 1.0f;
        memory.m_TransitionTime += (advance + step.lastOffset * scale) / memory.m_TransitionDuration;
    }
    UpdateStateTime(step, kNextStateSlot, started && memory.m_InDynamicTransition);
    if (const StateConstant* next = StateAt(constant, memory.m_NextStateIndex))
        output.m_Flags |= next->m_IKOnFeet ? 1 : 0;
    // Follows the timing of the next state, because the weights it sets decide which clips receive
    // the code.
    if (started)
        NotifyStateClips(kStateCodeStarted, step, kNextStateSlot);

    const float progress = std::min(memory.m_TransitionTime, 1.0f);
    for (uint32_t motionSet = 0; motionSet < memory.m_MotionSetCount; ++motionSet)
    {
        const bool currentWeighted = CountWeightedStateInputs(output, memory, motionSet, kCurrentStateSlot) > 0;
        const bool nextWeighted = CountWeightedStateInputs(output, memory, motionSet, kNextStateSlot) > 0;
        float share = progress;
        // If just one side animates this motion set, that side keeps the full share and the
        // layer's own weight fades instead. At progress 0.3 the layer weight is 0.3 when only the
        // next state has motion and 0.7 when only the current one has. With both, it stays at 1
        // and the two states are mixed.
        if (!currentWeighted && nextWeighted)
        {
            autoWeights[motionSet] = progress;
            share = 1.0f;
        }
        else if (!nextWeighted && currentWeighted)
        {
            autoWeights[motionSet] = 1.0f - progress;
            share = 0.0f;
        }
        if (AnimationPlayable* machine = MachinePlayable(output, motionSet))
        {
            machine->SetInputWeight(kCurrentStateSlot, 1.0f - share);
            machine->SetInputWeight(kNextStateSlot, share);
        }
    }

    // Memory moves on to the next state at once, but the playables keep their slots, since this
    // step's weights still refer to them. The flag set at the end makes the next step swap them.
    // The exit fields must be saved before the current ones are overwritten.
    if (memory.m_TransitionTime >= 1.0f)
    {
        memory.m_ExitStateIndex = memory.m_CurrentStateIndex;
        memory.m_ExitStateDuration = memory.m_CurrentStateDuration;
        output.m_CurrentCode = kStateCodeLeft;
        NotifyStateClips(kStateCodeLeft, step, kCurrentStateSlot);
        memory.m_InTransition = false;
        memory.m_InDynamicTransition = false;
        memory.m_TransitionTime = 0.0f;
        memory.m_TransitionOffset = 0.0f;
        memory.m_TransitionIndex = -1;
        memory.m_TransitionSourceStateIndex = -1;
        memory.m_CurrentStateIndex = memory.m_NextStateIndex;
        memory.m_CurrentStatePreviousTime = memory.m_NextStatePreviousTime;
        memory.m_CurrentStateDuration = memory.m_NextStateDuration;
        memory.m_CurrentStateSpeedModifier = memory.m_NextStateSpeedModifier;
        memory.m_CleanAfterTransition = true;
    }
}
} // namespace kinetra
