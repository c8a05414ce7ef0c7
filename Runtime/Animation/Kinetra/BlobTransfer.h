#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>

#include "Runtime/Animation/Kinetra/KinetraAllocator.h"
#include "Runtime/Animation/Kinetra/OffsetPtr.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/Serialize/ReferenceRemapper.h"
#include "Runtime/Serialize/StoredCountBounds.h"
#include "Runtime/Serialize/StreamReader.h"
#include "Runtime/Serialize/StreamWriter.h"
#include "Runtime/Serialize/SwappedStreamReader.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"
#include "Runtime/Serialize/TypeTreeSafeReader.h"

// The three kinds of field of a blob record in the transfer kinds: an offset pointer (its target's fields
// inline in the stream, "OffsetPtr" holding "data" in type trees), a blob array (an element count and an
// offset pointer to that many elements; a 32-bit count then the elements in the stream, "vector" in type
// trees) and a fixed-capacity array (N elements inline; stored as a count and elements, "staticvector").
//
// Everything a transfer allocates for a blob comes from the kinetra::memory::Allocator its owner set as
// the transfer's user data, and nothing is given back: a re-read array takes new memory and the old one
// stays with the allocator until the owner releases it. Stored counts are bounded by the bytes left before
// anything is allocated; a count that cannot fit reads as 0 and marks the stream out of data.
namespace kinetra
{
namespace BlobTransferDetail
{
template <typename TransferFunction> memory::Allocator& AllocatorOf(TransferFunction& transfer)
{
    auto* allocator = static_cast<memory::Allocator*>(transfer.GetUserData());
    VANTO_ASSERT(allocator != nullptr);
    return *allocator;
}

// `count` default elements at the element's alignment, or null (count 0, or the heap failed).
template <typename T> T* NewElements(memory::Allocator& allocator, uint32_t count)
{
    if (count == 0 || count > SIZE_MAX / sizeof(T))
        return nullptr;
    T* elements = static_cast<T*>(allocator.Allocate(size_t(count) * sizeof(T), alignof(T)));
    if (elements != nullptr)
    {
        for (uint32_t i = 0; i < count; ++i)
            new (elements + i) T();
    }
    return elements;
}

template <typename TransferFunction>
inline constexpr bool kIsStreamReading =
    std::is_same_v<TransferFunction, StreamReader> || std::is_same_v<TransferFunction, SwappedStreamReader>;

// The smallest stream form of one element, for bounding stored counts: a record that is not stored as
// its memory names its own (`static constexpr size_t kMinimumStoredBytes`), an offset its target's.
template <typename T> struct MinimumStoredBytes
{
    static constexpr size_t Get()
    {
        if constexpr (kIsStreamBlock<T>)
            return sizeof(T);
        else if constexpr (requires { T::kMinimumStoredBytes; })
            return T::kMinimumStoredBytes;
        else
            return 1;
    }
};
template <typename T> struct MinimumStoredBytes<OffsetPtr<T>> : MinimumStoredBytes<T>
{
};
template <typename T> inline constexpr size_t kMinimumStoredBytes = MinimumStoredBytes<T>::Get();

// A stream reader's stored count, 0 when its elements cannot be in the bytes left.
template <typename T, typename TransferFunction> uint32_t ReadBoundedCount(TransferFunction& transfer)
{
    uint32_t count = 0;
    transfer.TransferBasic(count);
    if (!StoredCountFits(transfer.GetCachedReader(), count, kMinimumStoredBytes<T>))
        return 0;
    return count;
}

// Reads `count` stored elements into `elements`, or, without memory for them, past them.
template <typename T, typename TransferFunction>
void ReadStreamElements(TransferFunction& transfer, T* elements, uint32_t count)
{
    // A stored byte of a bool may be any value; read one by one, each becomes true or false.
    constexpr bool kBulk =
        kIsStreamBlock<T> && !std::is_same_v<T, bool> && std::is_same_v<TransferFunction, StreamReader>;
    if (elements == nullptr)
    {
        T scratch{};
        for (uint32_t i = 0; i < count; ++i)
            transfer.Transfer(scratch, "data");
    }
    else if constexpr (kBulk)
        transfer.ReadDirect(elements, size_t(count) * sizeof(T));
    else
    {
        for (uint32_t i = 0; i < count; ++i)
            transfer.Transfer(elements[i], "data");
    }
}

template <typename T> void WriteStreamElements(StreamWriter& transfer, T* elements, uint32_t count)
{
    if (count == 0)
        return;
    if constexpr (kIsStreamBlock<T>)
        transfer.GetCachedWriter().Write(elements, size_t(count) * sizeof(T));
    else
    {
        for (uint32_t i = 0; i < count; ++i)
            transfer.Transfer(elements[i], "data");
    }
}

// The node of an array field and its one element, generated from a default element.
template <typename T> void GenerateArrayNode(TypeTreeGenerator& transfer, const char* name, const char* typeName)
{
    transfer.BeginTransfer(name, typeName, nullptr, 0);
    transfer.BeginArrayTransfer("Array", "Array", 0);
    T element{};
    transfer.Transfer(element, "data");
    transfer.EndArrayTransfer();
    transfer.EndTransfer();
}
} // namespace BlobTransferDetail

// Reading gives a null pointer a default target from the transfer's allocator and reads into the target
// (an existing target is read in place); writing first gives a null pointer a default target.
template <typename T> template <typename TransferFunction> void OffsetPtr<T>::Transfer(TransferFunction& transfer)
{
    using namespace BlobTransferDetail;
    if constexpr (std::is_same_v<TransferFunction, TypeTreeGenerator>)
    {
        T target{};
        transfer.Transfer(target, "data");
    }
    else if constexpr (!std::is_same_v<TransferFunction, ReferenceRemapper>)
    {
        if (IsNull())
            Set(NewElements<T>(AllocatorOf(transfer), 1));
        if (IsNull())
        {
            // Without memory the stored fields are still passed (or, written, a default target's).
            T scratch{};
            transfer.Transfer(scratch, "data");
        }
        else
            transfer.Transfer(*Get(), "data");
    }
}

template <typename T, typename TransferFunction>
void TransferOffsetPtr(TransferFunction& transfer, OffsetPtr<T>& pointer, const char* name)
{
    if constexpr (!std::is_same_v<TransferFunction, ReferenceRemapper>)
        transfer.Transfer(pointer, name);
}

// `count` and `data` are the two fields of the owning record. Reading stores the stored count and that
// many default elements (no allocation and a null pointer for 0), then reads them; the previous elements
// stay where they were.
template <typename T, typename TransferFunction>
void TransferBlobArray(TransferFunction& transfer, uint32_t& count, OffsetPtr<T>& data, const char* name)
{
    using namespace BlobTransferDetail;
    if constexpr (std::is_same_v<TransferFunction, TypeTreeGenerator>)
        GenerateArrayNode<T>(transfer, name, "vector");
    else if constexpr (std::is_same_v<TransferFunction, ReferenceRemapper>)
        return;
    else if constexpr (std::is_same_v<TransferFunction, StreamWriter>)
    {
        transfer.TransferBasic(count);
        WriteStreamElements(transfer, data.Get(), count);
    }
    else if constexpr (kIsStreamReading<TransferFunction>)
    {
        const uint32_t stored = ReadBoundedCount<T>(transfer);
        T* elements = NewElements<T>(AllocatorOf(transfer), stored);
        count = elements != nullptr ? stored : 0;
        data.Set(elements);
        ReadStreamElements(transfer, elements, stored);
    }
    else
    {
        static_assert(std::is_same_v<TransferFunction, TypeTreeSafeReader>);
        if (transfer.BeginTransfer(name, "vector", nullptr, true) == TypeTreeSafeReader::kNotFound)
            return;
        uint32_t stored = 0;
        if (transfer.BeginArrayTransfer("Array", "Array", stored) != TypeTreeSafeReader::kNotFound)
        {
            T* elements = NewElements<T>(AllocatorOf(transfer), stored);
            count = elements != nullptr ? stored : 0;
            data.Set(elements);
            for (uint32_t i = 0; i < count; ++i)
                transfer.Transfer(elements[i], "data");
            transfer.EndArrayTransfer();
        }
        transfer.EndTransfer();
    }
}

// Writers store the capacity N and all N elements. Readers take min(stored count, N) elements; stored
// elements beyond the capacity are passed over, and elements past the ones read keep their values.
template <typename T, size_t N, typename TransferFunction>
void TransferStaticArray(TransferFunction& transfer, T (&elements)[N], const char* name)
{
    using namespace BlobTransferDetail;
    if constexpr (std::is_same_v<TransferFunction, TypeTreeGenerator>)
        GenerateArrayNode<T>(transfer, name, "staticvector");
    else if constexpr (std::is_same_v<TransferFunction, ReferenceRemapper>)
        return;
    else if constexpr (std::is_same_v<TransferFunction, StreamWriter>)
    {
        uint32_t capacity = N;
        transfer.TransferBasic(capacity);
        WriteStreamElements(transfer, elements, static_cast<uint32_t>(N));
    }
    else if constexpr (kIsStreamReading<TransferFunction>)
    {
        const uint32_t stored = ReadBoundedCount<T>(transfer);
        const uint32_t kept = stored < N ? stored : static_cast<uint32_t>(N);
        ReadStreamElements(transfer, elements, kept);
        ReadStreamElements<T>(transfer, nullptr, stored - kept);
    }
    else
    {
        static_assert(std::is_same_v<TransferFunction, TypeTreeSafeReader>);
        if (transfer.BeginTransfer(name, "staticvector", nullptr, true) == TypeTreeSafeReader::kNotFound)
            return;
        uint32_t stored = 0;
        if (transfer.BeginArrayTransfer("Array", "Array", stored) != TypeTreeSafeReader::kNotFound)
        {
            const uint32_t kept = stored < N ? stored : static_cast<uint32_t>(N);
            for (uint32_t i = 0; i < kept; ++i)
                transfer.Transfer(elements[i], "data");
            transfer.EndArrayTransfer();
        }
        transfer.EndTransfer();
    }
}
} // namespace kinetra
