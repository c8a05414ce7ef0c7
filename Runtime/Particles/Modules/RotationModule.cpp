/*
 * Turns particles by curves over their age or their speed. Both modules' Update methods go through
 * AddAngularVelocities, which adds to the store's angular velocities, so the two sum up and the
 * arrays must be cleared beforehand in each step. RotationModule::Integrate is the other route: it
 * adds the whole turn since birth straight to the rotations, and CanIntegrate tells whether the
 * curves allow that. Directions and blends are drawn from each particle's seed, so they stay the
 * same from step to step and need no storage.
 */
#include "Runtime/Particles/Modules/RotationModule.h"

#include "Runtime/Particles/Modules/ParticleModuleKernels.h"
#include "Runtime/Particles/ParticlePropertyBindings.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleTransfer.h"
#include "Runtime/Serialize/SerializeMathTypes.h"

namespace
{
// In radians, 45 degrees: the default turn about z per second.
constexpr float kQuarterPi = 0.7853982f;
// Update and Integrate share this salt, so a particle gets the same blend by either route. The
// by-speed module has its own, which keeps its blend independent of this one.
constexpr uint32_t kRotationBlendSalt = 0x6AED452Eu;
constexpr uint32_t kRotationBySpeedBlendSalt = 0xDEC4AEA1u;

// A scalar entry hands out the address of the whole curve, not of its float. The pointer is
// untyped, so the kind beside it must match what the lambda returns; the compiler does not check
// it.
const ParticleBoundValue kRotationBindings[] = {
    {"RotationModule.x.scalar", kParticleBoundScalar,
     [](ParticleSystem& s) -> void* { return &s.GetRotationModule().x; }},
    {"RotationModule.y.scalar", kParticleBoundScalar,
     [](ParticleSystem& s) -> void* { return &s.GetRotationModule().y; }},
    {"RotationModule.curve.scalar", kParticleBoundScalar,
     [](ParticleSystem& s) -> void* { return &s.GetRotationModule().curve; }},
};
// The range entries return the address of a plain float and therefore use the float kind, unlike
// the curve entries above them.
const ParticleBoundValue kRotationBySpeedBindings[] = {
    {"RotationBySpeedModule.x.scalar", kParticleBoundScalar,
     [](ParticleSystem& s) -> void* { return &s.GetRotationBySpeedModule().x; }},
    {"RotationBySpeedModule.y.scalar", kParticleBoundScalar,
     [](ParticleSystem& s) -> void* { return &s.GetRotationBySpeedModule().y; }},
    {"RotationBySpeedModule.curve.scalar", kParticleBoundScalar,
     [](ParticleSystem& s) -> void* { return &s.GetRotationBySpeedModule().curve; }},
    {"RotationBySpeedModule.range.x", kParticleBoundFloat,
     [](ParticleSystem& s) -> void* { return &s.GetRotationBySpeedModule().range.x; }},
    {"RotationBySpeedModule.range.y", kParticleBoundFloat,
     [](ParticleSystem& s) -> void* { return &s.GetRotationBySpeedModule().range.y; }},
};
ParticleModuleBindingTable s_RotationModuleBindings(kRotationBindings);
ParticleModuleBindingTable s_RotationBySpeedModuleBindings(kRotationBySpeedBindings);

// Gives -1 for about the given share of particles: with 0.25, draws above 0.25 keep +1 and the
// rest turn the other way. Both modules use the same salt, so a reversed particle is reversed in
// both.
float RotationSign(uint32_t seed, float reverseProbability)
{
    return ParticleRandom01(seed, kParticleRotationDirectionSalt) > reverseProbability ? 1.0f : -1.0f;
}

// By default particles turn about z only; x and y count only once separate axes are on.
void ResetRotationCurves(MinMaxCurve& x, MinMaxCurve& y, MinMaxCurve& z)
{
    x = MinMaxCurve();
    y = MinMaxCurve();
    z = MinMaxCurve();
    x.SetConstant(0.0f);
    y.SetConstant(0.0f);
    z.SetConstant(kQuarterPi);
}

// Both rotation modules store their curves alike.
template <class TransferFunction>
void TransferRotationCurves(TransferFunction& transfer, MinMaxCurve& x, MinMaxCurve& y, MinMaxCurve& z,
                            bool& separateAxes)
{
    transfer.Transfer(x, "x");
    transfer.Transfer(y, "y");
    // The z curve is stored as "curve", not "z", and the binding names use the same word. Renaming
    // it would lose the value in existing data.
    transfer.Transfer(z, "curve");
    transfer.Transfer(separateAxes, "separateAxes");
    transfer.Align();
}

// angularVelocity[axis] += sign * the curve at time(i), per processed axis, the variant chosen once per axis.
template <class Time>
void AddAngularVelocities(const MinMaxCurve* curves[3], bool separateAxes, ParticleStore& store, size_t first,
                          size_t end, float reverseProbability, uint32_t blendSalt, const Time& time)
{
    // Without angular velocities in the store there is nothing to add to.
    if (!store.hasAngularVelocity)
        return;
    // Both are needed: the module must ask for separate axes and the store must carry 3D rotation.
    // Otherwise the loop starts at axis 2 and handles z alone.
    const bool threeAxes = separateAxes && store.hasRotation3D;
    float* velocities[3] = {store.angularVelocityX.data(), store.angularVelocityY.data(),
                            store.angularVelocityZ.data()};
    const size_t groupEnd = ParticleGroupEnd(first, end);
    const uint32_t* seeds = store.randomSeed.data();
    for (int axis = threeAxes ? 0 : 2; axis < 3; ++axis)
    {
        const MinMaxCurve& curve = *curves[axis];
        float* out = velocities[axis];
        // Selecting the variant outside the particle loop gives each kind of curve its own
        // compiled loop, with no branch on the mode per particle.
        WithCurveVariant(ChooseCurveVariant(curve),
                         [&](auto variant)
                         {
                             constexpr ParticleCurveVariant V = decltype(variant)::value;
                             for (size_t i = first; i < groupEnd; ++i)
                             {
                                 const float sign = RotationSign(seeds[i], reverseProbability);
                                 float v = curve.scalar;
                                 // A constant curve needs neither a time nor a draw, so this
                                 // variant skips both.
                                 if constexpr (V != kParticleCurveScalar)
                                 {
                                     float r = 0.0f;
                                     // Only these variants can blend between two curves; the
                                     // others get 0 and save the draw.
                                     if constexpr (V == kParticleCurveTwoPolynomials || V == kParticleCurveKeys)
                                         r = ParticleRandom01(seeds[i], blendSalt);
                                     v = EvaluateCurveVariant<V>(curve, time(store, i), r);
                                 }
                                 // Added, not assigned, so that the age and speed modules can both
                                 // contribute. A reversed particle with a curve value of 0.785
                                 // adds -0.785.
                                 out[i] += sign * v;
                             }
                         });
    }
}
} // namespace

IParticleSystemModulePropertyBindings& GetRotationModuleBindings()
{
    return s_RotationModuleBindings;
}

IParticleSystemModulePropertyBindings& GetRotationBySpeedModuleBindings()
{
    return s_RotationBySpeedModuleBindings;
}

void RotationModule::Reset()
{
    enabled = false;
    separateAxes = false;
    ResetRotationCurves(x, y, curve);
}

template <class TransferFunction> void RotationModule::Transfer(TransferFunction& transfer)
{
    TransferEnabled(transfer);
    TransferRotationCurves(transfer, x, y, curve, separateAxes);
}
VANTO_PARTICLE_TRANSFER_KINDS(RotationModule);

void RotationModule::Update(ParticleStore& store, size_t first, size_t end, float reverseProbability) const
{
    // The order is that of the axes, x, y, z, and must match the velocity arrays in
    // AddAngularVelocities.
    const MinMaxCurve* curves[3] = {&x, &y, &curve};
    AddAngularVelocities(curves, separateAxes, store, first, end, reverseProbability, kRotationBlendSalt,
                         [](const ParticleStore& s, size_t i) { return ParticleAgeTime(s, i); });
}

// Adds the complete turn from birth to the current age, for all particles in the store. The
// rotations must hold their start values beforehand: a second call on the same values would add
// the turn twice. Meant for curves that pass CanIntegrate.
void RotationModule::Integrate(ParticleStore& store, float reverseProbability) const
{
    const bool threeAxes = separateAxes && store.hasRotation3D;
    const MinMaxCurve* curves[3] = {&x, &y, &curve};
    float* rotations[3] = {store.rotationX.data(), store.rotationY.data(), store.rotationZ.data()};
    const size_t groupEnd = RoundUpToGroup(store.GetCount());
    const uint32_t* seeds = store.randomSeed.data();
    for (int axis = threeAxes ? 0 : 2; axis < 3; ++axis)
    {
        const MinMaxCurve& axisCurve = *curves[axis];
        float* out = rotations[axis];
        const ParticleCurveVariant chosen = ChooseCurveVariant(axisCurve);
        // Prepared once per axis, since the integral's form depends on the curve and not on the
        // particle.
        const ParticleCurveIntegrals forms(axisCurve, chosen);
        WithCurveVariant(
            chosen,
            [&](auto variant)
            {
                constexpr ParticleCurveVariant V = decltype(variant)::value;
                for (size_t i = 0; i < groupEnd; ++i)
                {
                    float r = 0.0f;
                    if constexpr (V == kParticleCurveTwoPolynomials || V == kParticleCurveKeys)
                        r = ParticleRandom01(seeds[i], kRotationBlendSalt);
                    const float turned = IntegrateCurveVariant<V>(axisCurve, forms, ParticleAgeTime(store, i), r);
                    // The integral runs over age as a fraction of life, so multiplying by the
                    // start lifetime turns it into an angle. A constant 0.785 at half of a 4
                    // second life gives 0.3925 * 4 = 1.57, a quarter turn.
                    out[i] += RotationSign(seeds[i], reverseProbability) * turned * ParticleStartLifetime(store, i);
                }
            });
    }
}

// A curve passes if it is constant, already optimized or can be built as polynomials. x and y are
// checked even when separate axes are off, so one unsuitable curve there is enough for false.
bool RotationModule::CanIntegrate() const
{
    for (const MinMaxCurve* axisCurve : {&x, &y, &curve})
        if (axisCurve->minMaxState != kMinMaxCurveConstant && !axisCurve->isOptimized &&
            !axisCurve->CanBuildDualPolynomialCurve())
            return false;
    return true;
}

void RotationBySpeedModule::Reset()
{
    enabled = false;
    separateAxes = false;
    range = Vector2f{0.0f, 1.0f};
    ResetRotationCurves(x, y, curve);
}

void RotationBySpeedModule::CheckConsistency()
{
    // Comes first because a comparison with NaN is false, which would let a NaN bound pass the
    // width check below.
    MakeRangeFinite(range.x, range.y);
    // Keeps the range from being empty or reversed, as speeds are mapped across its width: 2 .. 1
    // becomes 2 .. 2.001.
    if (range.y < range.x + 0.001f)
        range.y = range.x + 0.001f;
}

template <class TransferFunction> void RotationBySpeedModule::Transfer(TransferFunction& transfer)
{
    TransferEnabled(transfer);
    TransferRotationCurves(transfer, x, y, curve, separateAxes);
    transfer.Transfer(range, "range", kParticleRangeMetaFlag);
}
VANTO_PARTICLE_TRANSFER_KINDS(RotationBySpeedModule);

void RotationBySpeedModule::Update(ParticleStore& store, size_t first, size_t end, float reverseProbability) const
{
    float scale = 0.0f;
    float offset = 0.0f;
    // Scale and offset serve only this test. A range that cannot be mapped adds no rotation in
    // this step.
    if (!ParticleSpeedRemap(range.x, range.y, scale, offset))
        return;
    // Takes the place of the age function in RotationModule::Update: the shared loop calls it per
    // particle to get the curve time from speed.
    const ParticleSpeedTime time(range.x, range.y);
    const MinMaxCurve* curves[3] = {&x, &y, &curve};
    AddAngularVelocities(curves, separateAxes, store, first, end, reverseProbability, kRotationBySpeedBlendSalt, time);
}
