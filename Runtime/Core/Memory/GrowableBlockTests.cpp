/*
 * Checks how requests advance through a page and when a new one is opened, judged by the block's
 * own fields and the page count of a PageAllocator local to each test.
 */
#include "Runtime/Core/Memory/GrowableBlock.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "Runtime/Core/Memory/PageAllocator.h"

namespace
{
TEST(GrowableBlock, RequestsAreRoundedToEightBytes)
{
    PageAllocator pages("GrowableBlockTest", kMemTest);
    GrowableBlock block(pages);
    struct Case
    {
        size_t size;
        uint32_t taken;
    };
    // The cases take 56 bytes in all, so one page serves them. The zero request comes after
    // others, so it gets the current position without moving it.
    const Case cases[] = {{1, 8}, {8, 8}, {9, 16}, {0, 0}, {23, 24}};
    for (const Case& test : cases)
    {
        const uint32_t before = block.used;
        char* p = static_cast<char*>(block.Allocate(test.size));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 8, 0u);
        EXPECT_EQ(block.used - before, test.taken) << test.size;
    }
    EXPECT_EQ(block.pageSize, GrowableBlock::kMinPageSize);
    EXPECT_EQ(pages.GetPageCount(), 1u);
}

TEST(GrowableBlock, LargeRequestOnAFullPageOpensAPageOfItsSize)
{
    PageAllocator pages("GrowableBlockTest", kMemTest);
    GrowableBlock block(pages);
    // 32760 and 8 bytes together fill the 32768-byte page exactly.
    char* first = static_cast<char*>(block.Allocate(GrowableBlock::kMinPageSize - 8));
    char* last = static_cast<char*>(block.Allocate(8));
    EXPECT_EQ(last, first + GrowableBlock::kMinPageSize - 8); // the page is used to its end
    EXPECT_EQ(pages.GetPageCount(), 1u);

    char* large = static_cast<char*>(block.Allocate(40000));
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(pages.GetPageCount(), 2u);
    EXPECT_EQ(block.pageSize, 40000u);
    EXPECT_EQ(block.used, 40000u);
    large[39999] = 1;

    // The next small request starts a page of the minimum size.
    ASSERT_NE(block.Allocate(1), nullptr);
    EXPECT_EQ(pages.GetPageCount(), 3u);
    EXPECT_EQ(block.pageSize, GrowableBlock::kMinPageSize);
}

TEST(GrowableBlock, RequestsBeyondAPageSizeAreRefused)
{
    PageAllocator pages("GrowableBlockTest", kMemTest);
    GrowableBlock block(pages);
    EXPECT_EQ(block.Allocate(SIZE_MAX), nullptr);
    // This value still fits 32 bits, but rounded up to a multiple of 8 it would not.
    EXPECT_EQ(block.Allocate(size_t{UINT32_MAX}), nullptr);
    EXPECT_EQ(pages.GetPageCount(), 0u);
}
} // namespace
