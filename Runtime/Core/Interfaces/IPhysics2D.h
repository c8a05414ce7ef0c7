#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Interfaces/IRaycast.h"

namespace scriptrt
{
class ManagedObject;
}

// What core code asks of the 2D physics module; the module implements it and publishes it through
// SetIPhysics2D.
class IPhysics2D
{
public:
    virtual ~IPhysics2D() = default;
    // The managed "Collision2D" handed to scripts for the module's native collision record that a 2D
    // collision message carries; null when it cannot be made.
    virtual scriptrt::ManagedObject* CreateCollision2DScriptingObject(const void* collision) = 0;

    // The particle modules' batch tests, in the plane z = 0, as IRaycast's. Without a 2D scene nothing is hit.
    // Appends one record for each lane whose particle index is below endIndex and whose circle meets a collider
    // on its way; at most maxCandidates colliders are considered.
    virtual void BatchIntersect(const CollisionRay* /*groups*/, size_t /*groupCount*/, int32_t /*endIndex*/,
                                dynamic_array<ParticleCollisionInfo>& /*out*/, int32_t /*layerMask*/,
                                int32_t /*maxCandidates*/)
    {
    }
    // Appends the 2D colliders of the game objects of the components with these instance identifiers (those in
    // memory only).
    virtual void CollectTriggerColliders(const int32_t* /*instanceIDs*/, size_t /*count*/,
                                         dynamic_array<Vanto::Component*>& /*out*/)
    {
    }
    // Sets bit 0 of each lane's result word whose particle is inside one of the colliders.
    virtual void BatchTriggerTest(ParticleTriggerQuery* /*groups*/, size_t /*groupCount*/,
                                  Vanto::Component* const* /*colliders*/, size_t /*colliderCount*/)
    {
    }
};
