// The simulation step of a scene: started on the caller's thread, run as one task on the scene's
// CPU dispatcher, its reports gathered from Bullet's contact manifolds at the end of the task and
// delivered on the thread that fetches the results.
#include <algorithm>
#include <cmath>

#include "Shims/PhysicsKit/Internal/JointImpl.h"
#include "Shims/PhysicsKit/Internal/SceneImpl.h"

namespace physkit
{
namespace detail
{
namespace
{
constexpr uint32_t kPairCollectionInterval = 64; // steps between sweeps of untouched pair records

// The rotation is checked as a quaternion, so four numbers stand for the nine of the basis.
bool IsFiniteTransform(const btTransform& pose)
{
    const btVector3& origin = pose.getOrigin();
    const btQuaternion rotation = pose.getRotation();
    return std::isfinite(origin.x()) && std::isfinite(origin.y()) && std::isfinite(origin.z()) &&
           std::isfinite(rotation.x()) && std::isfinite(rotation.y()) && std::isfinite(rotation.z()) &&
           std::isfinite(rotation.w());
}

bool IsFiniteVector(const btVector3& v)
{
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

// The shape of a contact point's side: the object's own shape, the body's one shape, or the
// compound child the point names.
ShapeImpl* ShapeOfContact(const btCollisionObject* object, int childIndex)
{
    const auto* info = static_cast<const ObjectInfo*>(object->getUserPointer());
    if (info->shape)
        return info->shape;
    const btCollisionShape* shape = object->getCollisionShape();
    if (shape->isCompound())
    {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        // Bullet reuses the contact index: for a compound it is the child, for a triangle mesh the
        // triangle. An index outside the child list yields null, and GatherReports then skips the
        // point.
        return childIndex >= 0 && childIndex < compound->getNumChildShapes()
                   ? ShapeOfBulletShape(compound->getChildShape(childIndex))
                   : nullptr;
    }
    return ShapeOfBulletShape(shape);
}

bool IsAwake(const ActorCore& actor)
{
    // The kind is tested first so that the body is read for dynamic actors alone. A static actor
    // never counts as awake.
    return actor.IsDynamic() && actor.body->isActive();
}
} // namespace

void StepTask::Run()
{
    m_Scene.RunStep();
}

// The continuation goes first: once the step reads as done, the caller may start the next step or
// release the scene, so nothing of either is touched after the notification (sent under the lock).
void StepTask::Release()
{
    LightCpuTask::Release();
    // CheckResults waits on the same mutex, so the flag cannot change between its look at stepDone
    // and its going to sleep, and the wake-up is not missed.
    std::lock_guard<std::mutex> lock(m_Scene.stepMutex);
    m_Scene.stepDone = true;
    m_Scene.stepEnded.notify_all();
}

// Records where each body starts the step, before joints and solver act on it. StepPostTick
// restores poses from this record and GatherReports reads the velocities for its contact headers.
void StepPreTick(btDynamicsWorld* world, btScalar step)
{
    btAlignedObjectArray<btRigidBody*>& bodies =
        static_cast<btDiscreteDynamicsWorld*>(world)->getNonStaticRigidBodies();
    for (int index = 0; index < bodies.size(); ++index)
    {
        btRigidBody* body = bodies[index];
        ActorCore& actor = *static_cast<ObjectInfo*>(body->getUserPointer())->actor;
        // Saved for sleeping bodies as well, since a contact report gives the velocity of each
        // dynamic side whether or not it was awake.
        actor.velocityBeforeStep = body->getLinearVelocity();
        if (body->isActive())
            actor.poseBeforeStep = body->getWorldTransform();
    }
    // Joints run after the loop, so nothing they change shows up in the saved velocities.
    ApplySceneJoints(*static_cast<SceneImpl*>(world->getWorldUserInfo()), step);
}

// Holds angular speeds to each body's limit and puts a body whose state the step made non-finite
// back where it started, stopped.
void StepPostTick(btDynamicsWorld* world, btScalar)
{
    btAlignedObjectArray<btRigidBody*>& bodies =
        static_cast<btDiscreteDynamicsWorld*>(world)->getNonStaticRigidBodies();
    for (int index = 0; index < bodies.size(); ++index)
    {
        btRigidBody* body = bodies[index];
        // A sleeping body was not moved by the step, and a kinematic one follows its target rather
        // than the solver.
        if (!body->isActive() || body->isKinematicObject())
            continue;
        ActorCore& actor = *static_cast<ObjectInfo*>(body->getUserPointer())->actor;
        if (!IsFiniteTransform(body->getWorldTransform()) || !IsFiniteVector(body->getLinearVelocity()) ||
            !IsFiniteVector(body->getAngularVelocity()))
        {
            PHYSKIT_REPORT(kInvalidOperation, "A body's motion became non-finite in the step; it was put back "
                                              "where the step started and stopped");
            // The pose comes from StepPreTick. Velocities and forces are cleared along with it,
            // since a leftover non-finite value would spoil the pose again in the next step.
            body->setCenterOfMassTransform(actor.poseBeforeStep);
            body->setLinearVelocity(btVector3(0, 0, 0));
            body->setAngularVelocity(btVector3(0, 0, 0));
            body->clearForces();
            continue;
        }
        // Comparing squares saves the root for bodies within the limit. With a limit of 7 and a
        // speed of 14, 196 exceeds 49 and the velocity is scaled by 7 / 14, which halves the speed
        // and keeps the axis. The root cannot be zero here because speed2 is above a square.
        const btScalar speed2 = body->getAngularVelocity().length2();
        if (speed2 > actor.maxAngularVelocity * actor.maxAngularVelocity)
            body->setAngularVelocity(body->getAngularVelocity() * (actor.maxAngularVelocity / std::sqrt(speed2)));
    }
}

// Runs on the dispatcher's thread while the caller sees the scene as simulating. Events are only
// queued here; FetchResults delivers them later on its own thread.
void SceneImpl::RunStep()
{
    // With zero substeps allowed, Bullet advances once by exactly stepTime instead of splitting it
    // into fixed steps, so the tick callbacks run once per Simulate.
    world->stepSimulation(stepTime, 0);
    boundsStale = true;
    for (ActorCore* actor : actors)
    {
        if (actor->IsDynamic())
        {
            // The target was used up by this step. Left set, it would make the next Simulate place
            // the body there again.
            actor->hasKinematicTarget = false;
            // The counts differ when some shapes live outside the body. Bullet moves only the
            // body, so their objects have to be placed again at its new pose; a sleeping body has
            // not moved and needs none of this.
            if (actor->bodyShapeCount != static_cast<int>(actor->shapes.size()) && actor->body->isActive())
                actor->PlaceBulletObjects(actor->GlobalPose(), false);
            for (ShapeImpl* shape : actor->shapes)
            {
                // A shape's own object sleeps and wakes with the body it belongs to.
                if (shape->ownObject)
                    shape->ownObject->setActivationState(actor->body->getActivationState());
            }
        }
    }
    GatherReports();
    if (stepIndex % kPairCollectionInterval == 0)
        CollectPairGarbage();
    // Raised last, because GatherReports and CollectPairGarbage compare pair records with the
    // index of the step just run.
    ++stepIndex;
}

// Works in passes: it collects touching pairs and their points from the manifolds, sorts the
// points by pair, reports pairs that lost touch, then reports new and persisting ones. The
// touching list carries over from step to step and is what found and lost are judged against.
void SceneImpl::GatherReports()
{
    touchingNow.clear();
    stepPoints.clear();
    const int manifoldCount = dispatcher->getNumManifolds();
    for (int index = 0; index < manifoldCount; ++index)
    {
        btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(index);
        const int pointCount = manifold->getNumContacts();
        for (int pointIndex = 0; pointIndex < pointCount; ++pointIndex)
        {
            const btManifoldPoint& point = manifold->getContactPoint(pointIndex);
            ShapeImpl* shape0 = ShapeOfContact(manifold->getBody0(), point.m_index0);
            ShapeImpl* shape1 = ShapeOfContact(manifold->getBody1(), point.m_index1);
            if (!shape0 || !shape1 || shape0 == shape1)
                continue;
            PairRecord& record = ResolvePair(shape0, shape1);
            if (record.suppressed)
                continue;
            const float distance = point.getDistance();
            // A trigger needs real contact or overlap, while solid shapes touch as soon as the gap
            // is within their summed contact offsets. With offsets of 0.02 each, a gap of 0.03 is
            // a touch for a solid pair but not for a trigger.
            const bool touches =
                record.trigger ? distance <= 0 : distance <= shape0->contactOffset + shape1->contactOffset;
            if (!touches)
                continue;
            const uint64_t key = PairKey(shape0, shape1);
            // The stamp puts each pair in the list once, however many points it has: a manifold of
            // four touching points adds one key. The same stamp tells the lost pass below that the
            // pair still touches.
            if (record.touchStep != stepIndex)
            {
                record.touchStep = stepIndex;
                touchingNow.push_back(key);
            }
            if (!record.trigger && (record.flags & kPairNotifyContactPoints))
            {
                // Bullet may hold the two bodies in the opposite order to the record. Normal and
                // face indices are then exchanged, so that a report always refers to shapes[0]
                // first.
                const bool swapped = shape0 != record.shapes[0];
                StepPoint entry{key, swapped, ContactPairPoint()};
                // The normal on the second body points at the first: the way the first must move.
                entry.point.position = FromBt(point.getPositionWorldOnB());
                entry.point.normal = FromBt(swapped ? -point.m_normalWorldOnB : point.m_normalWorldOnB);
                entry.point.separation = distance;
                // Bullet gives the impulse as a plain number along the normal, so 5 along (0, 1,
                // 0) becomes (0, 5, 0). It uses the normal already turned for the record's order.
                entry.point.impulse = entry.point.normal * point.getAppliedImpulse();
                const GeometryType type0 = shape0->geometry.GetType(), type1 = shape1->geometry.GetType();
                // The contact index is a triangle only for a mesh; for a compound it names a child
                // and must not be reported as a face.
                const uint32_t face0 = type0 == GeometryType::kTriangleMesh ? uint32_t(point.m_index0) : 0xFFFFFFFF;
                const uint32_t face1 = type1 == GeometryType::kTriangleMesh ? uint32_t(point.m_index1) : 0xFFFFFFFF;
                entry.point.internalFaceIndex0 = swapped ? face1 : face0;
                entry.point.internalFaceIndex1 = swapped ? face0 : face1;
                stepPoints.push_back(entry);
            }
        }
    }
    // Sorting brings each pair's points together for the binary search below, and the stable sort
    // keeps them in manifold order within the pair.
    std::stable_sort(stepPoints.begin(), stepPoints.end(),
                     [](const StepPoint& a, const StepPoint& b) { return a.key < b.key; });

    // Pairs touching before but not now have lost touch.
    for (uint64_t key : touching)
    {
        // The record may have been removed since the last step, in which case there is nothing to
        // report.
        auto entry = pairs.find(key);
        if (entry == pairs.end() || entry->second.touchStep == stepIndex)
            continue;
        QueueLost(entry->second, false, false);
        // Clearing the flag lets a later touch count as found again, and allows CollectPairGarbage
        // to drop the record.
        entry->second.touching = false;
    }
    for (uint64_t key : touchingNow)
    {
        // The lookup needs no check: each key was added in this call from a resolved record, and
        // records are collected only after this method returns.
        PairRecord& record = pairs.find(key)->second;
        const bool found = !record.touching;
        record.touching = true;
        if (record.trigger)
        {
            // Triggers report the start of a touch here and stay silent while it lasts.
            if (!found || (record.flags & kPairNotifyTouchFound) == 0)
                continue;
            triggers.push_back(MakeTriggerPair(record, kPairNotifyTouchFound));
            continue;
        }
        // Pairs at rest report no persisting touch while both sides sleep.
        const bool awake = IsAwake(*record.shapes[0]->actor) || IsAwake(*record.shapes[1]->actor);
        // A pair that already touched and has both sides asleep gets 0, which matches no flag, so
        // the test below skips it.
        const PairFlags event =
            found ? PairFlags(kPairNotifyTouchFound) : (awake ? PairFlags(kPairNotifyTouchPersists) : 0u);
        if ((record.flags & event) == 0)
            continue;
        PendingContact contact;
        contact.header.actors[0] = record.shapes[0]->actor->face;
        contact.header.actors[1] = record.shapes[1]->actor->face;
        // A static side has no velocity of its own and keeps the header's initial value.
        for (int side = 0; side < 2; ++side)
            if (record.shapes[side]->actor->IsDynamic())
                contact.header.preStepVelocities[side] = FromBt(record.shapes[side]->actor->velocityBeforeStep);
        contact.pair.shapes[0] = record.shapes[0];
        contact.pair.shapes[1] = record.shapes[1];
        contact.pair.events = static_cast<uint16_t>(event);
        // Kept as an index because points may move in memory as later pairs add to it.
        // DeliverEvents turns it into a pointer once the list no longer grows.
        contact.firstPoint = static_cast<uint32_t>(points.size());
        if (record.flags & kPairNotifyContactPoints)
        {
            auto first = std::lower_bound(stepPoints.begin(), stepPoints.end(), key,
                                          [](const StepPoint& p, uint64_t k) { return p.key < k; });
            for (; first != stepPoints.end() && first->key == key; ++first)
                points.push_back(first->point);
            contact.pair.contactCount = static_cast<uint32_t>(points.size()) - contact.firstPoint;
        }
        contacts.push_back(contact);
    }
    // The pairs of this step become the ones the next step compares with. The old list is cleared
    // at the start of the next call.
    touching.swap(touchingNow);
}

void SceneImpl::CollectPairGarbage()
{
    for (auto entry = pairs.begin(); entry != pairs.end();)
    {
        // Touching pairs are kept whatever their age. Of the others, those seen in this step or
        // the one before stay: at step 64 a record last seen in step 63 remains and one from step
        // 62 goes.
        if (!entry->second.touching && entry->second.seenStep + 1 < stepIndex)
            entry = pairs.erase(entry);
        else
            ++entry;
    }
}

void SceneImpl::DeliverEvents()
{
    // The swaps leave the pending lists empty, so events queued while a callback runs do not
    // disturb the lists being read. They happen without a callback too; otherwise unread events
    // would pile up from step to step.
    deliveredContacts.swap(contacts);
    deliveredPoints.swap(points);
    deliveredTriggers.swap(triggers);
    deliveredBroken.swap(brokenConstraints);
    SimulationEventCallback* callback = desc.simulationEventCallback;
    if (callback)
    {
        if (!deliveredBroken.empty())
            callback->OnConstraintBreak(deliveredBroken.data(), static_cast<uint32_t>(deliveredBroken.size()));
        // One report per pair of actors, in the order their first pair arrived.
        std::stable_sort(deliveredContacts.begin(), deliveredContacts.end(),
                         [](const PendingContact& a, const PendingContact& b)
                         {
                             return std::make_pair(a.header.actors[0], a.header.actors[1]) <
                                    std::make_pair(b.header.actors[0], b.header.actors[1]);
                         });
        KitVector<ContactPair> group;
        for (size_t first = 0; first < deliveredContacts.size();)
        {
            // After the sort, contacts of the same two actors are neighbours, so one forward scan
            // finds the whole group. Within a group they keep their order of arrival.
            size_t last = first;
            group.clear();
            ContactPairHeader header = deliveredContacts[first].header;
            while (last < deliveredContacts.size() && deliveredContacts[last].header.actors[0] == header.actors[0] &&
                   deliveredContacts[last].header.actors[1] == header.actors[1])
            {
                ContactPair pair = deliveredContacts[last].pair;
                // A pair without points gets null, since its index could lie one past the end of
                // the list. The pointers hold only during the callback, because the list is
                // cleared below.
                pair.points = pair.contactCount ? &deliveredPoints[deliveredContacts[last].firstPoint] : nullptr;
                // The actors share one header, so a flag set for any of their shape pairs shows in
                // the report.
                header.flags |= deliveredContacts[last].header.flags;
                group.push_back(pair);
                ++last;
            }
            callback->OnContact(header, group.data(), static_cast<uint32_t>(group.size()));
            first = last;
        }
        if (!deliveredTriggers.empty())
            callback->OnTrigger(deliveredTriggers.data(), static_cast<uint32_t>(deliveredTriggers.size()));
    }
    deliveredContacts.clear();
    deliveredPoints.clear();
    deliveredTriggers.clear();
    deliveredBroken.clear();
}
} // namespace detail

using namespace detail;

FilterFlags DefaultSimulationFilterShader(FilterObjectAttributes, FilterData, FilterObjectAttributes, FilterData,
                                          PairFlags& pairFlags, const void*, uint32_t)
{
    // Every pair gets the same treatment: it is kept with the default contact flags, whatever the
    // attributes and filter data say.
    pairFlags = kPairContactDefault;
    return kFilterKeep;
}

uint32_t ContactPair::ExtractContacts(ContactPairPoint* buffer, uint32_t bufferSize) const
{
    // Copies no more than the buffer holds: with 6 contacts and room for 4 the first 4 are copied
    // and 4 is returned. With no contacts the range is empty, so a null points is not read.
    const uint32_t count = std::min(bufferSize, contactCount);
    std::copy(points, points + count, buffer);
    return count;
}

bool Scene::Simulate(float elapsedTime, BaseTask* completionTask, void*, uint32_t, bool)
{
    auto* self = static_cast<SceneImpl*>(this);
    if (self->simulating)
    {
        PHYSKIT_REPORT(kInvalidOperation, "Scene::Simulate: a step is running; fetch its results first");
        return false;
    }
    if (!(std::isfinite(elapsedTime) && elapsedTime > 0))
    {
        PHYSKIT_REPORT(kInvalidParameter, "Scene::Simulate: the elapsed time must be finite and above zero");
        return false;
    }
    // Damping is worked out for a given step length, so it is applied again to all actors only
    // when that length changes.
    if (elapsedTime != self->dampingStep)
    {
        self->dampingStep = elapsedTime;
        for (ActorCore* actor : self->actors)
            actor->ApplyDamping(elapsedTime);
    }
    if (self->iterationsDirty)
    {
        uint32_t iterations = 1;
        // Bullet has one iteration count for the whole world, so the most demanding dynamic actor
        // sets it: bodies asking for 4 and 8 give 8. It never falls below 1.
        for (const ActorCore* actor : self->actors)
            iterations = std::max(iterations, actor->IsDynamic() ? actor->positionIterations : 1u);
        self->world->getSolverInfo().m_numIterations = static_cast<int>(iterations);
        self->iterationsDirty = false;
    }
    // Kinematic bodies start the step at their targets; Bullet works out their velocities from the
    // pose they left.
    for (ActorCore* actor : self->actors)
    {
        if (!actor->hasKinematicTarget)
            continue;
        // Placing the body would lose the pose it came from, so that is saved and put back as the
        // interpolation transform. Bullet divides the difference by the step time: a move of 0.1
        // in 0.02 seconds gives a speed of 5, which pushes bodies in the way.
        const btTransform previous = actor->body->getInterpolationWorldTransform();
        actor->PlaceBulletObjects(actor->kinematicTarget, false);
        actor->body->setInterpolationWorldTransform(previous);
    }
    self->stepTime = elapsedTime;
    // All step state has to be set before the reference is dropped, because that lets the task
    // start on another thread at once and even finish before Simulate returns.
    self->stepDone = false;
    self->simulating = true;
    self->stepTask.SetContinuation(self->taskManager, completionTask);
    self->stepTask.RemoveReference();
    return true;
}

bool Scene::CheckResults(bool block)
{
    auto* self = static_cast<SceneImpl*>(this);
    if (!self->simulating)
        return false;
    std::unique_lock<std::mutex> lock(self->stepMutex);
    // The condition is checked before sleeping and after each wake-up, so a step that has already
    // ended returns at once and a spurious wake-up does not count.
    if (block)
        self->stepEnded.wait(lock, [self] { return self->stepDone; });
    return self->stepDone;
}

// Ends the step begun by Simulate. It returns false if none is running or, without block, if it
// has not finished; the caller may then try again. A second fetch of the same step also returns
// false.
bool Scene::FetchResults(bool block, uint32_t* errorState)
{
    auto* self = static_cast<SceneImpl*>(this);
    if (errorState)
        *errorState = 0;
    if (!self->simulating)
        return false;
    if (!CheckResults(block))
        return false;
    // Cleared before delivery, so the scene no longer counts as running a step when the callbacks
    // are called, on the fetching thread.
    self->simulating = false;
    self->DeliverEvents();
    return true;
}
} // namespace physkit
