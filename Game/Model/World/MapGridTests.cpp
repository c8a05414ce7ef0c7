// The map grid: the places across a cell's sides are exactly the cells its outline shares a side with
// (also across the east-west seam), the outlines follow the seed and no other input, and every outline
// is seen whole from its cell's centre.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "Game/Model/World/MapGrid.h"

namespace mapgridtests
{
using Game::MapGrid;
using Game::MapPlace;
using Game::MapPoint;

// Shaped like the sample's map: ten columns of two units, six rows.
MapGrid SampleShaped(uint32_t seed)
{
    MapGrid grid;
    grid.columns = 10;
    grid.rows = 6;
    grid.cellWidth = 2.0f;
    grid.rowDepth = 1.75f;
    grid.westX = -10.0f;
    grid.northZ = 5.25f;
    grid.seed = seed;
    return grid;
}

// Two outline points are the same when they lie within a thousandth of a unit, one of them moved by the
// map's width or not (the seam).
bool SamePoint(const MapGrid& grid, MapPoint a, MapPoint b)
{
    if (std::fabs(a.z - b.z) > 1e-3f)
        return false;
    for (const float shift : {0.0f, grid.Width(), -grid.Width()})
        if (std::fabs(a.x + shift - b.x) <= 1e-3f)
            return true;
    return false;
}

// The pieces of the two outlines between consecutive points that both trace, either way round.
size_t SharedSides(const MapGrid& grid, const std::vector<MapPoint>& one, const std::vector<MapPoint>& other)
{
    size_t shared = 0;
    for (size_t i = 0; i < one.size(); ++i)
    {
        const MapPoint a = one[i];
        const MapPoint b = one[(i + 1) % one.size()];
        for (size_t j = 0; j < other.size(); ++j)
        {
            const MapPoint c = other[j];
            const MapPoint d = other[(j + 1) % other.size()];
            if ((SamePoint(grid, a, c) && SamePoint(grid, b, d)) || (SamePoint(grid, a, d) && SamePoint(grid, b, c)))
                ++shared;
        }
    }
    return shared;
}

TEST(MapGrid, TheNeighboursAreTheCellsSharingASideBothWaysAcrossTheSeamToo)
{
    for (const MapGrid& grid : {SampleShaped(41), SampleShaped(7)})
    {
        std::map<std::pair<int32_t, int32_t>, std::vector<MapPoint>> sides;
        for (int32_t row = 0; row < grid.rows; ++row)
            for (int32_t column = 0; column < grid.columns; ++column)
                sides[{column, row}] = grid.Outline({column, row});
        for (const auto& [place, own] : sides)
        {
            const std::vector<MapPlace> neighbours = grid.Neighbours({place.first, place.second});
            const std::string where = std::to_string(place.first) + "," + std::to_string(place.second);
            EXPECT_EQ(place.second == 0 || place.second == grid.rows - 1 ? 4u : 6u, neighbours.size()) << where;
            for (const auto& [other, theirs] : sides)
            {
                if (other == place)
                    continue;
                const size_t shared = SharedSides(grid, own, theirs);
                bool listed = false;
                for (const MapPlace& neighbour : neighbours)
                    listed = listed || (neighbour.column == other.first && neighbour.row == other.second);
                bool back = false;
                for (const MapPlace& neighbour : grid.Neighbours({other.first, other.second}))
                    back = back || (neighbour.column == place.first && neighbour.row == place.second);
                EXPECT_EQ(listed, back) << where << " and " << other.first << "," << other.second << ": symmetric";
                // A whole side: its two corners and the points between them.
                EXPECT_EQ(listed ? static_cast<size_t>(MapGrid::kSidePoints + 1) : 0u, shared)
                    << where << " and " << other.first << "," << other.second;
            }
        }
    }
}

TEST(MapGrid, TheSameSeedGivesTheSameOutlinesAndAnotherSeedOthers)
{
    const MapGrid grid = SampleShaped(41);
    size_t moved = 0;
    for (int32_t row = 0; row < grid.rows; ++row)
        for (int32_t column = 0; column < grid.columns; ++column)
        {
            EXPECT_EQ(grid.Outline({column, row}), SampleShaped(41).Outline({column, row}));
            moved += grid.Outline({column, row}) != SampleShaped(42).Outline({column, row}) ? 1 : 0;
        }
    EXPECT_EQ(static_cast<size_t>(grid.columns * grid.rows), moved) << "every cell bends otherwise";
}

// The fill is fanned from the centre: every outline point lies clockwise of the one before, seen from it.
TEST(MapGrid, EveryOutlineIsSeenWholeFromItsCentre)
{
    for (const uint32_t seed : {1u, 41u, 99u, 12345u})
    {
        const MapGrid grid = SampleShaped(seed);
        for (int32_t row = 0; row < grid.rows; ++row)
            for (int32_t column = 0; column < grid.columns; ++column)
            {
                const std::vector<MapPoint> outline = grid.Outline({column, row});
                ASSERT_EQ(static_cast<size_t>(MapGrid::kOutlinePoints), outline.size());
                const MapPoint centre = grid.Centre({column, row});
                double turned = 0.0;
                for (size_t i = 0; i < outline.size(); ++i)
                {
                    const MapPoint a = outline[i];
                    const MapPoint b = outline[(i + 1) % outline.size()];
                    const double cross = static_cast<double>(a.x - centre.x) * (b.z - centre.z) -
                                         static_cast<double>(a.z - centre.z) * (b.x - centre.x);
                    EXPECT_LT(cross, 0.0) << "seed " << seed << " cell " << column << "," << row << " point " << i;
                    turned += std::atan2(-cross, static_cast<double>(a.x - centre.x) * (b.x - centre.x) +
                                                     static_cast<double>(a.z - centre.z) * (b.z - centre.z));
                }
                EXPECT_NEAR(2.0 * 3.14159265358979, turned, 1e-3) << "once round";
            }
    }
}
} // namespace mapgridtests
