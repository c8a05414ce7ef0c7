#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Tools/Serialize/Texture2DWriter.h"

// A scene's lightmap settings as a baker describes them, with the defaults of new settings.
struct LightmapSettingsRecord
{
    struct Renderer
    {
        SerializedReference renderer;
        Vector4f dynamicLightmapSTInSystem{0, 0, 0, 0};
        int32_t systemId = 0;
        Hash128 instanceHash;
    };
    struct Lightmap
    {
        SerializedReference lightmap;
        SerializedReference indirectLightmap;
    };

    std::vector<Renderer> renderers;
    std::vector<GISystemInformation> systems;
    std::vector<Hash128> probesets;
    std::vector<GISystemAtlasInformation> systemAtlases;
    std::vector<GITerrainChunksInformation> terrainChunks;
    SerializedReference lightProbes;
    std::vector<Lightmap> lightmaps;
    int32_t lightmapsMode = kLightmapsModeDirectional;
    GISettings giSettings;
    int32_t runtimeCPUUsage = 25;
};

// Appends the settings' stored object data (class version 7) in the stream form LightmapSettings reads.
// Environment lighting mode 1 with baked lightmaps off is stored as 0, as the settings store it themselves.
void WriteLightmapSettings(const LightmapSettingsRecord& settings, bool bigEndian, dynamic_array<uint8_t>& out);
