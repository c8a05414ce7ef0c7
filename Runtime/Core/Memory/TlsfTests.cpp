/*
 * Checks the region allocator from outside, through its public calls, the layout numbers of its
 * control part and the bytes the test wrote. Most tests build a region in heap memory, run a short
 * sequence of allocate, release and resize, then walk the blocks to see that they tile the region
 * and that releasing the last one restores the single free block. The damage test flips bits at
 * fixed offsets inside the control part and size words, so those numbers must follow the
 * allocator's layout. The last test runs random operations against a map of live blocks, with byte
 * patterns showing whether contents survive.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "Runtime/Core/Memory/LowLevelAllocator.h"
#include "Runtime/Core/Memory/Tlsf.h"

namespace
{
// Fixed by the region's layout: the control part, then the first block's size word.
constexpr size_t kControlSize = 6536;
// A user pointer starts right behind its 8-byte size word, so the first one is 6544 bytes into the
// memory.
constexpr size_t kFirstUserOffset = kControlSize + 8;
// The control part plus two 8-byte size words, the first block's and the end sentinel's: 6536 +
// 16.
constexpr size_t kRegionOverhead = 6552;

// One walked block, copied out so that a test can compare neighbours by index. It is a snapshot:
// any later allocate, release or resize makes it stale.
struct Block
{
    char* ptr;
    size_t size;
    bool used;
};

// Matches tlsf_walker; `user` has to be the vector that Walk passes along.
void CollectBlock(void* ptr, size_t size, bool used, void* user)
{
    static_cast<std::vector<Block>*>(user)->push_back({static_cast<char*>(ptr), size, used});
}

// Returns the blocks in address order, because the walk steps from each block to the one
// physically behind it.
std::vector<Block> Walk(tlsf_t tlsf)
{
    std::vector<Block> blocks;
    tlsf_walk_blocks(tlsf, CollectBlock, &blocks);
    return blocks;
}

// Owns the memory the allocator works in. The control part and the blocks lie inside that memory,
// so freeing it is the whole teardown even with blocks still in use, and a copy would free it
// twice.
class Region
{
public:
    explicit Region(size_t bytes) : m_Bytes(bytes), m_Memory(static_cast<char*>(LowLevelAllocator::Malloc(bytes)))
    {
        // Null when `bytes` is too small; the constructor does not check, so a test that varies
        // the size has to.
        m_Tlsf = tlsf_create(m_Memory, bytes);
    }
    ~Region() { LowLevelAllocator::Free(m_Memory); }
    Region(const Region&) = delete;
    Region& operator=(const Region&) = delete;

    tlsf_t Tlsf() const { return m_Tlsf; }
    char* Memory() const { return m_Memory; }
    // Usable size of the one block of an empty region. The remainder is rounded down to 8: 6583
    // bytes leave 31, which gives 24.
    size_t FirstBlockSize() const { return (m_Bytes - kRegionOverhead) & ~size_t(7); }

    // The blocks tile the region from the first user pointer to the end sentinel, and no
    // two free blocks are neighbours.
    void ExpectTiled() const
    {
        EXPECT_EQ(tlsf_verify(m_Tlsf), 0);
        const std::vector<Block> blocks = Walk(m_Tlsf);
        // Guards front() and back() below. A failed ASSERT leaves only this helper, so the calling
        // test carries on.
        ASSERT_FALSE(blocks.empty());
        EXPECT_EQ(blocks.front().ptr, m_Memory + kFirstUserOffset);
        for (size_t i = 1; i < blocks.size(); ++i)
        {
            // Block ends and starts differ by exactly the next size word: a 104-byte block at p
            // puts the next user pointer at p + 112.
            EXPECT_EQ(blocks[i].ptr, blocks[i - 1].ptr + blocks[i - 1].size + 8);
            EXPECT_FALSE(!blocks[i].used && !blocks[i - 1].used) << "free neighbours at block " << i;
        }
        // The last block must end where the sentinel's size word begins, so a block lost at the
        // end of the region shows up here.
        EXPECT_EQ(blocks.back().ptr + blocks.back().size, m_Memory + kFirstUserOffset + FirstBlockSize());
    }

    // The state of a fresh region, used at the end of tests as a leak and merge check: a block not
    // released, or one not merged with its neighbour, leaves more than one block.
    void ExpectSingleFreeBlock() const
    {
        EXPECT_EQ(tlsf_verify(m_Tlsf), 0);
        const std::vector<Block> blocks = Walk(m_Tlsf);
        ASSERT_EQ(blocks.size(), 1u);
        EXPECT_FALSE(blocks[0].used);
        EXPECT_EQ(blocks[0].size, FirstBlockSize());
    }

private:
    size_t m_Bytes;
    char* m_Memory;
    tlsf_t m_Tlsf;
};

// Writes seed, seed + 7, seed + 14 and so on, modulo 256. As 7 is odd the sequence repeats only
// after 256 bytes, so contents shifted by a smaller distance do not match.
void TlsfFill(void* p, size_t size, uint8_t seed)
{
    auto* bytes = static_cast<uint8_t*>(p);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(seed + i * 7);
}

bool TlsfHasPattern(const void* p, size_t size, uint8_t seed)
{
    const auto* bytes = static_cast<const uint8_t*>(p);
    for (size_t i = 0; i < size; ++i)
    {
        if (bytes[i] != static_cast<uint8_t>(seed + i * 7))
            return false;
    }
    return true;
}

TEST(Tlsf, CreateRefusesRegionBelowMinimum)
{
    char* memory = static_cast<char*>(LowLevelAllocator::Malloc(kTlsfMinPoolSize));
    // The refusal message goes to standard output, so capturing has to start before the call.
    testing::internal::CaptureStdout();
    const tlsf_t tlsf = tlsf_create(memory, kTlsfMinPoolSize - 1);
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(tlsf, nullptr);
    EXPECT_EQ(output, "tlsf_create: Pool size must be at least 6576 bytes.\n");
    LowLevelAllocator::Free(memory);
}

struct CreateCase
{
    size_t bytes;
    size_t firstBlockSize;
};

class TlsfCreate : public testing::TestWithParam<CreateCase>
{
};

TEST_P(TlsfCreate, RegionIsOneFreeBlock)
{
    Region region(GetParam().bytes);
    ASSERT_NE(region.Tlsf(), nullptr);
    EXPECT_EQ(region.Tlsf(), static_cast<tlsf_t>(region.Memory()));
    EXPECT_EQ(region.FirstBlockSize(), GetParam().firstBlockSize);
    region.ExpectSingleFreeBlock();
}

// The sizes sit on the rounding edges: 6576 is the smallest accepted, 6583 still gives 24 because
// the 7 extra bytes do not make a word, and 6584 is the first to give 32.
INSTANTIATE_TEST_SUITE_P(Sizes, TlsfCreate,
                         testing::Values(CreateCase{6576, 24}, CreateCase{6583, 24}, CreateCase{6584, 32},
                                         CreateCase{65536, 58984}));

struct RequestCase
{
    size_t size;
    size_t align;
    size_t usable; // 0: refused
};

class TlsfRequest : public testing::TestWithParam<RequestCase>
{
};

// A refused request goes through the same checks: null has usable size 0, its address is a
// multiple of any alignment, and releasing it does nothing.
TEST_P(TlsfRequest, UsableSize)
{
    const RequestCase& request = GetParam();
    Region region(64 * 1024);
    void* p = tlsf_allocate_aligned(region.Tlsf(), request.align, request.size);
    EXPECT_EQ(tlsf_usable_size(p), request.usable);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % request.align, 0u);
    region.ExpectTiled();
    tlsf_release(region.Tlsf(), p);
    region.ExpectSingleFreeBlock();
}

// Covers the 24-byte minimum, rounding up to 8 (25 to 32, 100 to 104) and three refusals: zero
// bytes, 4 GB as the size limit, and 100000 bytes, which exceed the 58984 this region has.
INSTANTIATE_TEST_SUITE_P(Requests, TlsfRequest,
                         testing::Values(RequestCase{1, 8, 24}, RequestCase{1, 16, 24}, RequestCase{24, 8, 24},
                                         RequestCase{25, 8, 32}, RequestCase{100, 8, 104}, RequestCase{100, 64, 104},
                                         RequestCase{1000, 4096, 1000}, RequestCase{0, 8, 0},
                                         RequestCase{size_t(1) << 32, 8, 0}, RequestCase{100000, 8, 0}));

// Block 2 borders the free rest of the region, so the orders cover merging backwards, forwards and
// both ways. In {0, 2, 1}, block 0 stays alone, 2 joins the rest, and 1 then joins both sides.
TEST(Tlsf, ReleaseMergesWithBothNeighboursInAnyOrder)
{
    const std::vector<std::vector<int>> orders = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    for (const std::vector<int>& order : orders)
    {
        Region region(32 * 1024);
        void* blocks[3];
        for (void*& block : blocks)
            block = tlsf_allocate_aligned(region.Tlsf(), 8, 200);
        for (int index : order)
        {
            tlsf_release(region.Tlsf(), blocks[index]);
            region.ExpectTiled();
        }
        region.ExpectSingleFreeBlock();
    }
}

// Space skipped to reach an alignment must come back as free blocks of its own. Thirty blocks,
// from three sizes at ten alignments, are placed; releasing them must also win back those gaps.
TEST(Tlsf, AlignedRequestsLeaveNoHoles)
{
    Region region(256 * 1024);
    std::vector<void*> blocks;
    for (size_t align = 16; align <= 8192; align *= 2)
    {
        for (size_t size : {1, 40, 333})
        {
            void* p = tlsf_allocate_aligned(region.Tlsf(), align, size);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % align, 0u) << "align " << align;
            EXPECT_GE(tlsf_usable_size(p), size);
            blocks.push_back(p);
        }
        region.ExpectTiled();
    }
    for (void* p : blocks)
        tlsf_release(region.Tlsf(), p);
    region.ExpectSingleFreeBlock();
}

TEST(Tlsf, ShrinkKeepsPointerAndReturnsTail)
{
    Region region(32 * 1024);
    char* a = static_cast<char*>(tlsf_allocate_aligned(region.Tlsf(), 8, 1000));
    // Keeps the tail of `a` from merging with the free rest, so that its exact size can be
    // checked: 1000 - 104 - 8 = 888.
    void* b = tlsf_allocate_aligned(region.Tlsf(), 8, 100);
    TlsfFill(a, 1000, 3);

    EXPECT_EQ(tlsf_resize(region.Tlsf(), a, 8, 100), a);
    EXPECT_EQ(tlsf_usable_size(a), 104u);
    EXPECT_TRUE(TlsfHasPattern(a, 100, 3));
    const std::vector<Block> blocks = Walk(region.Tlsf());
    ASSERT_GE(blocks.size(), 2u);
    EXPECT_EQ(blocks[1].ptr, a + 104 + 8);
    EXPECT_FALSE(blocks[1].used);
    EXPECT_EQ(blocks[1].size, 1000u - 104 - 8);
    region.ExpectTiled();

    // A tail under 32 bytes stays with the block.
    EXPECT_EQ(tlsf_resize(region.Tlsf(), a, 8, 90), a);
    EXPECT_EQ(tlsf_usable_size(a), 104u);

    tlsf_release(region.Tlsf(), a);
    tlsf_release(region.Tlsf(), b);
    region.ExpectSingleFreeBlock();
}

// Here the free rest lies directly behind `a`. A tail left unmerged would make three blocks
// instead of two.
TEST(Tlsf, ShrinkMergesTailWithFreeNeighbour)
{
    Region region(32 * 1024);
    char* a = static_cast<char*>(tlsf_allocate_aligned(region.Tlsf(), 8, 1000));
    EXPECT_EQ(tlsf_resize(region.Tlsf(), a, 8, 200), a);
    region.ExpectTiled();
    EXPECT_EQ(Walk(region.Tlsf()).size(), 2u);
    tlsf_release(region.Tlsf(), a);
    region.ExpectSingleFreeBlock();
}

TEST(Tlsf, GrowInPlaceWhenNextBlockIsFree)
{
    Region region(32 * 1024);
    char* a = static_cast<char*>(tlsf_allocate_aligned(region.Tlsf(), 8, 100));
    void* b = tlsf_allocate_aligned(region.Tlsf(), 8, 500);
    // Separates `b` from the free rest, so releasing `b` leaves exactly 504 free bytes behind `a`.
    void* c = tlsf_allocate_aligned(region.Tlsf(), 8, 100);
    TlsfFill(a, 100, 9);
    tlsf_release(region.Tlsf(), b);

    // `a` and its neighbour together offer 104 + 504 + 8 = 616 bytes. Taking 400 splits off a free
    // block of 208, and the later request for 616 takes that one too with nothing left over.
    EXPECT_EQ(tlsf_resize(region.Tlsf(), a, 8, 400), a);
    EXPECT_EQ(tlsf_usable_size(a), 400u);
    EXPECT_TRUE(TlsfHasPattern(a, 100, 9));
    region.ExpectTiled();

    // The whole of the free neighbour, with its header word, can be absorbed.
    EXPECT_EQ(tlsf_resize(region.Tlsf(), a, 8, 104 + 504 + 8), a);
    region.ExpectTiled();
    tlsf_release(region.Tlsf(), a);
    tlsf_release(region.Tlsf(), c);
    region.ExpectSingleFreeBlock();
}

TEST(Tlsf, GrowMovesWhenNextBlockIsUsed)
{
    Region region(32 * 1024);
    char* a = static_cast<char*>(tlsf_allocate_aligned(region.Tlsf(), 8, 100));
    // Sits directly behind `a`, so `a` cannot grow in place.
    void* b = tlsf_allocate_aligned(region.Tlsf(), 8, 100);
    TlsfFill(a, 100, 21);

    char* moved = static_cast<char*>(tlsf_resize(region.Tlsf(), a, 8, 2000));
    ASSERT_NE(moved, nullptr);
    EXPECT_NE(moved, a);
    EXPECT_TRUE(TlsfHasPattern(moved, 100, 21));
    region.ExpectTiled();
    // The move has to release the old block, which is the first one in the region.
    EXPECT_FALSE(Walk(region.Tlsf())[0].used);

    tlsf_release(region.Tlsf(), moved);
    tlsf_release(region.Tlsf(), b);
    region.ExpectSingleFreeBlock();
}

TEST(Tlsf, ResizeToStricterAlignmentMoves)
{
    Region region(32 * 1024);
    void* a = tlsf_allocate_aligned(region.Tlsf(), 8, 24);
    char* b = static_cast<char*>(tlsf_allocate_aligned(region.Tlsf(), 8, 100));
    const uintptr_t address = reinterpret_cast<uintptr_t>(b);
    // The lowest set bit of an address is its largest power-of-two alignment, so twice that is one
    // `b` cannot have. An address ending in 0x30 has 16, which makes the request 32.
    const size_t align = (address & (~address + 1)) * 2; // twice b's own alignment
    TlsfFill(b, 100, 5);
    // 50 bytes would fit in the old block, so the alignment alone forces the move. Only those 50
    // bytes are copied.
    char* moved = static_cast<char*>(tlsf_resize(region.Tlsf(), b, align, 50));
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(moved) % align, 0u);
    EXPECT_TRUE(TlsfHasPattern(moved, 50, 5));
    region.ExpectTiled();
    tlsf_release(region.Tlsf(), moved);
    tlsf_release(region.Tlsf(), a);
    region.ExpectSingleFreeBlock();
}

// The region has a single block of 1640 bytes. 4096 fails for lack of room, while 2^40 is over the
// size limit and is refused before any list is searched.
TEST(Tlsf, FailedResizeKeepsOldBlock)
{
    Region region(8 * 1024);
    char* a = static_cast<char*>(tlsf_allocate_aligned(region.Tlsf(), 8, 100));
    TlsfFill(a, 100, 77);
    EXPECT_EQ(tlsf_resize(region.Tlsf(), a, 8, 4096), nullptr);
    EXPECT_EQ(tlsf_resize(region.Tlsf(), a, 8, size_t(1) << 40), nullptr);
    EXPECT_TRUE(TlsfHasPattern(a, 100, 77));
    EXPECT_EQ(tlsf_usable_size(a), 104u);
    region.ExpectTiled();
    tlsf_release(region.Tlsf(), a);
    region.ExpectSingleFreeBlock();
}

TEST(Tlsf, ResizeOfNullAllocatesAndToZeroReleases)
{
    Region region(8 * 1024);
    void* p = tlsf_resize(region.Tlsf(), nullptr, 8, 64);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(tlsf_usable_size(p), 64u);
    EXPECT_EQ(tlsf_resize(region.Tlsf(), p, 8, 0), nullptr);
    region.ExpectSingleFreeBlock();
    EXPECT_EQ(tlsf_usable_size(nullptr), 0u);
}

// One bit flip and the place it hits. Applying the same flip twice restores the word.
struct Corruption
{
    const char* name;
    // Flips `bits` of the 32-bit word at `offset` in the region.
    size_t offset;
    uint32_t bits;
};

class TlsfVerify : public testing::TestWithParam<Corruption>
{
};

// Region of 32 KB holding a used 100-byte block (size word at 6536), a free 104-byte block
// and a used 100-byte block.
TEST_P(TlsfVerify, CountsDamage)
{
    const Corruption& corruption = GetParam();
    Region region(32 * 1024);
    void* a = tlsf_allocate_aligned(region.Tlsf(), 8, 100);
    void* b = tlsf_allocate_aligned(region.Tlsf(), 8, 100);
    void* c = tlsf_allocate_aligned(region.Tlsf(), 8, 100);
    tlsf_release(region.Tlsf(), b);
    ASSERT_EQ(tlsf_verify(region.Tlsf()), 0);

    // Four bytes are enough: the bitmaps are 32-bit words, and the flags of an 8-byte size word
    // are in its lower half on a little-endian machine.
    uint32_t word;
    std::memcpy(&word, region.Memory() + corruption.offset, sizeof(word));
    word ^= corruption.bits;
    std::memcpy(region.Memory() + corruption.offset, &word, sizeof(word));
    EXPECT_GT(tlsf_verify(region.Tlsf()), 0) << corruption.name;
    // Undoing the damage must bring the count back to 0, and the releases below need intact flags
    // and bitmaps.
    word ^= corruption.bits;
    std::memcpy(region.Memory() + corruption.offset, &word, sizeof(word));
    EXPECT_EQ(tlsf_verify(region.Tlsf()), 0);

    tlsf_release(region.Tlsf(), a);
    tlsf_release(region.Tlsf(), c);
}

// Each 100-byte request takes 104 + 8 = 112 bytes, so the size words of the three blocks are at
// 6536, 6648 and 6760. Bit value 1 marks a block free, 2 marks the one before it free. The
// first-level bitmap is at 32 and the second-level ones start at 36; the classes hit there have no
// free block in this region. Cases are named by index because GoogleTest names allow no spaces.
INSTANTIATE_TEST_SUITE_P(Damage, TlsfVerify,
                         testing::Values(Corruption{"used block marked free", kControlSize, 1},
                                         Corruption{"previous-free flag of the block after a free one cleared",
                                                    kControlSize + 2 * 112, 2},
                                         Corruption{"previous-free flag set after a used block", kControlSize + 112, 2},
                                         Corruption{"first-level bit without a list", 32, 1u << 24},
                                         Corruption{"second-level bit without a list", 36 + 4 * 3, 1u << 7}),
                         [](const testing::TestParamInfo<Corruption>& info)
                         { return "Case" + std::to_string(info.index); });

TEST(Tlsf, WalkWithoutCallbackPrintsEveryBlock)
{
    Region region(8 * 1024);
    char* a = static_cast<char*>(tlsf_allocate_aligned(region.Tlsf(), 8, 40));
    char expected[256];
    // Sizes print in hexadecimal, so 40 shows as 28. The second pointer on each line is the block
    // header, 16 bytes before the user pointer; the free block's user pointer is 40 + 8 bytes
    // behind `a`.
    const int length = std::snprintf(expected, sizeof(expected), "\t%p used size: 28 (%p)\n\t%p free size: %x (%p)\n",
                                     static_cast<void*>(a), static_cast<void*>(a - 16), static_cast<void*>(a + 48),
                                     static_cast<unsigned>(region.FirstBlockSize() - 48), static_cast<void*>(a + 32));
    ASSERT_GT(length, 0);

    testing::internal::CaptureStdout();
    tlsf_walk_blocks(region.Tlsf(), nullptr, nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), expected);
    tlsf_release(region.Tlsf(), a);
}

// Random allocate / release / resize against a model of the live blocks, checking the
// region after every step.
// A free block whose user pointer already has the alignment serves an aligned request as it
// is: no padded search for room to cut a gap, so the freed block comes back.
TEST(Tlsf, AlignedRequestReusesAnAlignedFreeBlock)
{
    Region region(64 * 1024);
    for (size_t align : {16, 32, 64})
    {
        void* first = tlsf_allocate_aligned(region.Tlsf(), align, 100);
        // Keeps the released block from merging with the free rest behind it, so the repeated
        // request has a small block to find.
        void* fence = tlsf_allocate_aligned(region.Tlsf(), align, 100);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(fence, nullptr);
        tlsf_release(region.Tlsf(), first);
        void* again = tlsf_allocate_aligned(region.Tlsf(), align, 100);
        EXPECT_EQ(again, first) << "align " << align;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(again) % align, 0u);
        region.ExpectTiled();
        tlsf_release(region.Tlsf(), again);
        tlsf_release(region.Tlsf(), fence);
    }
    region.ExpectSingleFreeBlock();
}

TEST(Tlsf, RandomOperationsMatchModel)
{
    // What the model knows of a block: the size requested, which may be less than the usable size,
    // and the seed that reproduces its bytes.
    struct Live
    {
        size_t size;
        uint8_t seed;
    };
    constexpr size_t kRegionSize = 512 * 1024;
    constexpr size_t kAligns[] = {1, 8, 16, 32, 64, 256, 4096};
    Region region(kRegionSize);
    std::map<char*, Live> live;
    // A fixed seed makes each run repeat the same steps. The values are reduced with % because the
    // results of the standard distributions differ between libraries.
    std::mt19937 random(12345);
    // Mostly small sizes, with some up to 8 KB and a few up to 64 KB to fill and fragment the
    // region. Never 0, so a null result means the request was refused.
    auto randomSize = [&random]() -> size_t
    {
        const uint32_t kind = random() % 100;
        if (kind < 70)
            return 1 + random() % 256;
        if (kind < 95)
            return 1 + random() % 8192;
        return 1 + random() % 65536;
    };

    // When allocation fails, no free block may be large enough for the request even
    // after the worst alignment gap and class rounding.
    auto expectNoRoomFor = [&region](size_t size, size_t align)
    {
        for (const Block& block : Walk(region.Tlsf()))
            EXPECT_TRUE(block.used || block.size < 2 * (size + align + 64)) << "missed a free block of " << block.size;
    };

    // Each used block must be in the model and the counts must agree, so the two match one to one.
    // The walk goes by rising address, so comparing with the end of the previous block is enough
    // to find overlaps.
    auto checkModel = [&]()
    {
        region.ExpectTiled();
        size_t usedCount = 0;
        char* previousEnd = nullptr;
        for (const Block& block : Walk(region.Tlsf()))
        {
            if (!block.used)
                continue;
            ++usedCount;
            const auto found = live.find(block.ptr);
            ASSERT_NE(found, live.end()) << "walk shows an unknown used block";
            EXPECT_GE(block.size, found->second.size);
            EXPECT_GE(block.ptr, previousEnd) << "overlapping blocks";
            previousEnd = block.ptr + found->second.size;
        }
        EXPECT_EQ(usedCount, live.size());
    };

    // Stops at the first failure, as later steps would only repeat the damage. Half of the steps
    // allocate, three in ten release and two in ten resize; an empty model forces an allocation.
    for (int step = 0; step < 12000 && !testing::Test::HasFailure(); ++step)
    {
        const uint32_t operation = random() % 10;
        if (operation < 5 || live.empty())
        {
            const size_t size = randomSize();
            const size_t align = kAligns[random() % std::size(kAligns)];
            char* p = static_cast<char*>(tlsf_allocate_aligned(region.Tlsf(), align, size));
            if (p == nullptr)
            {
                expectNoRoomFor(size, align);
                continue;
            }
            EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % align, 0u);
            const uint8_t seed = static_cast<uint8_t>(random());
            TlsfFill(p, size, seed);
            live[p] = {size, seed};
        }
        else
        {
            auto it = live.begin();
            std::advance(it, random() % live.size());
            char* p = it->first;
            // A copy, because the entry is erased before the last use of the block's data would be
            // safe to assume.
            const Live old = it->second;
            if (operation < 8)
            {
                EXPECT_TRUE(TlsfHasPattern(p, old.size, old.seed));
                tlsf_release(region.Tlsf(), p);
                live.erase(it);
            }
            else
            {
                const size_t size = randomSize();
                const size_t align = kAligns[random() % std::size(kAligns)];
                char* resized = static_cast<char*>(tlsf_resize(region.Tlsf(), p, align, size));
                if (resized == nullptr)
                {
                    // A refused resize must leave the old block and its bytes alone, so the model
                    // entry stays as it is.
                    EXPECT_TRUE(TlsfHasPattern(p, old.size, old.seed));
                    expectNoRoomFor(size, align);
                    continue;
                }
                EXPECT_EQ(reinterpret_cast<uintptr_t>(resized) % align, 0u);
                EXPECT_TRUE(TlsfHasPattern(resized, std::min(old.size, size), old.seed)) << "contents lost in resize";
                // Erase comes before the insert below: a resize in place returns the same pointer,
                // and erasing afterwards would drop the new entry.
                live.erase(it);
                const uint8_t seed = static_cast<uint8_t>(random());
                TlsfFill(resized, size, seed);
                live[resized] = {size, seed};
            }
        }
        checkModel();
    }

    // Releasing does not touch the map, so iterating over it meanwhile is fine. Blocks that were
    // never picked again get their contents checked here.
    for (const auto& [p, block] : live)
    {
        EXPECT_TRUE(TlsfHasPattern(p, block.size, block.seed));
        tlsf_release(region.Tlsf(), p);
    }
    region.ExpectSingleFreeBlock();
}
} // namespace
