#pragma once

#include <cstdint>
#include <map>

#include "Runtime/Core/Containers/StlAllocator.h"
#include "Runtime/Objects/Behaviour.h"

// Calls one per-frame method of every registered behaviour, queue by queue in ascending execution
// order. Behaviours may be added, removed or re-added while a pass runs, by the one being updated
// or by anyone else: one added during a pass is first visited in the next pass. Main thread only.
class BaseBehaviourManager
{
public:
    BaseBehaviourManager() = default;
    virtual ~BaseBehaviourManager();
    BaseBehaviourManager(const BaseBehaviourManager&) = delete;
    BaseBehaviourManager& operator=(const BaseBehaviourManager&) = delete;

    // Takes the node out of whatever list holds it and queues it for the next pass. Removing a
    // behaviour is unlinking its node.
    void AddBehaviour(BehaviourListNode& node, int32_t executionOrder);
    // Moves every queue's pending behaviours behind its visited ones.
    void IntegrateLists();
    virtual void Update() = 0;

protected:
    template <void (Behaviour::*Method)()> void CommonUpdate();

private:
    struct BehaviourQueue
    {
        List<Behaviour> main;
        List<Behaviour> pending;
    };
    using QueueMap = std::map<int32_t, BehaviourQueue*, std::less<int32_t>,
                              stl_allocator<std::pair<const int32_t, BehaviourQueue*>, kMemBaseObject>>;

    QueueMap m_Queues;
};

class BehaviourManager final : public BaseBehaviourManager
{
public:
    void Update() override;
};

class FixedBehaviourManager final : public BaseBehaviourManager
{
public:
    void Update() override;
};

class LateBehaviourManager final : public BaseBehaviourManager
{
public:
    void Update() override;
};

// Null before the Behaviour class is initialised.
BehaviourManager* GetBehaviourManagerPtr();
FixedBehaviourManager* GetFixedBehaviourManagerPtr();
LateBehaviourManager* GetLateBehaviourManagerPtr();
BehaviourManager& GetBehaviourManager();
FixedBehaviourManager& GetFixedBehaviourManager();
LateBehaviourManager& GetLateBehaviourManager();

// The Behaviour class's initialiser and clean-up create and delete the three managers.
void CreateBehaviourManagers();
void DestroyBehaviourManagers();
