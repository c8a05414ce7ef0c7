/*
 * Abstract back-end whose blocks CachedWriter locks, fills and unlocks in turn, before it passes
 * the final length to CompleteWriting.
 */
#pragma once

#include <cstddef>
#include <cstdint>

// A sink of equal-sized blocks for CachedWriter.
class CacheWriterBase
{
public:
    virtual ~CacheWriterBase() = default;

    [[nodiscard]] virtual bool CompleteWriting(size_t size) = 0;
    virtual void LockCacheBlock(int block, uint8_t** start, uint8_t** end) = 0;
    virtual void UnlockCacheBlock(int block) = 0;
    virtual size_t GetCacheSize() const = 0;
    virtual const char* GetPathName() const = 0;
    virtual void* GetAddressOfMemory();
};
