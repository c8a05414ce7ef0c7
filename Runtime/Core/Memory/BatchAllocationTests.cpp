/*
 * Checks the layout that BatchAllocation computes and the addresses it writes, for independent
 * arrays and for an array owned by a field of another. The blocks come from the labelled heap and
 * go back with the label they were committed under.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "Runtime/Core/Memory/BatchAllocation.h"
#include "Runtime/Core/Memory/MemoryManager.h"

namespace
{
TEST(BatchAllocation, LaysArraysOutWithTheirAlignments)
{
    uint8_t* bytes = nullptr;
    double* doubles = nullptr;
    uint32_t* words = nullptr;

    BatchAllocation batch;
    batch.Add(&bytes, 3);
    batch.Add(&doubles, 2, 64);
    batch.Add(&words, 5);
    EXPECT_EQ(batch.GetAlignment(), 64u);
    // The 3 bytes are padded to 64, the doubles end at 80, which already suits the words, and
    // those end at 100.
    EXPECT_EQ(batch.GetTotalSize(), 64u + 16u + 20u);

    void* block = batch.Commit(kMemTransform);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(bytes, block);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(doubles), static_cast<uint8_t*>(block) + 64);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(words), static_cast<uint8_t*>(block) + 80);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 64, 0u);
    FreeWithLabel(block, kMemTransform);
}

TEST(BatchAllocation, ChildAddressIsWrittenIntoItsParentArray)
{
    struct Node
    {
        int value;
        float* samples;
    };
    Node* nodes = nullptr;

    BatchAllocation batch;
    int parent = batch.Add(&nodes, 1);
    batch.Add(offsetof(Node, samples), parent, sizeof(float), 4, alignof(float));
    void* block = batch.Commit(kMemDefault);
    ASSERT_NE(block, nullptr);
    // Stops the test here if the parent pointer is wrong, since the next check reads through it.
    ASSERT_EQ(static_cast<void*>(nodes), block);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(nodes->samples), static_cast<uint8_t*>(block) + sizeof(Node));
    FreeWithLabel(block, kMemDefault);
}
} // namespace
