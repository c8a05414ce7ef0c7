/*
 * Builds and frees the working memory for a state machine's step, and finds which blend tree a
 * state plays in a motion set. GetLargestBlendTreeNodeCount visits the states through
 * GetStateBlendTree; its result suits the nodeCount of CreateStateMachineWorkspace, which sizes
 * the leaf lists and scratches with it. Creation is all or nothing: when an allocation fails, what
 * was already made is released and the caller gets null. Destroy calls need the allocator that was
 * used to create the object.
 */
#include "Runtime/Animation/Kinetra/StateMachineWorkspace.h"

#include <algorithm>
#include <new>

#include "Runtime/Animation/Kinetra/StateMachineConstant.h"

namespace kinetra
{
namespace
{
// Filled with null so that cleanup can walk the array before its slots have been assigned.
template <typename T> T** NewPointerArray(uint32_t count, memory::Allocator& allocator)
{
    T** pointers = static_cast<T**>(allocator.Allocate(size_t(count) * sizeof(T*), alignof(T*)));
    if (pointers != nullptr)
        std::fill_n(pointers, count, nullptr);
    return pointers;
}

// Handles a complete set as well as one whose creation stopped half way, hence the null test
// before each array is indexed. The reset at the end drops the freed pointers, so a second call
// sees count 0 and frees nothing.
void DestroyBlendTreeWorkspaceSet(BlendTreeWorkspaceSet& set, memory::Allocator& allocator)
{
    for (uint32_t i = 0; i < set.m_Count; ++i)
    {
        if (set.m_Inputs != nullptr)
            DestroyBlendTreeInput(set.m_Inputs[i], allocator);
        if (set.m_LeafOutputs != nullptr)
            DestroyLeafOutputList(set.m_LeafOutputs[i], allocator);
        if (set.m_Scratches != nullptr)
            DestroyBlendTreeScratch(set.m_Scratches[i], allocator);
    }
    for (void* array :
         {static_cast<void*>(set.m_Inputs), static_cast<void*>(set.m_LeafOutputs), static_cast<void*>(set.m_Scratches)})
    {
        if (array != nullptr)
            allocator.Deallocate(array);
    }
    set = BlendTreeWorkspaceSet();
}

bool CreateBlendTreeWorkspaceSet(BlendTreeWorkspaceSet& set, uint32_t motionSets, uint32_t nodeCount,
                                 memory::Allocator& allocator)
{
    if (motionSets == 0)
        return true;
    // Stored before anything is allocated because cleanup loops over this count; if it were still
    // 0 after a failure, the objects already made would leak.
    set.m_Count = motionSets;
    set.m_Inputs = NewPointerArray<BlendTreeInput>(motionSets, allocator);
    set.m_LeafOutputs = NewPointerArray<BlendTreeLeafOutputList>(motionSets, allocator);
    set.m_Scratches = NewPointerArray<BlendTreeScratch>(motionSets, allocator);
    bool complete = set.m_Inputs != nullptr && set.m_LeafOutputs != nullptr && set.m_Scratches != nullptr;
    for (uint32_t i = 0; complete && i < motionSets; ++i)
    {
        set.m_Inputs[i] = CreateBlendTreeInput(allocator);
        set.m_LeafOutputs[i] = CreateLeafOutputList(nodeCount, allocator);
        set.m_Scratches[i] = CreateBlendTreeScratch(nodeCount, allocator);
        // Tested only after all three slots are assigned, so cleanup can reach whatever succeeded.
        // If i = 1 fails out of 3 motion sets, slot 0 is full, slot 1 partly filled and slot 2
        // still null.
        complete = set.m_Inputs[i] != nullptr && set.m_LeafOutputs[i] != nullptr && set.m_Scratches[i] != nullptr;
    }
    if (!complete)
        DestroyBlendTreeWorkspaceSet(set, allocator);
    return complete;
}
} // namespace

const BlendTreeConstant* GetStateBlendTree(const StateConstant& state, uint32_t motionSet)
{
    if (motionSet >= state.m_BlendTreeConstantIndexCount)
        return nullptr;
    // A negative index means no tree. With indices {0, -1, 1} and two trees, motion set 1 gives
    // null and motion set 2 gives tree 1.
    const int32_t index = state.m_BlendTreeConstantIndexArray[motionSet];
    if (index < 0 || uint32_t(index) >= state.m_BlendTreeCount)
        return nullptr;
    return state.m_BlendTreeConstantArray[index].Get();
}

uint32_t GetLargestBlendTreeNodeCount(const StateMachineConstant& constant)
{
    uint32_t largest = 0;
    for (uint32_t s = 0; s < constant.m_StateCount; ++s)
    {
        const StateConstant& state = *constant.m_StateConstantArray[s];
        for (uint32_t motionSet = 0; motionSet < constant.m_MotionSetCount; ++motionSet)
        {
            // States that list fewer motion sets than the machine give null here and are skipped;
            // a machine without trees yields 0.
            if (const BlendTreeConstant* tree = GetStateBlendTree(state, motionSet))
                largest = std::max(largest, tree->m_NodeCount);
        }
    }
    return largest;
}

StateMachineWorkspace* CreateStateMachineWorkspace(const StateMachineConstant& constant, uint32_t nodeCount,
                                                   const ValueArrayConstant* valuesConstant, uint8_t* triggerResetFlags,
                                                   uint32_t triggerResetCount, memory::Allocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(StateMachineWorkspace), alignof(StateMachineWorkspace));
    if (memory == nullptr)
        return nullptr;
    StateMachineWorkspace* workspace = new (memory) StateMachineWorkspace();
    if (!CreateBlendTreeWorkspaceSet(workspace->m_BlendTrees, constant.m_MotionSetCount, nodeCount, allocator))
    {
        // The failed call has already emptied the set, so only the record remains to be freed.
        allocator.Deallocate(workspace);
        return nullptr;
    }
    // The values constant and the reset flags are borrowed: destroying the workspace does not free
    // them, and they must stay alive while it is in use.
    workspace->m_ValuesConstant = valuesConstant;
    workspace->m_TriggerResetFlags = triggerResetFlags;
    workspace->m_TriggerResetCount = triggerResetCount;
    workspace->m_MaxBlendTreeNodeCount = nodeCount;
    return workspace;
}

void DestroyStateMachineWorkspace(StateMachineWorkspace* workspace, memory::Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    DestroyBlendTreeWorkspaceSet(workspace->m_BlendTrees, allocator);
    allocator.Deallocate(workspace);
}

StateMachineOutput* CreateStateMachineOutput(memory::Allocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(StateMachineOutput), alignof(StateMachineOutput));
    return memory != nullptr ? new (memory) StateMachineOutput() : nullptr;
}

void DestroyStateMachineOutput(StateMachineOutput* output, memory::Allocator& allocator)
{
    if (output != nullptr)
        allocator.Deallocate(output);
}
} // namespace kinetra
