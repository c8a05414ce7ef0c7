/*
 * Exercises BlockRecords with made-up addresses, which the set hashes and compares but does not
 * read. One test drives growth, removal and slot reuse; the other covers a set that has no tables
 * yet.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "Runtime/Core/Memory/BlockRecords.h"

namespace
{
const void* Address(uintptr_t i)
{
    // Steps of 16 give every index a distinct key once the hash drops the low four bits.
    return reinterpret_cast<const void*>(0x7F0000000000u + i * 16);
}

TEST(BlockRecords, GrowsAndForgetsAcrossManyAddresses)
{
    // Averages 1250 addresses per shard, well beyond the initial 256 slots, so rebuilds must
    // happen.
    constexpr uintptr_t kCount = 20000;
    BlockRecords records;
    for (uintptr_t i = 0; i < kCount; ++i)
        ASSERT_TRUE(records.Insert(Address(i)));
    for (uintptr_t i = 0; i < kCount; i += 2)
        ASSERT_TRUE(records.Remove(Address(i)));
    for (uintptr_t i = 0; i < kCount; ++i)
        ASSERT_EQ(records.Contains(Address(i)), i % 2 == 1) << i;
    EXPECT_FALSE(records.Contains(Address(kCount)));
    EXPECT_FALSE(records.Remove(Address(0)));

    // Removed slots are reused and dropped on rebuilds without losing live addresses.
    for (int pass = 0; pass < 3; ++pass)
    {
        // Uses addresses above the first range, so the odd ones recorded earlier stay live
        // throughout.
        for (uintptr_t i = 0; i < kCount; i += 2)
            ASSERT_TRUE(records.Insert(Address(kCount + i)));
        for (uintptr_t i = 0; i < kCount; i += 2)
            ASSERT_TRUE(records.Remove(Address(kCount + i)));
    }
    for (uintptr_t i = 1; i < kCount; i += 2)
        ASSERT_TRUE(records.Contains(Address(i))) << i;
}

TEST(BlockRecords, EmptyRecordsContainNothing)
{
    BlockRecords records;
    EXPECT_FALSE(records.Contains(Address(1)));
    EXPECT_FALSE(records.Remove(Address(1)));
    EXPECT_FALSE(records.Contains(nullptr));
}
} // namespace
