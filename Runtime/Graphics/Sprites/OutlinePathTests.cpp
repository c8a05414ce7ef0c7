/*
 * Checks the first stage of outline handling: straightening traced contours, moving them along
 * their normals, point normals and bounds clamped to the image. Contours are written as corner
 * lists, expanded into unit steps and passed through Build, and the surviving positions are
 * compared with corners worked out by hand. The normal and bounds tests fill the point array
 * directly instead, so their degenerate input arrives unaltered.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>
#include <vector>

#include "Runtime/Graphics/Sprites/OutlinePath.h"

namespace
{
using Corner = std::pair<float, float>;

// A traced contour: unit (or diagonal) steps from each corner to the next, closing back to the first.
OutlinePoints Walk(const std::vector<Corner>& corners)
{
    // A leg emits its starting corner but not its end, which the next leg emits, so (0, 0) to (10,
    // 0) gives x = 0 to 9. The loop ends on exact equality, so corners must lie whole units apart.
    OutlinePoints points(kMemTest);
    for (size_t i = 0; i < corners.size(); ++i)
    {
        float x = corners[i].first;
        float y = corners[i].second;
        const Corner& to = corners[(i + 1) % corners.size()];
        while (x != to.first || y != to.second)
        {
            OutlinePoint p = {};
            p.x = x;
            p.y = y;
            points.push_back(p);
            x += (to.first > x) - (to.first < x);
            y += (to.second > y) - (to.second < y);
        }
    }
    return points;
}

std::vector<Corner> Positions(const OutlinePoints& points)
{
    std::vector<Corner> result;
    for (const OutlinePoint& p : points)
        result.emplace_back(p.x, p.y);
    return result;
}

// Sorting makes a comparison independent of the point the outline starts at.
std::vector<Corner> Sorted(std::vector<Corner> corners)
{
    std::sort(corners.begin(), corners.end());
    return corners;
}

bool Contains(const std::vector<Corner>& corners, Corner c)
{
    return std::find(corners.begin(), corners.end(), c) != corners.end();
}

OutlinePath Straightened(const OutlinePoints& traced, float offset = 0.0f)
{
    OutlinePath path;
    path.Build(traced, 16, 16, OutlinePath::kOuter, 0.0f, offset);
    return path;
}

TEST(OutlinePath, StraightEdgesKeepOnlyTheirEnds)
{
    // The walk yields 10 + 2 + 10 + 2 = 24 points, of which the four corners remain.
    const OutlinePath path = Straightened(Walk({{0, 0}, {10, 0}, {10, 2}, {0, 2}}));
    EXPECT_EQ(Sorted(Positions(path.GetPoints())), (std::vector<Corner>{{0, 0}, {0, 2}, {10, 0}, {10, 2}}));
    EXPECT_EQ(Positions(path.GetSavedPoints()), Positions(path.GetPoints()));
}

TEST(OutlinePath, TwoClassStaircaseIsOneRun)
{
    // Steps (1, 0) and (1, 1) alternate from (0, 0) to (6, 3).
    OutlinePoints traced = Walk({{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}, {6, 3}, {6, 8}, {0, 8}});
    // The dropped steps (1, 0), (3, 1) and (5, 2) lie 3 / sqrt(45), about 0.45, off the chord from
    // (0, 0) to (6, 3).
    const OutlinePath path = Straightened(traced);
    EXPECT_EQ(Sorted(Positions(path.GetPoints())), (std::vector<Corner>{{0, 0}, {0, 8}, {6, 3}, {6, 8}}));
}

TEST(OutlinePath, ThirdClassBreaksTheRun)
{
    // Classes (+,0), (+,+), (+,0), then (+,-): the fourth step breaks at (3, 1), which is kept,
    // and the first three steps are straight enough to lose (2, 1).
    const OutlinePath path = Straightened(Walk({{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 0}, {6, 0}, {6, 5}, {0, 5}}));
    const std::vector<Corner> kept = Positions(path.GetPoints());
    EXPECT_TRUE(Contains(kept, {3, 1}));
    EXPECT_FALSE(Contains(kept, {2, 1}));
    EXPECT_TRUE(Contains(kept, {0, 0}));
    EXPECT_TRUE(Contains(kept, {6, 5}));
}

TEST(OutlinePath, OffsetGrowsOuterOutlinesAndShrinksHoles)
{
    // Positive signed area in (x, y): an outer outline.
    const OutlinePath outer = Straightened(Walk({{0, 0}, {4, 0}, {4, 4}, {0, 4}}), 1.0f);
    // The same square the other way round: a hole, whose normals point into it.
    const OutlinePath hole = Straightened(Walk({{0, 0}, {0, 4}, {4, 4}, {4, 0}}), 1.0f);
    // The averaged unit normal of a square corner is diagonal, so an offset of 1 moves each
    // coordinate by sqrt(0.5): corner (4, 4) goes to about 4.707 when growing and 3.293 when
    // shrinking. Measuring from the centre (2, 2) covers all four corners with one expectation.
    const float d = std::sqrt(0.5f);
    for (const OutlinePoint& p : outer.GetPoints())
    {
        EXPECT_FLOAT_EQ(std::fabs(p.x - 2.0f), 2.0f + d);
        EXPECT_FLOAT_EQ(std::fabs(p.y - 2.0f), 2.0f + d);
        EXPECT_FLOAT_EQ(p.normalX * p.normalX + p.normalY * p.normalY, 1.0f);
    }
    for (const OutlinePoint& p : hole.GetPoints())
    {
        EXPECT_FLOAT_EQ(std::fabs(p.x - 2.0f), 2.0f - d);
        EXPECT_FLOAT_EQ(std::fabs(p.y - 2.0f), 2.0f - d);
    }
}

TEST(OutlinePath, DegenerateEdgesGiveNoNormal)
{
    OutlinePath path;
    OutlinePoints& points = path.GetPoints();
    for (float x : {0.0f, 0.0f, 0.0f})
    {
        OutlinePoint p = {};
        p.x = x;
        points.push_back(p);
    }
    // Coincident neighbours leave both edges without a direction; the call still succeeds and the
    // normal is zero, not NaN. With two points it reports failure instead.
    ASSERT_TRUE(path.ComputeNormal(1));
    EXPECT_EQ(points[1].normalX, 0.0f);
    EXPECT_EQ(points[1].normalY, 0.0f);
    points.resize_uninitialized(2);
    EXPECT_FALSE(path.ComputeNormal(0));
}

TEST(OutlinePath, BoundsAreClampedIntoTheImage)
{
    OutlinePath path;
    for (Corner c : std::vector<Corner>{{-3, 2}, {7, -1}, {25, 9}, {4, 30}})
    {
        OutlinePoint p = {};
        p.x = c.first;
        p.y = c.second;
        path.GetPoints().push_back(p);
    }
    // The raw box is (-3, -1) to (25, 30), so the small image cuts all four sides, while the 40 x
    // 40 image below leaves the maxima at 25 and 30.
    path.SetImageSize(20, 10);
    EXPECT_EQ(path.GetMinX(), 0.0f);
    EXPECT_EQ(path.GetMinY(), 0.0f);
    EXPECT_EQ(path.GetMaxX(), 20.0f);
    EXPECT_EQ(path.GetMaxY(), 10.0f);
    path.SetImageSize(40, 40);
    EXPECT_EQ(path.GetMaxX(), 25.0f);
    EXPECT_EQ(path.GetMaxY(), 30.0f);

    OutlinePath empty;
    // Without points the minima stay at the image size and the maxima at FLT_MIN, the smallest
    // positive normal float.
    empty.SetImageSize(20, 10);
    EXPECT_EQ(empty.GetMinX(), 20.0f);
    EXPECT_EQ(empty.GetMinY(), 10.0f);
    EXPECT_EQ(empty.GetMaxX(), FLT_MIN);
    EXPECT_EQ(empty.GetMaxY(), FLT_MIN);
}
} // namespace
