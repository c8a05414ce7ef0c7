#pragma once

#include <cstddef>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Vector3f.h"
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
    // The closed form of every particle of the store: the curves' integral over its age moves it, and the step's
    // velocity is added as Update adds it. Only for curves it can integrate (CanIntegrate).
    void UpdateProcedural(const ParticleSystemSettings& settings, const ParticleSystemPlayState& state,
                          ParticleStore& store) const;
    bool CanIntegrate() const { return CanIntegrateTogether(x, y, z); }
    // The range of the displacement over a life of lifetimeScale seconds, carried through worldToLocal when the
    // module is in world space.
    void CalculateProceduralBounds(Vector3f& lower, Vector3f& upper, const Matrix4x4f& worldToLocal,
                                   float lifetimeScale) const;

    MinMaxCurve x;
    MinMaxCurve y;
    MinMaxCurve z;
    bool inWorldSpace = false;
};

IParticleSystemModulePropertyBindings& GetVelocityModuleBindings();
