/*
 * Drives the queue through its public calls: push, then peek, check the contents and pop, with
 * records numbered in sequence so that a lost, repeated or reordered one shows as a wrong value.
 * Two tests run both ends on one thread, to look at growth and at reuse of space. The last gives
 * the producer end its own thread while the test thread consumes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

#include "Runtime/Loading/IntegrationQueue.h"

namespace
{
struct Record24
{
    uint64_t a;
    uint64_t b;
    int32_t value;
    int32_t pad;
};
static_assert(sizeof(Record24) == 24);

TEST(IntegrationQueueTest, RecordsComeOutInOrderAcrossGrowingBlocks)
{
    IntegrationQueue queue(32, kMemTest);
    EXPECT_TRUE(queue.IsEmpty());
    for (int32_t i = 0; i < 1000; ++i)
    {
        const Record24 record{uint64_t(i), uint64_t(i) * 3, i, 0};
        // Pushing all 1000 before the first pop means 24000 bytes are held at once, so the 32-byte
        // first block must be followed by larger ones.
        ASSERT_TRUE(queue.Push(&record, sizeof(record)));
    }
    // Blocks double: 32 + 32 + 64 + ... holds far more than 1000 records in few blocks.
    EXPECT_GE(queue.GetTotalCapacity(), 24000);
    EXPECT_LT(queue.GetTotalCapacity(), 4 * 24000);
    for (int32_t i = 0; i < 1000; ++i)
    {
        const void* peeked = queue.Peek(sizeof(Record24));
        ASSERT_NE(nullptr, peeked) << i;
        const Record24& record = *static_cast<const Record24*>(peeked);
        EXPECT_EQ(i, record.value);
        EXPECT_EQ(uint64_t(i) * 3, record.b);
        queue.Pop(sizeof(Record24));
    }
    EXPECT_TRUE(queue.IsEmpty());
    EXPECT_EQ(nullptr, queue.Peek(sizeof(Record24)));
}

TEST(IntegrationQueueTest, InterleavedPushAndPopReuseTheRing)
{
    // Each round holds at most 12 bytes, yet 5000 rounds pass 60000 bytes through, over 14 times
    // the 4096-byte block, so positions must wrap many times.
    IntegrationQueue queue(4096, kMemTest);
    int32_t next = 0;
    int32_t expected = 0;
    for (int round = 0; round < 5000; ++round)
    {
        for (int i = 0; i < 3; ++i, ++next)
            ASSERT_TRUE(queue.Push(&next, sizeof(next)));
        for (int i = 0; i < 3; ++i, ++expected)
        {
            const void* peeked = queue.Peek(sizeof(int32_t));
            ASSERT_NE(nullptr, peeked);
            ASSERT_EQ(expected, *static_cast<const int32_t*>(peeked));
            queue.Pop(sizeof(int32_t));
        }
    }
    EXPECT_EQ(4096, queue.GetTotalCapacity()); // never full, so never grown
}

TEST(IntegrationQueueTest, OneProducerAndOneConsumerThread)
{
    IntegrationQueue queue(64, kMemTest);
    constexpr int32_t kCount = 200000;
    std::thread producer(
        [&queue]
        {
            for (int32_t i = 0; i < kCount; ++i)
            {
                const Record24 record{0, 0, i, 0};
                queue.Push(&record, sizeof(record));
            }
        });
    int32_t expected = 0;
    bool inOrder = true;
    while (expected < kCount)
    {
        const void* peeked = queue.Peek(sizeof(Record24));
        if (peeked == nullptr)
        {
            // Null here means only that the producer has nothing ready yet; the end is known by
            // counting records.
            std::this_thread::yield();
            continue;
        }
        // The result is gathered in a flag because a failing ASSERT would return while the
        // producer is still joinable, and destroying a joinable std::thread terminates the
        // process.
        inOrder = inOrder && static_cast<const Record24*>(peeked)->value == expected;
        queue.Pop(sizeof(Record24));
        ++expected;
    }
    producer.join();
    EXPECT_TRUE(inOrder);
    EXPECT_TRUE(queue.IsEmpty());
}
} // namespace
