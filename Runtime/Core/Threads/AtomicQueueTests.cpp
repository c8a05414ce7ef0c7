#include "Runtime/Core/Threads/AtomicQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <new>
#include <thread>
#include <vector>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Threads/AtomicStack.h"

namespace
{
void* Word(uintptr_t value)
{
    return reinterpret_cast<void*>(value);
}

uintptr_t WordOf(const AtomicNode* node, int index)
{
    return reinterpret_cast<uintptr_t>(node->GetData(index));
}

// Nodes as the engine makes them: label 10, so that whichever node ends up as the dummy
// can be freed by DestroyAtomicQueue.
class AtomicQueueTest : public testing::Test
{
protected:
    void SetUp() override { m_Queue = CreateAtomicQueue(); }
    void TearDown() override
    {
        DestroyAtomicQueue(m_Queue);
        for (AtomicNode* node : m_Returned)
            FreeWithThreadLabel(node);
    }

    AtomicNode* NewNode(uintptr_t first, uintptr_t second = 0, uintptr_t third = 0)
    {
        AtomicNode* node = new (VANTO_MALLOC_ALIGNED(kMemThread, sizeof(AtomicNode), 16)) AtomicNode();
        node->SetData(0, Word(first));
        node->SetData(1, Word(second));
        node->SetData(2, Word(third));
        return node;
    }

    // Dequeues one node, which the fixture frees at the end.
    AtomicNode* Take()
    {
        AtomicNode* node = m_Queue->Dequeue();
        if (node != nullptr)
            m_Returned.push_back(node);
        return node;
    }

    AtomicQueue* m_Queue = nullptr;
    std::vector<AtomicNode*> m_Returned;
};

TEST_F(AtomicQueueTest, CreatedHoldingOnlyItsDummy)
{
    ASSERT_NE(m_Queue, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(m_Queue) % 16, 0u);
    EXPECT_TRUE(m_Queue->IsEmpty());
    EXPECT_EQ(m_Queue->Dequeue(), nullptr);
}

TEST_F(AtomicQueueTest, DequeuesPayloadsInOrderEachInADifferentNode)
{
    AtomicNode* nodes[4];
    for (uintptr_t i = 0; i < 4; ++i)
    {
        nodes[i] = NewNode(10 + i, 20 + i, 30 + i);
        m_Queue->Enqueue(nodes[i]);
    }
    EXPECT_FALSE(m_Queue->IsEmpty());

    for (uintptr_t i = 0; i < 4; ++i)
    {
        AtomicNode* node = Take();
        ASSERT_NE(node, nullptr);
        EXPECT_NE(node, nodes[i]);
        EXPECT_EQ(WordOf(node, 0), 10 + i);
        EXPECT_EQ(WordOf(node, 1), 20 + i);
        EXPECT_EQ(WordOf(node, 2), 30 + i);
    }
    EXPECT_EQ(Take(), nullptr);
    EXPECT_TRUE(m_Queue->IsEmpty());

    // Each entry came back in the node queued before it; the last entry's node is the
    // dummy now and stays with the queue.
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(m_Returned[i], nodes[i - 1]);
    for (AtomicNode* node : m_Returned)
        EXPECT_NE(node, nodes[3]);
}

TEST_F(AtomicQueueTest, EnqueueAllAppendsTheChainInOrder)
{
    AtomicNode* single = NewNode(1);
    AtomicNode* first = NewNode(2);
    AtomicNode* middle = NewNode(3);
    AtomicNode* last = NewNode(4);
    m_Queue->Enqueue(single);
    first->SetNext(middle);
    middle->SetNext(last);
    m_Queue->EnqueueAll(first, last);

    for (uintptr_t expected = 1; expected <= 4; ++expected)
    {
        AtomicNode* node = Take();
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(WordOf(node, 0), expected);
    }
    EXPECT_EQ(Take(), nullptr);
}

TEST_F(AtomicQueueTest, ReturnedNodesCanBeQueuedAgain)
{
    m_Queue->Enqueue(NewNode(7));
    AtomicNode* recycled = m_Queue->Dequeue();
    ASSERT_NE(recycled, nullptr);
    EXPECT_EQ(WordOf(recycled, 0), 7u);
    recycled->SetData(0, Word(8));
    m_Queue->Enqueue(recycled);
    AtomicNode* again = Take();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(WordOf(again, 0), 8u);
    EXPECT_TRUE(m_Queue->IsEmpty());
}

// Producers queue numbered items in nodes taken from a small shared pool; consumers
// dequeue and return the nodes to the pool. With so few nodes a node soon comes back to
// the head while a slower consumer still holds its old view of it, which only the
// version can tell apart. Every item arrives once, and each consumer sees each
// producer's items in the order they were sent.
TEST(AtomicQueue, ManyProducersAndConsumersDeliverEveryItemOnceInOrder)
{
    constexpr int kProducers = 4;
    constexpr int kConsumers = 4;
    constexpr int kItemsPerProducer = 20000;
    constexpr int kTotal = kProducers * kItemsPerProducer;
    constexpr int kPoolSize = 8;

    // One node more than the pool: the queue's dummy. Nodes then circulate freely, so
    // the queue is built over caller-owned memory instead of CreateAtomicQueue's.
    std::vector<AtomicNode> storage(kPoolSize + 1);
    AtomicQueue queue(&storage[kPoolSize]);
    AtomicStack pool;
    for (int i = 0; i < kPoolSize; ++i)
        pool.Push(&storage[i]);

    std::vector<std::atomic<int>> deliveries(kTotal);
    std::atomic<int> consumed{0};
    std::atomic<int> outOfOrder{0};
    // A lost item or node would keep the waiting loops going forever; the limit only ends such a run,
    // far beyond what a loaded machine needs.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    auto gaveUp = [&] { return std::chrono::steady_clock::now() > deadline; };

    std::vector<std::thread> threads;
    for (int p = 0; p < kProducers; ++p)
        threads.emplace_back(
            [&, p]
            {
                for (int n = 0; n < kItemsPerProducer; ++n)
                {
                    AtomicNode* node;
                    while ((node = pool.Pop()) == nullptr)
                    {
                        if (gaveUp())
                            return;
                        std::this_thread::yield();
                    }
                    node->SetData(0, Word(p));
                    node->SetData(1, Word(n));
                    node->SetData(2, Word(p * kItemsPerProducer + n));
                    queue.Enqueue(node);
                }
            });
    for (int c = 0; c < kConsumers; ++c)
        threads.emplace_back(
            [&]
            {
                int lastSeen[kProducers];
                for (int& last : lastSeen)
                    last = -1;
                while (consumed.load() < kTotal && !gaveUp())
                {
                    AtomicNode* node = queue.Dequeue();
                    if (node == nullptr)
                    {
                        std::this_thread::yield();
                        continue;
                    }
                    uintptr_t producer = WordOf(node, 0);
                    int sequence = static_cast<int>(WordOf(node, 1));
                    uintptr_t item = WordOf(node, 2);
                    if (producer >= kProducers || item >= kTotal)
                    {
                        ++outOfOrder; // a payload that was never sent
                    }
                    else
                    {
                        ++deliveries[item];
                        if (sequence <= lastSeen[producer])
                            ++outOfOrder;
                        lastSeen[producer] = sequence;
                    }
                    pool.Push(node);
                    ++consumed;
                }
            });
    for (std::thread& thread : threads)
        thread.join();

    EXPECT_TRUE(queue.IsEmpty());
    EXPECT_EQ(outOfOrder.load(), 0);
    int wrong = 0;
    for (const std::atomic<int>& count : deliveries)
        wrong += count.load() != 1;
    EXPECT_EQ(wrong, 0);

    // Every node is back in the pool but the one the queue keeps as its dummy.
    int pooled = 0;
    while (pooled <= kPoolSize && pool.Pop() != nullptr)
        ++pooled;
    EXPECT_EQ(pooled, kPoolSize);
}
} // namespace
