#pragma once

#include <cstddef>
#include <cstdint>

namespace kinetra
{
// A reference inside a blob record: the distance in bytes from the field's own address to its target,
// 0 for none. Because it is relative to itself, a blob keeps its meaning when its bytes are moved or
// copied as a whole with its targets; copying the field alone would point somewhere else, so only whole
// blobs are copied (by their bytes) and the field itself cannot be copied.
template <typename T> class OffsetPtr
{
public:
    OffsetPtr() = default;
    OffsetPtr(const OffsetPtr&) = delete;
    OffsetPtr& operator=(const OffsetPtr&) = delete;

    T* Get() const
    {
        if (m_Offset == 0)
            return nullptr;
        return reinterpret_cast<T*>(reinterpret_cast<uintptr_t>(this) + static_cast<uintptr_t>(m_Offset));
    }
    void Set(T* target)
    {
        m_Offset = target == nullptr
                       ? 0
                       : static_cast<int64_t>(reinterpret_cast<uintptr_t>(target) - reinterpret_cast<uintptr_t>(this));
    }

    bool IsNull() const { return m_Offset == 0; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    T& operator[](size_t index) const { return Get()[index]; }

    // As an element of a blob array of offsets: the node "OffsetPtr" whose one child "data" is the target
    // (defined with the other blob transfers in BlobTransfer.h).
    static const char* GetTypeString() { return "OffsetPtr"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer);

private:
    int64_t m_Offset = 0;
};
} // namespace kinetra
