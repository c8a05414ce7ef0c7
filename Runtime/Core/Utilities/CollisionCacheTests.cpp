/*
 * Checks that a collision result stored under one position and normal comes back for another pair
 * that falls in the same cell and direction, and not for pairs that don't. Lookup wraps Find so
 * that a test reads the hit flag and the values from one Found. The behaviour tests go through
 * Store and Lookup, while the key test compares ComputeKey results directly and needs no table.
 * Each test builds its own cache, so their order doesn't matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Core/Utilities/CollisionCache.h"

namespace
{
struct Found
{
    bool found;
    Vector3f first;
    Vector3f second;
    int32_t firstValue;
    int32_t secondValue;
};

Found Lookup(const CollisionCache& cache, const Vector3f& position, const Vector3f& normal, float cellSize)
{
    // Find writes its outputs only on a hit, so the empty braces make both integers read 0 after a
    // miss.
    Found result{};
    result.found =
        cache.Find(position, normal, result.first, result.second, result.firstValue, result.secondValue, cellSize);
    return result;
}

TEST(CollisionCache, StoresAndFindsByCellAndDirection)
{
    CollisionCache cache;
    EXPECT_FALSE(Lookup(cache, Vector3f(1, 2, 3), Vector3f(0, 1, 0), 1.0f).found);
    EXPECT_TRUE(
        cache.Store(Vector3f(1.2f, 2.5f, 3.7f), Vector3f(0, 1, 0), Vector3f(1, 2, 3), Vector3f(4, 5, 6), 7, 8, 1.0f));
    // With cell size 1, x 1.2 and 1.9 floor to 1, y 2.5 / 4 and 0.1 / 4 to 0, z 3.7 and 3.0 to 3.
    // The normal's largest component is still a positive y, so both calls form the same key.
    const Found hit = Lookup(cache, Vector3f(1.9f, 0.1f, 3.0f), Vector3f(0.1f, 0.9f, 0.2f), 1.0f);
    ASSERT_TRUE(hit.found);
    EXPECT_EQ(hit.first.x, 1);
    EXPECT_EQ(hit.first.z, 3);
    EXPECT_EQ(hit.second.y, 5);
    EXPECT_EQ(hit.firstValue, 7);
    EXPECT_EQ(hit.secondValue, 8);
}

TEST(CollisionCache, SecondStoreInTheSameCellOverwrites)
{
    CollisionCache cache;
    EXPECT_TRUE(cache.Store(Vector3f(0.2f, 0.2f, 0.2f), Vector3f(0, 0, -1), Vector3f(1, 1, 1), Vector3f(), 1, 2, 1.0f));
    // Heights 0.2 and 3.0 share the cell that spans 0 to 4, and (0.3, 0, -2) is dominated by
    // negative z just as (0, 0, -1) is. The key repeats, so the count stays at 1.
    EXPECT_TRUE(
        cache.Store(Vector3f(0.8f, 3.0f, 0.9f), Vector3f(0.3f, 0, -2), Vector3f(9, 9, 9), Vector3f(), 3, 4, 1.0f));
    EXPECT_EQ(cache.GetEntryCount(), 1u);
    const Found hit = Lookup(cache, Vector3f(0.5f, 0.5f, 0.5f), Vector3f(0, 0, -1), 1.0f);
    ASSERT_TRUE(hit.found);
    EXPECT_EQ(hit.first.x, 9);
    EXPECT_EQ(hit.firstValue, 3);
    EXPECT_EQ(hit.secondValue, 4);
}

TEST(CollisionCache, KeysQuantisePositionsAndNormals)
{
    const Vector3f up(0, 1, 0);
    struct Case
    {
        const char* name;
        Vector3f positionA, normalA, positionB, normalB;
        float cellSize;
        bool same;
    };
    // Each row gives two position and normal pairs and whether their keys must agree. With size 2,
    // x 1.9 / 2 and y 7.9 / 8 both floor to 0; x -0.1 floors to -1, where truncation would have
    // joined it to cell 0. A zero normal ties on all axes, goes to x and is not positive, so it
    // matches (-1, 0, 0).
    const Case cases[] = {
        {"cells are four times as tall", {0, 3.9f, 0}, up, {0, 0.1f, 0}, up, 1.0f, true},
        {"above the cell", {0, 4.1f, 0}, up, {0, 0.1f, 0}, up, 1.0f, false},
        {"x splits at each cell", {0.9f, 0, 0}, up, {1.1f, 0, 0}, up, 1.0f, false},
        {"z splits at each cell", {0, 0, 0.9f}, up, {0, 0, 1.1f}, up, 1.0f, false},
        {"negative positions floor", {-0.1f, 0, 0}, up, {0.1f, 0, 0}, up, 1.0f, false},
        {"cell size scales", {1.9f, 7.9f, 1.9f}, up, {0.1f, 0.1f, 0.1f}, up, 2.0f, true},
        {"opposite normals", {0, 0, 0}, {0, 1, 0}, {0, 0, 0}, {0, -1, 0}, 1.0f, false},
        {"ties go to x", {0, 0, 0}, {1, 1, 0}, {0, 0, 0}, {1, 0, 0}, 1.0f, true},
        {"y over z on a tie", {0, 0, 0}, {0, -1, -1}, {0, 0, 0}, {0, -1, 0}, 1.0f, true},
        {"length does not matter", {0, 0, 0}, {0, 0, 5}, {0, 0, 0}, {0.1f, 0.2f, 0.3f}, 1.0f, true},
        {"zero component counts as negative", {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {-1, 0, 0}, 1.0f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const uint64_t a = CollisionCache::ComputeKey(c.positionA, c.normalA, c.cellSize);
        const uint64_t b = CollisionCache::ComputeKey(c.positionB, c.normalB, c.cellSize);
        EXPECT_EQ(a == b, c.same);
    }
    // The six directions of one cell give six keys differing only in the low bits.
    const uint64_t base = CollisionCache::ComputeKey(Vector3f(), Vector3f(1, 0, 0), 1.0f);
    // Listed in order of direction number: (0, -1, 0) is axis 1 on the negative side, 2 * 1 + 1 =
    // 3. The first number is 0, so base is the bare hash of the cell.
    const Vector3f normals[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (uint64_t direction = 0; direction < 6; ++direction)
        EXPECT_EQ(CollisionCache::ComputeKey(Vector3f(), normals[direction], 1.0f), base ^ direction);
}

// Cell (0, 0, 0) with direction 0 feeds only zeros into the key, yet the entry must be told apart
// from an unused bucket.
TEST(CollisionCache, OriginWithPositiveXIsAnOrdinaryEntry)
{
    CollisionCache cache;
    EXPECT_TRUE(cache.Store(Vector3f(0.5f, 0.5f, 0.5f), Vector3f(1, 0, 0), Vector3f(), Vector3f(), 11, 12, 1.0f));
    const Found hit = Lookup(cache, Vector3f(0, 0, 0), Vector3f(1, 0, 0), 1.0f);
    ASSERT_TRUE(hit.found);
    EXPECT_EQ(hit.firstValue, 11);
}

TEST(CollisionCache, ExtremeCoordinatesStayUsable)
{
    CollisionCache cache;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float huge = std::numeric_limits<float>::max();
    // A NaN coordinate clamps to the lowest cell index, and the huge ones to the highest or lowest
    // by sign, so the three positions get three different cells and keep the values 1, 2 and 3.
    const Vector3f positions[] = {{nan, 0, 0}, {huge, -huge, huge}, {0, 0, 0}};
    int32_t value = 0;
    for (const Vector3f& p : positions)
        EXPECT_TRUE(cache.Store(p, Vector3f(0, 1, 0), Vector3f(), Vector3f(), ++value, 0, 1.0f));
    // Dividing by a cell size of 0 gives infinity, which clamps to the highest index on all three
    // axes. The NaN normal fails each comparison and ends as negative z. This key differs from
    // those above, so it doesn't disturb their values.
    EXPECT_TRUE(cache.Store(Vector3f(1, 1, 1), Vector3f(nan, nan, nan), Vector3f(), Vector3f(), 99, 0, 0.0f));
    EXPECT_EQ(Lookup(cache, Vector3f(huge, -huge, huge), Vector3f(0, 1, 0), 1.0f).firstValue, 2);
    EXPECT_EQ(Lookup(cache, Vector3f(0, 0, 0), Vector3f(0, 1, 0), 1.0f).firstValue, 3);
}

TEST(CollisionCache, GrowsPastItsFirstBuckets)
{
    CollisionCache cache;
    for (int i = 0; i < 1000; ++i)
        EXPECT_TRUE(cache.Store(Vector3f(float(i), 0, 0), Vector3f(0, 1, 0), Vector3f(), Vector3f(), i, -i, 1.0f));
    EXPECT_EQ(cache.GetEntryCount(), 1000u);
    for (int i = 0; i < 1000; ++i)
    {
        // i + 0.5 floors back to i, so each lookup uses a position that was never stored itself.
        const Found hit = Lookup(cache, Vector3f(i + 0.5f, 0, 0), Vector3f(0, 1, 0), 1.0f);
        ASSERT_TRUE(hit.found);
        ASSERT_EQ(hit.firstValue, i);
        ASSERT_EQ(hit.secondValue, -i);
    }
}
} // namespace
