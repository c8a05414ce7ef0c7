/*
 * Checks both directions of the conversion, first on small strips with known lists and then by
 * round trips. Stripify may return any valid strip, so its tests never compare strips: they turn
 * the result back into a list and compare the triangles in sorted form, where their order does not
 * matter but their facing does.
 */
#include "Runtime/Graphics/TriStripper.h"

#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Graphics/TriangleTestSupport.h"

namespace
{
// AppendDestripified reads 16-bit strips while Stripify writes 32-bit ones. Narrowing loses
// nothing here, as the largest index in these round trips is 299.
std::vector<uint16_t> ToStrip16(const dynamic_array<uint32_t>& strip)
{
    return std::vector<uint16_t>(strip.begin(), strip.end());
}

std::vector<uint32_t> ListOfStrip(const std::vector<uint16_t>& strip)
{
    dynamic_array<uint32_t> list(kMemTest);
    AppendDestripified(strip.data(), static_cast<int>(strip.size()), list);
    return std::vector<uint32_t>(list.begin(), list.end());
}
} // namespace

TEST(TriStripper, CountTrianglesInStripSkipsDegenerateJoins)
{
    struct Case
    {
        std::vector<uint16_t> strip;
        int expected;
    };
    // In 0 1 2 2 3 4 the positions 1 and 2 see 1 2 2 and 2 2 3 and count nothing, which leaves 2
    // triangles. In 0 1 0 1 each window repeats an index, so the count is 0 although neighbours
    // differ.
    const Case cases[] = {
        {{}, 0},
        {{0}, 0},
        {{0, 1}, 0},
        {{0, 1, 2}, 1},
        {{0, 1, 2, 3}, 2},
        {{0, 1, 2, 2, 3, 4}, 2},
        {{0, 1, 2, 2, 3, 3, 4, 5}, 2},
        {{7, 7, 7, 7}, 0},
        {{0, 1, 0, 1}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CountTrianglesInStrip(c.strip.data(), static_cast<int>(c.strip.size())), c.expected)
            << "strip of " << c.strip.size();
}

TEST(TriStripper, DestripifySwapsOddPositionsToKeepTheWinding)
{
    struct Case
    {
        std::vector<uint16_t> strip;
        std::vector<uint32_t> expected;
    };
    // In the second row the triangle 2 3 4 starts at position 3, which is odd, so it is written as
    // 3 2 4. The last row has only degenerate positions and expects nothing to be written.
    const Case cases[] = {
        {{0, 1, 2, 3}, {0, 1, 2, 2, 1, 3}},
        {{0, 1, 2, 2, 3, 4}, {0, 1, 2, 3, 2, 4}},
        {{0, 1, 2, 3, 4}, {0, 1, 2, 2, 1, 3, 2, 3, 4}},
        {{5, 6, 6, 7}, {}},
    };
    for (const Case& c : cases)
    {
        const int count = static_cast<int>(c.strip.size());
        const int capacity = static_cast<int>(c.expected.size());

        // The list gets one element more than the triangles need, filled with a marker; a write
        // past the announced capacity would change it.
        std::vector<uint16_t> list16(capacity + 1, 0xBEEF);
        Destripify(c.strip.data(), count, list16.data(), capacity);
        EXPECT_EQ(std::vector<uint32_t>(list16.begin(), list16.end() - 1), c.expected);
        EXPECT_EQ(list16.back(), 0xBEEF) << "wrote past the triangles";

        std::vector<uint32_t> list32(capacity + 1, 0xDEADBEEF);
        Destripify(c.strip.data(), count, list32.data(), capacity);
        EXPECT_EQ(std::vector<uint32_t>(list32.begin(), list32.end() - 1), c.expected);
        EXPECT_EQ(list32.back(), 0xDEADBEEFu) << "wrote past the triangles";
    }
}

TEST(TriStripper, AppendDestripifiedKeepsWhatTheListHeld)
{
    const uint16_t strip[] = {0, 1, 2, 2, 3, 4};

    dynamic_array<uint16_t> list16(kMemTest);
    list16.push_back(9);
    AppendDestripified(strip, 6, list16);
    EXPECT_EQ(std::vector<uint16_t>(list16.begin(), list16.end()), (std::vector<uint16_t>{9, 0, 1, 2, 3, 2, 4}));

    dynamic_array<uint32_t> list32(kMemTest);
    // This value does not fit into 16 bits, so it also shows that the 32-bit list is not narrowed.
    list32.push_back(70000);
    AppendDestripified(strip, 6, list32);
    // Two indices hold no triangle, so this second call must leave the list as it is.
    AppendDestripified(strip, 2, list32);
    EXPECT_EQ(std::vector<uint32_t>(list32.begin(), list32.end()), (std::vector<uint32_t>{70000, 0, 1, 2, 3, 2, 4}));
}

TEST(TriStripper, StripifyOfNoIndicesFails)
{
    const uint32_t list[] = {0, 1, 2};
    dynamic_array<uint32_t> output(kMemTest);
    // Output starts out filled, so the check for empty proves that a refused list clears it.
    output.push_back(5);
    EXPECT_FALSE(Stripify(list, 0, output));
    EXPECT_TRUE(output.empty());
    EXPECT_FALSE(Stripify(list, 2, output));
    EXPECT_TRUE(output.empty());
}

TEST(TriStripper, StripifyOfOneTriangleKeepsItsFacing)
{
    const uint32_t list[] = {4, 9, 6};
    dynamic_array<uint32_t> output(kMemTest);
    ASSERT_TRUE(Stripify(list, 3, output));
    ASSERT_EQ(output.size(), 3u);
    EXPECT_EQ(output.get_label(), kMemTempAlloc);
    const std::vector<uint32_t> back = ListOfStrip(ToStrip16(output));
    EXPECT_EQ(SortedTriangles(back.data(), back.size()), SortedTriangles(list, 3));
}

TEST(TriStripper, StripifyRoundTripsStripShapedListsInAnyOrder)
{
    // The fixed seed makes each run shuffle the same way, so a failure can be repeated.
    std::mt19937 rng(7);
    for (int length : {3, 4, 5, 10, 33, 200})
    {
        std::vector<uint16_t> strip(length);
        for (int i = 0; i < length; ++i)
            strip[i] = static_cast<uint16_t>(100 + i);
        std::vector<uint32_t> list = ListOfStrip(strip);

        // Shuffle the triangles and rotate each one's corners: the facing stays, the order goes.
        std::vector<Triangle> triangles;
        for (size_t i = 0; i < list.size(); i += 3)
        {
            // A turn of 1 makes (a, b, c) into (b, c, a), which keeps the facing; swapping two
            // corners would reverse it.
            const int turn = static_cast<int>(rng() % 3);
            triangles.push_back({list[i + turn], list[i + (turn + 1) % 3], list[i + (turn + 2) % 3]});
        }
        std::shuffle(triangles.begin(), triangles.end(), rng);
        std::vector<uint32_t> shuffled;
        for (const Triangle& t : triangles)
            shuffled.insert(shuffled.end(), t.begin(), t.end());

        dynamic_array<uint32_t> output(kMemTest);
        ASSERT_TRUE(Stripify(shuffled.data(), static_cast<int>(shuffled.size()), output)) << "length " << length;
        const std::vector<uint32_t> back = ListOfStrip(ToStrip16(output));
        EXPECT_EQ(SortedTriangles(back.data(), back.size()), SortedTriangles(list.data(), list.size()))
            << "length " << length;
    }
}

// Lists that need several strips come back as one joined strip drawing the same triangles; only a list whose
// edge three triangles share has no strip.
TEST(TriStripper, StripifyJoinsListsThatNeedSeveralStrips)
{
    struct Case
    {
        const char* what;
        std::vector<uint32_t> list;
    };
    // In the second row both triangles run along their shared edge from 1 to 2; neighbours with
    // the same facing would run along it in opposite directions. The join must keep each facing as
    // it was.
    const Case cases[] = {
        {"two separate triangles", {0, 1, 2, 3, 4, 5}},
        {"two triangles facing opposite ways", {0, 1, 2, 1, 2, 3}},
        {"a triangle repeating an index", {0, 1, 1, 2, 3, 4}},
    };
    for (const Case& c : cases)
    {
        dynamic_array<uint32_t> output(kMemTest);
        ASSERT_TRUE(Stripify(c.list.data(), static_cast<int>(c.list.size()), output)) << c.what;
        const std::vector<uint32_t> back = ListOfStrip(ToStrip16(output));
        std::vector<Triangle> drawn;
        // A triangle such as 0 1 1 draws nothing and cannot come back out of the strip, so it is
        // left out of the expected list.
        for (const Triangle& t : SortedTriangles(c.list.data(), c.list.size()))
            if (t[0] != t[1] && t[1] != t[2] && t[0] != t[2])
                drawn.push_back(t);
        EXPECT_EQ(SortedTriangles(back.data(), back.size()), drawn) << c.what;
    }

    // The edge between 0 and 1 belongs to all three triangles, whichever way each runs along it.
    const uint32_t threeOnOneEdge[] = {0, 1, 2, 1, 0, 3, 0, 1, 4};
    dynamic_array<uint32_t> output(kMemTest);
    output.push_back(1);
    EXPECT_FALSE(Stripify(threeOnOneEdge, 9, output));
    EXPECT_TRUE(output.empty());
}
