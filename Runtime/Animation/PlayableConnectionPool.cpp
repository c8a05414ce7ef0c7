/*
 * Keeps connection records for reuse on one lock-free stack per size class, and counts how many
 * exist and how many are in use. Acquire pops a free record or, when the stack is empty, allocates
 * one and flags the shortage; Grow moves a full record's contents into the next class; Recycle
 * pushes records back. Replenish answers the flag by adding spares to classes that ran dry. Create
 * has to run first, because the other steps need the stacks it makes.
 */
#include "Runtime/Animation/PlayableConnectionPool.h"

#include "Runtime/Animation/Playable.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Threads/AtomicStack.h"

namespace
{
PlayableConnectionPool s_PlayableConnectionPool;

void AtomicAdd(int32_t& counter, int32_t delta)
{
    __atomic_add_fetch(&counter, delta, __ATOMIC_SEQ_CST);
}

// Works because the stack link is the record's first member; a null node stays null.
PlayableConnections* AsRecord(AtomicNode* node)
{
    return reinterpret_cast<PlayableConnections*>(node);
}
} // namespace

PlayableConnectionPool& GetPlayableConnectionPool()
{
    return s_PlayableConnectionPool;
}

void PlayableConnectionPool::Create()
{
    for (int32_t c = 0; c < kSizeClassCount; ++c)
    {
        m_Free[c] = CreateAtomicStack();
        m_Total[c] = 0;
        m_InUse[c] = 0;
    }
    m_GrowthFactor = 1.0f;
    m_ReplenishNeeded = 0;
}

void PlayableConnectionPool::Release()
{
    for (int32_t c = 0; c < kSizeClassCount; ++c)
    {
        if (m_Free[c] == nullptr)
            continue;
        for (AtomicNode* node = m_Free[c]->PopAll(); node != nullptr;)
        {
            // The link lives inside the record, so it must be read before the delete. Records in
            // use are on no stack and are not freed here.
            AtomicNode* next = node->Next();
            VantoDelete(AsRecord(node), kMemDirector);
            AtomicAdd(m_Total[c], -1);
            node = next;
        }
        FreeWithThreadLabel(m_Free[c]);
        m_Free[c] = nullptr;
    }
}

// Counts the new record as in use, so a caller that only wants a spare must recycle it.
PlayableConnections* PlayableConnectionPool::Allocate(int32_t sizeClass)
{
    auto* record = VANTO_NEW(PlayableConnections, kMemDirector)();
    record->inputs.reserve(CapacityOf(sizeClass));
    record->outputs.reserve(CapacityOf(sizeClass));
    record->sizeClass = sizeClass;
    AtomicAdd(m_Total[sizeClass], 1);
    AtomicAdd(m_InUse[sizeClass], 1);
    return record;
}

PlayableConnections* PlayableConnectionPool::Acquire(int32_t sizeClass)
{
    VANTO_ASSERT(sizeClass >= 0 && sizeClass < kSizeClassCount && m_Free[sizeClass] != nullptr);
    PlayableConnections* record = AsRecord(m_Free[sizeClass]->Pop());
    if (record != nullptr)
        AtomicAdd(m_InUse[sizeClass], 1);
    else
    {
        record = Allocate(sizeClass);
        int32_t expected = 0;
        __atomic_compare_exchange_n(&m_ReplenishNeeded, &expected, 1, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
    }
    // Empties the arrays but keeps their capacity, which is the point of reusing them.
    record->inputs.resize_uninitialized(0);
    record->outputs.resize_uninitialized(0);
    return record;
}

void PlayableConnectionPool::Recycle(PlayableConnections* record)
{
    AtomicAdd(m_InUse[record->sizeClass], -1);
    m_Free[record->sizeClass]->Push(&record->stackNode);
}

PlayableConnections* PlayableConnectionPool::Grow(PlayableConnections* record)
{
    // The last class has no larger one to move to, so the record grows in place and keeps its
    // class.
    if (record->sizeClass == kSizeClassCount - 1)
    {
        record->inputs.reserve(record->inputs.capacity() * 2);
        record->outputs.reserve(record->outputs.capacity() * 2);
        return record;
    }
    PlayableConnections* grown = Acquire(record->sizeClass + 1);
    grown->inputs.assign(record->inputs.begin(), record->inputs.end());
    grown->outputs.assign(record->outputs.begin(), record->outputs.end());
    // Recycled only after the copy, since another thread may pop the record at once.
    Recycle(record);
    return grown;
}

void PlayableConnectionPool::Replenish()
{
    if (!IsReplenishNeeded())
        return;
    for (int32_t c = 0; c < kSizeClassCount; ++c)
    {
        const int32_t total = GetTotalCount(c);
        if (total < 1 || !m_Free[c]->IsEmpty())
            continue;
        // Taken before the loop, as Allocate raises the total: with 3 records and factor 1, 3
        // spares are added, making 6.
        const auto count = static_cast<int32_t>(static_cast<float>(total) * m_GrowthFactor);
        for (int32_t i = 0; i < count; ++i)
        {
            PlayableConnections* spare = Allocate(c);
            Recycle(spare);
        }
    }
    __atomic_store_n(&m_ReplenishNeeded, 0, __ATOMIC_RELEASE);
}
