/*
 * Starts, stops and clears a particle system and tells whether it is still alive. Stop marks the
 * next Play as a fresh start, and only then does Play reseed and reset the clock; otherwise it
 * resumes from the state as it stands. A system stopped with particles or recorded batches left
 * keeps its play state until it is cleared. While a system is culled, its life is judged from
 * stored times instead of its particles.
 */
#include <algorithm>

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Time/TimeManager.h"

double CurrentParticleTime()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetCurTime() : 0.0;
}

void ParticleSystem::Play(bool allowPrewarm)
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    ParticleSystemPlayState& state = *m_PlayState;
    // A sub-emitter is only marked and registered here: no seed is drawn, no delay evaluated and
    // no clock reset.
    if (state.isSubEmitter)
    {
        if (state.playState != kParticlePlaying)
        {
            state.playState = kParticlePlaying;
            state.needsRestart = true;
            AddToRegistry();
        }
        return;
    }
    if (state.needsRestart)
    {
        ParticleSystemSettings& settings = *m_Settings;
        // Drawn before anything else, since the start delay and the emission generator below are
        // both seeded from it.
        if (settings.autoRandomSeed)
            settings.randomSeed = DrawRandomSeed();
        state.playState = kParticlePlaying;
        // A prewarmed start fills the steady state instead of waiting out a delay.
        if (settings.prewarm && allowPrewarm)
            Prewarm();
        else
        {
            // A throwaway generator on the system's seed, so that a fixed seed gives the same
            // delay at each start.
            Rand delayRandom;
            SeedRandom(delayRandom, settings.randomSeed);
            state.startDelayRemaining = settings.startDelay.Evaluate(0.0f, delayRandom.GetFloat());
        }
        state.timeInCycle = 0.0f;
        state.loopCount = 0;
        state.needsFullSimulation = false;
        state.keepRotation3D = false;
        state.keepSize3D = false;
        state.proceduralCapable = IsProceduralCapable();
        state.pendingTime = 0.0f;
        state.emissionState = ParticleEmissionState();
        SeedRandom(state.emissionState.random, settings.randomSeed);
        ResetModules();
        state.needsRestart = false;
    }
    state.playState = kParticlePlaying;
    state.emissionStopped = false;
    state.firstUpdate = true;
    if (state.culled && state.proceduralCapable && !state.needsFullSimulation)
    {
        UpdateTransformState();
        Cull();
        UpdateRendererBounds();
    }
    else
        AddToRegistry();
}

void ParticleSystem::Stop(int32_t behavior)
{
    m_PlayState->needsRestart = true;
    m_PlayState->emissionStopped = true;
    m_PlayState->stopTime = CurrentParticleTime();
    // Recorded batches are particles too: a restart made in closed form stops at its length with them.
    if (behavior == kParticleStopEmitting && (GetParticleCount() > 0 || !m_PlayState->proceduralBatches.empty()))
        return;
    StopAndClear();
}

void ParticleSystem::StopAndClear()
{
    ClearParticles();
    // Reached without a Stop before it, a clear removes the particles but leaves the play state
    // alone.
    if (m_PlayState->emissionStopped)
        m_PlayState->playState = kParticleStopped;
    ComputeBounds();
}

void ParticleSystem::ClearParticles()
{
    ParticleStore& store = GetStore();
    store.Resize(0);
    for (auto* list : {&store.triggerInside, &store.triggerOutside, &store.triggerEnter, &store.triggerExit})
        list->clear();
    store.auxiliaryBits.Clear();
    m_LightsModule.ReleaseAllLights();
    // Left in place, the batches would let SimulateProcedural bring the cleared particles back.
    m_PlayState->proceduralBatches.clear();
    m_PlayState->cullTime = 0.0;
    m_PlayState->stopTime = 0.0;
}

// Judges by elapsed time alone. Culled at 10 with the clock at 2, length 5 and lifetime 3, a
// system that does not loop is alive until now passes 16, where 16 - 10 + 2 reaches 5 + 3. A
// looping one ends only once emission has stopped for longer than a lifetime.
bool ParticleSystem::IsAliveByTime(double now) const
{
    const ParticleSystemSettings& settings = *m_Settings;
    const ParticleSystemPlayState& state = *m_PlayState;
    const double lifetime = GetInitialModule().startLifetime.scalar;
    if (!settings.looping && now - state.cullTime + state.timeInCycle > settings.lengthInSec + lifetime)
        return false;
    return !(state.emissionStopped && now - state.stopTime > lifetime);
}

bool ParticleSystem::IsAlive() const
{
    if (m_PlayState->culled && !IsAliveByTime(CurrentParticleTime()))
        return false;
    return m_PlayState->playState != kParticleStopped || GetParticleCount() > 0;
}

bool ParticleSystem::IsPlayingConsideringCulling() const
{
    if (m_PlayState->playState != kParticlePlaying)
        return false;
    return !m_PlayState->culled || IsAliveByTime(CurrentParticleTime());
}

size_t ParticleSystem::GetParticles(ParticleRecord* records, size_t count)
{
    ParticleStore& store = GetStore();
    const size_t n = std::min(count, store.GetCount());
    store.EnsureRotationAxis();
    store.EnsureEmitAccumulators(2);
    store.CopyParticlesOut(records, n, 0);
    return n;
}
