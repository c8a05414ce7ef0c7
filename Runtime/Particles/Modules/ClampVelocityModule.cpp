/*
 * Limits the total speed of particles, their own velocity plus the animated one, and writes the
 * result back into the own velocity alone. Update first turns dampen and the four lane steps into
 * damping factors, then takes one of two paths: separateAxis limits each component in a chosen
 * space through DampAxis, otherwise the length of the vector is limited. The curve variants are
 * picked before the particle loops, so the loops themselves do not branch on the kind of curve.
 * The binding table exposes the same curves and dampen by property name.
 */
#include "Runtime/Particles/Modules/ClampVelocityModule.h"

#include "Runtime/Particles/Modules/ParticleModuleKernels.h"
#include "Runtime/Particles/ParticlePropertyBindings.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleTransfer.h"

namespace
{
constexpr uint32_t kClampVelocitySalt = 0x13371337u;
// At or below this squared total speed a particle has no direction to keep: it is stopped.
constexpr float kStoppedSpeedSquared = 0.00001f;

// Each entry pairs a property name with a function that finds the live field in a given system.
// The address comes back as void*, so the declared kind has to match the field:
// kParticleBoundScalar for a whole MinMaxCurve, kParticleBoundFloat for a plain float.
const ParticleBoundValue kClampVelocityBindings[] = {
    {"ClampVelocityModule.x.scalar", kParticleBoundScalar,
     [](ParticleSystem& s) -> void* { return &s.GetClampVelocityModule().x; }},
    {"ClampVelocityModule.y.scalar", kParticleBoundScalar,
     [](ParticleSystem& s) -> void* { return &s.GetClampVelocityModule().y; }},
    {"ClampVelocityModule.z.scalar", kParticleBoundScalar,
     [](ParticleSystem& s) -> void* { return &s.GetClampVelocityModule().z; }},
    {"ClampVelocityModule.magnitude", kParticleBoundScalar,
     [](ParticleSystem& s) -> void* { return &s.GetClampVelocityModule().magnitude; }},
    {"ClampVelocityModule.dampen", kParticleBoundFloat,
     [](ParticleSystem& s) -> void* { return &s.GetClampVelocityModule().dampen; }},
};
ParticleModuleBindingTable s_ClampVelocityModuleBindings(kClampVelocityBindings);

// a moved toward the limit by f when above it, times the sign of the component: a limit below zero takes it past
// zero, as the magnitude path reverses a particle.
float DampAxis(float v, float limit, float f)
{
    // Works on the absolute value and restores the sign at the end. For v -10, limit 4 and f 0.5
    // the size goes from 10 to 7 and the result is -7; for v 10, limit -2 and f 1 the result is
    // -2.
    const float a = std::fabs(v);
    // Written as a negated comparison so that a NaN speed or limit returns v unchanged.
    if (!(a > limit))
        return v;
    const float damped = a + f * (limit - a);
    return std::signbit(v) ? -damped : damped;
}
} // namespace

IParticleSystemModulePropertyBindings& GetClampVelocityModuleBindings()
{
    return s_ClampVelocityModuleBindings;
}

void ClampVelocityModule::Reset()
{
    enabled = false;
    separateAxis = false;
    inWorldSpace = false;
    dampen = 1.0f;
}

void ClampVelocityModule::CheckConsistency()
{
    // A NaN fails the comparison and becomes 0; a plain clamp would let it through to the pow in
    // Update.
    dampen = !(dampen >= 0.0f) ? 0.0f : std::min(dampen, 1.0f);
    for (MinMaxCurve* curve : {&x, &y, &z, &magnitude})
    {
        curve->scalar = !(curve->scalar >= 0.0f) ? 0.0f : curve->scalar;
        // Comes after the scalar is corrected, so the curve is prepared from the value that will
        // be used.
        curve->PrepareCurves();
    }
}

template <class TransferFunction> void ClampVelocityModule::Transfer(TransferFunction& transfer)
{
    TransferEnabled(transfer);
    transfer.Transfer(x, "x");
    transfer.Transfer(y, "y");
    transfer.Transfer(z, "z");
    transfer.Transfer(magnitude, "magnitude");
    transfer.Transfer(separateAxis, "separateAxis");
    transfer.Transfer(inWorldSpace, "inWorldSpace");
    // The two bools before this leave the stream at an odd offset; the padding belongs to the
    // stored layout, as does the order of the fields.
    transfer.Align();
    transfer.Transfer(dampen, "dampen");
}
VANTO_PARTICLE_TRANSFER_KINDS(ClampVelocityModule);

void ClampVelocityModule::Update(const ParticleSystemSettings& settings, const ParticleSystemPlayState& state,
                                 ParticleStore& store, size_t first, size_t end, const float laneSteps[4]) const
{
    // The damping of each lane, once per call: the share of the excess removed over its step, dampen being the
    // share per thirtieth of a second.
    float factor[4];
    // The exponent makes the damping independent of the frame rate. With dampen 0.5 a step of 1/30
    // gives 0.5 and a step of 1/60 gives about 0.293; two of the latter leave 0.707 * 0.707 = 0.5
    // of the excess. With dampen 1 any positive step gives 1, and a step of 0 gives 0 because
    // pow(0, 0) is 1.
    for (int lane = 0; lane < 4; ++lane)
        factor[lane] = 1.0f - std::pow(1.0f - dampen, 30.0f * laneSteps[lane]);
    const size_t groupEnd = ParticleGroupEnd(first, end);
    const uint32_t* seeds = store.randomSeed.data();
    float* vx = store.velocityX.data();
    float* vy = store.velocityY.data();
    float* vz = store.velocityZ.data();
    const float* ax = store.animatedVelocityX.data();
    const float* ay = store.animatedVelocityY.data();
    const float* az = store.animatedVelocityZ.data();
    if (separateAxis)
    {
        // The two matrices are a pair: into brings the total velocity to the space of the limits,
        // back returns it. A null pointer means that no conversion is applied.
        const Matrix4x4f* into = ParticleSpaceConversionBack(settings, state, inWorldSpace);
        const Matrix4x4f* back = ParticleSpaceConversion(settings, state, inWorldSpace);
        // The three nested calls fix one variant per axis as a compile-time constant, so the loop
        // body is instantiated for the combinations of x, y and z curves.
        WithCurveVariant(
            ChooseCurveVariantWithFirstKeys(x),
            [&](auto vxVariant)
            {
                WithCurveVariant(
                    ChooseCurveVariantWithFirstKeys(y),
                    [&](auto vyVariant)
                    {
                        WithCurveVariant(
                            ChooseCurveVariantWithFirstKeys(z),
                            [&](auto vzVariant)
                            {
                                for (size_t i = first; i < groupEnd; ++i)
                                {
                                    Vector3f v(vx[i] + ax[i], vy[i] + ay[i], vz[i] + az[i]);
                                    if (into != nullptr)
                                        v = into->MultiplyVector3(v);
                                    float r[3];
                                    ParticleRandom01x3(seeds[i], kClampVelocitySalt, r);
                                    const float t = ParticleAgeTime(store, i);
                                    // Lanes are counted from first, not from index 0: with first
                                    // 5, particle 10 is lane 1. A caller has to order laneSteps
                                    // the same way.
                                    const float f = factor[(i - first) & 3];
                                    v.x =
                                        DampAxis(v.x, EvaluateCurveVariant<decltype(vxVariant)::value>(x, t, r[0]), f);
                                    v.y =
                                        DampAxis(v.y, EvaluateCurveVariant<decltype(vyVariant)::value>(y, t, r[1]), f);
                                    v.z =
                                        DampAxis(v.z, EvaluateCurveVariant<decltype(vzVariant)::value>(z, t, r[2]), f);
                                    if (back != nullptr)
                                        v = back->MultiplyVector3(v);
                                    // The animated part is only borrowed for the limit. With own
                                    // velocity 3, animated 2, limit 4 and factor 1, the total 5
                                    // becomes 4 and 2 is stored.
                                    vx[i] = v.x - ax[i];
                                    vy[i] = v.y - ay[i];
                                    vz[i] = v.z - az[i];
                                }
                            });
                    });
            });
        return;
    }
    // This path does no space conversion, so inWorldSpace matters only with separateAxis.
    WithCurveVariant(ChooseCurveVariant(magnitude),
                     [&](auto variant)
                     {
                         constexpr ParticleCurveVariant V = decltype(variant)::value;
                         for (size_t i = first; i < groupEnd; ++i)
                         {
                             const Vector3f v(vx[i] + ax[i], vy[i] + ay[i], vz[i] + az[i]);
                             float r = 0.0f;
                             // The remaining variants are evaluated with r 0, which saves them the
                             // random number.
                             if constexpr (V == kParticleCurveTwoPolynomials || V == kParticleCurveKeys)
                                 r = ParticleRandom01(seeds[i], kClampVelocitySalt);
                             const float limit = EvaluateCurveVariant<V>(magnitude, ParticleAgeTime(store, i), r);
                             const float speedSquared = Dot(v, v);
                             const float speed = std::sqrt(speedSquared);
                             const float f = factor[(i - first) & 3];
                             const float limited = speed > limit ? speed + f * (limit - speed) : speed;
                             // The test also guards the division by a speed of 0. A stopped
                             // particle gets a zero total, so its own velocity becomes the negated
                             // animated velocity and not zero.
                             const Vector3f direction =
                                 speedSquared > kStoppedSpeedSquared ? v * (1.0f / speed) : Vector3f::zero;
                             vx[i] = direction.x * limited - ax[i];
                             vy[i] = direction.y * limited - ay[i];
                             vz[i] = direction.z * limited - az[i];
                         }
                     });
}
