#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "Runtime/Core/Containers/StlAllocator.h"
#include "Runtime/Core/Math/Vector3f.h"

// What the physics manager collects from a step's reports and delivers after the write-back. Colliders,
// bodies and joints are held by instance identifier: a receiver an earlier message destroyed is found
// gone, not followed.
namespace physkit
{
class Shape;
}

// One point of a collision: where, the normal (the way the first collider must move to leave the
// second), the separation (negative while penetrating) and the pair's two colliders.
struct CollisionContact
{
    Vector3f point;
    Vector3f normal;
    float separation = 0.0f;
    int32_t colliders[2] = {0, 0};
};

// One touching pair of a step, handed to both parties as the data of the collision messages (and made
// into the scripts' Collision by IPhysics). `side` says who is receiving it: 0 the first party, 1 the
// second.
struct CollisionRecord
{
    uint32_t events = 0; // the kit's pair events: 4 touch found, 8 touch persists, 16 touch lost
    uint8_t side = 0;
    int32_t bodies[2] = {0, 0}; // 0 for a static actor
    int32_t colliders[2] = {0, 0};
    Vector3f impulse = Vector3f::zero;          // the sum of the points' impulses
    Vector3f relativeVelocity = Vector3f::zero; // the first actor's velocity minus the second's
    uint32_t firstContact = 0;
    uint32_t contactCount = 0;
    // The points, in the kit's order; set for the dispatch and valid while the record is delivered.
    const CollisionContact* contacts = nullptr;
};

// A trigger pair found or lost in a step.
struct TriggerEvent
{
    uint32_t status = 0; // 4 touch found, 16 touch lost
    int32_t trigger = 0;
    int32_t other = 0;
};

// Trigger pairs are kept by their two shapes, which are only compared, never followed: a removed shape
// still finds its pair's colliders.
struct TriggerPairKey
{
    const physkit::Shape* trigger = nullptr;
    const physkit::Shape* other = nullptr;

    bool operator<(const TriggerPairKey& key) const
    {
        const std::less<const physkit::Shape*> less;
        if (trigger != key.trigger)
            return less(trigger, key.trigger);
        return less(other, key.other);
    }
};

struct TriggerPairEntry
{
    bool removed = false;
    int32_t trigger = 0;
    int32_t other = 0;
};

using TriggerPairSet = std::map<TriggerPairKey, TriggerPairEntry, std::less<TriggerPairKey>,
                                stl_allocator<std::pair<const TriggerPairKey, TriggerPairEntry>, kMemPhysics>>;

class Collider;
class Rigidbody;
namespace Vanto
{
class Joint;
}
// The live object of that identifier and class; null for 0, a gone object or another class.
Collider* FindLiveCollider(int32_t instanceID);
Rigidbody* FindLiveRigidbody(int32_t instanceID);
Vanto::Joint* FindLiveJoint(int32_t instanceID);
