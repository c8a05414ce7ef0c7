/*
 * Covers the pair's operations one at a time on a single thread, then races them. The
 * single-threaded cases check both halves after each step, including refused operations, which
 * must leave the pair as it was. The races count outcomes: one winner per round when several
 * threads take the same value, and one final place per node when prepends compete with the
 * exchange that closes the list.
 */
#include "Runtime/Core/Threads/AtomicTaggedPointer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
// The link is a void* so that its address can be passed as the `oldPointer` argument of
// CompareExchangePointer.
struct ListNode
{
    void* next = nullptr;
    int id = 0;
};

// Compares the joint snapshot with the two separate half loads. The pair is taken by non-const
// reference because Load performs a swap.
void ExpectHolds(AtomicTaggedPointer& pair, void* pointer, uint64_t tag)
{
    AtomicTaggedPointer::Value value = pair.Load();
    EXPECT_EQ(value.pointer, pointer);
    EXPECT_EQ(value.tag, tag);
    EXPECT_EQ(pair.LoadPointer(), pointer);
    EXPECT_EQ(pair.LoadTag(), tag);
}

TEST(AtomicTaggedPointer, StoreLoadAndClear)
{
    ListNode node;
    AtomicTaggedPointer pair;
    ExpectHolds(pair, nullptr, 0);
    // The tag needs more than 32 bits: cut to 32 it would read back as 0x34567890 and fail.
    pair.Store(&node, 0x1234567890ull);
    ExpectHolds(pair, &node, 0x1234567890ull);
    pair.Clear();
    ExpectHolds(pair, nullptr, 0);
}

TEST(AtomicTaggedPointer, ExchangeWithTagTakesThePointer)
{
    ListNode node;
    AtomicTaggedPointer pair;
    pair.Store(&node, 5);
    // This exchange does not compare the old tag; it replaces whatever is there, so the second
    // call finds the null left by the first.
    EXPECT_EQ(pair.ExchangeWithTag(7), &node);
    ExpectHolds(pair, nullptr, 7);
    EXPECT_EQ(pair.ExchangeWithTag(9), nullptr);
    ExpectHolds(pair, nullptr, 9);
}

TEST(AtomicTaggedPointer, CompareExchangePointerOnlyUnderTheExpectedTag)
{
    ListNode first, second;
    AtomicTaggedPointer pair;
    pair.Store(&first, 3);

    void* old = nullptr;
    EXPECT_TRUE(pair.CompareExchangePointer(&second, &old, 3));
    EXPECT_EQ(old, &first);
    ExpectHolds(pair, &second, 3);

    // Reset so that the null check below proves a refused call writes nothing through
    // `oldPointer`.
    old = nullptr;
    EXPECT_FALSE(pair.CompareExchangePointer(&first, &old, 4));
    EXPECT_EQ(old, nullptr);
    ExpectHolds(pair, &second, 3);
}

TEST(AtomicTaggedPointer, TakeIfUnchangedNeedsPointerAndTagBoth)
{
    ListNode node, other;
    AtomicTaggedPointer pair;
    pair.Store(&node, 10);

    // One half is wrong in each of these two calls, so a comparison that ignored either half would
    // be caught.
    EXPECT_EQ(pair.TakeIfUnchanged(&other, 10), nullptr);
    EXPECT_EQ(pair.TakeIfUnchanged(&node, 11), nullptr);
    ExpectHolds(pair, &node, 10);

    EXPECT_EQ(pair.TakeIfUnchanged(&node, 10), &node);
    ExpectHolds(pair, nullptr, 11);
}

// The same pointer back in place after a take and a put-back between a reader's load and
// its swap: the tag moved on, so the reader's swap fails and it has to load again.
TEST(AtomicTaggedPointer, PointerPutBackMeanwhileMakesTheStaleTakeFail)
{
    ListNode node;
    AtomicTaggedPointer pair;
    pair.Store(&node, 20);

    AtomicTaggedPointer::Value seen = pair.Load();

    ASSERT_EQ(pair.TakeIfUnchanged(&node, 20), &node);
    void* old = nullptr;
    // The take raised the tag from 20 to 21, so the put-back has to name 21.
    ASSERT_TRUE(pair.CompareExchangePointer(&node, &old, 21));
    // Confirms that the pointer alone looks unchanged, leaving the tag as the sole reason for the
    // refusal that follows.
    ASSERT_EQ(pair.LoadPointer(), seen.pointer);

    EXPECT_EQ(pair.TakeIfUnchanged(seen.pointer, seen.tag), nullptr);
    ExpectHolds(pair, &node, 21);

    seen = pair.Load();
    EXPECT_EQ(pair.TakeIfUnchanged(seen.pointer, seen.tag), &node);
    ExpectHolds(pair, nullptr, 22);
}

TEST(AtomicTaggedPointer, ExactlyOneOfManyTakersWins)
{
    constexpr int kThreads = 4;
    constexpr int kRounds = 500;
    ListNode node;
    AtomicTaggedPointer pair;
    std::atomic<int> round{-1};
    std::atomic<int> arrived{0};
    std::vector<int> winners(kRounds, 0);
    std::atomic<int> wins{0};

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(
            [&]
            {
                for (int r = 0; r < kRounds; ++r)
                {
                    while (round.load() < r)
                        std::this_thread::yield();
                    // Round r uses tag 2r and its winner leaves {null, 2r + 1}, so the other
                    // takers of that round fail on both halves.
                    if (pair.TakeIfUnchanged(&node, 2 * r) != nullptr)
                        ++wins;
                    // Counted after the attempt, so the main thread does not store the next
                    // round's value while a taker is still busy with this one.
                    ++arrived;
                }
            });
    for (int r = 0; r < kRounds; ++r)
    {
        pair.Store(&node, 2 * r);
        // Read before the round opens; a fast winner could otherwise be included in the starting
        // value and go uncounted.
        int before = wins.load();
        round.store(r);
        // The arrival count is never reset: it must reach 4 after round 0, 8 after round 1.
        while (arrived.load() < kThreads * (r + 1))
            std::this_thread::yield();
        winners[r] = wins.load() - before;
    }
    for (std::thread& thread : threads)
        thread.join();

    for (int r = 0; r < kRounds; ++r)
        ASSERT_EQ(winners[r], 1) << "round " << r;
}

// Threads prepend nodes to a list held in the pointer while the tag is 1 (the old head
// going into each node's link), and one thread closes the list by moving to tag 2.
// Every node ends either in the closed list or back with its thread, never both.
TEST(AtomicTaggedPointer, PrependsRacingAClosingExchangeLoseNoNode)
{
    constexpr int kThreads = 4;
    constexpr int kNodesPerThread = 20000;
    constexpr int kTotal = kThreads * kNodesPerThread;
    std::vector<ListNode> nodes(kTotal);
    for (int i = 0; i < kTotal; ++i)
        nodes[i].id = i;

    AtomicTaggedPointer pair;
    pair.Store(nullptr, 1);
    std::vector<int> seen(kTotal, 0);
    std::atomic<int> started{0};

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(
            [&, t]
            {
                ++started;
                for (int i = t * kNodesPerThread; i < (t + 1) * kNodesPerThread; ++i)
                    if (!pair.CompareExchangePointer(&nodes[i], &nodes[i].next, 1))
                        ++seen[i]; // refused: still ours
            });
    // Waits until the threads run and at least one node is listed, so the closing exchange takes a
    // list that is not empty.
    while (started.load() < kThreads || pair.LoadPointer() == nullptr)
        std::this_thread::yield();
    ListNode* list = static_cast<ListNode*>(pair.ExchangeWithTag(2));
    // Joined before the walk because `seen` holds plain ints that the threads also write.
    for (std::thread& thread : threads)
        thread.join();

    int listed = 0;
    for (ListNode* node = list; node != nullptr; node = static_cast<ListNode*>(node->next))
    {
        ++seen[node->id];
        ASSERT_LE(++listed, kTotal) << "the list holds a cycle";
    }
    int wrong = 0;
    for (int count : seen)
        wrong += count != 1;
    EXPECT_EQ(wrong, 0);
    ExpectHolds(pair, nullptr, 2);
}
} // namespace
