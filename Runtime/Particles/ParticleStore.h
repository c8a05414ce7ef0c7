#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Vector3f.h"

// The 30-word particle record scripts read.
struct ParticleRecord
{
    float position[3];
    float velocity[3];
    float animatedVelocity[3];
    float inheritedVelocity[3];
    float rotationAxis[3];
    float rotation[3];
    float angularVelocity[3];
    float size[3];
    uint32_t color;
    uint32_t randomSeed;
    float remainingLifetime;
    float startLifetime;
    float emitAccumulator[2];
};
static_assert(sizeof(ParticleRecord) == 30 * 4);

// One particle as the one-particle evaluations of the render-side modules read it: from the store or from a
// script's record.
struct UnpackedParticle
{
    Vector3f totalVelocity; // velocity + animatedVelocity
    uint32_t color;
    uint32_t randomSeed;
    float normalizedAge; // (start - remaining) / start, 0 without a start lifetime
    float size[3];
};

UnpackedParticle UnpackParticle(const ParticleRecord& record);

// One bit per particle slot, bits past the count in the last word kept clear.
struct ParticleBitSet
{
    ParticleBitSet();
    void Resize(size_t bitCount);
    void Reserve(size_t bitCount);
    bool Get(size_t index) const { return (words[index >> 5] >> (index & 31)) & 1u; }
    void Set(size_t index, bool value);
    void Clear();

    dynamic_array<uint32_t> words;
    size_t bitCount = 0;
};

// Per-particle records of four floats that some modules carry with the particles.
struct ParticleVectorRecord
{
    float value[4];
};

// The live particles of one system as a structure of arrays, so that modules and vertex kernels
// process four at a time. Every present array has the particle count as its size and room for the
// count rounded up to four; optional arrays appear when a module needs them and then stay. Shared by
// reference count between the system and the renderer's jobs: whoever drops the last reference frees it.
class ParticleStore
{
public:
    ParticleStore();

    size_t GetCount() const { return positionX.size(); }
    size_t GetCapacity() const { return positionX.capacity(); }

    // Grows every present array to a capacity of n (kept when already larger).
    void Reserve(size_t n);
    // Sizes every present array to n; new bits are clear and new vector records zero.
    void Resize(size_t n);
    // Copies particle from into slot to in every present array; the auxiliary bits stay.
    void MoveParticle(size_t to, size_t from);

    void EnsureRotationAxis();
    void EnsureEmitAccumulators(int32_t count);
    void EnsureAngularVelocity();
    void EnsureRotation3D();
    void EnsureSize3D();
    void EnsureInheritedVelocity();
    void EnsureLightBits();
    // Entries of new trail slots are -1: no trail.
    void EnsureTrailData();
    // Rings of maxPoints trail points per particle slot, every trail kept oldest first; -1 keeps the ring size, at
    // least 4. The ring size only grows.
    void ResizeTrails(int32_t maxPoints);
    // Trail point k (0 the oldest) of particle i; k below its count.
    ParticleVectorRecord& TrailPoint(size_t i, int32_t k)
    {
        return trailPositions[i * size_t(trailMaxPositions) + size_t((trailHead[i] + k) % trailMaxPositions)];
    }
    const ParticleVectorRecord& TrailPoint(size_t i, int32_t k) const
    {
        return trailPositions[i * size_t(trailMaxPositions) + size_t((trailHead[i] + k) % trailMaxPositions)];
    }
    // Appends a newest point, stamped with time, to particle i's trail; a full ring first doubles every ring.
    void PushTrailPoint(size_t i, const Vector3f& point, float time = 0.0f);
    // Drops particle i's oldest point.
    void PopTrailPoint(size_t i);
    void SetAuxiliaryBits(bool on);
    // Turning it off empties the frame's collision events.
    void SetRecordsCollisionEvents(bool on);

    UnpackedParticle Unpack(size_t i) const;
    // Writes the records of particles first .. first + n - 1.
    void CopyParticlesOut(ParticleRecord* records, size_t n, size_t first) const;

    void AddReference() { m_ReferenceCount.fetch_add(1, std::memory_order_acq_rel); }
    // True when this was the last reference: the caller frees the store.
    bool ReleaseReference() { return m_ReferenceCount.fetch_sub(1, std::memory_order_acq_rel) == 1; }
    int32_t GetReferenceCount() const { return m_ReferenceCount.load(std::memory_order_acquire); }

    dynamic_array<float> positionX, positionY, positionZ;
    dynamic_array<float> velocityX, velocityY, velocityZ;
    dynamic_array<float> animatedVelocityX, animatedVelocityY, animatedVelocityZ;
    dynamic_array<float> inheritedVelocityX, inheritedVelocityY, inheritedVelocityZ;
    dynamic_array<float> rotationAxisX, rotationAxisY, rotationAxisZ;
    dynamic_array<float> rotationX, rotationY, rotationZ;
    dynamic_array<float> angularVelocityX, angularVelocityY, angularVelocityZ;
    dynamic_array<float> sizeX, sizeY, sizeZ;
    dynamic_array<uint32_t> color;
    dynamic_array<uint32_t> randomSeed;
    dynamic_array<float> age;
    dynamic_array<float> lifetimeRate;
    dynamic_array<float> emitAccumulator[2];
    ParticleBitSet lightBits;
    dynamic_array<uint8_t> collisionEvents; // 44-byte records of the frame
    dynamic_array<int32_t> triggerInside, triggerOutside, triggerEnter, triggerExit;
    ParticleBitSet auxiliaryBits;
    // The trail block: per particle the ring index of its oldest point (-1: no trail) and its point count, and
    // per particle slot a ring of trailMaxPositions points.
    dynamic_array<int32_t> trailHead;
    dynamic_array<int32_t> trailCount;
    dynamic_array<ParticleVectorRecord> trailPositions;
    int32_t trailMaxPositions = 0;
    dynamic_array<ParticleVectorRecord> vectorData[2];

    bool hasRotationAxis = false;
    bool hasAngularVelocity = false;
    bool hasRotation3D = false;
    bool hasSize3D = false;
    bool hasInheritedVelocity = false;
    bool hasLightBits = false;
    bool hasTrailData = false;
    bool recordsCollisionEvents = false;
    bool hasAuxiliaryBits = false;
    int32_t emitAccumulatorCount = 0;

private:
    // f(array) for every present float or 32-bit array.
    template <class Function> void ForEachArray(Function&& function);

    std::atomic<int32_t> m_ReferenceCount{1};
};

// n rounded up to a multiple of four: the lanes of one group.
constexpr size_t RoundUpToGroup(size_t n)
{
    return (n + 3) & ~size_t(3);
}
