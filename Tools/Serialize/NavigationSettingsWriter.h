#pragma once

#include <string>
#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Tools/Serialize/Texture2DWriter.h"

struct NavMeshAreaRecord
{
    std::string name;
    float cost = 1.0f;
};

// The project's navigation areas as tools describe them, with the areas of new settings: 32, the first three
// named, the jump costing 2.
struct NavMeshProjectSettingsRecord
{
    std::vector<NavMeshAreaRecord> areas = DefaultAreas();

    static std::vector<NavMeshAreaRecord> DefaultAreas();
};

// A scene's navigation settings: the reference to its baked navigation data, none by default.
struct NavMeshSettingsRecord
{
    SerializedReference navMeshData;
};

// Append the settings' stored object data (class version 2) in the stream forms NavMeshProjectSettings and
// NavMeshSettings read, big-endian when asked.
void WriteNavMeshProjectSettings(const NavMeshProjectSettingsRecord& settings, bool bigEndian,
                                 dynamic_array<uint8_t>& out);
void WriteNavMeshSettings(const NavMeshSettingsRecord& settings, bool bigEndian, dynamic_array<uint8_t>& out);
