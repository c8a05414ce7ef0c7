#pragma once

#include <cstdint>

#include "Runtime/Animation/Kinetra/KinetraAllocator.h"
#include "Runtime/Animation/Kinetra/StateMachineWorkspace.h"

// What a controller playable keeps per animator beside the controller memory: its input to the state
// machines and the state machines' workspaces and outputs. Made from the controller constant, returned to
// the allocator that made them.
namespace kinetra
{
struct ControllerConstant;
struct ValueArray;

struct ControllerInput
{
    float m_Speed = 1.0f;
    // Set by the controller playable before each evaluation.
    const AnimationClipOverrideList* m_ClipOverrides = nullptr;
    const StateMachineClipTable* m_ClipTable = nullptr;
    // One per layer, zeroed.
    uint32_t m_LayerCount = 0;
    PendingStateStart* m_PendingStarts = nullptr;
};

struct ControllerWorkspace
{
    StateMachineWorkspace** m_StateMachineWorkspaces = nullptr;
    StateMachineOutput** m_StateMachineOutputs = nullptr;
    // One byte per parameter of the bool group (bools and triggers), set when a taken transition used a
    // trigger; null when the controller has no such parameter.
    uint8_t* m_TriggerResetFlags = nullptr;
    uint32_t m_TriggerResetCount = 0;
    uint32_t m_StateMachineCount = 0;
    // Sized by the largest motion-set count of the state machines, zeroed; null for 0.
    int32_t* m_Scratch = nullptr;
    uint32_t m_ScratchCount = 0;
};

// After all state machines ran: every bool value whose reset flag a taken transition set becomes false,
// and the flags clear.
void ClearMarkedTriggers(ControllerWorkspace& workspace, ValueArray& values);

// Null when the allocator fails; destroy accepts null.
ControllerInput* CreateControllerInput(const ControllerConstant& constant, memory::Allocator& allocator);
void DestroyControllerInput(ControllerInput* input, memory::Allocator& allocator);
ControllerWorkspace* CreateControllerWorkspace(const ControllerConstant& constant, memory::Allocator& allocator);
void DestroyControllerWorkspace(ControllerWorkspace* workspace, memory::Allocator& allocator);
} // namespace kinetra
