/*
 * Turns a scene's stored look into global shader state: device vectors, shader keywords and the
 * textures of the shared pass context. Data comes in through Transfer, which also lifts older data
 * to the current meaning. ApplyToGlobalState then derives the rendering probe, fog values and
 * indirect specular colour and hands them on. It runs when the instance in the manager slot awakes
 * in mode 0, and again through a callback when the active scene changes. The ambient vectors are
 * sent separately by PushAmbientVectors, which relies on the indirect specular colour being up to
 * date.
 */
#include "Runtime/Camera/RenderSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Core/Math/ColorSpaceConversion.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderPropertyName.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/ReflectionProbeManager.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Loading/SceneManager.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Resources/BuiltinResourceManager.h"
#include "Runtime/Serialize/AllowNameConversionTable.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/ReferenceRemapper.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderPassContext.h"

namespace
{
// Written with the data by Transfer. ConvertOlderVersions handles everything up to 6, so a new
// change of meaning needs both a higher number here and another step there.
constexpr int32_t kRenderSettingsVersion = 7;
constexpr const char* kDefaultSpotCookieName = "Soft.psd";

// Names the stored types of the settings' references.
struct RenderSettingsMaterialClass
{
    static const char* GetClassStringStatic() { return "Material"; }
};
struct RenderSettingsCubemapClass
{
    static const char* GetClassStringStatic() { return "Cubemap"; }
};
struct RenderSettingsTexture2DClass
{
    static const char* GetClassStringStatic() { return "Texture2D"; }
};

// T only selects the reference type that the data carries. The tag structs above suffice because
// nothing here resolves the reference; only its instance ID is kept.
template <class T, class TransferFunction>
void TransferReference(TransferFunction& transfer, int32_t& instanceID, const char* name)
{
    PPtr<T> reference(instanceID);
    transfer.Transfer(reference, name);
    // A remapper may visit references without wanting them changed, so the ID is stored only when
    // it writes back. Every other transfer stores it unconditionally. The constexpr test keeps
    // IsWriteBack from being required of the other transfer types.
    if constexpr (std::is_same_v<TransferFunction, ReferenceRemapper>)
    {
        if (!transfer.IsWriteBack())
            return;
    }
    instanceID = reference.GetInstanceID();
}

// Compares names one by one and returns the first matching slot, or -1 for a name the table does
// not list.
int FindVectorParam(const char* name)
{
    for (int i = 0; i < kBuiltinVectorCount; ++i)
        if (std::strcmp(GetBuiltinVectorParamName(i), name) == 0)
            return i;
    return -1;
}

// Does nothing without a device or for an unknown name, so the push methods can run before a
// device exists. A misspelt name is therefore ignored silently.
void SetDeviceVector(GfxDevice* device, const char* name, const Vector4f& value)
{
    if (device == nullptr)
        return;
    const int slot = FindVectorParam(name);
    if (slot >= 0)
        device->SetBuiltinVector(slot, value);
}

Vector4f ToVector(const ColorRGBAf& color)
{
    return Vector4f(color.r, color.g, color.b, color.a);
}

// Colours are stored in gamma space. Only colour space 1 needs them linear; otherwise they pass
// through unchanged.
ColorRGBAf LinearInLinearSpace(const ColorRGBAf& color)
{
    return GetActiveColorSpace() == 1 ? GammaToLinearSpace(color) : color;
}

// Scene callback; both arguments are ignored. It takes whatever settings are in the manager slot
// at that moment, so the slot must already hold the new scene's instance. Probe states are
// released first, because applying the settings updates the same probe manager.
void ApplyActiveRenderSettings(int32_t, int32_t)
{
    // The free probe render states of the scene that was active go with their textures.
    if (ReflectionProbeManager* probes = GetReflectionProbeManagerPtr())
        probes->ReleaseRenderStates(true);
    if (RenderSettings* settings = GetRenderSettingsPtr())
        settings->ApplyToGlobalState();
}

// A nonzero ID is not enough, as it may name an object that cannot be found; 0 means no reference
// and skips the lookup.
bool ResolvesTo(int32_t instanceID)
{
    return instanceID != 0 && PPtr<Object>(instanceID).Resolve() != nullptr;
}
} // namespace

RenderSettings::RenderSettings(MemLabelIdentifier label) : LevelGameManager(label) {}

const TypeRecord* RenderSettings::GetType() const
{
    return &TypeOf::RenderSettings;
}

// Restores the field defaults but pushes nothing to global state, and leaves the rendering probe
// as it is until RebuildAmbientProbe runs.
void RenderSettings::Reset()
{
    LevelGameManager::Reset();
    m_Fog = false;
    m_FogColor = ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f);
    m_FogMode = kFogExp2;
    m_FogDensity = 0.01f;
    m_LinearFogStart = 0.0f;
    m_LinearFogEnd = 300.0f;
    m_AmbientSkyColor = ColorRGBAf(0.212f, 0.227f, 0.259f, 1.0f);
    m_AmbientEquatorColor = ColorRGBAf(0.114f, 0.125f, 0.133f, 1.0f);
    m_AmbientGroundColor = ColorRGBAf(0.047f, 0.043f, 0.035f, 1.0f);
    m_AmbientIntensity = 1.0f;
    m_AmbientMode = kAmbientSkybox;
    m_SkyboxMaterial = 0;
    m_HaloStrength = 0.5f;
    m_FlareStrength = 1.0f;
    m_FlareFadeSpeed = 3.0f;
    m_HaloTexture = 0;
    const BuiltinResourceManager* resources = GetBuiltinResourceManager();
    // Stays 0 when there is no resource manager yet; ApplyToGlobalState looks the cookie up again
    // if this ID does not resolve.
    m_SpotCookie =
        resources != nullptr ? resources->FindResourceInstanceID(&TypeOf::Texture2D, kDefaultSpotCookieName) : 0;
    m_DefaultReflectionMode = 0;
    m_DefaultReflectionResolution = 128;
    m_ReflectionBounces = 1;
    m_ReflectionIntensity = 1.0f;
    m_CustomReflection = 0;
    m_AmbientProbe.SetZero();
    m_GeneratedSkyboxReflection = 0;
    m_Sun = 0;
    m_IndirectSpecularColor = ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f);
}

void RenderSettings::CheckConsistency()
{
    LevelGameManager::CheckConsistency();
    // Corrupt data can hold NaN or infinities, which the clamps pass through and fog and ambient would
    // spread over every pixel: such values take their defaults.
    const auto finiteOr = [](float& value, float fallback)
    {
        if (!std::isfinite(value))
            value = fallback;
    };
    finiteOr(m_FogDensity, 0.01f);
    finiteOr(m_LinearFogStart, 0.0f);
    finiteOr(m_LinearFogEnd, 300.0f);
    finiteOr(m_AmbientIntensity, 1.0f);
    finiteOr(m_HaloStrength, 0.5f);
    finiteOr(m_FlareStrength, 1.0f);
    finiteOr(m_FlareFadeSpeed, 3.0f);
    finiteOr(m_ReflectionIntensity, 1.0f);
    // Colour channels, alpha included, fall back to 0 rather than to the colours set by Reset.
    for (ColorRGBAf* color : {&m_FogColor, &m_AmbientSkyColor, &m_AmbientEquatorColor, &m_AmbientGroundColor})
        for (float* channel : {&color->r, &color->g, &color->b, &color->a})
            finiteOr(*channel, 0.0f);
    for (int channel = 0; channel < 3; ++channel)
        for (int index = 0; index < SphericalHarmonicsL2::kCoefficientCount; ++index)
            finiteOr(m_AmbientProbe.GetCoefficient(channel, index), 0.0f);
    m_FogDensity = std::clamp(m_FogDensity, 0.0f, 1.0f);
    m_HaloStrength = std::clamp(m_HaloStrength, 0.0f, 1.0f);
    m_DefaultReflectionResolution = std::max(m_DefaultReflectionResolution, 2);
    // Keeps the end past the start, so the linear fog range has a width to divide by: start 50
    // with end 20 gives end 50.01. For very large starts, adding 0.01 can round away to nothing,
    // which is why PushFog tests the width again.
    if (m_LinearFogEnd < m_LinearFogStart + 0.01f)
        m_LinearFogEnd = m_LinearFogStart + 0.01f;
    m_ReflectionBounces = std::clamp(m_ReflectionBounces, 1, 5);
}

void RenderSettings::AwakeFromLoad(int32_t awakeMode)
{
    LevelGameManager::AwakeFromLoad(awakeMode);
    // Settings of a scene that is not active must not overwrite global state; they are applied
    // later, when their scene becomes the active one.
    if (awakeMode == 0 && GetRenderSettingsPtr() == this)
        ApplyToGlobalState();
}

// Writes global state whichever instance it is called on, so callers first make sure it is the one
// in the manager slot. The parts that need a pass context or a probe manager are skipped when
// there is none.
void RenderSettings::ApplyToGlobalState()
{
    BuiltinTextures& builtins = GetBuiltinTextures();
    if (ShaderPassContext* context = gShaderPassContext)
    {
        ShaderPropertySheet& sheet = context->properties;
        // Neutral light inputs, so that a shader reading them before a light has set its own finds
        // defined values: white textures, a black colour and a direction along +z.
        sheet.SetTexture(FastPropertyName("_LightTextureB0"), builtins.GetAttenuationTexture());
        sheet.SetTexture(FastPropertyName("_LightTexture0"), builtins.GetWhiteTexture());
        sheet.SetTexture(FastPropertyName("_ShadowMapTexture"), builtins.GetWhiteTexture());
        sheet.SetFloat(FastPropertyName("_LightAsQuad"), 0, 0.0f);
        sheet.SetVector(FastPropertyName("_LightPos"), Vector4f(0.0f, 0.0f, 0.0f, 1.0f), 0);
        sheet.SetVector(FastPropertyName("_LightDir"), Vector4f(0.0f, 0.0f, 1.0f, 0.0f), 0);
        sheet.SetVector(FastPropertyName("_LightColor"), Vector4f(0.0f, 0.0f, 0.0f, 0.0f), 0);
        sheet.SetVector(FastPropertyName("vanto_Lightmap_HDR"), Vector4f(0.0f, 0.0f, 0.0f, 0.0f), 0);
        sheet.SetVector(FastPropertyName("vanto_DynamicLightmap_HDR"), Vector4f(0.0f, 0.0f, 0.0f, 0.0f), 0);
    }
    if (!ResolvesTo(m_SpotCookie))
    {
        const BuiltinResourceManager* resources = GetBuiltinResourceManager();
        const Object* cookie =
            resources != nullptr ? resources->GetResource(&TypeOf::Texture2D, kDefaultSpotCookieName) : nullptr;
        // The built-in cookie's ID replaces the stored one, so later lookups succeed directly and
        // Transfer writes the new ID. It becomes 0 if the cookie is not available either.
        m_SpotCookie = cookie != nullptr ? cookie->GetInstanceID() : 0;
    }
    RebuildAmbientProbe();
    PushFog();
    if (ShaderPassContext* context = gShaderPassContext)
    {
        // Unlike the spot cookie, the fallback texture is only bound here; m_HaloTexture keeps its
        // value.
        const Texture2D* halo = PPtr<Texture2D>(m_HaloTexture).Resolve();
        context->properties.SetTexture(FastPropertyName("_HaloFalloff"),
                                       halo != nullptr ? halo : builtins.GetHaloTexture());
    }
    RefreshLightHalosAndFlares(0);
    if (ReflectionProbeManager* probes = GetReflectionProbeManagerPtr())
    {
        // Mode 0 picks the reflection generated from the skybox, any other value the custom one.
        // Update comes last so that it works with the new reflection and bounce count.
        probes->SetDefaultReflection(m_DefaultReflectionMode == 0 ? m_GeneratedSkyboxReflection : m_CustomReflection,
                                     m_ReflectionIntensity);
        probes->SetReflectionBounces(m_ReflectionBounces);
        probes->Update();
    }
    UpdateIndirectSpecularColor();
}

// Takes the first coefficient of each channel, the part of the probe that does not depend on
// direction, times the reflection intensity: 0.4 at intensity 0.5 gives 0.2 before any gamma
// conversion. It reads m_AmbientProbe, not the rendering probe, so the ambient mode and ambient
// intensity play no part. Without a skybox the result is opaque black.
void RenderSettings::UpdateIndirectSpecularColor()
{
    if (!ResolvesTo(m_SkyboxMaterial))
    {
        m_IndirectSpecularColor = ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f);
        return;
    }
    ColorRGBAf color(m_AmbientProbe.GetCoefficient(0, 0) * m_ReflectionIntensity,
                     m_AmbientProbe.GetCoefficient(1, 0) * m_ReflectionIntensity,
                     m_AmbientProbe.GetCoefficient(2, 0) * m_ReflectionIntensity, m_ReflectionIntensity);
    if (GetActiveColorSpace() != 1)
        color = LinearToGammaSpace(color);
    // Set again so that alpha holds the plain intensity, whatever the colour conversion did to it.
    color.a = m_ReflectionIntensity;
    m_IndirectSpecularColor = color;
}

// Derives the probe used for rendering and leaves the stored m_AmbientProbe untouched, so it can
// run repeatedly without scaling twice. Skybox mode scales the stored probe by the intensity,
// custom mode copies it unscaled, and the remaining cases build a probe from the colours.
void RenderSettings::RebuildAmbientProbe()
{
    SphericalHarmonicsL2& probe = m_AmbientProbeForRendering;
    const bool hasSkybox = ResolvesTo(m_SkyboxMaterial);
    if (m_AmbientMode == kAmbientSkybox && hasSkybox)
    {
        probe.SetZero();
        probe.AddWeighted(m_AmbientProbe, GammaToLinearSpace(m_AmbientIntensity));
        return;
    }
    if (m_AmbientMode == kAmbientCustom)
    {
        probe = m_AmbientProbe;
        return;
    }
    const ColorRGBAf sky = GammaToLinearSpace(m_AmbientSkyColor);
    ColorRGBAf equator = GammaToLinearSpace(m_AmbientEquatorColor);
    ColorRGBAf ground = GammaToLinearSpace(m_AmbientGroundColor);
    // Skybox mode reaches this point only when its material does not resolve, and then lights
    // flatly with the sky colour. With all three colours equal, both directional terms below
    // become zero.
    if (m_AmbientMode == kAmbientFlat || m_AmbientMode == kAmbientSkybox)
        equator = ground = sky;
    probe.SetZero();
    probe.AddAmbient(equator);
    // The equator colour already lights every direction, so the lights from above and below add
    // only what sky and ground differ from it.
    probe.AddDirectionalLight(Vector3f(0.0f, 1.0f, 0.0f), sky - equator);
    probe.AddDirectionalLight(Vector3f(0.0f, -1.0f, 0.0f), ground - equator);
}

void RenderSettings::PushFog()
{
    int32_t mode = m_FogMode;
    float start = m_LinearFogStart;
    float end = m_LinearFogEnd;
    float density = m_FogDensity;
    Vector4f parameters;
    if (m_Fog && mode != kFogDisabled)
    {
        // The width test avoids dividing by a range close to zero; p is then 0 and both linear
        // terms vanish.
        const float p = mode == kFogLinear && std::fabs(end - start) > 0.0001f ? 1.0f / (end - start) : 0.0f;
        // The factors are 1/ln 2 and its square root, which turn an exponent of e into one of 2.
        // The last two terms give distance × z + w = (end − distance) / (end − start): for 0 to
        // 300, z is −1/300 and w is 1, so distance 150 yields 0.5.
        parameters = Vector4f(density * 1.2011224f, density * 1.442695f, mode == kFogLinear ? -p : 0.0f,
                              mode == kFogLinear ? end * p : 0.0f);
    }
    else
    {
        // With fog off, the device still receives a full set of values, so none from earlier fog
        // remain: zero density and parameters, and a far-off range.
        start = 10000.0f;
        end = 20000.0f;
        density = 0.0f;
        parameters = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
        mode = kFogDisabled;
    }
    GfxDevice* device = GetUncheckedGfxDevice();
    SetDeviceVector(device, "vanto_FogStart", Vector4f(start, start, start, start));
    SetDeviceVector(device, "vanto_FogEnd", Vector4f(end, end, end, end));
    SetDeviceVector(device, "vanto_FogDensity", Vector4f(density, density, density, density));
    SetDeviceVector(device, "vanto_FogParams", parameters);
    SetDeviceVector(device, "vanto_FogColor", ToVector(LinearInLinearSpace(m_FogColor)));
    if (ShaderPassContext* context = gShaderPassContext)
    {
        ShaderKeywordSet& keywords = context->keywords;
        // All three are cleared first so that at most one fog keyword is on. A disabled or unknown
        // mode leaves them all off.
        keywords.Disable(kShaderKeywordFogLinear);
        keywords.Disable(kShaderKeywordFogExp);
        keywords.Disable(kShaderKeywordFogExp2);
        if (mode == kFogLinear)
            keywords.Enable(kShaderKeywordFogLinear);
        else if (mode == kFogExp)
            keywords.Enable(kShaderKeywordFogExp);
        else if (mode == kFogExp2)
            keywords.Enable(kShaderKeywordFogExp2);
    }
}

// Changes the stored field as well as the global state, so a caller that switches fog off for a
// while must set the former value back.
void RenderSettings::SetUseFog(bool fog)
{
    m_Fog = fog;
    PushFog();
}

// Any conversion comes before the halving. In gamma space a sky red of 0.212 gives 0.106, and an
// alpha of 1 gives 0.5.
ColorRGBAf RenderSettings::GetLegacyAmbient() const
{
    return LinearInLinearSpace(m_AmbientSkyColor) * 0.5f;
}

void RenderSettings::PushAmbientVectors()
{
    GfxDevice* device = GetUncheckedGfxDevice();
    SetDeviceVector(device, "glstate_lightmodel_ambient", ToVector(GetLegacyAmbient()));
    SetDeviceVector(device, "vanto_AmbientSky", ToVector(LinearInLinearSpace(m_AmbientSkyColor)));
    SetDeviceVector(device, "vanto_AmbientEquator", ToVector(LinearInLinearSpace(m_AmbientEquatorColor)));
    SetDeviceVector(device, "vanto_AmbientGround", ToVector(LinearInLinearSpace(m_AmbientGroundColor)));
    // Sent without conversion, because UpdateIndirectSpecularColor has already brought it into the
    // active colour space.
    SetDeviceVector(device, "vanto_IndirectSpecColor", ToVector(m_IndirectSpecularColor));
}

Texture2D* RenderSettings::GetSpotCookie() const
{
    return PPtr<Texture2D>(m_SpotCookie).Resolve();
}

Light* RenderSettings::GetSun() const
{
    if (Light* sun = PPtr<Light>(m_Sun).Resolve())
        return sun;
    // The fallback is not written to m_Sun, so the chosen light takes over again once it resolves.
    // Without a light manager the result is null, which callers must expect.
    LightManager* manager = GetLightManagerPtr();
    return manager != nullptr ? manager->GetBrightestDirectionalLight() : nullptr;
}

void RenderSettings::InitializeClass()
{
    // Lets data that uses the earlier field names be read: the first pair serves the single
    // ambient colour that ConvertOlderVersions asks for, the second the intensity in Transfer.
    RegisterAllowNameConversion("RenderSettings", "m_Ambient", "m_AmbientLight");
    RegisterAllowNameConversion("RenderSettings", "m_AmbientSkyboxAmount", "m_AmbientIntensity");
    CreateLightManager();
    // The check keeps a repeated initialisation from registering the callback twice, which would
    // apply the settings twice per scene change.
    if (!GetSceneCallbacks().activeSceneChanged.Contains(&ApplyActiveRenderSettings))
        GetSceneCallbacks().activeSceneChanged.Register(&ApplyActiveRenderSettings);
}

void RenderSettings::PostInitializeClass()
{
    GetBuiltinTextures().Create();
}

void RenderSettings::CleanupClass()
{
    // Unregistered before the managers go, so that a scene change can no longer reach this code
    // while they are being torn down.
    GetSceneCallbacks().activeSceneChanged.Unregister(&ApplyActiveRenderSettings);
    DestroyLightManager();
    ReleaseBuiltinTextures();
}

// Field names, order and alignment make up the stored layout, so a change here affects existing
// data. The rendering probe is left out because RebuildAmbientProbe derives it.
template <class TransferFunction> void RenderSettings::Transfer(TransferFunction& transfer)
{
    LevelGameManager::Transfer(transfer);
    transfer.SetVersion(kRenderSettingsVersion);
    transfer.Transfer(m_Fog, "m_Fog");
    transfer.Align();
    transfer.Transfer(m_FogColor, "m_FogColor");
    transfer.Transfer(m_FogMode, "m_FogMode");
    transfer.Transfer(m_FogDensity, "m_FogDensity");
    transfer.Transfer(m_LinearFogStart, "m_LinearFogStart");
    transfer.Transfer(m_LinearFogEnd, "m_LinearFogEnd");
    transfer.Transfer(m_AmbientSkyColor, "m_AmbientSkyColor");
    transfer.Transfer(m_AmbientEquatorColor, "m_AmbientEquatorColor");
    transfer.Transfer(m_AmbientGroundColor, "m_AmbientGroundColor");
    transfer.Transfer(m_AmbientIntensity, "m_AmbientIntensity");
    transfer.Transfer(m_AmbientMode, "m_AmbientMode");
    transfer.Align();
    TransferReference<RenderSettingsMaterialClass>(transfer, m_SkyboxMaterial, "m_SkyboxMaterial");
    transfer.Transfer(m_HaloStrength, "m_HaloStrength");
    transfer.Transfer(m_FlareStrength, "m_FlareStrength");
    transfer.Transfer(m_FlareFadeSpeed, "m_FlareFadeSpeed");
    TransferReference<RenderSettingsTexture2DClass>(transfer, m_HaloTexture, "m_HaloTexture");
    TransferReference<RenderSettingsTexture2DClass>(transfer, m_SpotCookie, "m_SpotCookie");
    transfer.Transfer(m_DefaultReflectionMode, "m_DefaultReflectionMode");
    transfer.Transfer(m_DefaultReflectionResolution, "m_DefaultReflectionResolution");
    transfer.Transfer(m_ReflectionBounces, "m_ReflectionBounces");
    transfer.Transfer(m_ReflectionIntensity, "m_ReflectionIntensity");
    TransferReference<RenderSettingsCubemapClass>(transfer, m_CustomReflection, "m_CustomReflection");
    transfer.Transfer(m_AmbientProbe, "m_AmbientProbe");
    TransferReference<RenderSettingsCubemapClass>(transfer, m_GeneratedSkyboxReflection, "m_GeneratedSkyboxReflection");
    TransferReference<Light>(transfer, m_Sun, "m_Sun");
    transfer.Transfer(m_IndirectSpecularColor, "m_IndirectSpecularColor");
    if constexpr (std::is_same_v<TransferFunction, TypeTreeSafeReader>)
        ConvertOlderVersions(transfer);
}

// Older data, step by step up to the current meaning of the ambient and reflection fields.
void RenderSettings::ConvertOlderVersions(TypeTreeSafeReader& transfer)
{
    // The steps build on one another and must stay in ascending order: version 1 data passes
    // through all of them, each leaving the fields as the next expects.
    if (transfer.IsVersionAtMost(1))
    {
        // One ambient colour, lighting flatly.
        ColorRGBAf ambient = m_AmbientSkyColor;
        transfer.Transfer(ambient, "m_AmbientLight");
        m_AmbientSkyColor = m_AmbientEquatorColor = m_AmbientGroundColor = ambient;
        m_AmbientMode = kAmbientFlat;
    }
    // The flat colour was the equator's.
    if (transfer.IsVersionAtMost(4) && m_AmbientMode == kAmbientFlat)
        m_AmbientSkyColor = m_AmbientEquatorColor;
    // Intensities were stored linear.
    if (transfer.IsVersionAtMost(5))
    {
        // Three-colour ambient keeps its intensity as stored, and so do the other modes outside
        // linear colour space. The reflection intensity below is converted in every case.
        if (m_AmbientMode != kAmbientTrilight && GetActiveColorSpace() == 1)
            m_AmbientIntensity = LinearToGammaSpace(m_AmbientIntensity);
        m_ReflectionIntensity = LinearToGammaSpace(m_ReflectionIntensity);
    }
    // The colours did not carry the intensity.
    if (transfer.IsVersionAtMost(6))
    {
        // Runs after the intensity conversion because it multiplies by the converted value. With
        // intensity 0.5, a channel of 0.4 becomes 0.2 and an alpha of 1 becomes 0.5.
        for (ColorRGBAf* color : {&m_AmbientSkyColor, &m_AmbientEquatorColor, &m_AmbientGroundColor})
        {
            color->r *= m_AmbientIntensity;
            color->g *= m_AmbientIntensity;
            color->b *= m_AmbientIntensity;
            color->a *= m_AmbientIntensity;
        }
    }
}

VANTO_IMPLEMENT_TRANSFERS(RenderSettings);

// The type is checked before the cast because the slot holds a plain Object. An exact match is
// enough, since RenderSettings is final.
RenderSettings* GetRenderSettingsPtr()
{
    Object* manager = GetManagerByIndex(ManagerContext::kRenderSettings);
    return manager != nullptr && manager->GetType() == &TypeOf::RenderSettings ? static_cast<RenderSettings*>(manager)
                                                                               : nullptr;
}

// Returns quietly when there is no light manager; a value of which other than 0, 1 or 2 changes no
// light.
void RefreshLightHalosAndFlares(int which)
{
    LightManager* manager = GetLightManagerPtr();
    if (manager == nullptr)
        return;
    for (Light& light : manager->GetAllLights())
    {
        if (which == 0 || which == 1)
            light.UpdateHalo();
        if (which == 0 || which == 2)
            light.UpdateFlare();
    }
}

// The share of fog grows with the square of density × distance: density 0.01 at distance 100 gives
// 1 − e^−1, about 0.632, and a zero density or distance gives 0.
Vector4f Exp2FogAmount(float density, float distance)
{
    return Vector4f(1.0f - std::exp(-(density * density * distance * distance)), 1.0f, 0.0f, 0.0f);
}

VANTO_REGISTER_CLASS_WITH_ALL_CALLBACKS(RenderSettings, RenderSettings, &RenderSettings::InitializeClass,
                                        &RenderSettings::PostInitializeClass, &RenderSettings::CleanupClass);
