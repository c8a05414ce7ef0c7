#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Tools/Serialize/MaterialWriter.h"

// One input of a procedural graph as tools describe it.
struct SubstanceInputRecord
{
    struct EnumItem
    {
        int32_t value = 0;
        EngineString text;
    };

    EngineString name;
    EngineString label;
    EngineString group;
    EngineString visibleIf;
    int32_t type = 1;
    float scalar[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    SerializedReference texture;
    int32_t internalType = 0;
    uint32_t internalIndex = 0;
    uint32_t internalIdentifier = 0;
    std::vector<EngineString> componentLabels;
    float minimum = std::numeric_limits<float>::lowest();
    float maximum = std::numeric_limits<float>::max();
    float step = 0.0f;
    uint32_t flags = 8;
    // Written in the given order: a reader collapses duplicates and sorts.
    std::vector<uint32_t> alteredTexturesUID;
    std::vector<EnumItem> enumValues;
};

// A procedural material: the material part, then its generation settings, textures, package and inputs.
struct ProceduralMaterialRecord
{
    MaterialRecord material;
    int32_t width = 9;
    int32_t height = 9;
    bool generateMipmaps = true;
    std::vector<SerializedReference> textures;
    uint32_t flags = 0;
    int32_t loadingBehavior = 1;
    SerializedReference package;
    std::vector<SubstanceInputRecord> inputs;
    EngineString prototypeName;
    int32_t animationUpdateRate = 42;
    uint8_t hash[16] = {};
};

// Appends the procedural material's stored object data in the stream form, big-endian when asked.
void WriteProceduralMaterial(const ProceduralMaterialRecord& material, bool bigEndian, dynamic_array<uint8_t>& out);
