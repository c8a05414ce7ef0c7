#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Runtime/Serialize/CacheReaderBase.h"

// Reads a byte range of a cache back-end through one locked block at a time.
// Reads outside the range yield zeros; the first such read reports the file as corrupted.
class CachedReader
{
public:
    CachedReader() = default;
    ~CachedReader();
    CachedReader(const CachedReader&) = delete;
    CachedReader& operator=(const CachedReader&) = delete;

    void InitRead(CacheReaderBase& cache, size_t position, size_t size);
    // Returns the final position and releases the block.
    size_t End();

    // n is at most one block size.
    void Read(void* destination, size_t n);
    void ReadDirect(void* destination, size_t n);

    template <typename T> void ReadValue(T& value)
    {
        if (sizeof(T) <= BytesLeftInBlock())
        {
            std::memcpy(&value, m_Current, sizeof(T));
            m_Current += sizeof(T);
        }
        else
            Read(&value, sizeof(T));
    }
    void ReadUInt8(uint8_t& value) { ReadValue(value); }
    void ReadUInt32(uint32_t& value) { ReadValue(value); }
    void ReadUInt64(uint64_t& value) { ReadValue(value); }

    template <typename T> void ReadValueAt(T& value, size_t position)
    {
        const size_t offset = BlockOffset();
        const size_t blockBytes = static_cast<size_t>(m_BlockEnd - m_BlockStart);
        // Without additions, so that a damaged position cannot wrap into the block.
        if (position < offset || position - offset > blockBytes || blockBytes - (position - offset) < sizeof(T))
        {
            SetPosition(position);
            Read(&value, sizeof(T));
            return;
        }
        m_Current = m_BlockStart + (position - offset);
        std::memcpy(&value, m_Current, sizeof(T));
        m_Current += sizeof(T);
    }
    void ReadUInt8At(uint8_t& value, size_t position) { ReadValueAt(value, position); }
    void ReadUInt32At(uint32_t& value, size_t position) { ReadValueAt(value, position); }
    void ReadUInt64At(uint64_t& value, size_t position) { ReadValueAt(value, position); }

    void Skip(size_t n);
    void Align() { m_Current = m_BlockStart + ((static_cast<size_t>(m_Current - m_BlockStart) + 3) & ~size_t(3)); }
    // A position inside the locked block and the range needs no bounds check: the block's bytes exist in the
    // back-end. Anything else goes through the checked move.
    void SetPosition(size_t position)
    {
        const size_t offset = BlockOffset();
        if (m_Block >= 0 && !m_OutOfData && position >= offset &&
            position - offset < static_cast<size_t>(m_BlockEnd - m_BlockStart) && position >= m_LowerBound &&
            position <= m_UpperBound)
        {
            m_Current = m_BlockStart + (position - offset);
            return;
        }
        MoveTo(position);
    }
    size_t GetPosition() const { return static_cast<size_t>(m_Current - m_BlockStart) + BlockOffset(); }

    // Checks that n more bytes lie inside the range before a caller sizes a container by a stored count;
    // a failure counts as a read past the end. Bytes inside the locked block exist in the back-end, so only
    // the range bounds need checking for them.
    [[nodiscard]] bool EnsureAvailable(size_t n)
    {
        // Align may leave the current pointer just past the block end.
        if (!m_OutOfData && m_Current <= m_BlockEnd && n <= static_cast<size_t>(m_BlockEnd - m_Current))
        {
            const size_t position = GetPosition();
            if (position >= m_LowerBound && position <= m_UpperBound && n <= m_UpperBound - position)
                return true;
        }
        return CheckAvailable(n);
    }

    bool IsOutOfData() const { return m_OutOfData; }
    // Bytes of the range after the read position; 0 once out of data.
    size_t GetBytesLeft() const
    {
        const size_t position = GetPosition();
        return m_OutOfData || position > m_UpperBound ? 0 : m_UpperBound - position;
    }
    CacheReaderBase* GetCacheReader() const { return m_Cache; }

private:
    // Align may leave the cursor a few bytes past the end of a short last block.
    size_t BytesLeftInBlock() const { return m_Current < m_BlockEnd ? static_cast<size_t>(m_BlockEnd - m_Current) : 0; }
    size_t BlockOffset() const { return static_cast<size_t>(m_Block) * m_BlockSize; }
    void CheckBounds(size_t position, size_t n);
    void MoveTo(size_t position);
    bool CheckAvailable(size_t n);
    void LockBlock(int block);
    void UnlockBlock();

    uint8_t* m_Current = nullptr;
    uint8_t* m_BlockStart = nullptr;
    uint8_t* m_BlockEnd = nullptr;
    CacheReaderBase* m_Cache = nullptr;
    int m_Block = -1;
    size_t m_BlockSize = 0;
    size_t m_LowerBound = 0;
    size_t m_UpperBound = 0;
    bool m_OutOfData = false;
};
