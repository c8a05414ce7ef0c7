/*
 * Ties the particle system to the engine by two separate routes. The static registrar hands over
 * RegisterModuleCallbacks, which hooks up Initialize and Cleanup; these create and destroy the one
 * instance behind the global interface slot. The player-loop hooks are installed and removed by
 * their own pair of functions, which Initialize and Cleanup do not call.
 */
#include "Runtime/Particles/ParticlesModule.h"

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Init/StaticModules.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Player/PlayerLoop.h"

namespace
{
ParticlesModule* s_ParticlesModule = nullptr;

void ParticlesRegistered() {}

void ParticleSystemsUpdate()
{
    ParticleSystem::BeginUpdateAll();
}

void ParticleSystemsEndUpdate()
{
    ParticleSystem::EndUpdateAll();
}

const StaticModuleRegistrar s_ParticlesModuleRegistrar(&ParticlesModule::RegisterModuleCallbacks, 0);
} // namespace

void ParticlesModule::SyncJobs()
{
    ParticleSystem::SyncJobs(true);
}

void ParticlesModule::RegisterModuleCallbacks()
{
    GlobalCallbackRegistry& callbacks = GetGlobalCallbacks();
    callbacks.initialized.Register(&ParticlesModule::Initialize);
    callbacks.registered.Register(&ParticlesRegistered);
    callbacks.cleanup.Register(&ParticlesModule::Cleanup);
}

void ParticlesModule::Initialize()
{
    // A repeated call keeps the existing instance instead of leaking it.
    if (s_ParticlesModule != nullptr)
        return;
    s_ParticlesModule = VANTO_NEW(ParticlesModule, kMemParticles)();
    SetIParticleSystem(s_ParticlesModule);
}

void ParticlesModule::Cleanup()
{
    // Clears the slot before the delete, so it never points at a freed module, and leaves another
    // implementation installed there alone.
    if (GetIParticleSystem() == s_ParticlesModule)
        SetIParticleSystem(nullptr);
    VantoDelete(s_ParticlesModule, kMemParticles);
    s_ParticlesModule = nullptr;
}

void InstallParticleLoopSlots()
{
    PlayerLoopSlots& slots = GetPlayerLoopSlots();
    slots.frame[kParticleSystemsUpdate] = &ParticleSystemsUpdate;
    slots.frame[kParticleSystemsEndUpdate] = &ParticleSystemsEndUpdate;
}

void RemoveParticleLoopSlots()
{
    PlayerLoopSlots& slots = GetPlayerLoopSlots();
    // Removes a hook only while it is still this one; a replacement stays.
    if (slots.frame[kParticleSystemsUpdate] == &ParticleSystemsUpdate)
        slots.frame[kParticleSystemsUpdate] = nullptr;
    if (slots.frame[kParticleSystemsEndUpdate] == &ParticleSystemsEndUpdate)
        slots.frame[kParticleSystemsEndUpdate] = nullptr;
}
