#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Serialize/BlobSize.h"
#include "Runtime/Serialize/TransferBase.h"

// Lays a structure out as one contiguous block of memory in which pointers are stored as offsets relative
// to their own position, so the block can be loaded and used without fix-ups.
class BlobWrite : public TransferBase
{
public:
    // Where an offset was written and what it points at, so that ReduceCopy can share identical data.
    struct ReduceCopyData
    {
        size_t slot = 0;
        size_t target = 0;
        size_t length = 0;
    };
    static constexpr size_t kNoTarget = 0xFFFFF;

    BlobWrite(dynamic_array<uint8_t>& output, uint32_t flags, int targetPlatform);

    bool Uses64BitOffsets() const { return m_Use64BitOffsets; }
    bool IsSwapped() const { return m_Swap; }
    void SetReduceCopies(bool reduce) { m_ReduceCopies = reduce; }
    bool ShouldPushNext() const { return m_PushNext; }

    void Push(size_t size, const void* source, size_t alignment);
    void Pop();

    // A structure reached through an offset opens a block of its own; its fields fill the block in order.
    template <typename T> void Transfer(T& data, const char* = "", uint32_t = 0)
    {
        if constexpr (kIsStreamScalar<T>)
            WriteScalar(&data, sizeof(T));
        else
        {
            const bool push = m_PushNext;
            if (push)
            {
                BlobSize size(m_Flags, m_Use64BitOffsets);
                data.Transfer(size);
                Push(size.GetSize(), &data, 16);
            }
            data.Transfer(*this);
            if (push)
                Pop();
        }
    }
    void Align() {}

    void WriteOffset(size_t position, int64_t value);
    void WriteOffsetPtr(bool hasTarget, ReduceCopyData* reduce, size_t alignment);
    void ReduceCopy(const ReduceCopyData& reduce, size_t alignment);

private:
    struct BlockRecord
    {
        size_t start;
        size_t written;
        const void* source;
        size_t size;
    };

    void WriteScalar(const void* value, size_t size);

    dynamic_array<uint8_t>& m_Output;
    bool m_PushNext = true;
    bool m_ReduceCopies = false;
    bool m_Use64BitOffsets;
    bool m_Swap;
    std::deque<BlockRecord> m_Blocks;
};
