#pragma once

#include <atomic>
#include <cstdint>

#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/GfxDevice/DynamicVBO.h"

// The records of one frame's chunks by chunk id. Chunk ids come from an atomic counter, so threads filling chunks
// at once add records while others read theirs: a record never moves once made, records are added under a lock,
// and a lookup reads only what an addition published.
class DynamicVBOChunkRecords
{
public:
    static constexpr uint32_t kBlockRecords = 256;
    static constexpr uint32_t kMaxBlocks = 1024;
    // A frame with more chunks has the rest refused.
    static constexpr uint32_t kMaxRecords = kBlockRecords * kMaxBlocks;

    DynamicVBOChunkRecords() = default;
    ~DynamicVBOChunkRecords() { Free(); }
    DynamicVBOChunkRecords(const DynamicVBOChunkRecords&) = delete;
    DynamicVBOChunkRecords& operator=(const DynamicVBOChunkRecords&) = delete;

    // The record of a chunk made this frame; none for an id not yet made.
    DynamicVBOChunk* Find(uint32_t id) const;
    // The record, made (with every record below it not yet made) when missing; none past kMaxRecords or when the
    // memory is refused.
    DynamicVBOChunk* FindOrCreate(uint32_t id);
    // Forgets every record; the memory stays for the next frame.
    void Clear();
    // Forgets every record and frees the memory.
    void Free();
    uint32_t GetCount() const { return m_Count.load(std::memory_order_acquire); }

private:
    DynamicVBOChunk& At(uint32_t id) const
    {
        return m_Blocks[id / kBlockRecords].load(std::memory_order_acquire)[id % kBlockRecords];
    }

    std::atomic<uint32_t> m_Count{0};
    std::atomic<DynamicVBOChunk*> m_Blocks[kMaxBlocks] = {};
    Mutex m_GrowLock;
};
