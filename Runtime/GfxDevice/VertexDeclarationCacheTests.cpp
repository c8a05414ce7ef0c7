/*
 * Checks the declaration cache through a subclass that counts creations and records destructions
 * in order. The tests follow one layout from pending to published, clear a cache holding both
 * kinds, and race eight threads for the same layouts. Keys differ in a single colour offset byte,
 * which is enough to make them separate layouts.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "Runtime/GfxDevice/VertexDeclarationCache.h"

namespace
{
struct CountedVertexDeclaration : VertexDeclaration
{
    explicit CountedVertexDeclaration(const ChannelInfoArray& k) : key(k) {}
    ChannelInfoArray key;
};

class CountingVertexDeclarationCache final : public VertexDeclarationCache
{
public:
    // Clear has to run here: by the time the base destructor runs, virtual calls no longer reach
    // this class's DestroyVertexDeclaration.
    ~CountingVertexDeclarationCache() override { Clear(); }
    std::atomic<int> created{0};
    // Holds addresses of deleted objects, so they may be compared but not dereferenced.
    std::vector<const VertexDeclaration*> destroyed;

protected:
    VertexDeclaration* CreateVertexDeclaration(const ChannelInfoArray& key) override
    {
        ++created;
        return new CountedVertexDeclaration(key);
    }
    void DestroyVertexDeclaration(VertexDeclaration* declaration) override
    {
        destroyed.push_back(declaration);
        delete declaration;
    }
};

ChannelInfoArray VertexDeclarationCacheKey(uint8_t colorOffset)
{
    // Zeroing matters because the absent channels are part of the bytewise comparison.
    ChannelInfoArray key{};
    key[kVertexChannelPosition] = {0, 0, 0, 3};
    key[kVertexChannelColor] = {0, colorOffset, 2, 4};
    return key;
}
} // namespace

TEST(VertexDeclarationCache, ASecondRequestIsAnsweredFromPendingThenFromPublished)
{
    CountingVertexDeclarationCache cache;
    VertexDeclaration* first = cache.GetVertexDeclaration(VertexDeclarationCacheKey(12));
    EXPECT_EQ(first, cache.GetVertexDeclaration(VertexDeclarationCacheKey(12)));
    EXPECT_EQ(1u, cache.PendingCount());
    cache.PublishPending();
    EXPECT_EQ(0u, cache.PendingCount());
    EXPECT_EQ(1u, cache.PublishedCount());
    EXPECT_EQ(first, cache.GetVertexDeclaration(VertexDeclarationCacheKey(12)));
    EXPECT_EQ(1, cache.created.load());
    // A layout differing in one offset byte is another declaration.
    VertexDeclaration* other = cache.GetVertexDeclaration(VertexDeclarationCacheKey(16));
    EXPECT_NE(first, other);
    EXPECT_EQ(12, static_cast<CountedVertexDeclaration*>(first)->key[kVertexChannelColor].offset);
    EXPECT_EQ(2, cache.created.load());
}

TEST(VertexDeclarationCache, ClearDestroysPendingAndPublishedDeclarationsOnce)
{
    CountingVertexDeclarationCache cache;
    VertexDeclaration* published = cache.GetVertexDeclaration(VertexDeclarationCacheKey(12));
    cache.PublishPending();
    VertexDeclaration* pending = cache.GetVertexDeclaration(VertexDeclarationCacheKey(4));
    cache.Clear();
    ASSERT_EQ(2u, cache.destroyed.size());
    // Key order: offset 4 sorts before offset 12.
    EXPECT_EQ(pending, cache.destroyed[0]);
    EXPECT_EQ(published, cache.destroyed[1]);
    EXPECT_EQ(0u, cache.PublishedCount());
    // With no map left, a second Clear destroys nothing and the count stays at 2.
    cache.Clear();
    EXPECT_EQ(2u, cache.destroyed.size());
}

TEST(VertexDeclarationCache, ThreadsRacingForOneLayoutShareOneDeclaration)
{
    CountingVertexDeclarationCache cache;
    for (int round = 0; round < 20; ++round)
    {
        constexpr int kThreads = 8;
        // Two results per thread: thread 3 writes slots 6 and 7, so the threads never share an
        // element and need no lock.
        std::vector<VertexDeclaration*> seen(kThreads * 2);
        // Holds the threads back until the whole group has been started, which makes their lookups
        // overlap.
        std::atomic<bool> go{false};
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back(
                [&, t]
                {
                    while (!go.load())
                        std::this_thread::yield();
                    // One layout every thread asks for, one already published for half of the rounds.
                    seen[t * 2] = cache.GetVertexDeclaration(VertexDeclarationCacheKey(static_cast<uint8_t>(round)));
                    seen[t * 2 + 1] = cache.GetVertexDeclaration(VertexDeclarationCacheKey(200));
                });
        go = true;
        for (std::thread& thread : threads)
            thread.join();
        for (int t = 1; t < kThreads; ++t)
        {
            EXPECT_EQ(seen[0], seen[t * 2]);
            EXPECT_EQ(seen[1], seen[t * 2 + 1]);
        }
        // Publishing is allowed here because the round's threads have been joined. Doing it every
        // other round exercises lookups with and without leftover pending entries.
        if (round % 2 == 0)
            cache.PublishPending();
    }
    // The 20 rounds ask for offsets 0 to 19, and offset 200 adds one more layout.
    EXPECT_EQ(21, cache.created.load());
}
