#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Tools/Serialize/Texture2DWriter.h"

// A GUI layer as tools describe it: only the behaviour's own fields.
struct GUILayerRecord
{
    SerializedReference gameObject;
    bool enabled = true;
};

// Appends the GUI layer's stored object data in the stream form GUILayer reads, big-endian when asked.
void WriteGUILayer(const GUILayerRecord& layer, bool bigEndian, dynamic_array<uint8_t>& out);
