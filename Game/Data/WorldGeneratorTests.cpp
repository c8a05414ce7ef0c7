// Generated worlds: the same arguments give the same world, and every world keeps the rules of the
// description (neighbours, ownership, capitals, blocs, claims).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Game/Data/WorldGenerator.h"

namespace worldgeneratortests
{
using Game::WorldDescription;
using Game::WorldGenerator;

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
    return true;
}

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
                for (int32_t p = 0; p < static_cast<int32_t>(world.provinces.size()); ++p)
                {
                    const Game::GeneratedProvince& province = world.provinces[p];
                    EXPECT_GE(province.neighbours.size(), 4u) << "province " << p;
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
                    for (const int32_t claim : nation.claims)
                    {
                        EXPECT_NE(n, world.provinces[claim].owner);
                        const Game::GameList<int32_t>& around = world.provinces[claim].neighbours;
                        EXPECT_TRUE(std::any_of(around.begin(), around.end(),
                                                [&](int32_t p) { return world.provinces[p].owner == n; }))
                            << "a claim lies across a border";
                    }
                }
                EXPECT_EQ(static_cast<size_t>(nations / 8 + (nations % 8 >= 2 ? 1 : 0)), world.blocs.size());
                EXPECT_LT(world.playerNation, nations);
            }
        }
    }
}

TEST(WorldGenerator, RefusesArgumentsOutOfRange)
{
    WorldDescription world;
    EXPECT_FALSE(WorldGenerator::Generate(1, 0, 10, world));
    EXPECT_FALSE(WorldGenerator::Generate(1, 10, 0, world));
    EXPECT_FALSE(WorldGenerator::Generate(1, -3, -3, world));
    EXPECT_FALSE(WorldGenerator::Generate(1, 1 << 16, 1 << 16, world));
    EXPECT_TRUE(world.provinces.empty());
}
} // namespace worldgeneratortests
