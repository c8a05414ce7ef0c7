#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Particles/MinMaxGradient.h"
#include "Runtime/Particles/Modules/ParticleSystemModule.h"

class IParticleSystemModulePropertyBindings;
class ParticleStore;
struct UnpackedParticle;

// Tints the particles' render colours by a gradient over their normalised age. The stored colour stays the start
// colour: only the copies the renderer draws from are multiplied.
class ColorModule : public ParticleSystemModule
{
public:
    ColorModule() { Reset(); }
    static const char* GetTypeString() { return "ColorModule"; }
    // The gradient's state becomes SingleGradient; its keys and colours stay.
    void Reset();
    void CheckConsistency() {}
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
    // Multiplies colors[i] (one per particle, padded to four) of every particle of the store.
    void Update(const ParticleStore& store, uint32_t* colors) const;
    // One particle's colour multiplied by its lifetime colour (the cheaper rounding); returns that colour.
    ColorRGBA32 EvaluateParticle(const UnpackedParticle& particle, ColorRGBA32& color) const;

    MinMaxGradient gradient;
};

// Tints the render colours by a gradient over the particles' speed, range x giving time 0 and y time 1.
class ColorBySpeedModule : public ParticleSystemModule
{
public:
    ColorBySpeedModule() { Reset(); }
    static const char* GetTypeString() { return "ColorBySpeedModule"; }
    void Reset();
    // range.x at most range.y - 0.001.
    void CheckConsistency();
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
    void Update(const ParticleStore& store, uint32_t* colors) const;
    ColorRGBA32 EvaluateParticle(const UnpackedParticle& particle, ColorRGBA32& color) const;

    MinMaxGradient gradient;
    Vector2f range{0.0f, 1.0f};
};

// A particle's render colour: its stored colour through the enabled colour modules, lifetime first.
ColorRGBA32 EvaluateParticleColor(const ColorModule& lifetime, const ColorBySpeedModule& bySpeed,
                                  const UnpackedParticle& particle);

IParticleSystemModulePropertyBindings& GetColorModuleBindings();
IParticleSystemModulePropertyBindings& GetColorBySpeedModuleBindings();
