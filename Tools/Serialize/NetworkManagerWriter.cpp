/*
 * Appends the settings in stored order: two scalars, the number of pairs, then for each pair four
 * GUID words followed at once by its prefab reference; duplicates are kept.
 */
#include "Tools/Serialize/NetworkManagerWriter.h"

#include "Tools/Serialize/SerializeStream.h"

void WriteNetworkManager(const NetworkManagerRecord& settings, bool bigEndian, dynamic_array<uint8_t>& out)
{
    SerializeStream stream(bigEndian, out);
    stream.Int(settings.debugLevel);
    stream.Float(settings.sendRate);
    stream.Int(static_cast<int32_t>(settings.assetToPrefab.size()));
    for (const auto& [guid, prefab] : settings.assetToPrefab)
    {
        for (const uint32_t word : guid)
            stream.Word(word);
        stream.Reference(prefab);
    }
}
