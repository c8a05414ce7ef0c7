/*
 * Builds and owns the Bullet world behind a scene, moves actors in and out of it, and decides
 * which shape pairs may collide. A candidate pair passes the broadphase overlap filter, then the
 * near callback, then, for compound bodies, the child pair filter; the last two ask ResolvePair,
 * which caches the filter shader's answer in a record per shape pair. Removing or refiltering a
 * shape drops its records and turns those that were touching into queued lost events. Adding and
 * removing actors and setting gravity need an idle scene, and the Bullet callbacks rely on each
 * object's user pointer leading to its ObjectInfo.
 */
#include "Shims/PhysicsKit/Scene.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include "Shims/PhysicsKit/Internal/JointImpl.h"
#include "Shims/PhysicsKit/Internal/SceneImpl.h"

namespace physkit
{
namespace detail
{
namespace
{
// Average is the fallback after the switch, so a mode outside the listed ones averages too. With a
// = 0.2 and b = 0.8 the results are 0.2 for min, 0.16 for multiply, 0.8 for max and 0.5 for
// average.
float CombineValues(CombineMode mode, float a, float b)
{
    switch (mode)
    {
    case CombineMode::kMin:
        return std::min(a, b);
    case CombineMode::kMultiply:
        return a * b;
    case CombineMode::kMax:
        return std::max(a, b);
    case CombineMode::kAverage:
        break;
    }
    return 0.5f * (a + b);
}

// Bullet hands over the wrapper of the innermost shape, which may be a part with no kit shape of
// its own. Climbing the parents finds the nearest enclosing one that has; null means none of them
// does.
ShapeImpl* ShapeOfWrapper(const btCollisionObjectWrapper* wrapper)
{
    for (; wrapper; wrapper = wrapper->m_parent)
    {
        if (ShapeImpl* shape = ShapeOfBulletShape(wrapper->getCollisionShape()))
            return shape;
    }
    return nullptr;
}

// Contacts take their friction and restitution from the two shapes' first materials.
bool PhysicsKitCombineMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int, int,
                                const btCollisionObjectWrapper* wrapper1, int, int)
{
    const ShapeImpl* shape0 = ShapeOfWrapper(wrapper0);
    const ShapeImpl* shape1 = ShapeOfWrapper(wrapper1);
    // Leaving here keeps the friction and restitution that Bullet computed for the point before
    // the callback.
    if (!shape0 || !shape1 || shape0->materials.empty() || shape1->materials.empty())
        return false;
    const MaterialImpl& a = *shape0->materials[0];
    const MaterialImpl& b = *shape1->materials[0];
    // When the two materials ask for different modes, the one with the larger enumerator value
    // wins. The numeric order of CombineMode is thus a priority order, and renumbering it changes
    // how mixed pairs behave.
    point.m_combinedFriction =
        CombineValues(std::max(a.frictionCombine, b.frictionCombine), a.dynamicFriction, b.dynamicFriction);
    point.m_combinedRestitution =
        CombineValues(std::max(a.restitutionCombine, b.restitutionCombine), a.restitution, b.restitution);
    return true;
}

// Children of compound bodies pair only when the filter shader keeps them.
bool PhysicsKitChildPairFilter(const btCollisionShape* shape0, const btCollisionShape* shape1)
{
    // True keeps the pair. Shapes that can't be traced to the kit, or whose actor is in no scene,
    // are kept as well, since there is no record to consult for them.
    ShapeImpl* a = ShapeOfBulletShape(shape0);
    ShapeImpl* b = ShapeOfBulletShape(shape1);
    if (!a || !b || a == b || !a->actor->scene)
        return true;
    return !a->actor->scene->ResolvePair(a, b).suppressed;
}

// Kinematic actors count as dynamic by type but follow their targets, so they are excluded here.
bool IsMovedBySimulation(const ActorCore& actor)
{
    return actor.IsDynamic() && !actor.IsKinematic();
}

// The pair keeps no contacts: its manifold goes, and the touch it had is lost at the step's end.
void FreePairAlgorithm(btBroadphasePair& pair, btCollisionDispatcher& dispatcher)
{
    if (!pair.m_algorithm)
        return;
    // The dispatcher supplied this memory, so the destructor runs by hand and the block goes back
    // to the dispatcher rather than to delete. The null afterwards matters: Bullet's default near
    // callback creates a new algorithm when it finds none, and would otherwise use the freed one.
    pair.m_algorithm->~btCollisionAlgorithm();
    dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
    pair.m_algorithm = nullptr;
}

// Bullet's near phase for one pair of objects: shapes of two single-shape objects are filtered
// here; pairs between actors the simulation does not move are never processed.
void PhysicsKitNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info)
{
    auto* object0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* object1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!dispatcher.needsCollision(object0, object1))
        return;
    const auto* info0 = static_cast<const ObjectInfo*>(object0->getUserPointer());
    const auto* info1 = static_cast<const ObjectInfo*>(object1->getUserPointer());
    // Kinematic against static and kinematic against kinematic end here, trigger shapes included.
    // The broadphase filter lets such pairs through, because it looks at the actor type and not at
    // the kinematic state.
    if (!IsMovedBySimulation(*info0->actor) && !IsMovedBySimulation(*info1->actor))
        return;
    if (JointedWithoutCollision(*info0->actor, *info1->actor))
    {
        FreePairAlgorithm(pair, dispatcher);
        return;
    }
    // An object made for one shape names it in its ObjectInfo. An actor's body names none, so its
    // shape is looked up when the body holds exactly one. A body with several shapes stays null
    // here, and its pairs are filtered child by child in PhysicsKitChildPairFilter instead.
    ShapeImpl* shape0 = info0->shape;
    ShapeImpl* shape1 = info1->shape;
    if (!shape0 && info0->actor->bodyShapeCount == 1 && info0->actor->body->getCollisionShape()->getUserPointer())
        shape0 = ShapeOfBulletShape(info0->actor->body->getCollisionShape());
    if (!shape1 && info1->actor->bodyShapeCount == 1 && info1->actor->body->getCollisionShape()->getUserPointer())
        shape1 = ShapeOfBulletShape(info1->actor->body->getCollisionShape());
    // Freeing the algorithm on suppression matters when the pair collided before: its old manifold
    // would otherwise stay with the dispatcher and go on feeding contacts to the solver.
    if (shape0 && shape1 && info0->actor->scene->ResolvePair(shape0, shape1).suppressed)
    {
        FreePairAlgorithm(pair, dispatcher);
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}
} // namespace

bool KitOverlapFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const
{
    const auto* object0 = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    const auto* object1 = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    const auto* info0 = static_cast<const ObjectInfo*>(object0->getUserPointer());
    const auto* info1 = static_cast<const ObjectInfo*>(object1->getUserPointer());
    // An actor can own several Bullet objects, its body and those of single shapes; they must not
    // collide with each other.
    if (info0->actor == info1->actor)
        return false;
    if (!info0->actor->IsDynamic() && !info1->actor->IsDynamic())
        return false;
    // Shapes that only answer queries never pair.
    const auto pairs = [](const ObjectInfo* info)
    { return !info->shape || (info->shape->flags & (kSimulationShape | kTriggerShape)) != 0; };
    // One query-only side is enough to reject the pair. A body object has no shape in its
    // ObjectInfo and passes.
    return pairs(info0) && pairs(info1);
}

// These hooks are Bullet globals, shared by all worlds in the process, so uninstalling them takes
// material combining and child filtering away from every scene at once.
void InstallBulletCallbacks(bool install)
{
    gContactAddedCallback = install ? &PhysicsKitCombineMaterials : nullptr;
    gCompoundChildShapePairCallback = install ? &PhysicsKitChildPairFilter : nullptr;
    gCompoundCompoundChildShapePairCallback = install ? &PhysicsKitChildPairFilter : nullptr;
}

// The description must have passed IsValid: the dispatcher pointer is dereferenced in the
// initializer list, before any check could run.
SceneImpl::SceneImpl(PhysicsImpl& physics_, const SceneDesc& desc_)
    : physics(physics_), desc(desc_), taskManager(*desc_.cpuDispatcher), stepTask(*this)
{
    // The shader later reads this copy, so the caller's block need not outlive the constructor.
    // The pointer kept in desc still refers to the caller's memory and must not be used after
    // this.
    if (desc.filterShaderDataSize > 0)
    {
        const auto* bytes = static_cast<const uint8_t*>(desc.filterShaderData);
        shaderData.assign(bytes, bytes + desc.filterShaderDataSize);
    }
    configuration = new btDefaultCollisionConfiguration();
    dispatcher = new btCollisionDispatcher(configuration);
    dispatcher->setNearCallback(&PhysicsKitNearCallback);
    broadphase = new btDbvtBroadphase();
    // Installed before any object enters the world, so no pair can form unfiltered.
    broadphase->getOverlappingPairCache()->setOverlapFilterCallback(&overlapFilter);
    solver = new btSequentialImpulseConstraintSolver();
    world = new btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration);
    // Bullet now refreshes the bounds of active objects alone in its update; a sleeping or static
    // object that is moved needs its bounds updated separately.
    world->setForceUpdateAllAabbs(false);
    world->setGravity(ToBt(desc.gravity));
    world->getSolverInfo().m_restitutionVelocityThreshold = desc.bounceThresholdVelocity;
    // The last argument picks the slot: true runs the callback before each internal tick, false
    // after it.
    world->setInternalTickCallback(&StepPreTick, this, true);
    world->setInternalTickCallback(&StepPostTick, this, false);
    gDeactivationTime = desc.wakeCounterResetValue;
}

SceneImpl::~SceneImpl()
{
    // The world doesn't own the parts it was given but uses the broadphase and dispatcher while it
    // is destroyed, so it goes first and the rest follow in reverse order of creation.
    delete world;
    delete solver;
    delete broadphase;
    delete dispatcher;
    delete configuration;
}

// Guards changes that would race with the running step. It reports the refusal itself, so callers
// just return on false.
bool SceneImpl::RequireIdle(const char* operation) const
{
    if (!simulating)
        return true;
    PHYSKIT_REPORT(kInvalidOperation, "%s: not allowed while the scene simulates", operation);
    return false;
}

// The flag must be true only for a real btRigidBody, as the cast is unchecked. Group and mask are
// given explicitly and alike for all objects; with an overlap filter callback installed, Bullet's
// pair cache asks that callback instead of comparing them.
void SceneImpl::AddBulletObject(btCollisionObject* object, bool rigidBody)
{
    if (rigidBody)
        world->addRigidBody(static_cast<btRigidBody*>(object), btBroadphaseProxy::DefaultFilter,
                            btBroadphaseProxy::AllFilter);
    else
        world->addCollisionObject(object, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
}

void SceneImpl::RemoveBulletObject(btCollisionObject* object, bool rigidBody)
{
    if (rigidBody)
        world->removeRigidBody(static_cast<btRigidBody*>(object));
    else
        world->removeCollisionObject(object);
}

// Bounds are brought up to date on demand, so several changes in a row cost one update. It is
// const so that read-only callers can use it.
void SceneImpl::EnsureBoundsCurrent() const
{
    if (!boundsStale)
        return;
    world->updateAabbs();
    boundsStale = false;
}

// The smaller id goes in the upper half, so both argument orders give one key: ids 7 and 3 yield
// (3 << 32) | 7 = 12884901895. Two shapes sharing an id would share records.
uint64_t SceneImpl::PairKey(const ShapeImpl* a, const ShapeImpl* b)
{
    const uint32_t low = std::min(a->id, b->id), high = std::max(a->id, b->id);
    return (uint64_t(low) << 32) | high;
}

// The shader is asked once, when the pair is first seen; later calls return the stored verdict and
// merely refresh seenStep. A change of filter data or flags therefore has no effect on an existing
// record until RefilterShape or ForgetShapePairs deals with it.
PairRecord& SceneImpl::ResolvePair(ShapeImpl* a, ShapeImpl* b)
{
    // Sorting by id fixes which shape is shapes[0], whichever order Bullet passes them in, so the
    // shader's arguments and the sides in events don't flip between steps.
    if (a->id > b->id)
        std::swap(a, b);
    auto [entry, inserted] = pairs.try_emplace(PairKey(a, b));
    PairRecord& record = entry->second;
    record.seenStep = stepIndex;
    if (!inserted)
        return record;
    record.shapes[0] = a;
    record.shapes[1] = b;
    record.trigger = ((a->flags | b->flags) & kTriggerShape) != 0;
    record.suppressed = AskFilterShader(*a, *b, record.flags);
    return record;
}

bool SceneImpl::AskFilterShader(const ShapeImpl& a, const ShapeImpl& b, PairFlags& flags) const
{
    // Cleared first, so a shader that sets nothing leaves the pair with no notifications.
    flags = 0;
    const FilterFlags result =
        desc.filterShader(AttributesOf(a), a.simulationFilter, AttributesOf(b), b.simulationFilter, flags,
                          shaderData.data(), static_cast<uint32_t>(shaderData.size()));
    // Kill and suppress are treated alike: either one yields a record that stays cached as
    // suppressed.
    return (result & (kFilterKill | kFilterSuppress)) != 0;
}

TriggerPair SceneImpl::MakeTriggerPair(const PairRecord& record, uint32_t status)
{
    // If both shapes are triggers, shapes[0], the one with the lower id, is reported as the
    // trigger.
    const bool firstIsTrigger = (record.shapes[0]->flags & kTriggerShape) != 0;
    TriggerPair pair;
    pair.triggerShape = record.shapes[firstIsTrigger ? 0 : 1];
    pair.otherShape = record.shapes[firstIsTrigger ? 1 : 0];
    pair.triggerActor = Impl(pair.triggerShape)->actor->face;
    pair.otherActor = Impl(pair.otherShape)->actor->face;
    pair.status = status;
    return pair;
}

// Queues an event only for a pair that was touching, wasn't suppressed and asked for touch-lost
// notification. The two booleans say which side is leaving the scene, in record order.
void SceneImpl::QueueLost(const PairRecord& record, bool removed0, bool removed1)
{
    if (record.suppressed || !record.touching)
        return;
    ShapeImpl* a = record.shapes[0];
    ShapeImpl* b = record.shapes[1];
    if (record.trigger)
    {
        if ((record.flags & kPairNotifyTouchLost) == 0)
            return;
        const bool aIsTrigger = (a->flags & kTriggerShape) != 0;
        TriggerPair pair = MakeTriggerPair(record, kPairNotifyTouchLost);
        // The removal flags come in record order, but the event speaks of trigger and other, so
        // they are swapped when the trigger is shapes[1].
        const bool triggerRemoved = aIsTrigger ? removed0 : removed1;
        const bool otherRemoved = aIsTrigger ? removed1 : removed0;
        pair.flags = (triggerRemoved ? kRemovedShapeTrigger : 0) | (otherRemoved ? kRemovedShapeOther : 0);
        triggers.push_back(pair);
        return;
    }
    if ((record.flags & kPairNotifyTouchLost) == 0)
        return;
    PendingContact contact;
    contact.header.actors[0] = a->actor->face;
    contact.header.actors[1] = b->actor->face;
    contact.pair.shapes[0] = a;
    contact.pair.shapes[1] = b;
    contact.pair.events = kPairNotifyTouchLost;
    contact.pair.flags = (removed0 ? kRemovedShape0 : 0) | (removed1 ? kRemovedShape1 : 0);
    // A lost contact adds no points; the index just marks the current end of the shared point
    // list.
    contact.firstPoint = static_cast<uint32_t>(points.size());
    contacts.push_back(contact);
}

// Walks all pairs of the scene, so its cost grows with the scene and not with the shape. Each lost
// event is queued before the erase, which destroys the record it is built from.
void SceneImpl::ForgetShapePairs(ShapeImpl& shape, bool removed, bool wakeOthers)
{
    for (auto entry = pairs.begin(); entry != pairs.end();)
    {
        PairRecord& record = entry->second;
        if (record.shapes[0] != &shape && record.shapes[1] != &shape)
        {
            ++entry;
            continue;
        }
        QueueLost(record, removed && record.shapes[0] == &shape, removed && record.shapes[1] == &shape);
        ShapeImpl* other = record.shapes[0] == &shape ? record.shapes[1] : record.shapes[0];
        // Only a neighbour that was touching is woken: a sleeping box resting on the removed shape
        // has to start falling.
        if (wakeOthers && record.touching && other->actor->IsDynamic() && other->actor->scene)
            other->actor->body->activate(true);
        entry = pairs.erase(entry);
    }
    // Events queued before this call may name the shape as well, so they are flagged too. Flagging
    // those added by the loop again changes nothing.
    if (removed)
        FlagRemovedInWaitingEvents(shape);
}

void SceneImpl::FlagRemovedInWaitingEvents(const ShapeImpl& shape)
{
    for (PendingContact& contact : contacts)
    {
        if (contact.pair.shapes[0] == &shape)
            contact.pair.flags |= kRemovedShape0;
        if (contact.pair.shapes[1] == &shape)
            contact.pair.flags |= kRemovedShape1;
    }
    for (TriggerPair& pair : triggers)
    {
        if (pair.triggerShape == &shape)
            pair.flags |= kRemovedShapeTrigger;
        if (pair.otherShape == &shape)
            pair.flags |= kRemovedShapeOther;
    }
}

void SceneImpl::CleanBulletPair(ShapeImpl& a, ShapeImpl& b)
{
    btCollisionObject* objectA = BulletObjectOf(a);
    btCollisionObject* objectB = BulletObjectOf(b);
    // An object without a broadphase handle isn't in the world, so there is no pair to clean.
    if (!objectA->getBroadphaseHandle() || !objectB->getBroadphaseHandle())
        return;
    btOverlappingPairCache* cache = broadphase->getOverlappingPairCache();
    // This drops the pair's algorithm and contacts but keeps the overlap, so the next near phase
    // starts afresh. The pair is one of objects: if a body carries several shapes, the contacts of
    // its other shapes go too and are rebuilt.
    if (btBroadphasePair* pair = cache->findPair(objectA->getBroadphaseHandle(), objectB->getBroadphaseHandle()))
        cache->cleanOverlappingPair(*pair, dispatcher);
}

// Asks the shader again for each known pair of the shape. While the suppressed verdict stays the
// same, just the notification flags are replaced and the touch state survives.
void SceneImpl::RefilterShape(ShapeImpl& shape)
{
    for (auto entry = pairs.begin(); entry != pairs.end();)
    {
        PairRecord& record = entry->second;
        if (record.shapes[0] != &shape && record.shapes[1] != &shape)
        {
            ++entry;
            continue;
        }
        ShapeImpl* a = record.shapes[0];
        ShapeImpl* b = record.shapes[1];
        PairFlags flags = 0;
        const bool suppressed = AskFilterShader(*a, *b, flags);
        if (suppressed == record.suppressed)
        {
            record.flags = flags;
            ++entry;
            continue;
        }
        // The pair changes kind: it ends here, and starts again as what the shader now says.
        QueueLost(record, false, false);
        CleanBulletPair(*a, *b);
        entry = pairs.erase(entry);
    }
}

// Shapes without an object of their own share the actor's body, so the shape must be attached to
// an actor.
btCollisionObject* BulletObjectOf(ShapeImpl& shape)
{
    return shape.ownObject ? shape.ownObject : shape.actor->body;
}
} // namespace detail

using namespace detail;

// The finite tests also turn away NaN and infinity. With a data size of zero the data pointer
// isn't looked at.
bool SceneDesc::IsValid() const
{
    return cpuDispatcher != nullptr && filterShader != nullptr && gravity.IsFinite() &&
           std::isfinite(bounceThresholdVelocity) && bounceThresholdVelocity > 0 &&
           std::isfinite(wakeCounterResetValue) && wakeCounterResetValue > 0 &&
           (filterShaderDataSize == 0 || filterShaderData != nullptr);
}

void Scene::AddActor(RigidActor& actor)
{
    auto* self = static_cast<SceneImpl*>(this);
    ActorCore& core = Core(&actor);
    if (core.scene)
    {
        PHYSKIT_REPORT(kInvalidOperation, "Scene::AddActor: the actor is in a scene already");
        return;
    }
    if (!self->RequireIdle("Scene::AddActor"))
        return;
    core.scene = self;
    self->AddBulletObject(core.body, core.IsDynamic());
    for (ShapeImpl* shape : core.shapes)
    {
        if (shape->ownObject)
            self->AddBulletObject(shape->ownObject, false);
    }
    if (core.IsDynamic())
    {
        // Comes after the body was added, because Bullet's addRigidBody may overwrite the body's
        // gravity with the world's.
        core.ApplyGravityFlag();
        core.ApplyDamping(self->dampingStep);
        core.ApplyCcd();
        core.body->activate(true);
        ++self->dynamicCount;
        self->iterationsDirty = true;
    }
    else
    {
        ++self->staticCount;
    }
    core.PlaceBulletObjects(core.GlobalPose(), true);
    self->actors.push_back(&core);
}

void Scene::RemoveActor(RigidActor& actor, bool wakeOnLostTouch)
{
    auto* self = static_cast<SceneImpl*>(this);
    ActorCore& core = Core(&actor);
    if (core.scene != self)
    {
        PHYSKIT_REPORT(kInvalidParameter, "Scene::RemoveActor: the actor is not in this scene");
        return;
    }
    if (!self->RequireIdle("Scene::RemoveActor"))
        return;
    // Done while the actor still has its scene and Bullet objects. It must also precede the loop
    // below, since it can queue new lost contacts whose headers need the removed-actor flag.
    for (ShapeImpl* shape : core.shapes)
        self->ForgetShapePairs(*shape, true, wakeOnLostTouch);
    for (PendingContact& contact : self->contacts)
    {
        for (int side = 0; side < 2; ++side)
        {
            if (contact.header.actors[side] == &actor)
                contact.header.flags |= side == 0 ? kRemovedActor0 : kRemovedActor1;
        }
    }
    for (ShapeImpl* shape : core.shapes)
    {
        if (shape->ownObject)
            self->RemoveBulletObject(shape->ownObject, false);
    }
    self->RemoveBulletObject(core.body, core.IsDynamic());
    core.scene = nullptr;
    core.hasKinematicTarget = false;
    if (core.IsDynamic())
    {
        core.ApplyGravityFlag();
        --self->dynamicCount;
        self->iterationsDirty = true;
    }
    else
    {
        --self->staticCount;
    }
    // The scene check at the top is what makes the search succeed; erasing an end iterator would
    // be undefined.
    self->actors.erase(std::find(self->actors.begin(), self->actors.end(), &core));
}

uint32_t Scene::GetNbActors(ActorTypeFlags types) const
{
    const auto* self = static_cast<const SceneImpl*>(this);
    return ((types & kActorTypeRigidStatic) ? self->staticCount : 0) +
           ((types & kActorTypeRigidDynamic) ? self->dynamicCount : 0);
}

uint32_t Scene::GetActors(ActorTypeFlags types, RigidActor** buffer, uint32_t bufferSize, uint32_t startIndex) const
{
    const auto* self = static_cast<const SceneImpl*>(this);
    uint32_t seen = 0, count = 0;
    for (ActorCore* actor : self->actors)
    {
        const bool wanted = (types & (actor->IsDynamic() ? kActorTypeRigidDynamic : kActorTypeRigidStatic)) != 0;
        if (!wanted)
            continue;
        // startIndex counts matching actors, not list positions. With static, dynamic, dynamic in
        // the list, asking for dynamic ones from index 1 returns the last. The increment comes
        // first in the condition so that skipped actors are counted too.
        if (seen++ >= startIndex && count < bufferSize)
            buffer[count++] = actor->face;
    }
    return count;
}

void Scene::SetGravity(const Vec3& gravity)
{
    auto* self = static_cast<SceneImpl*>(this);
    // A gravity that isn't finite is ignored without a report.
    if (!gravity.IsFinite() || !self->RequireIdle("Scene::SetGravity"))
        return;
    self->desc.gravity = gravity;
    self->world->setGravity(ToBt(gravity));
    // Bullet's setGravity writes the new value into active bodies itself, so each actor's own
    // gravity setting is applied again afterwards, sleeping ones included.
    for (ActorCore* actor : self->actors)
        actor->ApplyGravityFlag();
}

Vec3 Scene::GetGravity() const
{
    return static_cast<const SceneImpl*>(this)->desc.gravity;
}

void Scene::SetBounceThresholdVelocity(float velocity)
{
    auto* self = static_cast<SceneImpl*>(this);
    if (!(std::isfinite(velocity) && velocity > 0))
    {
        PHYSKIT_REPORT(kInvalidParameter,
                       "Scene::SetBounceThresholdVelocity: the velocity must be finite and above zero");
        return;
    }
    // The value is held twice, in desc for the getter and in the solver for the step; both must
    // change together.
    self->desc.bounceThresholdVelocity = velocity;
    self->world->getSolverInfo().m_restitutionVelocityThreshold = velocity;
}

float Scene::GetBounceThresholdVelocity() const
{
    return static_cast<const SceneImpl*>(this)->desc.bounceThresholdVelocity;
}

SceneFlags Scene::GetFlags() const
{
    return static_cast<const SceneImpl*>(this)->desc.flags;
}

void Scene::SetSimulationEventCallback(SimulationEventCallback* callback)
{
    static_cast<SceneImpl*>(this)->desc.simulationEventCallback = callback;
}

SimulationEventCallback* Scene::GetSimulationEventCallback() const
{
    return static_cast<const SceneImpl*>(this)->desc.simulationEventCallback;
}

TaskManager* Scene::GetTaskManager() const
{
    // The task manager is a member of the scene, so the pointer dies with it.
    return &const_cast<SceneImpl*>(static_cast<const SceneImpl*>(this))->taskManager;
}

void Scene::GetSimulationStatistics(SimulationStatistics& statistics) const
{
    const auto* self = static_cast<const SceneImpl*>(this);
    statistics = SimulationStatistics();
    statistics.nbStaticBodies = self->staticCount;
    statistics.nbDynamicBodies = self->dynamicCount;
    for (const ActorCore* actor : self->actors)
    {
        // Sleeping bodies count in the totals alone. One awake dynamic, one asleep and one awake
        // kinematic give 1 active dynamic, 1 active kinematic and 3 dynamic bodies.
        if (!actor->IsDynamic() || !actor->body->isActive())
            continue;
        if (actor->IsKinematic())
            ++statistics.nbActiveKinematicBodies;
        else
            ++statistics.nbActiveDynamicBodies;
    }
}

void Scene::Release()
{
    auto* self = static_cast<SceneImpl*>(this);
    // The step must be over before the loop below: RemoveActor refuses while the scene simulates,
    // so the list would never get empty.
    if (self->simulating)
        FetchResults(true);
    // Taking actors from the back avoids shifting the list. Lost events queued by these removals
    // are never delivered, as the scene is destroyed next.
    while (!self->actors.empty())
        RemoveActor(*self->actors.back()->face, false);
    // Fetched before the scene is deleted, because self can't be read afterwards.
    PhysicsImpl& physics = self->physics;

    Delete(self);
    physics.children.fetch_sub(1);
}
} // namespace physkit
