#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "Runtime/Camera/RenderLoops/RenderSort.h"
#include "Runtime/Core/Jobs/JobSystem.h"

namespace
{
struct SortEntry
{
    uint32_t key;
    uint32_t id; // position before sorting: tells a permutation from lost or duplicated entries
};

// Counts comparisons and remembers the first one, which tells the path the sort took.
struct CountingLess
{
    int* count;
    std::pair<uint32_t, uint32_t>* first;
    bool operator()(const SortEntry& a, const SortEntry& b) const
    {
        if ((*count)++ == 0)
            *first = {a.key, b.key};
        return a.key < b.key;
    }
};

std::vector<SortEntry> Ascending(int n)
{
    std::vector<SortEntry> entries(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        entries[static_cast<size_t>(i)] = {static_cast<uint32_t>(i), static_cast<uint32_t>(i)};
    return entries;
}

struct SortRun
{
    int comparisons = 0;
    std::pair<uint32_t, uint32_t> firstCompared{~0u, ~0u};
};

SortRun Sort(std::vector<SortEntry>& entries, int64_t budget)
{
    SortRun run;
    SortRenderEntries(entries.data(), entries.data() + entries.size(), budget,
                      CountingLess{&run.comparisons, &run.firstCompared});
    return run;
}

bool KeysAscending(const std::vector<SortEntry>& entries)
{
    return std::is_sorted(entries.begin(), entries.end(),
                          [](const SortEntry& a, const SortEntry& b) { return a.key < b.key; });
}

bool IsPermutation(std::vector<SortEntry> entries)
{
    std::sort(entries.begin(), entries.end(), [](const SortEntry& a, const SortEntry& b) { return a.id < b.id; });
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].id != i)
            return false;
    return true;
}
} // namespace

// On ordered input the first comparison shows which path a range of n entries takes: insertion sort compares
// entries 1 and 0, median of three the middle (n - 1) / 2 with the first, the ninther first + (n - 1) / 8 with
// the first.
TEST(RenderSortTest, SizeThresholdsPickThePath)
{
    struct Case
    {
        int n;
        int comparisons; // -1: not fixed
        std::pair<uint32_t, uint32_t> firstCompared;
    };
    const Case cases[] = {
        {0, 0, {~0u, ~0u}}, {1, 0, {~0u, ~0u}}, {2, 1, {1, 0}},   {31, 30, {1, 0}},
        {32, -1, {15, 0}},  {65, -1, {32, 0}},  {66, -1, {8, 0}}, {200, -1, {24, 0}},
    };
    for (const Case& c : cases)
    {
        std::vector<SortEntry> entries = Ascending(c.n);
        const SortRun run = Sort(entries, c.n);
        if (c.comparisons >= 0)
            EXPECT_EQ(c.comparisons, run.comparisons) << c.n;
        else
            EXPECT_GT(run.comparisons, c.n - 1) << c.n; // more than one insertion pass: a partition ran
        EXPECT_EQ(c.firstCompared, run.firstCompared) << c.n;
        EXPECT_TRUE(KeysAscending(entries)) << c.n;
        EXPECT_TRUE(IsPermutation(entries)) << c.n;
    }
}

TEST(RenderSortTest, ExhaustedBudgetHeapSortsLargeRangesAndInsertionSortsSmallOnes)
{
    // Budget 0 with 40 entries: straight to heap sort, whose first comparison is the sift-down of the last inner
    // node (19) against its only child (39), not entries 1 and 0.
    std::vector<SortEntry> heap = Ascending(40);
    const SortRun heapRun = Sort(heap, 0);
    EXPECT_EQ(std::make_pair(19u, 39u), heapRun.firstCompared);
    EXPECT_TRUE(KeysAscending(heap));
    EXPECT_TRUE(IsPermutation(heap));

    std::vector<SortEntry> small = Ascending(31);
    EXPECT_EQ(30, Sort(small, 0).comparisons);

    // Budget 1: one partition step, then the budget is 0 and the larger side (32+ entries) is heap-sorted.
    std::mt19937 random(7);
    std::vector<SortEntry> mixed = Ascending(500);
    std::shuffle(mixed.begin(), mixed.end(), random);
    Sort(mixed, 1);
    EXPECT_TRUE(KeysAscending(mixed));
    EXPECT_TRUE(IsPermutation(mixed));
}

TEST(RenderSortTest, RandomInputsGiveOrderedPermutationsAndMatchStdSortOnDistinctKeys)
{
    std::mt19937 random(1234);
    const int sizes[] = {2, 3, 17, 31, 32, 33, 64, 65, 66, 67, 100, 257, 1000, 4099};
    for (int n : sizes)
    {
        for (uint32_t keyRange : {2u, 16u, 0u}) // 0: distinct keys
        {
            std::vector<SortEntry> entries = Ascending(n);
            if (keyRange == 0)
                std::shuffle(entries.begin(), entries.end(), random);
            else
                for (SortEntry& entry : entries)
                    entry.key = random() % keyRange;
            std::vector<SortEntry> expected = entries;
            Sort(entries, n);
            ASSERT_TRUE(KeysAscending(entries)) << n << " range " << keyRange;
            ASSERT_TRUE(IsPermutation(entries)) << n << " range " << keyRange;
            if (keyRange == 0)
            {
                std::sort(expected.begin(), expected.end(),
                          [](const SortEntry& a, const SortEntry& b) { return a.key < b.key; });
                for (size_t i = 0; i < entries.size(); ++i)
                    ASSERT_EQ(expected[i].id, entries[i].id) << n;
            }
        }
    }
}

TEST(RenderSortTest, AdversarialShapesStaySortedWithinTheBudget)
{
    const int n = 5000;
    std::vector<std::vector<SortEntry>> shapes;
    shapes.push_back(Ascending(n));
    std::vector<SortEntry> descending = Ascending(n);
    std::reverse(descending.begin(), descending.end());
    shapes.push_back(descending);
    std::vector<SortEntry> equal = Ascending(n);
    for (SortEntry& entry : equal)
        entry.key = 7;
    shapes.push_back(equal);
    std::vector<SortEntry> organ = Ascending(n);
    for (int i = 0; i < n; ++i)
        organ[static_cast<size_t>(i)].key = static_cast<uint32_t>(i < n / 2 ? i : n - i);
    shapes.push_back(organ);
    for (std::vector<SortEntry>& shape : shapes)
    {
        const SortRun run = Sort(shape, n);
        EXPECT_TRUE(KeysAscending(shape));
        EXPECT_TRUE(IsPermutation(shape));
        // A quadratic path would need about n * n / 2 comparisons.
        EXPECT_LT(run.comparisons, n * 64);
    }
}

// A comparator that is no order at all (keys of NaN distances answer false both ways, a broken one anything)
// must still leave every entry inside the range, each once.
TEST(RenderSortTest, AnInconsistentComparatorStaysInsideTheRange)
{
    std::mt19937 random(7);
    for (int n : {0, 1, 2, 31, 32, 65, 66, 300, 2000})
    {
        for (int64_t budget : {int64_t(n), int64_t(0), int64_t(1)})
        {
            // Guards on both sides catch a write outside the range.
            std::vector<SortEntry> entries = Ascending(n + 2);
            entries.front() = {~0u, ~0u};
            entries.back() = {~1u, ~1u};
            auto coin = [&random](const SortEntry&, const SortEntry&) { return (random() & 1u) != 0; };
            SortRenderEntries(entries.data() + 1, entries.data() + 1 + n, budget, coin);
            EXPECT_EQ(~0u, entries.front().id) << n;
            EXPECT_EQ(~1u, entries.back().id) << n;
            std::vector<SortEntry> inside(entries.begin() + 1, entries.end() - 1);
            for (SortEntry& entry : inside)
                entry.id -= 1;
            EXPECT_TRUE(IsPermutation(inside)) << n << " budget " << budget;
        }
    }
}

namespace
{
struct KeyLess
{
    bool descending;
    bool operator()(const SortEntry& a, const SortEntry& b) const { return descending ? b.key < a.key : a.key < b.key; }
};
KeyLess MakeKeyLess(uint64_t context, uint64_t)
{
    return KeyLess{context != 0};
}
} // namespace

TEST(RenderSortTest, SortJobSortsOnAWorkerWithTheRecordsComparator)
{
    CreateWorkerJobQueue("Sort Jobs", "Sort Worker", 2);
    std::mt19937 random(99);
    std::vector<SortEntry> entries = Ascending(3000);
    std::shuffle(entries.begin(), entries.end(), random);
    JobFence fence;
    ScheduleRenderSortJob(fence, &RunRenderSortJob<SortEntry, KeyLess, &MakeKeyLess>, entries.data(),
                          entries.data() + entries.size(), static_cast<int64_t>(entries.size()), 1, 0, JobFence());
    SyncFence(fence);
    DestroyJobSystem();
    for (size_t i = 0; i < entries.size(); ++i)
        ASSERT_EQ(entries.size() - 1 - i, entries[i].key);
}
