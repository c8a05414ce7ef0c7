// The natives of VantoEngine.ParticleSystem, which wait for the frame's particle jobs first, and of its particle
// record.
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/ScriptingExceptions.h"

namespace
{
ParticleSystem* ParticleSelf(ScriptingObject* self)
{
    ParticleSystem::SyncJobs(true);
    return RequireNativeObject<ParticleSystem>(self);
}

int32_t ParticleSystem_get_maxParticles(ScriptingObject* self)
{
    return ParticleSelf(self)->GetInitialModule().maxNumParticles;
}

int32_t ParticleSystem_get_simulationSpace(ScriptingObject* self)
{
    return ParticleSelf(self)->GetSettings().moveWithTransform;
}

int32_t ParticleSystem_get_scalingMode(ScriptingObject* self)
{
    return ParticleSelf(self)->GetSettings().scalingMode;
}

void ParticleSystem_set_scalingMode(ScriptingObject* self, int32_t mode)
{
    ParticleSystem* system = ParticleSelf(self);
    system->GetSettings().scalingMode = mode;
    system->GetPlayState().transformDirty = true;
}

int32_t ParticleSystem_GetParticles(ScriptingObject* self, ScriptingArray* particles)
{
    ParticleSystem* system = ParticleSelf(self);
    // No array holds no particles: nothing is copied.
    const size_t length = particles != nullptr ? GetScriptingArrayLength(particles) : 0;
    auto* records = static_cast<ParticleRecord*>(
        length != 0 ? GetScriptingArrayElementPtr(particles, 0, sizeof(ParticleRecord)) : nullptr);
    return static_cast<int32_t>(system->GetParticles(records, length));
}

// Play, stop and the alive query are steps of the API's walk over child systems: answering true ends
// the walk, so only the alive query may.
bool ParticleSystem_Internal_Play(ScriptingObject* self)
{
    ParticleSelf(self)->Play(true);
    return false;
}

bool ParticleSystem_Internal_Stop(ScriptingObject* self, int32_t behavior)
{
    ParticleSelf(self)->Stop(behavior);
    return false;
}

bool ParticleSystem_Internal_Simulate(ScriptingObject* self, float t, bool restart, bool fixedTimeStep)
{
    ParticleSelf(self)->Simulate((restart ? kParticleSimulateRestart : 0) | (fixedTimeStep ? kParticleUseFixedStep : 0),
                                 t);
    return false;
}

bool ParticleSystem_Internal_IsAlive(ScriptingObject* self)
{
    return ParticleSelf(self)->IsAlive();
}

const InternalCallEntry kParticleSystemCalls[] = {
    {"get_maxParticles", reinterpret_cast<const void*>(&ParticleSystem_get_maxParticles)},
    {"get_simulationSpace", reinterpret_cast<const void*>(&ParticleSystem_get_simulationSpace)},
    {"get_scalingMode", reinterpret_cast<const void*>(&ParticleSystem_get_scalingMode)},
    {"set_scalingMode", reinterpret_cast<const void*>(&ParticleSystem_set_scalingMode)},
    {"GetParticles", reinterpret_cast<const void*>(&ParticleSystem_GetParticles)},
    {"Internal_Play", reinterpret_cast<const void*>(&ParticleSystem_Internal_Play)},
    {"Internal_Stop", reinterpret_cast<const void*>(&ParticleSystem_Internal_Stop)},
    {"Internal_Simulate", reinterpret_cast<const void*>(&ParticleSystem_Internal_Simulate)},
    {"Internal_IsAlive", reinterpret_cast<const void*>(&ParticleSystem_Internal_IsAlive)},
};
const InternalCallRegistrar s_ParticleSystemCalls("VantoEngine.ParticleSystem", kParticleSystemCalls);

// A script's particle record seen through the system's colour and size modules, as it is drawn.
// They read module settings, not the particles the jobs write, so they do not wait for the jobs.
float Particle_GetCurrentSize(ScriptingObject* self, const ParticleRecord* particle)
{
    ParticleSystem* system = RequireNativeObject<ParticleSystem>(self);
    if (particle == nullptr)
        RaiseArgumentNullException("particle");
    float size = 0.0f;
    EvaluateParticleSizes(system->GetSizeModule(), system->GetSizeBySpeedModule(), UnpackParticle(*particle), false,
                          &size);
    return size;
}

void Particle_INTERNAL_CALL_GetCurrentColor(ScriptingObject* self, const ParticleRecord* particle, ColorRGBA32* color)
{
    ParticleSystem* system = RequireNativeObject<ParticleSystem>(self);
    if (particle == nullptr || color == nullptr)
        RaiseArgumentNullException(particle == nullptr ? "particle" : "color");
    *color =
        EvaluateParticleColor(system->GetColorModule(), system->GetColorBySpeedModule(), UnpackParticle(*particle));
}

const InternalCallEntry kParticleCalls[] = {
    {"GetCurrentSize", reinterpret_cast<const void*>(&Particle_GetCurrentSize)},
    {"INTERNAL_CALL_GetCurrentColor", reinterpret_cast<const void*>(&Particle_INTERNAL_CALL_GetCurrentColor)},
};
const InternalCallRegistrar s_ParticleCalls("VantoEngine.ParticleSystem/Particle", kParticleCalls);
} // namespace
