#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Core/Jobs/JobBlockRanges.h"
#include "Runtime/Core/Jobs/JobSystem.h"

namespace
{
struct BlockCountCase
{
    size_t items;
    size_t minimum;
    int workers;
    int expected;
};

TEST(JobBlockRanges, CalculateJobBlockCountFollowsTheLimits)
{
    const BlockCountCase cases[] = {
        {1000, 10, 3, 8},  // 2 * 3 + 2
        {1000, 10, 7, 16}, // capped at 16
        {1000, 10, 0, 1},  // no workers
        {25, 10, 7, 3},    // ceil(25 / 10)
        {20, 10, 7, 2},    // exact division
        {1, 10, 3, 1},     // fewer items than the minimum
        {0, 10, 3, 0},     // nothing to split
        {1000, 0, 3, 0},   // a minimum of 0 makes no blocks
        {1000, 1, 1, 4},   // 2 * 1 + 2
        {100000, 1, 128, 16},
    };
    for (const BlockCountCase& c : cases)
        EXPECT_EQ(CalculateJobBlockCount(c.items, c.minimum, c.workers), c.expected)
            << c.items << " items, minimum " << c.minimum << ", " << c.workers << " workers";
}

TEST(JobBlockRanges, CalculateJobBlockCountWithoutGlobalQueueGivesOneBlock)
{
    ASSERT_FALSE(HasJobQueue());
    EXPECT_EQ(CalculateJobBlockCount(1000, 10), 1);
}

struct RangeCase
{
    size_t items;
    int blocks;
    std::vector<uint64_t> counts;
};

TEST(JobBlockRanges, ConfigureJobBlockRangesSplitsIntoContiguousBlocks)
{
    const RangeCase cases[] = {
        {10, 4, {3, 3, 3, 1}}, {9, 4, {3, 3, 3}}, {8, 4, {2, 2, 2, 2}}, {5, 16, {1, 1, 1, 1, 1}},
        {7, 1, {7}},           {0, 4, {}},        {10, 0, {}},          {17, 3, {6, 6, 5}},
    };
    for (const RangeCase& c : cases)
    {
        JobBlockRange blocks[kMaxJobBlockCount] = {};
        int made = ConfigureJobBlockRanges(blocks, c.items, c.blocks);
        ASSERT_EQ(made, static_cast<int>(c.counts.size())) << c.items << " items in " << c.blocks << " blocks";
        uint64_t next = 0;
        for (int i = 0; i < made; ++i)
        {
            EXPECT_EQ(blocks[i].startIndex, next);
            EXPECT_EQ(blocks[i].count, c.counts[i]);
            EXPECT_EQ(blocks[i].totalBlocks, static_cast<uint64_t>(made));
            next += blocks[i].count;
        }
        EXPECT_EQ(next, made == 0 ? 0 : c.items);
    }
}

TEST(JobBlockRanges, SplitRangeIntoJobBlocksUsesTheGlobalWorkerCount)
{
    CreateWorkerJobQueue("Test Jobs", "Worker Thread", 3);
    JobBlockRange blocks[kMaxJobBlockCount];
    int made = SplitRangeIntoJobBlocks(blocks, 1000, 10);
    DestroyJobSystem();

    ASSERT_EQ(made, 8);
    for (int i = 0; i < made; ++i)
    {
        EXPECT_EQ(blocks[i].startIndex, static_cast<uint64_t>(i) * 125);
        EXPECT_EQ(blocks[i].count, 125u);
    }
}
} // namespace
