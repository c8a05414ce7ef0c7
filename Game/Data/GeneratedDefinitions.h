#pragma once

// The definition records of a generated world, for fixture worlds in tests and the large worlds of the
// benchmarks: a province definition per province ("p<index>", culture "c<k>", region "r<row>", one
// population share of its culture's group "g<k>"), a culture per culture, two civilisations, a region
// per grid row, a group per culture, one attribute C record and three unit types. The map places the
// grid one unit per cell, centred on x = 0 and z = 0.

#include <cstdint>
#include <string>

#include "Game/Data/WorldGenerator.h"
#include "ScriptingAPI/Math/Vector3.h"

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class DefinitionDatabase;
class NationDefinition;

// Appends the world's records to the database's lists (which must exist: after Awake).
void FillGeneratedDefinitions(const WorldDescription& world, DefinitionDatabase& database);
// A nation definition per generated nation ("n<index>", name key "def.n<index>"): its provinces as home
// provinces, its capital as capitalKey, its claims, its culture as its one trait and a module entry per
// unit type with its starting units.
scriptrt::List<NationDefinition*>* GeneratedNationDefinitions(const WorldDescription& world);
// Where the province's area lies on the map.
VantoEngine::Vector3 GeneratedProvinceCentre(const WorldDescription& world, int32_t province);
// The x of the east edge (the west edge lies at its negative); the z of the north edge likewise.
float GeneratedEastEdgeX(const WorldDescription& world);
float GeneratedNorthEdgeZ(const WorldDescription& world);
} // namespace Game
