#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Camera/Flare.h"
#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Tools/Serialize/Texture2DWriter.h"

// A lens flare asset as tools describe it, with the defaults of a new one.
struct FlareRecord
{
    EngineString name;
    SerializedReference texture;
    int32_t textureLayout = kFlareLayoutLargeAndFourSmall;
    std::vector<FlareElement> elements;
    bool useFog = true;
};

// Appends the flare's stored object data in the stream form Flare reads, big-endian when asked.
void WriteFlare(const FlareRecord& flare, bool bigEndian, dynamic_array<uint8_t>& out);
