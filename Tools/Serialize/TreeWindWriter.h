#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Terrain/SpeedTreeWind.h"
#include "Tools/Serialize/Texture2DWriter.h"

// A tree's wind asset as tools describe it: a name and the wind's parameters (the defaults of a new wind).
struct SpeedTreeWindAssetRecord
{
    EngineString name;
    SpeedTreeWindParameters parameters;
};

// A tree component: its game object and the wind asset that animates it (no reference for none).
struct TreeRecord
{
    SerializedReference gameObject;
    SerializedReference windAsset;
};

// Append the stored object data in the stream forms SpeedTreeWindAsset and Tree read, big-endian when asked.
void WriteSpeedTreeWindAsset(const SpeedTreeWindAssetRecord& asset, bool bigEndian, dynamic_array<uint8_t>& out);
void WriteTree(const TreeRecord& tree, bool bigEndian, dynamic_array<uint8_t>& out);
