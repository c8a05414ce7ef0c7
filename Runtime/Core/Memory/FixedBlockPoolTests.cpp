/*
 * Checks the pool through its public calls: the sizes derived at construction, the order in which
 * blocks come out, and when chunks are added or released. The chunk count is the main witness,
 * since it shows whether a request was served from the free list or needed new memory. The last
 * test hands its pool to the registry instead of destroying it itself.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "Runtime/Core/Init/InitCleanup.h"
#include "Runtime/Core/Memory/FixedBlockPool.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Memory/MemoryPoolRegistry.h"
#include "Testing/LogCapture.h"

TEST(FixedBlockPool, SizesFromConstruction)
{
    struct Case
    {
        uint32_t blockSize;
        uint32_t allocationSize;
        uint32_t expectedBlockSize;
        uint32_t expectedChunkSize;
        int32_t expectedBlocksPerChunk;
    };
    // Both roundings show here: a 4-byte block becomes 8, and 30000 bytes become 32768, or 512
    // blocks of 64. Division drops the remainder, so 4096 / 24 gives 170 blocks with 16 bytes left
    // over.
    const Case cases[] = {
        {4, 4096, 8, 4096, 512},   {64, 30000, 64, 32768, 512}, {64, 32768, 64, 32768, 512},
        {32, 4097, 32, 8192, 256}, {24, 1, 24, 4096, 170},      {5000, 8000, 5000, 8192, 1},
    };
    for (const Case& c : cases)
    {
        FixedBlockPool pool("test", c.blockSize, c.allocationSize, kMemPoolAlloc);
        EXPECT_EQ(pool.GetBlockSize(), c.expectedBlockSize) << c.blockSize << "/" << c.allocationSize;
        EXPECT_EQ(pool.GetChunkSize(), c.expectedChunkSize) << c.blockSize << "/" << c.allocationSize;
        EXPECT_EQ(pool.GetBlocksPerChunk(), c.expectedBlocksPerChunk) << c.blockSize << "/" << c.allocationSize;
        // Construction takes no chunk; the first one comes with the first Allocate.
        EXPECT_EQ(pool.GetChunkCount(), 0u);
    }
}

TEST(FixedBlockPool, BlocksOfAChunkAreDistinctAndTheNextAllocationAddsAChunk)
{
    // 32768 / 64 gives 512 blocks, so the loop below drains exactly one chunk.
    FixedBlockPool pool("test", 64, 32768, kMemPoolAlloc);
    std::set<uintptr_t> blocks;
    char* previous = nullptr;
    for (int i = 0; i < 512; ++i)
    {
        char* block = static_cast<char*>(pool.Allocate());
        ASSERT_NE(block, nullptr);
        // A fresh chunk hands its blocks out in address order.
        if (previous != nullptr)
        {
            EXPECT_EQ(block, previous + 64);
        }
        previous = block;
        // Blocks are usable through their whole size.
        std::memset(block, i & 0xff, 64);
        blocks.insert(reinterpret_cast<uintptr_t>(block));
    }
    EXPECT_EQ(blocks.size(), 512u);
    EXPECT_EQ(pool.GetChunkCount(), 1u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(*blocks.begin()) % 16, 0u);

    void* overflow = pool.Allocate(64);
    ASSERT_NE(overflow, nullptr);
    EXPECT_EQ(pool.GetChunkCount(), 2u);
    EXPECT_EQ(blocks.count(reinterpret_cast<uintptr_t>(overflow)), 0u);
}

TEST(FixedBlockPool, FreedBlocksAreHandedOutNextLastInFirstOut)
{
    FixedBlockPool pool("test", 32, 4096, kMemPoolAlloc);
    void* a = pool.Allocate();
    void* b = pool.Allocate();
    void* c = pool.Allocate();
    // Freeing a and then c leaves the list as c, a, then the untouched fourth block, which is what
    // the third Allocate below returns.
    pool.Deallocate(a);
    pool.Deallocate(c);
    pool.Deallocate(nullptr);
    EXPECT_EQ(pool.Allocate(), c);
    EXPECT_EQ(pool.Allocate(), a);
    EXPECT_NE(pool.Allocate(), b);
    EXPECT_EQ(pool.GetChunkCount(), 1u);
}

TEST(FixedBlockPool, OddBlockSizesKeepTheirLinks)
{
    // 12-byte blocks put links at addresses that are not pointer-aligned.
    FixedBlockPool pool("test", 12, 4096, kMemPoolAlloc);
    std::vector<void*> blocks;
    // 4096 / 12 gives 341 blocks per chunk, so 682 requests fill two chunks.
    for (int i = 0; i < 2 * pool.GetBlocksPerChunk(); ++i)
        blocks.push_back(pool.Allocate());
    for (void* block : blocks)
        pool.Deallocate(block);
    std::set<void*> again;
    for (size_t i = 0; i < blocks.size(); ++i)
        again.insert(pool.Allocate());
    // Equal sets mean all 682 blocks came back once each; a damaged link would lose or repeat
    // some.
    EXPECT_EQ(again, std::set<void*>(blocks.begin(), blocks.end()));
    EXPECT_EQ(pool.GetChunkCount(), 2u);
}

TEST(FixedBlockPool, RequestLargerThanTheBlockIsReportedAndRefused)
{
    FixedBlockPool pool("test", 64, 4096, kMemPoolAlloc);
    LogCapture capture;
    EXPECT_EQ(pool.Allocate(100), nullptr);
    ASSERT_EQ(capture.Count(), 1u);
    const LogCapture::Message message = capture.Messages()[0];
    EXPECT_EQ(message.text, "requested larger amount than block size! requested: 100, blocksize: 64");
    EXPECT_EQ(message.mode, 1);
    // The size check comes before AddChunk, so a refused request takes no chunk.
    EXPECT_EQ(pool.GetChunkCount(), 0u);
}

TEST(FixedBlockPool, ReleaseAllChunksStartsOver)
{
    FixedBlockPool pool("test", 64, 4096, kMemPoolAlloc);
    // A chunk holds 4096 / 64 = 64 blocks, so the 65th request adds the second.
    for (int i = 0; i < 100; ++i)
        ASSERT_NE(pool.Allocate(), nullptr);
    EXPECT_EQ(pool.GetChunkCount(), 2u);
    pool.ReleaseAllChunks();
    EXPECT_EQ(pool.GetChunkCount(), 0u);
    EXPECT_NE(pool.Allocate(), nullptr);
    EXPECT_EQ(pool.GetChunkCount(), 1u);
}

TEST(FixedBlockPool, RegisteredPoolIsReleasedAtShutdown)
{
    // The registry exists once the init callbacks have run; a second run only runs entries
    // that are still pending.
    RunInitCallbacks();
    // The registry owns the pool from here on and releases it in the cleanup callbacks.
    FixedBlockPool* pool = VANTO_NEW(FixedBlockPool, kMemPoolAlloc)("mempoolalloc", 48, 32768, kMemPoolAlloc);
    RegisterMemoryPool(pool);
    EXPECT_NE(pool->Allocate(), nullptr);
}
