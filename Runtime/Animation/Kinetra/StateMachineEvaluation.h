#pragma once

#include <cstdint>

#include "Runtime/Animation/Kinetra/EvaluationMemory.h"
#include "Runtime/Animation/Kinetra/StateMachineConstant.h"
#include "Runtime/Animation/Kinetra/StateMachineWorkspace.h"

// One step of a state machine: the current (and next) state's time advances, transitions are tested in
// their fixed order and started, interrupted or finished, selectors resolve, and the step weights and
// rewires the state-machine playables of every motion set (slot 0 the current state's mixer, slot 1 the
// next state's, slot 2 a pose that stands in for an interrupted blend).
namespace kinetra
{
// Which state a slot plays.
enum StateSlot : int32_t
{
    kCurrentStateSlot = 0,
    kNextStateSlot = 1,
    kInterruptedPoseSlot = 2,
};

struct TransitionResult
{
    bool taken = false;
    // Normalised time past the exit point.
    float offset = 0.0f;
};

// Whether the transition's exit point lies in (previousTime, currentTime] (an exit time of at most 1 repeats
// every loop) and all its conditions hold; without an exit time, whether it has conditions that all hold.
TransitionResult EvaluateTransition(const TransitionConstant& transition, const ValueArrayConstant& parameters,
                                    const ValueArray& values, float currentTime, float previousTime);

// The first state whose full path, path or name identifier (tested in that order) is the identifier; -1.
int32_t FindStateById(const StateMachineConstant& constant, uint32_t id);
// The transition that runs, from the any-state list or its source state's; null when none runs.
const TransitionConstant* GetRunningTransition(const StateMachineConstant& constant, const StateMachineMemory& memory);
// Sets the reset flag of every trigger a condition tests for being set.
void MarkTriggersForReset(const OffsetPtr<ConditionConstant>* conditions, uint32_t count,
                          const ValueArrayConstant& parameters, StateMachineWorkspace& workspace);
// The number of inputs of the slot's state mixer of the motion set that have a weight; 1 for the current
// slot while an interrupted blend stands in for it.
int32_t CountWeightedStateInputs(const StateMachineOutput& output, const StateMachineMemory& memory, uint32_t motionSet,
                                 StateSlot slot);

// One step. Without states only the auto-weights are cleared; without a behaviour sender the step ends
// before transitions are tested; a sender that becomes invalid ends it at once.
void EvaluateStateMachine(const StateMachineConstant& constant, const StateMachineInput& input,
                          StateMachineOutput& output, StateMachineMemory& memory, StateMachineWorkspace& workspace);
} // namespace kinetra
