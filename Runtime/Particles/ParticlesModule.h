#pragma once

#include "Runtime/Core/Interfaces/IParticleSystem.h"

// The particle module's face to the rest of the engine: code outside the particle system waits for
// the frame's particle work through it. Installed in the global slot at start-up.
class ParticlesModule final : public IParticleSystem
{
public:
    void SyncJobs() override;

    static void RegisterModuleCallbacks();
    static void Initialize();
    static void Cleanup();
};

// The particle begin- and end-update hooks in their player-loop slots.
void InstallParticleLoopSlots();
void RemoveParticleLoopSlots();
