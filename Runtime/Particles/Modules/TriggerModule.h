#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Particles/Modules/ParticleSystemModule.h"
#include "Runtime/Serialize/PPtr.h"

namespace Vanto
{
class Component;
}
struct ParticleSystemSettings;
struct ParticleSystemPlayState;
class ParticleStore;

// What a trigger rule does with the particles it finds.
enum ParticleTriggerAction : int32_t
{
    kParticleTriggerIgnore = 0,
    kParticleTriggerKill = 1,
    kParticleTriggerCallback = 2,
};

// Tests the particles against up to six trigger shapes (3D or 2D colliders) each update and kills or lists those
// inside, outside, entering or leaving. Without a physics interface nothing is found inside.
class TriggerModule : public ParticleSystemModule
{
public:
    static constexpr int kMaxShapes = 6;

    TriggerModule() { Reset(); }
    static const char* GetTypeString() { return "TriggerModule"; }
    // The defaults; the shape references are kept.
    void Reset();
    void CheckConsistency();
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    // Particles first .. count after their step of laneSteps (one per lane of a group).
    void Update(const ParticleSystemSettings& settings, const ParticleSystemPlayState& state, ParticleStore& store,
                size_t first, const float laneSteps[4]) const;

    int32_t inside = kParticleTriggerKill;
    int32_t outside = kParticleTriggerIgnore;
    int32_t enter = kParticleTriggerIgnore;
    int32_t exit = kParticleTriggerIgnore;
    float radiusScale = 1.0f;
    PPtr<Vanto::Component> shapes[kMaxShapes];
};
