/*
 * Checks a bit mask with one cell per pixel corner, using small images and masks whose expected
 * cells can be written out by hand. The image tests turn rows of characters into RGBA bytes, build
 * a grid from them and print it back as rows, so a mismatch shows up as a picture. Other tests
 * size a grid directly and exercise single cells, the search for the first set bit, and dilation.
 * The distance transform has no hand-written answer and is compared with an exhaustive search over
 * random masks.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "Runtime/Graphics/Sprites/CornerGrid.h"

namespace
{
// RGBA pixels from rows of characters: '#' opaque (alpha 255), anything else transparent.
std::vector<uint8_t> Pixels(const std::vector<std::string>& rows)
{
    std::vector<uint8_t> pixels;
    for (const std::string& row : rows)
    {
        for (char c : row)
        {
            const uint8_t alpha = c == '#' ? 255 : 0;
            pixels.insert(pixels.end(), {10, 20, 30, alpha});
        }
    }
    return pixels;
}

std::vector<std::string> Cells(const CornerGrid& grid)
{
    std::vector<std::string> rows;
    for (int32_t y = 0; y < grid.GetHeight(); ++y)
    {
        std::string row;
        for (int32_t x = 0; x < grid.GetWidth(); ++x)
            row += grid.Test(x, y) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

TEST(CornerGrid, SolidPixelSetsItsFourCorners)
{
    const std::vector<uint8_t> pixels = Pixels({"...", ".#.", "..."});
    CornerGrid grid;
    // A 3 x 3 image has 4 x 4 corners, and pixel (1, 1) owns the corners (1, 1) to (2, 2).
    grid.Build(pixels.data(), 3, 3, 0, 0);
    EXPECT_EQ(Cells(grid), (std::vector<std::string>{"....", ".##.", ".##.", "...."}));
}

struct ThresholdCase
{
    uint8_t alpha;
    uint8_t threshold;
    bool solid;
};

class CornerGridThreshold : public testing::TestWithParam<ThresholdCase>
{
};

TEST_P(CornerGridThreshold, SolidOnlyAboveThreshold)
{
    const ThresholdCase& c = GetParam();
    const uint8_t pixel[4] = {255, 255, 255, c.alpha};
    CornerGrid grid;
    grid.Build(pixel, 1, 1, c.threshold, 0);
    EXPECT_EQ(grid.Test(0, 0), c.solid);
    EXPECT_EQ(grid.Test(1, 1), c.solid);
}

// The comparison is strict: an alpha equal to the threshold stays clear, so with a threshold of
// 255 even full alpha is not solid.
INSTANTIATE_TEST_SUITE_P(Alpha, CornerGridThreshold,
                         testing::Values(ThresholdCase{0, 0, false}, ThresholdCase{1, 0, true},
                                         ThresholdCase{128, 128, false}, ThresholdCase{129, 128, true},
                                         ThresholdCase{255, 255, false}, ThresholdCase{254, 255, false}));

TEST(CornerGrid, OutsideCellsReadClearAndIgnoreWrites)
{
    CornerGrid grid;
    grid.Resize(5, 3);
    // In a grid 5 cells wide the plain index of (5, 0) is 5, the same as cell (0, 1), so each axis
    // needs its own range check.
    const int32_t outside[][2] = {{-1, 0}, {5, 0}, {0, -1}, {0, 3}, {-7, -7}, {1 << 20, 1}};
    for (const auto& p : outside)
    {
        grid.Set(p[0], p[1]);
        grid.Toggle(p[0], p[1]);
        EXPECT_FALSE(grid.Test(p[0], p[1]));
    }
    EXPECT_EQ(FindFirstSetBit(grid), -1);
}

TEST(CornerGrid, BitsPastTheLastCellStayClear)
{
    // 6 x 6 corner cells = 36 bits: the second word holds 4 cells and 28 spare bits.
    const std::vector<uint8_t> pixels(5 * 5 * 4, 255);
    CornerGrid grid;
    grid.Build(pixels.data(), 5, 5, 0, 0);
    ASSERT_EQ(grid.GetBitCount(), 36u);
    ASSERT_EQ(grid.GetWordCount(), 2u);
    EXPECT_EQ(grid.GetWords()[0], 0xFFFFFFFFu);
    // A spare bit left set here would come back from the bit search as an index of 36 or more, a
    // cell below the last row.
    EXPECT_EQ(grid.GetWords()[1], 0xFu);
}

TEST(CornerGrid, ToggleAndClear)
{
    CornerGrid grid;
    grid.Resize(40, 2);
    // Index 1 * 40 + 33 = 73 is bit 9 of word 2: rows are packed one after another, without
    // padding to a word boundary.
    grid.Toggle(33, 1);
    EXPECT_TRUE(grid.Test(33, 1));
    EXPECT_EQ(FindFirstSetBit(grid), 73);
    grid.Toggle(33, 1);
    EXPECT_FALSE(grid.Test(33, 1));
    grid.Set(2, 0);
    grid.Clear(2, 0);
    // Clearing a clear cell must change nothing, whereas a second toggle would set it again.
    grid.Clear(2, 0);
    EXPECT_FALSE(grid.Test(2, 0));
    EXPECT_EQ(FindFirstSetBit(grid), -1);
}

TEST(CornerGrid, FindFirstSetBitIsLowestIndexFromTheGivenWord)
{
    CornerGrid grid;
    grid.Resize(100, 1);
    grid.Set(70, 0);
    grid.Set(99, 0);
    EXPECT_EQ(FindFirstSetBit(grid), 70);
    // Bit 70 lies in word 2 (bits 64 to 95), so a search that starts at that word must still see
    // it.
    EXPECT_EQ(FindFirstSetBit(grid, 2), 70);
    grid.Clear(70, 0);
    EXPECT_EQ(FindFirstSetBit(grid), 99);
    // The 100 cells occupy words 0 to 3; starting past them has to report nothing found.
    EXPECT_EQ(FindFirstSetBit(grid, 4), -1);
}

TEST(CornerGrid, CityBlockDistancesMatchBruteForce)
{
    // The fixed seed gives the same masks on every run, so a failing round can be repeated.
    std::mt19937 rng(7);
    for (int round = 0; round < 20; ++round)
    {
        const int32_t width = 1 + static_cast<int32_t>(rng() % 23);
        const int32_t height = 1 + static_cast<int32_t>(rng() % 19);
        const unsigned density = rng() % 4; // includes masks without any set cell
        CornerGrid mask;
        mask.Resize(width, height);
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                if (density != 0 && rng() % 40 < density)
                    mask.Set(x, y);

        std::vector<uint32_t> distances(static_cast<size_t>(width) * height);
        ComputeCityBlockDistances(mask, distances.data());
        for (int32_t y = 0; y < height; ++y)
        {
            for (int32_t x = 0; x < width; ++x)
            {
                // Two cells are at most width + height - 2 steps apart, so this starting value
                // survives only in a mask without set cells, where the transform must report the
                // same number.
                uint32_t expected = static_cast<uint32_t>(width + height);
                for (int32_t sy = 0; sy < height; ++sy)
                    for (int32_t sx = 0; sx < width; ++sx)
                        if (mask.Test(sx, sy))
                            expected = std::min<uint32_t>(expected, std::abs(sx - x) + std::abs(sy - y));
                ASSERT_EQ(distances[static_cast<size_t>(y) * width + x], expected)
                    << "round " << round << " at " << x << "," << y;
            }
        }
    }
}

TEST(CornerGrid, ExtrudeDilatesByCityBlockDistance)
{
    const std::vector<uint8_t> pixels = Pixels({".....", ".....", "..#..", ".....", "....."});
    CornerGrid grid;
    grid.Build(pixels.data(), 5, 5, 0, 1);
    // The plus of five pixels, as corners.
    EXPECT_EQ(Cells(grid), (std::vector<std::string>{"......", "..##..", ".####.", ".####.", "..##..", "......"}));

    CornerGrid mask;
    mask.Resize(5, 5);
    mask.Set(2, 2);
    // Two steps reach (2, 0) from the centre but not (1, 0), which is 1 + 2 = 3 steps away, hence
    // a diamond and not a square.
    DilateMask(mask, 2);
    EXPECT_EQ(Cells(mask), (std::vector<std::string>{"..#..", ".###.", "#####", ".###.", "..#.."}));
}

TEST(CornerGrid, EmptyImageDilatesToNothing)
{
    CornerGrid mask;
    mask.Resize(0, 4);
    DilateMask(mask, 3);
    CornerGrid grid;
    grid.Build(nullptr, 0, 0, 0, 5);
    // There is one more corner than pixels on each axis, so an image of no pixels still has a
    // single cell, and extruding by 5 must leave it clear.
    EXPECT_EQ(grid.GetWidth(), 1);
    EXPECT_EQ(grid.GetHeight(), 1);
    EXPECT_EQ(FindFirstSetBit(grid), -1);
}
} // namespace
