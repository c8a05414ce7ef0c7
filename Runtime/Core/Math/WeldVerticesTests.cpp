/*
 * Exercises vertex welding through its visible results: the return value, the compacted arrays,
 * the remap table and the rewritten indices. Small literal cases pin down merging, ordering, NaN,
 * signed zeros and the extra data. A larger generated mesh is then checked against a simple
 * linear-search version. The helpers build arrays from literals and turn them into std::vector for
 * comparison.
 */
#include "Runtime/Core/Math/WeldVertices.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace
{
dynamic_array<Vector3f> Positions(std::initializer_list<Vector3f> positions)
{
    dynamic_array<Vector3f> array(kMemTest);
    for (const Vector3f& p : positions)
        array.push_back(p);
    return array;
}

dynamic_array<uint16_t> Indices(std::initializer_list<uint16_t> values)
{
    dynamic_array<uint16_t> array(kMemTest);
    for (uint16_t v : values)
        array.push_back(v);
    return array;
}

template <class T> std::vector<T> ToVector(const dynamic_array<T>& array)
{
    return std::vector<T>(array.begin(), array.end());
}

// Uses the same float equality as the weld, so 0.0 matches -0.0 and NaN matches nothing.
bool Same(const Vector3f& a, const Vector3f& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

TEST(WeldVertices, ThreeIdenticalPositionsBecomeOne)
{
    dynamic_array<Vector3f> vertices = Positions({{1, 2, 3}, {1, 2, 3}, {1, 2, 3}});
    dynamic_array<uint16_t> indices = Indices({0, 1, 2});
    dynamic_array<int> remap(kMemTest);

    EXPECT_TRUE(WeldVertices(vertices, nullptr, indices, remap));
    EXPECT_EQ(vertices.size(), 1u);
    EXPECT_EQ(ToVector(indices), (std::vector<uint16_t>{0, 0, 0}));
    EXPECT_EQ(ToVector(remap), (std::vector<int>{0, 0, 0}));
}

TEST(WeldVertices, KeepsTheFirstOfEachPositionInOrder)
{
    // Vertices 2 and 4 repeat 0 and 1, while vertex 3 moves down to position 2 because vertex 2
    // was dropped.
    dynamic_array<Vector3f> vertices = Positions({{0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    dynamic_array<uint16_t> indices = Indices({4, 3, 2, 1, 0, 7}); // 7 lies past the vertices
    dynamic_array<int> remap(kMemTest);

    EXPECT_TRUE(WeldVertices(vertices, nullptr, indices, remap));
    EXPECT_EQ(ToVector(remap), (std::vector<int>{0, 1, 0, 2, 1}));
    ASSERT_EQ(vertices.size(), 3u);
    EXPECT_TRUE(Same(vertices[0], Vector3f(0, 0, 0)));
    EXPECT_TRUE(Same(vertices[1], Vector3f(1, 0, 0)));
    EXPECT_TRUE(Same(vertices[2], Vector3f(0, 1, 0)));
    // Index 4 follows remap to 1 and 3 to 2, while 7 has no remap entry and stays.
    EXPECT_EQ(ToVector(indices), (std::vector<uint16_t>{1, 2, 0, 1, 0, 7}));
}

TEST(WeldVertices, NothingMergedChangesNothingAndReturnsFalse)
{
    struct Case
    {
        const char* name;
        dynamic_array<Vector3f> vertices;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Case cases[] = {
        {"distinct", Positions({{0, 0, 0}, {0, 0, 1}, {0, 1, 0}})},
        {"NaN never equals itself", Positions({{nan, 0, 0}, {nan, 0, 0}})},
        {"empty", Positions({})},
    };
    for (Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const size_t count = c.vertices.size();
        // For the empty case these indices all lie past the end; for the others they name vertices
        // that keep their places.
        dynamic_array<uint16_t> indices = Indices({0, 1, 1});
        dynamic_array<int> remap(kMemTest);
        EXPECT_FALSE(WeldVertices(c.vertices, nullptr, indices, remap));
        EXPECT_EQ(c.vertices.size(), count);
        EXPECT_EQ(ToVector(indices), (std::vector<uint16_t>{0, 1, 1}));
        // remap is filled even when the call returns false, so its size must still match the old
        // vertex count.
        EXPECT_EQ(remap.size(), count);
    }
}

// The hash masks off bit 31, where a sign alone differs, so 0.0 and -0.0 share a bucket and,
// being equal as floats, merge.
TEST(WeldVertices, SignedZerosMerge)
{
    // The second vertex differs from the first in the signs of its zeros alone.
    dynamic_array<Vector3f> vertices = Positions({{0.0f, 1, 0}, {-0.0f, 1, -0.0f}});
    dynamic_array<uint16_t> indices = Indices({1, 0});
    dynamic_array<int> remap(kMemTest);

    EXPECT_TRUE(WeldVertices(vertices, nullptr, indices, remap));
    EXPECT_EQ(vertices.size(), 1u);
    EXPECT_EQ(ToVector(indices), (std::vector<uint16_t>{0, 0}));
}

TEST(WeldVertices, ExtraDataMustAgreeToMerge)
{
    // All four vertices share one position, so the extra data alone decides what merges.
    const WeldVertexExtra base = {{0.5f, 0.25f, 0.0f, 1.0f}, {1, 2, 3, 4}};
    WeldVertexExtra nearValues = base;
    nearValues.nearValues[1] += 5e-7f; // within 1e-6
    WeldVertexExtra farValues = base;
    // Twice the allowed 1e-6 away from the base value of 0, so this vertex must survive.
    farValues.nearValues[2] = 2e-6f;
    WeldVertexExtra otherWord = base;
    // The exact words have no tolerance: 5 against 4 in the last one is enough to keep the
    // vertices apart.
    otherWord.exactWords[3] = 5;

    dynamic_array<Vector3f> vertices = Positions({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}});
    dynamic_array<WeldVertexExtra> extra(kMemTest);
    for (const WeldVertexExtra& e : {base, nearValues, farValues, otherWord})
        extra.push_back(e);
    dynamic_array<uint16_t> indices = Indices({0, 1, 2, 3});
    dynamic_array<int> remap(kMemTest);

    EXPECT_TRUE(WeldVertices(vertices, &extra, indices, remap));
    // Only the second vertex merges; the third and fourth move down to positions 1 and 2.
    EXPECT_EQ(ToVector(remap), (std::vector<int>{0, 0, 1, 2}));
    EXPECT_EQ(vertices.size(), 3u);
    ASSERT_EQ(extra.size(), 3u);
    // Extra data must move with its vertex: old entries 2 and 3 are now expected at 1 and 2.
    EXPECT_EQ(extra[1].nearValues[2], 2e-6f);
    EXPECT_EQ(extra[2].exactWords[3], 5u);
}

// Against a quadratic reference on a grid with many repeats: the survivors are the first
// occurrences in order, and every index lands on an equal position.
TEST(WeldVertices, MatchesAQuadraticReference)
{
    dynamic_array<Vector3f> vertices(kMemTest);
    // The cycle lengths 13, 11 and 3 share no factor, so the first 429 positions are distinct and
    // then repeat. The 3000 vertices therefore hold each position six or seven times.
    for (int i = 0; i < 3000; ++i)
        vertices.push_back(Vector3f(static_cast<float>((i * 7) % 13), static_cast<float>((i * 5) % 11) * 0.5f,
                                    static_cast<float>(i % 3) - 1.0f));
    // Welding edits its arguments in place, so copies are needed to compare against afterwards.
    const dynamic_array<Vector3f> original = vertices;
    dynamic_array<uint16_t> indices(kMemTest);
    // 31 shares no factor with 3000, so the indices name every vertex once, in scattered order.
    for (int i = 0; i < 3000; ++i)
        indices.push_back(static_cast<uint16_t>((i * 31) % 3000));
    const dynamic_array<uint16_t> originalIndices = indices;

    std::vector<Vector3f> expected;
    std::vector<int> expectedRemap;
    for (const Vector3f& v : original)
    {
        size_t j = 0;
        // Stops at the first equal survivor, or at the end for a new position; either way j is the
        // expected remap value.
        while (j < expected.size() && !Same(expected[j], v))
            ++j;
        if (j == expected.size())
            expected.push_back(v);
        expectedRemap.push_back(static_cast<int>(j));
    }

    dynamic_array<int> remap(kMemTest);
    ASSERT_TRUE(WeldVertices(vertices, nullptr, indices, remap));
    EXPECT_EQ(ToVector(remap), expectedRemap);
    // Must hold before the loop below, which reads both arrays up to the expected size.
    ASSERT_EQ(vertices.size(), expected.size());
    for (size_t j = 0; j < expected.size(); ++j)
        EXPECT_TRUE(Same(vertices[j], expected[j])) << j;
    // Index values may change, but the position each one refers to must not.
    for (size_t i = 0; i < indices.size(); ++i)
        EXPECT_TRUE(Same(vertices[indices[i]], original[originalIndices[i]])) << i;
}
} // namespace
