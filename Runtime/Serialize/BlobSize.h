#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Serialize/TransferBase.h"

// Counts the bytes a structure takes when laid out by BlobWrite: every scalar placed at a multiple of its
// own size, offsets 4 or 8 bytes wide.
class BlobSize : public TransferBase
{
public:
    BlobSize(uint32_t flags, bool use64BitOffsets) noexcept : TransferBase(flags), m_Use64BitOffsets(use64BitOffsets) {}

    template <typename T> void Transfer(T& data, const char* = "", uint32_t = 0)
    {
        if constexpr (kIsStreamScalar<T>)
            Add(sizeof(T));
        else
            data.Transfer(*this);
    }
    void AddOffsetPtr() { Add(m_Use64BitOffsets ? 8 : 4); }
    void Align() {}

    size_t GetSize() const { return m_Size; }

private:
    void Add(size_t bytes) { m_Size = (m_Size + bytes - 1) / bytes * bytes + bytes; }

    size_t m_Size = 0;
    bool m_Use64BitOffsets;
};
