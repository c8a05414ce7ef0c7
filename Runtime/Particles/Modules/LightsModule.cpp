/*
 * Gives a chosen share of the particles a light copied from a template. SelectLightParticles marks
 * particles as they are born; for a step, BeginUpdate holds the template's data, BuildLights makes
 * one light per marked particle, and EndUpdate lets the template go and names new lights.
 * SubmitLights then offers the lights to a camera's view. Light data is recycled between m_Active
 * and m_Free, and its reference count shows whether a camera's list still uses it.
 */
#include "Runtime/Particles/Modules/LightsModule.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Core/Math/QuaternionMath.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/ParticleStore.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemPlayState.h"
#include "Runtime/Particles/ParticleSystemSettings.h"
#include "Runtime/Particles/ParticleTransfer.h"

namespace
{
// Separate salts make the range and intensity blends of one particle independent of each other,
// though both come from the same seed.
constexpr uint32_t kLightRangeSalt = 0xAAA0982Au;
constexpr uint32_t kLightIntensitySalt = 0x5B5B290Au;
// The renderer mode for which BuildLights takes all three size axes into account.
constexpr int32_t kMeshRenderMode = 4;

// Area lights keep their range in a field of their own.
float EffectiveRange(const SharedLightData& data)
{
    return data.m_Type == kLightArea ? data.m_AreaRange : data.m_Range;
}
} // namespace

LightsModule::LightsModule()
{
    Reset();
}

LightsModule::~LightsModule()
{
    DestroyAllLights();
}

void LightsModule::Reset()
{
    enabled = false;
    ratio = 0.0f;
    randomDistribution = true;
    useParticleColor = true;
    sizeAffectsRange = true;
    alphaAffectsIntensity = true;
    maxLights = 20;
    m_RatioAccumulator = 0.0f;
    // Forgetting the template makes the next BeginUpdate treat the one it finds as new. The active
    // lights are only moved to the free list, not freed.
    m_LightSourceID = 0;
    for (MinMaxCurve* curve : {&rangeCurve, &intensityCurve})
    {
        curve->scalar = 1.0f;
        curve->PrepareCurves();
    }
    ReleaseAllLights();
}

void LightsModule::CheckConsistency()
{
    // Written as a negated test so that NaN becomes 0; 1.7 becomes 1.
    ratio = !(ratio >= 0.0f) ? 0.0f : std::min(ratio, 1.0f);
    for (MinMaxCurve* curve : {&rangeCurve, &intensityCurve})
    {
        curve->scalar = std::max(curve->scalar, 0.0f);
        curve->PrepareCurves();
    }
    maxLights = std::max(maxLights, 0);
}

template <class TransferFunction> void LightsModule::Transfer(TransferFunction& transfer)
{
    TransferEnabled(transfer);
    transfer.Transfer(ratio, "ratio");
    transfer.Transfer(light, "light");
    transfer.Transfer(randomDistribution, "randomDistribution");
    // Several stored names differ from the members, such as "color" here and "range" and
    // "intensity" below. They name the stored data, so renaming a member must not change them.
    transfer.Transfer(useParticleColor, "color");
    transfer.Transfer(sizeAffectsRange, "range");
    transfer.Transfer(alphaAffectsIntensity, "intensity");
    transfer.Transfer(rangeCurve, "rangeCurve");
    transfer.Transfer(intensityCurve, "intensityCurve");
    transfer.Transfer(maxLights, "maxLights");
}
VANTO_PARTICLE_TRANSFER_KINDS(LightsModule);

void LightsModule::ResetRandom(uint32_t seed)
{
    m_Random = ParticleRandomState(seed, 0);
    // Cleared along with the generator, so that both ways of choosing particles repeat for the
    // same seed.
    m_RatioAccumulator = 0.0f;
}

void LightsModule::SelectLightParticles(ParticleStore& store, size_t first, size_t n)
{
    if (!store.hasLightBits)
        return;
    for (size_t i = first; i < store.GetCount(); ++i)
    {
        bool lit = false;
        // A ratio of 0 fails before the draw, because GetFloat might return exactly 0 and would
        // then pass the comparison. The limit n plays no part in this mode.
        if (randomDistribution)
            lit = ratio != 0.0f && m_Random.GetFloat() <= ratio;
        else if (n > 0)
        {
            --n;
            // Spreads lights evenly: a ratio of 0.25 lights the fourth, eighth and twelfth
            // particle. The remainder is kept between calls, so small bursts still reach the ratio
            // over time.
            m_RatioAccumulator += ratio;
            lit = m_RatioAccumulator >= 1.0f;
            if (lit)
                m_RatioAccumulator -= 1.0f;
        }
        // Written for unlit particles too, which clears the bit a former particle left in the
        // slot.
        store.lightBits.Set(i, lit);
    }
}

void LightsModule::BeginUpdate(ParticleSystemPlayState& state)
{
    const Light* source = light.Resolve();
    if (source == nullptr)
        return;
    SharedLightData& data = source->GetLightData();
    // The new reference is taken before the old one is released. When both are the same data, the
    // other order could free it in between.
    data.AddRef();
    if (state.retainedLightData != nullptr)
        state.retainedLightData->Release();
    state.retainedLightData = &data;
    // A different template sends the current lights back to the free list.
    if (m_LightSourceID != source->GetInstanceID())
    {
        ReleaseAllLights();
        m_LightSourceID = source->GetInstanceID();
    }
}

// A count of 1 means that only this pool holds the light, so it can be overwritten. A reused light
// comes back with its old values and its identifier, so the caller has to fill in the fields it
// relies on.
SharedLightData* LightsModule::TakeNode(const SharedLightData& source)
{
    // A light that a camera's list still holds is being read: it is left to that list, and a new one made.
    while (!m_Free.empty())
    {
        SharedLightData* node = m_Free.back();
        m_Free.pop_back();
        if (node->GetRefCount() == 1)
            return node;
        node->Release();
    }
    SharedLightData* node = VANTO_NEW(SharedLightData, kMemParticles)(kMemParticles, source);
    node->m_Owner = 0; // named on the main thread after the job
    return node;
}

void LightsModule::BuildLights(const ParticleSystemSettings& settings, const ParticleSystemPlayState& state,
                               const ParticleSharedData& shared)
{
    // Hands last step's lights back first, so that TakeNode can reuse them below.
    ReleaseAllLights();
    const ParticleStore& store = shared.store;
    const SharedLightData* source = state.retainedLightData;
    if (source == nullptr || !store.hasLightBits)
        return;
    const bool world = settings.moveWithTransform == kParticleWorldSpace;
    const Matrix4x4f& m = world ? Matrix4x4f::identity : state.localToWorld;
    const Vector3f& scale = state.particleScale;
    // The geometric mean of the scale's axes: (1, 2, 4) gives 2. The absolute value matters for
    // mirrored scales, as pow of a negative product would be NaN.
    const float h = std::max(std::pow(std::fabs(scale.x * scale.y * scale.z), 0.333333343f), 0.00001f);
    const bool meshSize = store.hasSize3D && state.rendererMode == kMeshRenderMode;
    const float baseRange = EffectiveRange(*source);
    for (size_t i = 0; i < store.GetCount(); ++i)
    {
        if (!store.lightBits.Get(i))
            continue;
        SharedLightData* node = TakeNode(*source);
        const Vector3f p = m.MultiplyPoint3(Vector3f(store.positionX[i], store.positionY[i], store.positionZ[i]));
        Matrix4x4f lightToWorld;
        // A point light shines alike in all directions, so only its position is set; the other
        // types are turned along the particle's motion.
        if (source->m_Type == kLightPoint)
            lightToWorld.SetTranslate(p);
        else
        {
            Vector3f d(store.velocityX[i] + store.animatedVelocityX[i], store.velocityY[i] + store.animatedVelocityY[i],
                       store.velocityZ[i] + store.animatedVelocityZ[i]);
            const float length = Magnitude(d);
            // A particle at rest has no direction of travel, so x stands in for it.
            d = length > 0.00001f ? d / length : Vector3f(1.0f, 0.0f, 0.0f);
            d = m.MultiplyVector3(d);
            Quaternionf q;
            // A look rotation fails when the direction is parallel to the up vector, so a particle
            // moving straight up gets x as its up vector instead.
            if (!LookRotationToQuaternion(d, Vector3f(0.0f, 1.0f, 0.0f), q) &&
                !LookRotationToQuaternion(d, Vector3f(1.0f, 0.0f, 0.0f), q))
                q = Quaternionf::identity();
            lightToWorld.SetTR(p, q);
        }
        Matrix4x4f worldToLight;
        if (!lightToWorld.InvertAffine(worldToLight))
            worldToLight = Matrix4x4f::identity; // a rotation and a translation always invert
        node->m_LightToWorld = lightToWorld;
        node->m_WorldToLight = worldToLight;

        // Stored age is a percentage, so 25 becomes 0.25; the clamp covers particles just past
        // their end.
        const float age = std::clamp(store.age[i] * 0.01f, 0.0f, 1.0f);
        const uint32_t seed = store.randomSeed[i];
        const float f = rangeCurve.Evaluate(age, ParticleRandom01(seed, kLightRangeSalt));
        const float g = intensityCurve.Evaluate(age, ParticleRandom01(seed, kLightIntensitySalt));
        // Colour and size as the particle is drawn, not as stored.
        uint32_t drawnColor = 0;
        float drawnSize[3];
        ParticleSystem::ComputeRenderColorAndSize(shared, i, drawnColor, drawnSize);
        const ColorRGBA32 color = ColorRGBA32::FromUInt32(drawnColor);
        node->m_Color = useParticleColor
                            ? ColorRGBAf(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f)
                            : source->m_Color;
        // The drawn alpha counts even when the particle's colour is not used. Curve 0.5, template
        // intensity 2 and alpha 128 give 0.5 × 2 × 0.502, about 0.5.
        node->m_Intensity = g * source->m_Intensity * (alphaAffectsIntensity ? color.a / 255.0f : 1.0f);
        float range = h * f * baseRange;
        if (sizeAffectsRange)
        {
            float size = drawnSize[0];
            // Reduces the size to one number: the cube root of three axes for meshes, the square
            // root of two otherwise, so 4 by 1 counts as 2.
            if (store.hasSize3D)
                size = meshSize ? std::pow(size * drawnSize[1] * drawnSize[2], 0.333333343f)
                                : std::sqrt(size * drawnSize[1]);
            range *= size;
        }
        node->m_Range = range;
        // Copied every time, because a recycled light may still carry the settings of an earlier
        // template.
        node->m_Type = source->m_Type;
        node->m_CullingMask = source->m_CullingMask;
        node->m_SpotAngle = source->m_SpotAngle;
        node->m_Shadows = source->m_Shadows;
        node->m_Cookie = source->m_Cookie;
        node->m_DrawHalo = source->m_DrawHalo;
        m_Active.push_back(node);
    }
}

// Ends the hold BeginUpdate took on the template. Lights that already have an identifier keep it
// when they are reused, so only newly made ones take another.
void LightsModule::EndUpdate(ParticleSystemPlayState& state)
{
    if (state.retainedLightData != nullptr)
    {
        state.retainedLightData->Release();
        state.retainedLightData = nullptr;
    }
    // Instance identifiers are the main thread's to hand out.
    for (SharedLightData* node : m_Active)
        if (node->m_Owner == 0)
            node->m_Owner = Object::AllocateNextLowestInstanceID();
}

size_t LightsModule::SubmitLights(const LightCullView& view, ActiveLights& out, int32_t type) const
{
    const Light* source = light.Resolve();
    if (source == nullptr)
        return 0;
    const SharedLightData& data = source->GetLightData();
    // A view without input counts as seeing every layer.
    const uint32_t cameraMask = view.input != nullptr ? view.input->cullingMask : 0xFFFFFFFFu;
    // Only real-time spot and point templates light, and only one the camera's layers see.
    if (data.m_Type != type || data.m_Type == kLightArea || (data.m_CullingMask & cameraMask) == 0 ||
        data.m_Intensity < 0.001f || (data.IsBaked() && data.m_Lightmapping != 1))
        return 0;
    // A template with next to no range, or a spot with next to no angle, rejects all its particle
    // lights at once, before any is tested against the view.
    if ((type == kLightSpot && (data.m_Range < 0.001f || data.m_SpotAngle < 0.001f)) ||
        (type == kLightPoint && data.m_Range < 1e-8f))
        return 0;
    size_t submitted = 0;
    for (SharedLightData* node : m_Active)
    {
        Light::Precalc(*node);
        if (!AppendAdditionalLight(view, out, *node))
            continue;
        // Only lights the view accepts count towards maxLights: with a limit of 2 and the first
        // one rejected, the second and third are submitted.
        if (++submitted == static_cast<size_t>(maxLights))
            break;
    }
    return submitted;
}

// Moves ownership between the lists without touching the reference counts.
void LightsModule::ReleaseAllLights()
{
    for (SharedLightData* node : m_Active)
        m_Free.push_back(node);
    m_Active.clear();
}

void LightsModule::DestroyAllLights()
{
    // Gathers the active lights into the free list first, so that one loop gives up the module's
    // reference to all of them.
    ReleaseAllLights();
    // A camera's list may still hold some: the last reference frees each.
    for (SharedLightData* node : m_Free)
        node->Release();
    m_Free.clear();
}
