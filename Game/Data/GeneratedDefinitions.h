#pragma once

// The definition records of a generated world made in process, for fixture worlds in tests and the large
// worlds of the benchmarks: a province definition per province, a culture per culture, the
// civilisations, a region per grid row, a group per culture, one attribute C record and the generated
// unit types, named as WorldGenerator.h names them.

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
} // namespace Game
