#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Particles/Modules/ParticleSystemModule.h"

struct ParticleSystemSettings;
struct ParticleSystemPlayState;
class ParticleStore;

// One wind source as a system's update reads it: world position, blowing direction (its transform's z axis, not
// normalised), kind (0 directional, 1 spherical), radius and the strength of this moment with its pulsing.
struct WindForceData
{
    Vector3f position;
    Vector3f direction;
    int32_t kind;
    float radius;
    float strength;
};

// The scene's wind sources push the particles' velocities, scaled by the multiplier.
class ExternalForcesModule : public ParticleSystemModule
{
public:
    ExternalForcesModule() { Reset(); }
    static const char* GetTypeString() { return "ExternalForcesModule"; }
    void Reset();
    void CheckConsistency() {}
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    // Main thread, before the system's update job: the scene's wind sources into the state's records (none without
    // a terrain module), with the time their pulsing is taken at.
    static void GatherWindData(ParticleSystemPlayState& state);
    // After the update jobs.
    static void FreeWindData(ParticleSystemPlayState& state);
    // Each record's acceleration into the velocities of particles first .. the end of their group (first starts a
    // group), over each lane's own step.
    void Update(const ParticleSystemSettings& settings, const ParticleSystemPlayState& state, ParticleStore& store,
                size_t first, size_t end, const float steps[4]) const;

    // A wind's strength at a time: main × (1 + magnitude × (cos a + cos 0.375a + cos 0.05a) × 0.333).
    static float PulsedStrength(float main, float magnitude, float frequency, double time);

    float multiplier = 1.0f;
};
