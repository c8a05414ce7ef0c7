#pragma once

#include "Runtime/Core/Interfaces/IRaycast.h"

// The physics module's IRaycast: the physics manager's raycasts for the cameras' picking, and the
// particle modules' batch tests, which gather their candidate colliders once per batch and test four
// particles at a time against the candidates' bounds before any exact sweep. Made and published at the
// physics manager's class initialisation. Without a physics manager or a scene nothing is hit.
class SceneRaycast final : public IRaycast
{
public:
    void BatchIntersect(const CollisionRay* groups, size_t groupCount, int32_t endIndex,
                        dynamic_array<ParticleCollisionInfo>& out, int32_t layerMask, bool dynamic,
                        int32_t maxCandidates, int32_t triggerInteraction, bool interiorCollisions) override;
    void BatchTriggerTest(ParticleTriggerQuery* groups, size_t groupCount, Vanto::Component* const* colliders,
                          size_t colliderCount) override;
    bool Raycast(const Ray& ray, int32_t layerMask, int32_t triggerInteraction, RaycastHit& hit,
                 float maxDistance) override;
    void RaycastAll(const Ray& ray, int32_t layerMask, int32_t triggerInteraction, dynamic_array<RaycastHit>& out,
                    float maxDistance) override;
    GameObject* GetHitGameObject(const RaycastHit& hit) override;
};
