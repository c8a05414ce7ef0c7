/*
 * Builds the blob by appending blocks to the output and filling them through a stack of open
 * blocks. Push reserves a block's full size at the end of the output, scalars and offsets then
 * advance the top block's written count, and Pop returns to the enclosing block. WriteOffsetPtr
 * computes where the next block will start, so the matching Push has to follow with the same
 * alignment before the output grows. Blocks are kept as positions, not pointers, because growing
 * the output may move its memory.
 */
#include "Runtime/Serialize/BlobWrite.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Assert.h"
#include "Runtime/Serialize/TransferFlags.h"

namespace
{
size_t AlignUp(size_t value, size_t alignment)
{
    return alignment <= 1 ? value : (value + alignment - 1) / alignment * alignment;
}

// Targets whose loaded blobs hold 64-bit offsets, by bit of (platform + 2).
bool TargetUses64BitOffsets(int targetPlatform)
{
    // Platform -2 maps to bit 0, and the mask also has bits 21, 26 and 27, for 19, 24 and 25.
    // Numbers below -2 wrap to large unsigned values and fail the range test, which also keeps the
    // shift valid.
    const unsigned bit = static_cast<unsigned>(targetPlatform + 2);
    return bit < 28 && ((0xC200001u >> bit) & 1u) != 0;
}

void StoreBytes(uint8_t* destination, const void* value, size_t size, bool swap)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(value);
    if (swap)
        std::reverse_copy(bytes, bytes + size, destination);
    else
        std::memcpy(destination, bytes, size);
}
} // namespace

BlobWrite::BlobWrite(dynamic_array<uint8_t>& output, uint32_t flags, int targetPlatform)
    : TransferBase(flags), m_Output(output), m_Use64BitOffsets(TargetUses64BitOffsets(targetPlatform)),
      m_Swap((flags & TransferFlags::SwapEndianness) != 0)
{
}

// Zero filling gives padding a fixed content. Clearing the push flag makes structures nested by
// value continue in this block instead of opening their own.
void BlobWrite::Push(size_t size, const void* source, size_t alignment)
{
    const size_t position = AlignUp(m_Output.size(), alignment);
    m_Blocks.push_back({position, 0, source, size});
    m_Output.resize_initialized(position + size, 0);
    m_PushNext = false;
}

void BlobWrite::Pop()
{
    VANTO_ASSERT(!m_Blocks.empty());
    m_Blocks.pop_back();
}

void BlobWrite::WriteScalar(const void* value, size_t size)
{
    VANTO_ASSERT(!m_Blocks.empty());
    BlockRecord& block = m_Blocks.back();
    // Alignment is taken on the position in the output, not within the block: with start 16 and 1
    // byte written, a 4-byte value goes to 20, so written becomes 4.
    block.written = AlignUp(block.start + block.written, size) - block.start;
    // The block was sized by the counting pass; a mismatch is a layout fault of the caller.
    VANTO_ASSERT(block.written + size <= block.size);
    StoreBytes(m_Output.data() + block.start + block.written, value, size, m_Swap);
    block.written += size;
}

void BlobWrite::WriteOffset(size_t position, int64_t value)
{
    if (m_Use64BitOffsets)
    {
        VANTO_ASSERT(position + 8 <= m_Output.size());
        StoreBytes(m_Output.data() + position, &value, 8, m_Swap);
    }
    else
    {
        VANTO_ASSERT(position + 4 <= m_Output.size());
        // Narrowed as a number first, since the first four bytes of the 64-bit value would depend
        // on the host's byte order.
        const int32_t narrow = static_cast<int32_t>(value);
        StoreBytes(m_Output.data() + position, &narrow, 4, m_Swap);
    }
}

void BlobWrite::WriteOffsetPtr(bool hasTarget, ReduceCopyData* reduce, size_t alignment)
{
    VANTO_ASSERT(!m_Blocks.empty());
    m_PushNext = hasTarget;
    BlockRecord& block = m_Blocks.back();
    const size_t width = m_Use64BitOffsets ? 8 : 4;
    // Like every field the offset sits at a multiple of its width: a wide one after a 32-bit count would
    // otherwise straddle the place its record's readers expect.
    block.written = AlignUp(block.start + block.written, width) - block.start;
    VANTO_ASSERT(block.written + width <= block.size);
    const size_t target = AlignUp(m_Output.size(), alignment);
    const size_t slot = block.start + block.written;
    WriteOffset(slot, hasTarget ? static_cast<int64_t>(target) - static_cast<int64_t>(slot) : 0);
    if (reduce != nullptr)
        *reduce =
            hasTarget ? ReduceCopyData{slot, target, m_Output.size()} : ReduceCopyData{kNoTarget, kNoTarget, kNoTarget};
    block.written += width;
}

// Must run once the target's data is complete and still last in the output, as everything from the
// target to the end is compared and dropped on a match.
void BlobWrite::ReduceCopy(const ReduceCopyData& reduce, size_t alignment)
{
    if (!m_ReduceCopies || reduce.target == kNoTarget || reduce.target == 0 || reduce.target >= m_Output.size())
        return;
    const size_t length = m_Output.size() - reduce.target;
    const size_t step = std::max<size_t>(alignment, 1);
    for (size_t candidate = 0; candidate < reduce.target; candidate += step)
    {
        if (std::memcmp(m_Output.data() + candidate, m_Output.data() + reduce.target, length) == 0)
        {
            WriteOffset(reduce.slot, static_cast<int64_t>(candidate) - static_cast<int64_t>(reduce.slot));
            // The recorded length precedes the target's alignment padding, so that goes too.
            m_Output.resize_uninitialized(reduce.length);
            return;
        }
    }
}
