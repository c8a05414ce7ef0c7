/*
 * Appends the project's navigation areas, or a scene's reference to its navigation data, field by
 * field to the caller's buffer. The order of the calls is the stored layout, so moving a call
 * changes the data.
 */
#include "Tools/Serialize/NavigationSettingsWriter.h"

#include "Tools/Serialize/SerializeStream.h"

std::vector<NavMeshAreaRecord> NavMeshProjectSettingsRecord::DefaultAreas()
{
    std::vector<NavMeshAreaRecord> areas(32);
    areas[0].name = "Walkable";
    areas[1].name = "Not Walkable";
    areas[2].name = "Jump";
    areas[2].cost = 2.0f;
    return areas;
}

void WriteNavMeshProjectSettings(const NavMeshProjectSettingsRecord& settings, bool bigEndian,
                                 dynamic_array<uint8_t>& out)
{
    SerializeStream stream(bigEndian, out);
    // The count goes before the areas, so an empty list is stored as a zero count alone.
    stream.Int(static_cast<int32_t>(settings.areas.size()));
    for (const NavMeshAreaRecord& area : settings.areas)
    {
        stream.Bytes(reinterpret_cast<const uint8_t*>(area.name.data()), area.name.size());
        stream.Float(area.cost);
    }
}

void WriteNavMeshSettings(const NavMeshSettingsRecord& settings, bool bigEndian, dynamic_array<uint8_t>& out)
{
    SerializeStream stream(bigEndian, out);
    stream.Reference(settings.navMeshData);
}
