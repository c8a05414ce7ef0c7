/*
 * Presents separately stored blocks as one run of bytes, with the total size bounding the last
 * block.
 */
#pragma once

#include "Runtime/Serialize/CacheReaderBase.h"

// Reads back data held in a list of equal blocks, such as a BlockMemoryCacheWriter's.
class MemoryCacherReadBlocks : public CacheReaderBase
{
public:
    MemoryCacherReadBlocks(uint8_t** blocks, size_t size, size_t cacheSize) noexcept
        : m_Blocks(blocks), m_Size(size), m_CacheSize(cacheSize)
    {
    }

    void DirectRead(void* destination, size_t position, size_t size) override;
    void LockCacheBlock(int block, uint8_t** start, uint8_t** end) override;
    // Nothing to release: a lock only computes pointers into blocks that stay in place.
    void UnlockCacheBlock(int) override {}
    size_t GetCacheSize() const override { return m_CacheSize; }
    const char* GetPathName() const override { return "none"; }
    size_t GetFileLength() const override { return m_Size; }
    void* GetAddressOfMemory() override { return m_Blocks[0]; }

private:
    // Borrowed: the list and its blocks must outlive this reader.
    uint8_t** m_Blocks;
    size_t m_Size;
    size_t m_CacheSize;
};
