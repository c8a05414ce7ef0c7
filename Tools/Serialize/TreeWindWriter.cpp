/*
 * Stores a wind asset as its name, a counted float array and the option bytes, and a tree as two
 * references.
 */
#include "Tools/Serialize/TreeWindWriter.h"

#include <cstring>

#include "Runtime/Terrain/SpeedTreeWindAsset.h"
#include "Tools/Serialize/SerializeStream.h"

void WriteSpeedTreeWindAsset(const SpeedTreeWindAssetRecord& asset, bool bigEndian, dynamic_array<uint8_t>& out)
{
    SerializeStream stream(bigEndian, out);
    stream.String(asset.name);
    float floats[SpeedTreeWindAsset::kParameterFloatCount];
    // Takes the parameters as one run of floats, so they must stay contiguous at the start of the
    // struct and in stored order.
    std::memcpy(floats, static_cast<const void*>(&asset.parameters), sizeof(floats));
    // One more than the array holds, for the reserved float written after the loop.
    stream.Int(static_cast<int32_t>(SpeedTreeWindAsset::kParameterFloatCount + 1));
    for (const float value : floats)
        stream.Float(value);
    stream.Float(asset.parameters.reserved);
    stream.Bytes(asset.parameters.options, SpeedTreeWindAsset::kOptionCount);
}

void WriteTree(const TreeRecord& tree, bool bigEndian, dynamic_array<uint8_t>& out)
{
    SerializeStream stream(bigEndian, out);
    stream.Reference(tree.gameObject);
    stream.Reference(tree.windAsset);
}
