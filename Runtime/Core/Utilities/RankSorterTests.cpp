#include "Runtime/Core/Utilities/RankSorter.h"

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include <gtest/gtest.h>

TEST(RankSorter, OrdersLikeAStableSortForUnsignedAndSignedKeys)
{
    std::mt19937 random(7);
    for (const bool isSigned : {false, true})
    {
        for (const uint32_t count : {1u, 2u, 17u, 1000u})
        {
            std::vector<uint32_t> keys(count);
            for (uint32_t& key : keys)
                key = random() % 4 == 0 ? random() : (random() % 5) * 0x01010101u;
            RankSorter sorter;
            const uint32_t* order = sorter.Sort(keys.data(), count, isSigned);
            std::vector<uint32_t> expected(count);
            std::iota(expected.begin(), expected.end(), 0u);
            std::stable_sort(expected.begin(), expected.end(),
                             [&](uint32_t a, uint32_t b)
                             { return isSigned ? int32_t(keys[a]) < int32_t(keys[b]) : keys[a] < keys[b]; });
            EXPECT_EQ(expected, std::vector<uint32_t>(order, order + count)) << isSigned << " " << count;
        }
    }
}

// Each sort starts from the order the previous one left: sorting by the minor key, then the major key,
// orders by both.
TEST(RankSorter, SuccessiveSortsOrderByEveryKey)
{
    const uint32_t minor[] = {3, 1, 2, 1, 3, 0};
    const uint32_t major[] = {1, 0, 1, 0, 0, 1};
    RankSorter sorter;
    sorter.Sort(minor, 6, false);
    const uint32_t* order = sorter.Sort(major, 6, false);
    EXPECT_EQ((std::vector<uint32_t>{1, 3, 4, 5, 2, 0}), std::vector<uint32_t>(order, order + 6));
    // Keys already in order leave the order as it was.
    const uint32_t constant[] = {9, 9, 9, 9, 9, 9};
    order = sorter.Sort(constant, 6, false);
    EXPECT_EQ((std::vector<uint32_t>{1, 3, 4, 5, 2, 0}), std::vector<uint32_t>(order, order + 6));
    // Another count starts from the positions in order.
    const int32_t signedKeys[] = {5, -2, 0};
    order = sorter.Sort(signedKeys, 3);
    EXPECT_EQ((std::vector<uint32_t>{1, 2, 0}), std::vector<uint32_t>(order, order + 3));
}
