#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Particles/Modules/ParticleSystemModule.h"
#include "Runtime/Serialize/PPtr.h"

class ParticleSystem;
class ParticleStore;
struct ParticleSystemPlayState;
struct ParticleSystemSettings;

// When a sub-emitter fires: its parent's particles are born (and go on emitting over their lives), collide or die.
enum ParticleSubEmitterKind : int32_t
{
    kSubEmitterBirth = 0,
    kSubEmitterCollision = 1,
    kSubEmitterDeath = 2,
    kSubEmitterKindCount = 3,
};

// What a sub-emitter's new particles take of the parent particle that fired it.
enum ParticleSubEmitterInherit : int32_t
{
    kSubEmitterInheritColor = 1 << 0,
    kSubEmitterInheritSize = 1 << 1,
    kSubEmitterInheritRotation = 1 << 2,
};

// One listed sub-emitter: the child system, when it fires and what it inherits.
struct SubEmitterData
{
    PPtr<ParticleSystem> emitter;
    int32_t type = kSubEmitterBirth;
    int32_t properties = 0;

    static const char* GetTypeString() { return "SubEmitterData"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// The systems this one fires as sub-emitters, in the order the user listed them. The particle system takes the
// usable ones, grouped and free of repeats, from GetSubEmitters; the module drives the birth sub-emitters itself.
class SubModule : public ParticleSystemModule
{
public:
    SubModule() { Reset(); }
    static const char* GetTypeString() { return "SubModule"; }
    // Off, and the list cut to its first entry (one empty birth entry when it was empty).
    void Reset();
    // Entries of a negative type are never used: each is reported here.
    void CheckConsistency() const;
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    // The entries, except that a single entry whose emitter does not resolve counts none (main thread).
    size_t GetSubEmittersCount() const;
    // Fills systems (and properties when given, both with room for GetSubEmittersCount) with the children whose game
    // objects are active: births first, then collisions, then deaths (types above 2 count as deaths), each group by
    // instance identifier without repeats. Returns their number; a disabled module gives 0 (main thread).
    size_t GetSubEmitters(ParticleSystem** systems, int32_t* properties, int32_t& birthCount, int32_t& collisionCount,
                          int32_t& deathCount) const;
    // The birth sub-emitters' requests for particles from .. to - 1, each parent on its own clock: its age past the
    // child's start delay, while below the child's duration. Lane k of each group steps laneSteps[k].
    void Update(const ParticleSystemSettings& settings, ParticleSystemPlayState& state, ParticleStore& store,
                size_t from, size_t to, const float laneSteps[4]) const;

    dynamic_array<SubEmitterData> subEmitters{kMemParticles};
};
