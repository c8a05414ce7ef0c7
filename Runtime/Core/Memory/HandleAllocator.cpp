/*
 * Gives out 32-bit handles that pair a 24-bit slot index with an 8-bit version, so that a handle
 * kept after its slot was reused can be told from the newer one. A live slot stores its own
 * handle; a free slot stores its last version and the index of the next free slot. Allocate pops
 * that list and raises the version, and the free calls push onto it.
 */
#include "Runtime/Core/Memory/HandleAllocator.h"

#include "Runtime/Core/Assert.h"

namespace
{
constexpr uint32_t kVersionMask = ~HandleAllocator::kIndexMask;
}

HandleAllocator::HandleAllocator(MemLabelIdentifier label) : m_Slots(label), m_FreeHead(1)
{
    // Index 0 is reserved, and its slot value differs from 0, so handle 0 is not valid.
    m_Slots.push_back(kIndexMask);
}

HandleAllocator::~HandleAllocator()
{
    m_Slots.clear_dealloc();
    m_FreeHead = 0xffffffff;
}

uint32_t HandleAllocator::Allocate()
{
    const uint32_t slotCount = static_cast<uint32_t>(m_Slots.size());
    if (m_FreeHead == slotCount)
    {
        // Every index must fit the 24 index bits.
        VANTO_ASSERT(slotCount < kIndexMask);
        // The link names the slot after this one, so the list ends where m_FreeHead equals the
        // slot count.
        m_Slots.push_back(slotCount + 1);
    }
    const uint32_t index = m_FreeHead;
    const uint32_t slot = m_Slots[index];
    m_FreeHead = slot & kIndexMask;
    // Slot 1 first yields 0x01000001 and, after a free, 0x02000001; version 255 wraps to 0.
    const uint32_t handle = ((slot + (1u << kIndexBits)) & kVersionMask) | index;
    m_Slots[index] = handle;
    return handle;
}

void HandleAllocator::Free(uint32_t handle)
{
    // A stale or repeated free would link the index into the free list twice.
    VANTO_ASSERT(IsValid(handle));
    const uint32_t index = handle & kIndexMask;
    m_Slots[index] = (m_Slots[index] & kVersionMask) | m_FreeHead;
    m_FreeHead = index;
}

void HandleAllocator::FreeIndex(uint32_t index)
{
    VANTO_ASSERT(index != 0 && index < m_Slots.size() && (m_Slots[index] & kIndexMask) == index);
    m_Slots[index] = (m_Slots[index] & kVersionMask) | m_FreeHead;
    m_FreeHead = index;
}

bool HandleAllocator::IsValid(uint32_t handle) const
{
    const uint32_t index = handle & kIndexMask;
    return index < m_Slots.size() && m_Slots[index] == handle;
}

void HandleAllocator::FreeAll()
{
    const uint32_t slotCount = static_cast<uint32_t>(m_Slots.size());
    for (uint32_t index = 1; index < slotCount; ++index)
    {
        // Free slots hold another index and are skipped, as pushing one twice would break the
        // list.
        if ((m_Slots[index] & kIndexMask) == index)
            FreeIndex(index);
    }
}
