#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/Modules/ParticleSystemModule.h"

struct ParticleSystemSettings;
class ParticleStore;

// Turbulence: the curl of a field of fractal gradient noise, sampled around each particle, added to its animated
// velocity. The field is fixed by the settings, the system's seed and the scroll offset.
class NoiseModule : public ParticleSystemModule
{
public:
    NoiseModule() { Reset(); }
    static const char* GetTypeString() { return "NoiseModule"; }
    void Reset();
    void CheckConsistency();
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
    void ResetScrollOffset() { scrollOffset = 0.0f; }

    // Scrolls the field by dt and adds the noise to particles first .. end (their last group padded to four), split
    // into jobs of at most 500 particles that this call waits for; a waiting worker runs them itself.
    void Update(const ParticleSystemSettings& settings, ParticleStore& store, size_t first, size_t end, float dt,
                float time);

    // The partial derivatives (along the first two coordinates) of k × N(f × c) for the noise of D dimensions
    // (1 to 3) with k = 2, √2 and 1; the second is 0 for D = 1.
    static void PerlinNoiseGradient(int dimensions, const float c[3], float frequency, float out[2]);
    // The octaves of PerlinNoiseGradient, each octaveScale finer and octaveMultiplier weaker, normalised.
    void FractalNoiseGradient(int dimensions, const float c[3], float frequency, float out[2]) const;

    MinMaxCurve strength;
    MinMaxCurve strengthY;
    MinMaxCurve strengthZ;
    bool separateAxes = false;
    float frequency = 0.5f;
    bool damping = true;
    int32_t octaves = 1;
    float octaveMultiplier = 0.5f;
    float octaveScale = 2.0f;
    int32_t quality = 2; // the noise's dimensions less one
    MinMaxCurve scrollSpeed;
    MinMaxCurve remap;
    MinMaxCurve remapY;
    MinMaxCurve remapZ;
    bool remapEnabled = false;
    float scrollOffset = 0.0f;

private:
    struct Job;
    static void RunJob(void* userData, unsigned index);
    void ProcessRange(const Job& job) const;
};
