#pragma once

#include <cstdint>

#include "Runtime/Physics2D/Solver/b2ProxyBroadPhase.h"

class b2Contact;
class b2ContactFilter;
class b2ContactListener;
class b2PoolAllocator;
struct b2ShapeProxy;

// Turns the broad phase's pairs into contacts, keeps them up to date each step and destroys them when their
// boxes part or the filter refuses them.
class b2ContactTracker
{
public:
    b2ContactTracker();

    void AddPair(b2ShapeProxy* proxyA, b2ShapeProxy* proxyB);
    // The pair update over the moved proxies.
    void FindNewContacts();
    // Empties the move buffer without making contacts for its pairs.
    void FlushPairs();
    void Collide();
    // EndContact first when the pair was touching.
    void Destroy(b2Contact* contact);

    b2ProxyBroadPhase m_BroadPhase;
    b2Contact* m_ContactList = nullptr;
    int32_t m_ContactCount = 0;
    b2ContactFilter* m_ContactFilter;
    b2ContactListener* m_ContactListener;
    b2PoolAllocator* m_Allocator = nullptr;
    bool m_PairSuppression = false;
};
