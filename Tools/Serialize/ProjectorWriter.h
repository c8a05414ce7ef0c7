#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Tools/Serialize/Texture2DWriter.h"

// A projector as tools describe it, defaults as a reset projector has them.
struct ProjectorRecord
{
    SerializedReference gameObject;
    bool enabled = true;
    float nearClipPlane = 0.1f;
    float farClipPlane = 100.0f;
    float fieldOfView = 60.0f;
    float aspectRatio = 1.0f;
    bool orthographic = false;
    float orthographicSize = 10.0f;
    SerializedReference material;
    uint32_t ignoreLayers = 0;
};

// Appends the projector's stored object data in the stream form Projector reads (the material before the ignored
// layers), big-endian when asked.
void WriteProjector(const ProjectorRecord& projector, bool bigEndian, dynamic_array<uint8_t>& out);
