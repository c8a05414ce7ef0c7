#pragma once

#include <cstdint>

class AtomicStack;
struct PlayableConnections;

// The recycled connection records of every playable, one lock-free free stack per size class, so that
// records can be taken and returned from any thread. Records are never freed while the director runs.
class PlayableConnectionPool
{
public:
    static constexpr int32_t kSizeClassCount = 5;
    static constexpr uint32_t CapacityOf(int32_t sizeClass) { return 4u << sizeClass; }

    void Create();
    // Frees every free record and the stacks. Records still held by playables are theirs to return first.
    void Release();

    // Both arrays empty, capacity 4 << class. A record made here (none was free) asks for a replenish.
    PlayableConnections* Acquire(int32_t sizeClass);
    // Back on its class's stack.
    void Recycle(PlayableConnections* record);
    // The record of the next class holding the same entries (the old one recycled), or, for the largest
    // class, the same record with both capacities doubled.
    PlayableConnections* Grow(PlayableConnections* record);
    // Once a frame, outside evaluations: refills every empty class that has been used, so that making
    // playables during a frame does not allocate in the common case.
    void Replenish();

    int32_t GetTotalCount(int32_t sizeClass) const { return __atomic_load_n(&m_Total[sizeClass], __ATOMIC_ACQUIRE); }
    int32_t GetInUseCount(int32_t sizeClass) const { return __atomic_load_n(&m_InUse[sizeClass], __ATOMIC_ACQUIRE); }
    bool IsReplenishNeeded() const { return __atomic_load_n(&m_ReplenishNeeded, __ATOMIC_ACQUIRE) != 0; }

private:
    PlayableConnections* Allocate(int32_t sizeClass);

    float m_GrowthFactor = 1.0f;
    int32_t m_ReplenishNeeded = 0;
    int32_t m_Total[kSizeClassCount] = {};
    int32_t m_InUse[kSizeClassCount] = {};
    AtomicStack* m_Free[kSizeClassCount] = {};
};

// The director's pool; created and released with the director.
PlayableConnectionPool& GetPlayableConnectionPool();
