/*
 * Exercises DenseHashTable through its public interface, mostly with 32-bit integer keys and
 * values. The table's policy shows in its three counters (buckets, non-empty buckets, deleted
 * buckets), so many tests insert and erase a calculated number of keys and then check which size
 * the next insertion or reservation chooses. Tables that hold pairs get their empty and deleted
 * keys first, because the buckets are allocated with the empty key and erasing needs the deleted
 * one. Two longer tests run random operations in step with a second container, one a standard map
 * and one another table. The last tests cover string keys, hashing, custom hashes and the bucket
 * order after a rebuild.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "Runtime/Core/Containers/DenseHashTable.h"
#include "Runtime/Core/Containers/EngineString.h"

namespace
{
using IntTable = DenseHashTable<int32_t, int32_t>;

// Reserved keys, which no test may insert: the integer tests use keys from 0 up, or from -12 down.
constexpr int32_t kEmptyKey = -1;
constexpr int32_t kDeletedKey = -2;

// The empty key goes first: setting it allocates the buckets, and SetDeletedKey can then assert
// that the two reserved keys differ.
void SetUpKeys(IntTable& table)
{
    table.SetEmptyKey(kEmptyKey);
    table.SetDeletedKey(kDeletedKey);
}

// Copies the live pairs into a sorted map, so that comparisons don't depend on bucket order. The
// emplace fails on a repeated key, which catches a pair that sits in two buckets.
std::map<int32_t, int32_t> Contents(const IntTable& table)
{
    std::map<int32_t, int32_t> contents;
    for (const auto& pair : table)
        EXPECT_TRUE(contents.emplace(pair.first, pair.second).second) << "key " << pair.first << " seen twice";
    return contents;
}

// Invariants that hold between operations. The load limit counts deleted buckets too, because a
// probe ends only at an empty bucket: were none left, the search for an absent key would never
// stop.
void ExpectBalanced(const IntTable& table)
{
    const size_t buckets = table.GetBucketCount();
    EXPECT_GE(buckets, 32u);
    // A power of two shares no bit with its predecessor, e.g. 64 & 63 == 0. The table's masking
    // with the bucket count minus one relies on this.
    EXPECT_EQ(buckets & (buckets - 1), 0u);
    EXPECT_LE(table.GetElementCount(), buckets / 2);
    EXPECT_EQ(table.Size(), table.GetElementCount() - table.GetDeletedCount());
}

// A requested minimum and the bucket count the constructor should choose for it.
struct MinimumCase
{
    size_t minimum;
    size_t expected;
};

class DenseHashTableMinimum : public testing::TestWithParam<MinimumCase>
{
};

// The count is fixed by the constructor, so no keys are set here. No buckets are allocated either,
// and the destructor has to cope with that.
TEST_P(DenseHashTableMinimum, BucketCountIsAPowerOfTwoFromThirtyTwo)
{
    IntTable table(kMemSTL, GetParam().minimum);
    EXPECT_EQ(table.GetBucketCount(), GetParam().expected);
}

// A request that is already a power of two is kept, while one above it moves to the next: 32 stays
// 32, 33 gives 64.
INSTANTIATE_TEST_SUITE_P(Counts, DenseHashTableMinimum,
                         testing::Values(MinimumCase{0, 32}, MinimumCase{32, 32}, MinimumCase{33, 64},
                                         MinimumCase{100, 128}, MinimumCase{131072, 131072}));

// The enlarge threshold is half the buckets and may be reached but not passed: 16 pairs fit in 32
// buckets and the 17th doubles them, then 32 pairs fit in 64 and the 33rd doubles them again.
TEST(DenseHashTable, GrowsWhenMoreThanHalfFull)
{
    IntTable table(kMemSTL);
    SetUpKeys(table);
    for (int32_t key = 0; key < 16; ++key)
        ASSERT_TRUE(table.Insert(key, key * 10).second);
    EXPECT_EQ(table.GetBucketCount(), 32u);

    table.Insert(16, 160);
    EXPECT_EQ(table.GetBucketCount(), 64u);

    for (int32_t key = 17; key < 32; ++key)
        table.Insert(key, key * 10);
    EXPECT_EQ(table.GetBucketCount(), 64u);
    table.Insert(32, 320);
    EXPECT_EQ(table.GetBucketCount(), 128u);

    // Both growths moved the pairs to buckets chosen with a wider mask, so each key is looked up
    // again with its value.
    for (int32_t key = 0; key <= 32; ++key)
    {
        auto it = table.Find(key);
        ASSERT_NE(it, table.end());
        EXPECT_EQ(it->second, key * 10);
    }
}

// Erase only notes that a shrink may be due; the next insertion decides, using the live count from
// before its own pair is added.
TEST(DenseHashTable, ShrinksOnTheInsertionAfterFallingBelowAFifth)
{
    IntTable table(kMemSTL);
    SetUpKeys(table);
    for (int32_t key = 0; key < 100; ++key)
        table.Insert(key, key);
    // The 65th key passed half of 128 buckets, which gave 256.
    ASSERT_EQ(table.GetBucketCount(), 256u);

    // The shrink threshold of 256 buckets is 51 live pairs.
    int32_t next = 0;
    while (table.Size() > 51)
        ASSERT_TRUE(table.Erase(next++));
    // With exactly 51 live pairs the strict comparison fails. This insertion also clears the
    // pending shrink check, so further erasures are needed to raise it again.
    table.Insert(1000, 1000);
    EXPECT_EQ(table.GetBucketCount(), 256u) << "51 live pairs are not below the threshold";

    // The insertion brought the table to 52 live pairs; two erasures leave 50, one below the
    // threshold.
    ASSERT_TRUE(table.Erase(next++));
    ASSERT_TRUE(table.Erase(next++));
    EXPECT_EQ(table.GetBucketCount(), 256u) << "erasing alone never rebuilds";
    ASSERT_EQ(table.Size(), 50u);

    // One halving is enough: 50 * 5 = 250 is not below 128. The rebuild moves the 50 live pairs
    // and drops the deleted buckets before the new pair goes in.
    table.Insert(1001, 1001);
    EXPECT_EQ(table.GetBucketCount(), 128u);
    EXPECT_EQ(table.GetDeletedCount(), 0u);
    EXPECT_EQ(table.Size(), 51u);
    ExpectBalanced(table);
}

// A single insertion may halve the table several times, but it rebuilds only once, at the final
// size.
TEST(DenseHashTable, ShrinkHalvesUntilTheLoadReachesAFifth)
{
    IntTable table(kMemSTL);
    SetUpKeys(table);
    for (int32_t key = 0; key < 1000; ++key)
        table.Insert(key, key);
    // 1000 pairs exceed half of 1024, so the table has reached 2048 buckets.
    ASSERT_EQ(table.GetBucketCount(), 2048u);
    for (int32_t key = 0; key < 990; ++key)
        table.Erase(key);

    // 10 live pairs stay below a fifth of every count down to 64, so halving reaches the floor.
    table.Insert(5000, 1);
    EXPECT_EQ(table.GetBucketCount(), 32u);
    EXPECT_EQ(table.Size(), 11u);
    for (int32_t key = 990; key < 1000; ++key)
        EXPECT_NE(table.Find(key), table.end());
}

// The constructor's bucket count is a floor for later shrinks, not a ceiling: the table may still
// grow past it.
TEST(DenseHashTable, RebuildsNeverGoBelowTheConstructionMinimum)
{
    IntTable table(kMemSTL, 1024);
    SetUpKeys(table);
    for (int32_t key = 0; key < 1000; ++key)
        table.Insert(key, key);
    // The 513th key passed half of 1024, so there is room to shrink back to the floor.
    ASSERT_EQ(table.GetBucketCount(), 2048u);
    for (int32_t key = 0; key < 999; ++key)
        table.Erase(key);

    // One live pair would halve the table down to 32; the shrink stops at the 1024 it was made with.
    table.Insert(5000, 1);
    EXPECT_EQ(table.GetBucketCount(), 1024u);
    EXPECT_EQ(table.Size(), 2u);

    // Filling the deleted buckets again rebuilds in place rather than below the minimum.
    for (int32_t round = 0; round < 4; ++round)
    {
        // With the two pairs that stay, a round holds at most 402 live pairs. That is within the
        // limit of 512 for 1024 buckets, so no round has a reason to grow.
        for (int32_t key = 10000; key < 10400; ++key)
            table.Insert(key, key);
        for (int32_t key = 10000; key < 10400; ++key)
            table.Erase(key);
        EXPECT_EQ(table.GetBucketCount(), 1024u) << "round " << round;
        ExpectBalanced(table);
    }
    // The two pairs that were never erased must outlast the shrink and all the rounds.
    EXPECT_NE(table.Find(999), table.end());
    EXPECT_NE(table.Find(5000), table.end());
}

// The table's constructed minimum, the number of pairs reserved after everything was erased, and
// the bucket count that reservation should leave.
struct RefillCase
{
    size_t minimum;
    size_t reserved;
    size_t expectedBuckets;
};

class DenseHashTableRefill : public testing::TestWithParam<RefillCase>
{
};

// A reservation on a table whose pairs were all erased ends at the size the shrink to the floor and
// the growth for the reservation would give, with no deleted bucket left, and the refill rebuilds nothing.
TEST_P(DenseHashTableRefill, AReservationOnAnEmptiedTableSizesItForTheRefill)
{
    const RefillCase& refill = GetParam();
    IntTable table(kMemSTL, refill.minimum);
    SetUpKeys(table);
    for (int32_t key = 0; key < 1000; ++key)
        table.Insert(key, key);
    ASSERT_EQ(table.GetBucketCount(), 2048u);
    for (int32_t key = 0; key < 1000; ++key)
        ASSERT_TRUE(table.Erase(key));

    // With no live pairs left the reservation takes the ResetEmpty path, which reports a rebuild
    // even when the bucket count stays at 2048.
    EXPECT_TRUE(table.ResizeDelta(refill.reserved));
    EXPECT_EQ(table.GetBucketCount(), refill.expectedBuckets);
    EXPECT_EQ(table.GetElementCount(), 0u);
    EXPECT_EQ(table.GetDeletedCount(), 0u);
    EXPECT_EQ(table.begin(), table.end());

    // The refill keys don't overlap the erased ones, so the look-ups further down can tell a
    // leftover pair from a new one.
    const int32_t first = 5000;
    for (int32_t key = first; key < first + static_cast<int32_t>(refill.reserved); ++key)
        ASSERT_TRUE(table.Insert(key, key).second);
    EXPECT_EQ(table.GetBucketCount(), refill.expectedBuckets) << "the reservation left room for the refill";
    EXPECT_EQ(Contents(table).size(), refill.reserved);
    for (int32_t key = 0; key < 1000; ++key)
        ASSERT_EQ(table.Find(key), table.end()) << "erased key " << key;
    ExpectBalanced(table);
}

// The floor is kept if the reservation fits in half of it: 16 fits in 32 buckets and 256 in 512,
// but 17 and 257 need the next size. Beyond the floor the count must stay strictly below half, so
// 1000 gives 2048 while 1024, exactly half of 2048, gives 4096. The case of 1000 ends at the size
// the table already has, so its buckets are emptied in place.
INSTANTIATE_TEST_SUITE_P(Sizes, DenseHashTableRefill,
                         testing::Values(RefillCase{0, 0, 32}, RefillCase{0, 16, 32}, RefillCase{0, 17, 64},
                                         RefillCase{0, 1000, 2048}, RefillCase{0, 1024, 4096}, RefillCase{512, 10, 512},
                                         RefillCase{512, 256, 512}, RefillCase{512, 257, 1024}));

// Growth is triggered by non-empty buckets, but the new size is chosen from the live pairs alone.
TEST(DenseHashTable, DeletedBucketsCountTowardsGrowthUntilARebuildDropsThem)
{
    IntTable table(kMemSTL);
    SetUpKeys(table);
    for (int32_t key = 0; key < 16; ++key)
        table.Insert(key, key);
    for (int32_t key = 0; key < 10; ++key)
        table.Erase(key);
    EXPECT_EQ(table.GetElementCount(), 16u);
    EXPECT_EQ(table.GetDeletedCount(), 10u);

    // The next key makes 17 non-empty buckets, above half of 32; only 7 of them are live, so
    // the rebuild stays at 32 buckets and drops the deleted ones.
    table.Insert(100, 100);
    EXPECT_EQ(table.GetBucketCount(), 32u);
    EXPECT_EQ(table.GetDeletedCount(), 0u);
    EXPECT_EQ(table.GetElementCount(), 7u);
}

// Every pair erased at the floor size, then an insertion past the limit: the rebuild keeps the size
// with no live pair to move back.
TEST(DenseHashTable, AnEmptiedTableAtItsFloorRebuildsInPlaceWithNothingLive)
{
    IntTable table(kMemSTL);
    SetUpKeys(table);
    for (int32_t key = 0; key < 16; ++key)
        table.Insert(key, key);
    for (int32_t key = 0; key < 16; ++key)
        table.Erase(key);
    ASSERT_EQ(table.GetElementCount(), 16u);

    table.Insert(100, 7);
    EXPECT_EQ(table.GetBucketCount(), 32u);
    EXPECT_EQ(table.GetDeletedCount(), 0u);
    EXPECT_EQ(table.GetElementCount(), 1u);
    EXPECT_EQ(Contents(table), (std::map<int32_t, int32_t>{{100, 7}}));
    for (int32_t key = 0; key < 16; ++key)
        EXPECT_EQ(table.Find(key), table.end()) << "erased key " << key;
}

// Counterpart to the rebuild that stays at 32 buckets: a load of two fifths or more after the
// rebuild doubles the table. For 32 buckets that limit is 32 * 2 / 5 = 12 pairs, so 7 stay and 14
// double.
TEST(DenseHashTable, ARebuildThatWouldLeaveItNearlyHalfFullDoublesIt)
{
    IntTable table(kMemSTL);
    SetUpKeys(table);
    for (int32_t key = 0; key < 16; ++key)
        table.Insert(key, key);
    for (int32_t key = 0; key < 3; ++key)
        table.Erase(key);

    // 14 live pairs would fill 32 buckets to 44 %: the rebuild doubles the table.
    table.Insert(100, 100);
    EXPECT_EQ(table.GetBucketCount(), 64u);
    EXPECT_EQ(table.GetDeletedCount(), 0u);
    EXPECT_EQ(table.GetElementCount(), 14u);
    ExpectBalanced(table);
}

// The live keys form a sliding window of 15: each cycle erases the oldest key and inserts a new
// one.
TEST(DenseHashTable, SteadyInsertionsAndErasuresNearTheLimitRebuildRarely)
{
    IntTable table(kMemSTL);
    SetUpKeys(table);
    constexpr int32_t kLive = 15;
    for (int32_t key = 0; key < kLive; ++key)
        table.Insert(key, key);

    int rebuilds = 0;
    constexpr int32_t kCycles = 1000;
    for (int32_t key = kLive; key < kLive + kCycles; ++key)
    {
        table.Erase(key - kLive);
        // Taken after the erasure, so it is at least 1 here and a rebuild, which clears the
        // deleted count, can't go unnoticed.
        const size_t deletedBefore = table.GetDeletedCount();
        table.Insert(key, key);
        // Reusing the only deleted bucket also brings the count to zero, so this may count too
        // many rebuilds but never too few.
        if (deletedBefore > 0 && table.GetDeletedCount() == 0)
            ++rebuilds;
    }
    // At 64 buckets a rebuild leaves 15 non-empty ones, and the next comes when an insertion would
    // make 33. They are therefore at least 18 insertions apart, or about 55 in 1000 cycles.
    EXPECT_EQ(table.Size(), static_cast<size_t>(kLive));
    // Kept at 32 buckets, every rebuild would be followed by another one two insertions later.
    EXPECT_LE(rebuilds, kCycles / 10);
    ExpectBalanced(table);
}

TEST(DenseHashTable, InsertKeepsTheFirstValueOfAKey)
{
    IntTable table(kMemSTL);
    SetUpKeys(table);
    auto [first, inserted] = table.Insert(7, 70);
    EXPECT_TRUE(inserted);
    EXPECT_EQ(first->second, 70);
    // The second insertion returns an iterator to the existing pair, so a caller can read the
    // stored value without another look-up.
    auto [again, insertedAgain] = table.Insert(7, 71);
    EXPECT_FALSE(insertedAgain);
    EXPECT_EQ(again->second, 70);
    EXPECT_EQ(table.Size(), 1u);
}

// An absent key gets a value-initialized value, which is 0 for an int; this is what lets the +=
// below start from zero.
TEST(DenseHashTable, SubscriptFindsOrInsertsADefault)
{
    IntTable table(kMemSTL);
    SetUpKeys(table);
    EXPECT_EQ(table[3], 0);
    table[3] = 33;
    table[4] += 4;
    EXPECT_EQ(table.Find(3)->second, 33);
    EXPECT_EQ(table.Find(4)->second, 4);
    EXPECT_EQ(table.Size(), 2u);
}

TEST(DenseHashTable, EraseReusesTheDeletedBucket)
{
    IntTable table(kMemSTL);
    SetUpKeys(table);
    table.Insert(1, 1);
    EXPECT_FALSE(table.Erase(2));
    EXPECT_TRUE(table.Erase(1));
    // Erasing twice must fail the second time, or the deleted count would exceed the pairs erased
    // and Size() would be wrong.
    EXPECT_FALSE(table.Erase(1));
    EXPECT_EQ(table.Find(1), table.end());
    EXPECT_EQ(table.GetDeletedCount(), 1u);
    EXPECT_TRUE(table.Empty());
    EXPECT_EQ(table.begin(), table.end());

    // The key probes on to an empty bucket to rule itself out, then takes the deleted bucket it
    // passed. The non-empty count therefore stays at 1 while the deleted count drops.
    table.Insert(1, 5);
    EXPECT_EQ(table.GetDeletedCount(), 0u);
    EXPECT_EQ(table.GetElementCount(), 1u);
    EXPECT_EQ(table.Find(1)->second, 5);
}

TEST(DenseHashTable, IterationSkipsEmptyAndDeletedBuckets)
{
    IntTable table(kMemSTL);
    SetUpKeys(table);
    std::map<int32_t, int32_t> expected;
    for (int32_t key = 0; key < 12; ++key)
    {
        table.Insert(key, -key);
        // Erasing between insertions lets later keys land in deleted buckets, so the walk meets
        // reused buckets as well.
        if (key % 3 == 0)
            table.Erase(key);
        else
            expected[key] = -key;
    }
    EXPECT_EQ(Contents(table), expected);

    // The const overloads of begin() and end() build a different iterator type, which has to skip
    // the same buckets.
    const IntTable& constTable = table;
    size_t visited = 0;
    for (auto it = constTable.begin(); it != constTable.end(); ++it)
        ++visited;
    EXPECT_EQ(visited, expected.size());
}

// With no live pairs a look-up returns before it probes, and begin() has to run over every empty
// bucket to reach end().
TEST(DenseHashTable, FindBeforeAnyInsertIsEnd)
{
    IntTable table(kMemSTL);
    SetUpKeys(table);
    EXPECT_EQ(table.Find(0), table.end());
    EXPECT_EQ(table.begin(), table.end());
}

// Random operations checked against the standard map, with key ranges chosen so the table
// crosses its growth and shrink thresholds many times.
TEST(DenseHashTable, MatchesUnorderedMapUnderRandomOperations)
{
    // A fixed seed makes a failure repeatable.
    std::mt19937 random(20240611);
    IntTable table(kMemSTL);
    SetUpKeys(table);
    std::unordered_map<int32_t, int32_t> reference;
    size_t growths = 0;
    size_t shrinks = 0;

    for (int phase = 0; phase < 8; ++phase)
    {
        // Even phases insert in 6 of 10 steps and erase in 2; odd phases swap those shares. The
        // key range doubles each phase, from 64 up to 8192, so the table fills and drains at
        // several sizes.
        const bool filling = phase % 2 == 0;
        const int32_t keyRange = 64 << phase;
        for (int step = 0; step < 20000; ++step)
        {
            const int32_t key = static_cast<int32_t>(random() % static_cast<uint32_t>(keyRange));
            const uint32_t action = random() % 10;
            const size_t bucketsBefore = table.GetBucketCount();
            if (action < (filling ? 6u : 2u))
            {
                const int32_t value = static_cast<int32_t>(random());
                const bool inserted = table.Insert(key, value).second;
                EXPECT_EQ(inserted, reference.emplace(key, value).second);
            }
            else if (action < 8 && key % 2 == 0)
            {
                EXPECT_EQ(table.Erase(key), reference.erase(key) == 1);
            }
            else if (action < 8)
            {
                // Odd keys leave through the iterator of their look-up.
                auto found = table.Find(key);
                // The reference erases inside the assertion, so the table has to erase through its
                // iterator right after it for the two to stay equal.
                ASSERT_EQ(found != table.end(), reference.erase(key) == 1);
                if (found != table.end())
                    table.Erase(found);
            }
            else
            {
                auto found = table.Find(key);
                auto expected = reference.find(key);
                ASSERT_EQ(found == table.end(), expected == reference.end());
                if (expected != reference.end())
                {
                    EXPECT_EQ(found->second, expected->second);
                }
            }
            // Sampled around a single operation; only the insertions can change the bucket count,
            // since erasing leaves it alone.
            growths += table.GetBucketCount() > bucketsBefore;
            shrinks += table.GetBucketCount() < bucketsBefore;
            ASSERT_EQ(table.Size(), reference.size());
        }
        ExpectBalanced(table);
        EXPECT_EQ(Contents(table), (std::map<int32_t, int32_t>(reference.begin(), reference.end())));
    }
    EXPECT_GT(growths, 0u);
    EXPECT_GT(shrinks, 0u);
}

// The registry's use: fresh descending keys, most erased again soon. A key known to be absent goes
// into the bucket Insert gives it, so both tables hold the same buckets in the same order, through
// deleted buckets reused, rebuilds and growth.
TEST(DenseHashTable, InsertAbsentFillsTheBucketsInsertWouldFill)
{
    std::mt19937 random(20261231);
    IntTable inserted(kMemSTL);
    IntTable placed(kMemSTL);
    SetUpKeys(inserted);
    SetUpKeys(placed);
    std::vector<int32_t> live;
    // Only even keys from -12 down are used and none is used twice, which keeps InsertAbsent's
    // precondition and avoids both reserved keys.
    int32_t next = -10;
    for (int step = 0; step < 60000; ++step)
    {
        // Five in eight steps insert during the first half and three in eight during the second,
        // so the tables first grow on balance and then drain. An empty list forces an insertion,
        // as there is nothing to erase.
        if (live.empty() || random() % 8 < (step < 30000 ? 5u : 3u))
        {
            next -= 2;
            EXPECT_TRUE(inserted.Insert(next, step).second);
            const auto it = placed.InsertAbsent(next, step);
            ASSERT_EQ(it->first, next);
            EXPECT_EQ(it->second, step);
            live.push_back(next);
        }
        else
        {
            const size_t index = random() % live.size();
            EXPECT_TRUE(inserted.Erase(live[index]));
            EXPECT_TRUE(placed.Erase(live[index]));
            // The last key fills the gap, which removes an entry in constant time; the order of
            // this list doesn't matter.
            live[index] = live.back();
            live.pop_back();
        }
        ASSERT_EQ(placed.GetBucketCount(), inserted.GetBucketCount());
        ASSERT_EQ(placed.GetElementCount(), inserted.GetElementCount());
        ASSERT_EQ(placed.GetDeletedCount(), inserted.GetDeletedCount());
    }
    ExpectBalanced(placed);
    EXPECT_GT(placed.GetBucketCount(), 32u);
    // Vectors keep the iteration order, which is bucket order. Comparing sorted contents would
    // hide a pair placed in a different bucket.
    std::vector<std::pair<int32_t, int32_t>> insertedOrder;
    for (const auto& pair : inserted)
        insertedOrder.push_back(pair);
    std::vector<std::pair<int32_t, int32_t>> placedOrder;
    for (const auto& pair : placed)
        placedOrder.push_back(pair);
    EXPECT_EQ(placedOrder, insertedOrder);
    EXPECT_EQ(placedOrder.size(), live.size());
}

TEST(DenseHashTable, StringKeysCompareByContent)
{
    DenseHashTable<const char*, int> table(kMemSTL);
    // Null marks the empty buckets, so probing compares keys with null all the time and the key
    // comparison must handle it.
    table.SetEmptyKey(nullptr);
    table.SetDeletedKey("");
    const std::string transform = "Transform";
    table.Insert("GameObject", 1);
    // The table stores the pointer and not the characters, so the string behind it has to stay
    // alive and unchanged while the pair is in use.
    table.Insert(transform.c_str(), 4);

    // A second string with the same text at another address: only hashing and comparing by content
    // can find the pair.
    const std::string lookup = "Transform";
    ASSERT_NE(table.Find(lookup.c_str()), table.end());
    EXPECT_EQ(table.Find(lookup.c_str())->second, 4);
    EXPECT_EQ(table.Find("Camera"), table.end());
    EXPECT_FALSE(table.Insert("GameObject", 2).second);
    EXPECT_TRUE(table.Erase("GameObject"));
    EXPECT_EQ(table.Find("GameObject"), table.end());
}

TEST(DenseHashTable, KeyEqualityOfCStrings)
{
    DenseHashKeyEqual<const char*> equal;
    EXPECT_TRUE(equal(nullptr, nullptr));
    EXPECT_FALSE(equal(nullptr, ""));
    EXPECT_FALSE(equal("", nullptr));
    // The buffer of a std::string has a different address from the literal, so equal pointers
    // can't be what makes this pass.
    const std::string a = "name";
    EXPECT_TRUE(equal(a.c_str(), "name"));
    EXPECT_FALSE(equal("name", "names"));
}

// The expected values are full 64-bit hashes, so they hold where size_t is 64 bits wide.
TEST(DenseHashTable, DefaultHashesAreFnv1a64)
{
    // Published FNV-1a 64 test vectors.
    EXPECT_EQ(DenseHashDefault<const char*>()(""), 0xcbf29ce484222325ull);
    EXPECT_EQ(DenseHashDefault<const char*>()("a"), 0xaf63dc4c8601ec8cull);
    EXPECT_EQ(DenseHashDefault<const char*>()("foobar"), 0x85944171f73967e8ull);
    // Integer keys are hashed from the most significant byte down.
    EXPECT_EQ(DenseHashDefault<int32_t>()(0x61626364), DenseHashDefault<const char*>()("abcd"));
    // 0x66, 0x6f, 0x6f and 0x62 are the characters of "foob". Shifting the bytes out of the
    // integer makes the result independent of the machine's byte order.
    EXPECT_EQ(DenseHashDefault<uint32_t>()(0x666f6f62u), DenseHashDefault<const char*>()("foob"));
    // Signed keys are converted to unsigned before hashing, so equal bit patterns hash alike.
    EXPECT_EQ(DenseHashDefault<int32_t>()(-1), DenseHashDefault<uint32_t>()(0xffffffffu));
}

// Key types without a default hash bring their own, as the 64-bit keyed caches do.
struct UpperBitsHash
{
    size_t operator()(uint64_t key) const noexcept { return static_cast<size_t>(key >> 32); }
};

TEST(DenseHashTable, CustomHashAndNonTrivialValuesSurviveRebuilds)
{
    DenseHashTable<uint64_t, EngineString, UpperBitsHash> table(kMemSTL);
    // The reserved keys have an upper half of all ones, which the small numbers used as keys never
    // reach.
    table.SetEmptyKey(~0ull);
    table.SetDeletedKey(~0ull - 1);
    for (uint64_t i = 0; i < 300; ++i)
        table.Insert((i << 32) | i, EngineString(40, static_cast<char>('a' + i % 26)));
    for (uint64_t i = 0; i < 250; ++i)
        table.Erase((i << 32) | i);
    // 300 pairs had grown the table to 1024 buckets. The 50 left are below its threshold of 204,
    // and halving stops at 128 because 50 * 5 = 250 is not below that. The new key has an upper
    // half of 0, so its home is bucket 0, where key 256 also belongs (256 & 127 = 0).
    table.Insert(12345, "after the shrink");
    EXPECT_EQ(table.GetBucketCount(), 128u);
    for (uint64_t i = 250; i < 300; ++i)
    {
        auto it = table.Find((i << 32) | i);
        ASSERT_NE(it, table.end());
        EXPECT_EQ(it->second, EngineString(40, static_cast<char>('a' + i % 26)));
    }
    EXPECT_EQ(table.Find(12345)->second, "after the shrink");
}

// A rebuild at the same size empties the buckets in place. Keys of one upper half share a home bucket,
// so their probe chains run through the erased buckets the rebuild drops; the pairs must come back
// found, with their values, in the places a rebuild into fresh buckets gives them: the bucket order an
// unsorted walk over the table sees.
TEST(DenseHashTable, ASameSizeRebuildKeepsEveryLivePairWhereAFreshRebuildPutsIt)
{
    using StringTable = DenseHashTable<uint64_t, EngineString, UpperBitsHash>;
    const auto setUp = [](StringTable& table)
    {
        table.SetEmptyKey(~0ull);
        table.SetDeletedKey(~0ull - 1);
    };
    // Spreads the numbers over home buckets 0 to 4, six keys to each for the 30 used here. The
    // lower half keeps the keys distinct.
    const auto keyOf = [](uint64_t i) { return ((i % 5) << 32) | i; };
    const auto valueOf = [](uint64_t key) { return EngineString(30, static_cast<char>('a' + key % 26)); };
    StringTable table(kMemSTL, 64);
    setUp(table);
    for (uint64_t i = 0; i < 30; ++i)
        table.Insert(keyOf(i), valueOf(keyOf(i)));
    // The two loops erase the numbers that leave 0 or 1 when divided by 3, so the survivors are 2,
    // 5, 8 and so on up to 29.
    for (uint64_t i = 0; i < 30; i += 3)
        table.Erase(keyOf(i));
    for (uint64_t i = 1; i < 30; i += 3)
        table.Erase(keyOf(i));
    // 30 buckets taken, 10 pairs live: keys of new home buckets soon pass half of 64, and the rebuild
    // stays at 64 buckets.
    std::vector<uint64_t> bucketOrder;
    // The upper halves run from 10 to 39, so each new key has a home bucket of its own. The bound
    // ends the loop even if no rebuild happens.
    uint64_t added = 10ull << 32;
    for (; table.GetDeletedCount() != 0 && added < (40ull << 32); added += 1ull << 32)
    {
        // Recorded anew before each insertion, so after the loop it holds the bucket order the
        // rebuild started from.
        bucketOrder.clear();
        for (const auto& pair : table)
            bucketOrder.push_back(pair.first);
        table.Insert(added, valueOf(added));
    }
    ASSERT_EQ(table.GetDeletedCount(), 0u) << "no insertion rebuilt the table";
    ASSERT_EQ(table.GetBucketCount(), 64u);
    // Exactly the pairs that were live before the last insertion, plus the one it added.
    EXPECT_EQ(table.GetElementCount(), bucketOrder.size() + 1);

    // Inserting those keys in the recorded order into a table without deleted buckets puts each in
    // the first empty bucket of its probe, as a rebuild into a new array does.
    StringTable fresh(kMemSTL, 64);
    setUp(fresh);
    for (uint64_t key : bucketOrder)
        fresh.Insert(key, valueOf(key));
    // The loop advanced the key once more after the insertion that rebuilt, so the last key
    // inserted is one step back. It goes in last because the rebuild runs before the new pair is
    // placed.
    fresh.Insert(added - (1ull << 32), valueOf(added - (1ull << 32)));
    std::vector<std::pair<uint64_t, EngineString>> rebuilt, expected;
    for (const auto& pair : table)
        rebuilt.emplace_back(pair.first, pair.second);
    for (const auto& pair : fresh)
        expected.emplace_back(pair.first, pair.second);
    EXPECT_EQ(rebuilt, expected);
    for (uint64_t i = 0; i < 30; ++i)
    {
        const auto found = table.Find(keyOf(i));
        if (i % 3 == 2)
        {
            ASSERT_NE(found, table.end()) << "live key " << i;
            EXPECT_EQ(found->second, valueOf(keyOf(i)));
        }
        else
        {
            EXPECT_EQ(found, table.end()) << "erased key " << i;
        }
    }
}
} // namespace
