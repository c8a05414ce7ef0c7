#include "Runtime/Core/Containers/GrowingBlockArray.h"

#include <vector>

#include <gtest/gtest.h>

// Values across several blocks (the first holds 1024, each further one twice its predecessor) come back in
// order, single or in runs that cross a block's end.
TEST(GrowingBlockArray, FlattensEveryValueInOrder)
{
    GrowingBlockArray array(kMemTest);
    EXPECT_EQ(nullptr, array.Flatten());
    std::vector<uint32_t> expected;
    std::vector<uint32_t> run(1500);
    for (uint32_t i = 0; i < 1500; ++i)
        run[i] = 7000000 + i;
    for (uint32_t i = 0; i < 1000; ++i)
    {
        array.Append(i);
        expected.push_back(i);
    }
    for (int k = 0; k < 3; ++k)
    {
        array.Append(run.data(), run.size());
        expected.insert(expected.end(), run.begin(), run.end());
    }
    ASSERT_EQ(expected.size(), array.Size());
    const uint32_t* flat = array.Flatten();
    EXPECT_EQ(expected, std::vector<uint32_t>(flat, flat + array.Size()));

    array.Clear();
    EXPECT_EQ(0u, array.Size());
    EXPECT_EQ(nullptr, array.Flatten());
    array.Append(5);
    EXPECT_EQ(5u, array.Flatten()[0]);
}
