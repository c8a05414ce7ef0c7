/*
 * Multiplies particle render sizes by curve factors, one module reading its curves at the
 * particle's age and the other at its speed. Each has a bulk path, Evaluate through ScaleArrays
 * and ScaleAxis, and a single-particle path, EvaluateSizes through ScaleOne. Both paths pick
 * curves with AxisCurve, use the module's salt and hold factors at 0 or above, so a change to one
 * usually belongs in the other. Sizes are multiplied in place and must hold starting values
 * beforehand; EvaluateParticleSizes writes them for the single path. Neither path tests enabled
 * itself.
 */
#include "Runtime/Particles/Modules/SizeModule.h"

#include "Runtime/Particles/Modules/ParticleModuleKernels.h"
#include "Runtime/Particles/ParticlePropertyBindings.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleTransfer.h"
#include "Runtime/Serialize/SerializeMathTypes.h"

namespace
{
// Both modules start from the same particle seed; the different salts keep their random numbers
// apart.
constexpr uint32_t kSizeSalt = 0x8D2C8431u;
constexpr uint32_t kSizeBySpeedSalt = 0xF3857F6Fu;

// The address is handed out untyped, so the kind must match what the lambda returns: a whole
// MinMaxCurve for the scalar kind, a plain float for the float kind.
const ParticleBoundValue kSizeBindings[] = {
    {"SizeModule.curve.scalar", kParticleBoundScalar,
     [](ParticleSystem& s) -> void* { return &s.GetSizeModule().curve; }},
    {"SizeModule.y.scalar", kParticleBoundScalar, [](ParticleSystem& s) -> void* { return &s.GetSizeModule().y; }},
    {"SizeModule.z.scalar", kParticleBoundScalar, [](ParticleSystem& s) -> void* { return &s.GetSizeModule().z; }},
};
const ParticleBoundValue kSizeBySpeedBindings[] = {
    {"SizeBySpeedModule.curve.scalar", kParticleBoundScalar,
     [](ParticleSystem& s) -> void* { return &s.GetSizeBySpeedModule().curve; }},
    {"SizeBySpeedModule.y.scalar", kParticleBoundScalar,
     [](ParticleSystem& s) -> void* { return &s.GetSizeBySpeedModule().y; }},
    {"SizeBySpeedModule.z.scalar", kParticleBoundScalar,
     [](ParticleSystem& s) -> void* { return &s.GetSizeBySpeedModule().z; }},
    {"SizeBySpeedModule.range.x", kParticleBoundFloat,
     [](ParticleSystem& s) -> void* { return &s.GetSizeBySpeedModule().range.x; }},
    {"SizeBySpeedModule.range.y", kParticleBoundFloat,
     [](ParticleSystem& s) -> void* { return &s.GetSizeBySpeedModule().range.y; }},
};
// Defined below the arrays they are built from, since objects of one source file are initialised
// in order of definition.
ParticleModuleBindingTable s_SizeModuleBindings(kSizeBindings);
ParticleModuleBindingTable s_SizeBySpeedModuleBindings(kSizeBySpeedBindings);

void ResetSizeCurve(MinMaxCurve& curve)
{
    // The fresh curve has to come first, as the assignment would overwrite the two fields set
    // after it.
    curve = MinMaxCurve();
    curve.minMaxState = kMinMaxCurveCurve;
    curve.isOptimized = false;
}

// Without separateAxes every axis reads entry 0: axis 2 gets curves[0], but curves[2] when the
// axes are separate.
const MinMaxCurve& AxisCurve(const MinMaxCurve* curves[3], bool separateAxes, int axis)
{
    return *curves[separateAxes ? axis : 0];
}

// Multiplies axis `axis` of every particle by its factor at time(i), the variant chosen once for the axis.
template <class Time>
void ScaleAxis(const MinMaxCurve& curve, const ParticleStore& store, float* sizes, uint32_t salt, const Time& time)
{
    // Whole groups are processed, so the loop may run past the last particle; seeds and sizes need
    // room up to the rounded count.
    const size_t end = RoundUpToGroup(store.GetCount());
    const uint32_t* seeds = store.randomSeed.data();
    WithCurveVariant(ChooseCurveVariant(curve),
                     [&](auto variant)
                     {
                         constexpr ParticleCurveVariant V = decltype(variant)::value;
                         for (size_t i = 0; i < end; ++i)
                         {
                             // Only the two variants tested below get a random number. The test is
                             // settled at compile time, so the others pay for neither the draw nor
                             // a branch per particle.
                             float r = 0.0f;
                             if constexpr (V == kParticleCurveTwoPolynomials || V == kParticleCurveKeys)
                                 r = ParticleRandom01(seeds[i], salt);
                             // A negative factor counts as 0: a size of 2 with a factor of -0.5
                             // becomes 0, not -1.
                             sizes[i] *= std::max(EvaluateCurveVariant<V>(curve, time(store, i), r), 0.0f);
                         }
                     });
}

template <class Time>
void ScaleArrays(const MinMaxCurve* curves[3], bool separateAxes, const ParticleStore& store,
                 const ParticleSizeArrays& sizes, uint32_t salt, const Time& time)
{
    // With one size per particle the loop stops after x, so y and z may stay null.
    float* arrays[3] = {sizes.x, sizes.y, sizes.z};
    for (int axis = 0; axis < (sizes.threeAxes ? 3 : 1); ++axis)
        ScaleAxis(AxisCurve(curves, separateAxes, axis), store, arrays[axis], salt, time);
}

// The one r serves all axes, matching ScaleAxis, which draws from the same seed and salt for each
// axis. threeAxes sets how many sizes are scaled and separateAxes which curves scale them: three
// sizes without separate axes all use the first curve.
void ScaleOne(const MinMaxCurve* curves[3], bool separateAxes, float t, float r, bool threeAxes, float* sizes)
{
    for (int axis = 0; axis < (threeAxes ? 3 : 1); ++axis)
    {
        const MinMaxCurve& curve = AxisCurve(curves, separateAxes, axis);
        float f = 0.0f;
        WithCurveVariant(ChooseCurveVariant(curve),
                         [&](auto variant) { f = EvaluateCurveVariant<decltype(variant)::value>(curve, t, r); });
        sizes[axis] *= std::max(f, 0.0f);
    }
}

} // namespace

IParticleSystemModulePropertyBindings& GetSizeModuleBindings()
{
    return s_SizeModuleBindings;
}

IParticleSystemModulePropertyBindings& GetSizeBySpeedModuleBindings()
{
    return s_SizeBySpeedModuleBindings;
}

void SizeModule::Reset()
{
    enabled = false;
    separateAxes = false;
    for (MinMaxCurve* c : {&curve, &y, &z})
        ResetSizeCurve(*c);
}

template <class TransferFunction> void SizeModule::Transfer(TransferFunction& transfer)
{
    TransferEnabled(transfer);
    transfer.Transfer(curve, "curve");
    transfer.Transfer(y, "y");
    transfer.Transfer(z, "z");
    transfer.Transfer(separateAxes, "separateAxes");
    // Follows the bool so that the next data starts on an aligned boundary.
    transfer.Align();
}
// Transfer is a template defined in this source file, so the kinds called from elsewhere must be
// instantiated here.
VANTO_PARTICLE_TRANSFER_KINDS(SizeModule);

void SizeModule::Evaluate(const ParticleStore& store, const ParticleSizeArrays& sizes) const
{
    const MinMaxCurve* curves[3] = {&curve, &y, &z};
    ScaleArrays(curves, separateAxes, store, sizes, kSizeSalt,
                [](const ParticleStore& s, size_t i) { return ParticleAgeTime(s, i); });
}

void SizeModule::EvaluateSizes(const UnpackedParticle& particle, bool threeAxes, float* sizes) const
{
    const MinMaxCurve* curves[3] = {&curve, &y, &z};
    ScaleOne(curves, separateAxes, particle.normalizedAge, ParticleRandom01(particle.randomSeed, kSizeSalt), threeAxes,
             sizes);
}

void SizeBySpeedModule::Reset()
{
    enabled = false;
    separateAxes = false;
    range = Vector2f{0.0f, 1.0f};
    for (MinMaxCurve* c : {&curve, &y, &z})
        ResetSizeCurve(*c);
}

void SizeBySpeedModule::CheckConsistency()
{
    MakeRangeFinite(range.x, range.y);
    range.x = std::min(range.x, range.y - 0.001f);
}

template <class TransferFunction> void SizeBySpeedModule::Transfer(TransferFunction& transfer)
{
    TransferEnabled(transfer);
    transfer.Transfer(curve, "curve");
    transfer.Transfer(y, "y");
    transfer.Transfer(z, "z");
    transfer.Transfer(range, "range", kParticleRangeMetaFlag);
    transfer.Transfer(separateAxes, "separateAxes");
    transfer.Align();
}
VANTO_PARTICLE_TRANSFER_KINDS(SizeBySpeedModule);

void SizeBySpeedModule::Evaluate(const ParticleStore& store, const ParticleSizeArrays& sizes) const
{
    const MinMaxCurve* curves[3] = {&curve, &y, &z};
    ScaleArrays(curves, separateAxes, store, sizes, kSizeBySpeedSalt, ParticleSpeedTime(range.x, range.y));
}

void SizeBySpeedModule::EvaluateSizes(const UnpackedParticle& particle, bool threeAxes, float* sizes) const
{
    const MinMaxCurve* curves[3] = {&curve, &y, &z};
    const ParticleSpeedTime remap(range.x, range.y);
    const Vector3f& v = particle.totalVelocity;
    // Speed maps linearly onto curve time and is held at the ends: with a range of 2 to 6, speed 3
    // gives 0.25, speed 1 gives 0 and speed 10 gives 1.
    const float t = std::clamp(remap.offset + remap.scale * std::sqrt(Dot(v, v)), 0.0f, 1.0f);
    ScaleOne(curves, separateAxes, t, ParticleRandom01(particle.randomSeed, kSizeBySpeedSalt), threeAxes, sizes);
}

void EvaluateParticleSizes(const SizeModule& lifetime, const SizeBySpeedModule& bySpeed,
                           const UnpackedParticle& particle, bool threeAxes, float* sizes)
{
    // Start sizes go in first because the modules only multiply. A start size of 2 with an age
    // factor of 0.5 and a speed factor of 3 ends as 3; with both modules off it stays 2.
    for (int axis = 0; axis < (threeAxes ? 3 : 1); ++axis)
        sizes[axis] = particle.size[axis];
    if (lifetime.enabled)
        lifetime.EvaluateSizes(particle, threeAxes, sizes);
    if (bySpeed.enabled)
        bySpeed.EvaluateSizes(particle, threeAxes, sizes);
}
