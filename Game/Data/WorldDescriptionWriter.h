#pragma once

// A generated world written as a world description for the data tool, in the format of
// Game/Data/Sample/SampleWorld.json. A base description (the sample's) gives everything but the world:
// the scene, the clock and its groups, the session's and the scenario's managers, the templates, the
// unit types, buildings and tuning, and the text tables. Its world is replaced by the generated one, as
// WorldGenerator.h names its records: the definition database's provinces, civilisations, cultures,
// regions, groups and attribute C; the scenario's nations (each with its home provinces, capital,
// claims, culture and module entries; the player's keeps the base player's goal sets), its player, its
// blocs (relations none); the map, the scene flow's start prefab, with a province view on each cell and
// the map extent's edges around the grid; and a text table of the generated names beside each language
// entry's own.

#include <string>

#include "Game/Data/WorldGenerator.h"

namespace Game
{
class WorldDescriptionWriter
{
public:
    // The description of `world` over `base` in `out`. False (with the reason in `error`) for a base
    // that is no description or lacks a part the world goes into.
    [[nodiscard]] static bool Write(const std::string& base, const WorldDescription& world, std::string& out,
                                    std::string& error);
};
} // namespace Game
