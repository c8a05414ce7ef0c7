#pragma once

#include <cstdint>

#include "Runtime/Particles/MinMaxCurve.h"

class TypeTreeSafeReader;

// Simulation space ("moveWithTransform").
enum ParticleSimulationSpace : int32_t
{
    kParticleLocalSpace = 0,
    kParticleWorldSpace = 1,
    kParticleCustomSpace = 2,
};

// How the emitter's scale applies ("scalingMode").
enum ParticleScalingMode : int32_t
{
    kParticleScaleHierarchy = 0,
    kParticleScaleLocal = 1,
    kParticleScaleShape = 2,
};

// A particle system's main settings, serialised inside its own node before the module nodes.
struct ParticleSystemSettings
{
    static constexpr float kMinLength = 0.1f;
    static constexpr float kMaxLength = 100000.0f;
    static constexpr float kMaxSimulationSpeed = 100.0f;

    ParticleSystemSettings() { Reset(); }

    // Defaults of every field but the custom-space transform, which keeps its value.
    void Reset();
    // Repairs what a read brought in: length 0.1 .. 100000, speed 0 .. 100, prewarm only when looping,
    // a prewarmed looping system starts at once, and a start delay below 0 becomes 0.
    void CheckConsistency();
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    float lengthInSec = 5.0f;
    float simulationSpeed = 1.0f;
    bool looping = true;
    bool prewarm = false;
    bool playOnAwake = true;
    bool autoRandomSeed = true;
    MinMaxCurve startDelay;
    int32_t moveWithTransform = kParticleLocalSpace;
    int32_t moveWithCustomTransform = 0; // instance identifier of a Transform
    int32_t scalingMode = kParticleScaleLocal;
    uint32_t randomSeed = 0;
};

// The checked read also converts the forms of older class versions.
template <> void ParticleSystemSettings::Transfer(TypeTreeSafeReader& transfer);
