/*
 * Lets CachedWriter fill memory block by block; after CompleteWriting the block list and length
 * can be read back until the writer is destroyed.
 */
#pragma once

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Memory/MemLabel.h"
#include "Runtime/Serialize/CacheWriterBase.h"

// Writes into separately allocated 256-byte blocks, so written bytes never move while the data grows.
class BlockMemoryCacheWriter : public CacheWriterBase
{
public:
    static constexpr size_t kCacheSize = 256;

    explicit BlockMemoryCacheWriter(MemLabelIdentifier label);
    ~BlockMemoryCacheWriter() override;
    // The destructor frees the blocks, so a copy sharing the pointers would free them twice.
    BlockMemoryCacheWriter(const BlockMemoryCacheWriter&) = delete;
    BlockMemoryCacheWriter& operator=(const BlockMemoryCacheWriter&) = delete;

    [[nodiscard]] bool CompleteWriting(size_t size) override;
    void LockCacheBlock(int block, uint8_t** start, uint8_t** end) override;
    void UnlockCacheBlock(int block) override;
    size_t GetCacheSize() const override { return kCacheSize; }
    const char* GetPathName() const override { return "MemoryStream"; }

    size_t GetFileLength() const { return m_Size; }
    size_t GetBlockCount() const { return m_Blocks.size(); }
    // The block list to hand to MemoryCacherReadBlocks.
    uint8_t** GetCacheBlocks() { return m_Blocks.data(); }

private:
    dynamic_array<uint8_t*> m_Blocks;
    MemLabelIdentifier m_Label;
    // Stays 0 until CompleteWriting sets it, however many blocks are already filled.
    size_t m_Size = 0;
    // Raised by LockCacheBlock and lowered by UnlockCacheBlock; must be back at 0 on destruction.
    int m_LockCount = 0;
};
