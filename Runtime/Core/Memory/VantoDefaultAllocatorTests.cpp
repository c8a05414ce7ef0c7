#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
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
        ASSERT_EQ(layout.raw % 16, 0u) << "the system heap hands out 16-byte aligned blocks";

        const size_t expectedGap = (static_cast<size_t>(align) - 1) & (0 - (layout.raw + 8));
        EXPECT_EQ(layout.gap, expectedGap);
        if (align <= 8)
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
    // The first block of a fresh heap creates a whole path of nodes.
    EXPECT_EQ(StatisticsOf(m_Allocator),
              (Statistics{1, 100, 100 + kBlockOverhead, 100, kBlockOverhead + kDefaultAllocatorFullPathBytes}));

    void* b = m_Allocator.Allocate(300, 64);
    ASSERT_NE(b, nullptr);
    const Statistics both = StatisticsOf(m_Allocator);
    EXPECT_EQ(both.count, 2u);
    EXPECT_EQ(both.allocated, 400u);
    EXPECT_EQ(both.used, 400 + 2 * kBlockOverhead);
    EXPECT_EQ(both.peak, 400u);

    // Whatever nodes the second block needed go with it.
    m_Allocator.Deallocate(b);
    EXPECT_EQ(StatisticsOf(m_Allocator),
              (Statistics{1, 100, 100 + kBlockOverhead, 400, kBlockOverhead + kDefaultAllocatorFullPathBytes}));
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
    EXPECT_EQ(after.overhead, kBlockOverhead + kDefaultAllocatorFullPathBytes);

    m_Allocator.Deallocate(q);
    EXPECT_EQ(m_Allocator.GetOverheadMemorySize(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, VantoDefaultAllocatorResize,
                         testing::Values(ResizeCase{1000, 16, 10, 16}, ResizeCase{10, 16, 100000, 16},
                                         ResizeCase{4000, 16, 4000, 16}, ResizeCase{200, 8, 200, 16},
                                         ResizeCase{200, 16, 200, 256}, ResizeCase{300, 256, 300, 16},
                                         ResizeCase{300, 4096, 290, 8}, ResizeCase{64, 32, 100000, 64},
                                         ResizeCase{100000, 64, 64, 32}, ResizeCase{0, 16, 32, 16}),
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
} // namespace
