#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Interfaces/IRaycast.h"
#include "Runtime/Core/Math/Ray.h"
#include "Runtime/Core/Math/Vector2f.h"

class Collider2D;
class GameObject;
namespace scriptrt
{
class ManagedObject;
}

// One hit of a 2D ray query or shape cast. For rays the centroid is the hit point; for casts it is where
// the cast shape's centre was at the moment of impact. The normal points out of the collider, towards the
// query; the fraction runs from 0 at the query's start to 1 at its end. The layout is the scripting
// record's, the collider then standing for its scripting object.
struct RaycastHit2D
{
    Vector2f centroid;
    Vector2f point;
    Vector2f normal;
    float distance = 0.0f;
    float fraction = 0.0f;
    Collider2D* collider = nullptr;
};

// What core code asks of the 2D physics module; the module implements it and publishes it through
// SetIPhysics2D.
class IPhysics2D
{
public:
    virtual ~IPhysics2D() = default;
    // One fixed step of the 2D world, from the fixed-step slot of the frame loop.
    virtual void FixedUpdate() {}
    // Once per frame after the fixed steps: interpolated and extrapolated bodies' transforms.
    virtual void Interpolate() {}
    // The managed "Collision2D" handed to scripts for the module's native collision record that a 2D
    // collision message carries; null when it cannot be made.
    virtual scriptrt::ManagedObject* CreateCollision2DScriptingObject(const void* collision) = 0;
    // The camera's 2D pick: the first 2D collider the 3D ray meets within the distance, each collider
    // taken to lie in the plane z = its depth; false when none.
    virtual bool GetRayIntersection(const Ray& /*ray*/, int32_t /*layerMask*/, RaycastHit2D& /*out*/,
                                    float /*distance*/)
    {
        return false;
    }
    // The game object of the hit's rigid body when its collider sits on one, else the collider's; null
    // without a collider.
    virtual GameObject* GetHitGameObject(const RaycastHit2D& /*hit*/) { return nullptr; }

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
    // For an emitter inheriting a 2D rigid body's motion: its velocity ((0, 0) when static or without a body,
    // the velocity from before a one-step move while one is under way) and whether it is kinematic.
    virtual Vector2f GetRigidbodyVelocity(const Vanto::Component& /*rigidbody*/) { return Vector2f::zero; }
    virtual bool IsRigidbodyKinematic(const Vanto::Component& /*rigidbody*/) { return false; }
};
