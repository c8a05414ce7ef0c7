// Generated worlds: the same arguments give the same world, and every world keeps the rules of the
// description (places, neighbours across sides, one land per nation, ownership, capitals, blocs, claims).

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "Game/Data/WorldGenerator.h"

namespace worldgeneratortests
{
using Game::WorldDescription;
using Game::WorldGenerator;

// The counts are compared before the loops, since these index b with a's range. The seed itself is
// not compared: two worlds made from different seeds are told apart by their drawn content, which
// is what the test below needs when it expects seeds 42 and 43 to differ.
bool SameWorld(const WorldDescription& a, const WorldDescription& b)
{
    if (a.width != b.width || a.height != b.height || a.cultureCount != b.cultureCount ||
        a.playerNation != b.playerNation || a.provinces.size() != b.provinces.size() ||
        a.nations.size() != b.nations.size() || a.blocs.size() != b.blocs.size())
        return false;
    for (size_t i = 0; i < a.provinces.size(); ++i)
    {
        const Game::GeneratedProvince& p = a.provinces[i];
        const Game::GeneratedProvince& q = b.provinces[i];
        if (p.x != q.x || p.y != q.y || p.owner != q.owner || p.culture != q.culture || p.baseValue != q.baseValue ||
            p.neighbours != q.neighbours)
            return false;
    }
    for (size_t i = 0; i < a.nations.size(); ++i)
    {
        const Game::GeneratedNation& n = a.nations[i];
        const Game::GeneratedNation& m = b.nations[i];
        if (n.culture != m.culture || n.civilisation != m.civilisation || n.capital != m.capital ||
            n.provinces != m.provinces || n.claims != m.claims)
            return false;
    }
    for (size_t i = 0; i < a.blocs.size(); ++i)
    {
        if (a.blocs[i].leader != b.blocs[i].leader || a.blocs[i].members != b.blocs[i].members)
            return false;
    }
    // Three iterators are enough: both arrays have the fixed length of three, so the second cannot
    // run out.
    return std::equal(std::begin(a.separatismDays), std::end(a.separatismDays), std::begin(b.separatismDays));
}

// The second call with seed 42 directly follows the first and fills another description, so a
// generator that carried its state from one call to the next would give a different world and fail
// here.
TEST(WorldGenerator, SameArgumentsGiveTheSameWorldAndAnotherSeedAnother)
{
    WorldDescription first;
    WorldDescription again;
    WorldDescription other;
    ASSERT_TRUE(WorldGenerator::Generate(42, 20, 5, first));
    ASSERT_TRUE(WorldGenerator::Generate(42, 20, 5, again));
    ASSERT_TRUE(WorldGenerator::Generate(43, 20, 5, other));
    EXPECT_TRUE(SameWorld(first, again));
    EXPECT_FALSE(SameWorld(first, other));
    EXPECT_TRUE(SameWorld(WorldGenerator::TinyFixture(), WorldGenerator::TinyFixture()));
}

// Runs 40 sizes under three seeds. Six sizes have a product below the minimum of 6 (1x1, 1x2, 1x5,
// 2x1, 2x2, 3x1) and must be refused; 3x2 is exactly the minimum and must pass.
TEST(WorldGenerator, EveryWorldKeepsTheDescriptionsRules)
{
    for (const int32_t nations : {1, 2, 3, 7, 8, 9, 17, 50})
    {
        for (const int32_t perNation : {1, 2, 5, 7, 20})
        {
            for (const uint32_t seed : {1u, 2u, 99u})
            {
                WorldDescription world;
                if (nations * perNation < WorldGenerator::kMinimumProvinces)
                {
                    EXPECT_FALSE(WorldGenerator::Generate(seed, nations, perNation, world));
                    continue;
                }
                SCOPED_TRACE(std::to_string(nations) + " x " + std::to_string(perNation) + " seed " +
                             std::to_string(seed));
                ASSERT_TRUE(WorldGenerator::Generate(seed, nations, perNation, world));
                ASSERT_EQ(static_cast<size_t>(nations * perNation), world.provinces.size());
                ASSERT_EQ(static_cast<size_t>(nations), world.nations.size());
                // Places: each province on its own place of the grid; the neighbours are exactly the
                // provinces on the places across its sides.
                const Game::MapGrid grid = Game::GeneratedMapGrid(world);
                // Indexed by row * width + column; -1 marks a place without a province, which is
                // sea. The whole table is filled before the neighbour check starts, because a
                // province's neighbour may have a higher index than its own.
                std::vector<int32_t> atPlace(static_cast<size_t>(world.width * world.height), -1);
                for (int32_t p = 0; p < static_cast<int32_t>(world.provinces.size()); ++p)
                {
                    const Game::GeneratedProvince& province = world.provinces[p];
                    // An assertion that ends the test, because a place outside the grid would
                    // index past the table on the next line.
                    ASSERT_TRUE(grid.Contains({province.x, province.y})) << "province " << p;
                    // A reference, so that the assignment after the check writes into the table. A
                    // second province on the same place finds the first one's index here instead
                    // of -1.
                    int32_t& taken = atPlace[static_cast<size_t>(province.y * world.width + province.x)];
                    EXPECT_EQ(-1, taken) << "province " << p << " shares its place";
                    taken = p;
                }
                for (int32_t p = 0; p < static_cast<int32_t>(world.provinces.size()); ++p)
                {
                    const Game::GeneratedProvince& province = world.provinces[p];
                    std::vector<int32_t> across;
                    for (const Game::MapPlace& place : grid.Neighbours({province.x, province.y}))
                        if (const int32_t other = atPlace[static_cast<size_t>(place.row * world.width + place.column)];
                            other >= 0)
                            across.push_back(other);
                    // The places come in the grid's order while the description's list is
                    // ascending by province index; once sorted, the two can be compared whole, so
                    // a missing, extra or repeated neighbour fails.
                    std::sort(across.begin(), across.end());
                    EXPECT_EQ(across, std::vector<int32_t>(province.neighbours.begin(), province.neighbours.end()))
                        << "province " << p;
                    EXPECT_GE(province.neighbours.size(), 1u) << "province " << p;
                    EXPECT_LE(province.neighbours.size(), 6u) << "province " << p;
                    for (const int32_t other : province.neighbours)
                    {
                        const Game::GameList<int32_t>& back = world.provinces[other].neighbours;
                        EXPECT_NE(p, other);
                        EXPECT_NE(back.end(), std::find(back.begin(), back.end(), p)) << p << " <-> " << other;
                    }
                    EXPECT_LT(province.culture, world.cultureCount);
                }
                for (int32_t n = 0; n < nations; ++n)
                {
                    const Game::GeneratedNation& nation = world.nations[n];
                    EXPECT_EQ(static_cast<size_t>(perNation), nation.provinces.size());
                    EXPECT_EQ(n, world.provinces[nation.capital].owner);
                    // One land: every province reached from the capital through the nation's own.
                    std::vector<int32_t> reached{nation.capital};
                    // A breadth-first walk. The list grows while it is read, so it is indexed
                    // rather than iterated, as push_back may move its storage. Provinces of other
                    // nations are not added and none is added twice, so equal counts below mean
                    // that the walk reached all the nation's provinces.
                    for (size_t next = 0; next < reached.size(); ++next)
                        for (const int32_t other : world.provinces[reached[next]].neighbours)
                            if (world.provinces[other].owner == n &&
                                std::find(reached.begin(), reached.end(), other) == reached.end())
                                reached.push_back(other);
                    EXPECT_EQ(nation.provinces.size(), reached.size()) << "nation " << n << " is one land";
                    for (const int32_t claim : nation.claims)
                    {
                        EXPECT_NE(n, world.provinces[claim].owner);
                        const Game::GameList<int32_t>& around = world.provinces[claim].neighbours;
                        EXPECT_TRUE(std::any_of(around.begin(), around.end(),
                                                [&](int32_t p) { return world.provinces[p].owner == n; }))
                            << "a claim lies across a border";
                    }
                }
                // One bloc for every eight nations, and one more when at least two are left over:
                // 9 nations give 1 + 0, 17 give 2 + 0, 50 give 6 + 1, and a single nation gives
                // none.
                EXPECT_EQ(static_cast<size_t>(nations / 8 + (nations % 8 >= 2 ? 1 : 0)), world.blocs.size());
                EXPECT_LT(world.playerNation, nations);
                // Inclusive limits around the description's defaults of 180, 120 and 90 days: 60
                // either way for the first two levels, 45 for the last.
                const std::pair<int32_t, int32_t> bounds[] = {{120, 240}, {60, 180}, {45, 135}};
                for (size_t level = 0; level < 3; ++level)
                {
                    EXPECT_GE(world.separatismDays[level], bounds[level].first) << "level " << level;
                    EXPECT_LE(world.separatismDays[level], bounds[level].second) << "level " << level;
                }
            }
        }
    }
}

// The map has sea: places no province takes, between some nations and after the last.
TEST(WorldGenerator, SomePlacesOfTheGridAreSea)
{
    for (const uint32_t seed : {1u, 7u, 42u})
    {
        WorldDescription world;
        ASSERT_TRUE(WorldGenerator::Generate(seed, 20, 5, world));
        const size_t places = static_cast<size_t>(world.width) * static_cast<size_t>(world.height);
        // With 100 provinces the grid needs at least 106 places to pass, so six or more are sea.
        EXPECT_GT(places, world.provinces.size() + 5) << "seed " << seed;
        EXPECT_GE(world.width, world.height) << "wider than deep";
    }
}

// One description is passed to all the refused calls, so its empty province list at the end shows
// that none of them filled it.
TEST(WorldGenerator, RefusesArgumentsOutOfRange)
{
    WorldDescription world;
    EXPECT_FALSE(WorldGenerator::Generate(1, 0, 10, world));
    EXPECT_FALSE(WorldGenerator::Generate(1, 10, 0, world));
    // The product is 9 and would lie in the accepted range, so the sign of the arguments has to be
    // checked apart from it.
    EXPECT_FALSE(WorldGenerator::Generate(1, -3, -3, world));
    // 2^16 times 2^16 is 2^32, which int32_t cannot hold, so the upper limit of 2^20 cannot be
    // tested on a 32-bit product.
    EXPECT_FALSE(WorldGenerator::Generate(1, 1 << 16, 1 << 16, world));
    EXPECT_TRUE(world.provinces.empty());
}
} // namespace worldgeneratortests
