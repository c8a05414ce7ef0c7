#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Tools/Serialize/Texture2DWriter.h"

// A shader-variant collection as tools describe it: per shader, the pass types (light-mode indices) and keyword
// names (separated by blanks) to warm up, in the order given.
struct ShaderVariantCollectionRecord
{
    struct Variant
    {
        EngineString keywords;
        int32_t passType = 0;
    };
    struct Shader
    {
        SerializedReference shader;
        std::vector<Variant> variants;
    };

    EngineString name;
    std::vector<Shader> shaders;
};

// Appends the collection's stored object data in the stream form ShaderVariantCollection reads, big-endian when
// asked.
void WriteShaderVariantCollection(const ShaderVariantCollectionRecord& collection, bool bigEndian,
                                  dynamic_array<uint8_t>& out);
