#pragma once

#include <cstddef>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Random.h"
#include "Runtime/Core/Math/Vector3f.h"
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
    // The generator's four lanes start alike, in the state of seed 0, until the system seeds them.
    ForceModule();
    static const char* GetTypeString() { return "ForceModule"; }
    // Keeps the flag.
    void Reset();
    void CheckConsistency() {}
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
    // Particles first .. end in groups of four, lane k of each group stepping laneSteps[k]. With randomizePerFrame
    // the generator gives three draws per group whatever the curves.
    void Update(const ParticleSystemSettings& settings, const ParticleSystemPlayState& state, ParticleStore& store,
                size_t first, size_t end, const float laneSteps[4]);
    // The closed form for particles made at their age: the force integrated once into the velocity and twice into
    // the position over each particle's age. Only for curves it can integrate (CanIntegrate).
    void IntegrateOnEmit(const ParticleSystemSettings& settings, const ParticleSystemPlayState& state,
                         ParticleStore& store) const;
    bool CanIntegrate() const { return CanIntegrateTogether(x, y, z); }
    // How far the force moves a particle within maxLifetime seconds, carried through worldToLocal when the force is
    // in world space.
    void GetBoundsExtent(Vector3f& lower, Vector3f& upper, const Matrix4x4f& worldToLocal, float maxLifetime) const;

    MinMaxCurve x;
    MinMaxCurve y;
    MinMaxCurve z;
    bool inWorldSpace = false;
    bool randomizePerFrame = false;
    // Not stored: seeded from the system's seed when it is loaded and when it restarts.
    Rand4 random{};
};

IParticleSystemModulePropertyBindings& GetForceModuleBindings();
