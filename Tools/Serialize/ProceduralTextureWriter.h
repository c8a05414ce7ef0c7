#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Tools/Serialize/Texture2DWriter.h"

// A procedural texture as tools describe it: the output it holds and, when baked, its pixels.
struct ProceduralTextureRecord
{
    struct Parameters
    {
        int32_t width = 0;
        int32_t height = 0;
        int32_t mipLevels = 0;
        int32_t textureFormat = 62;
    };

    EngineString name;
    SerializedReference material;
    uint64_t textureUID = 0; // low half: in the linked bytes, high half: in the package
    int32_t type = 0;
    int32_t alphaSource = 0;
    uint64_t alphaSourceUID = 0;
    bool alphaSourceIsGrayscale = true;
    bool alphaSourceIsInverted = false;
    int32_t mipmaps = 0;
    int32_t format = 0;
    int32_t filterMode = 1;
    int32_t aniso = 1;
    float mipBias = 0.0f;
    int32_t wrapMode = 0;
    std::vector<uint8_t> bakedData;
    Parameters bakedParameters;
    Parameters textureParameters;
    int32_t lightmapFormat = 0;
    int32_t colorSpace = 0;
};

// Appends the procedural texture's stored object data in the stream form, big-endian when asked.
void WriteProceduralTexture(const ProceduralTextureRecord& texture, bool bigEndian, dynamic_array<uint8_t>& out);
