/*
 * Checks the in-memory block caches at their edges: growth and trimming when writing, short last
 * blocks and copies across blocks when reading. Writers are filled by locking and unlocking
 * blocks, then finished with the true byte count, which decides the length kept.
 */
#include <gtest/gtest.h>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Serialize/BlockMemoryCacheWriter.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/MemoryCacherReadBlocks.h"
#include "Testing/LogCapture.h"

TEST(MemoryCacheWriter, LockGrowsArrayAndCompleteWritingCutsItToSize)
{
    dynamic_array<uint8_t> data(kMemDefault);
    MemoryCacheWriter writer(data);
    uint8_t* start;
    uint8_t* end;
    writer.LockCacheBlock(0, &start, &end);
    EXPECT_EQ(256u, data.size());
    EXPECT_EQ(256, end - start);
    writer.UnlockCacheBlock(0);
    // The lock grew the array by a whole block; the size passed here cuts it to 10 bytes, and the
    // spare capacity goes too.
    EXPECT_TRUE(writer.CompleteWriting(10));
    EXPECT_EQ(10u, data.size());
    EXPECT_EQ(10u, data.capacity());
}

TEST(MemoryCacheReader, LastBlockEndsAtArrayLengthAndBlocksPastItAreNull)
{
    dynamic_array<uint8_t> data(kMemDefault);
    data.resize_initialized(300, 7);
    MemoryCacheReader reader(data);
    uint8_t* start;
    uint8_t* end;
    reader.LockCacheBlock(1, &start, &end);
    EXPECT_EQ(data.data() + 256, start);
    // Block 1 starts at 256, so 300 - 256 = 44 bytes remain.
    EXPECT_EQ(44, end - start);
    reader.UnlockCacheBlock(1);
    reader.LockCacheBlock(2, &start, &end);
    EXPECT_EQ(nullptr, start);
    // The lock counted the null block as well, so the reader's destructor needs this unlock.
    reader.UnlockCacheBlock(2);
}

TEST(BlockMemoryCacheWriter, CompleteWritingKeepsSizeOver256PlusOneBlocks)
{
    BlockMemoryCacheWriter writer(kMemDefault);
    uint8_t* start;
    uint8_t* end;
    // Locking block 4 first makes blocks 0 to 4 exist, five in all.
    writer.LockCacheBlock(4, &start, &end);
    writer.UnlockCacheBlock(4);
    EXPECT_EQ(5u, writer.GetBlockCount());
    EXPECT_TRUE(writer.CompleteWriting(512));
    // 512 / 256 + 1 = 3, so an exact multiple of the block size still keeps one extra block.
    EXPECT_EQ(3u, writer.GetBlockCount());
    EXPECT_EQ(512u, writer.GetFileLength());
}

TEST(MemoryCacherReadBlocks, ReadsBackBlocksAcrossBoundaries)
{
    BlockMemoryCacheWriter writer(kMemDefault);
    for (int b = 0; b < 2; ++b)
    {
        uint8_t* start;
        uint8_t* end;
        writer.LockCacheBlock(b, &start, &end);
        for (int i = 0; i < 256; ++i)
            start[i] = static_cast<uint8_t>(b * 256 + i);
        writer.UnlockCacheBlock(b);
    }
    ASSERT_TRUE(writer.CompleteWriting(300));

    MemoryCacherReadBlocks reader(writer.GetCacheBlocks(), 300, 256);
    uint8_t* start;
    uint8_t* end;
    reader.LockCacheBlock(1, &start, &end);
    EXPECT_EQ(44, end - start);

    uint8_t bytes[100];
    // Bytes 200 to 299 span both blocks: 56 come from block 0 and 44 from block 1.
    reader.DirectRead(bytes, 200, sizeof(bytes));
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(static_cast<uint8_t>(200 + i), bytes[i]);
    EXPECT_EQ(writer.GetCacheBlocks()[0], reader.GetAddressOfMemory());
}

TEST(CacheWriterBase, GetAddressOfMemoryUnsupportedReportsAndReturnsNull)
{
    BlockMemoryCacheWriter writer(kMemDefault);
    LogCapture log;
    EXPECT_EQ(nullptr, writer.GetAddressOfMemory());
    EXPECT_EQ(1u, log.CountOf("GetAddressOfMemory called on CacheWriterBase which does not support it"));
}
