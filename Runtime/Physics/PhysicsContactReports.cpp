// The reporting half of the physics manager: what the kit reports inside a step's fetch is collected
// here, and after the write-back delivered to the game objects as "OnTriggerEnter", "OnTriggerStay",
// "OnTriggerExit", "OnCollisionEnter", "OnCollisionStay", "OnCollisionExit" and "OnJointBreak".
//
// Everything collected names its colliders, bodies and joints by instance identifier: a handler of an
// earlier message (or of "OnDidVelocityChange" during the write-back) may destroy them, and a receiver
// found gone is passed over. While the trigger and collision messages go out, immediate destruction is
// held off, so what one message's handler destroys goes away after the dispatch.
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/Joint.h"
#include "Runtime/Physics/PhysicsGuards.h"
#include "Runtime/Physics/PhysicsKitConversions.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Shims/PhysicsKit/Actors.h"
#include "Shims/PhysicsKit/Filtering.h"
#include "Shims/PhysicsKit/Joints.h"
#include "Shims/PhysicsKit/Shape.h"

namespace
{
// 0 stands for nobody, and the FindLive functions answer it with null.
int32_t InstanceIDOf(const Object* object)
{
    return object != nullptr ? object->GetInstanceID() : 0;
}

int32_t ColliderIDOfShape(const physkit::Shape* shape)
{
    // Reads through the shape, so it is meant for shapes that still exist; pairs with a removed
    // shape are sorted out before this is called.
    return shape != nullptr ? InstanceIDOf(static_cast<const Collider*>(shape->userData)) : 0;
}

// The body of a dynamic actor; static actors have none.
const Rigidbody* BodyOfActor(const physkit::RigidActor* actor)
{
    return actor != nullptr && actor->IsRigidDynamic() ? static_cast<const Rigidbody*>(actor->userData) : nullptr;
}

// Who hears a message for a collider: its body when it has one, else the collider.
Vanto::Component* BodyOrCollider(Collider& collider)
{
    if (Rigidbody* body = collider.GetAttachedRigidbody())
        return body;
    return &collider;
}

// Messages are supported per game object, so this asks about all its components together.
bool HandlesTriggerStay(const Vanto::Component& component)
{
    const GameObject* gameObject = component.GetGameObjectPtr();
    return gameObject != nullptr && (gameObject->GetSupportedMessages() & kHasOnTriggerStay) != 0;
}

MessageData ColliderMessageData(Collider& collider)
{
    // Cast to Object first because the payload is stored as a bare pointer; the type beside it
    // tells the receiver what it points to.
    return MessageData(static_cast<Object*>(&collider), &TypeOf::Collider);
}

// The trigger message to both sides, each with the other side's collider: the trigger's game object, the
// other collider's body (or the collider), the other collider itself when it is a trigger on another
// game object than its body, and the trigger's body when it sits on another game object.
void SendTriggerMessage(Collider& trigger, Collider& other, const MessageIdentifier& message)
{
    // Both colliders are used again after handlers have run; this relies on ProcessEvents holding
    // off immediate destruction. A plain trigger zone and a ball with its own body give two
    // messages: the zone hears of the ball's collider, the ball's body of the zone.
    trigger.SendMessageAny(message, ColliderMessageData(other));
    Rigidbody* otherBody = other.GetAttachedRigidbody();
    if (otherBody != nullptr)
    {
        otherBody->SendMessageAny(message, ColliderMessageData(trigger));
        // When the body is on another game object, sending to it does not reach the collider's own
        // object, so a trigger there is told separately.
        if (otherBody->GetGameObjectPtr() != other.GetGameObjectPtr() && other.GetIsTrigger())
            other.SendMessageAny(message, ColliderMessageData(trigger));
    }
    else
        other.SendMessageAny(message, ColliderMessageData(trigger));
    Rigidbody* triggerBody = trigger.GetAttachedRigidbody();
    // Skipped when both sit on one game object, which has already had the message through the
    // trigger.
    if (triggerBody != nullptr && triggerBody->GetGameObjectPtr() != trigger.GetGameObjectPtr())
        triggerBody->SendMessageAny(message, ColliderMessageData(other));
}

// The receiver of one side of a collision record: the body, else the collider; null when gone.
Vanto::Component* CollisionReceiver(const CollisionRecord& record, int side)
{
    // A record that names a body is for that body alone: if it has gone, the message is dropped
    // and not passed to the collider.
    if (record.bodies[side] != 0)
        return FindLiveRigidbody(record.bodies[side]);
    return FindLiveCollider(record.colliders[side]);
}

void DeliverCollision(CollisionRecord& record, const MessageIdentifier& message)
{
    for (uint8_t side = 0; side < 2; ++side)
    {
        // Set before each send, because both receivers are given the same record and this tells
        // them which half is theirs.
        record.side = side;
        if (Vanto::Component* receiver = CollisionReceiver(record, side))
            receiver->SendMessageAny(message, MessageData(static_cast<const void*>(&record), &TypeOf::Collision));
    }
}

bool TriggerPairNamesCollider(const TriggerPairEntry& entry, int32_t collider)
{
    return entry.trigger == collider || entry.other == collider;
}

bool TriggerPairTouchesBody(const TriggerPairEntry& entry, const Rigidbody& body)
{
    // Entries hold only collider identifiers, so the body is reached through the live colliders;
    // one that has gone matches no body.
    const Collider* trigger = FindLiveCollider(entry.trigger);
    const Collider* other = FindLiveCollider(entry.other);
    return (trigger != nullptr && trigger->GetAttachedRigidbody() == &body) ||
           (other != nullptr && other->GetAttachedRigidbody() == &body);
}
} // namespace

Collider* FindLiveCollider(int32_t instanceID)
{
    Object* object = instanceID != 0 ? FindObjectInRegistry(instanceID) : nullptr;
    // The type is checked as well, so an identifier that names some other kind of object also
    // gives null.
    return object != nullptr && object->IsDerivedFrom(&TypeOf::Collider) ? static_cast<Collider*>(object) : nullptr;
}

Rigidbody* FindLiveRigidbody(int32_t instanceID)
{
    Object* object = instanceID != 0 ? FindObjectInRegistry(instanceID) : nullptr;
    return object != nullptr && object->IsDerivedFrom(&TypeOf::Rigidbody) ? static_cast<Rigidbody*>(object) : nullptr;
}

Vanto::Joint* FindLiveJoint(int32_t instanceID)
{
    Object* object = instanceID != 0 ? FindObjectInRegistry(instanceID) : nullptr;
    return object != nullptr && object->IsDerivedFrom(&TypeOf::Joint) ? static_cast<Vanto::Joint*>(object) : nullptr;
}

// ---- Collection (inside the fetch) ----------------------------------------------------------------------

void PhysicsManager::OnConstraintBreak(physkit::ConstraintInfo* constraints, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        const auto* kitJoint = static_cast<const physkit::DistanceJoint*>(constraints[i].externalReference);
        const auto* joint = kitJoint != nullptr ? static_cast<const Vanto::Joint*>(kitJoint->userData) : nullptr;
        // Only the identifier is kept; the message and the joint's destruction wait for
        // ProcessJointBreaks.
        if (joint != nullptr && FindObjectInRegistry(joint->GetInstanceID()) != nullptr)
            m_BrokenJoints.push_back(joint->GetInstanceID());
    }
}

void PhysicsManager::OnWake(physkit::RigidActor**, uint32_t) {}

void PhysicsManager::OnSleep(physkit::RigidActor**, uint32_t) {}

void PhysicsManager::OnContact(const physkit::ContactPairHeader& header, const physkit::ContactPair* pairs,
                               uint32_t count)
{
    // The user data of a removed actor may no longer be read, so the whole group is dropped and
    // brings no exit message.
    if ((header.flags & (physkit::kRemovedActor0 | physkit::kRemovedActor1)) != 0)
        return;
    const int32_t bodies[2] = {InstanceIDOf(BodyOfActor(header.actors[0])),
                               InstanceIDOf(BodyOfActor(header.actors[1]))};
    // As the pair met: after the solve a landed body has all but stopped.
    const Vector3f relativeVelocity = FromKit(header.preStepVelocities[0]) - FromKit(header.preStepVelocities[1]);
    for (uint32_t i = 0; i < count; ++i)
    {
        const physkit::ContactPair& pair = pairs[i];
        // Here only one shape has gone, so just this pair is passed over.
        if ((pair.flags & (physkit::kRemovedShape0 | physkit::kRemovedShape1)) != 0)
            continue;
        CollisionRecord record;
        record.events = pair.events;
        record.bodies[0] = bodies[0];
        record.bodies[1] = bodies[1];
        record.colliders[0] = ColliderIDOfShape(pair.shapes[0]);
        record.colliders[1] = ColliderIDOfShape(pair.shapes[1]);
        // Measured between the two actors, first minus second, and so the same for each pair of
        // the header: (0, -3, 0) against a body at rest gives (0, -3, 0).
        record.relativeVelocity = relativeVelocity;
        // An index and not a pointer, since the list may move as it grows. If the first pair adds
        // three contacts, the second starts at 3.
        record.firstContact = static_cast<uint32_t>(m_CollisionContacts.size());
        if (pair.contactCount > 0)
        {
            // The scratch memory is not initialised, so only the entries that ExtractContacts says
            // it filled are read.
            m_ContactPointScratch.resize_uninitialized(pair.contactCount);
            const uint32_t extracted = pair.ExtractContacts(m_ContactPointScratch.data(), pair.contactCount);
            for (uint32_t p = 0; p < extracted; ++p)
            {
                const physkit::ContactPairPoint& point = m_ContactPointScratch[p];
                CollisionContact contact;
                contact.point = FromKit(point.position);
                contact.normal = FromKit(point.normal);
                contact.separation = point.separation;
                contact.colliders[0] = record.colliders[0];
                contact.colliders[1] = record.colliders[1];
                m_CollisionContacts.push_back(contact);
                // Adds the points up to the impulse of the whole pair.
                record.impulse = record.impulse + FromKit(point.impulse);
            }
            record.contactCount = extracted;
        }
        m_CollisionRecords.push_back(record);
    }
}

void PhysicsManager::OnTrigger(physkit::TriggerPair* pairs, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        const physkit::TriggerPair& pair = pairs[i];
        TriggerEvent event;
        event.status = pair.status;
        if ((pair.flags & (physkit::kRemovedShapeTrigger | physkit::kRemovedShapeOther)) != 0)
        {
            // A removed shape is only a key: the pair's colliders are those the sets remember.
            const TriggerPairKey key{pair.triggerShape, pair.otherShape};
            // The stay set is searched first, then the plain one. An entry already flagged removed
            // counts as not found.
            TriggerPairSet* set = &m_TriggerStayPairs;
            dynamic_array<TriggerPairKey>* erase = &m_TriggerStayErase;
            auto found = set->find(key);
            if (found == set->end() || found->second.removed)
            {
                set = &m_TriggerPairs;
                erase = &m_TriggerErase;
                found = set->find(key);
            }
            // A pair that neither set remembers has no colliders to name, so it brings no event.
            if (found == set->end() || found->second.removed)
                continue;
            event.trigger = found->second.trigger;
            event.other = found->second.other;
            // Flagged here because ProcessTriggerEvents builds its key from the colliders' present
            // shapes and would not find the old one.
            FlagTriggerPairRemoved(*set, *erase, key);
        }
        else
        {
            event.trigger = ColliderIDOfShape(pair.triggerShape);
            event.other = ColliderIDOfShape(pair.otherShape);
        }
        m_TriggerEvents.push_back(event);
    }
}

// ---- Dispatch (after the write-back) --------------------------------------------------------------------

void PhysicsManager::ProcessEvents()
{
    {
        // Covers the trigger and collision messages only. It has to end before the joint breaks,
        // which destroy joints themselves and hold a guard of their own around each message.
        const PhysicsCallbacksGuard guard;
        // Enter and exit go before stay: a pair found in this step gets its first stay in the same
        // step, and a lost one gets none.
        ProcessTriggerEvents();
        SendTriggerStay();
        ProcessContacts();
    }
    ProcessJointBreaks();
}

void PhysicsManager::FlagTriggerPairRemoved(TriggerPairSet& set, dynamic_array<TriggerPairKey>& erase,
                                            const TriggerPairKey& key)
{
    auto found = set.find(key);
    // An entry already flagged has its key on the erase list, so the key is not added twice.
    if (found == set.end() || found->second.removed)
        return;
    // Flagged and not erased, so a loop over the set higher up the call chain keeps valid
    // iterators; EraseRemovedTriggerPairs takes the entry out later.
    found->second.removed = true;
    erase.push_back(key);
}

void PhysicsManager::ProcessTriggerEvents()
{
    // Events come only from the fetch, so the handlers leave the list as it is.
    for (const TriggerEvent& event : m_TriggerEvents)
    {
        Collider* trigger = FindLiveCollider(event.trigger);
        Collider* other = FindLiveCollider(event.other);
        // An earlier handler may have destroyed a collider or left it without its shape; the event
        // is then dropped.
        if (trigger == nullptr || other == nullptr || trigger->GetShape() == nullptr || other->GetShape() == nullptr)
            continue;
        const TriggerPairKey key{trigger->GetShape(), other->GetShape()};
        if (event.status == physkit::kPairNotifyTouchLost)
        {
            // Both sets are flagged because StartTriggerStayWhere copies entries, so one pair can
            // be in each.
            FlagTriggerPairRemoved(m_TriggerStayPairs, m_TriggerStayErase, key);
            FlagTriggerPairRemoved(m_TriggerPairs, m_TriggerErase, key);
            SendTriggerMessage(*trigger, *other, kOnTriggerExit);
        }
        else if (event.status == physkit::kPairNotifyTouchFound)
        {
            // Asks all four possible receivers of SendTriggerMessage, the two colliders and their
            // bodies. The answer decides the set once, on entry; the UpdateTriggerStay functions
            // add pairs to the stay set later.
            const bool stays = HandlesTriggerStay(*trigger) || HandlesTriggerStay(*other) ||
                               HandlesTriggerStay(*BodyOrCollider(*trigger)) ||
                               HandlesTriggerStay(*BodyOrCollider(*other));
            // An entry already under the key, even one flagged removed, is live again and stays.
            (stays ? m_TriggerStayPairs : m_TriggerPairs)[key] =
                TriggerPairEntry{false, trigger->GetInstanceID(), other->GetInstanceID()};
            SendTriggerMessage(*trigger, *other, kOnTriggerEnter);
        }
    }
    m_TriggerEvents.clear();
}

void PhysicsManager::SendTriggerStay()
{
    // A handler may add or flag entries (enabling stay on a pair, disabling a collider): the live keys
    // are taken first and each is looked up again before its message.
    dynamic_array<TriggerPairKey> keys(kMemTempAlloc);
    for (const auto& [key, entry] : m_TriggerStayPairs)
    {
        if (!entry.removed)
            keys.push_back(key);
    }
    for (const TriggerPairKey& key : keys)
    {
        auto found = m_TriggerStayPairs.find(key);
        if (found == m_TriggerStayPairs.end() || found->second.removed)
            continue;
        Collider* trigger = FindLiveCollider(found->second.trigger);
        Collider* other = FindLiveCollider(found->second.other);
        // A collider whose shape was made again has another shape pointer, so the old pair is
        // stale and is flagged. The null tests keep a key without shapes from matching two
        // colliders that have none.
        const bool sameShapes = trigger != nullptr && other != nullptr && trigger->GetShape() == key.trigger &&
                                other->GetShape() == key.other && key.trigger != nullptr && key.other != nullptr;
        if (!sameShapes)
        {
            FlagTriggerPairRemoved(m_TriggerStayPairs, m_TriggerStayErase, key);
            continue;
        }
        SendTriggerMessage(*trigger, *other, kOnTriggerStay);
    }
}

void PhysicsManager::ProcessContacts()
{
    for (CollisionRecord& record : m_CollisionRecords)
    {
        // The contact list has stopped growing, so the index can now become a pointer. It holds
        // only until the lists are cleared below, which makes the record good for the length of
        // the message.
        record.contacts = record.contactCount > 0 ? m_CollisionContacts.data() + record.firstContact : nullptr;
        // The events are bits, so one record can bring more than one message, in the order enter,
        // exit, stay.
        if ((record.events & physkit::kPairNotifyTouchFound) != 0)
            DeliverCollision(record, kOnCollisionEnter);
        if ((record.events & physkit::kPairNotifyTouchLost) != 0)
            DeliverCollision(record, kOnCollisionExit);
        if ((record.events & physkit::kPairNotifyTouchPersists) != 0)
            DeliverCollision(record, kOnCollisionStay);
    }
    m_CollisionRecords.clear();
    m_CollisionContacts.clear();
}

void PhysicsManager::ProcessJointBreaks()
{
    const dynamic_array<int32_t>& broken = m_BrokenJoints;
    // The forces are read before any handler runs.
    dynamic_array<float> forces(kMemTempAlloc);
    // A joint that is gone or inactive during the first pass keeps a force of 0.
    forces.resize_initialized(broken.size(), 0.0f);
    for (size_t i = 0; i < broken.size(); ++i)
    {
        const Vanto::Joint* joint = FindLiveJoint(broken[i]);
        if (joint != nullptr && joint->GetGameObjectPtr() != nullptr && joint->GetGameObject().IsActive())
        {
            Vector3f linear;
            Vector3f angular;
            joint->GetConstraintForce(linear, angular);
            // Only the linear part is reported: (3, 4, 0) gives 5.
            forces[i] = Magnitude(linear);
        }
    }
    for (size_t i = 0; i < broken.size(); ++i)
    {
        // Looked up again, since the handler of an earlier joint may have destroyed this one.
        Vanto::Joint* joint = FindLiveJoint(broken[i]);
        if (joint != nullptr && joint->GetGameObjectPtr() != nullptr && joint->GetGameObject().IsActive())
        {
            // Keeps the joint alive while its own handlers run, and ends with this block so that
            // the destruction below can take effect.
            const PhysicsCallbacksGuard guard;
            joint->SendMessageAny(kOnJointBreak, MessageData(forces[i], &TypeOf::Float));
        }
        // A joint its handler destroyed (later, or at once) is not destroyed twice.
        joint = FindLiveJoint(broken[i]);
        // Activity is not asked here: a broken joint on an inactive object gets no message but is
        // destroyed all the same.
        if (joint != nullptr && joint->GetGameObjectPtr() != nullptr)
            DestroyObjectWithChecks(joint);
    }
    m_BrokenJoints.clear();
}

void PhysicsManager::EraseRemovedTriggerPairs()
{
    for (const TriggerPairKey& key : m_TriggerStayErase)
    {
        auto found = m_TriggerStayPairs.find(key);
        // The flag is checked because a pair can be lost and found again in one step: its key is
        // still on the erase list, but the entry was written afresh as live and has to stay.
        if (found != m_TriggerStayPairs.end() && found->second.removed)
            m_TriggerStayPairs.erase(found);
    }
    for (const TriggerPairKey& key : m_TriggerErase)
    {
        auto found = m_TriggerPairs.find(key);
        if (found != m_TriggerPairs.end() && found->second.removed)
            m_TriggerPairs.erase(found);
    }
    m_TriggerStayErase.clear();
    m_TriggerErase.clear();
}

void PhysicsManager::ClearTriggerPairs()
{
    m_TriggerStayPairs.clear();
    m_TriggerPairs.clear();
    // The erase lists only name entries of the two sets, so they are emptied with them.
    m_TriggerStayErase.clear();
    m_TriggerErase.clear();
}

// ---- Trigger-pair maintenance ---------------------------------------------------------------------------

template <class Test> void PhysicsManager::ForgetTriggerPairsWhere(const Test& test)
{
    // Changes flags in place and writes keys to a separate list, so neither set changes size under
    // its loop, nor under a dispatch that called this.
    for (auto& [key, entry] : m_TriggerStayPairs)
    {
        if (!entry.removed && test(entry))
        {
            entry.removed = true;
            m_TriggerStayErase.push_back(key);
        }
    }
    for (auto& [key, entry] : m_TriggerPairs)
    {
        if (!entry.removed && test(entry))
        {
            entry.removed = true;
            m_TriggerErase.push_back(key);
        }
    }
}

template <class Test> void PhysicsManager::StartTriggerStayWhere(const Test& test)
{
    // Reads one set and writes the other, so adding entries does not disturb the loop. The
    // original stays in the plain set.
    for (const auto& [key, entry] : m_TriggerPairs)
    {
        if (entry.removed || !test(entry))
            continue;
        const Collider* trigger = FindLiveCollider(entry.trigger);
        const Collider* other = FindLiveCollider(entry.other);
        if (trigger == nullptr || other == nullptr)
            continue;
        // Keyed by the shapes the colliders have now; SendTriggerStay compares them again before
        // it sends anything.
        m_TriggerStayPairs[TriggerPairKey{trigger->GetShape(), other->GetShape()}] = entry;
    }
}

void PhysicsManager::UpdateTriggerStayForCollider(const Collider& collider)
{
    const int32_t id = collider.GetInstanceID();
    // Lets pairs that already touch begin to get stay messages without a new enter.
    StartTriggerStayWhere([id](const TriggerPairEntry& entry) { return TriggerPairNamesCollider(entry, id); });
}

void PhysicsManager::UpdateTriggerStayForRigidbody(const Rigidbody& body)
{
    StartTriggerStayWhere([&body](const TriggerPairEntry& entry) { return TriggerPairTouchesBody(entry, body); });
}

void PhysicsManager::ForgetTriggerPairsOfCollider(const Collider& collider)
{
    const int32_t id = collider.GetInstanceID();
    // Matches by stored identifier, so it works even when the collider's shape has already gone.
    ForgetTriggerPairsWhere([id](const TriggerPairEntry& entry) { return TriggerPairNamesCollider(entry, id); });
}

void PhysicsManager::ForgetTriggerPairsOfRigidbody(const Rigidbody& body)
{
    // Matches through the colliders' attached body, so it has to run while they still point to
    // this one; afterwards no entry would be found.
    ForgetTriggerPairsWhere([&body](const TriggerPairEntry& entry) { return TriggerPairTouchesBody(entry, body); });
}
