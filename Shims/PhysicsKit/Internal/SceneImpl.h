#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <unordered_map>

#include <btBulletDynamicsCommon.h>

#include "Shims/PhysicsKit/Internal/Objects.h"
#include "Shims/PhysicsKit/Scene.h"
#include "Shims/PhysicsKit/SimulationEvents.h"
#include "Shims/PhysicsKit/Tasks.h"

namespace physkit::detail
{
// What the scene keeps of one pair of shapes that the filter shader was asked about.
struct PairRecord
{
    ShapeImpl* shapes[2] = {nullptr, nullptr}; // lower id first
    PairFlags flags = 0;
    bool suppressed = false;
    bool trigger = false;
    bool touching = false;
    uint32_t seenStep = 0;
    uint32_t touchStep = 0;
};

struct PendingContact
{
    ContactPairHeader header;
    ContactPair pair;
    uint32_t firstPoint = 0;
};

// The one task of a step: runs the step on a dispatcher thread, then lets the caller go on.
class StepTask final : public LightCpuTask
{
public:
    explicit StepTask(SceneImpl& scene) : m_Scene(scene) {}
    void Run() override;
    const char* GetName() const override { return "physkit.step"; }
    void Release() override;

private:
    SceneImpl& m_Scene;
};

// Bullet's broadphase asks it whether two objects may pair at all.
class KitOverlapFilter final : public btOverlapFilterCallback
{
public:
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};

struct SceneImpl final : Scene
{
    SceneImpl(PhysicsImpl& physics, const SceneDesc& desc);
    ~SceneImpl();

    PhysicsImpl& physics;
    SceneDesc desc;
    KitVector<uint8_t> shaderData;

    btDefaultCollisionConfiguration* configuration = nullptr;
    btCollisionDispatcher* dispatcher = nullptr;
    btDbvtBroadphase* broadphase = nullptr;
    btSequentialImpulseConstraintSolver* solver = nullptr;
    btDiscreteDynamicsWorld* world = nullptr;
    KitOverlapFilter overlapFilter;

    TaskManager taskManager;
    StepTask stepTask;
    std::mutex stepMutex;
    std::condition_variable stepEnded;
    bool stepDone = false;
    bool simulating = false;
    float stepTime = 0;
    float dampingStep = 0.02f; // the step the bodies' Bullet damping was worked out for
    bool iterationsDirty = true;
    uint32_t stepIndex = 1;
    mutable bool boundsStale = false;

    KitVector<ActorCore*> actors;
    uint32_t staticCount = 0, dynamicCount = 0;

    std::unordered_map<uint64_t, PairRecord, std::hash<uint64_t>, std::equal_to<uint64_t>,
                       KitAllocator<std::pair<const uint64_t, PairRecord>>>
        pairs;
    KitVector<uint64_t> touching;
    KitVector<uint64_t> touchingNow;
    struct StepPoint
    {
        uint64_t key;
        bool swapped; // the point's first shape is the record's second
        ContactPairPoint point;
    };
    KitVector<StepPoint> stepPoints;

    // Events waiting for the next fetch.
    KitVector<PendingContact> contacts;
    KitVector<ContactPairPoint> points;
    KitVector<TriggerPair> triggers;
    KitVector<ConstraintInfo> brokenConstraints;
    // The events a fetch is handing out: a callback that removes actors queues their lost touches in
    // the lists above, for the next fetch, instead of growing the lists being read.
    KitVector<PendingContact> deliveredContacts;
    KitVector<ContactPairPoint> deliveredPoints;
    KitVector<TriggerPair> deliveredTriggers;
    KitVector<ConstraintInfo> deliveredBroken;

    // False (reported, naming the operation) while a step runs.
    bool RequireIdle(const char* operation) const;
    void AddBulletObject(btCollisionObject* object, bool rigidBody);
    void RemoveBulletObject(btCollisionObject* object, bool rigidBody);
    void EnsureBoundsCurrent() const;

    static uint64_t PairKey(const ShapeImpl* a, const ShapeImpl* b);
    // The record of a pair, asking the filter shader when it is new.
    PairRecord& ResolvePair(ShapeImpl* a, ShapeImpl* b);
    // True when the shader suppresses the pair; its pair flags otherwise.
    bool AskFilterShader(const ShapeImpl& a, const ShapeImpl& b, PairFlags& flags) const;
    static TriggerPair MakeTriggerPair(const PairRecord& record, uint32_t status);
    // Drops the shape's pairs: touching ones report touch lost (marked removed when asked).
    void ForgetShapePairs(ShapeImpl& shape, bool removed, bool wakeOthers);
    // Asks the filter shader again about the shape's pairs, keeping the touch of those it keeps.
    void RefilterShape(ShapeImpl& shape);
    void QueueLost(const PairRecord& record, bool removed0, bool removed1);
    // Marks the shape removed in the events waiting for the next fetch that name it.
    void FlagRemovedInWaitingEvents(const ShapeImpl& shape);
    void CleanBulletPair(ShapeImpl& a, ShapeImpl& b);

    void RunStep();
    void GatherReports();
    void CollectPairGarbage();
    void DeliverEvents();
};

void InstallBulletCallbacks(bool install);
// Bullet's internal tick callbacks of a scene's world: before and after each step.
void StepPreTick(btDynamicsWorld* world, btScalar step);
void StepPostTick(btDynamicsWorld* world, btScalar step);
btCollisionObject* BulletObjectOf(ShapeImpl& shape);
} // namespace physkit::detail
