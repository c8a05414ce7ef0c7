#pragma once

#include <cstdint>

#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Tools/Serialize/Texture2DWriter.h"

// A scene's render settings as tools describe them, with the defaults of new settings.
struct RenderSettingsRecord
{
    bool fog = false;
    ColorRGBAf fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    int32_t fogMode = kFogExp2;
    float fogDensity = 0.01f;
    float linearFogStart = 0.0f;
    float linearFogEnd = 300.0f;
    ColorRGBAf ambientSkyColor{0.212f, 0.227f, 0.259f, 1.0f};
    ColorRGBAf ambientEquatorColor{0.114f, 0.125f, 0.133f, 1.0f};
    ColorRGBAf ambientGroundColor{0.047f, 0.043f, 0.035f, 1.0f};
    float ambientIntensity = 1.0f;
    int32_t ambientMode = kAmbientSkybox;
    SerializedReference skyboxMaterial;
    float haloStrength = 0.5f;
    float flareStrength = 1.0f;
    float flareFadeSpeed = 3.0f;
    SerializedReference haloTexture;
    SerializedReference spotCookie;
    int32_t defaultReflectionMode = 0;
    int32_t defaultReflectionResolution = 128;
    int32_t reflectionBounces = 1;
    float reflectionIntensity = 1.0f;
    SerializedReference customReflection;
    float ambientProbe[27] = {};
    SerializedReference generatedSkyboxReflection;
    SerializedReference sun;
    ColorRGBAf indirectSpecularColor{0.0f, 0.0f, 0.0f, 1.0f};
};

// Appends the render settings' stored object data (class version 7) in the stream form RenderSettings reads.
void WriteRenderSettings(const RenderSettingsRecord& settings, bool bigEndian, dynamic_array<uint8_t>& out);
