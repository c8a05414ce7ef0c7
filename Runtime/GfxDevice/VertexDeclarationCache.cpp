/*
 * Looks a layout up in the published map without locking and, on a miss, in the pending map under
 * the mutex, where a new declaration is created. PublishPending merges the pending entries into a
 * copy of the published map and swaps that in. Clear publishes first, so a single walk reaches
 * both kinds.
 */
#include "Runtime/GfxDevice/VertexDeclarationCache.h"

VertexDeclarationCache::~VertexDeclarationCache()
{
    delete m_Published.load(std::memory_order_relaxed);
}

VertexDeclaration* VertexDeclarationCache::GetVertexDeclaration(const ChannelInfoArray& key)
{
    if (const Map* published = m_Published.load(std::memory_order_acquire))
    {
        const auto found = published->find(key);
        if (found != published->end())
            return found->second;
    }
    Mutex::AutoLock lock(m_Mutex);
    // Searched under the lock because another thread may have created this layout while the
    // current one waited.
    const auto pending = m_Pending.find(key);
    if (pending != m_Pending.end())
        return pending->second;
    VertexDeclaration* declaration = CreateVertexDeclaration(key);
    m_Pending.emplace(key, declaration);
    return declaration;
}

void VertexDeclarationCache::PublishPending()
{
    if (m_Pending.empty())
        return;
    const Map* previous = m_Published.load(std::memory_order_relaxed);
    Map* next = previous != nullptr ? new Map(*previous) : new Map;
    // An entry already published keeps its declaration; the pending copy is dropped.
    next->insert(m_Pending.begin(), m_Pending.end());
    m_Pending.clear();
    m_Published.store(next, std::memory_order_release);
    // Freed without waiting for readers, so a lookup still walking this map would read freed
    // memory.
    delete previous;
}

void VertexDeclarationCache::Clear()
{
    PublishPending();
    const Map* published = m_Published.exchange(nullptr, std::memory_order_acq_rel);
    if (published == nullptr)
        return;
    for (const auto& entry : *published)
        DestroyVertexDeclaration(entry.second);
    delete published;
}

size_t VertexDeclarationCache::PublishedCount() const
{
    const Map* published = m_Published.load(std::memory_order_acquire);
    return published != nullptr ? published->size() : 0;
}
