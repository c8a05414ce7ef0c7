/*
 * Folds the physics world's contact calls into one record per collider pair and turns those
 * records into enter, stay and exit messages. BeginContact, PreSolve and EndContact just update
 * the pair's state and contact data in m_Contacts. ReportCollisions then walks that table, copies
 * what is due into m_Reports, moves pairs on to their next state or erases them, and afterwards
 * has Send deliver the copies. Receivers may reach the Mark and Forget methods during delivery, so
 * messages are sent from the copies and not from the table.
 */
#include "Runtime/Physics2D/CollisionListener2D.h"

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageData.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DState.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Physics2D/Solver/b2Contact.h"
#include "Runtime/Physics2D/Solver/b2PhysicsBody.h"

namespace
{
Collider2D* ColliderOf(const b2BodyShape* shape)
{
    return static_cast<Collider2D*>(shape->m_UserData);
}

// The owner of the body that holds the collider's first shape; null on the ground body or without shapes.
Rigidbody2D* RigidbodyOf(const Collider2D* collider)
{
    if (collider == nullptr || collider->GetShapes().empty())
        return nullptr;
    return static_cast<Rigidbody2D*>(collider->GetShapes()[0]->GetBody()->m_UserData);
}

bool IsActiveAndEnabled(const Collider2D* collider)
{
    const GameObject* gameObject = collider->GetGameObjectPtr();
    return gameObject != nullptr && gameObject->IsActive() && collider->GetEnabled();
}

bool IsRigidbodySleeping(const Rigidbody2D* rigidbody)
{
    return rigidbody->GetBody() != nullptr && !rigidbody->GetBody()->IsAwake();
}

// A null rigid body is not awake, but one without a physics body is, because sleeping needs a body
// to ask.
bool IsAwakeRigidbody(const Rigidbody2D* rigidbody)
{
    return rigidbody != nullptr && !IsRigidbodySleeping(rigidbody);
}

// Linear velocity plus spin times the arm from the centre of mass. For a body that spins at 2
// without moving, a point one unit to the right of the centre has velocity (0, 2). A null rigid
// body means the ground body, and if that is null too the result is zero.
b2Vector2 PointVelocity(const Rigidbody2D* rigidbody, const b2Vector2& point)
{
    const b2PhysicsBody* body = rigidbody != nullptr ? rigidbody->GetBody() : GetGroundBody();
    if (body == nullptr)
        return {};
    const b2Vector2 centre = b2Transform(body->GetPose(), body->GetLocalCenter());
    return body->m_LinearVelocity + b2Cross(body->m_AngularVelocity, point - centre);
}

bool StopsOnChange(const Collision2DRecord& record)
{
    const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    return settings != nullptr && settings->GetValues().changeStopsCallbacks &&
           (record.state == CollisionListener2D::kGoneSilently || record.state == CollisionListener2D::kEndedByChange);
}
} // namespace

CollisionListener2D::CollisionListener2D() : m_Contacts(kMemPhysics2D, 32), m_Reports(kMemDynamicArray)
{
    // Two reserved keys mark empty and erased slots. No real pair can equal them, since KeyOf
    // reads an instance id from both colliders and so needs real addresses.
    m_Contacts.SetEmptyKey(Key{nullptr, nullptr});
    const auto* allBits = reinterpret_cast<const Collider2D*>(~uintptr_t(0));
    m_Contacts.SetDeletedKey(Key{allBits, allBits});
}

CollisionListener2D::~CollisionListener2D() = default;

// Hashes instance ids, so both colliders must still exist when a key is hashed. The casts to
// unsigned make negative ids and overflow in the mixing wrap in a defined way.
size_t CollisionListener2D::KeyHash::operator()(const Key& key) const
{
    const auto a = static_cast<uint32_t>(key.first->GetInstanceID());
    const auto b = static_cast<uint32_t>(key.second->GetInstanceID());
    uint32_t h = (a + 0x7ED55D16u) + (a << 12);
    h = (h ^ 0xC761C23Cu) ^ (h >> 19) ^ b;
    h = h + (h << 5);
    return static_cast<size_t>((h + 0xE9F8CC1Du) ^ ((h << 9) + 0xACCF6200u));
}

// Puts the lower instance id first, so both shape orders reach the same record: ids 7 and 3 give
// the key (3, 7) either way. The record's A and B still follow the contact's shape order.
CollisionListener2D::Key CollisionListener2D::KeyOf(const b2Contact& contact)
{
    const Collider2D* a = ColliderOf(contact.GetShapeA());
    const Collider2D* b = ColliderOf(contact.GetShapeB());
    return a->GetInstanceID() < b->GetInstanceID() ? Key{a, b} : Key{b, a};
}

void CollisionListener2D::BeginContact(b2Contact* contact)
{
    // No effector component exists in this system, so no effector begin hook runs.
    const Key key = KeyOf(*contact);
    auto found = m_Contacts.Find(key);
    ContactState state = kBegan;
    bool reported = false;
    if (found != m_Contacts.end())
    {
        Collision2DRecord& record = found->second;
        if (record.state == kBegan || record.state == kTouching)
        {
            record.enabled = contact->IsEnabled();
            ++record.shapePairCount;
            return;
        }
        if (record.state == kEndedByChange)
        {
            // Rebuilt shapes touching again before the report: no exit, no new enter.
            state = kTouching;
            // If this pair ends again before the next report, the carried flag makes EndContact
            // choose kEnded; without it kBeganAndEnded would send a second enter.
            reported = record.reported;
        }
    }
    else
    {
        found = m_Contacts.Insert(key, Collision2DRecord()).first;
    }
    Collision2DRecord& record = found->second;
    record.colliderA = ColliderOf(contact->GetShapeA());
    record.colliderB = ColliderOf(contact->GetShapeB());
    record.rigidbodyA = RigidbodyOf(record.colliderA);
    record.rigidbodyB = RigidbodyOf(record.colliderB);
    record.enabled = contact->IsEnabled();
    record.shapePairCount = 1;
    record.flipped = false;
    record.state = state;
    record.reported = reported;
    record.isTrigger = contact->GetShapeA()->IsSensor() || contact->GetShapeB()->IsSensor();
    record.pointCount = 0;
    record.relativeVelocity = b2Vector2();
}

void CollisionListener2D::EndContact(b2Contact* contact)
{
    // Undone before the lookup, so the contact is enabled again even when its pair was already
    // forgotten.
    contact->m_Flags &= ~b2Contact::kDisabledUntilEndFlag;
    contact->SetEnabled(true);
    const auto found = m_Contacts.Find(KeyOf(*contact));
    if (found == m_Contacts.end())
        return;
    Collision2DRecord& record = found->second;
    // The last shape pair ends the collider pair: with a count of 2 the first call leaves 1 and
    // returns, the second reaches 0 and goes on.
    if (--record.shapePairCount != 0)
        return;
    if (IsActiveAndEnabled(record.colliderA) && IsActiveAndEnabled(record.colliderB))
    {
        // A pair marked kEndedByChange keeps that mark, so touching again can still cancel the
        // exit. If the enter has not gone out yet, kBeganAndEnded makes the next report send both
        // messages.
        if (record.state != kGoneSilently && record.state != kEndedByChange)
            record.state = record.reported ? kEnded : kBeganAndEnded;
    }
    else
    {
        record.state = kGoneSilently;
    }
}

void CollisionListener2D::PreSolve(b2Contact* contact, const b2ContactManifold*)
{
    const auto found = m_Contacts.Find(KeyOf(*contact));
    if (found == m_Contacts.end())
        return;
    // Comes before the record copies the enabled flag, so a contact disabled until its end is
    // recorded as disabled. EndContact clears the flag.
    if ((contact->m_Flags & b2Contact::kDisabledUntilEndFlag) != 0)
        contact->SetEnabled(false);
    Collision2DRecord& record = found->second;
    record.enabled = contact->IsEnabled();
    if (record.state != kBegan && record.state != kTouching && record.state != kEndedByChange)
        return;
    const b2ContactManifold& manifold = contact->GetManifold();
    record.pointCount = manifold.pointCount;
    record.manifold.Initialize(manifold, contact->GetShapeA()->GetBody()->GetPose(), manifold.radiusA,
                               contact->GetShapeB()->GetBody()->GetPose(), manifold.radiusB);
    const b2Vector2 point = record.manifold.points[0];
    record.relativeVelocity = PointVelocity(record.rigidbodyB, point) - PointVelocity(record.rigidbodyA, point);
}

void CollisionListener2D::ReportCollisions()
{
    for (auto entry = m_Contacts.begin(); entry != m_Contacts.end(); ++entry)
    {
        Collision2DRecord& record = entry->second;
        switch (record.state)
        {
        case kGoneSilently:
            m_Contacts.Erase(entry);
            break;
        case kBegan:
            record.reported = true;
            m_Reports.push_back(record);
            record.state = kTouching;
            break;
        case kEnded:
            m_Reports.push_back(record);
            m_Contacts.Erase(entry);
            break;
        case kBeganAndEnded:
            // One record yields two queued copies with different states, so receivers hear the
            // enter before the exit.
            record.state = kBegan;
            m_Reports.push_back(record);
            record.state = kEnded;
            m_Reports.push_back(record);
            m_Contacts.Erase(entry);
            break;
        case kTouching:
            record.reported = true;
            // One awake rigid body is enough for a stay. If both are null or asleep nothing is
            // sent, but the pair is kept.
            if (IsAwakeRigidbody(record.rigidbodyA) || IsAwakeRigidbody(record.rigidbodyB))
                m_Reports.push_back(record);
            break;
        case kEndedByChange:
            record.state = kEnded;
            m_Reports.push_back(record);
            m_Contacts.Erase(entry);
            break;
        default:
            break;
        }
    }
    for (size_t i = 0; i < m_Reports.size(); ++i)
        Send(i);
    m_Reports.clear_dealloc();
}

void CollisionListener2D::Send(size_t reportIndex)
{
    const Collision2DRecord& record = m_Reports[reportIndex];
    const bool trigger = record.isTrigger;
    // Chosen before the first send, because a receiver can change the record's state; later
    // receivers still get the same kind of message.
    const MessageIdentifier& message = record.state == kBegan   ? (trigger ? kOnTriggerEnter2D : kOnCollisionEnter2D)
                                       : record.state == kEnded ? (trigger ? kOnTriggerExit2D : kOnCollisionExit2D)
                                                                : (trigger ? kOnTriggerStay2D : kOnCollisionStay2D);
    // A collider on its rigid body's own game object hears the message through the rigid body's send.
    auto skipped = [](const Collider2D* collider, const Rigidbody2D* rigidbody)
    { return rigidbody != nullptr && collider->GetGameObjectPtr() == rigidbody->GetGameObjectPtr(); };
    // Side A takes the first two slots and side B the last two, which sideA below relies on. A box
    // that shares its game object with its body, touching a ground without a body, gives body,
    // null, null, ground collider: two messages.
    Vanto::Component* receivers[4] = {
        record.rigidbodyA, skipped(record.colliderA, record.rigidbodyA) ? nullptr : record.colliderA, record.rigidbodyB,
        skipped(record.colliderB, record.rigidbodyB) ? nullptr : record.colliderB};
    Collider2D* const colliderA = record.colliderA;
    Collider2D* const colliderB = record.colliderB;
    bool first = true;
    for (int i = 0; i < 4; ++i)
    {
        if (receivers[i] == nullptr)
            continue;
        // Receivers may change the pair; the settings decide whether the rest still hear of it.
        if (!first && StopsOnChange(m_Reports[reportIndex]))
            return;
        first = false;
        const bool sideA = i < 2;
        if (trigger)
        {
            Collider2D* other = sideA ? colliderB : colliderA;
            receivers[i]->SendMessageAny(message, MessageData(static_cast<Object*>(other), &TypeOf::Collider2D));
        }
        else
        {
            // The receiver gets a pointer into m_Reports, where this flag can be rewritten for the
            // next receiver and the memory is released after the last report, so whatever must
            // outlive the call has to be copied.
            m_Reports[reportIndex].flipped = sideA;
            receivers[i]->SendMessageAny(
                message, MessageData(static_cast<const void*>(&m_Reports[reportIndex]), &TypeOf::Collision2D));
        }
    }
}

void CollisionListener2D::MarkColliderContacts(const Collider2D& collider, ContactState state)
{
    // A pair that is already silent keeps its state, or marking it kEndedByChange would bring back
    // an exit message.
    for (auto& entry : m_Contacts)
        if ((entry.first.first == &collider || entry.first.second == &collider) && entry.second.state != kGoneSilently)
            entry.second.state = state;
    // Queued copies become kGoneSilently whatever state was asked for; Send looks at that between
    // receivers.
    for (Collision2DRecord& record : m_Reports)
        if (record.colliderA == &collider || record.colliderB == &collider)
            record.state = kGoneSilently;
}

void CollisionListener2D::ForgetCollider(const Collider2D& collider)
{
    for (auto entry = m_Contacts.begin(); entry != m_Contacts.end(); ++entry)
        if (entry->first.first == &collider || entry->first.second == &collider)
            m_Contacts.Erase(entry);
    for (Collision2DRecord& record : m_Reports)
        if (record.colliderA == &collider || record.colliderB == &collider)
            record.state = kGoneSilently;
}

void CollisionListener2D::ForgetRigidbody(const Rigidbody2D& rigidbody)
{
    for (auto entry = m_Contacts.begin(); entry != m_Contacts.end(); ++entry)
        if (entry->second.rigidbodyA == &rigidbody || entry->second.rigidbodyB == &rigidbody)
            m_Contacts.Erase(entry);
    for (Collision2DRecord& record : m_Reports)
        if (record.rigidbodyA == &rigidbody || record.rigidbodyB == &rigidbody)
            record.state = kGoneSilently;
}
