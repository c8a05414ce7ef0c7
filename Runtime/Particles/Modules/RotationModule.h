#pragma once

#include <cstddef>

#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/Modules/ParticleSystemModule.h"

class IParticleSystemModulePropertyBindings;
class ParticleStore;

// An angular velocity (radians per second) over the particles' lifetime, about z alone or about x, y and z with
// separateAxes, added each step to the angular velocities the system integrates. A particle turns the other way
// when its direction value is at most the probability of reversed rotation.
class RotationModule : public ParticleSystemModule
{
public:
    RotationModule() { Reset(); }
    static const char* GetTypeString() { return "RotationModule"; }
    // x and y 0, z a quarter turn of pi per second (45 degrees), all constant.
    void Reset();
    void CheckConsistency() {}
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
    // Particles first .. end in groups of four; nothing without angular velocities in the store.
    void Update(ParticleStore& store, size_t first, size_t end, float reverseProbability) const;
    // The closed form for particles made at their age: the curves' integral over the age turns each of them.
    void Integrate(ParticleStore& store, float reverseProbability) const;
    // Whether Integrate can take each curve it turns by: a constant, the two-segment form or the longer one.
    bool CanIntegrate() const;

    MinMaxCurve x;
    MinMaxCurve y;
    MinMaxCurve curve; // z
    bool separateAxes = false;
};

// The same by the particles' speed, range x giving curve time 0 and y time 1.
class RotationBySpeedModule : public ParticleSystemModule
{
public:
    RotationBySpeedModule() { Reset(); }
    static const char* GetTypeString() { return "RotationBySpeedModule"; }
    void Reset();
    // range.y at least range.x + 0.001.
    void CheckConsistency();
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
    // A range of no width (written through a binding) turns nothing.
    void Update(ParticleStore& store, size_t first, size_t end, float reverseProbability) const;

    MinMaxCurve x;
    MinMaxCurve y;
    MinMaxCurve curve;
    bool separateAxes = false;
    Vector2f range{0.0f, 1.0f};
};

IParticleSystemModulePropertyBindings& GetRotationModuleBindings();
IParticleSystemModulePropertyBindings& GetRotationBySpeedModuleBindings();
