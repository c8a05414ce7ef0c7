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

    // What the particle modules ask of the 2D scene, in the plane z = 0. Without a 2D scene nothing is hit.
    // Circle casts of the groups' particles whose index is below particleCount, each from its start to its end;
    // appends one record in world space for each that meets a collider on its way.
    virtual void CollideParticles(const dynamic_array<CollisionRay>& /*groups*/, int32_t /*particleCount*/,
                                  dynamic_array<ParticleCollisionInfo>& /*out*/, int32_t /*layerMask*/)
    {
    }
    // Writes the first 2D collider of the game object of each component with one of these instance identifiers
    // that is in memory into the next of the count slots of out; returns how many were written.
    virtual int32_t GetCollidersByInstanceID(const int32_t* /*instanceIDs*/, Vanto::Component** /*out*/,
                                             int32_t /*count*/)
    {
        return 0;
    }
    // Sets bit 0 of each lane's result word whose particle was inside one of the colliders at its previous
    // position or crossed one on its way to its current one.
    virtual void TestParticlesInside(dynamic_array<ParticleTriggerQuery>& /*groups*/,
                                     Vanto::Component* const* /*colliders*/, int32_t /*colliderCount*/)
    {
    }
};
