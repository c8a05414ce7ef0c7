/*
 * Makes and frees the record that ties a set of clips to one value layout. Allocation builds the
 * record first and then its arrays, raising each count only once its array is filled, so that
 * DestroyAnimationClipSet can also clean up a set that was only partly made. Both calls need the
 * same allocator.
 */
#include "Runtime/Animation/Kinetra/AnimationClipSet.h"

#include <algorithm>
#include <new>

#include "Runtime/Animation/Kinetra/ValueArray.h"
#include "Runtime/Animation/Kinetra/ValueArrayConstant.h"

namespace kinetra
{
namespace
{
void FreeClipSetPart(const void* memory, memory::Allocator& allocator)
{
    if (memory != nullptr)
        allocator.Deallocate(const_cast<void*>(memory));
}
} // namespace

AnimationClipSet* AllocateAnimationClipSet(uint32_t clipCount, uint32_t layerCount, uint32_t parameterCount,
                                           memory::Allocator& allocator)
{
    void* record = allocator.Allocate(sizeof(AnimationClipSet), alignof(AnimationClipSet));
    if (record == nullptr)
        return nullptr;
    AnimationClipSet* set = new (record) AnimationClipSet();
    // Set before the mask array exists, unlike the other two counts, so code that walks the layers
    // has to test m_LayerMasks as well.
    set->m_LayerCount = static_cast<int32_t>(layerCount);
    bool complete = true;
    if (clipCount != 0)
    {
        set->m_Clips = static_cast<AnimationClipSetEntry*>(
            allocator.Allocate(clipCount * sizeof(AnimationClipSetEntry), alignof(AnimationClipSetEntry)));
        complete = set->m_Clips != nullptr;
        if (complete)
        {
            std::uninitialized_fill_n(set->m_Clips, clipCount, AnimationClipSetEntry());
            // DestroyAnimationClipSet reads the tables of this many entries, so the count may rise
            // only after the entries are constructed.
            set->m_ClipCount = clipCount;
        }
    }
    if (complete && parameterCount != 0)
    {
        set->m_ParameterBindings = static_cast<int32_t*>(allocator.Allocate(parameterCount * sizeof(int32_t), 4));
        complete = set->m_ParameterBindings != nullptr;
        if (complete)
        {
            std::fill_n(set->m_ParameterBindings, parameterCount, -1);
            set->m_ParameterCount = parameterCount;
        }
    }
    if (complete && layerCount != 0)
    {
        set->m_LayerMasks =
            static_cast<ValueArrayMask**>(allocator.Allocate(layerCount * sizeof(ValueArrayMask*), alignof(void*)));
        complete = set->m_LayerMasks != nullptr;
        if (complete)
            std::fill_n(set->m_LayerMasks, layerCount, nullptr);
    }
    if (!complete)
    {
        // Frees whatever was made before the failing allocation; the arrays not reached are still
        // null and their counts 0.
        DestroyAnimationClipSet(set, allocator);
        return nullptr;
    }
    return set;
}

void DestroyAnimationClipSet(AnimationClipSet* set, memory::Allocator& allocator)
{
    if (set == nullptr)
        return;
    for (int32_t layer = 0; set->m_LayerMasks != nullptr && layer < set->m_LayerCount; ++layer)
        DestroyValueArrayMask(set->m_LayerMasks[layer], allocator);
    // The entries own their index tables, so these go before the entry array that points to them.
    // m_Clip is merely referred to and is not freed.
    for (uint32_t i = 0; i < set->m_ClipCount; ++i)
    {
        const ClipValueBinding& binding = set->m_Clips[i].m_Binding;
        for (const int16_t* table :
             {binding.m_PositionIndex, binding.m_QuaternionIndex, binding.m_EulerIndex, binding.m_RotationOrder,
              binding.m_ScaleIndex, binding.m_FloatIndex, binding.m_IntIndex})
            FreeClipSetPart(table, allocator);
    }
    FreeClipSetPart(set->m_Clips, allocator);
    FreeClipSetPart(set->m_ParameterBindings, allocator);
    FreeClipSetPart(set->m_LayerMasks, allocator);
    DestroyValueArrayConstant(set->m_ValuesConstant, allocator);
    allocator.Deallocate(set);
}
} // namespace kinetra
