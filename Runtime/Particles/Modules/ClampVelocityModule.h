#pragma once

#include <cstddef>

#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/Modules/ParticleSystemModule.h"

class IParticleSystemModulePropertyBindings;
class ParticleStore;
struct ParticleSystemPlayState;
struct ParticleSystemSettings;

// Limits the particles' total speed, as one limit on its length or one per axis, moving the excess toward the
// limit by a damping that depends on the step: dampen 1 clamps, smaller values slow the particles gradually.
class ClampVelocityModule : public ParticleSystemModule
{
public:
    ClampVelocityModule() { Reset(); }
    static const char* GetTypeString() { return "ClampVelocityModule"; }
    // The curves keep their contents.
    void Reset();
    // dampen into 0 .. 1, limits at least 0 (NaN reads as 0).
    void CheckConsistency();
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
    // Particles first .. end in groups of four, lane k of each group stepping laneSteps[k]; changes velocity so
    // that velocity + animatedVelocity is the limited one.
    void Update(const ParticleSystemSettings& settings, const ParticleSystemPlayState& state, ParticleStore& store,
                size_t first, size_t end, const float laneSteps[4]) const;

    MinMaxCurve x;
    MinMaxCurve y;
    MinMaxCurve z;
    MinMaxCurve magnitude;
    bool separateAxis = false;
    bool inWorldSpace = false;
    float dampen = 1.0f;
};

IParticleSystemModulePropertyBindings& GetClampVelocityModuleBindings();
