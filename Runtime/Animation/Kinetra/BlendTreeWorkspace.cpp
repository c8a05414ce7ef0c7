#include "Runtime/Animation/Kinetra/BlendTreeWorkspace.h"

#include <algorithm>
#include <new>

namespace kinetra
{
namespace
{
template <typename T> T* NewWorkspaceRecord(memory::Allocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(T), alignof(T));
    return memory != nullptr ? new (memory) T() : nullptr;
}

template <typename T> T* NewWorkspaceArray(uint32_t count, memory::Allocator& allocator)
{
    return static_cast<T*>(allocator.Allocate(size_t(count) * sizeof(T), alignof(T)));
}

void FreeIfPresent(void* memory, memory::Allocator& allocator)
{
    if (memory != nullptr)
        allocator.Deallocate(memory);
}
} // namespace

BlendTreeInput* CreateBlendTreeInput(memory::Allocator& allocator)
{
    return NewWorkspaceRecord<BlendTreeInput>(allocator);
}

void DestroyBlendTreeInput(BlendTreeInput* input, memory::Allocator& allocator)
{
    FreeIfPresent(input, allocator);
}

BlendTreeLeafOutputList* CreateLeafOutputList(uint32_t capacity, memory::Allocator& allocator)
{
    BlendTreeLeafOutputList* list = NewWorkspaceRecord<BlendTreeLeafOutputList>(allocator);
    if (list == nullptr || capacity == 0)
        return list;
    list->m_Entries = NewWorkspaceArray<BlendTreeLeafOutput>(capacity, allocator);
    if (list->m_Entries == nullptr)
    {
        allocator.Deallocate(list);
        return nullptr;
    }
    std::uninitialized_fill_n(list->m_Entries, capacity, BlendTreeLeafOutput());
    list->m_Capacity = capacity;
    return list;
}

void DestroyLeafOutputList(BlendTreeLeafOutputList* list, memory::Allocator& allocator)
{
    if (list == nullptr)
        return;
    FreeIfPresent(list->m_Entries, allocator);
    allocator.Deallocate(list);
}

BlendTreeScratch* CreateBlendTreeScratch(uint32_t count, memory::Allocator& allocator)
{
    BlendTreeScratch* scratch = NewWorkspaceRecord<BlendTreeScratch>(allocator);
    if (scratch == nullptr || count == 0)
        return scratch;
    scratch->m_NodeWeights = NewWorkspaceArray<float>(count, allocator);
    scratch->m_ChildWeights = NewWorkspaceArray<float>(count, allocator);
    scratch->m_ChildAngles = NewWorkspaceArray<float>(count, allocator);
    scratch->m_ChildMagnitudeDifferences = NewWorkspaceArray<float>(count, allocator);
    if (scratch->m_NodeWeights == nullptr || scratch->m_ChildWeights == nullptr || scratch->m_ChildAngles == nullptr ||
        scratch->m_ChildMagnitudeDifferences == nullptr)
    {
        DestroyBlendTreeScratch(scratch, allocator);
        return nullptr;
    }
    std::fill_n(scratch->m_NodeWeights, count, 0.0f);
    std::fill_n(scratch->m_ChildWeights, count, 0.0f);
    std::fill_n(scratch->m_ChildAngles, count, 0.0f);
    scratch->m_Count = count;
    return scratch;
}

void DestroyBlendTreeScratch(BlendTreeScratch* scratch, memory::Allocator& allocator)
{
    if (scratch == nullptr)
        return;
    FreeIfPresent(scratch->m_NodeWeights, allocator);
    FreeIfPresent(scratch->m_ChildWeights, allocator);
    FreeIfPresent(scratch->m_ChildAngles, allocator);
    FreeIfPresent(scratch->m_ChildMagnitudeDifferences, allocator);
    allocator.Deallocate(scratch);
}
} // namespace kinetra
