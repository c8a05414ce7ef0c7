#pragma once

#include <cstdint>

#include "Runtime/Camera/Light.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Tools/Serialize/Texture2DWriter.h"

// A light as tools describe it, with the defaults of a new light.
struct LightRecord
{
    SerializedReference gameObject;
    bool enabled = true;
    int32_t type = kLightPoint;
    ColorRGBAf color{1.0f, 1.0f, 1.0f, 1.0f};
    float intensity = 1.0f;
    float range = 10.0f;
    float spotAngle = 30.0f;
    float cookieSize = 10.0f;
    ShadowSettings shadows;
    SerializedReference cookie;
    bool drawHalo = false;
    int32_t bakedIndex = -1;
    SerializedReference flare;
    int32_t renderMode = kLightRenderModeAuto;
    uint32_t cullingMask = 0xFFFFFFFFu;
    int32_t lightmapping = 4;
    Vector2f areaSize{1.0f, 1.0f};
    float bounceIntensity = 1.0f;
};

// Appends the light's stored object data (class version 7) in the stream form Light reads.
void WriteLight(const LightRecord& light, bool bigEndian, dynamic_array<uint8_t>& out);
