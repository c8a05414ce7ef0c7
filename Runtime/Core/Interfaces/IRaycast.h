#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Ray.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Math/Vector3f.h"

class Collider;
class GameObject;
namespace Vanto
{
class Component;
}

// One hit of a 3D physics query, in world space. The face index is the source triangle of a mesh
// hit, -1 for other shapes; u, v are its barycentric coordinates (0, 0 for sweeps).
struct RaycastHit
{
    Vector3f point;
    Vector3f normal;
    int32_t faceID = -1;
    float distance = 0.0f;
    Vector2f uv;
    Collider* collider = nullptr;
};

// Four particles moving from their start to their end positions this update, lane by lane.
struct CollisionRay
{
    int32_t index[4];
    float startX[4], startY[4], startZ[4];
    float endX[4], endY[4], endZ[4];
    float radius[4];
};

// A particle that met a collider: where its ray started and which way it went, the contact plane's
// normal (away from the surface) and where the particle's centre is when its sphere touches it.
struct ParticleCollisionInfo
{
    int32_t index;
    Vector3f position;
    Vector3f velocity;
    Vector3f normal;
    Vector3f contact;
    int32_t colliderId; // the collider's instance identifier
    int32_t otherId;    // its rigid body's, or the collider's when it has none
};

// Four particles that moved from their previous to their current positions; the test sets a lane's
// result word to 1 when its particle is inside a collider, to 0 when not.
struct ParticleTriggerQuery
{
    int32_t index[4];
    float previousX[4], previousY[4], previousZ[4];
    float currentX[4], currentY[4], currentZ[4];
    float radius[4];
    uint32_t result[4];
};

// The 3D physics scene queries that other modules use (the cameras' picking, the particle collision
// and trigger modules), published by the physics module through SetIRaycast. Trigger rules:
// 0 the physics settings', 1 ignore triggers, 2 hit triggers. Main thread only.
class IRaycast
{
public:
    virtual ~IRaycast() = default;

    // Appends one record for each lane whose particle index is below endIndex and whose sphere meets a
    // collider on its way; at most maxCandidates colliders are considered, dynamic ones only when asked.
    virtual void BatchIntersect(const CollisionRay* groups, size_t groupCount, int32_t endIndex,
                                dynamic_array<ParticleCollisionInfo>& out, int32_t layerMask, bool dynamic,
                                int32_t maxCandidates, int32_t triggerInteraction, bool interiorCollisions) = 0;
    // Tests each group's lanes against the given colliders; groups that reach none keep their words.
    virtual void BatchTriggerTest(ParticleTriggerQuery* groups, size_t groupCount, Vanto::Component* const* colliders,
                                  size_t colliderCount) = 0;
    // The nearest hit along the ray (its direction a unit vector) within the distance.
    virtual bool Raycast(const Ray& ray, int32_t layerMask, int32_t triggerInteraction, RaycastHit& hit,
                         float maxDistance) = 0;
    // Appends every hit along the ray.
    virtual void RaycastAll(const Ray& ray, int32_t layerMask, int32_t triggerInteraction,
                            dynamic_array<RaycastHit>& out, float maxDistance) = 0;
    // The game object of the hit collider's rigid body, else of the collider; null without a collider.
    virtual GameObject* GetHitGameObject(const RaycastHit& hit) = 0;
};
