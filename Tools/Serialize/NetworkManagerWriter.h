#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Tools/Serialize/Texture2DWriter.h"

// The legacy network manager's settings as tools describe them, with the defaults of new settings.
struct NetworkManagerRecord
{
    int32_t debugLevel = 0;
    float sendRate = 15.0f;
    // Asset GUID (four words) and prefab, written in the given order: the engine's own writer sorts them.
    std::vector<std::pair<std::array<uint32_t, 4>, SerializedReference>> assetToPrefab;
};

// Appends the settings' stored object data in the stream form NetworkManager reads, big-endian when asked.
void WriteNetworkManager(const NetworkManagerRecord& settings, bool bigEndian, dynamic_array<uint8_t>& out);
