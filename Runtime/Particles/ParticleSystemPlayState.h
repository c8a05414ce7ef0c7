#pragma once

#include <cstdint>
#include <limits>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Random.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Particles/Modules/CollisionModule.h"
#include "Runtime/Particles/Modules/ExternalForcesModule.h"
#include "Runtime/Particles/ParticleSubEmitters.h"

class SharedLightData;
struct ParticleSystemSettings;

enum ParticlePlayState : int32_t
{
    kParticleStopped = 0,
    kParticlePlaying = 1,
    kParticlePaused = 2,
};

// The emission module's running state: the spacing of the last interval, the fraction carried over,
// and its generator, seeded from the system's seed at each fresh start.
struct ParticleEmissionState
{
    float spacing = 0.0f;
    float accumulator = 0.0f;
    Rand random{0u, 1u, 0x6C078966u, 0x714ACB3Fu};
};

// The particles of one emission step recorded instead of made, so that a restart can make them in closed
// form later: the step's cycle time, the age of its first particle, its spacing (particle i below the
// spaced count is older by spacing * (spacingOffset + i)), its count, and the seed its values come from.
struct ParticleEmissionBatch
{
    float time = 0.0f;
    float age = 0.0f;
    float spacingOffset = 0.0f;
    float spacing = 0.0f;
    int32_t count = 0;
    int64_t spacedCount = 0;
    uint32_t seed = 0;
};

// A particle system's run-time playback state; never serialised.
struct ParticleSystemPlayState
{
    // The cycle clock: time += dt; a looping system wraps once past the length and counts a loop, any
    // other stops at the length. The frame's emit requests age with it.
    void AdvanceTime(const ParticleSystemSettings& settings, float dt);

    float pendingTime = 0.0f;
    float startDelayRemaining = 0.0f;
    int32_t playState = kParticleStopped;
    bool needsRestart = true;
    bool emissionStopped = false;
    uint64_t raycastBudgetRounded = 0;
    bool isSubEmitter = false;
    bool proceduralCapable = true;
    bool needsFullSimulation = false;
    bool transformDirty = false;
    bool keepRotation3D = false;
    bool keepSize3D = false;
    bool culled = false;
    bool firstUpdate = true;
    double cullTime = 0.0;
    double stopTime = 0.0;
    int32_t loopCount = 0;
    Matrix4x4f localToWorld = Matrix4x4f::identity;
    Matrix4x4f emitterToSimulation = Matrix4x4f::identity;
    Matrix4x4f worldToLocal = Matrix4x4f::identity;
    Vector3f previousEmitterPosition = Vector3f::zero;
    Vector3f emitterVelocity = Vector3f::zero;
    Vector3f shapeScale = Vector3f::one;
    Vector3f particleScale = Vector3f::one;
    bool hasRigidbody = false;
    Vector3f previousRigidbodyPosition = Vector3f::zero;
    Vector3f rigidbodyPosition = Vector3f::zero;
    Vector3f rigidbodyVelocity = Vector3f::zero;
    // What the bounds take from the game object's renderer, copied on the main thread before the update job.
    uint16_t rendererMode = 0;
    float rendererVelocityScale = 0.0f;
    float rendererLengthScale = 0.0f;
    float rendererMeshRadius = 0.0f;
    float rendererPivotMargin = 0.0f;
    Vector3f boundsMin{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
                       std::numeric_limits<float>::infinity()};
    Vector3f boundsMax{-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                       -std::numeric_limits<float>::infinity()};
    float timeInCycle = 0.0f;
    ParticleEmissionState emissionState;
    dynamic_array<ParticleEmissionBatch> proceduralBatches{kMemParticles};
    ParticleSubEmitterFrame subEmitters;
    // The scene's winds for this update, gathered before the job and dropped after it.
    dynamic_array<WindForceData> windForces{kMemParticles};
    double windTime = 0.0;
    // The collision planes of this update, and where the next frame's window of real rays starts.
    dynamic_array<CollisionPlane> collisionPlanes{kMemParticles};
    uint64_t raycastWindowStart = 0;
    // The template light's settings, held from before the update job until after it.
    SharedLightData* retainedLightData = nullptr;
};
