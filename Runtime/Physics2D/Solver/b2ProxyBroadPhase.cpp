/*
 * Keeps a queue of moved proxy ids and a list of found pairs beside the bounds tree. Creating,
 * moving or marking a proxy queues its id; UpdatePairs then queries the tree for each queued id,
 * and OnOverlappingProxy records the hits against m_QueryProxyId.
 */
#include "Runtime/Physics2D/Solver/b2ProxyBroadPhase.h"

#include <cstring>

namespace
{
// Doubles an array of the memory functions, keeping its first count entries.
template <typename T> void DoubleBroadPhaseBuffer(T*& buffer, int32_t& capacity, int32_t count)
{
    T* previous = buffer;
    capacity *= 2;
    buffer = static_cast<T*>(b2AllocateMemory(capacity * sizeof(T)));
    // A raw byte copy, so T must be trivially copyable.
    std::memcpy(static_cast<void*>(buffer), previous, count * sizeof(T));
    b2FreeMemory(previous);
}
} // namespace

b2ProxyBroadPhase::b2ProxyBroadPhase()
    : m_ProxyCount(0), m_MoveCapacity(kInitialBufferCapacity), m_MoveCount(0), m_PairCapacity(kInitialBufferCapacity),
      m_PairCount(0), m_QueryProxyId(b2_nullNode)
{
    m_PairBuffer = static_cast<b2ProxyPair*>(b2AllocateMemory(m_PairCapacity * sizeof(b2ProxyPair)));
    m_MoveBuffer = static_cast<int32_t*>(b2AllocateMemory(m_MoveCapacity * sizeof(int32_t)));
}

b2ProxyBroadPhase::~b2ProxyBroadPhase()
{
    b2FreeMemory(m_MoveBuffer);
    b2FreeMemory(m_PairBuffer);
}

int32_t b2ProxyBroadPhase::CreateProxy(const b2Bounds& box, void* userData)
{
    const int32_t proxyId = m_Tree.CreateProxy(box, userData);
    ++m_ProxyCount;
    QueueMovedProxy(proxyId);
    return proxyId;
}

void b2ProxyBroadPhase::DestroyProxy(int32_t proxyId)
{
    // Entries are blanked rather than removed, and UpdatePairs skips them. The loop runs to the
    // end because an id can be queued more than once.
    for (int32_t i = 0; i < m_MoveCount; ++i)
    {
        if (m_MoveBuffer[i] == proxyId)
            m_MoveBuffer[i] = b2_nullNode;
    }
    --m_ProxyCount;
    m_Tree.DestroyProxy(proxyId);
}

void b2ProxyBroadPhase::MoveProxy(int32_t proxyId, const b2Bounds& box, const b2Vector2& displacement)
{
    if (m_Tree.MoveProxy(proxyId, box, displacement))
        QueueMovedProxy(proxyId);
}

void b2ProxyBroadPhase::QueueMovedProxy(int32_t proxyId)
{
    if (m_MoveCount == m_MoveCapacity)
        DoubleBroadPhaseBuffer(m_MoveBuffer, m_MoveCapacity, m_MoveCount);
    m_MoveBuffer[m_MoveCount++] = proxyId;
}

bool b2ProxyBroadPhase::OnOverlappingProxy(int32_t proxyId)
{
    // The query box is the proxy's own, so the proxy finds itself; returning true continues the
    // search.
    if (proxyId == m_QueryProxyId)
        return true;
    if (m_PairCount == m_PairCapacity)
        DoubleBroadPhaseBuffer(m_PairBuffer, m_PairCapacity, m_PairCount);
    // Ordering the ids makes a pair found from either side identical: 7 finding 3 and 3 finding 7
    // both store (3, 7), which sorting brings together.
    m_PairBuffer[m_PairCount].proxyIdA = proxyId < m_QueryProxyId ? proxyId : m_QueryProxyId;
    m_PairBuffer[m_PairCount].proxyIdB = proxyId < m_QueryProxyId ? m_QueryProxyId : proxyId;
    ++m_PairCount;
    return true;
}
