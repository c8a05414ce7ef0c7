/*
 * Abstract back-end from which CachedReader locks a block, reads between the returned start and
 * end, and unlocks it.
 */
#pragma once

#include <cstddef>
#include <cstdint>

// A source of equal-sized blocks for CachedReader.
class CacheReaderBase
{
public:
    virtual ~CacheReaderBase() = default;

    // CachedReader passes block-aligned positions and whole multiples of the block size.
    virtual void DirectRead(void* destination, size_t position, size_t size) = 0;
    virtual void LockCacheBlock(int block, uint8_t** start, uint8_t** end) = 0;
    virtual void UnlockCacheBlock(int block) = 0;
    virtual size_t GetCacheSize() const = 0;
    virtual const char* GetPathName() const = 0;
    virtual size_t GetFileLength() const = 0;
    virtual void* GetAddressOfMemory();
};
