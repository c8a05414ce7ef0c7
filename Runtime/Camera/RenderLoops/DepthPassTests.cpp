#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Camera/RenderLoops/DepthPass.h"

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
} // namespace
