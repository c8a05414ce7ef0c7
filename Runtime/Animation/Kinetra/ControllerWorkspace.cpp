/*
 * Builds and tears down the per-animator input and workspace of a controller, and resets triggers
 * that taken transitions used. The creates take their array sizes from the controller constant,
 * zero the arrays and return null once an allocation fails. All state machine workspaces are
 * handed the same trigger flag array, so it is made before them and freed after them. The destroy
 * functions need the allocator that was passed to the create.
 */
#include "Runtime/Animation/Kinetra/ControllerWorkspace.h"

#include <algorithm>
#include <new>

#include "Runtime/Animation/Kinetra/ControllerConstant.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"

namespace kinetra
{
namespace
{
// T() makes numbers 0 and pointers null, so a table of pointers can be destroyed even when only
// some of its slots were filled. Callers skip a count of 0 and leave the pointer null instead.
template <typename T> T* NewZeroedControllerArray(uint32_t count, memory::Allocator& allocator)
{
    T* elements = static_cast<T*>(allocator.Allocate(size_t(count) * sizeof(T), alignof(T)));
    if (elements != nullptr)
        std::uninitialized_fill_n(elements, count, T());
    return elements;
}

// Returns the memory without running element destructors, so the arrays may hold only types that
// need none.
void FreeControllerArray(void* elements, memory::Allocator& allocator)
{
    if (elements != nullptr)
        allocator.Deallocate(elements);
}

// Bools and triggers share the bool group, so the flags are indexed by the bool-group index.
uint32_t CountBoolParameters(const ValueArrayConstant* values)
{
    uint32_t count = 0;
    // A null value constant ends the loop at once and gives 0.
    for (uint32_t i = 0; values != nullptr && i < values->m_Count; ++i)
    {
        const uint32_t type = values->m_ValueArray[i].m_Type;
        if (type == kBoolType || type == kTriggerType)
            ++count;
    }
    return count;
}
} // namespace

ControllerInput* CreateControllerInput(const ControllerConstant& constant, memory::Allocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(ControllerInput), alignof(ControllerInput));
    if (memory == nullptr)
        return nullptr;
    ControllerInput* input = new (memory) ControllerInput();
    if (constant.m_LayerCount != 0)
    {
        input->m_PendingStarts = NewZeroedControllerArray<PendingStateStart>(constant.m_LayerCount, allocator);
        if (input->m_PendingStarts == nullptr)
        {
            // Nothing but the record exists at this point, so it alone has to go back.
            allocator.Deallocate(input);
            return nullptr;
        }
        // Set only once the array exists, so a non-zero layer count implies a valid array.
        input->m_LayerCount = constant.m_LayerCount;
    }
    return input;
}

void DestroyControllerInput(ControllerInput* input, memory::Allocator& allocator)
{
    if (input == nullptr)
        return;
    FreeControllerArray(input->m_PendingStarts, allocator);
    allocator.Deallocate(input);
}

ControllerWorkspace* CreateControllerWorkspace(const ControllerConstant& constant, memory::Allocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(ControllerWorkspace), alignof(ControllerWorkspace));
    if (memory == nullptr)
        return nullptr;
    ControllerWorkspace* workspace = new (memory) ControllerWorkspace();
    const uint32_t machines = constant.m_StateMachineCount;
    // Turns false at the first failed allocation; the later steps are then skipped and the single
    // cleanup at the end runs.
    bool complete = true;

    const uint32_t flags = CountBoolParameters(constant.m_Values.Get());
    if (flags != 0)
    {
        workspace->m_TriggerResetFlags = NewZeroedControllerArray<uint8_t>(flags, allocator);
        workspace->m_TriggerResetCount = flags;
        complete = workspace->m_TriggerResetFlags != nullptr;
    }

    // The maximum, not the sum: machines with 1, 3 and 2 motion sets give 3 entries.
    uint32_t motionSets = 0;
    for (uint32_t m = 0; m < machines; ++m)
        motionSets = std::max(motionSets, constant.m_StateMachineArray[m]->m_MotionSetCount);
    if (complete && motionSets != 0)
    {
        workspace->m_Scratch = NewZeroedControllerArray<int32_t>(motionSets, allocator);
        workspace->m_ScratchCount = motionSets;
        complete = workspace->m_Scratch != nullptr;
    }

    if (complete && machines != 0)
    {
        workspace->m_StateMachineWorkspaces = NewZeroedControllerArray<StateMachineWorkspace*>(machines, allocator);
        workspace->m_StateMachineOutputs = NewZeroedControllerArray<StateMachineOutput*>(machines, allocator);
        // Set even if one of the two arrays is null, because the destroy loop runs to this count
        // and tests each array for itself.
        workspace->m_StateMachineCount = machines;
        complete = workspace->m_StateMachineWorkspaces != nullptr && workspace->m_StateMachineOutputs != nullptr;
    }
    for (uint32_t m = 0; complete && m < machines; ++m)
    {
        const StateMachineConstant& machine = *constant.m_StateMachineArray[m];
        workspace->m_StateMachineOutputs[m] = CreateStateMachineOutput(allocator);
        workspace->m_StateMachineWorkspaces[m] =
            CreateStateMachineWorkspace(machine, GetLargestBlendTreeNodeCount(machine), constant.m_Values.Get(),
                                        workspace->m_TriggerResetFlags, workspace->m_TriggerResetCount, allocator);
        // A failure at machine m leaves the slots after m null from the zeroing, and the destroy
        // functions accept null.
        complete = workspace->m_StateMachineOutputs[m] != nullptr && workspace->m_StateMachineWorkspaces[m] != nullptr;
    }
    if (!complete)
    {
        DestroyControllerWorkspace(workspace, allocator);
        return nullptr;
    }
    return workspace;
}

void ClearMarkedTriggers(ControllerWorkspace& workspace, ValueArray& values)
{
    // The smaller count keeps both arrays in bounds. Flags 1, 0, 1 over three true values leave
    // false, true, false.
    const uint32_t count = std::min(workspace.m_TriggerResetCount, values.m_BoolCount);
    for (uint32_t i = 0; i < count; ++i)
    {
        if (workspace.m_TriggerResetFlags[i] != 0)
            values.m_BoolValues[i] = false;
    }
    // Clears the whole flag array, including flags beyond the value array's bool count, so no mark
    // carries over into the next evaluation. With no flags the count is 0 and the null pointer is
    // not written.
    std::fill_n(workspace.m_TriggerResetFlags, workspace.m_TriggerResetCount, uint8_t(0));
}

// Also serves as the cleanup of a half-built workspace, so it allows for null arrays and null
// slots. The machines' objects go first, since the arrays freed below hold the only pointers to
// them used here.
void DestroyControllerWorkspace(ControllerWorkspace* workspace, memory::Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    for (uint32_t m = 0; m < workspace->m_StateMachineCount; ++m)
    {
        if (workspace->m_StateMachineOutputs != nullptr)
            DestroyStateMachineOutput(workspace->m_StateMachineOutputs[m], allocator);
        if (workspace->m_StateMachineWorkspaces != nullptr)
            DestroyStateMachineWorkspace(workspace->m_StateMachineWorkspaces[m], allocator);
    }
    FreeControllerArray(workspace->m_Scratch, allocator);
    FreeControllerArray(workspace->m_TriggerResetFlags, allocator);
    FreeControllerArray(workspace->m_StateMachineOutputs, allocator);
    FreeControllerArray(workspace->m_StateMachineWorkspaces, allocator);
    allocator.Deallocate(workspace);
}
} // namespace kinetra
