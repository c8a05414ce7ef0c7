#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/DenseHashTable.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Physics2D/Solver/b2Collision.h"
#include "Runtime/Physics2D/Solver/b2WorldCallbacks.h"

class Collider2D;
class Rigidbody2D;

// What the listener knows of one touching collider pair; a copy of it is what a collision message carries.
struct Collision2DRecord
{
    Rigidbody2D* rigidbodyA = nullptr; // owner of collider A's body, null on the ground body
    Rigidbody2D* rigidbodyB = nullptr;
    Collider2D* colliderA = nullptr; // of the core contact's first shape
    Collider2D* colliderB = nullptr;
    int32_t pointCount = 0;     // of the last pre-solve
    int32_t shapePairCount = 0; // core contacts between the two colliders begun and not yet ended
    b2WorldContactManifold manifold;
    b2Vector2 relativeVelocity; // B's material point at contact point 0 minus A's
    int32_t state = 0;          // CollisionListener2D::ContactState
    bool flipped = false;       // set while the record is sent to A's side
    bool isTrigger = false;
    bool reported = false; // an enter has been reported
    bool enabled = false;  // the core contact's enabled flag at the last call
};

// The engine's contact listener of the 2D world: folds the world's contact calls into one record per
// collider pair and, after each fixed step, sends the enter, stay and exit messages of collisions and
// triggers to both sides. Main thread only.
class CollisionListener2D final : public b2ContactListener
{
public:
    enum ContactState : int32_t
    {
        kGoneSilently = 0,
        kBegan = 1,
        kEnded = 2,         // after its enter was reported
        kBeganAndEnded = 3, // both since the last report
        kTouching = 4,
        kEndedByChange = 5, // shapes rebuilt; the exit is still to report
    };
    // What Collider2D::DestroyShapes asks for.
    static constexpr ContactState kEndSilently = kGoneSilently;
    static constexpr ContactState kEndWithExitReport = kEndedByChange;

    CollisionListener2D();
    ~CollisionListener2D() override;
    CollisionListener2D(const CollisionListener2D&) = delete;
    CollisionListener2D& operator=(const CollisionListener2D&) = delete;

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2ContactManifold* oldManifold) override;

    // Delivers the step's enter, stay and exit messages.
    void ReportCollisions();
    // Every live pair of the collider takes the state; queued reports naming it are dropped.
    void MarkColliderContacts(const Collider2D& collider, ContactState state);
    // Drops every pair of the collider (or the rigid body) without a message.
    void ForgetCollider(const Collider2D& collider);
    void ForgetRigidbody(const Rigidbody2D& rigidbody);

    // For tests: the number of pairs held.
    size_t GetPairCount() const { return m_Contacts.Size(); }

private:
    struct Key
    {
        const Collider2D* first;
        const Collider2D* second;
    };
    struct KeyHash
    {
        size_t operator()(const Key& key) const;
    };
    struct KeyEqual
    {
        bool operator()(const Key& a, const Key& b) const { return a.first == b.first && a.second == b.second; }
    };
    static Key KeyOf(const b2Contact& contact);
    void Send(size_t reportIndex);

    DenseHashTable<Key, Collision2DRecord, KeyHash, KeyEqual> m_Contacts;
    dynamic_array<Collision2DRecord> m_Reports;
};

namespace scriptrt
{
class ManagedObject;
}
// The managed "Collision2D" for a record as the side it is sent to sees it: the other side's rigid body,
// collider and contacts (Collision2DScriptingObject.cpp). Null without the scripting classes.
scriptrt::ManagedObject* CreateCollision2DScriptingObject(const Collision2DRecord& record);
