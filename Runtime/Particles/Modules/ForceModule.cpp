/*
 * Applies a per-axis force curve to particles, either step by step or in closed form. Update adds
 * force times step to the velocity, while IntegrateOnEmit gives particles that start with an age
 * the velocity and displacement they would have gained by then. Both pick one curve variant for
 * the three axes together and run a loop compiled for it. GetBoundsExtent uses the same curves to
 * tell how far the force can carry a particle.
 */
#include "Runtime/Particles/Modules/ForceModule.h"

#include "Runtime/Particles/Modules/ParticleModuleKernels.h"
#include "Runtime/Particles/ParticlePropertyBindings.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleTransfer.h"

namespace
{
// Shared by Update and IntegrateOnEmit, so a particle gets the same blend between its two curves
// from both; a different salt in one of them would make the two disagree.
constexpr uint32_t kForceSalt = 0x12460F3Bu;

// The scalar entries return the address of the whole MinMaxCurve, not of its float, so code that
// writes through the pointer must go by the kind beside it.
const ParticleBoundValue kForceBindings[] = {
    {"ForceModule.x.scalar", kParticleBoundScalar, [](ParticleSystem& s) -> void* { return &s.GetForceModule().x; }},
    {"ForceModule.y.scalar", kParticleBoundScalar, [](ParticleSystem& s) -> void* { return &s.GetForceModule().y; }},
    {"ForceModule.z.scalar", kParticleBoundScalar, [](ParticleSystem& s) -> void* { return &s.GetForceModule().z; }},
    {"ForceModule.randomizePerFrame", kParticleBoundBool,
     [](ParticleSystem& s) -> void* { return &s.GetForceModule().randomizePerFrame; }},
};
ParticleModuleBindingTable s_ForceModuleBindings(kForceBindings);
} // namespace

IParticleSystemModulePropertyBindings& GetForceModuleBindings()
{
    return s_ForceModuleBindings;
}

ForceModule::ForceModule()
{
    Rand lane;
    SeedRandom(lane, 0);
    // Copying one scalar state into the four lanes makes them draw identical numbers until they
    // are seeded apart.
    for (int k = 0; k < 4; ++k)
    {
        random.x[k] = lane.x;
        random.y[k] = lane.y;
        random.z[k] = lane.z;
        random.w[k] = lane.w;
    }
    Reset();
}

// Leaves the random state alone as well, so a reset does not restart the sequence of per-step
// draws.
void ForceModule::Reset()
{
    inWorldSpace = false;
    randomizePerFrame = false;
    for (MinMaxCurve* curve : {&x, &y, &z})
    {
        curve->scalar = 0.0f;
        // Prepared again after the scalar is set, so that what the curve derives from it does not
        // go stale.
        curve->PrepareCurves();
    }
}

template <class TransferFunction> void ForceModule::Transfer(TransferFunction& transfer)
{
    TransferEnabled(transfer);
    transfer.Transfer(x, "x");
    transfer.Transfer(y, "y");
    transfer.Transfer(z, "z");
    transfer.Transfer(inWorldSpace, "inWorldSpace");
    transfer.Transfer(randomizePerFrame, "randomizePerFrame");
    transfer.Align();
}
VANTO_PARTICLE_TRANSFER_KINDS(ForceModule);

void ForceModule::Update(const ParticleSystemSettings& settings, const ParticleSystemPlayState& state,
                         ParticleStore& store, size_t first, size_t end, const float laneSteps[4])
{
    // Null when the force is already in the space the particles are simulated in; the loop then
    // skips the conversion.
    const Matrix4x4f* conversion = ParticleSpaceConversion(settings, state, inWorldSpace);
    const size_t groupEnd = ParticleGroupEnd(first, end);
    const uint32_t* seeds = store.randomSeed.data();
    float* vx = store.velocityX.data();
    float* vy = store.velocityY.data();
    float* vz = store.velocityZ.data();
    // The variant is chosen once, outside the loop, so the per-particle code has no branch on the
    // curve type. One variant has to serve all three axes, because the loop evaluates x, y and z
    // with the same V.
    WithCurveVariant(ChooseCurveVariant(x, y, z),
                     [&](auto variant)
                     {
                         constexpr ParticleCurveVariant V = decltype(variant)::value;
                         for (size_t group = first; group < groupEnd; group += 4)
                         {
                             float frame[3][4];
                             // Drawn before the variant is considered, so the generator moves on
                             // by the same amount when a curve is switched between constant and
                             // two-valued. Rows are axes and columns are lanes.
                             if (randomizePerFrame)
                                 for (float* draw : frame)
                                     random.GetFloats(draw);
                             for (size_t lane = 0; lane < 4; ++lane)
                             {
                                 const size_t i = group + lane;
                                 float r[3] = {0.0f, 0.0f, 0.0f};
                                 // The other variants are evaluated with r left at zero, which
                                 // saves hashing the seed for them.
                                 if constexpr (V == kParticleCurveTwoPolynomials || V == kParticleCurveKeys)
                                 {
                                     if (randomizePerFrame)
                                         for (int axis = 0; axis < 3; ++axis)
                                             r[axis] = frame[axis][lane];
                                     else
                                         ParticleRandom01x3(seeds[i], kForceSalt, r);
                                 }
                                 const float t = ParticleAgeTime(store, i);
                                 Vector3f force(EvaluateCurveVariant<V>(x, t, r[0]),
                                                EvaluateCurveVariant<V>(y, t, r[1]),
                                                EvaluateCurveVariant<V>(z, t, r[2]));
                                 // Converted as a vector, so the matrix's translation does not add
                                 // to the force.
                                 if (conversion != nullptr)
                                     force = conversion->MultiplyVector3(force);
                                 // Lanes can have different steps, so particles of one group may
                                 // advance by different amounts of time.
                                 const float dt = laneSteps[lane];
                                 vx[i] += force.x * dt;
                                 vy[i] += force.y * dt;
                                 vz[i] += force.z * dt;
                             }
                         }
                     });
}

// Runs over the store from index 0 and adds to what is there, so the store should hold just the
// particles being emitted, with velocity, age and lifetime already set. A second call would add
// the force again.
void ForceModule::IntegrateOnEmit(const ParticleSystemSettings& settings, const ParticleSystemPlayState& state,
                                  ParticleStore& store) const
{
    const Matrix4x4f* conversion = ParticleSpaceConversion(settings, state, inWorldSpace);
    const size_t groupEnd = RoundUpToGroup(store.GetCount());
    const uint32_t* seeds = store.randomSeed.data();
    const ParticleCurveVariant chosen = ChooseCurveVariant(x, y, z);
    // Prepared once per axis before the loop; the single and the double integral both read them.
    const ParticleCurveIntegrals forms[3] = {{x, chosen}, {y, chosen}, {z, chosen}};
    WithCurveVariant(chosen,
                     [&](auto variant)
                     {
                         constexpr ParticleCurveVariant V = decltype(variant)::value;
                         for (size_t i = 0; i < groupEnd; ++i)
                         {
                             float r[3] = {0.0f, 0.0f, 0.0f};
                             if constexpr (V == kParticleCurveTwoPolynomials || V == kParticleCurveKeys)
                                 ParticleRandom01x3(seeds[i], kForceSalt, r);
                             const float t = ParticleAgeTime(store, i);
                             const float lifetime = ParticleStartLifetime(store, i);
                             Vector3f velocity(IntegrateCurveVariant<V>(x, forms[0], t, r[0]),
                                               IntegrateCurveVariant<V>(y, forms[1], t, r[1]),
                                               IntegrateCurveVariant<V>(z, forms[2], t, r[2]));
                             Vector3f moved(DoubleIntegrateCurveVariant<V>(x, forms[0], t, r[0]),
                                            DoubleIntegrateCurveVariant<V>(y, forms[1], t, r[1]),
                                            DoubleIntegrateCurveVariant<V>(z, forms[2], t, r[2]));
                             // The curves are integrated over normalised age, so each integration
                             // owes one factor of lifetime to become seconds. With a constant
                             // force of 2, a lifetime of 4 and t 0.5, the integrals are 1 and
                             // 0.25; scaling gives a velocity of 4 and a displacement of 4, the
                             // same as 2 × 2 s and ½ × 2 × (2 s)².
                             velocity = velocity * lifetime;
                             moved = moved * (lifetime * lifetime);
                             if (conversion != nullptr)
                             {
                                 // Velocity and displacement both need the conversion, since both
                                 // are added to arrays in the simulation space.
                                 velocity = conversion->MultiplyVector3(velocity);
                                 moved = conversion->MultiplyVector3(moved);
                             }
                             store.velocityX.data()[i] += velocity.x;
                             store.velocityY.data()[i] += velocity.y;
                             store.velocityZ.data()[i] += velocity.z;
                             store.positionX.data()[i] += moved.x;
                             store.positionY.data()[i] += moved.y;
                             store.positionZ.data()[i] += moved.z;
                         }
                     });
}

void ForceModule::GetBoundsExtent(Vector3f& lower, Vector3f& upper, const Matrix4x4f& worldToLocal,
                                  float maxLifetime) const
{
    float lo[3];
    float hi[3];
    const MinMaxCurve* curves[3] = {&x, &y, &z};
    const ParticleCurveVariant variant = ChooseCurveVariant(x, y, z);
    for (int axis = 0; axis < 3; ++axis)
        FindVariantIntegralRange(*curves[axis], variant, true, lo[axis], hi[axis]);
    // The range is that of the twice integrated curve over a normalised life, hence the square. A
    // constant force of 2 reaches 1 there, and a lifetime of 3 seconds turns it into 9 units.
    const float scale = maxLifetime * maxLifetime;
    lower = Vector3f(lo[0], lo[1], lo[2]) * scale;
    upper = Vector3f(hi[0], hi[1], hi[2]) * scale;
    // A rotated box no longer lines up with the axes, so both corners are carried through the
    // matrix together and replaced in place.
    if (inWorldSpace)
        CarryBoxThrough(worldToLocal, lower, upper);
}
