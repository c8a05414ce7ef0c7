/*
 * Tests the outline generator both as a whole and stage by stage. Most tests paint an alpha image
 * from text rows or rectangles, run the full generation and inspect the kind, area and points of
 * the resulting paths. The stage tests fill the reference and working grids themselves, because a
 * full generation releases both at its end. Expected areas are measured between corner cells: a
 * solid block keeps its pixel size, while a hole shrinks by one on each side, since its outline
 * runs through the clear corners.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "Runtime/Graphics/Sprites/OutlineGenerator.h"
#include "Runtime/Graphics/Sprites/OutlineTestSupport.h"

namespace
{
// Starts fully transparent. The tests write nothing but alpha, so the colour bytes stay 0
// throughout.
struct Image
{
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;

    Image(int32_t w, int32_t h) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4, 0) {}
    // The fourth byte of the pixel: for (2, 1) in an image 4 wide that is (1 * 4 + 2) * 4 + 3 =
    // 27. Coordinates are not checked.
    void SetAlpha(int32_t x, int32_t y, uint8_t alpha) { pixels[(static_cast<size_t>(y) * width + x) * 4 + 3] = alpha; }
    // The end column and row are exclusive and nothing is clipped, so callers must keep the
    // rectangle inside the image. An empty or inverted range paints nothing.
    void Fill(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t alpha)
    {
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = x0; x < x1; ++x)
                SetAlpha(x, y, alpha);
    }
};

// '#' opaque, anything else transparent.
Image FromRows(const std::vector<std::string>& rows)
{
    // The first row sets the width, so there must be at least one row and no later row may be
    // longer.
    Image image(static_cast<int32_t>(rows[0].size()), static_cast<int32_t>(rows.size()));
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x)
            image.SetAlpha(static_cast<int32_t>(x), static_cast<int32_t>(y), rows[y][x] == '#' ? 255 : 0);
    return image;
}

// A 12 x 12 image: an opaque square ring with `border` pixels of transparent margin outside and
// a transparent centre from `hole0` to `hole1` (exclusive) on both axes.
Image Ring(int32_t margin, int32_t hole0, int32_t hole1)
{
    Image image(12, 12);
    image.Fill(margin, margin, 12 - margin, 12 - margin, 255);
    // Painted second so that it cuts through the opaque square. Ring(1, 3, 9) has an outer outline
    // from corner 1 to 11, area 100, and clear corners 4 to 8, a hole of area 16.
    image.Fill(hole0, hole0, hole1, hole1, 0);
    return image;
}

// The defaults keep holes and pass a reduction of zero; a negative reduction would switch on the
// automatic choice together with its hole filter. The mode is 1 in all of these calls.
void Generate(OutlineGenerator& generator, const Image& image, int32_t keepHoles = 1, uint32_t extrude = 0,
              float reduction = 0.0f, float offset = 0.0f, uint8_t threshold = 0)
{
    generator.Generate(image.pixels.data(), image.width, image.height, threshold, keepHoles, extrude, 1, reduction,
                       offset);
}

// The four corners of one pixel enclose an area of 1, below the minimum of 4. With no path left
// there are no bounds either.
TEST(OutlineGenerator, SinglePixelEnclosesTooLittleAndIsDropped)
{
    OutlineGenerator generator;
    Generate(generator, FromRows({"#.", ".."}));
    EXPECT_EQ(generator.GetPathCount(), 0u);
    Rectf bounds;
    EXPECT_FALSE(generator.GetBounds(bounds));
}

// The smallest block that survives: its 3 x 3 corner cells enclose exactly 4. Eight of them lie on
// the outline, and straightening reduces these to the four corners.
TEST(OutlineGenerator, TwoByTwoBlockGivesOneOuterSquare)
{
    OutlineGenerator generator;
    Generate(generator, FromRows({"....", ".##.", ".##.", "...."}));
    ASSERT_EQ(generator.GetPathCount(), 1u);
    const OutlinePath& path = generator.GetPaths()[0];
    EXPECT_EQ(path.GetKind(), '+');
    EXPECT_EQ(path.GetArea(), 4.0f);
    ASSERT_EQ(path.GetPoints().size(), 4u);
    EXPECT_EQ(SignedArea(path.GetPoints()), 4.0);
    std::vector<std::pair<float, float>> corners;
    for (const OutlinePoint& p : path.GetPoints())
        corners.emplace_back(p.x, p.y);
    // Sorted because the index at which the outline starts does not matter here; the signed area
    // above already checks its direction.
    std::sort(corners.begin(), corners.end());
    EXPECT_EQ(corners, (std::vector<std::pair<float, float>>{{1, 1}, {1, 3}, {3, 1}, {3, 3}}));
}

struct OutlineThresholdCase
{
    uint8_t alpha;
    uint8_t threshold;
    size_t paths;
};

class OutlineThreshold : public testing::TestWithParam<OutlineThresholdCase>
{
};

TEST_P(OutlineThreshold, AlphaEqualToThresholdIsTransparent)
{
    const OutlineThresholdCase& c = GetParam();
    Image image(4, 4);
    // A 2 x 2 block is large enough to give a path, so the count depends on the threshold alone.
    image.Fill(1, 1, 3, 3, c.alpha);
    OutlineGenerator generator;
    Generate(generator, image, 1, 0, 0.0f, 0.0f, c.threshold);
    EXPECT_EQ(generator.GetPathCount(), c.paths);
}

INSTANTIATE_TEST_SUITE_P(Alpha, OutlineThreshold,
                         testing::Values(OutlineThresholdCase{0, 0, 0}, OutlineThresholdCase{1, 0, 1},
                                         OutlineThresholdCase{100, 100, 0}, OutlineThresholdCase{101, 100, 1},
                                         OutlineThresholdCase{255, 255, 0}));

TEST(OutlineGenerator, ExtrudedPixelTracesThePlusAroundIt)
{
    OutlineGenerator generator;
    Generate(generator, FromRows({".....", ".....", "..#..", ".....", "....."}), 1, 1);
    ASSERT_EQ(generator.GetPathCount(), 1u);
    const OutlinePath& path = generator.GetPaths()[0];
    EXPECT_EQ(path.GetKind(), '+');
    // The corner cells of the plus, traced with diagonal steps at its four inner corners.
    EXPECT_EQ(path.GetArea(), 7.0f);
}

TEST(OutlineGenerator, RingGivesOuterOutlineAndOppositeHole)
{
    OutlineGenerator generator;
    Generate(generator, Ring(1, 3, 9));
    ASSERT_EQ(generator.GetPathCount(), 2u);
    // The outer outline comes first because its topmost cell has a lower index than the hole
    // cells, which become set only once that outline has been removed.
    const OutlinePath& outer = generator.GetPaths()[0];
    const OutlinePath& hole = generator.GetPaths()[1];
    EXPECT_EQ(outer.GetKind(), '+');
    EXPECT_EQ(hole.GetKind(), '-');
    EXPECT_EQ(outer.GetArea(), 100.0f);
    EXPECT_EQ(hole.GetArea(), 16.0f);
    // The saved points are the straightened outline as it was built, so the direction is checked
    // ahead of simplification and rounding.
    EXPECT_GT(SignedArea(outer.GetSavedPoints()), 0.0);
    EXPECT_LT(SignedArea(hole.GetSavedPoints()), 0.0);
    for (const OutlinePoint& p : hole.GetPoints())
    {
        EXPECT_GT(p.x, outer.GetMinX());
        EXPECT_LT(p.x, outer.GetMaxX());
    }

    // Without bit 0 in keepHoles the hole is still traced, but no path is made from it.
    OutlineGenerator outerOnly;
    Generate(outerOnly, Ring(1, 3, 9), 0);
    ASSERT_EQ(outerOnly.GetPathCount(), 1u);
    EXPECT_EQ(outerOnly.GetPaths()[0].GetKind(), '+');
}

TEST(OutlineGenerator, AutomaticReductionDropsHolesBelowAQuarterOfTheImage)
{
    // Hole areas 16 and 64 against a quarter of 144.
    OutlineGenerator small;
    // The negative reduction turns the size filter on: 16 is below 36, so the hole goes although
    // holes are asked for.
    Generate(small, Ring(1, 3, 9), 1, 0, -1.0f);
    EXPECT_EQ(small.GetPathCount(), 1u);

    OutlineGenerator large;
    // Pixels 1 to 10 are clear, which leaves the clear corners 2 to 10 and an area of 8 * 8 = 64,
    // above the limit of 36.
    Generate(large, Ring(0, 1, 11), 1, 0, -1.0f);
    ASSERT_EQ(large.GetPathCount(), 2u);
    EXPECT_EQ(large.GetPaths()[1].GetKind(), '-');
    EXPECT_EQ(large.GetPaths()[1].GetArea(), 64.0f);
}

TEST(OutlineGenerator, AutoReductionFromAreaAndVertexWeight)
{
    OutlineGenerator generator;
    Generate(generator, Ring(1, 3, 9));
    ASSERT_EQ(generator.GetPathCount(), 2u);
    // Weight: the outer outline's points minus 2, plus 2 for the hole.
    const float weight = static_cast<float>(generator.GetPaths()[0].GetPoints().size()) - 2.0f + 2.0f;
    EXPECT_FLOAT_EQ(generator.ComputeAutoReduction(0.01f, 20.0f), 1.0f - 0.2f / weight);
    // Both extremes must be clamped: a huge area drives the formula far below 0, a negative one
    // far above 1.
    EXPECT_EQ(generator.ComputeAutoReduction(1.0f, 1e6f), 0.0f);
    EXPECT_EQ(generator.ComputeAutoReduction(1.0f, -1e6f), 1.0f);
}

TEST(OutlineGenerator, FindNextContourPointWithoutDirectionFails)
{
    OutlineGenerator generator;
    generator.GetWorkingGrid().Resize(4, 4);
    generator.GetWorkingGrid().Set(1, 2);
    // Filled with a value no step could produce here, to show that a failing call overwrites it.
    GridPoint next{7, 7};
    // Equal points give no direction to start from, so the call fails even though the cell (1, 2)
    // next to them is set.
    EXPECT_FALSE(generator.FindNextContourPoint(GridPoint{1, 1}, GridPoint{1, 1}, next));
    EXPECT_EQ(next, (GridPoint{-1, -1}));

    // From the west, clockwise on screen: north-west, north, north-east, east, south-east, south.
    EXPECT_TRUE(generator.FindNextContourPoint(GridPoint{0, 1}, GridPoint{1, 1}, next));
    EXPECT_EQ(next, (GridPoint{1, 2}));
    // East is tried fourth and south sixth, so the new cell now wins over (1, 2).
    generator.GetWorkingGrid().Set(2, 1);
    EXPECT_TRUE(generator.FindNextContourPoint(GridPoint{0, 1}, GridPoint{1, 1}, next));
    EXPECT_EQ(next, (GridPoint{2, 1}));

    // Resizing to the same size must also clear the cells, which leaves no neighbour to find.
    generator.GetWorkingGrid().Resize(4, 4);
    EXPECT_FALSE(generator.FindNextContourPoint(GridPoint{0, 1}, GridPoint{1, 1}, next));
    EXPECT_EQ(next, (GridPoint{-1, -1}));
}

TEST(OutlineGenerator, TracingTheOuterOutlineLeavesOnlyTheHoleCells)
{
    const Image ring = Ring(1, 3, 9);
    OutlineGenerator generator;
    generator.GetReferenceGrid().Build(ring.pixels.data(), 12, 12, 0, 0);
    // Both grids are needed and must match at the start: the trace finds its start cell in the
    // working grid and looks up the kind in the reference grid.
    generator.GetWorkingGrid().Build(ring.pixels.data(), 12, 12, 0, 0);
    OutlinePoints points(kMemTest);
    int32_t kind = 0;
    float area = 0.0f;
    ASSERT_TRUE(generator.TraceNextContour(points, kind, area));
    EXPECT_EQ(kind, '+');
    // Four sides of 10 steps from corner 1 to corner 11; the start is not repeated at the end.
    EXPECT_EQ(points.size(), 40u);
    for (int32_t y = 0; y < 13; ++y)
        for (int32_t x = 0; x < 13; ++x)
        {
            // The solid cells of the ring are gone and the 25 clear corners it encloses are now
            // set, ready to be traced as the hole.
            const bool holeCell = x >= 4 && x <= 8 && y >= 4 && y <= 8;
            EXPECT_EQ(generator.GetWorkingGrid().Test(x, y), holeCell) << x << "," << y;
        }
    ASSERT_TRUE(generator.TraceNextContour(points, kind, area));
    EXPECT_EQ(kind, '-');
    EXPECT_LT(SignedArea(points), 0.0);
    // Removing the hole flips its inside back to clear, so nothing is left to start from.
    EXPECT_FALSE(generator.TraceNextContour(points, kind, area));
}

// Guards the fill at notches and turning points: a cell wrongly left set inside a clear area could
// come back as a hole. The comb also has enclosed gaps one pixel wide, whose corners all touch
// solid pixels, so the grid has no clear cell there.
TEST(OutlineGenerator, ShapesWithoutHolesTraceNoHoles)
{
    const std::vector<std::vector<std::string>> shapes = {
        {"#####", "#...#", "#...#", "#...#", "#...#"},                // U open at the bottom
        {"######", "#.....", "#.....", "######"},                     // C
        {"##...##", ".##.##.", "..###..", ".##.##.", "##...##"},      // X of diagonal strokes
        {"##....", "##....", "..##..", "..##..", "....##", "....##"}, // blocks meeting at corners
        {"#.#.#.#", "#######", "#.#.#.#", "#######"},                 // comb with notches
    };
    for (size_t i = 0; i < shapes.size(); ++i)
    {
        OutlineGenerator generator;
        Generate(generator, FromRows(shapes[i]));
        ASSERT_GE(generator.GetPathCount(), 1u) << "shape " << i;
        for (const OutlinePath& path : generator.GetPaths())
            EXPECT_EQ(path.GetKind(), '+') << "shape " << i;
    }
}

// Checks properties that must hold for any image instead of fixed results. Overlapping rectangles,
// some of them erasing, make large regions and holes; the single-pixel specks add thin links and
// tiny gaps.
TEST(OutlineGenerator, RandomBlobsTraceConsistentContours)
{
    std::mt19937 rng(1234);
    for (int round = 0; round < 60; ++round)
    {
        const int32_t width = 8 + static_cast<int32_t>(rng() % 24);
        const int32_t height = 8 + static_cast<int32_t>(rng() % 24);
        Image image(width, height);
        for (int blob = 0; blob < 6; ++blob)
        {
            const int32_t x = static_cast<int32_t>(rng() % width);
            const int32_t y = static_cast<int32_t>(rng() % height);
            const int32_t w = 1 + static_cast<int32_t>(rng() % 8);
            const int32_t h = 1 + static_cast<int32_t>(rng() % 8);
            // Rectangles may start near the right or bottom edge, so their ends are cut to the
            // image. About one in three erases.
            image.Fill(x, y, std::min(width, x + w), std::min(height, y + h), (rng() % 3) ? 255 : 0);
        }
        for (int speck = 0; speck < 20; ++speck)
            image.SetAlpha(static_cast<int32_t>(rng() % width), static_cast<int32_t>(rng() % height),
                           (rng() % 2) ? 255 : 0);

        OutlineGenerator generator;
        generator.GetReferenceGrid().Build(image.pixels.data(), width, height, 0, 0);
        generator.GetWorkingGrid().Build(image.pixels.data(), width, height, 0, 0);
        OutlinePoints points(kMemTest);
        int32_t kind = 0;
        float area = 0.0f;
        int contours = 0;
        while (generator.TraceNextContour(points, kind, area))
        {
            // Turns a trace that keeps finding contours into a failure instead of an endless loop.
            ASSERT_LT(++contours, width * height) << "round " << round;
            ASSERT_GE(area, 4.0f);
            // Outer outlines run over solid corners and holes over clear ones, with opposite orientations.
            const bool outer = kind == '+';
            for (const OutlinePoint& p : points)
                ASSERT_EQ(generator.GetReferenceGrid().Test(static_cast<int32_t>(p.x), static_cast<int32_t>(p.y)),
                          outer)
                    << "round " << round;
            EXPECT_EQ(SignedArea(points) > 0.0, outer) << "round " << round;
            // Exact comparison is sound: corners are small whole numbers, so the area is a
            // multiple of 0.5 that a float holds without rounding.
            EXPECT_EQ(std::fabs(SignedArea(points)), area);
        }
        // Contours too small to be returned must have been removed as well, or cells would remain
        // here.
        EXPECT_EQ(FindFirstSetBit(generator.GetWorkingGrid()), -1);
    }
}

TEST(OutlineGenerator, FinishedCoordinatesAreWholeNumbersInsideTheImage)
{
    Image disc(40, 40);
    // The disc covers pixels 5 to 34 on each axis. Extruding by 1 gives corners 4 to 36, and the
    // offset of 1 reaches 3 to 37, which is still inside the 40 x 40 image.
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 40; ++x)
            if ((x - 19.5f) * (x - 19.5f) + (y - 19.5f) * (y - 19.5f) < 15.0f * 15.0f)
                disc.SetAlpha(x, y, 200);
    OutlineGenerator generator;
    // As the sprite code calls it: extrude 1, detail 0.5, offset 1.
    Generate(generator, disc, 1, 1, 0.5f, 1.0f);
    ASSERT_EQ(generator.GetPathCount(), 1u);
    const OutlinePath& path = generator.GetPaths()[0];
    EXPECT_LT(path.GetPoints().size(), path.GetSavedPoints().size());
    // Shows that the offset did produce fractional positions; otherwise the whole-number checks
    // below would pass without any rounding.
    bool moved = false;
    for (const OutlinePoint& p : path.GetSavedPoints())
        moved |= p.x != std::floor(p.x);
    EXPECT_TRUE(moved);
    for (const OutlinePoint& p : path.GetPoints())
    {
        EXPECT_EQ(p.x, std::floor(p.x));
        EXPECT_EQ(p.y, std::floor(p.y));
        EXPECT_GE(p.x, 0.0f);
        EXPECT_LE(p.x, 40.0f);
        EXPECT_GE(p.y, 0.0f);
        EXPECT_LE(p.y, 40.0f);
    }
}

TEST(OutlineGenerator, BoundsUniteEveryPath)
{
    Image image(10, 8);
    image.Fill(1, 1, 3, 3, 255);
    image.Fill(5, 4, 8, 7, 255);
    OutlineGenerator generator;
    Generate(generator, image);
    ASSERT_EQ(generator.GetPathCount(), 2u);
    Rectf bounds;
    ASSERT_TRUE(generator.GetBounds(bounds));
    EXPECT_EQ(bounds.x, 1.0f);
    EXPECT_EQ(bounds.y, 1.0f);
    // The blocks span corners 1 to 3 and 5 to 8 across, 1 to 3 and 4 to 7 down, so the union is 8
    // - 1 = 7 wide and 7 - 1 = 6 high.
    EXPECT_EQ(bounds.width, 7.0f);
    EXPECT_EQ(bounds.height, 6.0f);
}

TEST(OutlineGenerator, ZeroSizedImageGivesNoPaths)
{
    OutlineGenerator generator;
    // One side of zero already means no pixels, so the null pointer must not be read, whatever the
    // extrusion and offset.
    generator.Generate(nullptr, 0, 5, 0, 1, 3, 1, 0.5f, 1.0f);
    EXPECT_EQ(generator.GetPathCount(), 0u);
}
} // namespace
