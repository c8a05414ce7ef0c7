/*
 * Gives newly emitted particles their starting state, four at a time. Start fills groups from a
 * given index with age zero and applies the emit overrides, while StartBatch makes particles that
 * may already have lived for part of their life and drops groups that are wholly past it. Both
 * share DrawSeeds, PlaceGroup and DrawLooks, which draw from the module's one generator. The order
 * and number of those draws decide each particle's look, so moving one changes all that follow for
 * the same seed.
 */
#include <algorithm>
#include <cmath>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Particles/Modules/ParticleModules.h"
#include "Runtime/Particles/ParticleColorMultiply.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/ParticleStore.h"
#include "Runtime/Particles/ParticleSystemPlayState.h"
#include "Runtime/Particles/ParticleSystemSettings.h"

namespace
{
// The start position and unit direction an emission matrix gives: its fourth and third columns.
struct EmissionOrigin
{
    Vector3f position;
    Vector3f direction;
};

EmissionOrigin OriginOf(const Matrix4x4f& emission)
{
    const Vector3f column = emission.GetAxisZ();
    const float squared = Dot(column, column);
    // A column of almost no length, as from a matrix scaled to zero, gives a zero direction
    // instead of a division by nearly zero. A column of (0, 0, 3) gives (0, 0, 1).
    return {emission.GetPosition(), squared > 0.00001f ? column / std::sqrt(squared) : Vector3f::zero};
}

// Writes all four lanes even when fewer particles are wanted, so the arrays must be padded to
// whole groups. The velocity is only the unit direction here; no speed is applied.
void PlaceGroup(ParticleStore& store, size_t at, const EmissionOrigin& origin)
{
    for (size_t i = at; i < at + 4; ++i)
    {
        store.positionX[i] = origin.position.x;
        store.positionY[i] = origin.position.y;
        store.positionZ[i] = origin.position.z;
        store.velocityX[i] = origin.direction.x;
        store.velocityY[i] = origin.direction.y;
        store.velocityZ[i] = origin.direction.z;
        store.animatedVelocityX[i] = store.animatedVelocityY[i] = store.animatedVelocityZ[i] = 0.0f;
    }
}
} // namespace

void InitialModule::DrawSeeds(ParticleStore& store, size_t at, float sign[4])
{
    float r[4];
    // Called for its effect on the generator: the floats are not used, and the w word of each lane
    // after the step becomes that particle's seed.
    random.GetFloats(r);
    for (int lane = 0; lane < 4; ++lane)
    {
        store.randomSeed[at + lane] = random.w[lane];
        // Hashed from the seed, so it costs no draw. With randomizeRotationDirection at 0.25, a q
        // of 0.1 turns the particle backwards (-1) and 0.6 leaves it forwards (+1).
        const float q = ParticleRandom01(random.w[lane], kParticleRotationDirectionSalt);
        sign[lane] = q > randomizeRotationDirection ? 1.0f : -1.0f;
    }
}

// Draws in a fixed order: size, further size axes, rotation about z, the other rotation axes, then
// colour. u is the emission's place in the system's length, and sign comes from DrawSeeds for the
// same group.
void InitialModule::DrawLooks(ParticleStore& store, size_t at, float u, const float sign[4], bool overrides)
{
    const Vector3f sizeMultiplier = overrides ? emitSizeMultiplier : Vector3f::one;
    const Vector3f rotationOffset = overrides ? emitRotationOffset : Vector3f::zero;
    float r[4];
    random.GetFloats(r);
    float sizes[4];
    for (int lane = 0; lane < 4; ++lane)
    {
        sizes[lane] = startSize.Evaluate(u, r[lane]);
        // A curve that dips below zero gives size 0, not a negative one. sizes itself stays
        // unclamped, as it is copied below and clamped there.
        store.sizeX[at + lane] = sizeMultiplier.x * std::max(sizes[lane], 0.0f);
    }
    // Unkept axes take no draws, so that the draws after them stay the same.
    if (store.hasSize3D)
    {
        float sizesY[4];
        float sizesZ[4];
        // Without size3D the y and z sizes follow x, so the particle stays uniform apart from the
        // multiplier.
        std::copy(sizes, sizes + 4, sizesY);
        std::copy(sizes, sizes + 4, sizesZ);
        if (size3D)
        {
            random.GetFloats(r);
            for (int lane = 0; lane < 4; ++lane)
                sizesY[lane] = startSizeY.Evaluate(u, r[lane]);
            random.GetFloats(r);
            for (int lane = 0; lane < 4; ++lane)
                sizesZ[lane] = startSizeZ.Evaluate(u, r[lane]);
        }
        for (int lane = 0; lane < 4; ++lane)
        {
            store.sizeY[at + lane] = sizeMultiplier.y * std::max(sizesY[lane], 0.0f);
            store.sizeZ[at + lane] = sizeMultiplier.z * std::max(sizesZ[lane], 0.0f);
        }
    }
    random.GetFloats(r);
    for (int lane = 0; lane < 4; ++lane)
        store.rotationZ[at + lane] = sign[lane] * (rotationOffset.z + startRotation.Evaluate(u, r[lane]));
    if (store.hasRotation3D)
    {
        float x[4] = {};
        float y[4] = {};
        if (rotation3D)
        {
            random.GetFloats(r);
            for (int lane = 0; lane < 4; ++lane)
                x[lane] = sign[lane] * (rotationOffset.x + startRotationX.Evaluate(u, r[lane]));
            random.GetFloats(r);
            for (int lane = 0; lane < 4; ++lane)
                y[lane] = sign[lane] * (rotationOffset.y + startRotationY.Evaluate(u, r[lane]));
        }
        std::copy(x, x + 4, store.rotationX.data() + at);
        std::copy(y, y + 4, store.rotationY.data() + at);
    }
    if (store.hasAngularVelocity)
    {
        // The slots may have held other particles, so spin left in them has to be cleared.
        std::fill(store.angularVelocityZ.data() + at, store.angularVelocityZ.data() + at + 4, 0.0f);
        if (store.hasRotation3D)
        {
            std::fill(store.angularVelocityX.data() + at, store.angularVelocityX.data() + at + 4, 0.0f);
            std::fill(store.angularVelocityY.data() + at, store.angularVelocityY.data() + at + 4, 0.0f);
        }
    }
    random.GetFloats(r);
    const ColorRGBA32 colorMultiplier = overrides ? emitColorMultiplier : ColorRGBA32(255, 255, 255, 255);
    const float times[4] = {u, u, u, u};
    ColorRGBA32 colors[4];
    startColor.EvaluateGroup(times, r, colors);
    for (int lane = 0; lane < 4; ++lane)
        store.color[at + lane] = MultiplyColor(colors[lane], colorMultiplier).GetUInt32();
    if (store.hasRotationAxis)
    {
        // An override axis too short to give a direction falls back to z. A usable one is stored
        // as given, without normalising.
        const bool ownAxis = overrides && Dot(emitAxisOfRotation, emitAxisOfRotation) > 0.00001f;
        const Vector3f axis = ownAxis ? emitAxisOfRotation : Vector3f(0.0f, 0.0f, 1.0f);
        for (size_t i = at; i < at + 4; ++i)
        {
            store.rotationAxisX[i] = axis.x;
            store.rotationAxisY[i] = axis.y;
            store.rotationAxisZ[i] = axis.z;
        }
    }
    for (int k = 0; k < store.emitAccumulatorCount; ++k)
        std::fill(store.emitAccumulator[k].data() + at, store.emitAccumulator[k].data() + at + 4, 0.0f);
    // Unlike the float arrays, these are written only up to the particle count: with at 4 and a
    // count of 6, just 4 and 5 are touched. The count must therefore already include the new
    // particles, or their old bits and records would remain.
    for (size_t i = at; i < std::min(at + 4, store.GetCount()); ++i)
    {
        if (store.hasLightBits)
            store.lightBits.Set(i, false);
        if (store.hasAuxiliaryBits)
            store.auxiliaryBits.Set(i, false);
        // The size test skips record arrays that are not kept or do not reach this particle.
        for (auto& records : store.vectorData)
            if (records.size() > i)
                records[i] = ParticleVectorRecord{};
    }
}

// first must be the start of a group, since everything from it to the rounded-up end is
// overwritten.
void InitialModule::Start(const ParticleSystemSettings& settings, ParticleStore& store, const Matrix4x4f& emission,
                          size_t first, float emissionTime)
{
    // The curves are read at the fraction of the system's length: 1.5 seconds into a length of 5
    // is 0.3.
    const float u = emissionTime / settings.lengthInSec;
    const EmissionOrigin origin = OriginOf(emission);
    const size_t end = RoundUpToGroup(store.GetCount());
    for (size_t group = first; group < end; group += 4)
    {
        float sign[4];
        DrawSeeds(store, group, sign);
        PlaceGroup(store, group, origin);
        float r[4];
        random.GetFloats(r);
        for (size_t i = group; i < group + 4; ++i)
        {
            store.age[i] = 0.0f;
            // The reciprocal is stored, so a lifetime of 4 becomes 0.25. The floor keeps a zero or
            // negative lifetime from giving an infinite or negative rate.
            store.lifetimeRate[i] = 1.0f / std::max(startLifetime.Evaluate(u, r[i - group]), 0.00001f);
        }
        DrawLooks(store, group, u, sign, true);
        if (store.hasInheritedVelocity)
            for (auto* array : {&store.inheritedVelocityX, &store.inheritedVelocityY, &store.inheritedVelocityZ})
                std::fill(array->data() + group, array->data() + group + 4, 0.0f);
        if (store.hasTrailData)
            for (size_t i = group; i < std::min(group + 4, store.GetCount()); ++i)
            {
                // Head -1 with count 0 marks an empty trail, so a reused slot does not continue
                // its former particle's trail.
                store.trailHead[i] = -1;
                store.trailCount[i] = 0;
            }
    }
}

void InitialModule::StartBatch(const ParticleSystemSettings& settings, ParticleStore& store, const Matrix4x4f& emission,
                               const Vector3f& emitterVelocity, const ParticleEmissionBatch& batch, size_t& counter)
{
    const float u = batch.time / settings.lengthInSec;
    const EmissionOrigin origin = OriginOf(emission);
    int64_t n = batch.count;
    for (int64_t j = 0; j < batch.count; j += 4)
    {
        float r[4];
        // Lifetimes are drawn before the seeds, the reverse of Start, because they decide whether
        // the group is written at all. A skipped group uses this one draw and no more.
        random.GetFloats(r);
        float lifetime[4];
        float remaining[4];
        bool anyAlive = false;
        for (int lane = 0; lane < 4; ++lane)
        {
            const int64_t candidate = j + lane;
            lifetime[lane] = std::max(startLifetime.Evaluate(u, r[lane]), 0.00001f);
            // Spreads the first spacedCount particles over the time between emissions. With batch
            // age 0.1, spacing 0.05 and offset 0.5, candidate 2 is a further 0.125 old, so of a
            // lifetime of 1 it has 0.775 left.
            const float extra = candidate < batch.spacedCount
                                    ? batch.spacing * (batch.spacingOffset + static_cast<float>(candidate))
                                    : 0.0f;
            remaining[lane] = lifetime[lane] - batch.age - extra;
            anyAlive |= remaining[lane] > 0.0f;
        }
        // A group already past its life writes nothing and keeps its place for the next.
        if (!anyAlive)
            continue;
        const size_t at = counter;
        counter += static_cast<size_t>(std::min<int64_t>(n, 4));
        float sign[4];
        DrawSeeds(store, at, sign);
        PlaceGroup(store, at, origin);
        for (int lane = 0; lane < 4; ++lane)
        {
            // Age is kept as a percentage of life: 0.775 left of 1 gives 22.5. A lane that is past
            // its life in a group with a live one is still written, with an age of 100 or more.
            store.age[at + lane] = (1.0f - remaining[lane] / lifetime[lane]) * 100.0f;
            store.lifetimeRate[at + lane] = 1.0f / lifetime[lane];
        }
        DrawLooks(store, at, u, sign, false);
        // This is the velocity at birth that InheritVelocityModule reads back in its Initial mode.
        if (store.hasInheritedVelocity)
            for (size_t i = at; i < at + 4; ++i)
            {
                store.inheritedVelocityX[i] = emitterVelocity.x;
                store.inheritedVelocityY[i] = emitterVelocity.y;
                store.inheritedVelocityZ[i] = emitterVelocity.z;
            }
        n -= 4;
    }
}
