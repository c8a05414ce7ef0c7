/*
 * Keeps a ribbon of past positions for each particle and gives the property bindings access to the
 * module's values. Update advances the module's clock, then for each particle drops the points
 * that have outlived the trail and may append the current position. The points sit in the store
 * with the clock time of their push, so expiry compares two readings of one clock.
 * CalculateVertexCount sizes the ribbons from the point counts Update left behind.
 */
#include "Runtime/Particles/Modules/TrailModule.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Particles/Modules/ParticleModuleKernels.h"
#include "Runtime/Particles/ParticlePropertyBindings.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleTransfer.h"

namespace
{
// Separate salts give a particle two draws from its one seed, so its place between the lifetime
// curves does not decide whether it has a trail at all.
constexpr uint32_t kTrailLifetimeSalt = 0x34BBAB1Bu;
constexpr uint32_t kTrailRatioSalt = 0x8ABFF360u;

// Gives a member's address as an untyped pointer, so the kind beside it in the table must match
// the member's real type. A scalar entry passes the whole MinMaxCurve, not its scalar field.
template <class Member> void* Trail(ParticleSystem& s, Member TrailModule::*member)
{
    return &(s.GetTrailModule().*member);
}

#define TRAIL_COLOR(name, gradient, color, channel)                                                                    \
    {                                                                                                                  \
        name, kParticleBoundColorChannel,                                                                              \
            [](ParticleSystem& s) -> void* { return &s.GetTrailModule().gradient.color.channel; }                      \
    }

const ParticleBoundValue kTrailBindings[] = {
    {"TrailModule.ratio", kParticleBoundFloat, [](ParticleSystem& s) { return Trail(s, &TrailModule::ratio); }},
    {"TrailModule.lifetime.scalar", kParticleBoundScalar,
     [](ParticleSystem& s) { return Trail(s, &TrailModule::lifetime); }},
    {"TrailModule.minVertexDistance", kParticleBoundFloat,
     [](ParticleSystem& s) { return Trail(s, &TrailModule::minVertexDistance); }},
    {"TrailModule.dieWithParticles", kParticleBoundBool,
     [](ParticleSystem& s) { return Trail(s, &TrailModule::dieWithParticles); }},
    {"TrailModule.sizeAffectsWidth", kParticleBoundBool,
     [](ParticleSystem& s) { return Trail(s, &TrailModule::sizeAffectsWidth); }},
    {"TrailModule.sizeAffectsLifetime", kParticleBoundBool,
     [](ParticleSystem& s) { return Trail(s, &TrailModule::sizeAffectsLifetime); }},
    {"TrailModule.inheritParticleColor", kParticleBoundBool,
     [](ParticleSystem& s) { return Trail(s, &TrailModule::inheritParticleColor); }},
    TRAIL_COLOR("TrailModule.colorOverLifetime.minColor.r", colorOverLifetime, minColor, r),
    TRAIL_COLOR("TrailModule.colorOverLifetime.minColor.g", colorOverLifetime, minColor, g),
    TRAIL_COLOR("TrailModule.colorOverLifetime.minColor.b", colorOverLifetime, minColor, b),
    TRAIL_COLOR("TrailModule.colorOverLifetime.minColor.a", colorOverLifetime, minColor, a),
    TRAIL_COLOR("TrailModule.colorOverLifetime.maxColor.r", colorOverLifetime, maxColor, r),
    TRAIL_COLOR("TrailModule.colorOverLifetime.maxColor.g", colorOverLifetime, maxColor, g),
    TRAIL_COLOR("TrailModule.colorOverLifetime.maxColor.b", colorOverLifetime, maxColor, b),
    TRAIL_COLOR("TrailModule.colorOverLifetime.maxColor.a", colorOverLifetime, maxColor, a),
    {"TrailModule.widthOverTrail.scalar", kParticleBoundScalar,
     [](ParticleSystem& s) { return Trail(s, &TrailModule::widthOverTrail); }},
    TRAIL_COLOR("TrailModule.colorOverTrail.minColor.r", colorOverTrail, minColor, r),
    TRAIL_COLOR("TrailModule.colorOverTrail.minColor.g", colorOverTrail, minColor, g),
    TRAIL_COLOR("TrailModule.colorOverTrail.minColor.b", colorOverTrail, minColor, b),
    TRAIL_COLOR("TrailModule.colorOverTrail.minColor.a", colorOverTrail, minColor, a),
    TRAIL_COLOR("TrailModule.colorOverTrail.maxColor.r", colorOverTrail, maxColor, r),
    TRAIL_COLOR("TrailModule.colorOverTrail.maxColor.g", colorOverTrail, maxColor, g),
    TRAIL_COLOR("TrailModule.colorOverTrail.maxColor.b", colorOverTrail, maxColor, b),
    TRAIL_COLOR("TrailModule.colorOverTrail.maxColor.a", colorOverTrail, maxColor, a),
};
#undef TRAIL_COLOR
ParticleModuleBindingTable s_TrailModuleBindings(kTrailBindings);

float ClampUnit(float value)
{
    return !(value >= 0.0f) ? 0.0f : std::min(value, 1.0f);
}
} // namespace

IParticleSystemModulePropertyBindings& GetTrailModuleBindings()
{
    return s_TrailModuleBindings;
}

void TrailModule::Reset()
{
    enabled = false;
    ratio = 1.0f;
    lifetime.SetConstant(1.0f);
    minVertexDistance = 0.2f;
    textureMode = kTextureStretch;
    worldSpace = false;
    dieWithParticles = true;
    sizeAffectsWidth = true;
    sizeAffectsLifetime = false;
    inheritParticleColor = true;
    colorOverLifetime.minMaxState = kMinMaxGradientConstantColor;
    widthOverTrail.SetConstant(1.0f);
    colorOverTrail.minMaxState = kMinMaxGradientConstantColor;
    clock = 0.0f;
    vertexCount = 0;
}

void TrailModule::CheckConsistency()
{
    ratio = ClampUnit(ratio);
    lifetime.scalar = ClampUnit(lifetime.scalar);
    // Follows the clamp, so that the curve is prepared with the scalar it will be evaluated with.
    lifetime.PrepareCurves();
    minVertexDistance = !(minVertexDistance >= 0.0f) ? 0.0f : minVertexDistance;
    if (!(widthOverTrail.scalar > 0.0f))
        widthOverTrail.scalar = 0.0f;
    widthOverTrail.PrepareCurves();
}

template <class TransferFunction> void TrailModule::Transfer(TransferFunction& transfer)
{
    TransferEnabled(transfer);
    transfer.Transfer(ratio, "ratio");
    transfer.Transfer(lifetime, "lifetime");
    transfer.Transfer(minVertexDistance, "minVertexDistance");
    transfer.Transfer(textureMode, "textureMode");
    transfer.Transfer(worldSpace, "worldSpace");
    transfer.Transfer(dieWithParticles, "dieWithParticles");
    transfer.Transfer(sizeAffectsWidth, "sizeAffectsWidth");
    transfer.Transfer(sizeAffectsLifetime, "sizeAffectsLifetime");
    transfer.Transfer(inheritParticleColor, "inheritParticleColor");
    transfer.Align();
    transfer.Transfer(colorOverLifetime, "colorOverLifetime");
    transfer.Transfer(widthOverTrail, "widthOverTrail");
    transfer.Transfer(colorOverTrail, "colorOverTrail");
}
VANTO_PARTICLE_TRANSFER_KINDS(TrailModule);

void TrailModule::Update(const ParticleSystemSettings& settings, const ParticleSystemPlayState& state,
                         ParticleStore& store, size_t first, const float laneSteps[4])
{
    if (!store.hasTrailData)
        return;
    // Only a step of the whole system moves the clock: new particles catching up on the time since their birth
    // (a sub-emitter's, once per request) would otherwise run it ahead of the frames.
    if (first == 0)
        clock += laneSteps[0];
    const float now = clock;
    // Store positions are in the system's simulation space. They need converting only when the
    // trail is to stay in the world and the system does not already simulate there.
    const bool toWorld = worldSpace && settings.moveWithTransform != kParticleWorldSpace;
    const float minDistanceSquared = minVertexDistance * minVertexDistance;
    WithCurveVariant(ChooseCurveVariantWithFirstKeys(lifetime),
                     [&](auto variant)
                     {
                         constexpr ParticleCurveVariant V = decltype(variant)::value;
                         for (size_t i = first; i < store.GetCount(); ++i)
                         {
                             const uint32_t seed = store.randomSeed[i];
                             const float age = store.age[i];
                             float r = 0.0f;
                             // A lone scalar or polynomial has nothing to blend and needs no draw.
                             // For the rest the seed fixes it, so a particle keeps its blend from
                             // update to update.
                             if constexpr (V != kParticleCurveScalar && V != kParticleCurveMaxPolynomial)
                                 r = ParticleRandom01(seed, kTrailLifetimeSalt);
                             float share = EvaluateCurveVariant<V>(lifetime, age * 0.01f, r);
                             // With three-axis sizes the largest axis counts: sizes 1, 3 and 2
                             // make the trail last three times as long.
                             if (sizeAffectsLifetime)
                                 share *= store.hasSize3D ? std::max({store.sizeX[i], store.sizeY[i], store.sizeZ[i]})
                                                          : store.sizeX[i];
                             // Seconds of trail clock a point lives; a particle without a lifetime rate keeps its
                             // points.
                             const float keep = share / store.lifetimeRate[i];
                             // Points are pushed in clock order, so index 0 is the oldest and the
                             // loop can stop at the first one still alive. With keep 2 and the
                             // clock at 10, a point stamped 7 goes and one stamped 8.5 stays. A
                             // zero lifetime rate makes keep infinite, or NaN if share is 0 too,
                             // and both fail the comparison.
                             while (store.trailCount[i] > 0 && now > keep + store.TrailPoint(i, 0).value[3])
                                 store.PopTrailPoint(i);

                             // Comes after the expiry, so a particle that gains no more points
                             // still loses its old ones. The draw is fixed by the seed: at ratio
                             // 0.3 a draw of 0.2 has a trail and one of 0.5 has none. Zero is
                             // tested by itself because a draw of exactly 0 would pass the second
                             // test.
                             if (ratio == 0.0f || ratio < ParticleRandom01(seed, kTrailRatioSalt) || age >= 100.0f)
                                 continue;
                             Vector3f point(store.positionX[i], store.positionY[i], store.positionZ[i]);
                             if (toWorld)
                                 point = state.localToWorld.MultiplyPoint3(point);
                             if (const int32_t count = store.trailCount[i]; count > 0)
                             {
                                 const ParticleVectorRecord& newest = store.TrailPoint(i, count - 1);
                                 const Vector3f offset =
                                     point - Vector3f(newest.value[0], newest.value[1], newest.value[2]);
                                 // Both sides are squared: at a distance of 0.2 the limit is 0.04,
                                 // so a move of 0.1 (0.01) is skipped and one of 0.3 (0.09) is
                                 // recorded. The test is strict, so at distance 0 a particle
                                 // standing still adds nothing.
                                 if (!(Dot(offset, offset) > minDistanceSquared))
                                     continue;
                             }
                             store.PushTrailPoint(i, point, now);
                         }
                     });
}

size_t TrailModule::CalculateVertexCount(const ParticleStore& store)
{
    // Particles without points add nothing, not even the fixed 4: counts of 3, 0 and 1 give 10 + 0
    // + 6 = 16. Without trail data the total of 0 is stored too, so vertexCount does not keep an
    // old figure.
    size_t total = 0;
    if (store.hasTrailData)
        for (size_t i = 0; i < store.GetCount(); ++i)
            if (store.trailCount[i] > 0)
                total += 2 * size_t(store.trailCount[i]) + 4;
    vertexCount = total;
    return total;
}
