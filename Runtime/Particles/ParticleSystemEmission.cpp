/*
 * Gives birth to particles and brings each to the state it should have at the end of the step.
 * Emit reserves a block of slots, InitializeNewParticles fills it and reports how many survive,
 * and the store is then compacted around them. Within the block, start values and shape come
 * first, the start speed scales the velocities they set, and only then are particles aged and
 * moved over their share of the step.
 */
#include <algorithm>

#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/ParticleSystem.h"

void ParticleSystem::Emit(uint32_t spreadCount, uint32_t count, float cycleTime, float step, float pendingSteps)
{
    if (count == 0)
        return;
    size_t request = count;
    size_t oldCount = 0;
    // ReserveParticles can change the request, so the code below works with request rather than
    // count and handles zero.
    const size_t first = ReserveParticles(request, oldCount);
    const bool local = m_Settings->moveWithTransform == kParticleLocalSpace;
    // Local-space particles live in the emitter's own frame and need no conversion.
    const Matrix4x4f& emitter = local ? Matrix4x4f::identity : m_PlayState->emitterToSimulation;
    const ParticleSystemPlayState& state = *m_PlayState;
    const ParticleEmitterMotion motion{state.emissionState.spacing, state.emissionState.accumulator,
                                       state.emitterVelocity, m_Settings->moveWithTransform == kParticleWorldSpace};
    const size_t emitted = request == 0 ? 0
                                        : InitializeNewParticles(first, request, spreadCount, cycleTime, step,
                                                                 pendingSteps, emitter, motion);
    CompactEmitted(GetStore(), first, oldCount, emitted);
}

// Returns the number of live particles, which then fill the slots from first onwards without gaps.
// The first spreadCount of them are spread over the step; the rest are born at its end.
size_t ParticleSystem::InitializeNewParticles(size_t first, size_t count, uint32_t spreadCount, float cycleTime,
                                              float step, float pendingSteps, const Matrix4x4f& emitter,
                                              const ParticleEmitterMotion& motion)
{
    ParticleStore& store = GetStore();
    ParticleSystemSettings& settings = *m_Settings;
    ParticleSystemPlayState& state = *m_PlayState;
    GetInitialModule().Start(settings, store, emitter, first, cycleTime);
    if (m_LightsModule.enabled)
        m_LightsModule.SelectLightParticles(store, first, count);
    if (m_ShapeModule.enabled)
        m_ShapeModule.Start(state, store, emitter, first, store.hasRotationAxis);
    const size_t end = first + count;
    ApplyStartSpeed(first, end, motion.velocity, cycleTime, motion.inheritInWorld);

    // Each spread particle was born a fraction of the step ago: it is aged and moved over that part,
    // and placed back along the emitter's path in world space.
    const float spacing = motion.spacing;
    const float phase = motion.phase;
    const Vector3f emitterVelocity = motion.inheritInWorld ? motion.velocity : Vector3f::zero;
    const bool rotationModules = GetRotationModule().enabled || GetRotationBySpeedModule().enabled;
    // Work goes in whole groups of four, so up to three lanes past count are written too. The
    // store must have room for them, and they are not counted as live.
    for (size_t group = first; group < end; group += 4)
    {
        float fraction[4];
        float laneSteps[4];
        for (size_t lane = 0; lane < 4; ++lane)
        {
            const size_t k = group - first + lane;
            // With a spacing of 0.25 and a phase of 0.5, the first two particles get 0.125 and
            // 0.375 of the step; the clamp keeps births within it.
            fraction[lane] = k < spreadCount ? std::clamp(spacing * (phase + static_cast<float>(k)), 0.0f, 1.0f) : 0.0f;
            laneSteps[lane] = step * fraction[lane];
        }
        GetInitialModule().Update(settings, state, store, group, group + 4, laneSteps, rotationModules);
        UpdateModules(group, group + 4, laneSteps);
        for (size_t lane = 0; lane < 4; ++lane)
        {
            const size_t i = group + lane;
            const float t = laneSteps[lane];
            // Age runs from 0 to 100 over a lifetime: a rate of 0.5 and 0.02 seconds add 1.
            store.age[i] += t * 100.0f * store.lifetimeRate[i];
            // Whole steps still pending count as well: a step of 0.02, 2 pending steps and a
            // fraction of 0.25 give 0.045 seconds, or 0.45 units at an emitter speed of 10.
            // Outside world space the emitter velocity is zero and nothing is shifted.
            const float back = step * (pendingSteps + fraction[lane]);
            store.positionX[i] += (store.velocityX[i] + store.animatedVelocityX[i]) * t - emitterVelocity.x * back;
            store.positionY[i] += (store.velocityY[i] + store.animatedVelocityY[i]) * t - emitterVelocity.y * back;
            store.positionZ[i] += (store.velocityZ[i] + store.animatedVelocityZ[i]) * t - emitterVelocity.z * back;
            if (store.hasAngularVelocity)
            {
                store.rotationZ[i] += store.angularVelocityZ[i] * t;
                if (store.hasRotation3D)
                {
                    store.rotationX[i] += store.angularVelocityX[i] * t;
                    store.rotationY[i] += store.angularVelocityY[i] * t;
                }
            }
        }
    }

    // Particles born dead (a lifetime shorter than their part of the step) are dropped.
    size_t live = count;
    // The last live particle fills the hole, so order is not kept. The index stays where it is,
    // because the particle moved in has yet to be tested.
    for (size_t k = 0; k < live;)
    {
        if (store.age[first + k] > 100.0f)
        {
            --live;
            if (k != live)
                store.MoveParticle(first + k, first + live);
            continue;
        }
        ++k;
    }
    return live;
}

// Multiplies the velocities already in the store, so it must run once per particle, after the
// initial and shape modules have set them.
void ParticleSystem::ApplyStartSpeed(size_t first, size_t end, const Vector3f& emitterVelocity, float cycleTime,
                                     bool worldSpace)
{
    ParticleStore& store = GetStore();
    const float u = cycleTime / m_Settings->lengthInSec;
    const MinMaxCurve& startSpeed = GetInitialModule().startSpeed;
    MinMaxCurve::EvaluationCache speedCache;
    for (size_t i = first; i < end; ++i)
    {
        // The particle's own seed picks the value between the curve's limits, and the salt keeps
        // this draw apart from the one for inherited velocity.
        const float speed =
            startSpeed.Evaluate(u, ParticleRandom01(store.randomSeed[i], kParticleStartSpeedSalt), speedCache);
        store.velocityX[i] *= speed;
        store.velocityY[i] *= speed;
        store.velocityZ[i] *= speed;
    }
    const InheritVelocityModule& inherit = m_InheritVelocityModule;
    // Any mode but Current is taken as Initial.
    if (!worldSpace || !inherit.enabled || inherit.mode == InheritVelocityModule::kModeCurrent)
        return;
    const int16_t curveState = inherit.curve.minMaxState;
    // A constant share is settled at birth and added once: an emitter speed of 10 and a factor of
    // 0.5 add 5.
    if (curveState == kMinMaxCurveConstant || curveState == kMinMaxCurveTwoConstants)
    {
        for (size_t i = first; i < end; ++i)
        {
            const float k =
                inherit.curve.Evaluate(u, ParticleRandom01(store.randomSeed[i], kParticleInheritVelocitySalt));
            store.velocityX[i] += emitterVelocity.x * k;
            store.velocityY[i] += emitterVelocity.y * k;
            store.velocityZ[i] += emitterVelocity.z * k;
        }
    }
    else if (store.hasInheritedVelocity)
        for (size_t i = first; i < end; ++i)
        {
            // For the other curve kinds the emitter's velocity at birth is only recorded per
            // particle; the velocity itself is not changed here.
            store.inheritedVelocityX[i] = emitterVelocity.x;
            store.inheritedVelocityY[i] = emitterVelocity.y;
            store.inheritedVelocityZ[i] = emitterVelocity.z;
        }
}
