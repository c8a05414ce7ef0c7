/*
 * Tints particle render colours by a gradient read at a time taken either from a particle's age or
 * from its speed. The batch path, Update, chooses a gradient kernel once in UpdateColors and then
 * runs it over the whole store in MultiplyColors, multiplying the caller's colour array in place.
 * The single-particle path goes through EvaluateParticle and ModulateBy, and EvaluateParticleColor
 * chains both modules. Both paths mix the particle's own seed with the same per-module salt, so a
 * particle keeps its random blend from call to call. The binding tables expose the gradient
 * colours and the speed range by name.
 */
#include "Runtime/Particles/Modules/ColorModule.h"

#include "Runtime/Core/Math/Gradient.h"
#include "Runtime/Particles/Modules/ParticleModuleKernels.h"
#include "Runtime/Particles/ParticleColorMultiply.h"
#include "Runtime/Particles/ParticlePropertyBindings.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleTransfer.h"
#include "Runtime/Serialize/SerializeMathTypes.h"

namespace
{
// Each salt is used by both Update and EvaluateParticle of its module; changing it in one place
// only would give a particle a different random blend in each path. The two values differ so that
// the modules do not share one draw.
constexpr uint32_t kColorSalt = 0x591BC05Cu;
constexpr uint32_t kColorBySpeedSalt = 0x40EB95E4u;

// The module name is stringized into the binding path, so renaming the macro argument renames the
// bound property. The getter runs when the lambda is called, so the address belongs to the system
// passed in.
#define VANTO_GRADIENT_COLOR_BINDINGS(Module, Getter)                                                                  \
    {#Module ".gradient.minColor.r", kParticleBoundColorChannel,                                                       \
     [](ParticleSystem& s) -> void* { return &s.Getter().gradient.minColor.r; }},                                      \
        {#Module ".gradient.minColor.g", kParticleBoundColorChannel,                                                   \
         [](ParticleSystem& s) -> void* { return &s.Getter().gradient.minColor.g; }},                                  \
        {#Module ".gradient.minColor.b", kParticleBoundColorChannel,                                                   \
         [](ParticleSystem& s) -> void* { return &s.Getter().gradient.minColor.b; }},                                  \
        {#Module ".gradient.minColor.a", kParticleBoundColorChannel,                                                   \
         [](ParticleSystem& s) -> void* { return &s.Getter().gradient.minColor.a; }},                                  \
        {#Module ".gradient.maxColor.r", kParticleBoundColorChannel,                                                   \
         [](ParticleSystem& s) -> void* { return &s.Getter().gradient.maxColor.r; }},                                  \
        {#Module ".gradient.maxColor.g", kParticleBoundColorChannel,                                                   \
         [](ParticleSystem& s) -> void* { return &s.Getter().gradient.maxColor.g; }},                                  \
        {#Module ".gradient.maxColor.b", kParticleBoundColorChannel,                                                   \
         [](ParticleSystem& s) -> void* { return &s.Getter().gradient.maxColor.b; }},                                  \
    {                                                                                                                  \
#Module ".gradient.maxColor.a", kParticleBoundColorChannel,                                                    \
            [](ParticleSystem & s) -> void* { return &s.Getter().gradient.maxColor.a; }                                \
    }

const ParticleBoundValue kColorBindings[] = {VANTO_GRADIENT_COLOR_BINDINGS(ColorModule, GetColorModule)};
const ParticleBoundValue kColorBySpeedBindings[] = {
    VANTO_GRADIENT_COLOR_BINDINGS(ColorBySpeedModule, GetColorBySpeedModule),
    {"ColorBySpeedModule.range.x", kParticleBoundFloat,
     [](ParticleSystem& s) -> void* { return &s.GetColorBySpeedModule().range.x; }},
    {"ColorBySpeedModule.range.y", kParticleBoundFloat,
     [](ParticleSystem& s) -> void* { return &s.GetColorBySpeedModule().range.y; }},
};
#undef VANTO_GRADIENT_COLOR_BINDINGS
// Defined below the arrays they are built from, because objects in one source file are initialised
// in order of definition.
ParticleModuleBindingTable s_ColorModuleBindings(kColorBindings);
ParticleModuleBindingTable s_ColorBySpeedModuleBindings(kColorBySpeedBindings);

// Blend lookup: each lane between the keys around its time, by the 8-bit weight of its fraction. The key times
// ascend, so the first key after t is found by counting the keys at or before it, without a branch per key.
[[gnu::always_inline]] inline ColorRGBA32 LookupBlend(const OptimizedGradient& g, float t)
{
    // With two or more keys k stays within 1 .. count - 1, so k - 1 and k are both valid. For
    // times 0, 0.3, 0.7, 1 and t = 0.5 only the key at 0.3 is counted, giving k = 2: the blend
    // runs from key 1 to key 2.
    int k = 1;
    for (int j = 1; j < g.count - 1; ++j)
        k += g.times[j] <= t ? 1 : 0;
    // The clamp holds the end colours: a time before the first key gives the first colour and one
    // past the last key gives the last, with no extrapolation.
    const float fraction = std::clamp((t - g.times[k - 1]) * g.inverseDeltas[k], 0.0f, 1.0f);
    return BlendColorByWeight(g.colors[k - 1], g.colors[k], fraction);
}

// Fixed lookup: the colour of the first key after the time.
[[gnu::always_inline]] inline ColorRGBA32 LookupFixed(const OptimizedGradient& g, float t)
{
    // The last key is not compared, so times at or past it still give its colour. A time equal to
    // a key already takes the next one: with keys at 0.25, 0.5 and 1, t = 0.25 gives colors[1].
    int j = 0;
    for (int k = 0; k < g.count - 1; ++k)
        j += g.times[k] <= t ? 1 : 0;
    return g.colors[j];
}

template <bool kBlend> ColorRGBA32 Lookup(const OptimizedGradient& g, float t)
{
    return kBlend ? LookupBlend(g, t) : LookupFixed(g, t);
}

// The module's time and random value of particle i.
struct LifetimeTime
{
    float operator()(const ParticleStore& store, size_t i) const { return ParticleAgeTime(store, i); }
};

template <class Time, class Colour>
void MultiplyColors(const ParticleStore& store, uint32_t* colors, uint32_t salt, const Time& time, Colour&& colour)
{
    // Whole groups are processed, so five particles touch eight entries. Both the seeds and the
    // colors array must extend to the rounded count.
    const size_t end = RoundUpToGroup(store.GetCount());
    const uint32_t* seeds = store.randomSeed.data();
    for (size_t i = 0; i < end; ++i)
    {
        const ColorRGBA32 g = colour(time(store, i), seeds[i], salt);
        // The product is written back over its input, so a second module's Update on the same
        // array multiplies the first one's result.
        colors[i] = MultiplyColor(ColorRGBA32::FromUInt32(colors[i]), g).GetUInt32();
    }
}

// The kernel chosen once per call from the state and the gradients' modes.
template <class Time>
void UpdateColors(const MinMaxGradient& gradient, const ParticleStore& store, uint32_t* colors, uint32_t salt,
                  const Time& time)
{
    OptimizedGradient high;
    OptimizedGradient low;
    gradient.maxGradient.BuildOptimized(high);
    // Mode 0 is the blending mode; other modes take the fixed lookup.
    const bool highBlends = gradient.maxGradient.GetMode() == 0;
    if (gradient.minMaxState == kMinMaxGradientSingleGradient)
    {
        // The argument's type carries the mode, so decltype(blend)::value is a compile-time
        // constant and the particle loop does not test the mode.
        const auto single = [&](auto blend)
        {
            MultiplyColors(store, colors, salt, time,
                           [&](float t, uint32_t, uint32_t) { return Lookup<decltype(blend)::value>(high, t); });
        };
        highBlends ? single(std::true_type{}) : single(std::false_type{});
        return;
    }
    if (gradient.minMaxState == kMinMaxGradientTwoGradients)
    {
        gradient.minGradient.BuildOptimized(low);
        const bool lowBlends = gradient.minGradient.GetMode() == 0;
        // Each gradient has its own mode, hence four combinations. The particle's random value is
        // the weight between them: 0 gives the low gradient's colour, and values towards 1
        // approach the high one's.
        const auto two = [&](auto lowBlend, auto highBlend)
        {
            MultiplyColors(store, colors, salt, time,
                           [&](float t, uint32_t seed, uint32_t s)
                           {
                               return BlendColorByWeight(Lookup<decltype(lowBlend)::value>(low, t),
                                                         Lookup<decltype(highBlend)::value>(high, t),
                                                         ParticleRandom01(seed, s));
                           });
        };
        if (lowBlends)
            highBlends ? two(std::true_type{}, std::true_type{}) : two(std::true_type{}, std::false_type{});
        else
            highBlends ? two(std::false_type{}, std::true_type{}) : two(std::false_type{}, std::false_type{});
        return;
    }
    // The remaining states: a constant colour ignores both time and seed, and the rest go through
    // the general Evaluate.
    MultiplyColors(store, colors, salt, time,
                   [&](float t, uint32_t seed, uint32_t s)
                   {
                       if (gradient.minMaxState == kMinMaxGradientConstantColor)
                           return gradient.maxColor;
                       return gradient.Evaluate(t, ParticleRandom01(seed, s));
                   });
}

// color is both input and output and receives the product; the return value is the gradient's
// colour alone. ModulateColor rounds differently from the batch path's MultiplyColor, so the two
// results may differ slightly.
ColorRGBA32 ModulateBy(const MinMaxGradient& gradient, float t, uint32_t seed, uint32_t salt, ColorRGBA32& color)
{
    const ColorRGBA32 g = gradient.Evaluate(t, ParticleRandom01(seed, salt));
    color = ModulateColor(color, g);
    return g;
}
} // namespace

IParticleSystemModulePropertyBindings& GetColorModuleBindings()
{
    return s_ColorModuleBindings;
}

IParticleSystemModulePropertyBindings& GetColorBySpeedModuleBindings()
{
    return s_ColorBySpeedModuleBindings;
}

void ColorModule::Reset()
{
    enabled = false;
    gradient.minMaxState = kMinMaxGradientSingleGradient;
}

template <class TransferFunction> void ColorModule::Transfer(TransferFunction& transfer)
{
    TransferEnabled(transfer);
    transfer.Transfer(gradient, "gradient");
}
// Transfer's body is visible only in this file, so the instantiations other files link against
// have to be made here.
VANTO_PARTICLE_TRANSFER_KINDS(ColorModule);

void ColorModule::Update(const ParticleStore& store, uint32_t* colors) const
{
    UpdateColors(gradient, store, colors, kColorSalt, LifetimeTime{});
}

ColorRGBA32 ColorModule::EvaluateParticle(const UnpackedParticle& particle, ColorRGBA32& color) const
{
    return ModulateBy(gradient, particle.normalizedAge, particle.randomSeed, kColorSalt, color);
}

void ColorBySpeedModule::Reset()
{
    enabled = false;
    range = Vector2f{0.0f, 1.0f};
    gradient.minMaxState = kMinMaxGradientSingleGradient;
}

void ColorBySpeedModule::CheckConsistency()
{
    // Has to come first: the comparison below is false for a NaN and would let it through.
    MakeRangeFinite(range.x, range.y);
    // The upper bound wins and the lower one moves: a range of 5 to 2 becomes 1.999 to 2. The gap
    // keeps the range from having zero width when speeds are mapped over it.
    if (range.y - 0.001f < range.x)
        range.x = range.y - 0.001f;
}

template <class TransferFunction> void ColorBySpeedModule::Transfer(TransferFunction& transfer)
{
    TransferEnabled(transfer);
    transfer.Transfer(gradient, "gradient");
    transfer.Transfer(range, "range", kParticleRangeMetaFlag);
}
VANTO_PARTICLE_TRANSFER_KINDS(ColorBySpeedModule);

void ColorBySpeedModule::Update(const ParticleStore& store, uint32_t* colors) const
{
    UpdateColors(gradient, store, colors, kColorBySpeedSalt, ParticleSpeedTime(range.x, range.y));
}

ColorRGBA32 ColorBySpeedModule::EvaluateParticle(const UnpackedParticle& particle, ColorRGBA32& color) const
{
    const ParticleSpeedTime remap(range.x, range.y);
    const Vector3f& v = particle.totalVelocity;
    // The linear map sends range.x to 0 and range.y to 1. For a range of 2 to 6 the scale is 0.25
    // and the offset -0.5, so a speed of 5 gives 0.75.
    const float remapped = std::sqrt(Dot(v, v)) * remap.scale + remap.offset;
    // Speeds outside the range take the gradient's colour at the nearer end.
    const float t = remapped < 0.0f ? 0.0f : std::min(remapped, 1.0f);
    return ModulateBy(gradient, t, particle.randomSeed, kColorBySpeedSalt, color);
}

ColorRGBA32 EvaluateParticleColor(const ColorModule& lifetime, const ColorBySpeedModule& bySpeed,
                                  const UnpackedParticle& particle)
{
    // Works on a local copy, so the particle's stored colour is untouched and is returned as it is
    // when both modules are disabled. The values EvaluateParticle returns are dropped because
    // color already holds the running product.
    ColorRGBA32 color = ColorRGBA32::FromUInt32(particle.color);
    if (lifetime.enabled)
        lifetime.EvaluateParticle(particle, color);
    if (bySpeed.enabled)
        bySpeed.EvaluateParticle(particle, color);
    return color;
}
