#include "Game/Data/WorldGenerator.h"

#include <algorithm>
#include <cmath>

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

constexpr int32_t kWorldMinimumNeighbours = 4;
constexpr int32_t kWorldMaximumNeighbours = 6;
constexpr int32_t kWorldNationsPerBloc = 8;
constexpr int32_t kWorldBlocFounders = 4; // a bloc starts with its leader and three members
constexpr int32_t kWorldClaimPercent = 25;
constexpr int32_t kWorldMinorityPercent = 20;
constexpr int32_t kWorldExtraDiagonalPercent = 30;
constexpr float kWorldRivalRelation = -50.0f; // the scenario factor: the pair starts at 0 of 100

bool WorldLinked(const GeneratedProvince& a, int32_t b)
{
    return std::find(a.neighbours.begin(), a.neighbours.end(), b) != a.neighbours.end();
}

void WorldLink(GameList<GeneratedProvince>& provinces, int32_t a, int32_t b)
{
    if (a == b || WorldLinked(provinces[a], b))
        return;
    provinces[a].neighbours.push_back(b);
    provinces[b].neighbours.push_back(a);
}

// Provinces in row y; the last row may be shorter (never shorter than three, see Generate).
int32_t WorldRowLength(const WorldDescription& world, int32_t y)
{
    const int32_t count = static_cast<int32_t>(world.provinces.size());
    return y == world.height - 1 ? count - y * world.width : world.width;
}

// The province at (x, y), x wrapped around its row; -1 above or below the grid.
int32_t WorldCell(const WorldDescription& world, int32_t x, int32_t y)
{
    if (y < 0 || y >= world.height)
        return -1;
    const int32_t length = WorldRowLength(world, y);
    return y * world.width + (x % length + length) % length;
}

void WorldBuildGrid(WorldDescription& world, WorldRandom& random)
{
    GameList<GeneratedProvince>& provinces = world.provinces;
    const int32_t count = static_cast<int32_t>(provinces.size());
    for (int32_t i = 0; i < count; ++i)
    {
        provinces[i].x = i % world.width;
        provinces[i].y = i / world.width;
        provinces[i].baseValue = 10 + random.Below(41);
    }
    for (int32_t i = 0; i < count; ++i)
    {
        const int32_t x = provinces[i].x;
        const int32_t y = provinces[i].y;
        for (const int32_t side : {WorldCell(world, x + 1, y), WorldCell(world, x - 1, y), WorldCell(world, x, y + 1)})
        {
            if (side >= 0)
                WorldLink(provinces, i, side);
        }
    }
    // Diagonals: first where a province has fewer than four neighbours, then some more at random, never
    // past six on either end.
    for (int pass = 0; pass < 2; ++pass)
    {
        for (int32_t i = 0; i < count; ++i)
        {
            for (const int32_t dx : {1, -1})
            {
                for (const int32_t dy : {1, -1})
                {
                    const int32_t other = WorldCell(world, provinces[i].x + dx, provinces[i].y + dy);
                    if (other < 0 || WorldLinked(provinces[i], other))
                        continue;
                    const bool wanted =
                        pass == 0 ? static_cast<int32_t>(provinces[i].neighbours.size()) < kWorldMinimumNeighbours
                                  : random.Chance(kWorldExtraDiagonalPercent);
                    if (wanted && static_cast<int32_t>(provinces[i].neighbours.size()) < kWorldMaximumNeighbours &&
                        static_cast<int32_t>(provinces[other].neighbours.size()) < kWorldMaximumNeighbours)
                        WorldLink(provinces, i, other);
                }
            }
        }
    }
    for (GeneratedProvince& province : provinces)
        std::sort(province.neighbours.begin(), province.neighbours.end());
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
    // About square, with at least two rows and every row (the last included) at least three long, so
    // that east and west neighbours differ; width total - 3 always qualifies.
    int32_t width = std::max<int32_t>(3, static_cast<int32_t>(std::ceil(std::sqrt(static_cast<double>(total)))));
    while (total % width != 0 && total % width < 3)
        ++width;
    world.width = width;
    world.height = static_cast<int32_t>((total + width - 1) / width);
    world.provinces.resize(static_cast<size_t>(total));
    WorldRandom random(seed);
    WorldBuildGrid(world, random);
    WorldBuildNations(world, random, nations, provincesPerNation);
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
