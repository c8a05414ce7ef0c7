/*
 * Checks the stack first on one thread, for order, linking and the empty case, then under
 * contention. The threaded tests give each node its index as data, so whoever pops a node can find
 * its counter or ownership flag in a side array. One stress test sends many nodes through once and
 * looks for lost or repeated ones; the other recycles a handful to provoke a top that leaves and
 * returns. Final checks run after the threads are joined.
 */
#include "Runtime/Core/Threads/AtomicStack.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "Runtime/Core/Memory/MemoryManager.h"

namespace
{
// Packs a small index into a node's pointer-sized data slot; the result is a number in disguise
// and must not be dereferenced. TagOf reverses it.
void* Tag(uintptr_t value)
{
    return reinterpret_cast<void*>(value);
}

uintptr_t TagOf(const AtomicNode* node)
{
    return reinterpret_cast<uintptr_t>(node->GetData(0));
}

TEST(AtomicStack, CreatedEmptyAndAligned)
{
    AtomicStack* stack = CreateAtomicStack();
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(stack) % 16, 0u);
    EXPECT_TRUE(stack->IsEmpty());
    EXPECT_EQ(stack->Pop(), nullptr);
    // Both pops must report empty with null, as neither has a node to hand out.
    EXPECT_EQ(stack->PopAll(), nullptr);
    FreeWithThreadLabel(stack);
}

TEST(AtomicStack, PopsInReverseOrderOfPushes)
{
    AtomicStack stack;
    AtomicNode nodes[3]{};
    for (AtomicNode& node : nodes)
        stack.Push(&node);
    EXPECT_FALSE(stack.IsEmpty());
    EXPECT_EQ(stack.Pop(), &nodes[2]);
    EXPECT_EQ(stack.Pop(), &nodes[1]);
    EXPECT_EQ(stack.Pop(), &nodes[0]);
    EXPECT_EQ(stack.Pop(), nullptr);
    EXPECT_TRUE(stack.IsEmpty());
}

TEST(AtomicStack, PushAllPutsTheChainOnTopInItsOrder)
{
    AtomicStack stack;
    AtomicNode below{}, first{}, middle{}, last{};
    stack.Push(&below);
    first.SetNext(&middle);
    middle.SetNext(&last);
    // PushAll relinks `last` to the old top, so `below` must come out right after the chain.
    stack.PushAll(&first, &last);

    const AtomicNode* expected[] = {&first, &middle, &last, &below};
    for (const AtomicNode* node : expected)
        EXPECT_EQ(stack.Pop(), node);
    EXPECT_TRUE(stack.IsEmpty());
}

TEST(AtomicStack, PopAllTakesTheWholeChainTopFirst)
{
    AtomicStack stack;
    AtomicNode nodes[3]{};
    for (AtomicNode& node : nodes)
        stack.Push(&node);

    AtomicNode* chain = stack.PopAll();
    EXPECT_TRUE(stack.IsEmpty());
    ASSERT_EQ(chain, &nodes[2]);
    ASSERT_EQ(chain->Next(), &nodes[1]);
    ASSERT_EQ(chain->Next()->Next(), &nodes[0]);
    // The first node pushed met an empty stack, so its link was set to null and ends the detached
    // chain.
    EXPECT_EQ(nodes[0].Next(), nullptr);
}

// Producers push distinct nodes while consumers pop them: every node comes out once.
TEST(AtomicStack, ManyPushersAndPoppersDeliverEveryNodeOnce)
{
    constexpr int kProducers = 4;
    constexpr int kConsumers = 4;
    constexpr int kNodesPerProducer = 50000;
    constexpr int kTotal = kProducers * kNodesPerProducer;

    // Sized once and never grown: the stack keeps raw addresses into this vector, which a
    // reallocation would invalidate.
    std::vector<AtomicNode> nodes(kTotal);
    for (int i = 0; i < kTotal; ++i)
        nodes[i].SetData(0, Tag(i));
    std::vector<std::atomic<int>> deliveries(kTotal);
    std::atomic<int> popped{0};
    AtomicStack* stack = CreateAtomicStack();
    // A lost node would keep the poppers waiting forever; the limit only ends such a run.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);

    std::vector<std::thread> threads;
    for (int p = 0; p < kProducers; ++p)
        threads.emplace_back(
            [&, p]
            {
                // Producers own disjoint index ranges, so no node is pushed twice: producer 1
                // takes 50000 to 99999.
                for (int i = p * kNodesPerProducer; i < (p + 1) * kNodesPerProducer; ++i)
                    stack->Push(&nodes[i]);
            });
    for (int c = 0; c < kConsumers; ++c)
        threads.emplace_back(
            [&]
            {
                while (popped.load() < kTotal && std::chrono::steady_clock::now() < deadline)
                {
                    if (AtomicNode* node = stack->Pop())
                    {
                        ++deliveries[TagOf(node)];
                        ++popped;
                    }
                    else
                    {
                        // An empty stack does not mean the work is done, since producers may still
                        // be pushing; the popped count decides that.
                        std::this_thread::yield();
                    }
                }
            });
    for (std::thread& thread : threads)
        thread.join();

    EXPECT_TRUE(stack->IsEmpty());
    int wrong = 0;
    for (const std::atomic<int>& count : deliveries)
        wrong += count.load() != 1;
    EXPECT_EQ(wrong, 0);
    FreeWithThreadLabel(stack);
}

// A few nodes popped and pushed back over and over, two at a time, make the top return
// to a node a slower popper already read: without the version its compare-and-swap
// would install a stale link and hand one node to two threads, or lose nodes.
TEST(AtomicStack, RecycledTopNeverHandsANodeToTwoThreads)
{
    // Eight threads wanting two nodes each compete for four, so the stack often runs empty and a
    // pop may return null; claim and release both accept that.
    constexpr int kThreads = 8;
    constexpr int kNodes = 4;
    constexpr int kRounds = 50000;

    AtomicNode nodes[kNodes]{};
    std::atomic<int> owners[kNodes]{};
    AtomicStack stack;
    for (int i = 0; i < kNodes; ++i)
    {
        nodes[i].SetData(0, Tag(i));
        stack.Push(&nodes[i]);
    }

    std::atomic<int> doubleOwnership{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(
            [&]
            {
                auto claim = [&](AtomicNode* node)
                {
                    // The exchange sets the flag and returns its former value in one step, so a 1
                    // coming back means another thread still holds this node.
                    if (node != nullptr && owners[TagOf(node)].exchange(1) != 0)
                        ++doubleOwnership;
                };
                auto release = [&](AtomicNode* node)
                {
                    if (node == nullptr)
                        return;
                    // The flag must be cleared before the push. In the other order a new owner
                    // could pop the node, find the flag still 1 and be counted as a false double.
                    owners[TagOf(node)].store(0);
                    stack.Push(node);
                };
                for (int round = 0; round < kRounds; ++round)
                {
                    AtomicNode* a = stack.Pop();
                    claim(a);
                    AtomicNode* b = stack.Pop();
                    claim(b);
                    // Releasing in pop order reverses the pair: X above Y comes back as Y above X
                    // if nobody interferes, so links keep changing under slower poppers.
                    release(a);
                    release(b);
                }
            });
    for (std::thread& thread : threads)
        thread.join();

    EXPECT_EQ(doubleOwnership.load(), 0);
    bool seen[kNodes] = {};
    int count = 0;
    while (AtomicNode* node = stack.Pop())
    {
        // With four nodes, a fifth pop means a node is linked in twice; stopping here keeps a
        // cycle from looping forever.
        ASSERT_LT(count, kNodes) << "the stack holds a cycle";
        EXPECT_FALSE(seen[TagOf(node)]);
        seen[TagOf(node)] = true;
        ++count;
    }
    EXPECT_EQ(count, kNodes);
}
} // namespace
