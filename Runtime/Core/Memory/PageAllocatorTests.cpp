/*
 * Tests the page allocator against the real memory manager: alignment and origin of pages, the
 * limit of the page table, the append buffer, and pages taken from several threads. Each test
 * builds its own allocator on the test label, whose destructor frees whatever pages are left. The
 * tests of a full table first fill it with small pages, then capture the log to check the error
 * reports.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <thread>
#include <vector>

#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Memory/PageAllocator.h"
#include "Testing/LogCapture.h"

namespace
{
TEST(PageAllocator, PagesAreAlignedFromTheLabelAndReleasedTogether)
{
    BaseAllocator* labelAllocator = GetMemoryManager().GetAllocator(kMemTest);
    // The label may already hold other blocks, so the later counts are compared with this one.
    uint32_t before = labelAllocator->GetNumberOfAllocations();
    PageAllocator pages("ALLOC_TEST_PAGES", kMemTest);
    for (size_t size : {100u, 0x8000u, 70000u})
    {
        void* page = pages.AllocatePage(size);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(page) % 128, 0u);
        EXPECT_TRUE(labelAllocator->Contains(page));
    }
    EXPECT_EQ(pages.GetPageCount(), 3u);
    EXPECT_EQ(labelAllocator->GetNumberOfAllocations(), before + 3);
    pages.ReleaseAll();
    EXPECT_EQ(pages.GetPageCount(), 0u);
    EXPECT_EQ(labelAllocator->GetNumberOfAllocations(), before);
}

TEST(PageAllocator, RequestBeyondTheTableFailsUntilReleased)
{
    PageAllocator pages("RenderNodeQueue", kMemTest);
    // The limit counts pages, not bytes, so 8192 requests of 16 bytes fill the table with only 128
    // KB asked for.
    for (uint32_t i = 0; i < PageAllocator::kMaxPages; ++i)
        ASSERT_NE(pages.AllocatePage(16), nullptr) << i;

    LogCapture capture;
    EXPECT_EQ(pages.AllocatePage(16), nullptr);
    // The second failure shows that a failed request does not move the count, which must still
    // equal kMaxPages below.
    EXPECT_EQ(pages.AllocatePage(16), nullptr);
    auto messages = capture.Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].text, "RenderNodeQueue Page Allocator out of memory. Maximum allowed memory: 256.0 MB");
    EXPECT_EQ(messages[0].line, 28);
    EXPECT_EQ(messages[0].mode, 0x11);
    EXPECT_EQ(pages.GetPageCount(), PageAllocator::kMaxPages);

    pages.ReleaseAll();
    // The release set the count back to zero, so this page takes index 0 and the count becomes 1.
    EXPECT_NE(pages.AllocatePage(16), nullptr);
    EXPECT_EQ(pages.GetPageCount(), 1u);
}

TEST(PageAllocator, BufferStartsOnAFirstPageAndBeginsLargerOnes)
{
    PageAllocator pages("ALLOC_TEST_PAGES", kMemTest);
    PageAllocatorBuffer buffer;
    buffer.Init(pages);
    ASSERT_NE(buffer.data, nullptr);
    EXPECT_EQ(buffer.allocator, &pages);
    EXPECT_EQ(buffer.used, 0u);
    EXPECT_EQ(buffer.capacity, 0x8000u);
    char* firstPage = buffer.data;
    // Writes the last byte of the 0x8000 byte page; it is read back at the end to show that the
    // second page left the first intact.
    firstPage[0x7FFF] = 1;

    // A nonzero value, so that the reset by BeginBlock can be seen.
    buffer.used = 100;
    PageAllocator::BeginBlock(buffer, 100000);
    EXPECT_NE(buffer.data, firstPage);
    EXPECT_EQ(buffer.used, 0u);
    EXPECT_EQ(buffer.capacity, 100000u);
    buffer.data[99999] = 1;
    // The earlier page stays until the allocator releases its pages.
    EXPECT_EQ(pages.GetPageCount(), 2u);
    EXPECT_EQ(firstPage[0x7FFF], 1);
}

TEST(PageAllocator, BufferOnAFullAllocatorHasNoRoom)
{
    PageAllocator pages("ALLOC_TEST_PAGES", kMemTest);
    for (uint32_t i = 0; i < PageAllocator::kMaxPages; ++i)
        ASSERT_NE(pages.AllocatePage(16), nullptr);
    LogCapture capture;
    PageAllocatorBuffer buffer;
    buffer.Init(pages);
    EXPECT_EQ(buffer.data, nullptr);
    EXPECT_EQ(buffer.capacity, 0u);
    // Init asks for one page, so exactly one report is expected.
    EXPECT_EQ(capture.Count(), 1u);
}

class PageAllocatorThreads : public testing::TestWithParam<int>
{
};

TEST_P(PageAllocatorThreads, PagesTakenAtOnceAreDistinctAndAllCounted)
{
    const int threadCount = GetParam();
    constexpr int kPagesPerThread = 200;
    PageAllocator pages("ALLOC_TEST_PAGES", kMemTest);
    // Sized before the threads start: each thread appends only to its own inner list, so the lists
    // need no lock.
    std::vector<std::vector<void*>> taken(static_cast<size_t>(threadCount));
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t)
    {
        // The index is captured by value because t changes as the loop goes on.
        threads.emplace_back(
            [&, t]
            {
                for (int i = 0; i < kPagesPerThread; ++i)
                    taken[static_cast<size_t>(t)].push_back(pages.AllocatePage(64));
            });
    }
    // Joined before the lists are read and before the allocator's destructor releases the pages.
    for (std::thread& thread : threads)
        thread.join();
    std::vector<void*> all;
    for (const auto& list : taken)
        all.insert(all.end(), list.begin(), list.end());
    std::sort(all.begin(), all.end());
    // Sorting puts equal pointers side by side, so a page handed out twice would show up here as a
    // neighbouring pair.
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
    EXPECT_EQ(std::count(all.begin(), all.end(), nullptr), 0);
    // With 8 threads this is 1600 pages, below the limit of 8192, so no request may fail.
    EXPECT_EQ(pages.GetPageCount(), static_cast<uint32_t>(threadCount * kPagesPerThread));
}

INSTANTIATE_TEST_SUITE_P(Workers, PageAllocatorThreads, testing::Values(1, 8));
} // namespace
