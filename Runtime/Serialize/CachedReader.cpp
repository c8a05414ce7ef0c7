/*
 * Serves reads from one locked block, moving the lock when the position leaves it. InitRead locks
 * the first block, reads and moves follow, and End or the destructor releases the lock. A failed
 * bounds check sets a flag that stays set until the next InitRead; from then on moves to other
 * positions are ignored, and reads that go beyond the locked block give zeros.
 */
#include "Runtime/Serialize/CachedReader.h"

#include <algorithm>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Log/LogAssert.h"

namespace
{
// Never read: start and end both point here, so the block holds zero bytes.
uint8_t s_EmptyBlock[1];
}

CachedReader::~CachedReader()
{
    if (m_Block != -1)
        UnlockBlock();
}

void CachedReader::InitRead(CacheReaderBase& cache, size_t position, size_t size)
{
    // A reader can be reused only after End; otherwise the earlier lock would never be released.
    VANTO_ASSERT(m_Block == -1);
    m_Cache = &cache;
    m_BlockSize = cache.GetCacheSize();
    m_LowerBound = position;
    m_UpperBound = position + size;
    m_OutOfData = false;
    // A start past the data leaves the reader out of data at once, so no pointer is computed beyond the
    // (then empty) block.
    CheckBounds(position, 0);
    LockBlock(static_cast<int>(position / m_BlockSize));
    // Clips the first block to the range: with 256-byte blocks, position 300 and size 100 lock
    // block 1 at offset 256, so it ends after 400 - 256 = 144 bytes.
    const size_t upperInBlock = m_UpperBound - BlockOffset();
    if (upperInBlock < static_cast<size_t>(m_BlockEnd - m_BlockStart))
        m_BlockEnd = m_BlockStart + upperInBlock;
    const size_t inBlock = position - BlockOffset();
    m_Current = m_BlockStart + std::min(inBlock, static_cast<size_t>(m_BlockEnd - m_BlockStart));
}

size_t CachedReader::End()
{
    // Taken before m_Block becomes -1, because the position is computed from the block number.
    const size_t position = GetPosition();
    CheckBounds(position, 0);
    UnlockBlock();
    m_Block = -1;
    return position;
}

void CachedReader::LockBlock(int block)
{
    m_Block = block;
    m_Cache->LockCacheBlock(block, &m_BlockStart, &m_BlockEnd);
    // A block past the data (any block of an empty memory cache) comes back as null; an empty range at a
    // real address keeps every pointer computed from it defined.
    if (m_BlockStart == nullptr)
    {
        m_BlockStart = s_EmptyBlock;
        m_BlockEnd = s_EmptyBlock;
    }
}

void CachedReader::UnlockBlock()
{
    m_Cache->UnlockCacheBlock(m_Block);
}

void CachedReader::CheckBounds(size_t position, size_t n)
{
    if (m_OutOfData)
        return;
    // Written as subtractions so that a huge n cannot wrap around.
    const size_t fileLength = m_Cache->GetFileLength();
    // The position is compared first; with position 700 and length 600 the subtraction would wrap
    // to a huge value and hide the failure.
    const bool pastFile = position > fileLength || n > fileLength - position;
    const bool pastUpper = position > m_UpperBound || n > m_UpperBound - position;
    const bool beforeLower = position < m_LowerBound;
    if (!pastFile && !pastUpper && !beforeLower)
        return;
    // One report per failure even when several conditions fail together.
    const EngineString message = EngineString("The file '") + m_Cache->GetPathName() +
                                 "' is corrupted! Remove it and launch vanto again!\n[Position out of bounds!]";
    ReportLogMessage(message.c_str(), 0, "", __LINE__, kLogModeOutOfMemory, 0, 0, 0);
    m_OutOfData = true;
}

bool CachedReader::CheckAvailable(size_t n)
{
    CheckBounds(GetPosition(), n);
    return !m_OutOfData;
}

void CachedReader::MoveTo(size_t position)
{
    CheckBounds(position, 0);
    if (m_OutOfData)
        return;
    const int block = static_cast<int>(position / m_BlockSize);
    if (block != m_Block)
    {
        // Must precede LockBlock, which overwrites the m_Block that unlocking needs.
        UnlockBlock();
        LockBlock(block);
    }
    m_Current = m_BlockStart + (position - BlockOffset());
}

void CachedReader::Read(void* destination, size_t n)
{
    VANTO_ASSERT(n <= m_BlockSize);
    if (n == 0)
        return;
    const size_t position = GetPosition();
    CheckBounds(position, n);
    if (m_OutOfData)
    {
        std::memset(destination, 0, n);
        return;
    }
    // A cursor at the block's end, say 256 with block 0 locked, moves into the next block here,
    // before the available bytes are counted.
    SetPosition(position);
    uint8_t* out = static_cast<uint8_t*>(destination);
    const size_t inBlock = std::min(n, static_cast<size_t>(m_BlockEnd - m_Current));
    std::memcpy(out, m_Current, inBlock);
    if (inBlock < n)
    {
        // Moves to the end position, then copies the bytes just before it: 4 bytes at 254 take 2
        // from block 0, the cursor lands on 258, and the other 2 come from 256 and 257.
        SetPosition(position + n);
        const size_t rest = n - inBlock;
        std::memcpy(out + inBlock, m_Current - rest, rest);
    }
    else
        m_Current += n;
}

void CachedReader::ReadDirect(void* destination, size_t n)
{
    // Compared as sizes: a damaged count must not move a pointer past its block.
    if (n <= BytesLeftInBlock())
    {
        std::memcpy(destination, m_Current, n);
        m_Current += n;
        return;
    }
    size_t position = GetPosition();
    CheckBounds(position, n);
    if (m_OutOfData)
    {
        std::memset(destination, 0, n);
        return;
    }
    uint8_t* out = static_cast<uint8_t*>(destination);
    if (position % m_BlockSize != 0)
    {
        // For 1497 bytes from position 3, with 256-byte blocks: a head of 253 reaches 256, four
        // whole blocks go straight to the destination, and the loop reads the last 220.
        const size_t head = std::min(n, m_BlockSize - position % m_BlockSize);
        Read(out, head);
        out += head;
        n -= head;
        position += head;
    }
    const size_t whole = (std::min(m_Cache->GetFileLength(), position + n) - position) / m_BlockSize;
    if (whole > 0)
    {
        const size_t bytes = whole * m_BlockSize;
        m_Cache->DirectRead(out, position, bytes);
        out += bytes;
        n -= bytes;
        position += bytes;
        m_Current += bytes;
    }
    while (n > 0)
    {
        const size_t piece = std::min(n, m_BlockSize);
        Read(out, piece);
        out += piece;
        n -= piece;
    }
}

void CachedReader::Skip(size_t n)
{
    if (n > BytesLeftInBlock())
        SetPosition(GetPosition() + n);
    else
        m_Current += n;
}
