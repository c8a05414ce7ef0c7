#pragma once

#include <cstddef>

#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/Modules/ParticleSystemModule.h"

class IParticleSystemModulePropertyBindings;
class ParticleStore;
struct ParticleSystemPlayState;
struct ParticleSystemSettings;

// A velocity over the particles' lifetime, per axis, added to their animated velocity each step (their own
// velocity is left as it is).
class VelocityModule : public ParticleSystemModule
{
public:
    VelocityModule() { Reset(); }
    static const char* GetTypeString() { return "VelocityModule"; }
    // Scalars 0; the curves keep their states and keys.
    void Reset();
    void CheckConsistency() {}
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
    // Particles first .. end in groups of four.
    void Update(const ParticleSystemSettings& settings, const ParticleSystemPlayState& state, ParticleStore& store,
                size_t first, size_t end) const;

    MinMaxCurve x;
    MinMaxCurve y;
    MinMaxCurve z;
    bool inWorldSpace = false;
};

IParticleSystemModulePropertyBindings& GetVelocityModuleBindings();
