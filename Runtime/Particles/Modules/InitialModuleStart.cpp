#include <algorithm>
#include <cmath>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Particles/Modules/ParticleModules.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/ParticleStore.h"
#include "Runtime/Particles/ParticleSystemSettings.h"

namespace
{
// Channel by channel, v = c * m + 128 and (v + (v >> 8)) >> 8: the white multiplier keeps c.
uint8_t MultiplyChannel(uint8_t c, uint8_t m)
{
    const uint32_t v = static_cast<uint32_t>(c) * m + 128u;
    return static_cast<uint8_t>((v + (v >> 8)) >> 8);
}

ColorRGBA32 MultiplyColor(const ColorRGBA32& c, const ColorRGBA32& m)
{
    return ColorRGBA32(MultiplyChannel(c.r, m.r), MultiplyChannel(c.g, m.g), MultiplyChannel(c.b, m.b),
                       MultiplyChannel(c.a, m.a));
}
} // namespace

void InitialModule::Start(const ParticleSystemSettings& settings, ParticleStore& store, const Matrix4x4f& emission,
                          size_t first, float emissionTime)
{
    const float u = emissionTime / settings.lengthInSec;
    const Vector3f position = emission.GetPosition();
    const Vector3f column = emission.GetAxisZ();
    const float squared = Dot(column, column);
    const Vector3f direction = squared > 0.00001f ? column / std::sqrt(squared) : Vector3f::zero;
    const Vector3f axis =
        Dot(emitAxisOfRotation, emitAxisOfRotation) > 0.00001f ? emitAxisOfRotation : Vector3f(0.0f, 0.0f, 1.0f);
    const bool threeSizes = store.hasSize3D;
    const bool threeRotations = store.hasRotation3D;
    const size_t end = RoundUpToGroup(store.GetCount());
    float r[4];
    for (size_t group = first; group < end; group += 4)
    {
        random.GetFloats(r);
        float sign[4];
        for (int lane = 0; lane < 4; ++lane)
        {
            const size_t i = group + static_cast<size_t>(lane);
            store.randomSeed[i] = random.w[lane];
            const float q = ParticleRandom01(random.w[lane], kParticleRotationDirectionSalt);
            sign[lane] = q > randomizeRotationDirection ? 1.0f : -1.0f;
            store.positionX[i] = position.x;
            store.positionY[i] = position.y;
            store.positionZ[i] = position.z;
            store.velocityX[i] = direction.x;
            store.velocityY[i] = direction.y;
            store.velocityZ[i] = direction.z;
            store.animatedVelocityX[i] = store.animatedVelocityY[i] = store.animatedVelocityZ[i] = 0.0f;
            store.age[i] = 0.0f;
        }
        random.GetFloats(r);
        for (int lane = 0; lane < 4; ++lane)
            store.lifetimeRate[group + lane] = 1.0f / std::max(startLifetime.Evaluate(u, r[lane]), 0.00001f);
        random.GetFloats(r);
        float sizes[4];
        for (int lane = 0; lane < 4; ++lane)
        {
            sizes[lane] = startSize.Evaluate(u, r[lane]);
            store.sizeX[group + lane] = emitSizeMultiplier.x * std::max(sizes[lane], 0.0f);
        }
        if (threeSizes)
        {
            float sizesY[4];
            float sizesZ[4];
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
                store.sizeY[group + lane] = emitSizeMultiplier.y * std::max(sizesY[lane], 0.0f);
                store.sizeZ[group + lane] = emitSizeMultiplier.z * std::max(sizesZ[lane], 0.0f);
            }
        }
        random.GetFloats(r);
        for (int lane = 0; lane < 4; ++lane)
            store.rotationZ[group + lane] = sign[lane] * (emitRotationOffset.z + startRotation.Evaluate(u, r[lane]));
        if (threeRotations)
        {
            float x[4] = {};
            float y[4] = {};
            if (rotation3D)
            {
                random.GetFloats(r);
                for (int lane = 0; lane < 4; ++lane)
                    x[lane] = sign[lane] * (emitRotationOffset.x + startRotationX.Evaluate(u, r[lane]));
                random.GetFloats(r);
                for (int lane = 0; lane < 4; ++lane)
                    y[lane] = sign[lane] * (emitRotationOffset.y + startRotationY.Evaluate(u, r[lane]));
            }
            std::copy(x, x + 4, store.rotationX.data() + group);
            std::copy(y, y + 4, store.rotationY.data() + group);
        }
        if (store.hasAngularVelocity)
        {
            std::fill(store.angularVelocityZ.data() + group, store.angularVelocityZ.data() + group + 4, 0.0f);
            if (threeRotations)
            {
                std::fill(store.angularVelocityX.data() + group, store.angularVelocityX.data() + group + 4, 0.0f);
                std::fill(store.angularVelocityY.data() + group, store.angularVelocityY.data() + group + 4, 0.0f);
            }
        }
        if (store.hasInheritedVelocity)
            for (auto* array : {&store.inheritedVelocityX, &store.inheritedVelocityY, &store.inheritedVelocityZ})
                std::fill(array->data() + group, array->data() + group + 4, 0.0f);
        random.GetFloats(r);
        for (int lane = 0; lane < 4; ++lane)
            store.color[group + lane] = MultiplyColor(startColor.Evaluate(u, r[lane]), emitColorMultiplier).GetUInt32();
        if (store.hasRotationAxis)
            for (int lane = 0; lane < 4; ++lane)
            {
                store.rotationAxisX[group + lane] = axis.x;
                store.rotationAxisY[group + lane] = axis.y;
                store.rotationAxisZ[group + lane] = axis.z;
            }
        for (int k = 0; k < store.emitAccumulatorCount; ++k)
            std::fill(store.emitAccumulator[k].data() + group, store.emitAccumulator[k].data() + group + 4, 0.0f);
        const size_t count = store.GetCount();
        for (size_t i = group; i < std::min(group + 4, count); ++i)
        {
            if (store.hasLightBits)
                store.lightBits.Set(i, false);
            if (store.hasAuxiliaryBits)
                store.auxiliaryBits.Set(i, false);
            if (store.hasTrailData)
            {
                store.trailHead[i] = -1;
                store.trailCount[i] = 0;
            }
            for (auto& records : store.vectorData)
                if (records.size() > i)
                    records[i] = ParticleVectorRecord{};
        }
    }
}
