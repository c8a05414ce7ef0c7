#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Tools/Serialize/Texture2DWriter.h"

// A GUI texture as tools describe it, with the defaults of a new one (colour 0.5 shows the texture as it is).
struct GUITextureRecord
{
    SerializedReference gameObject;
    bool enabled = true;
    SerializedReference texture;
    float color[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    float pixelInset[4] = {0.0f, 0.0f, 0.0f, 0.0f}; // x, y, width, height
    int32_t leftBorder = 0;
    int32_t rightBorder = 0;
    int32_t topBorder = 0;
    int32_t bottomBorder = 0;
};

// Appends the GUI texture's stored object data in the stream form GUITexture reads, big-endian when asked.
void WriteGUITexture(const GUITextureRecord& texture, bool bigEndian, dynamic_array<uint8_t>& out);
