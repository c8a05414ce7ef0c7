/*
 * Gives readers pointers into an existing array, so locking a block copies nothing and only
 * DirectRead moves bytes.
 */
#pragma once

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Serialize/CacheReaderBase.h"

// Reads 256-byte blocks out of a byte array it does not own.
class MemoryCacheReader : public CacheReaderBase
{
public:
    static constexpr size_t kCacheSize = 256;

    explicit MemoryCacheReader(const dynamic_array<uint8_t>& data) noexcept : m_Data(data) {}
    ~MemoryCacheReader() override;

    void DirectRead(void* destination, size_t position, size_t size) override;
    void LockCacheBlock(int block, uint8_t** start, uint8_t** end) override;
    void UnlockCacheBlock(int block) override;
    size_t GetCacheSize() const override { return kCacheSize; }
    const char* GetPathName() const override { return "MemoryStream"; }
    size_t GetFileLength() const override { return m_Data.size(); }
    void* GetAddressOfMemory() override { return const_cast<uint8_t*>(m_Data.data()); }

private:
    // The array must outlive the reader and keep its storage while a block is locked, since the
    // pointers given out point into it.
    const dynamic_array<uint8_t>& m_Data;
    // Must be back at zero before destruction.
    int m_LockCount = 0;
};
