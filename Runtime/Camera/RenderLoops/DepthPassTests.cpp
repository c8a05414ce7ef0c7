#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Camera/RenderLoops/DepthPass.h"
#include "Runtime/Camera/RenderLoops/RenderSort.h"

namespace
{
// At most one slice per 256 entries and never more than the workers; the last slice takes the rest.
TEST(DepthPassTest, SlicesFollowTheWorkersAndTheEntryCount)
{
    struct Row
    {
        int workers;
        int entries;
        std::vector<int> starts;
    };
    const Row rows[] = {
        {4, 300, {0, 150, 300}}, {2, 1000, {0, 500, 1000}},
        {4, 10, {0, 10}},        {8, 1001, {0, 250, 500, 750, 1001}},
        {1, 5000, {0, 5000}},    {0, 0, {0, 0}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.starts, SplitDepthPassSlices(row.workers, row.entries)) << row.workers << " " << row.entries;
}

// Each key decides only when the ones before it are equal; the sort priority runs high to low, all unsigned.
TEST(DepthPassTest, ReplacementEntriesOrderBySortingKeyDrawKeyThenPriorityDescending)
{
    struct Row
    {
        const char* name;
        ReplacementSortFields a, b;
        bool aFirst, bFirst;
    };
    const Row rows[] = {
        {"sorting key first", {1, 9, 0}, {2, 1, 9}, true, false},
        {"sorting key unsigned", {0x7FFFFFFFu, 0, 0}, {0x80000000u, 0, 0}, true, false},
        {"then draw key", {5, 1, 0}, {5, 2, 9}, true, false},
        {"draw key unsigned", {5, 0x7FFFFFFFFFFFFFFFull, 0}, {5, 0x8000000000000000ull, 0}, true, false},
        {"then priority, high first", {5, 3, 7}, {5, 3, 2}, true, false},
        {"priority unsigned", {5, 3, 0xFFFF}, {5, 3, 1}, true, false},
        {"all equal", {5, 3, 2}, {5, 3, 2}, false, false},
    };
    for (const Row& row : rows)
    {
        EXPECT_EQ(row.aFirst, ReplacementEntryLess(row.a, row.b)) << row.name;
        EXPECT_EQ(row.bFirst, ReplacementEntryLess(row.b, row.a)) << row.name;
    }
    // Through the loops' sort, past the insertion-sort size.
    std::vector<ReplacementSortFields> entries;
    for (uint32_t i = 0; i < 200; ++i)
        entries.push_back({i % 3, uint64_t(i % 5), uint16_t(i % 7)});
    SortRenderEntries(entries.data(), entries.data() + entries.size(), static_cast<int64_t>(entries.size()),
                      &ReplacementEntryLess);
    for (size_t i = 1; i < entries.size(); ++i)
        ASSERT_FALSE(ReplacementEntryLess(entries[i], entries[i - 1])) << i;
}
} // namespace
