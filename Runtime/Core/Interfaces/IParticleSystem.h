#pragma once

// What rendering asks of the particle module; the module implements it and publishes it through
// SetIParticleSystem.
class IParticleSystem
{
public:
    virtual ~IParticleSystem() = default;
    // Waits for the frame's particle update jobs and completes them, before any camera reads the particles.
    virtual void SyncJobs() = 0;
};
