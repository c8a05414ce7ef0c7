/*
 * Sets defaults for, bounds and serializes the start-value and emission modules, and runs the part
 * of a particle step that applies gravity. Transfer only moves values and upgrades old layouts;
 * CheckConsistency is the separate pass that brings them into range. InitialModule::Update adds
 * gravity to the stored velocities and zeroes the per-step velocity arrays, so it has to run
 * before modules that add to those arrays. Code here that writes a curve's scalar directly calls
 * PrepareCurves afterwards, so that the curve's prepared state matches the new scalar.
 */
#include "Runtime/Particles/Modules/ParticleModules.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <type_traits>

#include "Runtime/Core/Interfaces/IPhysics.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/ParticleStore.h"
#include "Runtime/Particles/ParticleSystemPlayState.h"
#include "Runtime/Particles/ParticleSystemSettings.h"
#include "Runtime/Particles/ParticleTransfer.h"

namespace
{
// Below the lower bound (or NaN) gives the lower bound, otherwise at most the upper bound.
float ParticleModuleClamp(float value, float lower, float upper)
{
    // The negated comparison is what catches NaN: value >= lower is false for it, so the lower
    // bound is returned. Written as value < lower, NaN would slip through to std::min.
    return !(value >= lower) ? lower : std::min(value, upper);
}

// Bounds only the scalar; the curve's mode and keys are left as they are. PrepareCurves must come
// after the write.
void ClampScalar(MinMaxCurve& curve, float lower, float upper)
{
    curve.scalar = ParticleModuleClamp(curve.scalar, lower, upper);
    curve.PrepareCurves();
}

// Shared by all systems in the process, and atomic so that concurrent updates still log the
// gravity warning once.
std::atomic<bool> s_GravityFallbackWarned{false};

// World-space particles take the vector unchanged; in the other modes it is brought into local
// space, because the stored velocities are local there too.
Vector3f IntoSimulationSpace(const ParticleSystemSettings& settings, const ParticleSystemPlayState& state,
                             const Vector3f& vector)
{
    return settings.moveWithTransform == kParticleWorldSpace ? vector : state.worldToLocal.MultiplyVector3(vector);
}
} // namespace

InitialModule::InitialModule()
{
    // Reset does not touch the random state, so it is seeded here, and a later Reset continues the
    // sequence instead of restarting it.
    SeedRandom4(random, 0);
    Reset();
}

void InitialModule::Reset()
{
    enabled = true;
    randomizeRotationDirection = 0.0f;
    inheritVelocity = 0.0f;
    maxNumParticles = 1000;
    size3D = false;
    rotation3D = false;
    // Assigning a fresh curve drops any old mode and keys before the constants are set. The three
    // size curves get no constant below and keep the default curve's own value.
    for (MinMaxCurve* curve : {&startLifetime, &startSpeed, &startSize, &startSizeY, &startSizeZ, &startRotationX,
                               &startRotationY, &startRotation, &gravityModifier})
        *curve = MinMaxCurve();
    gravityModifier.SetConstant(0.0f);
    startLifetime.SetConstant(5.0f);
    startSpeed.SetConstant(5.0f);
    startRotationX.SetConstant(0.0f);
    startRotationY.SetConstant(0.0f);
    startRotation.SetConstant(0.0f);
    startColor = MinMaxGradient();
    emitColorMultiplier = ColorRGBA32(255, 255, 255, 255);
    emitSizeMultiplier = Vector3f::one;
    emitRotationOffset = Vector3f::zero;
    emitAxisOfRotation = Vector3f::zero;
}

void InitialModule::CheckConsistency()
{
    ClampScalar(startLifetime, 0.05f, 100000.0f);
    ClampScalar(startSpeed, -100000.0f, 100000.0f);
    ClampScalar(startSize, 0.0f, 100000.0f);
    ClampScalar(startSizeY, 0.0f, 100000.0f);
    ClampScalar(startSizeZ, 0.0f, 100000.0f);
    ClampScalar(gravityModifier, -100000.0f, 100000.0f);
    // std::clamp suffices for an integer; the float fields go through ParticleModuleClamp because
    // they may hold NaN.
    maxNumParticles = std::clamp(maxNumParticles, 0, kMaxStoredParticles);
    randomizeRotationDirection = ParticleModuleClamp(randomizeRotationDirection, 0.0f, 1.0f);
}

template <class TransferFunction> void InitialModule::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(3);
    // Set before the read so that data without the flag leaves the module on.
    enabled = true;
    TransferEnabled(transfer);
    transfer.Transfer(startLifetime, "startLifetime");
    transfer.Transfer(startSpeed, "startSpeed");
    transfer.Transfer(startColor, "startColor");
    transfer.Transfer(startSize, "startSize");
    transfer.Transfer(startSizeY, "startSizeY");
    transfer.Transfer(startSizeZ, "startSizeZ");
    transfer.Transfer(startRotationX, "startRotationX");
    transfer.Transfer(startRotationY, "startRotationY");
    transfer.Transfer(startRotation, "startRotation");
    transfer.Transfer(randomizeRotationDirection, "randomizeRotationDirection");
    transfer.Transfer(maxNumParticles, "maxNumParticles");
    transfer.Transfer(size3D, "size3D");
    transfer.Transfer(rotation3D, "rotation3D");
    transfer.Align();
    // Only this reader meets older layouts, so the upgrade code is compiled for it alone. Version
    // 1 data passes through both checks below, version 2 data only through the second.
    if constexpr (std::is_same_v<TransferFunction, TypeTreeSafeReader>)
    {
        if (transfer.IsVersionAtMost(1))
            transfer.Transfer(inheritVelocity, "inheritVelocity");
        if (transfer.IsVersionAtMost(2))
        {
            // Once a plain factor; old data without one had no gravity.
            float modifier = 0.0f;
            transfer.Transfer(modifier, "gravityModifier");
            // The old factor becomes a constant curve: a stored 0.5 gives scalar 0.5 and so half
            // gravity for the whole cycle.
            gravityModifier.minMaxState = kMinMaxCurveConstant;
            gravityModifier.scalar = modifier;
            gravityModifier.PrepareCurves();
            // Leaves before the final transfer, which would read the same name again, this time as
            // a curve.
            return;
        }
    }
    transfer.Transfer(gravityModifier, "gravityModifier");
}
VANTO_PARTICLE_TRANSFER_KINDS(InitialModule);

Vector3f InitialModule::GetGravity() const
{
    // Avoids the physics lookup and the warning for systems that use no gravity.
    if (gravityModifier.scalar == 0.0f)
        return Vector3f::zero;
    if (IPhysics* physics = GetIPhysics())
        return physics->GetGravity();
    // exchange returns the previous value, so only the first caller sees false and logs.
    if (!s_GravityFallbackWarned.exchange(true))
        WarningString("The ParticleSystem uses a gravityModifier, but the Physics Module is stripped, so using a "
                      "default value  of 9.81m/sec/sec for gravity. Disable stripping in Player Settings to fix this.");
    return Vector3f(0.0f, -9.81f, 0.0f);
}

void InitialModule::Update(const ParticleSystemSettings& settings, const ParticleSystemPlayState& state,
                           ParticleStore& store, size_t first, size_t end, float dt, bool rotationModulesEnabled) const
{
    // A uniform step is the per-lane case with four equal lanes, so both overloads share one
    // implementation.
    const float steps[4] = {dt, dt, dt, dt};
    Update(settings, state, store, first, end, steps, rotationModulesEnabled);
}

void InitialModule::Update(const ParticleSystemSettings& settings, const ParticleSystemPlayState& state,
                           ParticleStore& store, size_t first, size_t end, const float laneSteps[4],
                           bool rotationModulesEnabled) const
{
    // Rounds the range up to whole groups: first 4 and end 10 give 6 particles, rounded to 8, so
    // groupEnd is 12 and slots 10 and 11 are written as padding. The arrays must reach that far.
    // The comparison keeps the unsigned subtraction from wrapping when the range is empty.
    const size_t groupEnd = first + RoundUpToGroup(end > first ? end - first : 0);
    const Vector3f gravity = GetGravity();
    // The modifier follows the system's cycle, not the particle's age: 2 seconds into a 5 second
    // cycle gives 0.4 for all particles.
    const float u = state.timeInCycle / settings.lengthInSec;
    Vector3f laneGravity[4];
    // These two modes blend per particle, so the factor cannot be folded into the lane vectors.
    // They hold gravity times step, and the factor is applied in the loop.
    if (gravityModifier.minMaxState == kMinMaxCurveTwoCurves || gravityModifier.minMaxState == kMinMaxCurveTwoConstants)
    {
        for (int lane = 0; lane < 4; ++lane)
            laneGravity[lane] = IntoSimulationSpace(settings, state, gravity * laneSteps[lane]);
        for (size_t i = first; i < groupEnd; ++i)
        {
            const Vector3f& step = laneGravity[(i - first) & 3];
            // The draw depends only on the particle's seed and the salt, so a particle keeps its
            // place between the two curves from step to step.
            const float k = gravityModifier.Evaluate(u, ParticleRandom01(store.randomSeed[i], kParticleGravitySalt));
            store.velocityX[i] += step.x * k;
            store.velocityY[i] += step.y * k;
            store.velocityZ[i] += step.z * k;
        }
    }
    else if (Dot(gravity, gravity) > 9.999999e-9f)
    {
        // Without a random blend one factor serves all particles, so it is evaluated once and
        // multiplied in before the transform. With gravity -9.81, a step of 0.02 and a factor of
        // 0.5, y changes by -0.0981.
        const float k = gravityModifier.Evaluate(u, 0.0f);
        for (int lane = 0; lane < 4; ++lane)
            laneGravity[lane] = IntoSimulationSpace(settings, state, gravity * (laneSteps[lane] * k));
        for (size_t i = first; i < groupEnd; ++i)
        {
            // The lane is the position within the group, counted from first: with first 8,
            // particle 13 uses lane 1.
            const Vector3f& step = laneGravity[(i - first) & 3];
            store.velocityX[i] += step.x;
            store.velocityY[i] += step.y;
            store.velocityZ[i] += step.z;
        }
    }
    // Cleared even when gravity is zero, since these hold one step's contributions and would
    // otherwise build up over steps.
    std::fill(store.animatedVelocityX.data() + first, store.animatedVelocityX.data() + groupEnd, 0.0f);
    std::fill(store.animatedVelocityY.data() + first, store.animatedVelocityY.data() + groupEnd, 0.0f);
    std::fill(store.animatedVelocityZ.data() + first, store.animatedVelocityZ.data() + groupEnd, 0.0f);
    // The rotation modules add to these arrays, so last step's sum must go first. When none of
    // them runs, the stored angular velocities are kept.
    if (rotationModulesEnabled && store.hasAngularVelocity)
    {
        std::fill(store.angularVelocityZ.data() + first, store.angularVelocityZ.data() + groupEnd, 0.0f);
        if (store.hasRotation3D)
        {
            std::fill(store.angularVelocityX.data() + first, store.angularVelocityX.data() + groupEnd, 0.0f);
            std::fill(store.angularVelocityY.data() + first, store.angularVelocityY.data() + groupEnd, 0.0f);
        }
    }
}

EmissionModule::EmissionModule()
{
    Reset();
}

void EmissionModule::Reset()
{
    enabled = true;
    rateOverTime.scalar = 10.0f;
    rateOverTime.PrepareCurves();
    rateOverDistance.scalar = 0.0f;
    rateOverDistance.PrepareCurves();
    burstCountInUse = 0;
    // All four slots get usable values although none is in use, so raising the count later exposes
    // a burst of 30 at time 0.
    for (int i = 0; i < kMaxBursts; ++i)
    {
        burstTime[i] = 0.0f;
        burstCount[i] = 30;
        burstCountMax[i] = 30;
    }
}

void EmissionModule::CheckConsistency()
{
    rateOverTime.scalar = std::max(rateOverTime.scalar, 0.0f);
    rateOverTime.PrepareCurves();
    rateOverDistance.scalar = std::max(rateOverDistance.scalar, 0.0f);
    rateOverDistance.PrepareCurves();
    // A count from a file or a binding outside 0 .. 4 would index past the four slots.
    burstCountInUse = std::clamp(burstCountInUse, 0, kMaxBursts);
    for (int i = 0; i < burstCountInUse; ++i)
    {
        // Negated so that NaN becomes 0 as well as negative times.
        if (!(burstTime[i] > 0.0f))
            burstTime[i] = 0.0f;
        burstCount[i] = std::clamp(burstCount[i], 0, InitialModule::kMaxStoredParticles);
        // Must follow the clamp of the minimum, which is the lower bound here: a count of 50 with
        // a maximum of 30 gives a maximum of 50.
        burstCountMax[i] = std::clamp(burstCountMax[i], burstCount[i], InitialModule::kMaxStoredParticles);
    }
}

template <class TransferFunction> void EmissionModule::Transfer(TransferFunction& transfer)
{
    static const char* const kCountNames[kMaxBursts] = {"cnt0", "cnt1", "cnt2", "cnt3"};
    static const char* const kCountMaxNames[kMaxBursts] = {"cntmax0", "cntmax1", "cntmax2", "cntmax3"};
    static const char* const kTimeNames[kMaxBursts] = {"time0", "time1", "time2", "time3"};
    transfer.SetVersion(3);
    TransferEnabled(transfer);
    transfer.Transfer(rateOverTime, "rateOverTime");
    transfer.Transfer(rateOverDistance, "rateOverDistance");
    // All four slots are transferred whatever the count in use, one field at a time across the
    // slots, so the layout has a fixed size.
    for (int i = 0; i < kMaxBursts; ++i)
        transfer.Transfer(burstCount[i], kCountNames[i]);
    for (int i = 0; i < kMaxBursts; ++i)
        transfer.Transfer(burstCountMax[i], kCountMaxNames[i]);
    for (int i = 0; i < kMaxBursts; ++i)
        transfer.Transfer(burstTime[i], kTimeNames[i]);
    transfer.Transfer(burstCountInUse, "m_BurstCount");
    transfer.Align();
    if constexpr (std::is_same_v<TransferFunction, TypeTreeSafeReader>)
    {
        // Once one rate, by time or by distance as its type said.
        if (transfer.IsVersionAtMost(2))
        {
            int32_t type = 0;
            transfer.Transfer(type, "m_Type");
            // The single old rate goes to the curve its type selects and the other is zeroed. Type
            // 1 with rate 3 gives 3 over distance, 0 over time and no bursts.
            MinMaxCurve& kept = type != 0 ? rateOverDistance : rateOverTime;
            MinMaxCurve& cleared = type != 0 ? rateOverTime : rateOverDistance;
            transfer.Transfer(kept, "rate");
            cleared.scalar = 0.0f;
            cleared.PrepareCurves();
            if (type != 0)
                burstCountInUse = 0;
        }
        // Before maximum counts a burst emitted exactly its count.
        if (transfer.IsVersionAtMost(1))
            for (int i = 0; i < kMaxBursts; ++i)
                burstCountMax[i] = burstCount[i];
    }
}
VANTO_PARTICLE_TRANSFER_KINDS(EmissionModule);
