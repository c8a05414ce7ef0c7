#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Random.h"

class EmissionModule;
struct ParticleEmissionState;
struct ParticleSystemPlayState;
struct ParticleSystemSettings;
class ParticleStore;

// A parent's frame holds at most this many emit requests, and no more are counted.
inline constexpr int32_t kMaxEmitRequests = 1024;
// A chain of sub-emitters that leads back to itself is followed no deeper than this.
inline constexpr int kMaxSubEmitterDepth = 8;

// What the parent's job may read of one sub-emitter: a copy of the child's emission settings made on the main thread
// before the jobs (owned by the frame), so that the job never touches the child itself.
struct ParticleSubEmitterSnapshot
{
    EmissionModule* emission = nullptr;
    // Birth sub-emitters: the child's start lifetime, start delay and cycle length (the largest float when it
    // loops), over which its emission runs along each parent particle's life.
    float startLifetime = 0.0f;
    float startDelay = 0.0f;
    float lengthInSec = 0.0f;
    uint32_t properties = 0;
    int32_t childInstanceID = 0;
};

// One emission the parent's job asks of a child, carried out after the jobs (120 bytes).
struct ParticleEmitRequest
{
    float spacing;
    float phase;
    uint32_t random[4];
    float position[3];
    float velocity[3];
    uint32_t color;
    float size[3];
    float rotation[3];
    float rotationAxis[3];
    int64_t count;
    int64_t spreadCount;
    int32_t snapshotIndex;
    float step;
    float cycleTime;
    // Seconds since the event; grows with each of the parent's steps.
    float age;
};
static_assert(sizeof(ParticleEmitRequest) == 120);

// One collision of a particle with a collider in the frame (44 bytes in the store's event list).
struct ParticleCollisionEvent
{
    float intersection[3];
    float normal[3];
    float velocity[3];
    int32_t colliderInstanceID;
    // The collider's rigid body, or the collider when it has none: messages go once per such object.
    int32_t otherInstanceID;
};
static_assert(sizeof(ParticleCollisionEvent) == 44);

// The frame's sub-emitters of a system and its emit requests: from its main-thread preparation to its finishing pass.
struct ParticleSubEmitterFrame
{
    ParticleSubEmitterFrame() = default;
    ParticleSubEmitterFrame(const ParticleSubEmitterFrame&) = delete;
    ParticleSubEmitterFrame& operator=(const ParticleSubEmitterFrame&) = delete;
    ~ParticleSubEmitterFrame() { Clear(); }

    // Birth, then collision, then death entries.
    dynamic_array<ParticleSubEmitterSnapshot> snapshots{kMemParticles};
    int32_t counts[3] = {};
    dynamic_array<ParticleEmitRequest> requests{kMemParticles};
    int32_t requestCapacity = 0;

    // Index of entry `entry` of `kind` in the snapshots.
    int32_t SnapshotIndex(int32_t kind, int32_t entry) const
    {
        return entry + (kind > 0 ? counts[0] : 0) + (kind > 1 ? counts[1] : 0);
    }
    // Frees the snapshots' copies and the requests' room.
    void Clear();
};

// Writes the requests of one parent particle for sub-emitter `entry` of `kind`: collision and death requests emit the
// child's first burst, birth requests the child's emission over distance and over time in the step [t - d, t] of a
// cycle of length T. Requests past the frame's capacity are dropped.
void WriteSubEmitterRequests(ParticleEmissionState& emission, const ParticleSystemSettings& settings,
                             ParticleSystemPlayState& state, const ParticleStore& store, int32_t kind, int32_t entry,
                             size_t particle, float t, float d, float T);

// The frame's collision events in ascending order of collider, so that the messages go out once per collider.
void SortCollisionEvents(ParticleCollisionEvent* events, size_t count);
