#include "Runtime/Core/Memory/Tlsf.h"

#include "Runtime/Core/Math/PowerOfTwo.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "Runtime/Core/Assert.h"

namespace
{
// The list and split helpers are forced inline: allocation and release are a handful of
// them each, and a call per helper cost more than the work inside.
constexpr int kAlignLog2 = 3;
constexpr size_t kAlignSize = size_t(1) << kAlignLog2;
constexpr int kSecondLevelLog2 = 5;
constexpr int kSecondLevelCount = 1 << kSecondLevelLog2;
// Sizes below 2^kFirstLevelShift all live in first-level class 0, spaced by kAlignSize.
constexpr int kFirstLevelShift = kSecondLevelLog2 + kAlignLog2;
constexpr int kFirstLevelCount = 25;
constexpr size_t kSmallBlockSize = size_t(1) << kFirstLevelShift;
constexpr size_t kBlockSizeLimit = size_t(1) << (kFirstLevelCount + kFirstLevelShift - 1);

constexpr size_t kFreeBit = 1;
constexpr size_t kPrevFreeBit = 2;
constexpr size_t kFlagBits = kFreeBit | kPrevFreeBit;

// `prevPhys` is the last word of the previous block's memory and is valid only while that
// block is free. The user area starts after `size`; `nextFree`/`prevFree` are its first
// 16 bytes and are valid only while this block is free.
struct BlockHeader
{
    BlockHeader* prevPhys;
    size_t size;
    BlockHeader* nextFree;
    BlockHeader* prevFree;
};

constexpr size_t kBlockOverhead = sizeof(size_t);
constexpr size_t kUserOffset = offsetof(BlockHeader, size) + sizeof(size_t);
// A free block must hold its two list links and the next block's prevPhys.
constexpr size_t kBlockSizeMin = sizeof(BlockHeader) - sizeof(BlockHeader*);
// A gap cut off in front of an aligned block becomes a free block of at least kBlockSizeMin.
constexpr size_t kGapMinimum = sizeof(BlockHeader);

struct Control
{
    BlockHeader nullBlock; // every empty list points here
    uint32_t firstLevelBitmap;
    uint32_t secondLevelBitmap[kFirstLevelCount];
    BlockHeader* blocks[kFirstLevelCount][kSecondLevelCount];
};

// The first block's size word and the end sentinel's.
constexpr size_t kPoolOverhead = 2 * kBlockOverhead;

static_assert(kBlockSizeMin == 24);
static_assert(kFlagBits == 3, "tlsf_usable_size in the header masks these bits");
static_assert(kUserOffset == 16);
static_assert(sizeof(Control) == 6536);
static_assert(sizeof(Control) + kPoolOverhead + kBlockSizeMin == kTlsfMinPoolSize);

size_t BlockSize(const BlockHeader* block)
{
    return block->size & ~kFlagBits;
}

void SetBlockSize(BlockHeader* block, size_t size)
{
    block->size = size | (block->size & kFlagBits);
}

bool IsLast(const BlockHeader* block)
{
    return BlockSize(block) == 0;
}

bool IsFree(const BlockHeader* block)
{
    return (block->size & kFreeBit) != 0;
}

bool IsPrevFree(const BlockHeader* block)
{
    return (block->size & kPrevFreeBit) != 0;
}

void SetFreeBit(BlockHeader* block, bool free)
{
    block->size = free ? (block->size | kFreeBit) : (block->size & ~kFreeBit);
}

void SetPrevFreeBit(BlockHeader* block, bool free)
{
    block->size = free ? (block->size | kPrevFreeBit) : (block->size & ~kPrevFreeBit);
}

void* ToUser(const BlockHeader* block)
{
    return reinterpret_cast<char*>(const_cast<BlockHeader*>(block)) + kUserOffset;
}

BlockHeader* FromUser(const void* ptr)
{
    return reinterpret_cast<BlockHeader*>(const_cast<char*>(static_cast<const char*>(ptr)) - kUserOffset);
}

BlockHeader* AtOffset(const void* ptr, ptrdiff_t offset)
{
    return reinterpret_cast<BlockHeader*>(const_cast<char*>(static_cast<const char*>(ptr)) + offset);
}

// The next block's header overlaps the last word of this block's user area.
BlockHeader* NextBlock(const BlockHeader* block)
{
    return AtOffset(ToUser(block), static_cast<ptrdiff_t>(BlockSize(block) - kBlockOverhead));
}

BlockHeader* LinkNext(BlockHeader* block)
{
    BlockHeader* next = NextBlock(block);
    next->prevPhys = block;
    return next;
}

void MarkFree(BlockHeader* block)
{
    BlockHeader* next = LinkNext(block);
    SetPrevFreeBit(next, true);
    SetFreeBit(block, true);
}

void MarkUsed(BlockHeader* block)
{
    SetPrevFreeBit(NextBlock(block), false);
    SetFreeBit(block, false);
}

Control* ToControl(tlsf_t tlsf)
{
    return static_cast<Control*>(tlsf);
}

BlockHeader* FirstBlock(Control* control)
{
    return AtOffset(control, static_cast<ptrdiff_t>(sizeof(Control) - kBlockOverhead));
}

int HighestBit(size_t value)
{
    return 63 - __builtin_clzll(value);
}

int LowestBit(uint32_t value)
{
    return __builtin_ctz(value);
}

// Rounds a request to a block size; 0 when it cannot be a block.
size_t AdjustRequest(size_t size, size_t align)
{
    if (size == 0 || size >= kBlockSizeLimit || align >= kBlockSizeLimit)
        return 0;
    const size_t aligned = (size + align - 1) & ~(align - 1);
    if (aligned >= kBlockSizeLimit)
        return 0;
    return std::max(aligned, kBlockSizeMin);
}

[[gnu::always_inline]] inline void MapInsert(size_t size, int& firstLevel, int& secondLevel)
{
    if (size < kSmallBlockSize)
    {
        firstLevel = 0;
        secondLevel = static_cast<int>(size / kAlignSize);
        return;
    }
    const int high = HighestBit(size);
    firstLevel = high - (kFirstLevelShift - 1);
    secondLevel = static_cast<int>(size >> (high - kSecondLevelLog2)) ^ kSecondLevelCount;
}

// Rounds the size up to the next class boundary so that every block of the found list
// fits. False when that class is beyond the largest.
[[gnu::always_inline]] inline bool MapSearch(size_t size, int& firstLevel, int& secondLevel)
{
    if (size >= 32)
        size += (size_t(1) << (HighestBit(size) - kSecondLevelLog2)) - 1;
    MapInsert(size, firstLevel, secondLevel);
    return firstLevel < kFirstLevelCount;
}

[[gnu::always_inline]] inline BlockHeader* FindSuitable(Control* control, int& firstLevel, int& secondLevel)
{
    uint32_t secondMap = control->secondLevelBitmap[firstLevel] & (~0u << secondLevel);
    if (secondMap == 0)
    {
        const uint32_t firstMap = control->firstLevelBitmap & (~0u << (firstLevel + 1));
        if (firstMap == 0)
            return nullptr;
        firstLevel = LowestBit(firstMap);
        secondMap = control->secondLevelBitmap[firstLevel];
    }
    secondLevel = LowestBit(secondMap);
    return control->blocks[firstLevel][secondLevel];
}

// Makes `next` the head of a size class's list; a list left empty is cleared from the bitmaps.
[[gnu::always_inline]] inline void SetListHead(Control* control, BlockHeader* next, int firstLevel, int secondLevel)
{
    control->blocks[firstLevel][secondLevel] = next;
    if (next != &control->nullBlock)
        return;
    control->secondLevelBitmap[firstLevel] &= ~(1u << secondLevel);
    if (control->secondLevelBitmap[firstLevel] == 0)
        control->firstLevelBitmap &= ~(1u << firstLevel);
}

[[gnu::always_inline]] inline void RemoveFree(Control* control, BlockHeader* block, int firstLevel, int secondLevel)
{
    BlockHeader* prev = block->prevFree;
    BlockHeader* next = block->nextFree;
    next->prevFree = prev;
    prev->nextFree = next;
    if (control->blocks[firstLevel][secondLevel] != block)
        return;
    SetListHead(control, next, firstLevel, secondLevel);
}

// RemoveFree for the head of its list, whose previous link is the null block.
[[gnu::always_inline]] inline void RemoveHead(Control* control, BlockHeader* block, int firstLevel, int secondLevel)
{
    BlockHeader* next = block->nextFree;
    next->prevFree = &control->nullBlock;
    SetListHead(control, next, firstLevel, secondLevel);
}

[[gnu::always_inline]] inline void InsertFree(Control* control, BlockHeader* block, int firstLevel, int secondLevel)
{
    BlockHeader* head = control->blocks[firstLevel][secondLevel];
    block->nextFree = head;
    block->prevFree = &control->nullBlock;
    head->prevFree = block;
    control->blocks[firstLevel][secondLevel] = block;
    control->firstLevelBitmap |= 1u << firstLevel;
    control->secondLevelBitmap[firstLevel] |= 1u << secondLevel;
}

[[gnu::always_inline]] inline void RemoveBlock(Control* control, BlockHeader* block)
{
    int firstLevel, secondLevel;
    MapInsert(BlockSize(block), firstLevel, secondLevel);
    RemoveFree(control, block, firstLevel, secondLevel);
}

[[gnu::always_inline]] inline void InsertBlock(Control* control, BlockHeader* block, size_t size)
{
    int firstLevel, secondLevel;
    MapInsert(size, firstLevel, secondLevel);
    InsertFree(control, block, firstLevel, secondLevel);
}

[[gnu::always_inline]] inline void InsertBlock(Control* control, BlockHeader* block)
{
    InsertBlock(control, block, BlockSize(block));
}

bool CanSplit(const BlockHeader* block, size_t size)
{
    return BlockSize(block) >= sizeof(BlockHeader) + size;
}

// Cuts `block` to `size`; the rest becomes a free block that is not in any list yet.
[[gnu::always_inline]] inline BlockHeader* Split(BlockHeader* block, size_t size)
{
    BlockHeader* rest = AtOffset(ToUser(block), static_cast<ptrdiff_t>(size - kBlockOverhead));
    rest->size = BlockSize(block) - (size + kBlockOverhead);
    SetBlockSize(block, size);
    MarkFree(rest);
    return rest;
}

[[gnu::always_inline]] inline BlockHeader* Absorb(BlockHeader* prev, BlockHeader* block)
{
    prev->size += BlockSize(block) + kBlockOverhead;
    LinkNext(prev);
    return prev;
}

[[gnu::always_inline]] inline BlockHeader* MergeNext(Control* control, BlockHeader* block)
{
    BlockHeader* next = NextBlock(block);
    if (!IsFree(next))
        return block;
    RemoveBlock(control, next);
    return Absorb(block, next);
}

// `block` is in use; its tail goes back to the region, merged with a free next block.
void TrimUsed(Control* control, BlockHeader* block, size_t size)
{
    if (!CanSplit(block, size))
        return;
    BlockHeader* rest = Split(block, size);
    SetPrevFreeBit(rest, false);
    rest = MergeNext(control, rest);
    InsertBlock(control, rest);
}

// Cuts `gap` bytes off the front of a free block as a free block of their own and returns
// the part behind them, whose user pointer is `gap` bytes further.
[[gnu::always_inline]] inline BlockHeader* TrimFreeLeading(Control* control, BlockHeader* block, size_t gap)
{
    VANTO_ASSERT(CanSplit(block, gap));
    BlockHeader* rest = Split(block, gap - kBlockOverhead);
    SetPrevFreeBit(rest, true);
    LinkNext(block);
    InsertBlock(control, block);
    return rest;
}

[[gnu::always_inline]] inline BlockHeader* LocateFree(Control* control, size_t size)
{
    int firstLevel, secondLevel;
    if (!MapSearch(size, firstLevel, secondLevel))
        return nullptr;
    BlockHeader* block = FindSuitable(control, firstLevel, secondLevel);
    if (block == nullptr)
        return nullptr;
    RemoveFree(control, block, firstLevel, secondLevel);
    return block;
}

// Gap in front of the block's user pointer that puts it on the alignment; a gap cut off as a
// block of its own is at least kGapMinimum.
[[gnu::always_inline]] inline size_t AlignmentGap(const BlockHeader* block, size_t align)
{
    const uintptr_t user = reinterpret_cast<uintptr_t>(ToUser(block));
    size_t gap = ((user + align - 1) & ~(align - 1)) - user;
    if (gap != 0 && gap < kGapMinimum)
        gap += (kGapMinimum - gap + align - 1) / align * align;
    return gap;
}

// For 16-byte alignment, the size (`size` or 8 bytes more) that leaves the block behind this one
// aligned as well, so that a run of such requests finds its next block without a gap; `size`
// itself for other alignments, which would cost more than a gap, or when the block is too short.
[[gnu::always_inline]] inline size_t InPhaseSize(const BlockHeader* block, size_t size, size_t align)
{
    if (align != 2 * kAlignSize)
        return size;
    const size_t inPhase = ((size + kBlockOverhead + align - 1) & ~(align - 1)) - kBlockOverhead;
    return BlockSize(block) >= inPhase ? inPhase : size;
}

// Blocks of the first list that fits tried before the padded search, which would take a block
// of size + alignment + gap and cut the gap off: about every other block there is already
// aligned (or has room for the gap), so the padded search and its split are rarely needed.
constexpr int kAlignedProbes = 8;

// A free block, out of its list, whose user pointer is aligned after cutting off any gap
// (already done); null when the first few candidates do not fit.
[[gnu::always_inline]] inline BlockHeader* LocateAligned(Control* control, size_t size, size_t align)
{
    int firstLevel, secondLevel;
    if (!MapSearch(size, firstLevel, secondLevel))
        return nullptr;
    BlockHeader* block = FindSuitable(control, firstLevel, secondLevel);
    if (block == nullptr)
        return nullptr;
    for (int probe = 0; probe < kAlignedProbes && block != &control->nullBlock; ++probe, block = block->nextFree)
    {
        const size_t gap = AlignmentGap(block, align);
        if (gap != 0 && BlockSize(block) < gap + std::max(size, sizeof(BlockHeader)))
            continue;
        RemoveFree(control, block, firstLevel, secondLevel);
        return gap == 0 ? block : TrimFreeLeading(control, block, gap);
    }
    return nullptr;
}

// Marks a free block that is out of the lists as used, cut to `size` when the tail can be a block
// of its own, which goes back to its list. Only the words that change are written: the block
// after a free block already carries the previous-free flag the tail needs, and the tail's
// previous block (this one) is in use, so its back link is never read.
[[gnu::always_inline]] inline void* PrepareUsed(Control* control, BlockHeader* block, size_t size)
{
    const size_t word = block->size;
    const size_t blockSize = word & ~kFlagBits;
    const size_t prevFreeFlag = word & kPrevFreeBit;
    if (blockSize >= sizeof(BlockHeader) + size)
    {
        BlockHeader* rest = AtOffset(ToUser(block), static_cast<ptrdiff_t>(size - kBlockOverhead));
        const size_t restSize = blockSize - (size + kBlockOverhead);
        rest->size = restSize | kFreeBit;
        AtOffset(ToUser(rest), static_cast<ptrdiff_t>(restSize - kBlockOverhead))->prevPhys = rest;
        block->size = size | prevFreeFlag;
        InsertBlock(control, rest, restSize);
    }
    else
    {
        block->size = blockSize | prevFreeFlag;
        NextBlock(block)->size &= ~kPrevFreeBit;
    }
    return ToUser(block);
}

// An aligned request the head of the first fitting list is not aligned for: the next few blocks
// of that list, then the padded search that cuts a gap off the front of the block it finds.
[[gnu::noinline]] void* AllocateMisaligned(Control* control, size_t align, size_t adjusted)
{
    if (BlockHeader* block = LocateAligned(control, adjusted, align))
        return PrepareUsed(control, block, InPhaseSize(block, adjusted, align));

    // Search for room for the worst gap in front of an aligned pointer as well.
    const size_t searchSize = AdjustRequest(adjusted + align + kGapMinimum, align);
    if (searchSize == 0)
        return nullptr;
    BlockHeader* block = LocateFree(control, searchSize);
    if (block == nullptr)
        return nullptr;
    const size_t gap = AlignmentGap(block, align);
    if (gap != 0)
        block = TrimFreeLeading(control, block, gap);
    return PrepareUsed(control, block, adjusted);
}

} // namespace

tlsf_t tlsf_create(void* memory, size_t bytes)
{
    VANTO_ASSERT(reinterpret_cast<uintptr_t>(memory) % kAlignSize == 0);
    const size_t blockBytes =
        bytes >= kTlsfMinPoolSize ? (bytes - sizeof(Control) - kPoolOverhead) & ~(kAlignSize - 1) : 0;
    if (blockBytes < kBlockSizeMin || blockBytes >= kBlockSizeLimit)
    {
        std::printf("tlsf_create: Pool size must be at least %d bytes.\n", static_cast<int>(kTlsfMinPoolSize));
        return nullptr;
    }

    Control* control = static_cast<Control*>(memory);
    control->nullBlock.prevPhys = nullptr;
    control->nullBlock.size = 0;
    control->nullBlock.nextFree = &control->nullBlock;
    control->nullBlock.prevFree = &control->nullBlock;
    control->firstLevelBitmap = 0;
    for (int firstLevel = 0; firstLevel < kFirstLevelCount; ++firstLevel)
    {
        control->secondLevelBitmap[firstLevel] = 0;
        for (int secondLevel = 0; secondLevel < kSecondLevelCount; ++secondLevel)
            control->blocks[firstLevel][secondLevel] = &control->nullBlock;
    }

    BlockHeader* block = FirstBlock(control);
    block->size = blockBytes | kFreeBit;
    InsertBlock(control, block);

    BlockHeader* sentinel = LinkNext(block);
    sentinel->size = kPrevFreeBit;
    return control;
}

void* tlsf_allocate_aligned(tlsf_t tlsf, size_t align, size_t size)
{
    VANTO_ASSERT(IsPowerOfTwo(align));
    Control* control = ToControl(tlsf);
    const size_t adjusted = AdjustRequest(size, kAlignSize);
    if (adjusted == 0)
        return nullptr;
    int firstLevel, secondLevel;
    if (!MapSearch(adjusted, firstLevel, secondLevel))
        return nullptr;
    // No list fits even the unpadded size, so the padded search of an aligned request fails too.
    BlockHeader* block = FindSuitable(control, firstLevel, secondLevel);
    if (block == nullptr)
        return nullptr;
    // The head of the first list that fits serves every request whose alignment it already has.
    if (align <= kAlignSize || (reinterpret_cast<uintptr_t>(ToUser(block)) & (align - 1)) == 0)
    {
        RemoveHead(control, block, firstLevel, secondLevel);
        return PrepareUsed(control, block, InPhaseSize(block, adjusted, align));
    }
    return AllocateMisaligned(control, align, adjusted);
}

void tlsf_release(tlsf_t tlsf, void* ptr)
{
    if (ptr == nullptr)
        return;
    Control* control = ToControl(tlsf);
    BlockHeader* block = FromUser(ptr);
    const size_t word = block->size;
    VANTO_ASSERT((word & kFreeBit) == 0);
    // The merged block's size and neighbours are worked out first and its words written once.
    size_t size = word & ~kFlagBits;
    BlockHeader* next = AtOffset(ptr, static_cast<ptrdiff_t>(size - kBlockOverhead));
    if ((word & kPrevFreeBit) != 0)
    {
        BlockHeader* prev = block->prevPhys;
        const size_t prevSize = BlockSize(prev);
        RemoveBlock(control, prev);
        size += prevSize + kBlockOverhead;
        block = prev;
    }
    if (IsFree(next))
    {
        const size_t nextSize = BlockSize(next);
        RemoveBlock(control, next);
        size += nextSize + kBlockOverhead;
        next = AtOffset(ToUser(block), static_cast<ptrdiff_t>(size - kBlockOverhead));
    }
    // A free block never follows another free one, so the merged block's previous is in use.
    block->size = size | kFreeBit;
    next->prevPhys = block;
    next->size |= kPrevFreeBit;
    InsertBlock(control, block, size);
}

void* tlsf_resize(tlsf_t tlsf, void* ptr, size_t align, size_t size)
{
    if (ptr == nullptr)
        return tlsf_allocate_aligned(tlsf, align, size);
    if (size == 0)
    {
        tlsf_release(tlsf, ptr);
        return nullptr;
    }
    VANTO_ASSERT(IsPowerOfTwo(align));
    Control* control = ToControl(tlsf);
    BlockHeader* block = FromUser(ptr);
    VANTO_ASSERT(!IsFree(block));
    const size_t adjusted = AdjustRequest(size, kAlignSize);
    if (adjusted == 0)
        return nullptr;

    const size_t current = BlockSize(block);
    const BlockHeader* next = NextBlock(block);
    const size_t combined = current + BlockSize(next) + kBlockOverhead;
    const bool aligned = (reinterpret_cast<uintptr_t>(ptr) & (align - 1)) == 0;
    if (aligned && (adjusted <= current || (IsFree(next) && adjusted <= combined)))
    {
        if (adjusted > current)
        {
            MergeNext(control, block);
            MarkUsed(block);
        }
        TrimUsed(control, block, adjusted);
        return ptr;
    }

    void* moved = tlsf_allocate_aligned(tlsf, align, size);
    if (moved == nullptr)
        return nullptr;
    std::memcpy(moved, ptr, std::min(current, size));
    tlsf_release(tlsf, ptr);
    return moved;
}

int tlsf_verify(tlsf_t tlsf)
{
    Control* control = ToControl(tlsf);
    int errors = 0;
    for (int firstLevel = 0; firstLevel < kFirstLevelCount; ++firstLevel)
    {
        const uint32_t secondMap = control->secondLevelBitmap[firstLevel];
        const bool firstBit = (control->firstLevelBitmap & (1u << firstLevel)) != 0;
        if (firstBit != (secondMap != 0))
            ++errors;
        for (int secondLevel = 0; secondLevel < kSecondLevelCount; ++secondLevel)
        {
            const BlockHeader* block = control->blocks[firstLevel][secondLevel];
            const bool listed = block != &control->nullBlock;
            if (listed != ((secondMap & (1u << secondLevel)) != 0))
                ++errors;
            for (; block != &control->nullBlock; block = block->nextFree)
            {
                const size_t size = BlockSize(block);
                if (!IsFree(block))
                    ++errors;
                if (size < kBlockSizeMin)
                    ++errors;
                if (IsPrevFree(block))
                    ++errors;
                if (!IsPrevFree(NextBlock(block)))
                    ++errors;
                int mappedFirst, mappedSecond;
                MapInsert(size, mappedFirst, mappedSecond);
                if (mappedFirst != firstLevel || mappedSecond != secondLevel)
                    ++errors;
            }
        }
    }

    bool prevFree = false;
    for (const BlockHeader* block = FirstBlock(control);; block = NextBlock(block))
    {
        if (IsPrevFree(block) != prevFree)
            ++errors;
        if (IsLast(block))
            break;
        prevFree = IsFree(block);
    }
    return errors;
}

void tlsf_walk_blocks(tlsf_t tlsf, tlsf_walker walker, void* user)
{
    for (BlockHeader* block = FirstBlock(ToControl(tlsf)); !IsLast(block); block = NextBlock(block))
    {
        const bool used = !IsFree(block);
        if (walker != nullptr)
            walker(ToUser(block), BlockSize(block), used, user);
        else
            std::printf("\t%p %s size: %x (%p)\n", ToUser(block), used ? "used" : "free",
                        static_cast<unsigned>(BlockSize(block)), static_cast<void*>(block));
    }
}
