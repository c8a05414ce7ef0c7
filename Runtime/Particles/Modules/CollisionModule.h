#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Interfaces/IRaycast.h"
#include "Runtime/Core/Math/Random.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Utilities/CollisionCache.h"
#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/Modules/ParticleSystemModule.h"
#include "Runtime/Serialize/BitField.h"
#include "Runtime/Serialize/PPtr.h"

class Transform;
struct ParticleSystemSettings;
struct ParticleSystemPlayState;
class ParticleStore;

// A plane particles bounce off: normal · x + distance = 0 on it, the normal of unit length, with the instance
// identifier of the transform that places it.
struct CollisionPlane
{
    Vector3f normal;
    float distance;
    int32_t transformID;
};

// Particles bounce off up to six planes, or off the scene's 3D or 2D colliders through the physics interfaces;
// a collision reflects, damps and ages the particle and may kill it by its speed.
class CollisionModule : public ParticleSystemModule
{
public:
    static constexpr int kMaxPlanes = 6;
    enum : int32_t
    {
        kPlanes = 0,
        kWorld = 1,
    };
    enum : int32_t
    {
        kCollision3D = 0,
        kCollision2D = 1,
    };
    enum : int32_t
    {
        kQualityHigh = 0,
        kQualityMedium = 1,
        kQualityLow = 2,
    };

    CollisionModule() { Reset(); }
    static const char* GetTypeString() { return "CollisionModule"; }
    // The defaults; the plane references are kept.
    void Reset();
    void CheckConsistency();
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
    void SeedRandom(uint32_t seed) { SeedRandom4(random, seed); }

    // Main thread, before the update job: the planes whose transforms resolve, in world space.
    void PreparePlanes(ParticleSystemPlayState& state) const;
    static void FreePlanes(ParticleSystemPlayState& state);
    // After the step has moved particles first .. count: detection and response. The indices of the particles that
    // collided are appended to collided (their sub-emitters fire from them).
    void Update(const ParticleSystemSettings& settings, ParticleSystemPlayState& state, ParticleStore& store,
                size_t first, float dt, dynamic_array<int32_t>& collided);

    int32_t type = kPlanes;
    int32_t collisionMode = kCollision3D;
    PPtr<Transform> planes[kMaxPlanes];
    MinMaxCurve dampen;
    MinMaxCurve bounce;
    MinMaxCurve energyLossOnCollision;
    float minKillSpeed = 0.0f;
    float maxKillSpeed = 10000.0f;
    float radiusScale = 1.0f;
    BitField collidesWith;
    int32_t maxCollisionShapes = 256;
    int32_t quality = kQualityHigh;
    float voxelSize = 0.5f;
    bool collisionMessages = false;
    bool collidesWithDynamic = true;
    bool interiorCollisions = true;
    CollisionCache cache;
    Rand4 random{};

private:
    void DetectPlanes(const ParticleSystemSettings& settings, const ParticleSystemPlayState& state,
                      const ParticleStore& store, size_t first, dynamic_array<ParticleCollisionInfo>& found) const;
    void DetectWorld(const ParticleSystemSettings& settings, ParticleSystemPlayState& state, const ParticleStore& store,
                     size_t first, float dt, bool useCache, dynamic_array<ParticleCollisionInfo>& found);
    void Respond(const ParticleSystemSettings& settings, const ParticleSystemPlayState& state, ParticleStore& store,
                 float dt, bool useCache, const dynamic_array<ParticleCollisionInfo>& found,
                 dynamic_array<int32_t>& collided);
};
