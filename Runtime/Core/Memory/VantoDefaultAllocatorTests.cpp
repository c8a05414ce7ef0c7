#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/membarrier.h>
#include <linux/seccomp.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Runtime/Core/Memory/VantoDefaultAllocator.h"
#include "Testing/LogCapture.h"

namespace
{
constexpr size_t kBlockOverhead = 23;
constexpr size_t kDefaultAllocatorFullPathBytes =
    AddressPresenceMap::kRootNodeBytes + AddressPresenceMap::kLevel2NodeBytes + AddressPresenceMap::kLevel3NodeBytes +
    AddressPresenceMap::kLeafNodeBytes;

constexpr bool kSanitizedHeap = kVantoSanitizedHeap;
#if defined(VANTO_SYSTEM_HEAP)
constexpr bool kOwnPages = false;
#else
constexpr bool kOwnPages = true;
#endif

// The live total behind the peak is back at zero exactly when a block above every earlier peak sets the
// peak to its own size (nothing else may be live).
void ExpectDefaultHeapTotalAtZero(VantoDefaultAllocator& allocator)
{
    const size_t size = allocator.GetPeakAllocatedMemorySize() + 4096;
    void* big = allocator.Allocate(size, 16);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(allocator.GetPeakAllocatedMemorySize(), size);
    allocator.Deallocate(big);
}

// Small blocks of at most 16-byte alignment take a slot of the allocator's own pages.
bool TakesSlot(size_t size, int align)
{
    return kOwnPages && align <= 16 && size + 16 <= SizeClassHeap::kLargestSlot;
}

// Bookkeeping of a heap holding only this block: its page's header and presence bytes, or the
// address map's path of nodes.
size_t BookkeepingOfLoneBlock(size_t size, int align)
{
    if (TakesSlot(size, align))
        return SizeClassHeap::LayoutFor(std::max<size_t>(size, 1) + (align == 16 ? 16 : 8)).firstSlot;
    return kDefaultAllocatorFullPathBytes;
}

struct Statistics
{
    uint32_t count;
    size_t allocated;
    size_t used;
    size_t peak;
    size_t overhead;

    bool operator==(const Statistics&) const = default;
};

Statistics StatisticsOf(const BaseAllocator& allocator)
{
    return {allocator.GetNumberOfAllocations(), allocator.GetAllocatedMemorySize(), allocator.GetReservedMemorySize(),
            allocator.GetPeakAllocatedMemorySize(), allocator.GetOverheadMemorySize()};
}

void FillDefaultBlock(void* p, size_t size, unsigned seed)
{
    auto* bytes = static_cast<unsigned char*>(p);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>(seed + i * 7);
}

bool HoldsDefaultFill(const void* p, size_t size, unsigned seed)
{
    const auto* bytes = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < size; ++i)
    {
        if (bytes[i] != static_cast<unsigned char>(seed + i * 7))
            return false;
    }
    return true;
}

// The fields in front of a block, read the way the allocator lays them out.
struct Layout
{
    uint64_t header;
    uint32_t gap;
    uintptr_t raw;
};

Layout LayoutOf(const void* p)
{
    const auto* block = static_cast<const unsigned char*>(p);
    Layout layout{};
    std::memcpy(&layout.header, block - 8, 8);
    if ((layout.header & 1) != 0)
        std::memcpy(&layout.gap, block - 12, 4);
    layout.raw = reinterpret_cast<uintptr_t>(block) - 8 - layout.gap;
    return layout;
}

class VantoDefaultAllocatorTest : public testing::Test
{
protected:
    VantoDefaultAllocator m_Allocator{"ALLOC_TEST"};
};

struct AlignmentCase
{
    int align;
};

class VantoDefaultAllocatorLayout : public testing::TestWithParam<AlignmentCase>
{
protected:
    VantoDefaultAllocator m_Allocator{"ALLOC_TEST"};
};

TEST_P(VantoDefaultAllocatorLayout, GapHeaderAndFillMatchTheAlignment)
{
    const int align = GetParam().align;
    for (size_t size : {size_t{0}, size_t{1}, size_t{24}, size_t{1000}})
    {
        void* p = m_Allocator.Allocate(size, align);
        ASSERT_NE(p, nullptr);
        const Layout layout = LayoutOf(p);
        ASSERT_EQ(layout.raw % 16, 0u) << "slots and system-heap blocks start on 16 bytes";

        // System-heap blocks keep their user pointers on 16 bytes whatever the alignment asked.
        const size_t placedAlign = TakesSlot(size, align) ? static_cast<size_t>(align) : std::max(align, 16);
        const size_t expectedGap = (placedAlign - 1) & (0 - (layout.raw + 8));
        EXPECT_EQ(layout.gap, expectedGap);
        if (align <= 8 && TakesSlot(size, align))
        {
            EXPECT_EQ(layout.gap, 0u);
        }
        if (align == 16)
        {
            EXPECT_EQ(layout.gap, 8u);
        }
        EXPECT_EQ(layout.header, (uint64_t{size} << 1) | (layout.gap != 0 ? 1 : 0));
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % static_cast<uintptr_t>(align), 0u);
        const auto* fill = reinterpret_cast<const unsigned char*>(layout.raw);
        for (size_t i = 0; i + 4 < layout.gap; ++i)
            EXPECT_EQ(fill[i], 0xAA) << "gap byte " << i;

        EXPECT_EQ(m_Allocator.GetPtrSize(p), size);
        FillDefaultBlock(p, size, 3);
        m_Allocator.Deallocate(p);
    }
}

INSTANTIATE_TEST_SUITE_P(Alignments, VantoDefaultAllocatorLayout,
                         testing::Values(AlignmentCase{1}, AlignmentCase{2}, AlignmentCase{4}, AlignmentCase{8},
                                         AlignmentCase{16}, AlignmentCase{32}, AlignmentCase{64}, AlignmentCase{256},
                                         AlignmentCase{4096}),
                         [](const testing::TestParamInfo<AlignmentCase>& info)
                         { return "Align" + std::to_string(info.param.align); });

TEST_F(VantoDefaultAllocatorTest, StatisticsFollowEachBlock)
{
    EXPECT_EQ(StatisticsOf(m_Allocator), (Statistics{0, 0, 0, 0, 0}));

    void* a = m_Allocator.Allocate(100, 16);
    ASSERT_NE(a, nullptr);
    // The first block of a fresh heap brings its page's bookkeeping (or a whole path of nodes).
    const size_t firstBookkeeping = BookkeepingOfLoneBlock(100, 16);
    EXPECT_EQ(StatisticsOf(m_Allocator),
              (Statistics{1, 100, 100 + kBlockOverhead, 100, kBlockOverhead + firstBookkeeping}));

    void* b = m_Allocator.Allocate(300, 64);
    ASSERT_NE(b, nullptr);
    const Statistics both = StatisticsOf(m_Allocator);
    EXPECT_EQ(both.count, 2u);
    EXPECT_EQ(both.allocated, 400u);
    EXPECT_EQ(both.used, 400 + 2 * kBlockOverhead);
    EXPECT_EQ(both.peak, 400u);

    // Whatever bookkeeping the second block needed goes with it.
    m_Allocator.Deallocate(b);
    EXPECT_EQ(StatisticsOf(m_Allocator),
              (Statistics{1, 100, 100 + kBlockOverhead, 400, kBlockOverhead + firstBookkeeping}));
    m_Allocator.Deallocate(a);
    EXPECT_EQ(StatisticsOf(m_Allocator), (Statistics{0, 0, 0, 400, 0}));
}

TEST_F(VantoDefaultAllocatorTest, ContainsOnlyItsOwnLiveBlocks)
{
    void* own = m_Allocator.Allocate(64, 16);
    ASSERT_NE(own, nullptr);
    VantoDefaultAllocator other("ALLOC_OTHER");
    void* others = other.Allocate(64, 16);
    ASSERT_NE(others, nullptr);
    void* systemBlock = std::malloc(64);
    ASSERT_NE(systemBlock, nullptr);
    int onTheStack = 0;

    EXPECT_TRUE(m_Allocator.Contains(own));
    EXPECT_FALSE(m_Allocator.Contains(others));
    EXPECT_FALSE(m_Allocator.Contains(systemBlock));
    EXPECT_FALSE(m_Allocator.Contains(&onTheStack));
    EXPECT_FALSE(m_Allocator.Contains(nullptr));
    EXPECT_FALSE(m_Allocator.TryDeallocate(systemBlock));
    EXPECT_EQ(m_Allocator.GetNumberOfAllocations(), 1u);

    EXPECT_TRUE(m_Allocator.TryDeallocate(own));
    EXPECT_FALSE(m_Allocator.Contains(own));
    EXPECT_EQ(m_Allocator.GetNumberOfAllocations(), 0u);

    std::free(systemBlock);
    other.Deallocate(others);
}

TEST_F(VantoDefaultAllocatorTest, DeallocateNullChangesNothing)
{
    void* p = m_Allocator.Allocate(40, 16);
    const Statistics before = StatisticsOf(m_Allocator);
    m_Allocator.Deallocate(nullptr);
    EXPECT_EQ(StatisticsOf(m_Allocator), before);
    EXPECT_TRUE(m_Allocator.Contains(p));
    m_Allocator.Deallocate(p);
}

TEST_F(VantoDefaultAllocatorTest, ReallocateNullAllocates)
{
    void* p = m_Allocator.Reallocate(nullptr, 48, 32);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 32, 0u);
    EXPECT_EQ(m_Allocator.GetPtrSize(p), 48u);
    EXPECT_TRUE(m_Allocator.Contains(p));
    m_Allocator.Deallocate(p);
}

struct ResizeCase
{
    size_t oldSize;
    int oldAlign;
    size_t newSize;
    int newAlign;
};

class VantoDefaultAllocatorResize : public testing::TestWithParam<ResizeCase>
{
protected:
    VantoDefaultAllocator m_Allocator{"ALLOC_TEST"};
};

// The kept bytes survive whether the block grows, shrinks, moves or changes its gap.
TEST_P(VantoDefaultAllocatorResize, KeepsTheLeadingBytes)
{
    const ResizeCase& resize = GetParam();
    void* p = m_Allocator.Allocate(resize.oldSize, resize.oldAlign);
    ASSERT_NE(p, nullptr);
    FillDefaultBlock(p, resize.oldSize, 11);

    void* q = m_Allocator.Reallocate(p, resize.newSize, resize.newAlign);
    ASSERT_NE(q, nullptr);
    EXPECT_TRUE(HoldsDefaultFill(q, std::min(resize.oldSize, resize.newSize), 11));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(q) % static_cast<uintptr_t>(resize.newAlign), 0u);
    EXPECT_EQ(m_Allocator.GetPtrSize(q), resize.newSize);
    EXPECT_TRUE(m_Allocator.Contains(q));
    if (q != p)
    {
        EXPECT_FALSE(m_Allocator.Contains(p));
    }
    FillDefaultBlock(q, resize.newSize, 5);

    const Statistics after = StatisticsOf(m_Allocator);
    EXPECT_EQ(after.count, 1u);
    EXPECT_EQ(after.allocated, resize.newSize);
    EXPECT_EQ(after.used, resize.newSize + kBlockOverhead);
    EXPECT_EQ(after.peak, std::max(resize.oldSize, resize.newSize));
    EXPECT_EQ(after.overhead, kBlockOverhead + BookkeepingOfLoneBlock(resize.newSize, resize.newAlign));

    m_Allocator.Deallocate(q);
    EXPECT_EQ(m_Allocator.GetOverheadMemorySize(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, VantoDefaultAllocatorResize,
                         testing::Values(ResizeCase{1000, 16, 10, 16}, ResizeCase{10, 16, 100000, 16},
                                         ResizeCase{4000, 16, 4000, 16}, ResizeCase{200, 8, 200, 16},
                                         ResizeCase{200, 16, 200, 256}, ResizeCase{300, 256, 300, 16},
                                         ResizeCase{300, 4096, 290, 8}, ResizeCase{64, 32, 100000, 64},
                                         ResizeCase{100000, 64, 64, 32}, ResizeCase{0, 16, 32, 16},
                                         ResizeCase{100, 16, 110, 16}, ResizeCase{4000, 16, 5000, 16},
                                         ResizeCase{5000, 16, 100, 16}, ResizeCase{100, 16, 3000, 8}),
                         [](const testing::TestParamInfo<ResizeCase>& info)
                         {
                             const ResizeCase& c = info.param;
                             return "From" + std::to_string(c.oldSize) + "Align" + std::to_string(c.oldAlign) + "To" +
                                    std::to_string(c.newSize) + "Align" + std::to_string(c.newAlign);
                         });

TEST_F(VantoDefaultAllocatorTest, OversizedRequestsFailAndLeaveTheBlockAlone)
{
    void* p = m_Allocator.Allocate(64, 16);
    ASSERT_NE(p, nullptr);
    FillDefaultBlock(p, 64, 9);
    const Statistics before = StatisticsOf(m_Allocator);

    // Sizes whose system block would not fit in size_t never reach the system heap.
    EXPECT_EQ(m_Allocator.Allocate(SIZE_MAX - 4, 16), nullptr);
    EXPECT_EQ(m_Allocator.Reallocate(p, SIZE_MAX - 4, 16), nullptr);
    if (!kSanitizedHeap)
    {
        // Sanitizer heaps abort on such sizes instead of failing.
        EXPECT_EQ(m_Allocator.Allocate(size_t{1} << 62, 16), nullptr);
        EXPECT_EQ(m_Allocator.Reallocate(p, size_t{1} << 62, 16), nullptr);
    }

    EXPECT_EQ(StatisticsOf(m_Allocator), before);
    EXPECT_TRUE(m_Allocator.Contains(p));
    EXPECT_EQ(m_Allocator.GetPtrSize(p), 64u);
    EXPECT_TRUE(HoldsDefaultFill(p, 64, 9));
    m_Allocator.Deallocate(p);
}

// Exposes the bookkeeping so that it can be driven with addresses in any 4 GiB region;
// these addresses are never dereferenced.
class BookkeepingAllocator : public VantoDefaultAllocator
{
public:
    BookkeepingAllocator() : VantoDefaultAllocator("ALLOC_TEST") {}
    using VantoDefaultAllocator::RegisterBlock;
    using VantoDefaultAllocator::UnregisterBlock;
};

const void* SyntheticBlock(uint32_t region, uint32_t low)
{
    return reinterpret_cast<const void*>((static_cast<uintptr_t>(region) << 32) | low);
}

TEST(VantoDefaultAllocatorRegions, RegionBeyondTheTableIsReportedAndStillCounted)
{
    constexpr uint32_t kRecorded = AddressPresenceMap::kRegionCount;
    BookkeepingAllocator allocator;
    for (uint32_t region = 0; region < kRecorded; ++region)
        allocator.RegisterBlock(SyntheticBlock(0x100 + region, 0x4000), 10);
    const Statistics recorded = StatisticsOf(allocator);
    EXPECT_EQ(recorded, (Statistics{kRecorded, 10 * kRecorded, (10 + kBlockOverhead) * kRecorded, 10 * kRecorded,
                                    (kBlockOverhead + kDefaultAllocatorFullPathBytes) * kRecorded}));

    const void* extra = SyntheticBlock(0x200, 0x4000);
    {
        LogCapture capture;
        allocator.RegisterBlock(extra, 1000);
        ASSERT_EQ(capture.Count(), 1u);
        const LogCapture::Message message = capture.Messages()[0];
        EXPECT_EQ(message.text, "Using memoryadresses from more that 16GB of memory");
        EXPECT_EQ(message.mode, 1);
    }
    EXPECT_FALSE(allocator.Contains(extra));
    EXPECT_EQ(StatisticsOf(allocator),
              (Statistics{kRecorded + 1, recorded.allocated + 1000, recorded.used + 1000 + kBlockOverhead,
                          recorded.allocated + 1000, recorded.overhead + kBlockOverhead}));
    for (uint32_t region = 0; region < kRecorded; ++region)
        EXPECT_TRUE(allocator.Contains(SyntheticBlock(0x100 + region, 0x4000)));

    {
        LogCapture capture;
        allocator.UnregisterBlock(extra, 1000);
        EXPECT_EQ(capture.Count(), 0u);
    }
    EXPECT_EQ(StatisticsOf(allocator),
              (Statistics{kRecorded, recorded.allocated, recorded.used, recorded.allocated + 1000, recorded.overhead}));
    for (uint32_t region = 0; region < kRecorded; ++region)
        allocator.UnregisterBlock(SyntheticBlock(0x100 + region, 0x4000), 10);
    EXPECT_EQ(StatisticsOf(allocator), (Statistics{0, 0, 0, recorded.allocated + 1000, 0}));
}

// Each worker keeps a bounded set of live blocks, checks their contents and ownership while
// the others churn, and frees everything: the shared statistics must come out exact.
void Churn(VantoDefaultAllocator& allocator, unsigned seed, int iterations, std::atomic<int>& failures)
{
    std::mt19937 random(seed);
    struct Live
    {
        void* p;
        size_t size;
        unsigned fill;
    };
    std::vector<Live> live;
    for (int i = 0; i < iterations; ++i)
    {
        const size_t size = random() % 512;
        const unsigned action = random() % 4;
        if (live.size() < 16 && action != 0)
        {
            void* p = allocator.Allocate(size, 16 << (random() % 3));
            if (p == nullptr)
            {
                ++failures;
                continue;
            }
            FillDefaultBlock(p, size, seed + i);
            live.push_back({p, size, seed + i});
        }
        else if (!live.empty())
        {
            Live& block = live[random() % live.size()];
            if (!HoldsDefaultFill(block.p, block.size, block.fill) || !allocator.Contains(block.p) ||
                allocator.GetPtrSize(block.p) != block.size)
                ++failures;
            if (action == 0)
            {
                void* q = allocator.Reallocate(block.p, size, 16);
                if (q == nullptr || !HoldsDefaultFill(q, std::min(size, block.size), block.fill))
                {
                    ++failures;
                    continue;
                }
                FillDefaultBlock(q, size, block.fill);
                block = {q, size, block.fill};
            }
            else
            {
                allocator.Deallocate(block.p);
                block = live.back();
                live.pop_back();
            }
        }
    }
    for (const Live& block : live)
        allocator.Deallocate(block.p);
}

class VantoDefaultAllocatorThreads : public testing::TestWithParam<int>
{
};

TEST_P(VantoDefaultAllocatorThreads, ConcurrentChurnKeepsStatisticsExact)
{
    VantoDefaultAllocator allocator("ALLOC_TEST");
    const int threadCount = GetParam();
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t)
        threads.emplace_back(Churn, std::ref(allocator), 1000u * (t + 1), 4000, std::ref(failures));
    for (std::thread& thread : threads)
        thread.join();

    EXPECT_EQ(failures.load(), 0);
    const Statistics after = StatisticsOf(allocator);
    EXPECT_EQ(after.count, 0u);
    EXPECT_EQ(after.allocated, 0u);
    EXPECT_EQ(after.used, 0u);
    EXPECT_EQ(after.overhead, 0u);
    EXPECT_GT(after.peak, 0u);
    EXPECT_LE(after.peak, static_cast<size_t>(threadCount) * 16 * 512);
}

INSTANTIATE_TEST_SUITE_P(Workers, VantoDefaultAllocatorThreads, testing::Values(1, 8),
                         [](const testing::TestParamInfo<int>& info)
                         { return std::to_string(info.param) + "Threads"; });
// The counting rules of the general heap written out: every live block counts its requested
// size and a 23-byte charge, the peak follows the live total, and a resize takes the old size
// off before it adds the new one.
struct ReferenceStatistics
{
    uint32_t count = 0;
    size_t allocated = 0;
    size_t peak = 0;
    uint64_t cumulative = 0;

    void Allocate(size_t size)
    {
        ++count;
        allocated += size;
        cumulative += size;
        peak = std::max(peak, allocated);
    }
    void Free(size_t size)
    {
        --count;
        allocated -= size;
    }
    void Resize(size_t oldSize, size_t newSize)
    {
        allocated -= oldSize;
        allocated += newSize;
        cumulative += newSize;
        peak = std::max(peak, allocated);
    }
};

void ExpectSameStatistics(const VantoDefaultAllocator& allocator, const ReferenceStatistics& reference, int step)
{
    EXPECT_EQ(allocator.GetNumberOfAllocations(), reference.count) << "step " << step;
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), reference.allocated) << "step " << step;
    EXPECT_EQ(allocator.GetReservedMemorySize(), reference.allocated + kBlockOverhead * reference.count)
        << "step " << step;
    EXPECT_EQ(allocator.GetPeakAllocatedMemorySize(), reference.peak) << "step " << step;
    EXPECT_EQ(allocator.GetCumulativeAllocatedBytes(), reference.cumulative) << "step " << step;
    EXPECT_GE(allocator.GetOverheadMemorySize(), kBlockOverhead * reference.count) << "step " << step;
}

// A recorded trace replayed step by step, each step on the thread the trace names: blocks of
// every size class and of the system heap, several alignments, resizes across both kinds of
// block, and frees out of order and on other threads than the one that made the block.
TEST(VantoDefaultAllocatorTrace, StatisticsFollowTheCountingRulesAtEveryStep)
{
    VantoDefaultAllocator allocator("ALLOC_TEST");
    ReferenceStatistics reference;
    struct Live
    {
        void* p;
        size_t size;
    };
    std::vector<Live> live;
    std::mt19937 random(57);
    constexpr int kSteps = 1200;
    constexpr int kThreads = 3;
    const int alignments[] = {1, 8, 16, 16, 16, 32, 64};
    for (int step = 0; step < kSteps; ++step)
    {
        const unsigned action = random() % 10;
        size_t size = random() % 4;
        size = size == 0 ? random() % 64 : size == 1 ? random() % 600 : size == 2 ? random() % 4100 : random() % 20000;
        const int align = alignments[random() % std::size(alignments)];
        const size_t victim = live.empty() ? 0 : random() % live.size();
        auto run = [&]
        {
            if (action < 5 || live.empty())
            {
                void* p = allocator.Allocate(size, align);
                ASSERT_NE(p, nullptr);
                ASSERT_EQ(reinterpret_cast<uintptr_t>(p) % static_cast<uintptr_t>(align), 0u);
                FillDefaultBlock(p, size, static_cast<unsigned>(size));
                live.push_back({p, size});
                reference.Allocate(size);
            }
            else if (action < 7)
            {
                Live& block = live[victim];
                void* q = allocator.Reallocate(block.p, size, align);
                ASSERT_NE(q, nullptr);
                ASSERT_TRUE(HoldsDefaultFill(q, std::min(size, block.size), static_cast<unsigned>(block.size)));
                FillDefaultBlock(q, size, static_cast<unsigned>(size));
                reference.Resize(block.size, size);
                block = {q, size};
            }
            else
            {
                const Live block = live[victim];
                ASSERT_TRUE(HoldsDefaultFill(block.p, block.size, static_cast<unsigned>(block.size)));
                // Half the frees go through the ownership test, as the memory manager's do.
                if (action == 9)
                    allocator.Deallocate(block.p);
                else
                    ASSERT_TRUE(allocator.TryDeallocate(block.p));
                live[victim] = live.back();
                live.pop_back();
                reference.Free(block.size);
            }
        };
        const int thread = static_cast<int>(random() % kThreads);
        if (thread == 0)
            run();
        else
            std::thread(run).join();
        ExpectSameStatistics(allocator, reference, step);
        if (testing::Test::HasFailure())
            return;
    }
    for (const Live& block : live)
    {
        allocator.Deallocate(block.p);
        reference.Free(block.size);
    }
    ExpectSameStatistics(allocator, reference, kSteps);
}

// Contains and TryDeallocate vouch only for the exact address of a live block, in every size
// class and on the system heap: not for a freed block, a pointer into a block, a slot's header
// or a page's bookkeeping.
TEST(VantoDefaultAllocatorOwnership, ContainsIsTrueExactlyForLiveBlocks)
{
    VantoDefaultAllocator allocator("ALLOC_TEST");
    std::vector<size_t> sizes;
    for (size_t size = 0; size <= 4096 + 64; size += 16)
        sizes.push_back(size);
    sizes.push_back(100000);
    std::vector<void*> blocks;
    for (size_t size : sizes)
    {
        for (int align : {8, 16})
        {
            void* p = allocator.Allocate(size, align);
            ASSERT_NE(p, nullptr);
            blocks.push_back(p);
            EXPECT_TRUE(allocator.Contains(p)) << size;
            auto* bytes = static_cast<char*>(p);
            for (ptrdiff_t delta : {ptrdiff_t{1}, ptrdiff_t{8}, ptrdiff_t{16}, ptrdiff_t{-8}, ptrdiff_t{-16}})
            {
                if (delta > 0 && static_cast<size_t>(delta) >= size)
                    continue;
                EXPECT_FALSE(allocator.Contains(bytes + delta)) << size << " " << delta;
                EXPECT_FALSE(allocator.TryDeallocate(bytes + delta)) << size << " " << delta;
            }
            // A page's unused start, header and presence bytes are never a block. The same
            // arithmetic on a system block names an arbitrary address, which may be the block
            // itself or another live one.
            if (TakesSlot(size, align))
            {
                const auto page = reinterpret_cast<uintptr_t>(p) & ~(SizeClassHeap::kPageSize - 1);
                // The header sits at one of several cache-line offsets, by the page's number.
                const size_t headerStart =
                    page / SizeClassHeap::kPageSize % SizeClassHeap::kHeaderColors * SizeClassHeap::kHeaderColorStep;
                const size_t headerEnd = headerStart + BookkeepingOfLoneBlock(size, align);
                for (size_t offset = 0; offset < headerEnd; offset += 8)
                {
                    EXPECT_FALSE(allocator.Contains(reinterpret_cast<void*>(page + offset))) << size << " " << offset;
                    EXPECT_FALSE(allocator.TryDeallocate(reinterpret_cast<void*>(page + offset)))
                        << size << " " << offset;
                }
            }
        }
    }
    const uint32_t liveCount = allocator.GetNumberOfAllocations();
    EXPECT_EQ(liveCount, blocks.size());
    for (size_t i = 0; i < blocks.size(); i += 2)
    {
        EXPECT_TRUE(allocator.TryDeallocate(blocks[i]));
        EXPECT_FALSE(allocator.Contains(blocks[i]));
        EXPECT_FALSE(allocator.TryDeallocate(blocks[i])) << "a second free of the same block";
    }
    EXPECT_EQ(allocator.GetNumberOfAllocations(), liveCount - (blocks.size() + 1) / 2);
    for (size_t i = 1; i < blocks.size(); i += 2)
    {
        EXPECT_TRUE(allocator.Contains(blocks[i]));
        allocator.Deallocate(blocks[i]);
        EXPECT_FALSE(allocator.Contains(blocks[i]));
    }
    EXPECT_EQ(StatisticsOf(allocator).count, 0u);
    EXPECT_EQ(allocator.GetOverheadMemorySize(), 0u);
}

// Whether any byte of a page of the small-block pages past its first system page (which keeps the
// page's header) is in memory.
bool DefaultHeapPageBodyResident(uintptr_t pageStart)
{
    const size_t systemPage = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    const size_t bodyBytes = SizeClassHeap::kPageSize - systemPage;
    std::vector<unsigned char> resident(bodyBytes / systemPage);
    if (mincore(reinterpret_cast<void*>(pageStart + systemPage), bodyBytes, resident.data()) != 0)
        return true;
    return std::any_of(resident.begin(), resident.end(), [](unsigned char page) { return (page & 1) != 0; });
}

// Address space of the process, from the kernel's own count.
size_t DefaultHeapTestVmSizeBytes()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key)
    {
        size_t kilobytes = 0;
        if (key == "VmSize:" && status >> kilobytes)
            return kilobytes * 1024;
    }
    return 0;
}

// Pages left empty give their memory back once they stayed so past a frame's maintenance, not sooner,
// and serve new blocks afterwards (reading as zeros behind the header).
TEST(VantoDefaultAllocatorPages, EmptyPagesGiveTheirMemoryBackAfterAFrameAndServeAgain)
{
    if (!kOwnPages)
        GTEST_SKIP() << "sanitizer builds serve every block from the system heap";
    VantoDefaultAllocator allocator("ALLOC_TEST");
    constexpr size_t kSize = 1000;
    std::vector<void*> blocks;
    std::set<uintptr_t> pages;
    for (int i = 0; i < 600; ++i)
    {
        void* p = allocator.Allocate(kSize, 16);
        ASSERT_NE(p, nullptr);
        std::memset(p, 0x5A, kSize);
        blocks.push_back(p);
        pages.insert(reinterpret_cast<uintptr_t>(p) & ~(SizeClassHeap::kPageSize - 1));
    }
    ASSERT_GE(pages.size(), 8u);
    for (void* p : blocks)
        allocator.Deallocate(p);
    const auto residentPages = [&pages]
    { return std::count_if(pages.begin(), pages.end(), DefaultHeapPageBodyResident); };

    allocator.FrameMaintenance(false);
    EXPECT_EQ(residentPages(), static_cast<long>(pages.size())) << "emptied this frame: kept";
    allocator.FrameMaintenance(false);
    // The page a size class allocates from stays with its thread, empty or not.
    EXPECT_LE(residentPages(), 1);

    for (size_t i = 0; i < blocks.size(); ++i)
    {
        blocks[i] = allocator.Allocate(kSize, 16);
        ASSERT_NE(blocks[i], nullptr);
        EXPECT_TRUE(allocator.Contains(blocks[i]));
        std::memset(blocks[i], static_cast<int>(i), kSize);
    }
    for (size_t i = 0; i < blocks.size(); ++i)
    {
        EXPECT_EQ(static_cast<unsigned char*>(blocks[i])[kSize - 1], static_cast<unsigned char>(i));
        allocator.Deallocate(blocks[i]);
    }
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
    // Shutdown's maintenance gives back even what was emptied in its own frame.
    allocator.FrameMaintenance(true);
    EXPECT_LE(residentPages(), 1);
}

// A heap reserves the address space its page limit asks for, not more; past the limit its small blocks
// come from the system heap and stay exact.
TEST(VantoDefaultAllocatorPages, ReservesItsPageLimitAndServesPastItFromTheSystemHeap)
{
    if (!kOwnPages)
        GTEST_SKIP() << "sanitizer builds serve every block from the system heap";
    const size_t before = DefaultHeapTestVmSizeBytes();
    VantoDefaultAllocator allocator("ALLOC_TEST", size_t{1} << 20);
    std::vector<void*> blocks;
    for (int i = 0; i < 4000; ++i)
    {
        void* p = allocator.Allocate(1000, 16);
        ASSERT_NE(p, nullptr);
        blocks.push_back(p);
    }
    const size_t grown = DefaultHeapTestVmSizeBytes() - before;
    EXPECT_LT(grown, size_t{256} << 20) << "the whole reservation of a heap used to be 8 GB";
    EXPECT_EQ(allocator.GetNumberOfAllocations(), blocks.size());
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), blocks.size() * 1000);
    for (void* p : blocks)
    {
        EXPECT_TRUE(allocator.Contains(p));
        allocator.Deallocate(p);
    }
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(allocator.GetOverheadMemorySize(), 0u);
}

// Blocks left alive by a thread that exited stay valid and are freed from elsewhere; the
// next thread takes over the exited thread's pages.
TEST(VantoDefaultAllocatorThreadExit, BlocksOfAnExitedThreadStayValidAndAreFreedElsewhere)
{
    VantoDefaultAllocator allocator("ALLOC_TEST");
    struct Live
    {
        void* p;
        size_t size;
    };
    std::vector<Live> left;
    std::thread(
        [&]
        {
            for (size_t i = 0; i < 2000; ++i)
            {
                const size_t size = 16 + (i * 37) % 3000;
                void* p = allocator.Allocate(size, 16);
                ASSERT_NE(p, nullptr);
                FillDefaultBlock(p, size, static_cast<unsigned>(i));
                left.push_back({p, size});
            }
        })
        .join();
    ASSERT_EQ(allocator.GetNumberOfAllocations(), left.size());

    // A second thread works while the first one's blocks are alive.
    std::thread(
        [&]
        {
            for (int round = 0; round < 3; ++round)
            {
                std::vector<void*> own;
                for (size_t i = 0; i < 500; ++i)
                    own.push_back(allocator.Allocate(16 + i % 200, 16));
                for (void* p : own)
                {
                    ASSERT_NE(p, nullptr);
                    allocator.Deallocate(p);
                }
            }
        })
        .join();

    size_t expectedBytes = 0;
    for (size_t i = 0; i < left.size(); ++i)
    {
        EXPECT_TRUE(allocator.Contains(left[i].p));
        EXPECT_TRUE(HoldsDefaultFill(left[i].p, left[i].size, static_cast<unsigned>(i)));
        expectedBytes += left[i].size;
    }
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), expectedBytes);
    for (size_t i = 0; i < left.size(); i += 2)
        EXPECT_TRUE(allocator.TryDeallocate(left[i].p));
    std::thread(
        [&]
        {
            for (size_t i = 1; i < left.size(); i += 2)
                allocator.Deallocate(left[i].p);
        })
        .join();
    for (const Live& block : left)
        EXPECT_FALSE(allocator.Contains(block.p));
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 0u);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(allocator.GetReservedMemorySize(), 0u);
}

// Blocks made on some threads and freed on others while all of them run: the returned
// slots are reused and the figures come out exact.
TEST(VantoDefaultAllocatorThreadExit, BlocksPassedBetweenRunningThreadsAreFreedExactly)
{
    VantoDefaultAllocator allocator("ALLOC_TEST");
    constexpr int kPairs = 3;
    constexpr int kBlocks = 20000;
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int pair = 0; pair < kPairs; ++pair)
    {
        auto* handoff = new std::vector<std::atomic<void*>>(kBlocks);
        threads.emplace_back(
            [&allocator, handoff, pair]
            {
                for (int i = 0; i < kBlocks; ++i)
                {
                    const size_t size = 16 + static_cast<size_t>((i * 13 + pair) % 240);
                    void* p = allocator.Allocate(size, 16);
                    if (p != nullptr)
                        FillDefaultBlock(p, size, static_cast<unsigned>(i));
                    (*handoff)[static_cast<size_t>(i)].store(p, std::memory_order_release);
                }
            });
        threads.emplace_back(
            [&allocator, &failures, handoff, pair]
            {
                for (int i = 0; i < kBlocks; ++i)
                {
                    void* p;
                    while ((p = (*handoff)[static_cast<size_t>(i)].load(std::memory_order_acquire)) == nullptr)
                        std::this_thread::yield();
                    const size_t size = 16 + static_cast<size_t>((i * 13 + pair) % 240);
                    if (!HoldsDefaultFill(p, size, static_cast<unsigned>(i)) || !allocator.TryDeallocate(p))
                        ++failures;
                    // Some of the slot back on this side too.
                    void* own = allocator.Allocate(size, 16);
                    allocator.Deallocate(own);
                }
                delete handoff;
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 0u);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
    EXPECT_GT(allocator.GetCumulativeAllocatedBytes(), 0u);
}

// Slots freed elsewhere come back to their owner as one chain, taken back when a size class runs out
// of room. Chains of every short length (around the distance the walk fetches ahead), of size classes
// taking turns up to the largest, in the order they were made and backwards: the owner gets the slots
// again, and what it still holds keeps its contents.
TEST(VantoDefaultAllocatorThreadExit, ReturnedChainsOfMixedClassesAreTakenBackExactly)
{
    VantoDefaultAllocator allocator("ALLOC_TEST");
    constexpr size_t kSizes[] = {24, 72, 200, 520, 1500, SizeClassHeap::kLargestSlot - 40};
    constexpr size_t kSizeCount = sizeof(kSizes) / sizeof(kSizes[0]);
    struct Block
    {
        void* p;
        size_t size;
        unsigned seed;
    };
    std::atomic<int> failures{0};
    std::thread owner(
        [&]
        {
            unsigned seed = 1;
            for (size_t length : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 17, 300})
            {
                for (bool backwards : {false, true})
                {
                    std::vector<Block> freed;
                    std::vector<Block> kept;
                    for (size_t i = 0; i < length * 2; ++i)
                    {
                        const size_t size = kSizes[i / 2 % kSizeCount];
                        Block block{allocator.Allocate(size, 16), size, seed++};
                        if (block.p == nullptr)
                        {
                            ++failures;
                            return;
                        }
                        FillDefaultBlock(block.p, block.size, block.seed);
                        // Every other block stays, so the freed ones lie a step apart.
                        (i % 2 == 0 ? freed : kept).push_back(block);
                    }
                    if (backwards)
                        std::reverse(freed.begin(), freed.end());
                    std::thread(
                        [&]
                        {
                            for (const Block& block : freed)
                            {
                                if (!HoldsDefaultFill(block.p, block.size, block.seed) ||
                                    !allocator.TryDeallocate(block.p))
                                    ++failures;
                            }
                        })
                        .join();

                    // Enough of every size to run past the pages in use, which takes the chain back.
                    std::vector<void*> fresh;
                    bool reused = freed.empty();
                    for (size_t size : kSizes)
                    {
                        for (size_t n = 0; n < 2 * SizeClassHeap::kPageSize / size + 2; ++n)
                        {
                            void* p = allocator.Allocate(size, 16);
                            if (p == nullptr)
                            {
                                ++failures;
                                continue;
                            }
                            for (const Block& block : freed)
                                reused = reused || block.p == p;
                            fresh.push_back(p);
                        }
                    }
                    if (kOwnPages && !reused)
                        ++failures;
                    for (const Block& block : kept)
                    {
                        if (!HoldsDefaultFill(block.p, block.size, block.seed))
                            ++failures;
                        allocator.Deallocate(block.p);
                    }
                    for (void* p : fresh)
                        allocator.Deallocate(p);
                    if (allocator.GetNumberOfAllocations() != 0 || allocator.GetAllocatedMemorySize() != 0)
                        ++failures;
                }
            }
        });
    owner.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 0u);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
}

// The live total behind the peak passes between a thread that has it to itself (long runs
// alone) and shared use (bursts of several threads). A lost or doubled update there would
// leave the total off once everything is freed, which the next peak shows.
TEST(VantoDefaultAllocatorPeak, TotalStaysExactWhileItChangesHandsUnderLoad)
{
    VantoDefaultAllocator allocator("ALLOC_TEST");
    std::atomic<int> failures{0};
    auto work = [&allocator, &failures](unsigned seed, int pairs)
    {
        std::minstd_rand random(seed);
        std::vector<void*> live(64, nullptr);
        for (int i = 0; i < pairs; ++i)
        {
            void*& slot = live[random() % live.size()];
            allocator.Deallocate(slot);
            slot = allocator.Allocate(16 + random() % 241, 16);
            if (slot == nullptr)
                ++failures;
        }
        for (void* p : live)
            allocator.Deallocate(p);
    };
    for (int round = 0; round < 6; ++round)
    {
        // Alone long enough to take the total, then again while it is shared.
        work(7u + static_cast<unsigned>(round), 40000);
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back(work, 100u * static_cast<unsigned>(round + 1) + static_cast<unsigned>(t), 20000);
        work(3u, 20000);
        for (std::thread& thread : threads)
            thread.join();
    }
    // A thread that updates once in a while takes the total back from the one working alone.
    std::thread occasional(
        [&allocator]
        {
            for (int i = 0; i < 200; ++i)
            {
                allocator.Deallocate(allocator.Allocate(48, 16));
                std::this_thread::yield();
            }
        });
    work(99u, 100000);
    occasional.join();

    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
    ASSERT_LE(allocator.GetPeakAllocatedMemorySize(), 6u * 64 * 256);
    ExpectDefaultHeapTotalAtZero(allocator);
}

// Eight threads pass blocks to one another through shared slots while the total moves between one
// thread working alone (long enough to take it) and all eight at once, on a fresh allocator every
// round so that it is taken and given back again and again. Each change is followed by a read of
// the peak: a lost or doubled update of the total would show there as a peak beyond what can be
// live at once (a total gone below zero reads as a peak near SIZE_MAX).
TEST(VantoDefaultAllocatorPeak, PeakStaysWithinTheLiveBytesWhileBlocksChangeHands)
{
    constexpr int kThreads = 8;
    constexpr size_t kSlots = 64;
    constexpr size_t kLargest = 256;
    // Every slot full, and each thread holding the block it made and the one it took out.
    constexpr size_t kMostLive = (kSlots + 2 * kThreads) * kLargest;
    constexpr long kHandOvers = 1000000;
    constexpr int kPhases = 6;
    constexpr int kCrowdSteps = 2000;
    std::atomic<long> handOvers{0};
    std::atomic<size_t> worstPeak{0};
    std::atomic<int> failures{0};
    for (unsigned round = 0; handOvers.load() < kHandOvers; ++round)
    {
        VantoDefaultAllocator allocator("ALLOC_TEST");
        std::vector<std::atomic<void*>> slots(kSlots);
        const auto notePeak = [&]
        {
            const size_t peak = allocator.GetPeakAllocatedMemorySize();
            size_t worst = worstPeak.load(std::memory_order_relaxed);
            while (peak > worst && !worstPeak.compare_exchange_weak(worst, peak, std::memory_order_relaxed))
            {
            }
        };
        // A block carries the number of the thread that made it.
        const auto step = [&](std::minstd_rand& random, int self)
        {
            void* made = allocator.Allocate(16 + random() % (kLargest - 15), 16);
            notePeak();
            if (made == nullptr)
            {
                ++failures;
                return;
            }
            *static_cast<int*>(made) = self;
            void* taken = slots[random() % kSlots].exchange(made, std::memory_order_acq_rel);
            if (taken == nullptr)
                return;
            if (*static_cast<int*>(taken) != self)
                handOvers.fetch_add(1, std::memory_order_relaxed);
            allocator.Deallocate(taken);
            notePeak();
        };
        std::atomic<int> phase{0};
        std::atomic<int> arrived{0};
        // Every thread waits here at the end of each phase; the last to arrive opens the next.
        const auto endPhase = [&](int current)
        {
            if (arrived.fetch_add(1) + 1 == kThreads)
            {
                arrived.store(0);
                phase.store(current + 1);
            }
            while (phase.load() == current)
                std::this_thread::yield();
        };
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back(
                [&, t]
                {
                    std::minstd_rand random(1000u * round + static_cast<unsigned>(t));
                    for (int p = 0; p < 2 * kPhases; p += 2)
                    {
                        // Alone past the quiet run after which a thread takes the total; the run doubles
                        // each time the total is given back.
                        if (t == 0)
                            for (int i = 0; i < (2048 << (p / 2)); ++i)
                                step(random, t);
                        endPhase(p);
                        for (int i = 0; i < kCrowdSteps; ++i)
                            step(random, t);
                        endPhase(p + 1);
                    }
                });
        for (std::thread& thread : threads)
            thread.join();
        for (std::atomic<void*>& slot : slots)
            allocator.Deallocate(slot.exchange(nullptr));
        SCOPED_TRACE(round);
        ASSERT_EQ(allocator.GetAllocatedMemorySize(), 0u);
        ExpectDefaultHeapTotalAtZero(allocator);
    }
    EXPECT_EQ(failures.load(), 0);
    EXPECT_LE(worstPeak.load(), kMostLive);
}

// The owner of the total exits (its heap waits for the next thread) and the process forks: the
// child's first update takes the total back from a thread that is not there, and the figures
// carry on from the parent's.
TEST(VantoDefaultAllocatorPeak, AForkedChildTakesTheTotalBackFromAThreadItDoesNotHave)
{
    VantoDefaultAllocator allocator("ALLOC_TEST");
    void* kept = allocator.Allocate(100, 16);
    std::thread alone(
        [&allocator]
        {
            for (int i = 0; i < 20000; ++i)
                allocator.Deallocate(allocator.Allocate(32, 16));
        });
    alone.join();
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0)
    {
        void* p = allocator.Allocate(1000, 16);
        const bool exact = allocator.GetPeakAllocatedMemorySize() == 1100;
        allocator.Deallocate(p);
        _exit(exact ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    allocator.Deallocate(kept);
}
} // namespace

namespace
{
// Threads that start and exit while others work on the same labels: blocks move between them
// and are freed by whoever holds them, some are resized, and each label's total is taken by a
// thread working alone before the crowd arrives. The rows and the total must both end at zero.
void ChurnLabels(std::vector<VantoDefaultAllocator*>& labels, std::vector<std::atomic<void*>>& exchange, unsigned seed,
                 int steps)
{
    std::minstd_rand random(seed);
    std::vector<std::pair<VantoDefaultAllocator*, void*>> mine(32, {nullptr, nullptr});
    auto release = [](std::pair<VantoDefaultAllocator*, void*>& held)
    {
        if (held.first != nullptr)
            held.first->Deallocate(held.second);
        held = {nullptr, nullptr};
    };
    for (int i = 0; i < steps; ++i)
    {
        auto& held = mine[random() % mine.size()];
        const unsigned what = random() % 8;
        if (what == 0 && held.first != nullptr)
        {
            // Hands the block to whichever thread takes the exchange slot next.
            auto* tagged = static_cast<VantoDefaultAllocator**>(held.second);
            *tagged = held.first;
            void* previous = exchange[random() % exchange.size()].exchange(tagged);
            held = {nullptr, nullptr};
            if (previous != nullptr)
                held = {*static_cast<VantoDefaultAllocator**>(previous), previous};
        }
        else if (what == 1 && held.first != nullptr)
        {
            void* moved = held.first->Reallocate(held.second, 16 + random() % 600, 16);
            if (moved != nullptr)
                held.second = moved;
        }
        else
        {
            release(held);
            VantoDefaultAllocator* label = labels[random() % labels.size()];
            held = {label, label->Allocate(16 + random() % 241, 16)};
            if (held.second == nullptr)
                held = {nullptr, nullptr};
        }
    }
    for (auto& held : mine)
        release(held);
}
} // namespace

TEST(VantoDefaultAllocatorPeak, TotalsStayExactAcrossLabelsWhileThreadsStartAndExit)
{
    // More labels than a thread keeps heaps for, so heaps are also let go and adopted mid-run.
    constexpr int kLabels = 10;
    for (int round = 0; round < 3; ++round)
    {
        std::vector<std::unique_ptr<VantoDefaultAllocator>> owned;
        std::vector<VantoDefaultAllocator*> labels;
        for (int i = 0; i < kLabels; ++i)
        {
            owned.push_back(std::make_unique<VantoDefaultAllocator>("ALLOC_TEST"));
            labels.push_back(owned.back().get());
        }
        std::vector<std::atomic<void*>> exchange(16);
        for (int wave = 0; wave < 4; ++wave)
        {
            // One thread alone on each label long enough to take its total, and it exits owning.
            std::thread alone(
                [&labels, wave]
                {
                    for (VantoDefaultAllocator* label : labels)
                        for (int i = 0; i < 3000 << wave; ++i)
                            label->Deallocate(label->Allocate(24 + static_cast<size_t>(i % 200), 16));
                });
            alone.join();
            std::vector<std::thread> crowd;
            for (int t = 0; t < 6; ++t)
                crowd.emplace_back(
                    [&labels, &exchange, round, wave, t]
                    {
                        // Short-lived threads, each started after the last one exited.
                        for (int life = 0; life < 3; ++life)
                            std::thread(ChurnLabels, std::ref(labels), std::ref(exchange),
                                        static_cast<unsigned>(1000 * round + 100 * wave + 10 * t + life), 4000)
                                .join();
                    });
            ChurnLabels(labels, exchange, static_cast<unsigned>(7 + round), 30000);
            for (std::thread& thread : crowd)
                thread.join();
        }
        for (std::atomic<void*>& slot : exchange)
        {
            if (void* left = slot.exchange(nullptr))
                (*static_cast<VantoDefaultAllocator**>(left))->Deallocate(left);
        }
        for (VantoDefaultAllocator* label : labels)
        {
            SCOPED_TRACE(round);
            EXPECT_EQ(label->GetAllocatedMemorySize(), 0u);
            EXPECT_EQ(label->GetNumberOfAllocations(), 0u);
            ExpectDefaultHeapTotalAtZero(*label);
        }
    }
}

// A process whose syscall filter refuses the process-wide barrier (a locked-down container)
// never lets a thread own the total: it stays shared, and exact, from the first update on. The
// filter has to be in place before the first allocation, so the check runs in a fresh copy of
// this program started under it.
namespace
{
constexpr const char* kBarrierRefusedVariable = "VANTO_TEST_PROCESS_BARRIER_REFUSED";
}

TEST(VantoDefaultAllocatorPeakWithoutBarrier, TotalStaysSharedAndExact)
{
    if (std::getenv(kBarrierRefusedVariable) == nullptr)
        GTEST_SKIP() << "run by VantoDefaultAllocatorPeak.AProcessRefusedTheBarrierKeepsTheTotalShared";
    errno = 0;
    ASSERT_EQ(syscall(__NR_membarrier, MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED, 0, 0), -1);
    ASSERT_EQ(errno, EPERM);
    VantoDefaultAllocator allocator("ALLOC_TEST");
    void* kept = allocator.Allocate(100, 16);
    // Long enough alone to take the total where the barrier exists.
    for (int i = 0; i < 50000; ++i)
        allocator.Deallocate(allocator.Allocate(32 + static_cast<size_t>(i % 100), 16));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(
            [&allocator]
            {
                for (int i = 0; i < 20000; ++i)
                    allocator.Deallocate(allocator.Allocate(48, 16));
            });
    for (std::thread& thread : threads)
        thread.join();
    allocator.Deallocate(kept);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
    ExpectDefaultHeapTotalAtZero(allocator);
}

TEST(VantoDefaultAllocatorPeak, AProcessRefusedTheBarrierKeepsTheTotalShared)
{
    if (std::getenv(kBarrierRefusedVariable) != nullptr)
        GTEST_SKIP() << "already the child";
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0)
    {
        // Refuses membarrier with EPERM, as a container's default profile does; allows the rest.
        sock_filter code[] = {
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, static_cast<uint32_t>(offsetof(seccomp_data, nr))),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_membarrier, 0, 1),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        };
        sock_fprog program = {static_cast<unsigned short>(std::size(code)), code};
        if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
            _exit(125);
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet < 0 || dup2(quiet, 1) < 0)
            _exit(126);
        unsetenv("GTEST_OUTPUT");
        setenv(kBarrierRefusedVariable, "1", 1);
        char programPath[] = "/proc/self/exe";
        char filter[] = "--gtest_filter=VantoDefaultAllocatorPeakWithoutBarrier.*";
        char* argv[] = {programPath, filter, nullptr};
        execv(programPath, argv);
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

// A process forked while another thread is in the middle of an update of the total: the child
// has no such thread, so it must neither wait for that update to end nor for its hand-over.
TEST(VantoDefaultAllocatorPeak, AChildForkedDuringAnUpdateOfAnotherThreadCarriesOn)
{
    VantoDefaultAllocator allocator("ALLOC_TEST");
    std::atomic<bool> stop{false};
    std::atomic<bool> owning{false};
    std::thread busy(
        [&]
        {
            for (int i = 0; !stop.load(std::memory_order_relaxed); ++i)
            {
                allocator.Deallocate(allocator.Allocate(32, 16));
                if (i == 50000)
                    owning = true;
            }
        });
    while (!owning.load())
        std::this_thread::yield();
    int stuck = 0;
    for (int attempt = 0; attempt < 40 && stuck == 0; ++attempt)
    {
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0)
        {
            // A child that waits on a thread it does not have is ended by the alarm.
            alarm(5);
            // Past the quiet run after which it would take the total itself.
            for (int i = 0; i < 2000; ++i)
                allocator.Deallocate(allocator.Allocate(64, 16));
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            ++stuck;
    }
    stop = true;
    busy.join();
    EXPECT_EQ(stuck, 0);
}

// A process forked while another thread holds one of the heap's locks (the address map of the
// large blocks, the pool of pages) copies that lock held, by a thread the child does not have:
// the child's first allocation that needs it must not wait for good.
struct ForkDuringLockedWork
{
    const char* name;
    // One step of the busy thread; the child repeats it.
    void (*step)(VantoDefaultAllocator&);
};

void PrintTo(const ForkDuringLockedWork& work, std::ostream* out)
{
    *out << work.name;
}

class VantoDefaultAllocatorForkedChild : public testing::TestWithParam<ForkDuringLockedWork>
{
};

TEST_P(VantoDefaultAllocatorForkedChild, AllocatesWhileAnotherThreadHeldAHeapLockAtTheFork)
{
    // The sanitizers' heap, which serves every block there, does not hold its own locks across a fork: a child
    // forked while the busy thread was inside it waits on them for good, whatever the engine's heap does.
    if (kSanitizedHeap)
        GTEST_SKIP() << "sanitizer builds serve every block from the sanitizer's heap, which a fork copies locked";
    VantoDefaultAllocator allocator("ALLOC_TEST");
    const ForkDuringLockedWork work = GetParam();
    std::atomic<bool> stop{false};
    std::atomic<int> steps{0};
    std::thread busy(
        [&]
        {
            while (!stop.load(std::memory_order_relaxed))
            {
                work.step(allocator);
                steps.fetch_add(1, std::memory_order_relaxed);
            }
        });
    while (steps.load() < 100)
        std::this_thread::yield();
    int stuck = 0;
    for (int attempt = 0; attempt < 40 && stuck == 0; ++attempt)
    {
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0)
        {
            // A child that waits on a lock no thread of it will ever release is ended by the alarm.
            alarm(5);
            for (int i = 0; i < 20; ++i)
                work.step(allocator);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            ++stuck;
    }
    stop = true;
    busy.join();
    EXPECT_EQ(stuck, 0);
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Locks, VantoDefaultAllocatorForkedChild,
    testing::Values(ForkDuringLockedWork{"LargeBlocks", [](VantoDefaultAllocator& allocator)
                                         { allocator.Deallocate(allocator.Allocate(16 * 1024, 16)); }},
                    // Enough blocks of the largest slots to take pages from the pool and give them back.
                    ForkDuringLockedWork{"FreshPages",
                                         [](VantoDefaultAllocator& allocator)
                                         {
                                             void* blocks[64];
                                             for (void*& block : blocks)
                                                 block = allocator.Allocate(3000, 16);
                                             for (void* block : blocks)
                                                 allocator.Deallocate(block);
                                         }}),
    [](const testing::TestParamInfo<ForkDuringLockedWork>& info) { return std::string(info.param.name); });
