#pragma once

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Jobs/JobFence.h"
#include "Runtime/Core/Math/Random.h"

class ParticleSystem;

// One frame's systems of one job group, in the order they run, cut into jobs: job k updates the
// systems from jobEnds[k - 1] (0 for the first) up to jobEnds[k]. Small systems share a job, since
// waking a worker for a few hundred particles costs more than updating them.
struct ParticleJobList
{
    ParticleJobList();
    void Clear();

    dynamic_array<ParticleSystem*> systems;
    dynamic_array<uint32_t> jobEnds;
};

// The systems the frame updates, the fences of their two job groups and the generator new seeds
// are drawn from. One instance, made by ParticleSystem::InitializeClass.
struct ParticleSystemRegistry
{
    ParticleSystemRegistry();

    dynamic_array<ParticleSystem*> systems;
    // This frame's job lists: systems with collision or trigger, and the others. They stay until the
    // next frame's lists are built, since the second group runs past the begin hook.
    ParticleJobList collisionJobs;
    ParticleJobList otherJobs;
    JobFence collisionJobsFence;
    JobFence otherJobsFence;
    // The renderer's outstanding geometry jobs read the stores; waited for before the next frame's jobs.
    JobFence pendingGeometryFence;
    // The systems whose frame is being finished, by instance identifier: a message handler may switch systems off
    // or start others, which reorders the registry under the finishing pass.
    dynamic_array<int32_t> finishing;
    bool jobsInFlight = false;
    Rand seedGenerator;
};

// Null before InitializeClass and after CleanupClass.
ParticleSystemRegistry* GetParticleSystemRegistry();
void CreateParticleSystemRegistry();
void DestroyParticleSystemRegistry();
