#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Tools/Serialize/Texture2DWriter.h"

// The graphics settings as tools describe them, with the defaults of new settings: every built-in pass on
// (mode 1) without a shader of its own, nothing kept or preloaded, every tier on rendering path 0.
struct GraphicsSettingsRecord
{
    struct BuiltinShader
    {
        int32_t mode = 1; // 0 switches the pass off
        SerializedReference shader;
    };
    struct Tier
    {
        int32_t renderingPath = 0;
        bool useCascadedShadowMaps = false;
    };

    BuiltinShader deferred;
    BuiltinShader deferredReflections;
    BuiltinShader screenSpaceShadows;
    BuiltinShader legacyDeferred;
    BuiltinShader depthNormals;
    BuiltinShader motionVectors;
    BuiltinShader lightHalo;
    BuiltinShader lensFlare;
    std::vector<SerializedReference> alwaysIncludedShaders;
    std::vector<SerializedReference> preloadedShaders; // shader-variant collections
    SerializedReference spritesDefaultMaterial;
    Tier tiers[3];
};

// Appends the graphics settings' stored object data (class version 9) in the stream form GraphicsSettings
// reads, big-endian when asked.
void WriteGraphicsSettings(const GraphicsSettingsRecord& settings, bool bigEndian, dynamic_array<uint8_t>& out);
