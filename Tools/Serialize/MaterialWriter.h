#pragma once

#include <cstdint>
#include <map>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Tools/Serialize/Texture2DWriter.h"

// A material as tools describe it: its shader, keyword string, queue, override tags and saved values, each
// map keyed by name.
struct MaterialRecord
{
    struct TexEnv
    {
        SerializedReference texture;
        float scale[2] = {1.0f, 1.0f};
        float offset[2] = {0.0f, 0.0f};
    };
    struct Color
    {
        float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
    };

    EngineString name;
    SerializedReference shader;
    EngineString shaderKeywords; // names joined by single blanks
    uint32_t lightmapFlags = 5;
    int32_t customRenderQueue = -1;
    std::map<EngineString, EngineString> tags;
    std::map<EngineString, TexEnv> texEnvs;
    std::map<EngineString, float> floats;
    std::map<EngineString, Color> colors;
};

// Appends the material's stored object data (class version 6) in the stream form Material reads, big-endian
// when asked. Keywords are written as given; every map in byte-wise name order.
void WriteMaterial(const MaterialRecord& material, bool bigEndian, dynamic_array<uint8_t>& out);
