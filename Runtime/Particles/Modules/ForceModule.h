#pragma once

#include <cstddef>

#include "Runtime/Core/Math/Random.h"
#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/Modules/ParticleSystemModule.h"

class IParticleSystemModulePropertyBindings;
class ParticleStore;
struct ParticleSystemPlayState;
struct ParticleSystemSettings;

// A force over the particles' lifetime, per axis, integrated into their velocity each step. Two-valued curves
// blend by each particle's seed, or by values drawn anew every step with randomizePerFrame.
class ForceModule : public ParticleSystemModule
{
public:
    ForceModule()
    {
        SeedRandom4(random, 0);
        Reset();
    }
    static const char* GetTypeString() { return "ForceModule"; }
    // Keeps the flag.
    void Reset();
    void CheckConsistency() {}
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
    // Particles first .. end in groups of four, lane k of each group stepping laneSteps[k]. With randomizePerFrame
    // the generator gives three draws per group whatever the curves.
    void Update(const ParticleSystemSettings& settings, const ParticleSystemPlayState& state, ParticleStore& store,
                size_t first, size_t end, const float laneSteps[4]);

    MinMaxCurve x;
    MinMaxCurve y;
    MinMaxCurve z;
    bool inWorldSpace = false;
    bool randomizePerFrame = false;
    // Not stored: seeded from the system's seed when it is loaded and when it restarts.
    Rand4 random{};
};

IParticleSystemModulePropertyBindings& GetForceModuleBindings();
