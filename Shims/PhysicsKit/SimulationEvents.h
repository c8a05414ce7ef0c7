#pragma once

#include <cstdint>

#include "Shims/PhysicsKit/Math.h"

// What a simulation step reports, handed to the scene's simulation event callback on the thread
// that fetches the step's results. Pointers to shapes and actors that were removed are only keys:
// the flags say so, and they must not be followed.
namespace physkit
{
class RigidActor;
class Shape;

enum ContactPairHeaderFlag : uint16_t
{
    kRemovedActor0 = 1,
    kRemovedActor1 = 2,
};

enum ContactPairFlag : uint16_t
{
    kRemovedShape0 = 1,
    kRemovedShape1 = 2,
};

struct ContactPairPoint
{
    Vec3 position;
    float separation = 0; // negative while penetrating
    Vec3 normal;          // the way the first shape must move to leave the second
    uint32_t internalFaceIndex0 = 0xFFFFFFFF;
    Vec3 impulse; // the normal impulse the solver applied at the point
    uint32_t internalFaceIndex1 = 0xFFFFFFFF;
};

// One pair of touching shapes. `events` holds kPairNotifyTouchFound, kPairNotifyTouchPersists and
// kPairNotifyTouchLost bits (those the filter shader asked for); points come with
// kPairNotifyContactPoints.
struct ContactPair
{
    Shape* shapes[2] = {nullptr, nullptr};
    uint16_t flags = 0;
    uint16_t events = 0;
    uint32_t contactCount = 0;

    // Copies up to `bufferSize` points; returns how many were copied.
    uint32_t ExtractContacts(ContactPairPoint* buffer, uint32_t bufferSize) const;

    const ContactPairPoint* points = nullptr; // the kit's storage, valid during the callback
};

struct ContactPairHeader
{
    RigidActor* actors[2] = {nullptr, nullptr};
    uint16_t flags = 0;
    // Each actor's linear velocity as the step that found the contact began, before the solver
    // separated the pair; zero for a static actor.
    Vec3 preStepVelocities[2];
};

enum TriggerPairFlag : uint8_t
{
    kRemovedShapeTrigger = 1,
    kRemovedShapeOther = 2,
};

struct TriggerPair
{
    Shape* triggerShape = nullptr;
    RigidActor* triggerActor = nullptr;
    Shape* otherShape = nullptr;
    RigidActor* otherActor = nullptr;
    uint32_t status = 0; // kPairNotifyTouchFound or kPairNotifyTouchLost
    uint8_t flags = 0;
};

// A broken constraint; constraints arrive with the kit's joints.
struct ConstraintInfo
{
    void* constraint = nullptr;
    void* externalReference = nullptr;
    uint32_t type = 0;
};

class SimulationEventCallback
{
public:
    virtual ~SimulationEventCallback() = default;
    virtual void OnConstraintBreak(ConstraintInfo* constraints, uint32_t count) = 0;
    virtual void OnWake(RigidActor** actors, uint32_t count) = 0;
    virtual void OnSleep(RigidActor** actors, uint32_t count) = 0;
    virtual void OnContact(const ContactPairHeader& header, const ContactPair* pairs, uint32_t count) = 0;
    virtual void OnTrigger(TriggerPair* pairs, uint32_t count) = 0;
};
} // namespace physkit
