#pragma once

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Files/MemoryFileData.h"

// The bytes in fixed-size blocks, each allocated when first written: growing never moves
// bytes and unwritten ranges cost no memory (they read as zeros). The store of every file the
// in-memory handler creates. Every operation takes the store's mutex.
class MultiBlocksMemoryFileData final : public MemoryFileData
{
public:
    // The in-memory handler's block size.
    static constexpr uint64_t kDefaultBlockSize = 8192;

    MultiBlocksMemoryFileData(MemLabelIdentifier label, uint64_t blockSize);
    ~MultiBlocksMemoryFileData() override;

    // The first block itself when the bytes fit one block; else a contiguous copy.
    bool Lock(void** view) override;
    void Unlock(void* view) override;
    uint64_t Read(uint64_t position, uint64_t size, void* buffer) override;
    uint64_t Write(uint64_t position, uint64_t size, const void* data) override;
    // Frees the blocks past the new size; bytes past it in the last kept block are cleared.
    void SetSize(uint64_t size) override;
    uint64_t GetSize() override;
    MemoryFileData* Clone() override;
    // Lends up to kLentPiecesLimit blocks at once; a range over more, or over a block never written, is
    // not lent.
    bool LendPieces(uint64_t position, uint64_t size, BytePieceVisitor visitor, void* user) override;
    static constexpr size_t kLentPiecesLimit = 64;

    uint64_t GetBlockSize() const { return m_BlockSize; }
    // Blocks that hold memory.
    size_t GetAllocatedBlockCount();

private:
    uint64_t ReadLocked(uint64_t position, uint64_t size, void* buffer);

    uint64_t m_BlockSize;
    dynamic_array<uint8_t*> m_Blocks; // null for a block never written
    uint64_t m_Size = 0;
    Mutex m_Mutex;
};
