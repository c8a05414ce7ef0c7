#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Tools/Serialize/Texture2DWriter.h"

// A rect transform as tools describe it: the transform's links and local values, then the layout.
struct RectTransformRecord
{
    SerializedReference gameObject;
    float localRotation[4] = {0.0f, 0.0f, 0.0f, 1.0f}; // x, y, z, w
    float localPosition[3] = {0.0f, 0.0f, 0.0f};
    float localScale[3] = {1.0f, 1.0f, 1.0f};
    dynamic_array<SerializedReference> children{kMemDefault};
    SerializedReference father;
    float anchorMin[2] = {0.5f, 0.5f};
    float anchorMax[2] = {0.5f, 0.5f};
    float anchoredPosition[2] = {0.0f, 0.0f};
    float sizeDelta[2] = {100.0f, 100.0f};
    float pivot[2] = {0.5f, 0.5f};
};

// Appends the rect transform's stored object data in the stream form RectTransform reads (no class
// version of its own), big-endian when asked.
void WriteRectTransform(const RectTransformRecord& rect, bool bigEndian, dynamic_array<uint8_t>& out);
