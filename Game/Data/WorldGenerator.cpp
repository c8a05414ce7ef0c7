#include "Game/Data/WorldGenerator.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "Game/Model/World/MapGrid.h"

namespace Game
{
namespace
{
// xorshift128 seeded through splitmix64: small, fast and the same on every machine.
class WorldRandom
{
public:
    explicit WorldRandom(uint32_t seed)
    {
        uint64_t mix = seed;
        for (uint32_t& word : m_State)
        {
            mix += 0x9E3779B97F4A7C15ull;
            uint64_t z = mix;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            word = static_cast<uint32_t>(z ^ (z >> 31)) | 1u;
        }
    }

    uint32_t Next()
    {
        const uint32_t t = m_State[0] ^ (m_State[0] << 11);
        m_State[0] = m_State[1];
        m_State[1] = m_State[2];
        m_State[2] = m_State[3];
        m_State[3] = m_State[3] ^ (m_State[3] >> 19) ^ t ^ (t >> 8);
        return m_State[3];
    }
    // 0 <= result < count.
    int32_t Below(int32_t count) { return static_cast<int32_t>(Next() % static_cast<uint32_t>(count)); }
    // True with probability percent / 100.
    bool Chance(int32_t percent) { return Below(100) < percent; }

private:
    uint32_t m_State[4];
};

constexpr int32_t kWorldNationsPerBloc = 8;
constexpr int32_t kWorldBlocFounders = 4; // a bloc starts with its leader and three members
constexpr int32_t kWorldClaimPercent = 25;
constexpr int32_t kWorldMinorityPercent = 20;
// Between two nations' lands the sea takes up to this many places, each with this chance, where nations
// have at least this many provinces and there are at least this many nations.
constexpr int32_t kWorldSeaPlaces = 2;
constexpr int32_t kWorldSeaPercent = 45;
constexpr int32_t kWorldSeaMinimumLand = 3;
constexpr int32_t kWorldSeaMinimumNations = 6;
// A world with seas is about this many times as wide as it is deep; one land is about square.
constexpr double kWorldAspect = 2.0;
constexpr float kWorldRivalRelation = -50.0f; // the scenario factor: the pair starts at 0 of 100
// Each separatism level's countdown: at least this many days and up to this many more.
struct WorldDaysRange
{
    int32_t least;
    int32_t spread;
};
constexpr WorldDaysRange kWorldSeparatismDays[] = {{120, 120}, {60, 120}, {45, 90}};

// The place of the i-th cell along the grid's winding path: row 0 eastwards, row 1 westwards and so on.
// Each cell of the path shares a side with the next (MapGrid's rows), so that a run of the path is one
// land.
MapPlace WorldPathPlace(int32_t width, int32_t i)
{
    const int32_t row = i / width;
    const int32_t along = i % width;
    return {row % 2 == 0 ? along : width - 1 - along, row};
}

// Provinces take the path in index order, the sea the places between some nations' runs and the rest
// of the last row; neighbours are the provinces across a side.
void WorldBuildGrid(WorldDescription& world, WorldRandom& random, int32_t perNation)
{
    GameList<GeneratedProvince>& provinces = world.provinces;
    const int32_t count = static_cast<int32_t>(provinces.size());
    for (int32_t i = 0; i < count; ++i)
        provinces[i].baseValue = 10 + random.Below(41);
    // The seas come from a generator of their own, so that the provinces' figures stay those of the seed.
    WorldRandom seas(world.seed ^ 0x5EA5EA5Eu);
    std::vector<int32_t> gaps(static_cast<size_t>(count / perNation), 0);
    int32_t cells = count;
    // A nation of fewer provinces could become an island without neighbours; a world of few nations is
    // one land.
    const bool seaBetween = perNation >= kWorldSeaMinimumLand && count / perNation >= kWorldSeaMinimumNations;
    for (size_t n = 1; seaBetween && n < gaps.size(); ++n)
        for (int32_t k = 0; k < kWorldSeaPlaces; ++k)
            if (seas.Chance(kWorldSeaPercent))
            {
                ++gaps[n];
                ++cells;
            }
    const double aspect = seaBetween ? kWorldAspect : 1.0;
    world.width = std::max<int32_t>(3, static_cast<int32_t>(std::ceil(std::sqrt(aspect * cells))));
    world.height = std::max<int32_t>(2, (cells + world.width - 1) / world.width);
    std::vector<int32_t> atPlace(static_cast<size_t>(world.width * world.height), -1);
    int32_t step = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        if (i % perNation == 0)
            step += gaps[static_cast<size_t>(i / perNation)];
        const MapPlace place = WorldPathPlace(world.width, step++);
        provinces[i].x = place.column;
        provinces[i].y = place.row;
        atPlace[static_cast<size_t>(place.row * world.width + place.column)] = i;
    }
    MapGrid grid;
    grid.columns = world.width;
    grid.rows = world.height;
    for (GeneratedProvince& province : provinces)
    {
        for (const MapPlace& place : grid.Neighbours({province.x, province.y}))
            if (const int32_t other = atPlace[static_cast<size_t>(place.row * world.width + place.column)]; other >= 0)
                province.neighbours.push_back(other);
        std::sort(province.neighbours.begin(), province.neighbours.end());
    }
}

bool WorldSameBloc(const WorldDescription& world, int32_t a, int32_t b)
{
    for (const GeneratedBloc& bloc : world.blocs)
    {
        const auto holds = [&bloc](int32_t n)
        { return n == bloc.leader || std::find(bloc.members.begin(), bloc.members.end(), n) != bloc.members.end(); };
        if (holds(a) && holds(b))
            return true;
    }
    return false;
}

void WorldBuildNations(WorldDescription& world, WorldRandom& random, int32_t nationCount, int32_t perNation)
{
    world.nations.resize(static_cast<size_t>(nationCount));
    world.cultureCount = 2 + nationCount / 4;
    world.playerNation = random.Below(nationCount);
    for (int32_t n = 0; n < nationCount; ++n)
    {
        GeneratedNation& nation = world.nations[n];
        nation.culture = random.Below(world.cultureCount);
        nation.civilisation = random.Below(world.civilisationCount);
        for (int32_t p = n * perNation; p < (n + 1) * perNation; ++p)
        {
            nation.provinces.push_back(p);
            world.provinces[p].owner = n;
            world.provinces[p].culture = nation.culture;
        }
        nation.capital = nation.provinces[static_cast<size_t>(random.Below(perNation))];
    }
    // Border provinces: a minority culture from across the border, and claims on the other side.
    for (int32_t p = 0; p < static_cast<int32_t>(world.provinces.size()); ++p)
    {
        GeneratedProvince& province = world.provinces[p];
        for (const int32_t other : province.neighbours)
        {
            const int32_t foreign = world.provinces[other].owner;
            if (foreign == province.owner)
                continue;
            if (random.Chance(kWorldMinorityPercent))
                province.culture = world.nations[foreign].culture;
            GameList<int32_t>& claims = world.nations[province.owner].claims;
            if (random.Chance(kWorldClaimPercent) && std::find(claims.begin(), claims.end(), other) == claims.end())
                claims.push_back(other);
        }
    }
    // The player has a claimant across its border: some neighbour means to take a province from it.
    for (const int32_t p : world.nations[world.playerNation].provinces)
    {
        const auto foreign =
            std::find_if(world.provinces[p].neighbours.begin(), world.provinces[p].neighbours.end(),
                         [&world](int32_t q) { return world.provinces[q].owner != world.playerNation; });
        if (foreign == world.provinces[p].neighbours.end())
            continue;
        GameList<int32_t>& claims = world.nations[world.provinces[*foreign].owner].claims;
        if (std::find(claims.begin(), claims.end(), p) == claims.end())
            claims.push_back(p);
        break;
    }
    for (GeneratedNation& nation : world.nations)
        std::sort(nation.claims.begin(), nation.claims.end());
    // The player starts outside every bloc, free to join one or stand alone, as in the sample.
    for (int32_t first = 0; first + 1 < nationCount; first += kWorldNationsPerBloc)
    {
        GameList<int32_t> founders;
        for (int32_t n = first; n < std::min(first + kWorldBlocFounders, nationCount); ++n)
            if (n != world.playerNation)
                founders.push_back(n);
        GeneratedBloc bloc;
        bloc.leader = founders.front();
        bloc.members.assign(founders.begin() + 1, founders.end());
        world.blocs.push_back(bloc);
    }
    // Rivalries the planners can act on: war needs a low relation past the first stages, and a member
    // leaves its bloc when it falls out with the leader.
    for (int32_t n = 0; n < nationCount; ++n)
    {
        const GeneratedNation& nation = world.nations[n];
        for (const int32_t claim : nation.claims)
        {
            const int32_t holder = world.provinces[claim].owner;
            if (holder != n && !WorldSameBloc(world, n, holder))
            {
                world.relations.push_back({n, holder, kWorldRivalRelation});
                break;
            }
        }
        // Every claimant of the player's provinces is its rival too.
        for (const int32_t claim : nation.claims)
        {
            const int32_t holder = world.provinces[claim].owner;
            if (holder == world.playerNation && holder != n &&
                std::find_if(world.relations.begin(), world.relations.end(),
                             [n, holder](const GeneratedRelation& r)
                             { return r.first == n && r.second == holder; }) == world.relations.end())
            {
                world.relations.push_back({n, holder, kWorldRivalRelation});
                break;
            }
        }
    }
    for (const GeneratedBloc& bloc : world.blocs)
        if (bloc.members.size() >= 2)
            world.relations.push_back({bloc.members.back(), bloc.leader, kWorldRivalRelation});
}
} // namespace

bool WorldGenerator::Generate(uint32_t seed, int32_t nations, int32_t provincesPerNation, WorldDescription& out)
{
    if (nations < 1 || provincesPerNation < 1)
        return false;
    const int64_t total = static_cast<int64_t>(nations) * provincesPerNation;
    if (total < kMinimumProvinces || total > kMaximumProvinces)
        return false;
    WorldDescription world;
    world.seed = seed;
    world.provinces.resize(static_cast<size_t>(total));
    WorldRandom random(seed);
    WorldBuildGrid(world, random, provincesPerNation);
    WorldBuildNations(world, random, nations, provincesPerNation);
    // Drawn last, so the rest of the world is as it was without them.
    for (size_t level = 0; level < std::size(kWorldSeparatismDays); ++level)
        world.separatismDays[level] =
            kWorldSeparatismDays[level].least + random.Below(kWorldSeparatismDays[level].spread + 1);
    out = std::move(world);
    return true;
}

WorldDescription WorldGenerator::TinyFixture()
{
    WorldDescription world;
    const bool built = Generate(1, 3, 2, world);
    (void)built; // valid arguments
    return world;
}
} // namespace Game
