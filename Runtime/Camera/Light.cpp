/*
 * Keeps a light's settings in a reference-counted record that culling and render jobs can read
 * while the main thread goes on changing the light. A setter first makes the record private,
 * writes the field and, where derived values depend on it, calls Refresh, which recomputes them
 * and updates the light's halo entry and flare slot. The matrices come from the game object's
 * transform and have to be set before Refresh, because the render constants take position and
 * direction from them. Loading runs through Transfer, which also converts older stored versions,
 * then Validate by way of CheckConsistency, and AwakeFromLoad does the first Refresh. A static
 * initialiser queues the shader property ids before any light exists.
 */
#include "Runtime/Camera/Light.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/FlareManager.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/LightPropertyBinding.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Core/Init/InitCleanup.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/ColorSpaceConversion.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/ShaderPropertyName.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Graphics/HaloManager.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/RenderNodePreparation.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/AllowNameConversionTable.h"
#include "Runtime/Serialize/BitField.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/ReferenceRemapper.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Serialize/TypeTreeSafeReader.h"
#include "Runtime/Settings/PlayerSettings.h"

namespace
{
// Transfer stamps this version on the data and has branches for versions up to 2, 5 and 6. A
// change to the stored layout needs a higher number here and a branch that converts what was
// stored before.
constexpr int32_t kLightClassVersion = 7;
constexpr float kDegreesToRadians = 0.017453292f;
// Layers 1 and 2, which the flare occlusion test leaves out.
constexpr uint32_t kFlareIgnoredLayers = 6;

// Names the cookie's stored type.
struct LightCookieClass
{
    static const char* GetClassStringStatic() { return "Texture"; }
};

// Corrupt data and script values can be NaN, which std::clamp and std::max pass through.
float ClampFinite(float value, float low, float high, float fallback)
{
    // With limits 1 and 179 and fallback 30, 200 gives 179 but infinity gives 30: a value that is
    // not finite takes the fallback, not the nearer limit.
    return std::isfinite(value) ? std::clamp(value, low, high) : fallback;
}

float AtLeastFinite(float value, float low, float fallback)
{
    // There is no upper limit: with low 0, -5 gives 0 and 5000 stays 5000, while NaN and both
    // infinities give the fallback.
    return std::isfinite(value) ? std::max(value, low) : fallback;
}

void LightOnTransformChanged(Object* receiver, int, const MessageData&)
{
    // The cast holds because InitializeClass registers this callback for the Light type.
    static_cast<Light*>(receiver)->TransformChanged();
}

float LightHaloStrength()
{
    const RenderSettings* settings = GetRenderSettingsPtr();
    return settings != nullptr ? settings->GetHaloStrength() : 0.5f;
}

LightShaderPropertyIds s_LightShaderPropertyIds;
// The lightmap code's own set of the same names.
struct LightmapShaderPropertyIds
{
    int32_t lightmapHDR = -1;
    int32_t dynamicLightmapHDR = -1;
    int32_t shadowMapTexture = -1;
} s_LightmapShaderPropertyIds;

// Runs during static construction, before the engine starts: the ids are queued and written when the name
// table is initialised, and the renderer kinds start without node hooks.
struct LightUnitStaticInitializer
{
    LightUnitStaticInitializer()
    {
        // The table receives the addresses of the id fields and may write to them later, so both
        // id structs have to be statics that stay where they are.
        ShaderPropertyNameTable& names = GetShaderPropertyNameTable();
        LightShaderPropertyIds& ids = s_LightShaderPropertyIds;
        names.Init(&ids.lightTextureB0, "_LightTextureB0");
        names.Init(&ids.lightTexture0, "_LightTexture0");
        names.Init(&ids.shadowMapTexture, "_ShadowMapTexture");
        names.Init(&ids.haloFalloff, "_HaloFalloff");
        names.Init(&ids.lightPos, "_LightPos");
        names.Init(&ids.lightDir, "_LightDir");
        names.Init(&ids.lightColor, "_LightColor");
        names.Init(&ids.lightAsQuad, "_LightAsQuad");
        names.Init(&ids.lightmapHDR, "vanto_Lightmap_HDR");
        names.Init(&ids.dynamicLightmapHDR, "vanto_DynamicLightmap_HDR");
        // Two names are registered a second time with their own destinations, so each struct gets
        // its ids without depending on the other.
        LightmapShaderPropertyIds& lightmap = s_LightmapShaderPropertyIds;
        names.Init(&lightmap.lightmapHDR, "vanto_Lightmap_HDR");
        names.Init(&lightmap.dynamicLightmapHDR, "vanto_DynamicLightmap_HDR");
        names.Init(&lightmap.shadowMapTexture, "_ShadowMapTexture");
        ClearRenderNodeBuilders();
    }
} s_LightUnitStaticInitializer;
} // namespace

const LightShaderPropertyIds& GetLightShaderPropertyIds()
{
    return s_LightShaderPropertyIds;
}

int32_t GetEffectiveShadowResolution(const SharedLightData& data)
{
    if (data.m_Shadows.m_Resolution != -1)
        return data.m_Shadows.m_Resolution;
    const QualitySettings* quality = GetQualitySettingsPtr();
    // Without quality settings the answer is 0, which callers have to accept as a possible result.
    return quality != nullptr ? quality->GetCurrent().shadowResolution : 0;
}

float ComputeAreaLightRange(float intensity, const Vector2f& areaSize)
{
    // This is the distance d at which intensity / (1 + (d / half)²) has fallen to 0.005, where
    // half is half the larger side. Intensity 1 and a 1 × 1 area give sqrt(200 − 1) × 0.5 ≈
    // 7.0534, the default of m_AreaRange.
    return std::sqrt(intensity / 0.005f - 1.0f) * (std::max(areaSize.x, areaSize.y) * 0.5f);
}

SharedLightData::SharedLightData(MemLabelIdentifier label) : ThreadSharedObject(label) {}

// The members are copied by hand because the base must start a reference count of its own instead
// of taking the source's. A field added to the class has to be added here too, or it falls back to
// its default whenever a shared record is copied.
SharedLightData::SharedLightData(MemLabelIdentifier label, const SharedLightData& source)
    : ThreadSharedObject(label), m_Owner(source.m_Owner), m_Color(source.m_Color), m_CullingMask(source.m_CullingMask),
      m_Type(source.m_Type), m_Intensity(source.m_Intensity), m_Range(source.m_Range), m_AreaSize(source.m_AreaSize),
      m_SpotAngle(source.m_SpotAngle), m_CookieSize(source.m_CookieSize),
      m_CotanHalfSpotAngle(source.m_CotanHalfSpotAngle), m_InvCosHalfSpotAngle(source.m_InvCosHalfSpotAngle),
      m_RenderMode(source.m_RenderMode), m_Lightmapping(source.m_Lightmapping), m_HasCookie(source.m_HasCookie),
      m_DrawHalo(source.m_DrawHalo), m_BakedIndex(source.m_BakedIndex), m_Cookie(source.m_Cookie),
      m_Shadows(source.m_Shadows), m_RenderConstants(source.m_RenderConstants), m_LinearColor(source.m_LinearColor),
      m_AreaRange(source.m_AreaRange), m_LightToWorld(source.m_LightToWorld), m_WorldToLight(source.m_WorldToLight)
{
    // A record copied on write lists the very buffers the light was given.
    m_CommandBuffers.ShareFrom(source.m_CommandBuffers);
}

void SharedLightData::Reset()
{
    m_Color = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    m_Intensity = 1.0f;
    m_Range = 10.0f;
    m_AreaSize = Vector2f(1.0f, 1.0f);
    m_SpotAngle = 30.0f;
    // This and the next value are derived from the 30 degree default: cot 15° ≈ 3.7321 and 1 / cos
    // 15° ≈ 1.0353. They must change together with the default angle. The render constants are not
    // touched here and follow at the next Precalc.
    m_CotanHalfSpotAngle = 3.7320507f;
    m_InvCosHalfSpotAngle = 1.0352762f;
    m_CookieSize = 10.0f;
    m_CullingMask = 0xFFFFFFFFu;
    m_Type = kLightPoint;
    m_RenderMode = kLightRenderModeAuto;
    m_Lightmapping = 4;
    m_HasCookie = false;
    m_DrawHalo = false;
    m_Shadows = ShadowSettings();
    m_LinearColor = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    m_AreaRange = 7.0533681f;
}

Texture* SharedLightData::GetCookie() const
{
    // The ID may name an object of another class, so it is resolved as a plain Object and its type
    // is checked before the cast. An ID that does not resolve gives null.
    Object* cookie = PPtr<Object>(m_Cookie).Resolve();
    return cookie != nullptr && cookie->IsDerivedFrom(&TypeOf::Texture) ? static_cast<Texture*>(cookie) : nullptr;
}

void SharedLightData::Validate()
{
    // A cookie ID that does not resolve to a texture is left as it is, so a texture that is not
    // available yet does not cost the light its reference.
    if (const Texture* cookie = GetCookie())
    {
        // The class, not the shape: a cube-shaped render texture is no point light's cookie.
        const bool cube = cookie->GetType() == &TypeOf::Cubemap;
        // Point lights need a cubemap and the other types must not have one, so a mismatch either
        // way drops the cookie. A 256 × 128 texture is refused on a spot light but accepted on a
        // directional one.
        if (cube != (m_Type == kLightPoint))
            m_Cookie = 0;
        else if (m_Type == kLightSpot && cookie->GetDataWidth() != cookie->GetDataHeight())
        {
            ErrorStringObject("Spotlight cookies must be square (width and height must be equal)", m_Owner);
            m_Cookie = 0;
        }
    }
    // Clamping works because the type values run from 0 to 3 without a gap: -1 becomes a spot
    // light and 7 an area light.
    m_Type = std::clamp(m_Type, static_cast<int32_t>(kLightSpot), static_cast<int32_t>(kLightArea));
    // 1, 2 and 4 are the accepted modes. Anything else, such as 3, becomes 4, the mode Reset
    // gives.
    if (m_Lightmapping != 1 && m_Lightmapping != 2 && m_Lightmapping != 4)
        m_Lightmapping = 4;
    // Values that are not finite take their defaults.
    for (float* channel : {&m_Color.r, &m_Color.g, &m_Color.b, &m_Color.a})
        *channel = std::isfinite(*channel) ? *channel : 1.0f;
    // Only finiteness is checked here. The 0 to 8 limit belongs to SetIntensity, so an intensity
    // of 12 in loaded data stays 12.
    m_Intensity = std::isfinite(m_Intensity) ? m_Intensity : 1.0f;
    m_Range = AtLeastFinite(m_Range, 0.0f, 10.0f);
    m_AreaSize.x = AtLeastFinite(m_AreaSize.x, 0.0f, 1.0f);
    m_AreaSize.y = AtLeastFinite(m_AreaSize.y, 0.0f, 1.0f);
    m_CookieSize = AtLeastFinite(m_CookieSize, 0.0f, 10.0f);
    m_SpotAngle = ClampFinite(m_SpotAngle, 1.0f, 179.0f, 30.0f);
    m_Shadows.m_Strength = ClampFinite(m_Shadows.m_Strength, 0.0f, 1.0f, 1.0f);
    m_Shadows.m_Bias = ClampFinite(m_Shadows.m_Bias, 0.0f, 10.0f, 0.05f);
    m_Shadows.m_NormalBias = ClampFinite(m_Shadows.m_NormalBias, 0.0f, 3.0f, 0.4f);
    // The lower limit follows the range: range 5 allows a near plane down to 0.05, and from range
    // 10 upwards the limit stays at 0.1. It reads m_Range, so it has to come after the range has
    // been cleaned above.
    m_Shadows.m_NearPlane = ClampFinite(m_Shadows.m_NearPlane, std::min(m_Range * 0.01f, 0.1f), 10.0f, 0.2f);
}

void SharedLightData::Precalc()
{
    m_HasCookie = GetCookie() != nullptr;
    // Intensity is applied before the conversion, so a channel of 0.5 at intensity 2 gives
    // GammaToLinearSpace(1.0), not twice GammaToLinearSpace(0.5). Alpha is scaled but not
    // converted. The conversion happens in either colour space, unlike the one for the render
    // constants.
    m_LinearColor = ColorRGBAf(GammaToLinearSpace(m_Color.r * m_Intensity), GammaToLinearSpace(m_Color.g * m_Intensity),
                               GammaToLinearSpace(m_Color.b * m_Intensity), m_Color.a * m_Intensity);
    // The 1 to 179 degree limits applied by SetSpotAngle and Validate keep the half angle between
    // 0.5 and 89.5 degrees, so neither the sine nor the cosine below is zero.
    const float half = m_SpotAngle * 0.5f * kDegreesToRadians;
    m_CotanHalfSpotAngle = std::cos(half) / std::sin(half);
    m_InvCosHalfSpotAngle = 1.0f / std::cos(half);
    // Before the constants, which take an area light's range from it.
    m_AreaRange = ComputeAreaLightRange(m_Intensity, m_AreaSize);
    ComputeRenderConstants();
}

void SharedLightData::ComputeRenderConstants()
{
    // The constants are updated in place: the switch sets what depends on the type, and the lines
    // after it set what the types share. The matrices must already be current.
    LightRenderConstants& constants = m_RenderConstants;
    const Vector3f position = GetWorldPosition();
    const Vector3f forward = GetForwardAxis();
    switch (m_Type)
    {
    case kLightSpot:
        constants.position = Vector4f(position.x, position.y, position.z, 1.0f);
        constants.spotDirection = Vector4f(forward.x, forward.y, forward.z, 0.0f);
        // The factor falls with the square of the range: range 10 gives 25 / 100 = 0.25, and range
        // 5 gives 1.
        constants.attenuationFactor = 25.0f / (m_Range * m_Range);
        constants.spotAngle = m_SpotAngle;
        break;
    case kLightDirectional:
        // A directional light has no place, so its forward axis takes the position slot. The
        // shader side can tell the two apart by w, which is 0 here and 1 for spot and point
        // lights.
        constants.position = Vector4f(forward.x, forward.y, forward.z, 0.0f);
        constants.spotDirection = Vector4f(1.0f, 0.0f, 0.0f, 0.0f);
        constants.attenuationFactor = 0.0f;
        constants.spotAngle = -1.0f;
        break;
    case kLightPoint:
        constants.position = Vector4f(position.x, position.y, position.z, 1.0f);
        constants.spotDirection = Vector4f(1.0f, 0.0f, 0.0f, 0.0f);
        constants.attenuationFactor = 25.0f / (m_Range * m_Range);
        constants.spotAngle = -1.0f;
        break;
    case kLightArea:
        // An area light gets its colour, range, type and intensity below; position, direction,
        // attenuation and spot angle keep their earlier values.
        break;
    default:
        // SetType stores its argument unchecked, so an unknown type can get here. The shared
        // constants below are still written.
        ErrorStringObject("Unsupported light type", m_Owner);
        break;
    }
    ColorRGBAf color = m_Color * m_Intensity;
    if (GetActiveColorSpace() == 1)
        color = GammaToLinearSpace(color);
    constants.color = color;
    // Area lights ignore m_Range; their reach comes from intensity and size, which Precalc works
    // out just before calling this.
    constants.range = m_Type == kLightArea ? m_AreaRange : m_Range;
    constants.type = m_Type;
    constants.intensity = m_Intensity;
}

void SharedLightData::SetTransform(const Matrix4x4f& lightToWorld, const Matrix4x4f& worldToLight)
{
    // Only the matrices change. The render constants hold a position and direction taken from
    // them, so a Precalc has to follow.
    m_LightToWorld = lightToWorld;
    m_WorldToLight = worldToLight;
}

void SharedLightData::UpdateTransform(const Transform& transform)
{
    SetTransform(transform.GetLocalToWorldMatrixNoScale(), transform.GetWorldToLocalMatrixNoScale());
}

void SharedLightData::ReleaseCommandBuffers()
{
    m_CommandBuffers.Clear();
}

void Light::Precalc(SharedLightData& data)
{
    data.Precalc();
}

Light::Light(MemLabelIdentifier label) : Behaviour(label)
{
    // The light holds one reference from here until ReleaseLightData. The other methods use the
    // pointer without a null check and rely on this.
    m_LightData = VANTO_NEW(SharedLightData, label)(label);
}

Light::~Light()
{
    // After CleanupBeforeDestroy the pointer is already null and this call does nothing; otherwise
    // it gives up the light's reference here.
    ReleaseLightData();
}

// Jobs still holding the record go on reading its command buffers: they are released here only when the light
// is the last holder, else with the record when the last job lets it go.
void Light::ReleaseLightData()
{
    if (m_LightData == nullptr)
        return;
    if (m_LightData->GetRefCount() == 1)
        m_LightData->ReleaseCommandBuffers();
    m_LightData->Release();
    m_LightData = nullptr;
}

const TypeRecord* Light::GetType() const
{
    return &TypeOf::Light;
}

void Light::UnshareLightData()
{
    if (m_LightData->GetRefCount() == 1)
        return;
    // The copy reads from the old record, so it must be made before the light's reference is
    // released. A SharedLightData reference obtained before this call may name the old record
    // afterwards and has to be fetched again.
    SharedLightData* copy = VANTO_NEW(SharedLightData, GetMemoryLabel())(GetMemoryLabel(), *m_LightData);
    m_LightData->Release();
    m_LightData = copy;
}

void Light::Reset()
{
    Behaviour::Reset();
    // The defaults are written into the record, so it must be private first. No Refresh follows:
    // the halo, flare and render constants change when one is next run.
    UnshareLightData();
    m_LightData->Reset();
    m_BounceIntensity = 1.0f;
}

void Light::CheckConsistency()
{
    Behaviour::CheckConsistency();
    UnshareLightData();
    m_LightData->Validate();
}

bool Light::IsEnabledOnActiveObject() const
{
    const GameObject* gameObject = GetGameObjectPtr();
    return GetEnabled() && gameObject != nullptr && gameObject->IsActive();
}

void Light::AwakeFromLoad(int32_t awakeMode)
{
    Behaviour::AwakeFromLoad(awakeMode);
    UnshareLightData();
    // Set before Refresh, because errors logged while the constants are computed name the light by
    // this ID.
    m_LightData->m_Owner = GetInstanceID();
    // The matrices have to be current before the Refresh below derives from them. When the low bit
    // of the mode is set or the light is off, they are left alone here, and AddToManager reads the
    // transform when the light is listed.
    if ((awakeMode & 1) == 0 && IsEnabledOnActiveObject())
        RecomputeTransform();
    Refresh();
}

void Light::CleanupBeforeDestroy()
{
    Behaviour::CleanupBeforeDestroy();
    // From here m_LightData is null, so the getters and setters that go through it must not be
    // called any more.
    ReleaseLightData();
}

void Light::RecomputeTransform()
{
    const GameObject* gameObject = GetGameObjectPtr();
    const Transform* transform = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
    // Without a game object or transform the previous matrices stay. This method writes to the
    // record without unsharing it; its callers do that first.
    if (transform == nullptr)
        return;
    m_LightData->UpdateTransform(*transform);
}

void Light::AddToManager()
{
    // The order matters: a private record, then the new matrices, then at the end a Refresh that
    // derives from them.
    UnshareLightData();
    RecomputeTransform();
    if (LightManager* manager = GetLightManagerPtr())
        manager->AddLight(*this);
    // Transform changes are not followed while the light is off: what was derived from the old place goes.
    Refresh();
}

void Light::RemoveFromManager()
{
    if (LightManager* manager = GetLightManagerPtr())
        manager->RemoveLight(*this);
    if (m_HaloHandle != 0)
    {
        // The halo manager may already be gone. The handle is cleared in either case, because a
        // nonzero one would make UpdateHalo look for an old entry instead of adding a new one.
        if (HaloManager* halos = GetHaloManagerPtr())
            halos->DeleteHalo(m_HaloHandle);
        m_HaloHandle = 0;
    }
    // -1 stands for no flare slot, while 0 stands for no halo handle; the two must not be mixed
    // up.
    if (m_FlareSlot != -1)
    {
        GetFlareManager().DeleteFlare(m_FlareSlot);
        m_FlareSlot = -1;
    }
}

void Light::TransformChanged()
{
    // While the light is not listed its matrices may go stale; AddToManager reads the transform
    // again.
    if (!IsAddedToManager())
        return;
    UnshareLightData();
    RecomputeTransform();
    Refresh();
}

void Light::Refresh()
{
    // This does not call Validate, so values have to be within their limits already. After a
    // setter has unshared the record this call normally finds a count of 1 and returns at once.
    UnshareLightData();
    Precalc(*m_LightData);
    UpdateHalo();
    UpdateFlare();
}

void Light::SetColor(const ColorRGBAf& color)
{
    // Unsharing must come before the write, here and in the other setters of the record. The call
    // inside Refresh would come too late: a job holding the old record would already see the new
    // value.
    UnshareLightData();
    m_LightData->m_Color = color;
    Refresh();
}

void Light::SetIntensity(float intensity)
{
    // 12 becomes 8 and -1 becomes 0. NaN also becomes 0, so a bad script value turns the light
    // dark, while Validate gives 1 for bad stored data.
    intensity = ClampFinite(intensity, 0.0f, 8.0f, 0.0f);
    UnshareLightData();
    m_LightData->m_Intensity = intensity;
    Refresh();
}

void Light::SetShadows(int32_t type)
{
    UnshareLightData();
    m_LightData->m_Shadows.m_Type = type;
}

void Light::SetType(int32_t type)
{
    UnshareLightData();
    m_LightData->m_Type = type;
    Refresh();
}

void Light::SetRange(float range)
{
    UnshareLightData();
    // A value that is not finite becomes 0 here, not the 10 that Validate falls back to.
    m_LightData->m_Range = AtLeastFinite(range, 0.0f, 0.0f);
    Refresh();
}

void Light::SetSpotAngle(float degrees)
{
    UnshareLightData();
    m_LightData->m_SpotAngle = ClampFinite(degrees, 1.0f, 179.0f, 30.0f);
    Refresh();
}

void Light::SetCookieSize(float size)
{
    UnshareLightData();
    m_LightData->m_CookieSize = AtLeastFinite(size, 0.0f, 0.0f);
    Refresh();
}

void Light::SetAreaSize(const Vector2f& size)
{
    UnshareLightData();
    m_LightData->m_AreaSize = Vector2f(AtLeastFinite(size.x, 0.0f, 0.0f), AtLeastFinite(size.y, 0.0f, 0.0f));
    Refresh();
}

void Light::SetRenderMode(int32_t mode)
{
    // Neither Precalc nor the halo and flare updates read the render mode, so no Refresh is
    // needed. The same goes for the culling mask and the baked index.
    UnshareLightData();
    m_LightData->m_RenderMode = mode;
}

void Light::SetCullingMask(uint32_t mask)
{
    UnshareLightData();
    m_LightData->m_CullingMask = mask;
}

void Light::SetLightmapping(int32_t mode)
{
    UnshareLightData();
    m_LightData->m_Lightmapping = mode;
    // Turns an unknown mode into 4. Validate goes over the whole record, so the other settings are
    // checked as well.
    m_LightData->Validate();
}

void Light::SetBakedIndex(int32_t index)
{
    UnshareLightData();
    m_LightData->m_BakedIndex = index;
}

void Light::SetCookie(int32_t textureInstanceID)
{
    UnshareLightData();
    m_LightData->m_Cookie = textureInstanceID;
    // Must run before Refresh, so that the cookie flag is worked out after a cookie of the wrong
    // kind has been dropped.
    m_LightData->Validate();
    Refresh();
}

void Light::SetDrawHalo(bool drawHalo)
{
    UnshareLightData();
    m_LightData->m_DrawHalo = drawHalo;
    UpdateHalo();
}

void Light::SetFlare(int32_t flareInstanceID)
{
    // The flare ID belongs to the light itself and not to the shared record, so nothing has to be
    // unshared.
    m_Flare = flareInstanceID;
    UpdateFlare();
}

void Light::UpdateHalo()
{
    const SharedLightData& data = *m_LightData;
    const bool hasHalo = data.m_DrawHalo && IsEnabledOnActiveObject();
    HaloManager* halos = GetHaloManagerPtr();
    // Without a render manager there is no halo list, and nothing draws halos.
    if (!hasHalo || halos == nullptr)
    {
        if (m_HaloHandle != 0 && halos != nullptr)
            halos->DeleteHalo(m_HaloHandle);
        m_HaloHandle = 0;
        return;
    }
    // The entry is added once and its handle kept; later updates change the same entry in place.
    if (m_HaloHandle == 0)
        m_HaloHandle = halos->AddHalo();
    HaloManager::Halo* halo = halos->FindHalo(m_HaloHandle);
    if (halo == nullptr)
        return;
    const float strength = LightHaloStrength();
    halo->position = data.GetWorldPosition();
    halo->color = ColorRGBA32(data.m_Color * data.m_Intensity * LinearToGammaSpace(strength));
    // With strength 0.5, a point light of range 10 gets size 5, and a 2 × 4 area light gets 0.5 ×
    // 4 = 2.
    halo->size = strength * (data.m_Type == kLightArea ? std::max(data.m_AreaSize.x, data.m_AreaSize.y) : data.m_Range);
    // One bit for the object's layer: layer 3 gives mask 8. The game object must exist here, since
    // hasHalo is false without one.
    halo->layerMask = 1u << GetGameObject().GetLayer();
}

void Light::UpdateFlare()
{
    const SharedLightData& data = *m_LightData;
    // The asset itself must resolve; an ID whose flare is gone gives up the slot just as an ID of
    // 0 does.
    const bool hasFlare = m_Flare != 0 && PPtr<Flare>(m_Flare).Resolve() != nullptr && IsEnabledOnActiveObject();
    FlareManager& flares = GetFlareManager();
    if (!hasFlare)
    {
        if (m_FlareSlot != -1)
            flares.DeleteFlare(m_FlareSlot);
        m_FlareSlot = -1;
        return;
    }
    if (m_FlareSlot == -1)
        m_FlareSlot = flares.AddFlare();
    const RenderSettings* settings = GetRenderSettingsPtr();
    FlareManager::Flare flare;
    flare.color = data.m_Color * data.m_Intensity;
    flare.directional = data.m_Type == kLightDirectional;
    // For a directional flare this field carries the light's forward axis instead of a place, so
    // it has to be read together with the directional flag.
    flare.position = flare.directional ? data.GetForwardAxis() : data.GetWorldPosition();
    flare.flare = m_Flare;
    flare.layerMask = 1u << GetGameObject().GetLayer();
    flare.ignoredLayers = kFlareIgnoredLayers;
    // Without render settings the flare still shows, with strength 1 and fade speed 3.
    flare.strength = settings != nullptr ? settings->GetFlareStrength() : 1.0f;
    flare.fadeSpeed = settings != nullptr ? settings->GetFlareFadeSpeed() : 3.0f;
    flares.UpdateFlare(m_FlareSlot, flare);
}

void Light::InitializeClass()
{
    GetMessageHandler().RegisterMessageCallback(&TypeOf::Light, kOnTransformChanged, &LightOnTransformChanged,
                                                &TypeOf::Int);
    // Lets data stored under the name m_IndirectIntensity load into the field that Transfer calls
    // m_BounceIntensity.
    RegisterAllowNameConversion("Light", "m_IndirectIntensity", "m_BounceIntensity");
    RegisterLightPropertyBinding();
}

void Light::CleanupClass()
{
    CleanupLightPropertyBinding();
}

template <class TransferFunction> void Light::Transfer(TransferFunction& transfer)
{
    constexpr bool kRemap = std::is_same_v<TransferFunction, ReferenceRemapper>;
    // Reading kinds write straight into the record's fields, so it must be private before the
    // reference to it is taken below. Writing kinds leave it shared.
    if constexpr (kIsReadingTransfer<TransferFunction>)
        UnshareLightData();
    Behaviour::Transfer(transfer);
    // The calls from here on define the stored layout: changing their order or names changes the
    // format.
    transfer.SetVersion(kLightClassVersion);
    SharedLightData& data = *m_LightData;
    transfer.Transfer(data.m_Type, "m_Type");
    transfer.Transfer(data.m_Color, "m_Color");
    transfer.Transfer(data.m_Intensity, "m_Intensity");
    transfer.Transfer(data.m_Range, "m_Range");
    transfer.Transfer(data.m_SpotAngle, "m_SpotAngle");
    bool cookieSizeStored = true;
    // The stored version is asked for only with the type-tree reader; the other kinds always take
    // the current layout.
    if constexpr (std::is_same_v<TransferFunction, TypeTreeSafeReader>)
        cookieSizeStored = !transfer.IsVersionAtMost(2);
    // Data up to version 2 gets its cookie size from the spot angle, 30 degrees giving 60, so the
    // angle must be read first.
    if (cookieSizeStored)
        transfer.Transfer(data.m_CookieSize, "m_CookieSize");
    else
        data.m_CookieSize = 2.0f * data.m_SpotAngle;
    transfer.Transfer(data.m_Shadows, "m_Shadows");

    // The ID goes through a local, so remapping cannot change a record that others may hold. It is
    // written back below when reading, or when a remap changed it.
    PPtr<LightCookieClass> cookie(data.m_Cookie);
    transfer.Transfer(cookie, "m_Cookie");
    if constexpr (kRemap)
    {
        if (transfer.IsWriteBack() && cookie.GetInstanceID() != data.m_Cookie)
        {
            UnshareLightData();
            m_LightData->m_Cookie = cookie.GetInstanceID();
        }
    }
    else if constexpr (kIsReadingTransfer<TransferFunction>)
        data.m_Cookie = cookie.GetInstanceID();
    // The remap branch may have replaced the record, which leaves data naming the old one. The
    // rest of the method must use current.
    SharedLightData& current = *m_LightData;

    transfer.Transfer(current.m_DrawHalo, "m_DrawHalo");
    transfer.Align();
    bool bakedIndexStored = true;
    if constexpr (std::is_same_v<TransferFunction, TypeTreeSafeReader>)
        bakedIndexStored = !transfer.IsVersionAtMost(6);
    if (bakedIndexStored)
        transfer.Transfer(current.m_BakedIndex, "m_BakedIndex", 0x800001);
    else
    {
        bool actuallyLightmapped = current.m_BakedIndex >= 0;
        transfer.Transfer(actuallyLightmapped, "m_ActuallyLightmapped");
        // Up to version 6 a flag was stored instead of an index: true becomes -1 and false -2.
        // Both are negative, so IsBaked is false either way.
        current.m_BakedIndex = actuallyLightmapped ? -1 : -2;
    }
    transfer.Align();
    PPtr<Flare> flare(m_Flare);
    transfer.Transfer(flare, "m_Flare");
    if constexpr (kRemap)
    {
        // Unlike the cookie, the flare ID is the light's own member, so it can be written back
        // without unsharing.
        if (transfer.IsWriteBack())
            m_Flare = flare.GetInstanceID();
    }
    else if constexpr (kIsReadingTransfer<TransferFunction>)
        m_Flare = flare.GetInstanceID();
    transfer.Transfer(current.m_RenderMode, "m_RenderMode");
    BitField cullingMask;
    cullingMask.m_Bits = current.m_CullingMask;
    transfer.Transfer(cullingMask, "m_CullingMask");
    // Writing kinds leave a record that render threads may be reading untouched.
    if constexpr (kIsReadingTransfer<TransferFunction>)
        current.m_CullingMask = cullingMask.m_Bits;
    transfer.Transfer(current.m_Lightmapping, "m_Lightmapping");
    transfer.Transfer(current.m_AreaSize, "m_AreaSize", 0x200000);
    transfer.Transfer(m_BounceIntensity, "m_BounceIntensity");

    if constexpr (std::is_same_v<TransferFunction, TypeTreeSafeReader>)
    {
        // Intensities up to version 5 are doubled, so a stored 1 becomes 2, and in linear colour
        // space the result is then converted to gamma. This changes only the setting; the values
        // derived from it follow with the Refresh in AwakeFromLoad.
        if (transfer.IsVersionAtMost(5))
        {
            current.m_Intensity *= 2.0f;
            if (GetActiveColorSpace() == 1)
                current.m_Intensity = LinearToGammaSpace(current.m_Intensity);
        }
    }
}

VANTO_IMPLEMENT_TRANSFERS(Light);

VANTO_REGISTER_CLASS_WITH_CALLBACKS(Light, Light, &Light::InitializeClass, &Light::CleanupClass);
