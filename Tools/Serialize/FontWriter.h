#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Tools/Serialize/Texture2DWriter.h"

// A dynamic font as tools describe it: the font file it embeds, the family names, its size and the
// material and texture it draws with. Static glyph tables are never written by tools.
struct FontRecord
{
    EngineString name;
    float lineSpacing = 0.0f;
    int32_t fontSize = 16;
    SerializedReference defaultMaterial;
    SerializedReference texture;
    int32_t characterSpacing = 0;
    int32_t characterPadding = 1;
    std::vector<uint8_t> fontData;
    float ascent = 0.0f;
    float descent = 0.0f;
    uint32_t defaultStyle = 0;
    std::vector<EngineString> fontNames;
    int32_t renderingMode = 0;
};

// Appends the font's stored object data (class version 5, a dynamic font) in the stream form Font reads,
// big-endian when asked.
void WriteDynamicFont(const FontRecord& font, bool bigEndian, dynamic_array<uint8_t>& out);
