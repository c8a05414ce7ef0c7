#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Runtime/Serialize/CacheWriterBase.h"

// Writes through one locked block of a cache back-end at a time.
class CachedWriter
{
public:
    void InitWrite(CacheWriterBase& cache);
    // Releases the block and tells the back-end the final length; false means the write failed.
    [[nodiscard]] bool CompleteWriting();

    void Write(const void* source, size_t n)
    {
        if (m_Current + n < m_BlockEnd)
        {
            std::memcpy(m_Current, source, n);
            m_Current += n;
        }
        else
            WriteAcrossBlocks(static_cast<const uint8_t*>(source), n);
    }
    template <typename T> void WriteValue(const T& value) { Write(&value, sizeof(T)); }
    void WriteUInt8(uint8_t value) { WriteValue(value); }
    void WriteUInt32(uint32_t value) { WriteValue(value); }
    void WriteUInt64(uint64_t value) { WriteValue(value); }

    void Align();
    size_t GetPosition() const
    {
        return static_cast<size_t>(m_Current - m_BlockStart) + static_cast<size_t>(m_Block) * m_BlockSize;
    }

    CacheWriterBase* GetCacheWriter() const { return m_Cache; }

private:
    void WriteAcrossBlocks(const uint8_t* source, size_t n);
    void NextBlock();
    void LockBlock();

    uint8_t* m_Current = nullptr;
    uint8_t* m_BlockStart = nullptr;
    uint8_t* m_BlockEnd = nullptr;
    int m_Block = 0;
    size_t m_BlockSize = 0;
    CacheWriterBase* m_Cache = nullptr;
};
