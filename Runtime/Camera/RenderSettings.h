#pragma once

#include <cstdint>

#include "Runtime/Core/Math/ColorRGBAf.h"
#include "Runtime/Core/Math/SphericalHarmonicsL2.h"
#include "Runtime/Core/Math/Vector4f.h"
#include "Runtime/Objects/GameManager.h"

class Light;
class Texture2D;

enum FogMode : int32_t
{
    kFogDisabled = 0,
    kFogLinear = 1,
    kFogExp = 2,
    kFogExp2 = 3,
};

enum AmbientMode : int32_t
{
    kAmbientSkybox = 0,
    kAmbientTrilight = 1,
    kAmbientFlat = 3,
    kAmbientCustom = 4,
};

// The scene's look: fog, ambient light, skybox, halo and flare strengths, default reflection and sun. The
// active scene's instance (manager slot 25) turns them into global shader state. Main thread only.
class RenderSettings final : public LevelGameManager
{
public:
    static const char* GetClassStringStatic() { return "RenderSettings"; }

    explicit RenderSettings(MemLabelIdentifier label);

    const TypeRecord* GetType() const override;
    void Reset() override;
    void CheckConsistency() override;
    void AwakeFromLoad(int32_t awakeMode) override;
    VANTO_DECLARE_TRANSFERS;

    // The light manager; once the device and its capabilities exist, the built-in textures; engine clean-up
    // releases both.
    static void InitializeClass();
    static void PostInitializeClass();
    static void CleanupClass();

    // Pushes every setting to global state: the global pass context's textures and vectors, the ambient
    // probe, fog, halo fall-off, light halos and flares, the default reflection and the indirect specular.
    void ApplyToGlobalState();
    void RebuildAmbientProbe();
    // The fog vectors on the device and the fog keywords of the global pass context.
    void PushFog();
    // Sets "m_Fog" and pushes the fog (the deferred light pass switches it off and back).
    void SetUseFog(bool fog);
    // The ambient vectors of the device.
    void PushAmbientVectors();

    // The sky colour, linear in a linear colour space, all four channels halved.
    ColorRGBAf GetLegacyAmbient() const;
    const ColorRGBAf& GetAmbientSkyColor() const { return m_AmbientSkyColor; }
    Texture2D* GetSpotCookie() const;
    // The "m_Sun" light, or the brightest directional light when it does not resolve.
    Light* GetSun() const;

    bool GetUseFog() const { return m_Fog; }
    int32_t GetFogMode() const { return m_FogMode; }
    float GetFogDensity() const { return m_FogDensity; }
    float GetLinearFogStart() const { return m_LinearFogStart; }
    float GetLinearFogEnd() const { return m_LinearFogEnd; }
    float GetHaloStrength() const { return m_HaloStrength; }
    float GetFlareStrength() const { return m_FlareStrength; }
    float GetFlareFadeSpeed() const { return m_FlareFadeSpeed; }
    float GetReflectionIntensity() const { return m_ReflectionIntensity; }
    int32_t GetAmbientMode() const { return m_AmbientMode; }
    float GetAmbientIntensity() const { return m_AmbientIntensity; }
    int32_t GetSkyboxMaterial() const { return m_SkyboxMaterial; }
    const SphericalHarmonicsL2& GetAmbientProbeForRendering() const { return m_AmbientProbeForRendering; }
    const ColorRGBAf& GetIndirectSpecularColor() const { return m_IndirectSpecularColor; }

    bool m_Fog = false;
    ColorRGBAf m_FogColor{0.5f, 0.5f, 0.5f, 1.0f};
    int32_t m_FogMode = kFogExp2;
    float m_FogDensity = 0.01f;
    float m_LinearFogStart = 0.0f;
    float m_LinearFogEnd = 300.0f;
    ColorRGBAf m_AmbientSkyColor{0.212f, 0.227f, 0.259f, 1.0f};
    ColorRGBAf m_AmbientEquatorColor{0.114f, 0.125f, 0.133f, 1.0f};
    ColorRGBAf m_AmbientGroundColor{0.047f, 0.043f, 0.035f, 1.0f};
    float m_AmbientIntensity = 1.0f;
    int32_t m_AmbientMode = kAmbientSkybox;
    int32_t m_SkyboxMaterial = 0;
    float m_HaloStrength = 0.5f;
    float m_FlareStrength = 1.0f;
    float m_FlareFadeSpeed = 3.0f;
    int32_t m_HaloTexture = 0;
    int32_t m_SpotCookie = 0;
    int32_t m_DefaultReflectionMode = 0;
    int32_t m_DefaultReflectionResolution = 128;
    int32_t m_ReflectionBounces = 1;
    float m_ReflectionIntensity = 1.0f;
    int32_t m_CustomReflection = 0;
    SphericalHarmonicsL2 m_AmbientProbe;
    int32_t m_GeneratedSkyboxReflection = 0;
    int32_t m_Sun = 0;
    ColorRGBAf m_IndirectSpecularColor{0.0f, 0.0f, 0.0f, 1.0f};

private:
    void UpdateIndirectSpecularColor();
    void ConvertOlderVersions(TypeTreeSafeReader& transfer);

    SphericalHarmonicsL2 m_AmbientProbeForRendering;
};

// The active scene's render settings (manager slot 25), or null.
RenderSettings* GetRenderSettingsPtr();

// Asks every listed light to rebuild its halo (which 0 or 1) and/or flare (0 or 2) entry.
void RefreshLightHalosAndFlares(int which);

// (1 − e^−(density² × distance²), 1).
Vector4f Exp2FogAmount(float density, float distance);
