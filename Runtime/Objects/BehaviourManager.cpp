/*
 * Runs the per-frame passes over behaviours grouped into one queue per execution order.
 * AddBehaviour links a node into its queue's pending list; the next pass first moves pending nodes
 * into the main lists, then visits those lists in the map's ascending key order. The three
 * managers differ only in the Behaviour method they hand to CommonUpdate.
 */
#include "Runtime/Objects/BehaviourManager.h"

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Memory/MemoryManager.h"

namespace
{
BehaviourManager* s_BehaviourManager = nullptr;
FixedBehaviourManager* s_FixedBehaviourManager = nullptr;
LateBehaviourManager* s_LateBehaviourManager = nullptr;

template <class T> void DeleteManager(T*& manager)
{
    VantoDelete(manager, kMemBaseObject);
    // Cleared so that the Ptr getters return null again after clean-up.
    manager = nullptr;
}
} // namespace

BaseBehaviourManager::~BaseBehaviourManager()
{
    // Behaviours still linked keep their nodes; freeing the sentinels unlinks them from the lists.
    for (auto& [order, queue] : m_Queues)
        VantoDelete(queue, kMemBaseObject);
    m_Queues.clear();
}

void BaseBehaviourManager::AddBehaviour(BehaviourListNode& node, int32_t executionOrder)
{
    // Unlinking first lets a registered node be added again: it moves to the new queue and loses
    // its old place.
    node.RemoveFromList();
    // Indexing inserts a null entry for an order seen for the first time, which is the cue to
    // allocate. An emptied queue stays until the manager is destroyed.
    BehaviourQueue*& queue = m_Queues[executionOrder];
    if (queue == nullptr)
        queue = VANTO_NEW(BehaviourQueue, kMemBaseObject)();
    queue->pending.push_back(node);
}

void BaseBehaviourManager::IntegrateLists()
{
    for (auto& [order, queue] : m_Queues)
        queue->main.append(queue->pending);
}

template <void (Behaviour::*Method)()> void BaseBehaviourManager::CommonUpdate()
{
    IntegrateLists();
    for (auto& [order, queue] : m_Queues)
    {
        // The visited behaviour goes back to the main list before it runs, so whatever it unlinks
        // or re-adds leaves this local list consistent.
        List<Behaviour> toVisit;
        toVisit.append(queue->main);
        // The front is fetched afresh on each turn because the called method may unlink any node.
        // With a, b, c queued and a disabling b, the next front is c.
        while (!toVisit.empty())
        {
            BehaviourListNode& node = toVisit.front_node();
            // Moving the node also shortens toVisit, which is what ends the loop, and keeps the
            // visiting order for the next pass.
            queue->main.push_back(node);
            (node.GetOwner()->*Method)();
        }
    }
}

void BehaviourManager::Update()
{
    CommonUpdate<&Behaviour::Update>();
}

void FixedBehaviourManager::Update()
{
    CommonUpdate<&Behaviour::FixedUpdate>();
}

void LateBehaviourManager::Update()
{
    CommonUpdate<&Behaviour::LateUpdate>();
}

BehaviourManager* GetBehaviourManagerPtr()
{
    return s_BehaviourManager;
}

FixedBehaviourManager* GetFixedBehaviourManagerPtr()
{
    return s_FixedBehaviourManager;
}

LateBehaviourManager* GetLateBehaviourManagerPtr()
{
    return s_LateBehaviourManager;
}

BehaviourManager& GetBehaviourManager()
{
    VANTO_ASSERT(s_BehaviourManager != nullptr);
    return *s_BehaviourManager;
}

FixedBehaviourManager& GetFixedBehaviourManager()
{
    VANTO_ASSERT(s_FixedBehaviourManager != nullptr);
    return *s_FixedBehaviourManager;
}

LateBehaviourManager& GetLateBehaviourManager()
{
    VANTO_ASSERT(s_LateBehaviourManager != nullptr);
    return *s_LateBehaviourManager;
}

void CreateBehaviourManagers()
{
    // Overwrites the pointers without deleting what they held, so each call needs a
    // DestroyBehaviourManagers before the next.
    s_BehaviourManager = VANTO_NEW(BehaviourManager, kMemBaseObject)();
    s_FixedBehaviourManager = VANTO_NEW(FixedBehaviourManager, kMemBaseObject)();
    s_LateBehaviourManager = VANTO_NEW(LateBehaviourManager, kMemBaseObject)();
}

void DestroyBehaviourManagers()
{
    DeleteManager(s_BehaviourManager);
    DeleteManager(s_FixedBehaviourManager);
    DeleteManager(s_LateBehaviourManager);
}
