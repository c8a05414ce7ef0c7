#include <algorithm>
#include <cmath>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Time/TimeManager.h"

namespace
{
constexpr float kDefaultFixedStep = 0.02f;
// The longest window a restart or prewarm simulates: particles older than this are left out. Past its first
// ten seconds a window is walked in one-second steps, so this bounds a restart to about 1,300 steps however
// long the stored lifetime is, and loading a scene never hangs on a prewarm.
constexpr float kMaxRestartWindow = 1000.0f;
} // namespace

void ParticleSystem::Simulate(int32_t flags, float t)
{
    ParticleSystemPlayState& state = *m_PlayState;
    const int32_t fixedStep = flags & kParticleUseFixedStep;
    if ((flags & kParticleSimulateRestart) == 0)
    {
        state.playState = kParticlePlaying;
        Step(fixedStep, t);
        state.playState = kParticlePaused;
        state.needsRestart = false;
        state.emissionStopped = false;
        RemoveFromRegistry();
        return;
    }
    ResetModules();
    Stop(kParticleStopEmittingAndClear);
    Play(false);
    const bool useWindow = t == 0.0f || !m_Settings->looping;
    float a = 0.0f;
    if (useWindow)
    {
        a = t;
        if (state.timeInCycle == 0.0f)
            a = ConsumeStartDelay(state.startDelayRemaining, a);
    }
    float simTime = 0.0f;
    if (!PlanRestart(simTime, a))
    {
        Stop(kParticleStopEmittingAndClear);
        return;
    }
    // The window is made in closed form where the modules allow it.
    const bool procedural = state.proceduralCapable && !state.needsFullSimulation;
    Step(fixedStep | (procedural ? kParticleProcedural : 0), simTime);
    if (!useWindow)
        Step(fixedStep, t);
    state.playState = kParticlePaused;
    state.needsRestart = false;
    state.emissionStopped = false;
    RemoveFromRegistry();
}

bool ParticleSystem::PlanRestart(float& simTime, float t)
{
    const ParticleSystemSettings& settings = *m_Settings;
    ParticleSystemPlayState& state = *m_PlayState;
    const TimeManager* time = GetTimeManagerPtr();
    const float F = time != nullptr ? time->GetFixedDeltaTime() : kDefaultFixedStep;
    float lifetimeLow = 0.0f;
    float L = 0.0f;
    GetInitialModule().startLifetime.FindMinMax(lifetimeLow, L);
    const float D = settings.lengthInSec;
    if (!settings.looping && L + D < t)
        return false;
    // Sub-emitters' particles outlive their parents by their own lifetimes.
    const float S = m_SubModule.enabled ? MaxSubEmitterLifetime(L) : 0.0f;
    const float W = std::min(std::max(S, L), kMaxRestartWindow);
    const float r = std::fmod(t, F);
    float start = t - W - r;
    simTime = W + r;
    if (!settings.prewarm)
    {
        start = std::max(start, 0.0f);
        simTime = std::min(simTime, t);
    }
    simTime /= std::max(settings.simulationSpeed, 0.001f);
    float m = start >= 0.0f ? start : start + D * std::ceil(-start / D);
    state.timeInCycle = std::fmod(m, D);

    ParticleEmissionState replay;
    SeedRandom(replay.random, settings.randomSeed);
    const float T = std::fabs(start) + m;
    if (!(T + F > T) || m + F == m || m + F < m)
    {
        ErrorStringObject("Precision issue while prewarming particle system - 'Duration' or 'Start Lifetime' is likely "
                          "a too large value.",
                          GetInstanceID());
        return false;
    }
    // The emission before the window only decides the carried fraction: it is counted, not emitted.
    if (T > m + 0.0001f)
    {
        float v = m;
        do
        {
            v = m + F;
            if (m_EmissionModule.enabled)
            {
                m_EmissionModule.EmitOverDistance(replay, state.emitterVelocity, std::fmod(v, D), F, D);
                uint32_t spread = 0;
                m_EmissionModule.EmitOverTime(replay, spread, std::fmod(m, D), std::fmod(v, D), D);
            }
            m = v;
        } while (v + 0.0001f < T);
    }
    const float u = replay.accumulator;
    state.emissionState.accumulator = (start < 0.0f ? 1.0f - u : u) + 0.0001f;
    return true;
}

void ParticleSystem::Prewarm()
{
    if (m_Settings->prewarm && m_Settings->looping)
        Simulate(kParticleSimulateRestart | kParticleUseFixedStep, 0.0f);
}
