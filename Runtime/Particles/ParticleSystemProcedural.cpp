/*
 * Records emission steps as batches and later turns them into particles without stepping through
 * the time between. FastForwardEmission stores a step's count, timing and seed within the particle
 * limit. SimulateProcedural remakes the particles from those batches, places them, moves each by
 * its own age in one go, lets the enabled modules add their part and then removes the dead. The
 * batches stay in the play state afterwards, so the pass can be repeated.
 */
#include <algorithm>

#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/ParticleSystem.h"

void ParticleSystem::FastForwardEmission(uint32_t spreadCount, uint32_t count, float cycleTime, float step)
{
    ParticleSystemPlayState& state = *m_PlayState;
    int64_t recorded = 0;
    for (const ParticleEmissionBatch& batch : state.proceduralBatches)
        recorded += batch.count;
    const int64_t limit = std::max(GetInitialModule().maxNumParticles, 0);
    // What is already recorded counts against the limit: with a limit of 100, 80 recorded and 50
    // asked for, the new batch gets 20.
    const int64_t total = std::min(limit, static_cast<int64_t>(count) + recorded);
    if (total <= recorded)
        return;
    ParticleEmissionBatch batch;
    batch.time = cycleTime;
    // The carried fraction shifts the whole row: with offset 0.25 and spacing 0.1, particle 2 is
    // older by 0.1 * 2.25 = 0.225.
    batch.spacingOffset = state.emissionState.accumulator;
    batch.spacing = state.emissionState.spacing * step;
    batch.count = static_cast<int32_t>(total - recorded);
    batch.spacedCount = spreadCount;
    // Each batch keeps its own seed: remaking it gives the same particles every time.
    batch.seed = state.emissionState.random.Get();
    state.proceduralBatches.push_back(batch);
}

void ParticleSystem::SimulateProcedural()
{
    ParticleSystemPlayState& state = *m_PlayState;
    const ParticleSystemSettings& settings = *m_Settings;
    dynamic_array<ParticleEmissionBatch>& batches = state.proceduralBatches;
    if (batches.empty())
        return;
    InitialModule& initial = GetInitialModule();
    Vector3f gravity = initial.GetGravity() * initial.gravityModifier.scalar;
    // Particles simulated in any space but the world's need gravity turned into the emitter's
    // axes.
    if (settings.moveWithTransform != kParticleWorldSpace)
        gravity = state.worldToLocal.MultiplyVector3(gravity);

    ParticleStore& store = GetStore();
    size_t total = 0;
    for (const ParticleEmissionBatch& batch : batches)
        total += static_cast<size_t>(std::max(batch.count, 0));
    // A group written at an index that is not a multiple of four reaches three lanes past the total.
    store.Resize(total + 4);
    dynamic_array<float> cycleTimes(kMemTempAlloc);
    cycleTimes.resize_uninitialized(total + 4);
    size_t counter = 0;
    for (size_t b = 0; b < batches.size();)
    {
        const size_t first = counter;
        SeedRandom4(initial.random, batches[b].seed);
        initial.StartBatch(settings, store, Matrix4x4f::identity, state.emitterVelocity, batches[b], counter);
        if (counter == first)
        {
            // A batch that made nothing gives its place to the last one, so b stays put and the
            // swapped batch is handled next.
            batches[b] = batches.back();
            batches.pop_back();
            continue;
        }
        // Kept per particle because the speed curve below is read at the time of birth, not at the
        // present clock.
        std::fill(cycleTimes.begin() + first, cycleTimes.begin() + counter, batches[b].time);
        ++b;
    }
    // Cuts off the four spare lanes and any room the batches did not fill, before the modules see
    // the store.
    store.Resize(counter);
    if (m_ShapeModule.enabled)
        m_ShapeModule.Start(state, store, Matrix4x4f::identity, 0, store.hasRotationAxis);

    // Moved in closed form under gravity from the direction and speed of their birth.
    const MinMaxCurve& startSpeed = initial.startSpeed;
    MinMaxCurve::EvaluationCache speedCache;
    for (size_t i = 0; i < counter; ++i)
    {
        const float u = cycleTimes[i] / settings.lengthInSec;
        const float speed =
            startSpeed.Evaluate(u, ParticleRandom01(store.randomSeed[i], kParticleStartSpeedSalt), speedCache);
        // Age is a percentage of life and the rate is one over the lifetime: age 50 at rate 0.25
        // gives 0.5 / 0.25 = 2 seconds lived.
        const float t = store.age[i] * 0.01f / store.lifetimeRate[i];
        // Until this loop overwrites them, the velocity arrays hold the direction of birth.
        const Vector3f direction(store.velocityX[i], store.velocityY[i], store.velocityZ[i]);
        const Vector3f moved = gravity * (0.5f * t * t) + direction * (speed * t);
        const Vector3f velocity = gravity * t + direction * speed;
        store.positionX[i] += moved.x;
        store.positionY[i] += moved.y;
        store.positionZ[i] += moved.z;
        store.velocityX[i] = velocity.x;
        store.velocityY[i] = velocity.y;
        store.velocityZ[i] = velocity.z;
    }
    if (m_ForceModule.enabled)
        m_ForceModule.IntegrateOnEmit(settings, state, store);
    if (m_VelocityModule.enabled)
        m_VelocityModule.UpdateProcedural(settings, state, store);
    if (GetRotationModule().enabled)
        GetRotationModule().Integrate(store, initial.randomizeRotationDirection);
    // Removal comes last: done before the loop, it could part particle i from its entry in
    // cycleTimes.
    KillDeadParticles(0, nullptr, false);
}
