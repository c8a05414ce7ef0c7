#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Core/Math/Random.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/MinMaxGradient.h"
#include "Runtime/Particles/Modules/ClampVelocityModule.h"
#include "Runtime/Particles/Modules/CollisionModule.h"
#include "Runtime/Particles/Modules/ColorModule.h"
#include "Runtime/Particles/Modules/ExternalForcesModule.h"
#include "Runtime/Particles/Modules/ForceModule.h"
#include "Runtime/Particles/Modules/InheritVelocityModule.h"
#include "Runtime/Particles/Modules/LightsModule.h"
#include "Runtime/Particles/Modules/NoiseModule.h"
#include "Runtime/Particles/Modules/ParticleSystemModule.h"
#include "Runtime/Particles/Modules/RotationModule.h"
#include "Runtime/Particles/Modules/ShapeModule.h"
#include "Runtime/Particles/Modules/SizeModule.h"
#include "Runtime/Particles/Modules/SubModule.h"
#include "Runtime/Particles/Modules/TrailModule.h"
#include "Runtime/Particles/Modules/TriggerModule.h"
#include "Runtime/Particles/Modules/UVModule.h"
#include "Runtime/Particles/Modules/VelocityModule.h"

class Matrix4x4f;
struct ParticleEmissionBatch;
struct ParticleEmissionState;
struct ParticleSystemSettings;
struct ParticleSystemPlayState;
class ParticleStore;

// The start values, the particle limit and gravity. Always enabled.
class InitialModule : public ParticleSystemModule
{
public:
    InitialModule();
    static const char* GetTypeString() { return "InitialModule"; }
    void Reset();
    // Clamps after a read: lifetime 0.05 .. 100000, speed and gravity modifier ±100000, sizes
    // 0 .. 100000, a particle limit of at least 0, the rotation share 0 .. 1.
    void CheckConsistency();
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
    void ResetSeed(uint32_t seed) { SeedRandom4(random, seed); }

    // Gravity before the modifier: zero with a modifier of 0; the physics module's gravity when it is
    // present, else (0, -9.81, 0) with a one-time warning.
    Vector3f GetGravity() const;
    // The first part of every step over particles first .. end (groups of four): gravity into the
    // velocities, animated velocities cleared, and the angular velocities too when a rotation module
    // writes them this step.
    void Update(const ParticleSystemSettings& settings, const ParticleSystemPlayState& state, ParticleStore& store,
                size_t first, size_t end, float dt, bool rotationModulesEnabled) const;
    // The same with one step per lane of each group (first a multiple of four): new particles simulated
    // over the part of the step since their birth.
    void Update(const ParticleSystemSettings& settings, const ParticleSystemPlayState& state, ParticleStore& store,
                size_t first, size_t end, const float laneSteps[4], bool rotationModulesEnabled) const;
    // The start values of particles first .. the end of the padded arrays for an emission at cycle time
    // emissionTime: seed, lifetime, size, rotation and colour, the position from the matrix's fourth
    // column and a unit velocity along its third.
    void Start(const ParticleSystemSettings& settings, ParticleStore& store, const Matrix4x4f& emission, size_t first,
               float emissionTime);
    // The particles of one recorded batch that are still alive, written in groups of four from counter,
    // which advances past them; a group past its life writes nothing. No emit overrides apply.
    void StartBatch(const ParticleSystemSettings& settings, ParticleStore& store, const Matrix4x4f& emission,
                    const Vector3f& emitterVelocity, const ParticleEmissionBatch& batch, size_t& counter);

    MinMaxCurve startLifetime;
    MinMaxCurve startSpeed;
    MinMaxGradient startColor;
    MinMaxCurve startSize;
    MinMaxCurve startSizeY;
    MinMaxCurve startSizeZ;
    MinMaxCurve startRotationX;
    MinMaxCurve startRotationY;
    MinMaxCurve startRotation;
    float randomizeRotationDirection = 0.0f;
    float inheritVelocity = 0.0f;
    int32_t maxNumParticles = 1000;
    // The largest particle limit and burst count a stored system keeps: larger ones read as this, so that a
    // damaged file cannot ask for gigabytes of particles. A script may still set more.
    static constexpr int32_t kMaxStoredParticles = 100000;
    bool size3D = false;
    bool rotation3D = false;
    MinMaxCurve gravityModifier;
    Rand4 random{};
    // The neutral emit overrides: a triggered emission that carries its own colour, size, rotation or
    // axis replaces them for that emission.
    ColorRGBA32 emitColorMultiplier{255, 255, 255, 255};
    Vector3f emitSizeMultiplier = Vector3f::one;
    Vector3f emitRotationOffset = Vector3f::zero;
    Vector3f emitAxisOfRotation = Vector3f::zero;

private:
    // One group of four at index at: seeds and rotation signs, then sizes, rotations, colour and axis.
    void DrawSeeds(ParticleStore& store, size_t at, float sign[4]);
    void DrawLooks(ParticleStore& store, size_t at, float u, const float sign[4], bool overrides);
};

// Emission by rate over time, over distance and bursts (at most four).
class EmissionModule : public ParticleSystemModule
{
public:
    static constexpr int kMaxBursts = 4;

    EmissionModule();
    static const char* GetTypeString() { return "EmissionModule"; }
    void Reset();
    // The burst count is brought into 0 .. 4 before any burst slot is read.
    void CheckConsistency();
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    // The particles of the step from cycle time t0 to t1 (t1 < t0: the cycle wrapped): the rate's
    // count with the carried fraction, written to spreadCount, plus the bursts in the step.
    uint32_t EmitOverTime(ParticleEmissionState& state, uint32_t& spreadCount, float t0, float t1,
                          float duration) const;
    // The particles for the distance the emitter moved in the step; 0 without touching the state when
    // the rate's scalar is 0.
    uint32_t EmitOverDistance(ParticleEmissionState& state, const Vector3f& emitterVelocity, float time, float step,
                              float duration) const;
    // The summed counts of the bursts in use whose time lies in [from, to).
    uint32_t EmitBursts(ParticleEmissionState& state, float from, float to) const;

    MinMaxCurve rateOverTime;
    MinMaxCurve rateOverDistance;
    float burstTime[kMaxBursts] = {};
    int32_t burstCount[kMaxBursts] = {};
    int32_t burstCountMax[kMaxBursts] = {};
    int32_t burstCountInUse = 0; // "m_BurstCount"
};
