/*
 * Exercises the heap from single blocks up to contended use by several threads. The early tests
 * pin down where a request is served by watching the reserved total: no growth means an existing
 * pool, growth by a pool size means a new pool and growth by the request means a direct block. The
 * random and threaded tests fill blocks with a seeded pattern and compare it later, so overlapping
 * or wrongly copied blocks show up as damage. Nearly all tests end by freeing everything and
 * expecting every statistic at zero. Tests that depend on pools are skipped when each block comes
 * from the system heap.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Core/Memory/DynamicHeapAllocator.h"
#include "Runtime/Core/Memory/LowLevelAllocator.h"
#include "Runtime/Core/Memory/SanitizerBuild.h"
#include "Testing/LogCapture.h"

namespace
{
// Small enough that a test can fill whole pools quickly. The quarter-pool threshold for opening a
// new pool is then 16384 bytes.
constexpr size_t kPoolSize = 64 * 1024;

#if defined(VANTO_SYSTEM_HEAP)
#define SKIP_WITHOUT_POOLS() GTEST_SKIP() << "pools are off: every block comes from the system heap"
#else
#define SKIP_WITHOUT_POOLS() static_cast<void>(0)
#endif

// Blocks are filled with the pattern byte[i] = seed + 13 * i. It repeats every 256 bytes and seed s
// starts it at position s * 197 (197 is 13's inverse modulo 256), so whole chunks are copied and
// compared from one table: the library's memcpy and memcmp keep the random tests quick under the
// sanitizers, which would otherwise check every byte of a loop one at a time.
constexpr size_t kPatternChunk = 4096;
constexpr auto kPattern = []
{
    // The extra 256 bytes leave a full chunk behind the highest start position, 255.
    std::array<uint8_t, kPatternChunk + 256> table{};
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = static_cast<uint8_t>(i * 13);
    return table;
}();

// For seed 2 the position is 394 mod 256 = 138, and 138 * 13 = 1794 is 2 modulo 256, the byte the
// pattern must start with.
const uint8_t* PatternFor(uint8_t seed)
{
    return kPattern.data() + ((seed * 197u) & 255u);
}

void Fill(void* p, size_t size, uint8_t seed)
{
    auto* bytes = static_cast<uint8_t*>(p);
    // Each chunk can start at the same table position because 4096 is a multiple of the 256-byte
    // period. The last chunk is cut to what remains.
    for (size_t done = 0; done < size; done += kPatternChunk)
        std::memcpy(bytes + done, PatternFor(seed), std::min(kPatternChunk, size - done));
}

// Must be given the seed used to fill the block. A size below the filled one is fine, which is how
// the start of a block is checked after a reallocation.
bool HasPattern(const void* p, size_t size, uint8_t seed)
{
    const auto* bytes = static_cast<const uint8_t*>(p);
    for (size_t done = 0; done < size; done += kPatternChunk)
    {
        if (std::memcmp(bytes + done, PatternFor(seed), std::min(kPatternChunk, size - done)) != 0)
            return false;
    }
    return true;
}

// A reserved total of zero also shows that no empty pool was kept back.
void ExpectEmpty(const DynamicHeapAllocator& heap)
{
    EXPECT_EQ(heap.GetNumberOfAllocations(), 0u);
    EXPECT_EQ(heap.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(heap.GetReservedMemorySize(), 0u);
    EXPECT_EQ(heap.GetOverheadMemorySize(), 0u);
}

class DynamicHeap : public testing::Test
{
protected:
    // The zero limit sends every pooled request to the large-pool list, so the tests on this
    // fixture deal with one list.
    DynamicHeapAllocator m_Heap{kPoolSize, 0, true, "TestHeap"};
};

TEST_F(DynamicHeap, OneByteWithAlignment16TakesSmallestBlock)
{
    SKIP_WITHOUT_POOLS();
    void* p = m_Heap.Allocate(1, 16);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
    // The block reports its usable size, which is larger than the single byte requested, and the
    // statistics count the same 24.
    EXPECT_EQ(m_Heap.GetPtrSize(p), 24u);
    EXPECT_EQ(m_Heap.GetAllocatedMemorySize(), 24u);
    EXPECT_EQ(m_Heap.GetReservedMemorySize(), kPoolSize);
    EXPECT_EQ(m_Heap.GetNumberOfAllocations(), 1u);
    m_Heap.Deallocate(p);
    ExpectEmpty(m_Heap);
}

enum class Served
{
    FrontPool,
    NewPool,
    DirectBlock,
};

// With poolExists a 64-byte block is placed first, so that a nearly empty pool stands at the front
// of the list.
struct RoutingCase
{
    size_t size;
    bool poolExists;
    Served expected;
};

class DynamicHeapRouting : public testing::TestWithParam<RoutingCase>
{
};

TEST_P(DynamicHeapRouting, RequestGoesWhereItsSizeSays)
{
    SKIP_WITHOUT_POOLS();
    const RoutingCase& routing = GetParam();
    DynamicHeapAllocator heap(kPoolSize, 0, true, "TestHeap");
    void* existing = routing.poolExists ? heap.Allocate(64, 16) : nullptr;
    // Taken after the optional first block, so the growth measured below belongs to the tested
    // request alone.
    const size_t reservedBefore = heap.GetReservedMemorySize();

    void* p = heap.Allocate(routing.size, 16);
    ASSERT_NE(p, nullptr);
    const size_t reservedGrowth = heap.GetReservedMemorySize() - reservedBefore;
    switch (routing.expected)
    {
    case Served::FrontPool:
        EXPECT_EQ(reservedGrowth, 0u);
        // A pool block may be larger than the request, while the direct block below must report it
        // exactly.
        EXPECT_GE(heap.GetPtrSize(p), routing.size);
        break;
    case Served::NewPool:
        EXPECT_EQ(reservedGrowth, kPoolSize);
        break;
    case Served::DirectBlock:
        EXPECT_EQ(reservedGrowth, routing.size);
        EXPECT_EQ(heap.GetPtrSize(p), routing.size);
        break;
    }
    EXPECT_TRUE(heap.CheckIntegrity());
    heap.Deallocate(p);
    // Null when the case asked for no pool, which Deallocate accepts.
    heap.Deallocate(existing);
    ExpectEmpty(heap);
}

// The limits are 16384 and 65536. 15360 bytes may open a pool and 16384 may not, though an
// existing front pool still serves 16384 or 32768. 64512 is below the pool size but does not fit
// beside the first block, so it ends as a direct block; 65536 and above never try a pool.
INSTANTIATE_TEST_SUITE_P(PoolPolicy, DynamicHeapRouting,
                         testing::Values(RoutingCase{100, false, Served::NewPool},
                                         RoutingCase{kPoolSize / 4 - 1024, false, Served::NewPool},
                                         RoutingCase{kPoolSize / 4, false, Served::DirectBlock},
                                         RoutingCase{kPoolSize / 4, true, Served::FrontPool},
                                         RoutingCase{kPoolSize / 2, true, Served::FrontPool},
                                         RoutingCase{kPoolSize - 1024, true, Served::DirectBlock},
                                         RoutingCase{kPoolSize, true, Served::DirectBlock},
                                         RoutingCase{3 * kPoolSize, false, Served::DirectBlock}));

TEST_F(DynamicHeap, FreeingOnlyBlockOfPoolReturnsPool)
{
    SKIP_WITHOUT_POOLS();
    void* p = m_Heap.Allocate(200, 16);
    EXPECT_EQ(m_Heap.GetReservedMemorySize(), kPoolSize);
    EXPECT_TRUE(m_Heap.Contains(p));
    m_Heap.Deallocate(p);
    ExpectEmpty(m_Heap);
    // The address no longer lies in any pool range. Only the pointer's value is used, not the
    // memory behind it.
    EXPECT_FALSE(m_Heap.Contains(p));

    // The heap must be able to open a pool again after giving back its last one.
    void* q = m_Heap.Allocate(200, 16);
    EXPECT_EQ(m_Heap.GetReservedMemorySize(), kPoolSize);
    m_Heap.Deallocate(q);
    ExpectEmpty(m_Heap);
}

TEST_F(DynamicHeap, OlderPoolWithRoomServesBeforeNewPool)
{
    SKIP_WITHOUT_POOLS();
    // Well below the 16384-byte threshold, so a full pool leads to a new pool and not to a direct
    // block.
    constexpr size_t kBlockSize = 4000;
    std::vector<void*> blocks;
    // Fill two pools; the block that opens a third pool is freed again, which returns it.
    while (true)
    {
        void* p = m_Heap.Allocate(kBlockSize, 16);
        ASSERT_NE(p, nullptr);
        if (m_Heap.GetReservedMemorySize() == 3 * kPoolSize)
        {
            // Its only block goes, so the third pool is returned and the second one becomes the
            // front again.
            m_Heap.Deallocate(p);
            break;
        }
        blocks.push_back(p);
    }
    ASSERT_EQ(m_Heap.GetReservedMemorySize(), 2 * kPoolSize);

    // The first blocks live in the oldest pool; the front (younger) pool is full. Two
    // neighbours are freed so that the hole also covers the alignment slack of a search.
    void* hole = blocks[0];
    m_Heap.Deallocate(blocks[0]);
    m_Heap.Deallocate(blocks[1]);
    // The front pool has no room, so the search goes on to the oldest pool and finds the hole
    // before it would open a new one.
    void* p = m_Heap.Allocate(kBlockSize, 16);
    EXPECT_EQ(p, hole);
    EXPECT_EQ(m_Heap.GetReservedMemorySize(), 2 * kPoolSize);
    // Two entries were freed and one block was allocated. Erasing the first entry and overwriting
    // the next leaves each live block listed once for the final release.
    blocks.erase(blocks.begin());
    blocks.front() = p;
    EXPECT_TRUE(m_Heap.CheckIntegrity());

    for (void* block : blocks)
        m_Heap.Deallocate(block);
    ExpectEmpty(m_Heap);
}

TEST(DynamicHeapSmallPools, SmallRequestsKeepToTheirOwnPools)
{
    SKIP_WITHOUT_POOLS();
    // Adjusted, the requests are 112 and 1008 bytes. With limit 0 both share one pool; with 256
    // they fall on either side of the limit and need a pool each.
    for (size_t limit : {size_t(0), size_t(256)})
    {
        DynamicHeapAllocator heap(kPoolSize, limit, false, "TestHeap");
        void* small = heap.Allocate(100, 16);
        void* large = heap.Allocate(1000, 16);
        EXPECT_EQ(heap.GetReservedMemorySize(), limit == 0 ? kPoolSize : 2 * kPoolSize) << "limit " << limit;
        heap.Deallocate(small);
        heap.Deallocate(large);
        ExpectEmpty(heap);
    }
}

class DynamicHeapDirectBlock : public testing::TestWithParam<int>
{
};

TEST_P(DynamicHeapDirectBlock, LayoutAndStatistics)
{
    const int align = GetParam();
    // Too large for a pool and odd, 196613 bytes, so any rounding of the stored size would be
    // noticed.
    constexpr size_t kSize = 3 * kPoolSize + 5;
    DynamicHeapAllocator heap(kPoolSize, 0, true, "TestHeap");
    char* p = static_cast<char*>(heap.Allocate(kSize, align));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % static_cast<uintptr_t>(align), 0u);

    uint64_t header;
    std::memcpy(&header, p - 8, sizeof(header));
    EXPECT_EQ(header >> 1, kSize);
    // Whether a gap exists depends on the address the system heap returned, so both layouts are
    // accepted.
    if ((header & 1) != 0)
    {
        uint32_t gap;
        std::memcpy(&gap, p - 12, sizeof(gap));
        // A gap has to hold its own 4-byte length and stays below the alignment, since otherwise
        // the block could have started one step earlier.
        ASSERT_GE(gap, 4u);
        ASSERT_LT(gap, static_cast<uint32_t>(align));
        // The filler ends at p - 12 because the length occupies the 4 bytes in front of the
        // header.
        for (const char* filler = p - 8 - gap; filler < p - 12; ++filler)
            EXPECT_EQ(static_cast<uint8_t>(*filler), 0xAA);
    }

    EXPECT_EQ(heap.GetPtrSize(p), kSize);
    EXPECT_TRUE(heap.Contains(p));
    // A direct block is recognised by its exact pointer, unlike a pool, which claims its whole
    // range.
    EXPECT_FALSE(heap.Contains(p + 16));
    EXPECT_EQ(heap.GetAllocatedMemorySize(), kSize);
    EXPECT_EQ(heap.GetReservedMemorySize(), kSize);
    // Alignment slack plus the 8-byte header: 8 bytes at alignment 1, 23 at 16 and 4103 at 4096.
    EXPECT_EQ(heap.GetOverheadMemorySize(), static_cast<size_t>(align - 1 + 8));
    EXPECT_EQ(heap.GetNumberOfAllocations(), 1u);
    Fill(p, kSize, 1);
    EXPECT_TRUE(heap.TryDeallocate(p));
    ExpectEmpty(heap);
}

INSTANTIATE_TEST_SUITE_P(Alignments, DynamicHeapDirectBlock, testing::Values(1, 8, 16, 64, 4096));

TEST_F(DynamicHeap, SystemHeapFailureProbesFourTimes)
{
#if defined(VANTO_SANITIZED_HEAP)
    GTEST_SKIP() << "the sanitizers' allocators stop the process on an impossible request";
#endif
    // Passes the overflow checks, yet is far beyond what the system heap can provide, so the
    // request reaches the probing loop and fails there each time.
    constexpr unsigned long long kSize = 1ull << 62;
    std::string expected;
    for (int probe = 1; probe <= 4; ++probe)
        expected += "DynamicHeapAllocator allocation probe " + std::to_string(probe) +
                    " failed - Could not get memory for large allocation " + std::to_string(kSize) + ".\n";
    expected += "DynamicHeapAllocator out of memory - Could not get memory for large allocation " +
                std::to_string(kSize) + "!\n";

    // The heap prints these lines to standard output. The four waits make this test take about
    // half a second.
    testing::internal::CaptureStdout();
    void* p = m_Heap.Allocate(kSize, 16);
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(output, expected);
    // A failed request must not leave a record or a count behind.
    ExpectEmpty(m_Heap);
}

class DynamicHeapOverflow : public testing::TestWithParam<size_t>
{
};

TEST_P(DynamicHeapOverflow, IsReportedAndRefused)
{
    DynamicHeapAllocator heap(kPoolSize, 0, true, "TestHeap");
    LogCapture log;
    // SIZE_MAX - 8 wraps as soon as the 23 bytes of slack and header are added. The other size
    // survives that sum and wraps when the class mask of 2^58 - 1 is added.
    EXPECT_EQ(heap.Allocate(GetParam(), 16), nullptr);
    const std::vector<LogCapture::Message> messages = log.Messages();
    // Exactly one message also shows that the request was refused before any attempt on the system
    // heap.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Size overflow in allocator.");
    EXPECT_EQ(messages[0].line, 96);
    EXPECT_EQ(messages[0].mode, 0x11);
    ExpectEmpty(heap);
}

// Rounding to the alignment overflows; rounding to the size class overflows.
INSTANTIATE_TEST_SUITE_P(Sizes, DynamicHeapOverflow, testing::Values(SIZE_MAX - 8, SIZE_MAX - (size_t(1) << 57) - 64));

TEST_F(DynamicHeap, ShrinkingReallocationKeepsPointer)
{
    SKIP_WITHOUT_POOLS();
    char* p = static_cast<char*>(m_Heap.Allocate(4000, 16));
    Fill(p, 4000, 4);
    // Sits behind p and keeps the freed tail from merging with the rest of the pool.
    void* other = m_Heap.Allocate(4000, 16);
    EXPECT_EQ(m_Heap.Reallocate(p, 100, 16), p);
    // 100 rounded up to the alignment of 16.
    EXPECT_EQ(m_Heap.GetPtrSize(p), 112u);
    EXPECT_TRUE(HasPattern(p, 100, 4));
    // The in-place path must replace the old size in the total, not add to it.
    EXPECT_EQ(m_Heap.GetAllocatedMemorySize(), 112u + m_Heap.GetPtrSize(other));
    EXPECT_TRUE(m_Heap.CheckIntegrity());

    // The returned tail serves the next request in place.
    void* tail = m_Heap.Allocate(1000, 8);
    // Between the two blocks is the space that the shrink gave back, so the tail was taken from
    // there.
    EXPECT_GT(tail, static_cast<void*>(p));
    EXPECT_LT(tail, other);
    m_Heap.Deallocate(tail);
    m_Heap.Deallocate(p);
    m_Heap.Deallocate(other);
    ExpectEmpty(m_Heap);
}

TEST_F(DynamicHeap, ReallocationMovesBetweenPoolAndDirectBlocks)
{
    char* p = static_cast<char*>(m_Heap.Allocate(100, 16));
    Fill(p, 100, 8);
    // Three pool sizes cannot fit a pool, so the contents must be copied into a direct block.
    char* large = static_cast<char*>(m_Heap.Reallocate(p, 3 * kPoolSize, 16));
    ASSERT_NE(large, nullptr);
    EXPECT_TRUE(HasPattern(large, 100, 8));
    EXPECT_EQ(m_Heap.GetPtrSize(large), 3 * kPoolSize);
    Fill(large, 3 * kPoolSize, 9);

    // The way back reads the old size from the direct block's header, and just the first 50 bytes
    // can be kept.
    char* small = static_cast<char*>(m_Heap.Reallocate(large, 50, 16));
    ASSERT_NE(small, nullptr);
    EXPECT_TRUE(HasPattern(small, 50, 9));
    EXPECT_EQ(m_Heap.GetNumberOfAllocations(), 1u);
    // Compared with GetPtrSize and not with a number, because the usable size differs when pools
    // are off.
    EXPECT_EQ(m_Heap.GetAllocatedMemorySize(), m_Heap.GetPtrSize(small));
    EXPECT_TRUE(m_Heap.CheckIntegrity());

    // A size of zero releases the block and yields null.
    EXPECT_EQ(m_Heap.Reallocate(small, 0, 16), nullptr);
    ExpectEmpty(m_Heap);
}

TEST_F(DynamicHeap, ReallocationOfNullAllocates)
{
    // Null must be handled before any size is looked up, as there is no block to read one from.
    void* p = m_Heap.Reallocate(nullptr, 64, 16);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(m_Heap.GetNumberOfAllocations(), 1u);
    m_Heap.Deallocate(p);
    ExpectEmpty(m_Heap);
}

TEST_F(DynamicHeap, FailedReallocationKeepsOldBlock)
{
    char* p = static_cast<char*>(m_Heap.Allocate(300, 16));
    Fill(p, 300, 2);
    const size_t allocated = m_Heap.GetAllocatedMemorySize();
    LogCapture log;
    // Too large even to round to the alignment, so the in-place attempt is skipped and the move
    // fails on its new block. The old block must stay valid, because the caller still holds it.
    EXPECT_EQ(m_Heap.Reallocate(p, SIZE_MAX - 8, 16), nullptr);
    EXPECT_TRUE(log.Contains("Size overflow in allocator."));
    EXPECT_TRUE(HasPattern(p, 300, 2));
    EXPECT_EQ(m_Heap.GetAllocatedMemorySize(), allocated);
    m_Heap.Deallocate(p);
    ExpectEmpty(m_Heap);
}

TEST_F(DynamicHeap, ForeignPointersAreNotOwned)
{
    void* p = m_Heap.Allocate(100, 16);
    int onStack = 0;
    // A genuine heap address that this heap did not hand out, which is a harder case than the
    // stack variable.
    void* system = LowLevelAllocator::Malloc(100);
    for (void* foreign : {static_cast<void*>(&onStack), system})
    {
        EXPECT_FALSE(m_Heap.Contains(foreign));
        // Has to report failure without freeing anything, or the release of the system block
        // further down would be a double free.
        EXPECT_FALSE(m_Heap.TryDeallocate(foreign));
    }
    EXPECT_EQ(m_Heap.GetNumberOfAllocations(), 1u);
    // Null counts as released, although the heap owns no such block.
    EXPECT_TRUE(m_Heap.TryDeallocate(nullptr));
    LowLevelAllocator::Free(system);
    m_Heap.Deallocate(p);
    ExpectEmpty(m_Heap);
}

TEST_F(DynamicHeap, CheckIntegrityFindsDamagedPool)
{
    SKIP_WITHOUT_POOLS();
    char* p = static_cast<char*>(m_Heap.Allocate(100, 16));
    void* q = m_Heap.Allocate(100, 16);
    EXPECT_TRUE(m_Heap.CheckIntegrity());
    p[-8] ^= 1; // the block's size word now claims it is free
    EXPECT_FALSE(m_Heap.CheckIntegrity());
    // Restored before the release, since freeing a block with a wrong size word would act on the
    // damage.
    p[-8] ^= 1;
    EXPECT_TRUE(m_Heap.CheckIntegrity());
    m_Heap.Deallocate(p);
    m_Heap.Deallocate(q);
}

// Random allocate / free / reallocate over pool and direct sizes; statistics are checked against a
// model after every step, the contents of a block whenever it is touched, and every live block
// with the heap's integrity every 100 steps.
TEST_F(DynamicHeap, RandomOperationsKeepStatisticsAndContents)
{
    struct Live
    {
        void* p;
        size_t size;
        uint8_t seed;
        size_t usable; // GetPtrSize when allocated, which the statistics count
    };
    std::vector<Live> live;
    // The fixed seed repeats the same sequence of operations on every run, so a failure can be
    // reproduced.
    std::mt19937 random(777);
    auto randomSize = [&random]() -> size_t
    {
        // About 75 in 100 sizes are at most 512 bytes, 22 reach up to half a pool and 3 are at
        // least a pool size, which forces direct blocks.
        const uint32_t kind = random() % 100;
        if (kind < 75)
            return 1 + random() % 512;
        if (kind < 97)
            return 1 + random() % (kPoolSize / 2);
        return kPoolSize + random() % kPoolSize;
    };
    const int kAligns[] = {8, 16, 64};
    size_t allocated = 0;
    size_t peak = 0;
    // Adds the block's usable size to the model, so a caller replacing a block must subtract the
    // old size first.
    auto track = [&](void* p, size_t size, uint8_t seed) -> Live
    {
        EXPECT_TRUE(m_Heap.Contains(p));
        const size_t usable = m_Heap.GetPtrSize(p);
        EXPECT_GE(usable, size);
        allocated += usable;
        return {p, size, seed, usable};
    };

    // Stops at the first recorded failure, which would otherwise repeat in the steps that follow.
    for (int step = 0; step < 6000 && !HasFailure(); ++step)
    {
        const uint32_t operation = random() % 10;
        const int align = kAligns[random() % 3];
        if (operation < 5 || live.empty())
        {
            const size_t size = randomSize();
            void* p = m_Heap.Allocate(size, align);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % static_cast<uintptr_t>(align), 0u);
            const uint8_t seed = static_cast<uint8_t>(random());
            Fill(p, size, seed);
            live.push_back(track(p, size, seed));
        }
        else
        {
            const size_t index = random() % live.size();
            Live& block = live[index];
            ASSERT_TRUE(HasPattern(block.p, block.size, block.seed));
            // Taken off before the operation, because block.usable is overwritten or removed with
            // its entry below.
            allocated -= block.usable;
            if (operation < 8)
            {
                m_Heap.Deallocate(block.p);
                // Fills the gap with the last entry instead of shifting the rest. The block
                // reference must not be used after this.
                live[index] = live.back();
                live.pop_back();
            }
            else
            {
                const size_t size = randomSize();
                void* p = m_Heap.Reallocate(block.p, size, align);
                ASSERT_NE(p, nullptr);
                EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % static_cast<uintptr_t>(align), 0u);
                // A reallocation keeps the smaller of the two sizes: growing checks the old
                // contents, shrinking just the part that remains.
                ASSERT_TRUE(HasPattern(p, std::min(size, block.size), block.seed));
                const uint8_t seed = static_cast<uint8_t>(random());
                Fill(p, size, seed);
                block = track(p, size, seed);
            }
        }

        EXPECT_EQ(m_Heap.GetAllocatedMemorySize(), allocated);
        EXPECT_EQ(m_Heap.GetNumberOfAllocations(), live.size());
        peak = std::max(peak, allocated);
        // Not an equality: while a block is reallocated the heap counts the old and the new size
        // together, and the model never sees that moment.
        EXPECT_GE(m_Heap.GetPeakAllocatedMemorySize(), peak);
        if (step % 100 == 0)
        {
            // Blocks not touched since they were placed: still owned, still sized, still intact.
            for (const Live& other : live)
            {
                EXPECT_TRUE(m_Heap.Contains(other.p));
                EXPECT_EQ(m_Heap.GetPtrSize(other.p), other.usable);
                EXPECT_TRUE(HasPattern(other.p, other.size, other.seed));
            }
            EXPECT_TRUE(m_Heap.CheckIntegrity());
        }
    }

    for (const Live& block : live)
        m_Heap.Deallocate(block.p);
    EXPECT_TRUE(m_Heap.CheckIntegrity());
    ExpectEmpty(m_Heap);
}

// A worker's random mix of allocations, checked frees and reallocations; each damaged block it finds
// (wrong contents, or not the heap's) counts once. Every block is freed at the end.
void RandomHeapWork(DynamicHeapAllocator& heap, uint32_t seed, std::atomic<int>& damaged,
                    const std::function<void(int)>& afterStep = {})
{
    std::mt19937 random(seed);
    struct Live
    {
        void* p;
        size_t size;
        uint8_t seed;
    };
    std::vector<Live> live;
    for (int step = 0; step < 3000; ++step)
    {
        // Despite its name the hook runs at the start of a step, before that step touches the
        // heap.
        if (afterStep)
            afterStep(step);
        const uint32_t operation = random() % 10;
        // One size in 100 is above the pool size and becomes a direct block. The others, up to
        // 2000 bytes, fall on both sides of the 256-byte small-pool limit used by the threaded
        // tests.
        const size_t size = random() % 100 == 0 ? kPoolSize + random() % 1000 : 1 + random() % 2000;
        if (operation < 5 || live.empty())
        {
            void* p = heap.Allocate(size, 16);
            const uint8_t blockSeed = static_cast<uint8_t>(random());
            Fill(p, size, blockSeed);
            live.push_back({p, size, blockSeed});
            continue;
        }
        const size_t index = random() % live.size();
        Live& block = live[index];
        // Contains walks the pool lists while other threads change them, so its locking is tested
        // here too.
        if (!HasPattern(block.p, block.size, block.seed) || !heap.Contains(block.p))
            ++damaged;
        if (operation < 8)
        {
            heap.Deallocate(block.p);
            live[index] = live.back();
            live.pop_back();
        }
        else
        {
            block.p = heap.Reallocate(block.p, size, 16);
            // The old seed is kept, and the fill below extends its pattern to the new size.
            if (!HasPattern(block.p, std::min(size, block.size), block.seed))
                ++damaged;
            block.size = size;
            Fill(block.p, size, block.seed);
        }
    }
    for (const Live& block : live)
        heap.Deallocate(block.p);
}

class DynamicHeapThreads : public testing::TestWithParam<int>
{
};

TEST_P(DynamicHeapThreads, ConcurrentUseWithLocking)
{
    const int threadCount = GetParam();
    // The limit of 256 puts both pool lists to use. This thread builds the heap and then just
    // waits, so even the case with one worker uses the heap from a thread that did not make it.
    DynamicHeapAllocator heap(kPoolSize, 256, true, "TestHeap");
    std::atomic<int> damaged{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t)
        threads.emplace_back([&heap, &damaged, t]() { RandomHeapWork(heap, static_cast<uint32_t>(t + 1), damaged); });
    // The checks and the heap's destruction need every worker to be finished.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(damaged.load(), 0);
    EXPECT_TRUE(heap.CheckIntegrity());
    ExpectEmpty(heap);
}

// The thread that made the heap works on its lock's fast path until the others arrive in the middle
// of its run and take the heap from it; none of the three phases may lose or damage a block.
TEST_P(DynamicHeapThreads, OthersJoinTheMakingThreadMidRun)
{
    const int threadCount = GetParam();
    DynamicHeapAllocator heap(kPoolSize, 256, true, "TestHeap");
    std::atomic<int> damaged{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t)
    {
        threads.emplace_back(
            [&heap, &damaged, &go, t]()
            {
                // Keeps the started threads off the heap, so the maker really is alone until it
                // gives the signal.
                while (!go.load())
                    std::this_thread::yield();
                // Seeds from 100 on differ from the maker's 7, so the threads do not repeat its
                // sequence.
                RandomHeapWork(heap, static_cast<uint32_t>(t + 100), damaged);
            });
    }
    RandomHeapWork(heap, 7, damaged,
                   [&go](int step)
                   {
                       // A third of the maker's 3000 steps run alone; the rest overlap with the
                       // others as far as scheduling allows.
                       if (step == 1000)
                           go.store(true);
                   });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(damaged.load(), 0);
    EXPECT_TRUE(heap.CheckIntegrity());
    ExpectEmpty(heap);
}

// Blocks change hands: every thread frees blocks the others allocated, through a shared exchange, in
// bursts between which the heap's maker works alone long enough to have its lock's fast path back, so
// each burst takes the heap from the maker in the middle of its run. No block may be lost or damaged.
TEST_P(DynamicHeapThreads, BlocksFreedByOtherThreadsWhileTheMakerTakesItsHeapBack)
{
    struct Block
    {
        void* p;
        size_t size;
        uint8_t seed;
    };
    const int threadCount = GetParam();
    DynamicHeapAllocator heap(kPoolSize, 256, true, "TestHeap");
    std::atomic<int> damaged{0};
    // Guards the exchange vector alone. Heap calls stay outside it, so that threads meet at the
    // heap's own lock and are not put in line by this one.
    std::mutex exchangeMutex;
    std::vector<Block> exchange;
    // Adds one new block and, once more than 64 are waiting, takes out a random one that any
    // thread may have allocated.
    auto handOver = [&](std::mt19937& random)
    {
        const size_t size = 1 + random() % 600;
        Block block{heap.Allocate(size, 16), size, static_cast<uint8_t>(random())};
        Fill(block.p, block.size, block.seed);
        // Stays null when the exchange is not yet full enough, and then nothing is freed in this
        // step.
        Block taken{nullptr, 0, 0};
        {
            std::lock_guard<std::mutex> guard(exchangeMutex);
            exchange.push_back(block);
            if (exchange.size() > 64)
            {
                const size_t index = random() % exchange.size();
                taken = exchange[index];
                exchange[index] = exchange.back();
                exchange.pop_back();
            }
        }
        if (taken.p == nullptr)
            return;
        // Taking the block out under the mutex made this thread its sole owner, so it can be
        // checked and freed without the mutex.
        if (!HasPattern(taken.p, taken.size, taken.seed) || !heap.Contains(taken.p))
            ++damaged;
        heap.Deallocate(taken.p);
    };
    auto aloneRun = [&](std::mt19937& random)
    {
        // Each round allocates and frees one block, giving 40000 heap operations without another
        // thread near the lock.
        for (int i = 0; i < 20000; ++i)
        {
            const size_t size = 1 + random() % 600;
            void* p = heap.Allocate(size, 16);
            Fill(p, size, 7);
            if (!HasPattern(p, size, 7))
                ++damaged;
            heap.Deallocate(p);
        }
    };

    std::mt19937 makerRandom(1);
    for (int burst = 0; burst < 6; ++burst)
    {
        aloneRun(makerRandom);
        // New for every burst, so each set of threads waits for its own signal. The threads hold a
        // reference to it, which is valid because they are joined before the burst ends.
        std::atomic<bool> go{false};
        std::vector<std::thread> threads;
        for (int t = 0; t < threadCount; ++t)
        {
            threads.emplace_back(
                [&, t]()
                {
                    // Distinct for every burst and thread, and never 1, the maker's seed.
                    std::mt19937 random(static_cast<uint32_t>(burst * 100 + t + 2));
                    while (!go.load())
                        std::this_thread::yield();
                    for (int step = 0; step < 1500; ++step)
                        handOver(random);
                });
        }
        for (int step = 0; step < 3000; ++step)
        {
            // The maker first does 500 hand-overs alone, so the others arrive while it is busy.
            if (step == 500)
                go.store(true);
            handOver(makerRandom);
        }
        for (std::thread& thread : threads)
            thread.join();
    }
    // Up to 64 blocks are left in the exchange. The threads are joined by now, so it is read
    // without the mutex.
    for (const Block& block : exchange)
    {
        if (!HasPattern(block.p, block.size, block.seed))
            ++damaged;
        heap.Deallocate(block.p);
    }
    EXPECT_EQ(damaged.load(), 0);
    EXPECT_TRUE(heap.CheckIntegrity());
    ExpectEmpty(heap);
}

// The number of threads beside the one that makes the heap, from a single rival to more than many
// machines have cores.
INSTANTIATE_TEST_SUITE_P(Workers, DynamicHeapThreads, testing::Values(1, 4, 8));
} // namespace
