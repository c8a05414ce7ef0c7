#pragma once

#include <cstddef>

#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/Modules/ParticleSystemModule.h"

class IParticleSystemModulePropertyBindings;
class ParticleStore;
struct UnpackedParticle;

// The render sizes one particle or the arrays scale: x alone, or x, y and z with three sizes per particle.
struct ParticleSizeArrays
{
    float* x = nullptr;
    float* y = nullptr;
    float* z = nullptr;
    bool threeAxes = false;
};

// Scales the particles' render sizes by a curve over their normalised age; the stored sizes stay.
class SizeModule : public ParticleSystemModule
{
public:
    SizeModule() { Reset(); }
    static const char* GetTypeString() { return "SizeModule"; }
    // Curves in state Curve with the default keys, left unprepared: every size is multiplied by 1.
    void Reset();
    void CheckConsistency() {}
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
    // Multiplies the arrays of every particle of the store by the factors, at least 0.
    void Evaluate(const ParticleStore& store, const ParticleSizeArrays& sizes) const;
    // One particle's sizes (one entry, or three with threeAxes).
    void EvaluateSizes(const UnpackedParticle& particle, bool threeAxes, float* sizes) const;

    MinMaxCurve curve; // x, or every axis without separateAxes
    MinMaxCurve y;
    MinMaxCurve z;
    bool separateAxes = false;
};

// Scales the render sizes by a curve over the particles' speed, range x giving time 0 and y time 1.
class SizeBySpeedModule : public ParticleSystemModule
{
public:
    SizeBySpeedModule() { Reset(); }
    static const char* GetTypeString() { return "SizeBySpeedModule"; }
    void Reset();
    // range.x at most range.y - 0.001.
    void CheckConsistency();
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
    void Evaluate(const ParticleStore& store, const ParticleSizeArrays& sizes) const;
    void EvaluateSizes(const UnpackedParticle& particle, bool threeAxes, float* sizes) const;

    MinMaxCurve curve;
    MinMaxCurve y;
    MinMaxCurve z;
    Vector2f range{0.0f, 1.0f};
    bool separateAxes = false;
};

IParticleSystemModulePropertyBindings& GetSizeModuleBindings();
IParticleSystemModulePropertyBindings& GetSizeBySpeedModuleBindings();

// A particle's render sizes: its start sizes (one, or three with threeAxes) through the enabled size modules.
void EvaluateParticleSizes(const SizeModule& lifetime, const SizeBySpeedModule& bySpeed,
                           const UnpackedParticle& particle, bool threeAxes, float* sizes);
