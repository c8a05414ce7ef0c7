/*
 * Tests both reduction modes, their internal stages and the collinear-point helpers. Most cases
 * place exact points in a path without tracing, then call either Simplify or a single stage and
 * check counts, costs or positions. Two further tests generate outlines from pixels and check
 * properties that must hold for any shape: outer outlines contain their original points, holes
 * stay within their original outline, and no result crosses itself. The geometric checks here have
 * their own implementations, so they do not rely on the helpers of the code under test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "Runtime/Graphics/Sprites/OutlineGenerator.h"
#include "Runtime/Graphics/Sprites/OutlineSimplification.h"
#include "Runtime/Graphics/Sprites/OutlineTestSupport.h"

namespace
{
OutlinePoint At(float x, float y)
{
    OutlinePoint p = {};
    p.x = x;
    p.y = y;
    return p;
}

OutlinePoints Points(const std::vector<Vector2f>& positions)
{
    OutlinePoints points(kMemTest);
    for (const Vector2f& v : positions)
        points.push_back(At(v.x, v.y));
    return points;
}

// Regular polygon; counter-clockwise in (x, y) is the orientation of outer outlines, clockwise of holes.
OutlinePoints RegularPolygon(int count, float radius, bool counterClockwise, float cx = 50.0f, float cy = 50.0f)
{
    // With the default centre (50, 50) and the radii used here, the polygon lies well within the
    // default 100 x 100 image, so clamping does not affect its bounds.
    OutlinePoints points(kMemTest);
    for (int i = 0; i < count; ++i)
    {
        const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
        points.push_back(
            At(cx + radius * std::cos(angle), cy + (counterClockwise ? 1.0f : -1.0f) * radius * std::sin(angle)));
    }
    return points;
}

// A path of given points as a caller supplies it, bypassing tracing.
OutlinePath MakePath(const OutlinePoints& points, int32_t kind, int32_t imageWidth = 100, int32_t imageHeight = 100)
{
    OutlinePath path;
    // Building from an empty contour sets the kind without straightening the given points away.
    // The points must be in place before SetImageSize, which computes the bounds from them, and
    // must be saved too, because Simplify starts from the saved copy.
    path.Build(OutlinePoints(kMemTest), imageWidth, imageHeight, kind, 0.0f, 0.0f);
    path.GetPoints() = points;
    path.SetImageSize(imageWidth, imageHeight);
    path.GetSavedPoints() = points;
    return path;
}

double DistanceToSegment(double px, double py, const OutlinePoint& a, const OutlinePoint& b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double lengthSquared = dx * dx + dy * dy;
    double t = lengthSquared > 0.0 ? ((px - a.x) * dx + (py - a.y) * dy) / lengthSquared : 0.0;
    t = std::fmax(0.0, std::fmin(1.0, t));
    return std::hypot(px - (a.x + t * dx), py - (a.y + t * dy));
}

// Inside by the winding number, or within `tolerance` of the outline.
bool InsideOrOn(const OutlinePoints& polygon, double px, double py, double tolerance = 1e-3)
{
    int winding = 0;
    for (size_t i = 0; i < polygon.size(); ++i)
    {
        const OutlinePoint& a = polygon[i];
        const OutlinePoint& b = polygon[(i + 1) % polygon.size()];
        if (DistanceToSegment(px, py, a, b) <= tolerance)
            return true;
        const double side = (b.x - a.x) * (py - a.y) - (px - a.x) * (b.y - a.y);
        // An upward edge includes its lower end and excludes its upper one, and a downward edge
        // does the reverse, so a vertex at the height of the point is not counted twice. Edges
        // with the point on their left add one when rising, those with it on their right subtract
        // one when falling.
        if (a.y <= py && b.y > py && side > 0.0)
            ++winding;
        else if (a.y > py && b.y <= py && side < 0.0)
            --winding;
    }
    return winding != 0;
}

// Two edges that share no end point and cross or touch.
bool SelfCrosses(const OutlinePoints& points)
{
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i)
    {
        // Starting at i + 2 leaves out the following edge, and the check below leaves out the pair
        // that meets at point 0; such neighbours share an end.
        for (size_t j = i + 2; j < n; ++j)
        {
            if (i == 0 && j == n - 1)
                continue;
            const OutlinePoint& a = points[i];
            const OutlinePoint& b = points[(i + 1) % n];
            const OutlinePoint& c = points[j];
            const OutlinePoint& d = points[(j + 1) % n];
            auto orient = [](const OutlinePoint& p, const OutlinePoint& q, const OutlinePoint& r)
            {
                const double v = (static_cast<double>(q.x) - p.x) * (static_cast<double>(r.y) - p.y) -
                                 (static_cast<double>(q.y) - p.y) * (static_cast<double>(r.x) - p.x);
                // The sign has a dead zone of 1e-9, so nearly collinear triples give 0.
                return (v > 1e-9) - (v < -1e-9);
            };
            const int o1 = orient(a, b, c);
            const int o2 = orient(a, b, d);
            const int o3 = orient(c, d, a);
            const int o4 = orient(c, d, b);
            // Both products must be negative, so the ends of each edge lie strictly on opposite
            // sides of the other. An end lying on the other edge gives a product of 0 and is not
            // reported.
            if (o1 * o2 < 0 && o3 * o4 < 0)
                return true;
        }
    }
    return false;
}

TEST(OutlineSimplification, NoReductionStillRemovesOnePoint)
{
    for (int count : {5, 6, 32})
    {
        // A hole is not clipped after simplification, so the count shows the removals alone. On a
        // clockwise polygon the corners lie on the positive side of their chords and can simply be
        // dropped.
        OutlinePath path = MakePath(RegularPolygon(count, 20.0f, false), OutlinePath::kHole);
        path.Simplify(1, 0.0f);
        EXPECT_EQ(path.GetPoints().size(), static_cast<size_t>(count - 1)) << count << " points";
    }
}

TEST(OutlineSimplification, FullReductionEndsWithFourPoints)
{
    // A reduction of 3 is limited to 1. The target of 0 is raised to 5, and the pass that starts
    // at five points still removes one. The negative area shows that the orientation survives.
    for (float reduction : {1.0f, 3.0f})
    {
        OutlinePath path = MakePath(RegularPolygon(32, 20.0f, false), OutlinePath::kHole);
        path.Simplify(1, reduction);
        EXPECT_EQ(path.GetPoints().size(), 4u);
        EXPECT_LT(SignedArea(path.GetPoints()), 0.0);
    }
}

TEST(OutlineSimplification, BudgetFollowsReduction)
{
    // 40 points, keep half: passes stop once a pass starts at 20 points.
    OutlinePath path = MakePath(RegularPolygon(40, 20.0f, false), OutlinePath::kHole);
    path.Simplify(1, 0.5f);
    EXPECT_EQ(path.GetPoints().size(), 19u);
    // Every run starts again from the saved points.
    path.Simplify(1, 0.0f);
    // A run continuing from the 19 points left above could not reach 39.
    EXPECT_EQ(path.GetPoints().size(), 39u);
    EXPECT_EQ(path.GetSavedPoints().size(), 40u);
}

TEST(OutlineSimplification, FourPointOuterOutlineIsOnlyClipped)
{
    OutlinePath inside = MakePath(Points({{1, 1}, {5, 1}, {5, 4}, {1, 4}}), OutlinePath::kOuter, 10, 10);
    // Four points are below the minimum for reduction, so a full reduction changes nothing. Each
    // of the four clip passes rotates the order by one, which brings a four-point outline back to
    // its first point and makes indices 0 and 2 comparable.
    inside.Simplify(1, 1.0f);
    ASSERT_EQ(inside.GetPoints().size(), 4u);
    EXPECT_EQ(inside.GetPoints()[0].x, 1.0f);
    EXPECT_EQ(inside.GetPoints()[2].y, 4.0f);

    // Bounds clamp into a 4 x 4 image, so the square is cut to it.
    OutlinePath outside = MakePath(Points({{-2, -2}, {6, -2}, {6, 6}, {-2, 6}}), OutlinePath::kOuter, 4, 4);
    // The first pass turns x = -2 into x = 0, the second x = 6 into x = 4, and the last two do the
    // same in y, with four points after each.
    outside.Simplify(1, 0.0f);
    ASSERT_EQ(outside.GetPoints().size(), 4u);
    for (const OutlinePoint& p : outside.GetPoints())
    {
        EXPECT_TRUE(p.x == 0.0f || p.x == 4.0f);
        EXPECT_TRUE(p.y == 0.0f || p.y == 4.0f);
    }
    EXPECT_EQ(SignedArea(outside.GetPoints()), 16.0);
}

TEST(OutlineSimplification, ClipCutsSlopedEdgesAtTheBounds)
{
    // A diamond around (5, 5) reaching 2 past a 6 x 6 box from (2, 2) to (8, 8).
    OutlinePath path = MakePath(Points({{5, -1}, {11, 5}, {5, 11}, {-1, 5}}), OutlinePath::kOuter, 8, 8);
    path.SetImageSize(8, 8);
    path.ClipToBounds();
    // Bounds clamp to [0, 8]: each corner of the diamond loses a triangle.
    const OutlinePoints& points = path.GetPoints();
    // Every tip is replaced by two crossings, which makes eight points.
    EXPECT_EQ(points.size(), 8u);
    for (const OutlinePoint& p : points)
    {
        EXPECT_GE(p.x, 0.0f);
        EXPECT_LE(p.x, 8.0f);
        EXPECT_GE(p.y, 0.0f);
        EXPECT_LE(p.y, 8.0f);
        EXPECT_EQ(p.normalX, 0.0f);
        EXPECT_EQ(p.cost, 0.0f);
    }
    // 72 minus the tips: 1 at (5, -1) and (-1, 5), 9 at (11, 5) and (5, 11).
    EXPECT_NEAR(SignedArea(points), 72.0 - 1.0 - 1.0 - 9.0 - 9.0, 1e-4);
}

TEST(OutlineSimplification, MoveCostRefusesNeighbourNormalsThatCannotMeet)
{
    struct Case
    {
        const char* name;
        Vector2f a;
        Vector2f b;
    };
    const Case cases[] = {
        {"opposite", {1.0f, 0.0f}, {-1.0f, 0.0f}},
        {"perpendicular", {1.0f, 0.0f}, {0.0f, 1.0f}},
        {"parallel", {0.6f, 0.8f}, {0.6f, 0.8f}},
        {"nearly parallel", {1.0f, 0.0f}, {0.9999999f, 0.0f}},
    };
    // The dot products are -1, 0, about 1 and a few float steps below 1; the last two show that
    // equality with 1 is tested with a tolerance.
    for (const Case& c : cases)
    {
        OutlinePath path = MakePath(RegularPolygon(6, 10.0f, true), OutlinePath::kOuter);
        OutlinePoints& points = path.GetPoints();
        points[1].normalX = c.a.x;
        points[1].normalY = c.a.y;
        points[3].normalX = c.b.x;
        points[3].normalY = c.b.y;
        // A nonzero starting value shows that a refusal also resets the shift. The call still
        // returns true, so the cost is what marks the point as unremovable.
        points[2].shift = 5.0f;
        EXPECT_TRUE(path.ComputeMoveCost(2)) << c.name;
        EXPECT_EQ(points[2].cost, -1.0f) << c.name;
        EXPECT_EQ(points[2].shift, 0.0f) << c.name;
    }
}

TEST(OutlineSimplification, MoveLinesNeighboursUpThroughThePoint)
{
    // Neighbouring normals 60 degrees apart.
    OutlinePath path = MakePath(RegularPolygon(12, 10.0f, true), OutlinePath::kOuter);
    OutlinePoints& points = path.GetPoints();
    // The move cost reads the normals of points 1 and 3, so they have to be computed first.
    for (int32_t i = 0; i < 12; ++i)
    {
        ASSERT_TRUE(path.ComputeNormal(i));
        ASSERT_TRUE(path.ComputeSide(i));
    }
    // Convex corners of an outer outline can only go by pushing their neighbours out.
    EXPECT_EQ(points[2].side, -1);
    ASSERT_TRUE(path.ComputeMoveCost(2));
    // By symmetry the neighbours move out to radius 10 / cos(30 degrees), about 11.547, so the
    // shift is near 1.547. Their connecting line then just touches point 2.
    const float s = points[2].shift;
    EXPECT_GT(s, 0.0f);
    EXPECT_GT(points[2].cost, 0.0f);
    const Vector2f movedP = points[1].GetPosition() + s * points[1].GetNormal();
    const Vector2f movedN = points[3].GetPosition() + s * points[3].GetNormal();
    const Vector2f c = points[2].GetPosition();
    // Twice the area of the triangle formed by the moved neighbours and the point; zero means that
    // all three lie on one line.
    const float cross = (movedN.x - movedP.x) * (c.y - movedP.y) - (movedN.y - movedP.y) * (c.x - movedP.x);
    EXPECT_NEAR(cross, 0.0f, 1e-3f);
}

TEST(OutlineSimplification, DropCostIsTwiceTheGainedArea)
{
    // A notch at (5, 3) in the bottom edge of an outer rectangle.
    OutlinePath path =
        MakePath(Points({{0, 0}, {4, 0}, {5, 3}, {6, 0}, {10, 0}, {10, 10}, {0, 10}}), OutlinePath::kOuter);
    ASSERT_TRUE(path.ComputeSide(2));
    EXPECT_EQ(path.GetPoints()[2].side, 1);
    EXPECT_TRUE(path.ComputeDropCost(2));
    // The chord from (4, 0) to (6, 0) is (2, 0) and the notch lies at (1, 3) from its start: 2 * 3
    // - 0 * 1 = 6, twice the area of a triangle with base 2 and height 3.
    EXPECT_EQ(path.GetPoints()[2].cost, 6.0f);
    // A convex corner has a negative cross product: it may not be dropped.
    EXPECT_FALSE(path.ComputeDropCost(4));
    EXPECT_EQ(path.GetPoints()[4].cost, -1.0f);
}

TEST(OutlineSimplification, RemovalThatWouldCrossTheOutlineIsRefused)
{
    // Dropping point 3 would join (10, 10) and (0, 10), crossing the edge from (2, 14) to (0, 0).
    OutlinePath path = MakePath(Points({{0, 0}, {10, 0}, {10, 10}, {5, 2}, {0, 10}, {2, 14}}), OutlinePath::kOuter);
    OutlinePoints& points = path.GetPoints();
    // With every cost at -1, the two points priced below are the sole candidates, and side 1 sends
    // them through the dropping branch.
    for (OutlinePoint& p : points)
    {
        p.side = 1;
        p.cost = -1.0f;
    }
    // Cost 0 makes point 3 the first choice, so the removal of point 5 proves that the search went
    // on after a refusal.
    points[3].cost = 0.0f;
    points[5].cost = 5.0f;
    ASSERT_TRUE(path.SegmentCrossesPath(points[2].GetPosition(), points[4].GetPosition()));
    ASSERT_TRUE(path.RemoveCheapestVertex());
    ASSERT_EQ(points.size(), 5u);
    // Index 3 still holds (5, 2), now marked -1, while the last point has gone.
    EXPECT_EQ(points[3].x, 5.0f);
    EXPECT_EQ(points[3].cost, -1.0f);
    EXPECT_EQ(points[4].x, 0.0f);
    EXPECT_EQ(points[4].y, 10.0f);
    // Both neighbours of the removed point receive its whole cost of 5, not half each.
    EXPECT_EQ(points[4].accumulatedCost, 5.0f);
    EXPECT_EQ(points[0].accumulatedCost, 5.0f);
    const dynamic_array<int32_t>& queue = path.GetRecomputeQueue();
    ASSERT_EQ(queue.size(), 2u);
    // The neighbours of point 5 are 4 and, across the closing edge, 0. Neither index lies above
    // the removed one, so neither is shifted.
    EXPECT_EQ(queue[0], 4);
    EXPECT_EQ(queue[1], 0);

    // The refused point keeps its cost -1 until it is queued again: nothing is left to remove.
    EXPECT_FALSE(path.RemoveCheapestVertex());
    EXPECT_EQ(points.size(), 5u);
}

TEST(OutlineSimplification, CheapestVertexByCostPlusAccumulatedLowerIndexFirst)
{
    OutlinePath path = MakePath(RegularPolygon(5, 10.0f, true), OutlinePath::kOuter);
    OutlinePoints& points = path.GetPoints();
    const float costs[] = {-1.0f, 3.0f, 1.0f, 2.0f, 2.0f};
    const float accumulated[] = {0.0f, 0.0f, 2.0f, 1.0f, 0.0f};
    for (int i = 0; i < 5; ++i)
    {
        points[i].cost = costs[i];
        points[i].accumulatedCost = accumulated[i];
    }
    // The sums are 3, 3, 3 and 2 for points 1 to 4, so point 4 wins although point 2 has the
    // lowest cost of its own. Raising point 4 to 3 makes all four equal, and the lowest index is
    // taken.
    EXPECT_EQ(path.FindCheapestVertex(), 4);
    points[4].cost = 3.0f;
    EXPECT_EQ(path.FindCheapestVertex(), 1);
    for (OutlinePoint& p : points)
        p.cost = -1.0f;
    EXPECT_EQ(path.FindCheapestVertex(), -1);
}

TEST(OutlineSimplification, SegmentCrossing)
{
    const OutlinePath path = MakePath(Points({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), OutlinePath::kOuter);
    struct Case
    {
        Vector2f a, b;
        bool crosses;
    };
    const Case cases[] = {
        {{5, -5}, {5, 5}, true},    // through the bottom edge
        {{2, 2}, {8, 8}, false},    // inside
        {{5, 0}, {5, 20}, true},    // starts on the bottom edge, leaves through the top
        {{0, 0}, {10, 10}, false},  // shares end points with every edge it meets
        {{2, 0}, {8, 0}, false},    // along the bottom edge: parallel edges never count
        {{-5, 0}, {20, 0}, true},   // ... but it touches the side edges at the corners
        {{12, -1}, {12, 11}, false} // beside the outline
    };
    // The segment from (-5, 0) to (20, 0) is parallel to the bottom edge, but meets the right edge
    // at 0.6 of its own length and at position 0 of that edge, which is inside the inclusive
    // ranges.
    for (const Case& c : cases)
        EXPECT_EQ(path.SegmentCrossesPath(c.a, c.b), c.crosses)
            << c.a.x << "," << c.a.y << " " << c.b.x << "," << c.b.y;
}

TEST(OutlineSimplification, OuterOutlinesOnlyGrowAndHolesOnlyShrink)
{
    const int32_t size = 48;
    const std::vector<uint8_t> pixels = RingPixels(size, 9.0f, 20.0f);
    OutlineGenerator generator;
    generator.Generate(pixels.data(), size, size, 0, 1, 0, 1, 0.0f, 0.0f);
    ASSERT_EQ(generator.GetPathCount(), 2u);
    for (float reduction : {0.3f, 0.7f, 1.0f})
    {
        // Working on copies leaves the generated paths untouched for the next reduction.
        OutlinePath outer = generator.GetPaths()[0];
        OutlinePath hole = generator.GetPaths()[1];
        ASSERT_EQ(hole.GetKind(), '-');
        outer.Simplify(1, reduction);
        hole.Simplify(1, reduction);
        EXPECT_LT(outer.GetPoints().size(), outer.GetSavedPoints().size());
        EXPECT_LT(hole.GetPoints().size(), hole.GetSavedPoints().size());
        // The outer outline may only grow, so each original point must lie inside the reduced one.
        for (const OutlinePoint& p : outer.GetSavedPoints())
            EXPECT_TRUE(InsideOrOn(outer.GetPoints(), p.x, p.y)) << reduction << ": " << p.x << "," << p.y;
        // The roles are swapped for the hole: it may only shrink, so the reduced points are tested
        // against the original outline.
        for (const OutlinePoint& p : hole.GetPoints())
            EXPECT_TRUE(InsideOrOn(hole.GetSavedPoints(), p.x, p.y)) << reduction << ": " << p.x << "," << p.y;
        EXPECT_FALSE(SelfCrosses(outer.GetPoints()));
        EXPECT_FALSE(SelfCrosses(hole.GetPoints()));
    }
}

TEST(OutlineSimplification, RandomShapesNeverCrossThemselves)
{
    // The fixed seed gives the same shapes in each run, so a failing round can be reproduced from
    // its number.
    std::mt19937 rng(99);
    for (int round = 0; round < 400; ++round)
    {
        const int32_t size = 32;
        std::vector<uint8_t> pixels(static_cast<size_t>(size) * size * 4, 0);
        for (int blob = 0; blob < 5; ++blob)
        {
            const float cx = static_cast<float>(rng() % size);
            const float cy = static_cast<float>(rng() % size);
            const float r = 2.0f + static_cast<float>(rng() % 8);
            // About one blob in four writes alpha 0 and so erases what earlier blobs drew, which
            // can leave notches, holes and separate pieces.
            const uint8_t alpha = (rng() % 4) ? 255 : 0;
            for (int32_t y = 0; y < size; ++y)
                for (int32_t x = 0; x < size; ++x)
                    if (std::hypot(x - cx, y - cy) < r)
                        pixels[(static_cast<size_t>(y) * size + x) * 4 + 3] = alpha;
        }
        OutlineGenerator generator;
        generator.Generate(pixels.data(), size, size, 0, 1, 1, 1, 0.0f, 1.0f);
        for (OutlinePath path : generator.GetPaths())
        {
            for (float reduction : {0.2f, 0.6f, 1.0f})
            {
                // Each call restarts from the saved points, so one copy can serve all three
                // reductions.
                path.Simplify(1, reduction);
                EXPECT_FALSE(SelfCrosses(path.GetPoints())) << "round " << round << " reduction " << reduction;
            }
        }
    }
}

TEST(OutlineSimplification, RefinementKeepsTheFarthestPointsInOrder)
{
    const OutlinePoints polygon = RegularPolygon(32, 20.0f, true);
    OutlinePath path = MakePath(polygon, OutlinePath::kOuter);
    path.Simplify(2, 0.75f);
    const OutlinePoints& points = path.GetPoints();
    // A quarter of 32 points is 8, and this mode meets its target exactly, whereas the cost mode
    // ends one below.
    ASSERT_EQ(points.size(), 8u);
    // Every kept point is a saved point, in the saved order; the two extremes 0 and 16 are among them.
    size_t next = 0;
    bool hasZero = false;
    bool hasOpposite = false;
    for (const OutlinePoint& p : points)
    {
        // The search only moves forward, so a point out of order would run it to the end and fail
        // the assertion. Exact comparison is possible because refinement selects points without
        // moving them.
        while (next < polygon.size() && (polygon[next].x != p.x || polygon[next].y != p.y))
            ++next;
        ASSERT_LT(next, polygon.size());
        hasZero |= next == 0;
        hasOpposite |= next == 16;
    }
    EXPECT_TRUE(hasZero);
    EXPECT_TRUE(hasOpposite);

    // The lower bound of four points holds.
    path.Simplify(2, 1.0f);
    EXPECT_EQ(path.GetPoints().size(), 4u);
}

TEST(OutlineSimplification, RemoveCollinearPointsKeepsCorners)
{
    struct Case
    {
        const char* name;
        std::vector<Vector2f> points;
        size_t remaining;
    };
    const Case cases[] = {
        {"midpoints", {{0, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 10}, {5, 10}, {0, 10}, {0, 5}}, 4},
        {"starting mid-side", {{5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, 4},
        {"ending mid-side", {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 5}}, 4},
        {"1e-4 off", {{0, 0}, {5, 1e-4f}, {10, 0}, {10, 10}, {0, 10}}, 4},
        {"2e-4 off", {{0, 0}, {5, 2e-4f}, {10, 0}, {10, 10}, {0, 10}}, 5},
        {"triangle", {{0, 0}, {10, 0}, {0, 10}}, 3},
        {"two points", {{0, 0}, {10, 0}}, 2},
    };
    // The named cases cover removal in the middle of the list, at the first point and at the last,
    // since the closing edge is handled separately. They also bracket the tolerance, with 1e-4
    // removed and 2e-4 kept.
    for (const Case& c : cases)
    {
        OutlinePoints points = Points(c.points);
        RemoveCollinearPoints(points);
        EXPECT_EQ(points.size(), c.remaining) << c.name;
        // Coordinates of 0 or 10 identify the square's corners; the five-point case is exempt
        // because it keeps its point at x = 5.
        for (const OutlinePoint& p : points)
            EXPECT_TRUE((p.x == 0.0f || p.x == 10.0f) || c.remaining == 5) << c.name;
    }
}

TEST(OutlineSimplification, PointNearSegmentMeasuresToTheNearerEnd)
{
    const Vector2f a(0, 0);
    const Vector2f b(10, 0);
    EXPECT_TRUE(PointNearSegment({5, 1e-4f}, a, b));
    EXPECT_FALSE(PointNearSegment({5, 2e-4f}, a, b));
    // The point projects past b, so its distance is the 5e-5 to b itself. (12, 0) lies on the same
    // line but is 2 away from that end.
    EXPECT_TRUE(PointNearSegment({10.00005f, 0}, a, b));
    EXPECT_FALSE(PointNearSegment({12, 0}, a, b));
    EXPECT_FALSE(PointNearSegment({-1, 0}, a, b));
    // A segment of zero length has no direction; the distance to its single position is used,
    // which is 0 here.
    EXPECT_TRUE(PointNearSegment({3, 3}, {3, 3}, {3, 3}));
}
} // namespace
