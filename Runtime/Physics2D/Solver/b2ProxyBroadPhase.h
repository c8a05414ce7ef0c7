#pragma once

#include <algorithm>
#include <cstdint>

#include "Runtime/Physics2D/Solver/b2BoundsTree.h"

struct b2ProxyPair
{
    int32_t proxyIdA; // the smaller id
    int32_t proxyIdB;
};

// The proxies in their tree plus the ids that moved since the last pair update: only those look for new
// partners, so a world at rest costs nothing here.
class b2ProxyBroadPhase
{
public:
    static constexpr int32_t kInitialBufferCapacity = 16;

    b2ProxyBroadPhase();
    ~b2ProxyBroadPhase();
    b2ProxyBroadPhase(const b2ProxyBroadPhase&) = delete;
    b2ProxyBroadPhase& operator=(const b2ProxyBroadPhase&) = delete;

    int32_t CreateProxy(const b2Bounds& box, void* userData);
    void DestroyProxy(int32_t proxyId);
    void MoveProxy(int32_t proxyId, const b2Bounds& box, const b2Vector2& displacement);
    // Gathers the proxy's pairs again at the next update.
    void MarkProxyMoved(int32_t proxyId) { QueueMovedProxy(proxyId); }

    // Queries the tree with the fat box of every moved proxy, empties the move buffer and offers each
    // distinct pair once, in order of proxyIdA then proxyIdB: callback(userDataA, userDataB).
    template <typename Callback> void UpdatePairs(Callback&& callback);

    template <typename Callback> void Query(Callback&& callback, const b2Bounds& box) const
    {
        m_Tree.Query(callback, box);
    }
    template <typename Callback> void RayCast(Callback&& callback, const b2RayInput& input) const
    {
        m_Tree.RayCast(callback, input);
    }

    void* GetUserData(int32_t proxyId) const { return m_Tree.GetUserData(proxyId); }
    const b2Bounds& GetFatBounds(int32_t proxyId) const { return m_Tree.GetFatBounds(proxyId); }
    bool TestOverlap(int32_t proxyIdA, int32_t proxyIdB) const
    {
        return b2TestOverlap(m_Tree.GetFatBounds(proxyIdA), m_Tree.GetFatBounds(proxyIdB));
    }
    int32_t GetProxyCount() const { return m_ProxyCount; }
    const b2BoundsTree& GetTree() const { return m_Tree; }
    int32_t GetMoveCount() const { return m_MoveCount; }
    int32_t GetPairCount() const { return m_PairCount; }
    const int32_t* GetMoveBuffer() const { return m_MoveBuffer; }

private:
    void QueueMovedProxy(int32_t proxyId);
    bool OnOverlappingProxy(int32_t proxyId);

    b2BoundsTree m_Tree;
    int32_t m_ProxyCount;
    int32_t* m_MoveBuffer;
    int32_t m_MoveCapacity;
    int32_t m_MoveCount;
    b2ProxyPair* m_PairBuffer;
    int32_t m_PairCapacity;
    int32_t m_PairCount;
    int32_t m_QueryProxyId;
};

template <typename Callback> void b2ProxyBroadPhase::UpdatePairs(Callback&& callback)
{
    m_PairCount = 0;
    for (int32_t i = 0; i < m_MoveCount; ++i)
    {
        m_QueryProxyId = m_MoveBuffer[i];
        if (m_QueryProxyId == b2_nullNode)
            continue;
        m_Tree.Query([this](int32_t proxyId) { return OnOverlappingProxy(proxyId); },
                     m_Tree.GetFatBounds(m_QueryProxyId));
    }
    m_MoveCount = 0;

    std::sort(m_PairBuffer, m_PairBuffer + m_PairCount,
              [](const b2ProxyPair& a, const b2ProxyPair& b)
              { return a.proxyIdA < b.proxyIdA || (a.proxyIdA == b.proxyIdA && a.proxyIdB < b.proxyIdB); });
    // Two moved proxies find each other twice.
    for (int32_t i = 0; i < m_PairCount;)
    {
        const b2ProxyPair pair = m_PairBuffer[i];
        callback(m_Tree.GetUserData(pair.proxyIdA), m_Tree.GetUserData(pair.proxyIdB));
        ++i;
        while (i < m_PairCount && m_PairBuffer[i].proxyIdA == pair.proxyIdA &&
               m_PairBuffer[i].proxyIdB == pair.proxyIdB)
            ++i;
    }
}
