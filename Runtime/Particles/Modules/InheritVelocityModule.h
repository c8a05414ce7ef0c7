#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/Modules/ParticleSystemModule.h"

class IParticleSystemModulePropertyBindings;
class ParticleStore;
struct ParticleSystemPlayState;
struct ParticleSystemSettings;

// Particles of a world-space system take on the emitter's velocity, scaled by a curve over their lifetime: the
// velocity at their birth (Initial) or the emitter's current one (Current). A constant factor in Initial mode is
// applied once, by the emission; every other case adds to the animated velocity each step.
class InheritVelocityModule : public ParticleSystemModule
{
public:
    enum : int32_t
    {
        kModeInitial = 0,
        kModeCurrent = 1,
    };

    InheritVelocityModule() { Reset(); }
    static const char* GetTypeString() { return "InheritVelocityModule"; }
    void Reset();
    // The factor's scalar into +-100000; a mode other than the two reads as Initial.
    void CheckConsistency();
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
    // Particles first .. end in groups of four. Any mode but Current takes each particle's velocity at birth, and
    // only where the store keeps it: nothing is read that the system does not keep.
    void Update(const ParticleSystemSettings& settings, const ParticleSystemPlayState& state, ParticleStore& store,
                size_t first, size_t end) const;

    int32_t mode = kModeInitial; // "m_Mode"
    MinMaxCurve curve;           // "m_Curve"
};

IParticleSystemModulePropertyBindings& GetInheritVelocityModuleBindings();
