#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/dynamic_array.h"

// A text asset as tools describe it; shader program texts are stored the same way.
struct TextAssetRecord
{
    EngineString name;
    EngineString script;
    EngineString pathName;
};

// Appends the text asset's stored object data in the stream form, big-endian when asked.
void WriteTextAsset(const TextAssetRecord& asset, bool bigEndian, dynamic_array<uint8_t>& out);
