/*
 * Gives writers direct pointers into a caller-owned array, whose final length is set by
 * CompleteWriting rather than by the blocks locked.
 */
#pragma once

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Serialize/CacheWriterBase.h"

// Writes 256-byte blocks into a byte array that grows as blocks are locked.
class MemoryCacheWriter : public CacheWriterBase
{
public:
    static constexpr size_t kCacheSize = 256;

    explicit MemoryCacheWriter(dynamic_array<uint8_t>& data) noexcept : m_Data(data) {}
    ~MemoryCacheWriter() override;

    [[nodiscard]] bool CompleteWriting(size_t size) override;
    void LockCacheBlock(int block, uint8_t** start, uint8_t** end) override;
    void UnlockCacheBlock(int block) override;
    size_t GetCacheSize() const override { return kCacheSize; }
    const char* GetPathName() const override { return "MemoryStream"; }
    void* GetAddressOfMemory() override { return m_Data.data(); }

private:
    // Must outlive the writer. Locking a block past the end may move the storage, which leaves
    // pointers from earlier locks stale.
    dynamic_array<uint8_t>& m_Data;
    int m_LockCount = 0;
};
