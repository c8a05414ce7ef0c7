#pragma once

// Generated worlds: from (seed, nations, provinces per nation) always the same description. A world is
// a map grid of six-sided cells wrapped east to west (Game/Model/World/MapGrid.h; about twice as wide as
// deep where it has seas, else about square): the provinces take the places along a path winding east and west row by
// row, each nation a run of it (so its lands are one), with sea in some places between two nations' runs and after the
// last; a province's neighbours are the provinces across its sides (up to six, fewer on the coasts and
// the north and south rows). Nations have a culture and a civilisation, form a bloc for every eight
// nations and claim some provinces across their borders; a claimant starts at odds with the nation it claims from, and
// each bloc's last founder with its leader; the separatism levels' countdowns are drawn. The generator draws from its
// own state, so building a world does not move the engine's generator that the game draws from.

#include <cstdint>
#include <string>

#include "Game/Model/Base/GameList.h"
#include "Game/Model/World/MapGrid.h"

namespace Game
{
// A unit type of every generated world and the units each nation starts with (its module entries).
struct GeneratedUnitType
{
    const char* key;
    int32_t startingUnits;
};
inline constexpr GeneratedUnitType kGeneratedUnitTypes[] = {{"infantry", 6}, {"armour", 2}, {"air", 1}};

struct GeneratedProvince
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t owner = 0; // nation index
    int32_t culture = 0;
    int32_t baseValue = 0;
    GameList<int32_t> neighbours; // province indices, ascending
};

struct GeneratedNation
{
    int32_t culture = 0;
    int32_t civilisation = 0;
    int32_t capital = 0;         // province index, one of `provinces`
    GameList<int32_t> provinces; // ascending
    GameList<int32_t> claims;    // foreign provinces next to its own, ascending
};

struct GeneratedBloc
{
    int32_t leader = 0;
    GameList<int32_t> members; // without the leader
};

// A starting relation between two nations other than the default: the scenario factor added to the
// pair's base of 50.
struct GeneratedRelation
{
    int32_t first = 0;
    int32_t second = 0;
    float value = 0.0f;
};

struct WorldDescription
{
    uint32_t seed = 0;
    int32_t width = 0; // grid columns; the grid wraps from the last column to the first; row 0 is the north
    int32_t height = 0;
    int32_t cultureCount = 0;
    int32_t civilisationCount = 2;
    int32_t playerNation = 0;
    GameList<GeneratedProvince> provinces; // along the grid's path
    GameList<GeneratedNation> nations;
    GameList<GeneratedBloc> blocs;
    // Rivals: each nation and the first foreign nation holding a province it claims, and each bloc's
    // last founder member and its leader (a member that may leave).
    GameList<GeneratedRelation> relations;
    // The countdown of each separatism level (calm, restless, defiant), in days: how long a province of a
    // culture the player does not share takes to rise, and so how often the player's risings come.
    int32_t separatismDays[3] = {180, 120, 90};
};

class WorldGenerator
{
public:
    static constexpr int32_t kMinimumProvinces = 6;
    static constexpr int32_t kMaximumProvinces = 1 << 20;

    // False (and `out` untouched) unless 1 <= nations, 1 <= provincesPerNation and the product lies
    // within kMinimumProvinces..kMaximumProvinces.
    [[nodiscard]] static bool Generate(uint32_t seed, int32_t nations, int32_t provincesPerNation,
                                       WorldDescription& out);
    // The small world tests build: three nations of two provinces.
    static WorldDescription TinyFixture();
};

// What the records of a generated world are called and carry, the same for the definitions tests make
// in process and for the description the data tool writes: provinces "p<index>" (culture "c<k>", region
// "r<row>", which is also its one candidate and weighted terrain, a population share of group "g<k>"), nations
// "n<index>", civilisations "v<index>", one attribute C "terrain"; every record's name key is "def." and its key. The
// map places the grid one unit per cell along a row and kGeneratedRowDepth from row to row, centred on x = 0 and z = 0,
// the cells' outlines bent by the world's seed.
inline std::string GeneratedKey(const char* prefix, int32_t index)
{
    // Appended: GCC 12 at -O2 reports an overlap that cannot happen (-Wrestrict,
    // -Wstringop-overflow) in the insert that "text" + std::string inlines.
    std::string key = prefix;
    key += std::to_string(index);
    return key;
}
inline std::string GeneratedProvinceKey(int32_t province)
{
    return GeneratedKey("p", province);
}
inline std::string GeneratedNationKey(int32_t nation)
{
    return GeneratedKey("n", nation);
}
inline constexpr const char* kGeneratedTerrainKey = "terrain";
inline std::string GeneratedNameKey(const std::string& key)
{
    return "def." + key;
}
// A generated world's scenario id: the base scenario's with the generator's arguments, so that a save of
// it names its own world ("sample-world-50-5-7"), which only a game of that same world has.
inline std::string GeneratedScenarioId(const std::string& baseId, const WorldDescription& world)
{
    const size_t nations = world.nations.size();
    const size_t perNation = nations > 0 ? world.provinces.size() / nations : 0;
    return baseId + "-world-" + std::to_string(nations) + "-" + std::to_string(perNation) + "-" +
           std::to_string(world.seed);
}
// The nation's text key its definition requires beside its name.
inline std::string GeneratedSecondaryTextKey(int32_t nation)
{
    return GeneratedNameKey(GeneratedNationKey(nation)) + ".text";
}

struct GeneratedColour
{
    float r;
    float g;
    float b;
};
// A colour of its own for each index, from a fixed walk around the hue circle.
inline GeneratedColour GeneratedColourOf(int32_t index)
{
    const float hue = static_cast<float>((index * 37) % 360) / 360.0f;
    return {hue, 1.0f - hue, 0.5f};
}

struct GeneratedFigures
{
    int32_t population;
    int32_t economy;
    int32_t weight; // the score figure
};
inline GeneratedFigures GeneratedFiguresOf(const GeneratedProvince& province)
{
    return {province.baseValue * 10, province.baseValue * 10, 1 + province.baseValue / 10};
}

inline constexpr float kGeneratedRowDepth = 0.875f;
// The x of the east edge (the west edge lies at its negative); the z of the north edge likewise.
inline float GeneratedEastEdgeX(const WorldDescription& world)
{
    return static_cast<float>(world.width) / 2.0f;
}
inline float GeneratedNorthEdgeZ(const WorldDescription& world)
{
    return static_cast<float>(world.height) * kGeneratedRowDepth / 2.0f;
}
// The map grid the world's provinces lie on.
inline MapGrid GeneratedMapGrid(const WorldDescription& world)
{
    MapGrid grid;
    grid.columns = world.width;
    grid.rows = world.height;
    grid.cellWidth = 1.0f;
    grid.rowDepth = kGeneratedRowDepth;
    grid.westX = -GeneratedEastEdgeX(world);
    grid.northZ = GeneratedNorthEdgeZ(world);
    grid.seed = world.seed;
    return grid;
}
// The centre of the province's cell on the map.
inline float GeneratedCentreX(const WorldDescription& world, const GeneratedProvince& province)
{
    return GeneratedMapGrid(world).Centre({province.x, province.y}).x;
}
inline float GeneratedCentreZ(const WorldDescription& world, const GeneratedProvince& province)
{
    return GeneratedMapGrid(world).Centre({province.x, province.y}).z;
}
} // namespace Game
