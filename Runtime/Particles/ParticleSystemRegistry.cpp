/*
 * Creates, hands out and destroys the single registry of particle systems. Teardown follows a
 * fixed order: wait for the jobs, unlink the systems, free the registry.
 */
#include "Runtime/Particles/ParticleSystemRegistry.h"

#include <ctime>

#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Particles/ParticleSystem.h"

namespace
{
ParticleSystemRegistry* s_ParticleSystemRegistry = nullptr;
}

ParticleSystemRegistry::ParticleSystemRegistry() : systems(kMemDynamicArray), finishing(kMemDynamicArray)
{
    systems.reserve(32);
    // The clock counts whole seconds, so runs started in different seconds draw different seeds.
    SeedRandom(seedGenerator, static_cast<uint32_t>(std::time(nullptr)));
}

ParticleJobList::ParticleJobList() : systems(kMemDynamicArray), jobEnds(kMemDynamicArray) {}

void ParticleJobList::Clear()
{
    systems.clear();
    jobEnds.clear();
}

ParticleSystemRegistry* GetParticleSystemRegistry()
{
    return s_ParticleSystemRegistry;
}

void CreateParticleSystemRegistry()
{
    // A repeated call keeps the existing registry and the systems in it.
    if (s_ParticleSystemRegistry == nullptr)
        s_ParticleSystemRegistry = VANTO_NEW(ParticleSystemRegistry, kMemParticles)();
}

void DestroyParticleSystemRegistry()
{
    if (s_ParticleSystemRegistry == nullptr)
        return;
    // The fences are members of the registry, so they must be waited for before it is freed.
    for (JobFence* fence : {&s_ParticleSystemRegistry->collisionJobsFence, &s_ParticleSystemRegistry->otherJobsFence,
                            &s_ParticleSystemRegistry->pendingGeometryFence})
        if (HasJobQueue())
            SyncFence(*fence);
    // Systems that outlive the registry must not keep an index into the next one.
    while (!s_ParticleSystemRegistry->systems.empty())
        s_ParticleSystemRegistry->systems.back()->RemoveFromRegistry();
    // Freed only once the list is empty; the loop above relies on RemoveFromRegistry shrinking it
    // at each pass.
    VantoDelete(s_ParticleSystemRegistry, kMemParticles);
    s_ParticleSystemRegistry = nullptr;
}
