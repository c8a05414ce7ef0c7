/*
 * Keeps particle state as one array per attribute, all indexed by the same particle number.
 * Optional attributes stay unfilled until an Ensure call gives them neutral values and raises
 * their flag, and ForEachArray uses those flags to decide which arrays Reserve, Resize and
 * MoveParticle treat together. Bit sets, vector records and trail rings are laid out differently
 * and need their own steps beside it. EnsureTrailData has to run before trail points are pushed,
 * because a ring's head and count live in optional arrays. CopyParticlesOut and Unpack gather the
 * arrays back into single particles.
 */
#include "Runtime/Particles/ParticleStore.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "Runtime/Core/Memory/MemLabel.h"

namespace
{
// A new optional array gets the store's capacity, so that later growth keeps all arrays in step.
template <class T> void ParticleStoreFill(dynamic_array<T>& array, size_t count, size_t capacity, T value)
{
    // Emptying the array first makes the resize below write the value to all elements; otherwise
    // elements left from earlier use would keep their old contents.
    array.clear();
    array.reserve(RoundUpToGroup(std::max(count, capacity)));
    array.resize_initialized(count, value);
}

// Matches the source's capacity as well as its contents, which assign alone would not: a copy of
// 10 elements with room for 64 also gets room for at least 64.
template <class T> void ParticleStoreCopy(dynamic_array<T>& to, const dynamic_array<T>& from)
{
    to.clear();
    to.reserve(RoundUpToGroup(from.capacity()));
    to.assign(from.begin(), from.end());
}
} // namespace

ParticleBitSet::ParticleBitSet() : words(kMemDefault) {}

void ParticleBitSet::Reserve(size_t count)
{
    // Rounds up to whole 32-bit words: 33 bits take (33 + 31) / 32 = 2 words.
    words.reserve((count + 31) / 32);
}

void ParticleBitSet::Resize(size_t count)
{
    // Bits past the old count were clear, so growing needs only zero words; shrinking clears the
    // last word past the new count.
    const size_t newWords = (count + 31) / 32;
    words.resize_initialized(newWords, 0u);
    // Shrinking from 40 to 35 bits keeps two words, and 35 & 31 = 3 gives the mask 0b111, which
    // keeps bits 32 to 34. A multiple of 32 must skip this step, since its mask would be 0 and
    // wipe a word that is fully in use.
    if (count < bitCount && newWords > 0 && (count & 31) != 0)
        words[newWords - 1] &= (1u << (count & 31)) - 1u;
    bitCount = count;
}

void ParticleBitSet::Set(size_t index, bool value)
{
    // The low five bits of the index pick the bit and the rest the word: index 70 is bit 6 of word
    // 2. The word must already exist, as Set does not grow the array.
    const uint32_t mask = 1u << (index & 31);
    if (value)
        words[index >> 5] |= mask;
    else
        words[index >> 5] &= ~mask;
}

void ParticleBitSet::Clear()
{
    std::fill(words.begin(), words.end(), 0u);
}

ParticleStore::ParticleStore()
    : positionX(kMemDynamicArray), positionY(kMemDynamicArray), positionZ(kMemDynamicArray),
      velocityX(kMemDynamicArray), velocityY(kMemDynamicArray), velocityZ(kMemDynamicArray),
      animatedVelocityX(kMemDynamicArray), animatedVelocityY(kMemDynamicArray), animatedVelocityZ(kMemDynamicArray),
      inheritedVelocityX(kMemDynamicArray), inheritedVelocityY(kMemDynamicArray), inheritedVelocityZ(kMemDynamicArray),
      rotationAxisX(kMemDynamicArray), rotationAxisY(kMemDynamicArray), rotationAxisZ(kMemDynamicArray),
      rotationX(kMemDynamicArray), rotationY(kMemDynamicArray), rotationZ(kMemDynamicArray),
      angularVelocityX(kMemDynamicArray), angularVelocityY(kMemDynamicArray), angularVelocityZ(kMemDynamicArray),
      sizeX(kMemDynamicArray), sizeY(kMemDynamicArray), sizeZ(kMemDynamicArray), color(kMemDynamicArray),
      randomSeed(kMemDynamicArray), age(kMemDynamicArray),
      lifetimeRate(kMemDynamicArray), emitAccumulator{dynamic_array<float>(kMemDynamicArray),
                                                      dynamic_array<float>(kMemDynamicArray)},
      collisionEvents(kMemDynamicArray), triggerInside(kMemDynamicArray), triggerOutside(kMemDynamicArray),
      triggerEnter(kMemDynamicArray), triggerExit(kMemDynamicArray), trailHead(kMemDynamicArray),
      trailCount(kMemDynamicArray),
      trailPositions(kMemDynamicArray), vectorData{dynamic_array<ParticleVectorRecord>(kMemDynamicArray),
                                                   dynamic_array<ParticleVectorRecord>(kMemDynamicArray)}
{
}

// An array missing from this list would keep its old length when the store is resized and its old
// values when a particle moves. The callback has to be generic because the element types differ.
// rotationZ and sizeX are visited unconditionally, since they also serve particles without 3D
// rotation or size.
template <class Function> void ParticleStore::ForEachArray(Function&& function)
{
    for (auto* array : {&positionX, &positionY, &positionZ, &velocityX, &velocityY, &velocityZ, &animatedVelocityX,
                        &animatedVelocityY, &animatedVelocityZ, &rotationZ, &sizeX, &age, &lifetimeRate})
        function(*array);
    function(color);
    function(randomSeed);
    if (hasInheritedVelocity)
    {
        function(inheritedVelocityX);
        function(inheritedVelocityY);
        function(inheritedVelocityZ);
    }
    if (hasRotationAxis)
    {
        function(rotationAxisX);
        function(rotationAxisY);
        function(rotationAxisZ);
    }
    if (hasRotation3D)
    {
        function(rotationX);
        function(rotationY);
    }
    if (hasAngularVelocity)
    {
        function(angularVelocityZ);
        // X and Y are in use only when both flags are set. EnsureAngularVelocity and
        // EnsureRotation3D each fill them if the other has already run, so the two can be called
        // in either order.
        if (hasRotation3D)
        {
            function(angularVelocityX);
            function(angularVelocityY);
        }
    }
    if (hasSize3D)
    {
        function(sizeY);
        function(sizeZ);
    }
    for (int32_t i = 0; i < emitAccumulatorCount; ++i)
        function(emitAccumulator[i]);
    if (hasTrailData)
    {
        function(trailHead);
        function(trailCount);
    }
}

// Grows the capacity and leaves the particle count alone. One capacity check stands for all
// arrays, which works because new optional arrays are given the store's capacity when they are
// filled.
void ParticleStore::Reserve(size_t n)
{
    if (GetCapacity() >= n)
        return;
    const size_t padded = RoundUpToGroup(n);
    ForEachArray([padded](auto& array) { array.reserve(padded); });
    if (hasLightBits)
        lightBits.Reserve(padded);
    if (hasAuxiliaryBits)
        auxiliaryBits.Reserve(padded);
    // A nonzero capacity marks a record array as in use; one without any is skipped, so growth
    // does not allocate it.
    for (auto& records : vectorData)
        if (records.capacity() != 0)
            records.reserve(padded);
    // A ring starts at particle index times trailMaxPositions, so each slot needs a whole ring.
    // The ring length is unchanged here, so adding slots at the end leaves the existing rings
    // where they are.
    if (trailMaxPositions > 0)
        trailPositions.resize_initialized(padded * size_t(trailMaxPositions), ParticleVectorRecord{});
}

// Particles added here have undefined values in most arrays, and the caller must write them before
// they are read. Trail heads and counts, bits and vector records do get defined start values.
void ParticleStore::Resize(size_t n)
{
    const size_t padded = RoundUpToGroup(n);
    // Taken before the arrays change; afterwards the count would already be n and the trail loop
    // below would skip the new particles.
    const size_t oldCount = GetCount();
    ForEachArray(
        [n, padded](auto& array)
        {
            array.reserve(padded);
            array.resize_uninitialized(n);
        });
    if (hasTrailData)
        for (size_t i = oldCount; i < n; ++i)
        {
            trailHead[i] = -1;
            trailCount[i] = 0;
        }
    if (hasLightBits)
        lightBits.Resize(n);
    if (hasAuxiliaryBits)
        auxiliaryBits.Resize(n);
    for (auto& records : vectorData)
        if (records.capacity() != 0)
        {
            records.reserve(padded);
            records.resize_initialized(n, ParticleVectorRecord{});
        }
}

// Overwrites one particle with another and leaves the source and the count as they are, so a
// caller that fills a gap this way must shrink the store itself. With rings of 8, moving particle
// 5 to 2 copies records 40 to 47 onto 16 to 23.
void ParticleStore::MoveParticle(size_t to, size_t from)
{
    ForEachArray([to, from](auto& array) { array[to] = array[from]; });
    // The head moved with the particle, so its ring moves whole.
    if (hasTrailData && trailMaxPositions > 0 && to != from)
        std::copy_n(trailPositions.data() + from * size_t(trailMaxPositions), trailMaxPositions,
                    trailPositions.data() + to * size_t(trailMaxPositions));
    if (hasLightBits)
        lightBits.Set(to, lightBits.Get(from));
    for (auto& records : vectorData)
        if (records.capacity() != 0)
            records[to] = records[from];
}

// Existing particles get the axis (0, 1, 0), the same one CopyParticlesOut reports while the
// arrays are absent, so turning the attribute on does not change exported records.
void ParticleStore::EnsureRotationAxis()
{
    if (hasRotationAxis)
        return;
    const size_t count = GetCount();
    ParticleStoreFill(rotationAxisX, count, GetCapacity(), 0.0f);
    ParticleStoreFill(rotationAxisY, count, GetCapacity(), 1.0f);
    ParticleStoreFill(rotationAxisZ, count, GetCapacity(), 0.0f);
    hasRotationAxis = true;
}

// Accumulators are only added: a count above 2 is cut to 2, and a lower count than before changes
// nothing. The loop starts at the current number, so going from 1 to 2 fills only the second and
// keeps the values of the first.
void ParticleStore::EnsureEmitAccumulators(int32_t count)
{
    for (int32_t i = emitAccumulatorCount; i < std::min(count, 2); ++i)
        ParticleStoreFill(emitAccumulator[i], GetCount(), GetCapacity(), 0.0f);
    emitAccumulatorCount = std::max(emitAccumulatorCount, std::min(count, 2));
}

void ParticleStore::EnsureAngularVelocity()
{
    if (hasAngularVelocity)
        return;
    ParticleStoreFill(angularVelocityZ, GetCount(), GetCapacity(), 0.0f);
    if (hasRotation3D)
    {
        ParticleStoreFill(angularVelocityX, GetCount(), GetCapacity(), 0.0f);
        ParticleStoreFill(angularVelocityY, GetCount(), GetCapacity(), 0.0f);
    }
    hasAngularVelocity = true;
}

// Only X and Y are added, at zero, because rotationZ already holds the flat rotation; existing
// particles keep their orientation.
void ParticleStore::EnsureRotation3D()
{
    if (hasRotation3D)
        return;
    ParticleStoreFill(rotationX, GetCount(), GetCapacity(), 0.0f);
    ParticleStoreFill(rotationY, GetCount(), GetCapacity(), 0.0f);
    if (hasAngularVelocity)
    {
        ParticleStoreFill(angularVelocityX, GetCount(), GetCapacity(), 0.0f);
        ParticleStoreFill(angularVelocityY, GetCount(), GetCapacity(), 0.0f);
    }
    hasRotation3D = true;
}

// The new axes start as copies of sizeX, not as a constant, so a particle of size 2 becomes (2, 2,
// 2) and looks the same.
void ParticleStore::EnsureSize3D()
{
    if (hasSize3D)
        return;
    ParticleStoreCopy(sizeY, sizeX);
    ParticleStoreCopy(sizeZ, sizeX);
    hasSize3D = true;
}

void ParticleStore::EnsureInheritedVelocity()
{
    if (hasInheritedVelocity)
        return;
    ParticleStoreFill(inheritedVelocityX, GetCount(), GetCapacity(), 0.0f);
    ParticleStoreFill(inheritedVelocityY, GetCount(), GetCapacity(), 0.0f);
    ParticleStoreFill(inheritedVelocityZ, GetCount(), GetCapacity(), 0.0f);
    hasInheritedVelocity = true;
}

void ParticleStore::EnsureLightBits()
{
    if (hasLightBits)
        return;
    lightBits.Reserve(GetCapacity());
    lightBits.Resize(GetCount());
    // Resize zeroes only the words it adds, so this also drops any bits that were set before.
    lightBits.Clear();
    hasLightBits = true;
}

void ParticleStore::EnsureTrailData()
{
    if (hasTrailData)
        return;
    // A head of -1 with a count of 0 stands for an empty trail; Resize, ResizeTrails and
    // PopTrailPoint leave the same pair.
    ParticleStoreFill(trailHead, GetCount(), GetCapacity(), -1);
    ParticleStoreFill(trailCount, GetCount(), GetCapacity(), 0);
    hasTrailData = true;
}

// Rebuilds the rings of all particles with room for maxPoints each, moving each trail's oldest
// kept point to slot 0. A negative argument means the current length, but at least 4. In a ring of
// 4 with head 3 and count 3, the points in slots 3, 0, 1 end up in slots 0, 1, 2.
void ParticleStore::ResizeTrails(int32_t maxPoints)
{
    if (maxPoints < 0)
        maxPoints = std::max(trailMaxPositions, 4);
    const size_t slots = RoundUpToGroup(GetCapacity());
    // An equal ring length is not enough to stop here, as the store may have gained capacity and
    // need more rings.
    if (maxPoints == trailMaxPositions && trailPositions.size() >= slots * size_t(maxPoints))
        return;
    dynamic_array<ParticleVectorRecord> rings(kMemDynamicArray);
    rings.resize_initialized(slots * size_t(maxPoints), ParticleVectorRecord{});
    if (hasTrailData)
        for (size_t i = 0; i < GetCount(); ++i)
        {
            // A trail that is too long loses its oldest points: cutting 6 to 4 starts reading at 6
            // - 4 = 2. TrailPoint reads by the old layout, so head and count are replaced only
            // after the particle's points are copied, and the ring block and its length only after
            // the whole loop.
            const int32_t count = std::min(trailCount[i], maxPoints);
            for (int32_t k = 0; k < count; ++k)
                rings[i * size_t(maxPoints) + size_t(k)] = TrailPoint(i, trailCount[i] - count + k);
            trailHead[i] = count > 0 ? 0 : -1;
            trailCount[i] = count;
        }
    trailPositions = std::move(rings);
    trailMaxPositions = maxPoints;
}

// A full ring is enlarged instead of overwriting its oldest point. The length is shared, so one
// full trail doubles the rings of all particles, for example from 4 to 8.
void ParticleStore::PushTrailPoint(size_t i, const Vector3f& point, float time)
{
    if (trailMaxPositions <= 0)
        ResizeTrails(-1);
    if (trailCount[i] == trailMaxPositions)
        ResizeTrails(trailMaxPositions * 2);
    int32_t& head = trailHead[i];
    int32_t& count = trailCount[i];
    if (count <= 0)
    {
        head = 0;
        count = 0;
    }
    // The next free slot follows the newest point and wraps round: head 3 and count 2 in a ring of
    // 4 give slot 5 % 4 = 1.
    const int32_t slot = (head + count) % trailMaxPositions;
    ++count;
    trailPositions[i * size_t(trailMaxPositions) + size_t(slot)] =
        ParticleVectorRecord{{point.x, point.y, point.z, time}};
}

// Removes the oldest point by moving the head on, with wrap-round: in a ring of 4, head 3 becomes
// 0. The record itself stays until a later push reuses its slot. An empty trail is left alone.
void ParticleStore::PopTrailPoint(size_t i)
{
    if (trailCount[i] <= 0)
        return;
    if (--trailCount[i] == 0)
        trailHead[i] = -1;
    else
        trailHead[i] = (trailHead[i] + 1) % trailMaxPositions;
}

void ParticleStore::SetAuxiliaryBits(bool on)
{
    if (hasAuxiliaryBits == on)
        return;
    hasAuxiliaryBits = on;
    // Switching off leaves no words and a bit count of 0, so switching on again starts with all
    // bits clear.
    if (on)
        auxiliaryBits.Resize(GetCount());
    else
    {
        auxiliaryBits.words.clear();
        auxiliaryBits.words.shrink_to_fit();
        auxiliaryBits.bitCount = 0;
    }
}

void ParticleStore::SetRecordsCollisionEvents(bool on)
{
    if (recordsCollisionEvents == on)
        return;
    recordsCollisionEvents = on;
    if (!on)
        collisionEvents.clear();
}

// Writes n records from particle first onwards. The caller provides room for n records and keeps
// first + n within the particle count.
void ParticleStore::CopyParticlesOut(ParticleRecord* records, size_t n, size_t first) const
{
    for (size_t k = 0; k < n; ++k)
    {
        const size_t i = first + k;
        ParticleRecord& record = records[k];
        record.position[0] = positionX[i];
        record.position[1] = positionY[i];
        record.position[2] = positionZ[i];
        record.velocity[0] = velocityX[i];
        record.velocity[1] = velocityY[i];
        record.velocity[2] = velocityZ[i];
        record.animatedVelocity[0] = animatedVelocityX[i];
        record.animatedVelocity[1] = animatedVelocityY[i];
        record.animatedVelocity[2] = animatedVelocityZ[i];
        const bool inherited = hasInheritedVelocity;
        record.inheritedVelocity[0] = inherited ? inheritedVelocityX[i] : 0.0f;
        record.inheritedVelocity[1] = inherited ? inheritedVelocityY[i] : 0.0f;
        record.inheritedVelocity[2] = inherited ? inheritedVelocityZ[i] : 0.0f;
        record.rotationAxis[0] = hasRotationAxis ? rotationAxisX[i] : 0.0f;
        record.rotationAxis[1] = hasRotationAxis ? rotationAxisY[i] : 1.0f;
        record.rotationAxis[2] = hasRotationAxis ? rotationAxisZ[i] : 0.0f;
        record.rotation[0] = hasRotation3D ? rotationX[i] : 0.0f;
        record.rotation[1] = hasRotation3D ? rotationY[i] : 0.0f;
        record.rotation[2] = rotationZ[i];
        if (hasAngularVelocity)
        {
            record.angularVelocity[0] = hasRotation3D ? angularVelocityX[i] : 0.0f;
            record.angularVelocity[1] = hasRotation3D ? angularVelocityY[i] : 0.0f;
            record.angularVelocity[2] = angularVelocityZ[i];
        }
        record.size[0] = sizeX[i];
        record.size[1] = hasSize3D ? sizeY[i] : sizeX[i];
        record.size[2] = hasSize3D ? sizeZ[i] : sizeX[i];
        record.color = color[i];
        record.randomSeed = randomSeed[i];
        // Age is a percentage of life and lifetimeRate the reciprocal of the start lifetime. Age
        // 25 with rate 0.5 gives a start lifetime of 2 and (1 - 0.25) / 0.5 = 1.5 remaining.
        record.remainingLifetime = (1.0f - age[i] / 100.0f) / lifetimeRate[i];
        record.startLifetime = 1.0f / lifetimeRate[i];
        record.emitAccumulator[0] = emitAccumulatorCount > 0 ? emitAccumulator[0][i] : 0.0f;
        record.emitAccumulator[1] = emitAccumulatorCount > 1 ? emitAccumulator[1][i] : 0.0f;
    }
}

// The velocity is the sum of the particle's own and its animated part; inherited velocity is not
// included. A rate that is zero, negative or not finite gives a life fraction of 0, whatever the
// age.
UnpackedParticle ParticleStore::Unpack(size_t i) const
{
    const float rate = lifetimeRate[i];
    const float size = sizeX[i];
    return UnpackedParticle{Vector3f(velocityX[i] + animatedVelocityX[i], velocityY[i] + animatedVelocityY[i],
                                     velocityZ[i] + animatedVelocityZ[i]),
                            color[i],
                            randomSeed[i],
                            rate > 0.0f && std::isfinite(rate) ? age[i] * 0.01f : 0.0f,
                            {size, hasSize3D ? sizeY[i] : size, hasSize3D ? sizeZ[i] : size}};
}

UnpackedParticle UnpackParticle(const ParticleRecord& record)
{
    // Rebuilds the life fraction from the two lifetimes: 2 at start and 1.5 remaining give 0.25,
    // the same as Unpack gets from age 25. A start lifetime of 0 or less gives 0 and avoids the
    // division.
    const float start = record.startLifetime;
    return UnpackedParticle{Vector3f(record.velocity[0] + record.animatedVelocity[0],
                                     record.velocity[1] + record.animatedVelocity[1],
                                     record.velocity[2] + record.animatedVelocity[2]),
                            record.color,
                            record.randomSeed,
                            start > 0.0f ? (start - record.remainingLifetime) / start : 0.0f,
                            {record.size[0], record.size[1], record.size[2]}};
}
