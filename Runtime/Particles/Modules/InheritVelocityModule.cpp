/*
 * Adds a share of the emitter's velocity to the animated velocity of particles in a world-space
 * system. Update first rules out the cases with nothing to add, then scales either the emitter's
 * present velocity or the one stored at birth by a curve over the particle's age. CheckConsistency
 * keeps the factor and the mode within what Update handles.
 */
#include "Runtime/Particles/Modules/InheritVelocityModule.h"

#include "Runtime/Particles/Modules/ParticleModuleKernels.h"
#include "Runtime/Particles/ParticlePropertyBindings.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleTransfer.h"

namespace
{
constexpr float kMaxInheritFactor = 100000.0f;

// The pointer leads to the curve object, which the scalar kind has to account for.
const ParticleBoundValue kInheritVelocityBindings[] = {
    {"InheritVelocityModule.m_Curve.scalar", kParticleBoundScalar,
     [](ParticleSystem& s) -> void* { return &s.GetInheritVelocityModule().curve; }},
};
ParticleModuleBindingTable s_InheritVelocityModuleBindings(kInheritVelocityBindings);
} // namespace

IParticleSystemModulePropertyBindings& GetInheritVelocityModuleBindings()
{
    return s_InheritVelocityModuleBindings;
}

void InheritVelocityModule::Reset()
{
    enabled = false;
    mode = kModeInitial;
    curve.scalar = 0.0f;
    curve.PrepareCurves();
}

void InheritVelocityModule::CheckConsistency()
{
    // The negated comparison also catches NaN, which becomes -100000 instead of passing through;
    // 250000 becomes 100000. The curve is prepared after the clamp so that it works from the
    // corrected scalar.
    curve.scalar =
        !(curve.scalar >= -kMaxInheritFactor) ? -kMaxInheritFactor : std::min(curve.scalar, kMaxInheritFactor);
    curve.PrepareCurves();
    if (mode != kModeInitial && mode != kModeCurrent)
        mode = kModeInitial;
}

template <class TransferFunction> void InheritVelocityModule::Transfer(TransferFunction& transfer)
{
    TransferEnabled(transfer);
    transfer.Transfer(mode, "m_Mode");
    transfer.Transfer(curve, "m_Curve");
}
VANTO_PARTICLE_TRANSFER_KINDS(InheritVelocityModule);

void InheritVelocityModule::Update(const ParticleSystemSettings& settings, const ParticleSystemPlayState& state,
                                   ParticleStore& store, size_t first, size_t end) const
{
    if (settings.moveWithTransform != kParticleWorldSpace)
        return;
    const bool current = mode == kModeCurrent;
    // The emission has already applied these constant factors, so adding them here would count the
    // inherited velocity twice.
    if (!current && (curve.minMaxState == kMinMaxCurveConstant || curve.minMaxState == kMinMaxCurveTwoConstants))
        return;
    if (!current && !store.hasInheritedVelocity)
        return;
    const size_t groupEnd = ParticleGroupEnd(first, end);
    const uint32_t* seeds = store.randomSeed.data();
    // In Current mode these arrays may be unkept; the pointers are taken but not read, because the
    // loop then uses the emitter's velocity.
    const float* bx = store.inheritedVelocityX.data();
    const float* by = store.inheritedVelocityY.data();
    const float* bz = store.inheritedVelocityZ.data();
    float* ax = store.animatedVelocityX.data();
    float* ay = store.animatedVelocityY.data();
    float* az = store.animatedVelocityZ.data();
    const Vector3f emitter = state.emitterVelocity;
    WithCurveVariant(ChooseCurveVariant(curve),
                     [&](auto variant)
                     {
                         constexpr ParticleCurveVariant V = decltype(variant)::value;
                         for (size_t i = first; i < groupEnd; ++i)
                         {
                             float r = 0.0f;
                             if constexpr (V == kParticleCurveTwoPolynomials || V == kParticleCurveKeys)
                                 r = ParticleRandom01(seeds[i], kParticleInheritVelocitySalt);
                             // A factor on a velocity, so no step length enters: a source of 5
                             // along x with k 0.4 adds 2. It is added, not assigned, to keep what
                             // is already in the animated velocity.
                             const float k = EvaluateCurveVariant<V>(curve, ParticleAgeTime(store, i), r);
                             const Vector3f source = current ? emitter : Vector3f(bx[i], by[i], bz[i]);
                             ax[i] += source.x * k;
                             ay[i] += source.y * k;
                             az[i] += source.z * k;
                         }
                     });
}
