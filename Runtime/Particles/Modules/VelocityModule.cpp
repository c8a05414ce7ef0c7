/*
 * Moves particles by three velocity curves over their age, in one of two ways. Update adds the
 * curves' present values to the animated velocity of a range of particles. UpdateProcedural adds
 * the distance the curves have covered since birth straight to the positions, then calls Update
 * for the velocity. CalculateProceduralBounds gives the box for those distances from the integrals
 * of the same curves.
 */
#include "Runtime/Particles/Modules/VelocityModule.h"

#include "Runtime/Particles/Modules/ParticleModuleKernels.h"
#include "Runtime/Particles/ParticlePropertyBindings.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleTransfer.h"

namespace
{
// Both update paths draw with this salt, so a particle's velocity and its integrated distance come
// from the same blend of the curves.
constexpr uint32_t kVelocitySalt = 0xE0FBD834u;

const ParticleBoundValue kVelocityBindings[] = {
    {"VelocityModule.x.scalar", kParticleBoundScalar,
     [](ParticleSystem& s) -> void* { return &s.GetVelocityModule().x; }},
    {"VelocityModule.y.scalar", kParticleBoundScalar,
     [](ParticleSystem& s) -> void* { return &s.GetVelocityModule().y; }},
    {"VelocityModule.z.scalar", kParticleBoundScalar,
     [](ParticleSystem& s) -> void* { return &s.GetVelocityModule().z; }},
};
ParticleModuleBindingTable s_VelocityModuleBindings(kVelocityBindings);
} // namespace

IParticleSystemModulePropertyBindings& GetVelocityModuleBindings()
{
    return s_VelocityModuleBindings;
}

void VelocityModule::Reset()
{
    enabled = false;
    inWorldSpace = false;
    // Only the scalars change here, not the curves' states or keys, and each curve is prepared
    // again with its new scalar.
    for (MinMaxCurve* curve : {&x, &y, &z})
    {
        curve->scalar = 0.0f;
        curve->PrepareCurves();
    }
}

template <class TransferFunction> void VelocityModule::Transfer(TransferFunction& transfer)
{
    TransferEnabled(transfer);
    transfer.Transfer(x, "x");
    transfer.Transfer(y, "y");
    transfer.Transfer(z, "z");
    transfer.Transfer(inWorldSpace, "inWorldSpace");
    transfer.Align();
}
VANTO_PARTICLE_TRANSFER_KINDS(VelocityModule);

void VelocityModule::Update(const ParticleSystemSettings& settings, const ParticleSystemPlayState& state,
                            ParticleStore& store, size_t first, size_t end) const
{
    const Matrix4x4f* conversion = ParticleSpaceConversion(settings, state, inWorldSpace);
    const size_t groupEnd = ParticleGroupEnd(first, end);
    const uint32_t* seeds = store.randomSeed.data();
    float* ax = store.animatedVelocityX.data();
    float* ay = store.animatedVelocityY.data();
    float* az = store.animatedVelocityZ.data();
    // One variant has to suit all three curves, as the loop body evaluates x, y and z with the
    // same one.
    WithCurveVariant(ChooseCurveVariant(x, y, z),
                     [&](auto variant)
                     {
                         constexpr ParticleCurveVariant V = decltype(variant)::value;
                         for (size_t i = first; i < groupEnd; ++i)
                         {
                             float r[3] = {0.0f, 0.0f, 0.0f};
                             // Only these two variants use random numbers here; each axis has its
                             // own, so x, y and z need not sit at the same place between their
                             // curves.
                             if constexpr (V == kParticleCurveTwoPolynomials || V == kParticleCurveKeys)
                                 ParticleRandom01x3(seeds[i], kVelocitySalt, r);
                             const float t = ParticleAgeTime(store, i);
                             Vector3f v(EvaluateCurveVariant<V>(x, t, r[0]), EvaluateCurveVariant<V>(y, t, r[1]),
                                        EvaluateCurveVariant<V>(z, t, r[2]));
                             if (conversion != nullptr)
                                 v = conversion->MultiplyVector3(v);
                             // Added, not stored, so velocity already there is kept; running this
                             // twice in one step would count the curves twice.
                             ax[i] += v.x;
                             ay[i] += v.y;
                             az[i] += v.z;
                         }
                     });
}

void VelocityModule::UpdateProcedural(const ParticleSystemSettings& settings, const ParticleSystemPlayState& state,
                                      ParticleStore& store) const
{
    const Matrix4x4f* conversion = ParticleSpaceConversion(settings, state, inWorldSpace);
    const size_t count = store.GetCount();
    // Rounded up to whole groups, so 5 particles are handled as 8 lanes and the arrays need room
    // for the spare ones.
    const size_t groupEnd = RoundUpToGroup(count);
    const uint32_t* seeds = store.randomSeed.data();
    float* px = store.positionX.data();
    float* py = store.positionY.data();
    float* pz = store.positionZ.data();
    const ParticleCurveVariant chosen = ChooseCurveVariant(x, y, z);
    const ParticleCurveIntegrals forms[3] = {{x, chosen}, {y, chosen}, {z, chosen}};
    WithCurveVariant(chosen,
                     [&](auto variant)
                     {
                         constexpr ParticleCurveVariant V = decltype(variant)::value;
                         for (size_t i = 0; i < groupEnd; ++i)
                         {
                             float r[3] = {0.0f, 0.0f, 0.0f};
                             if constexpr (V == kParticleCurveTwoPolynomials || V == kParticleCurveKeys)
                                 ParticleRandom01x3(seeds[i], kVelocitySalt, r);
                             const float t = ParticleAgeTime(store, i);
                             const float lifetime = ParticleStartLifetime(store, i);
                             Vector3f d(IntegrateCurveVariant<V>(x, forms[0], t, r[0]),
                                        IntegrateCurveVariant<V>(y, forms[1], t, r[1]),
                                        IntegrateCurveVariant<V>(z, forms[2], t, r[2]));
                             // The integral is over normalised age, so the lifetime turns it into
                             // a distance: a constant 3 at half of a 4 second life gives 1.5 * 4 =
                             // 6, the same as 3 for 2 seconds.
                             d = d * lifetime;
                             // The whole distance since birth is turned by the present matrix, not
                             // by those that held along the way.
                             if (conversion != nullptr)
                                 d = conversion->MultiplyVector3(d);
                             // The positions must not contain this motion yet, since the full
                             // distance since birth is added in one go.
                             px[i] += d.x;
                             py[i] += d.y;
                             pz[i] += d.z;
                         }
                     });
    // The velocity of the moment, so that stretched quads and the by-speed modules see it as after a step.
    Update(settings, state, store, 0, count);
}

void VelocityModule::CalculateProceduralBounds(Vector3f& lower, Vector3f& upper, const Matrix4x4f& worldToLocal,
                                               float lifetimeScale) const
{
    float lo[3];
    float hi[3];
    const MinMaxCurve* curves[3] = {&x, &y, &z};
    // The same choice as in UpdateProcedural, so the ranges belong to the curve forms that move
    // the particles.
    const ParticleCurveVariant variant = ChooseCurveVariant(x, y, z);
    for (int axis = 0; axis < 3; ++axis)
        FindVariantIntegralRange(*curves[axis], variant, false, lo[axis], hi[axis]);
    // An integral range of -1 to 3 with a lifetimeScale of 4 gives -4 to 12 on that axis.
    lower = Vector3f(lo[0], lo[1], lo[2]) * lifetimeScale;
    upper = Vector3f(hi[0], hi[1], hi[2]) * lifetimeScale;
    if (inWorldSpace)
        CarryBoxThrough(worldToLocal, lower, upper);
}
