#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Memory/MemLabel.h"
#include "Runtime/Serialize/CachedReader.h"
#include "Runtime/Serialize/TransferBase.h"

// Binary stream reading shared by StreamReader and SwappedStreamReader; Derived decides the byte order.
// Stored counts are untrusted: a count whose bytes cannot be in the rest of the range empties the
// container and marks the reader out of data instead of sizing anything by it.
template <typename Derived, bool kSwapped> class StreamReaderBase : public TransferBase
{
public:
    StreamReaderBase(uint32_t flags, MemLabelIdentifier label) noexcept : TransferBase(flags), m_Label(label) {}

    CachedReader& GetCachedReader() { return m_Cache; }
    MemLabelIdentifier GetMemLabel() const { return m_Label; }

    // A file lets the read of an object run on past the object's stored bytes, so that a longer read is
    // counted; the object's end tells a class that must read whole where its own bytes stop.
    void SetObjectEnd(size_t position) { m_ObjectEnd = position; }
    // Whether the read asked for bytes beyond the data or took bytes that follow the object's own.
    bool RanPastObject() const { return m_Cache.IsOutOfData() || m_Cache.GetPosition() > m_ObjectEnd; }

    template <typename T> void Transfer(T& data, const char*, uint32_t = 0)
    {
        if constexpr (kIsStreamScalar<T>)
            TransferBasic(data);
        else
            data.Transfer(static_cast<Derived&>(*this));
    }

    template <typename T> void TransferBasic(T& data)
    {
        if constexpr (std::is_same_v<T, bool>)
        {
            // A damaged file may hold any byte where a bool was written; only 0 and 1 are valid bools.
            uint8_t byte = 0;
            m_Cache.ReadValue(byte);
            data = byte != 0;
        }
        else
        {
            m_Cache.ReadValue(data);
            if constexpr (kSwapped)
                data = SwapBytes(data);
        }
    }

    void Align() { m_Cache.Align(); }
    void ReadDirect(void* destination, size_t n) { m_Cache.ReadDirect(destination, n); }

    template <typename String> void TransferString(String& data, const char* = "", uint32_t = 0)
    {
        const uint32_t length = ReadCount(1);
        data.resize(length);
        if constexpr (kSwapped)
        {
            for (uint32_t i = 0; i < length; ++i)
                m_Cache.ReadValue(data[i]);
        }
        else if (length != 0)
            m_Cache.ReadDirect(data.data(), length);
    }

    // Containers offer resize() and operator[]; scalar elements are read in one go when no swap is needed.
    template <typename Container> void TransferSTLStyleArray(Container& data, const char* = "", uint32_t = 0)
    {
        using Element = std::remove_reference_t<decltype(data[0])>;
        constexpr size_t kMinimumElementBytes = kIsStreamBlock<Element> ? sizeof(Element) : 1;
        constexpr bool kBulk = kIsStreamBlock<Element> && !kSwapped && !std::is_same_v<Element, bool>;
        const uint32_t count = ReadCount(kMinimumElementBytes);
        // ReadDirect writes every byte it is asked for (zeros once out of data), so no zeroing first.
        ResizeForRead(data, count, m_Label, kBulk);
        if constexpr (kBulk)
        {
            if (count != 0)
                m_Cache.ReadDirect(&data[0], size_t(count) * sizeof(Element));
        }
        else
        {
            for (uint32_t i = 0; i < count; ++i)
                Transfer(data[i], "data");
        }
    }

    // The caller sizes its buffer by the count: a count beyond the data left comes back as 0.
    void TransferTypeless(uint32_t& count, const char* = "", uint32_t = 0) { count = ReadCount(1); }

    // Without a buffer the bytes are skipped.
    void TransferTypelessData(uint32_t count, void* buffer)
    {
        if (count == 0)
            return;
        if (buffer != nullptr)
            m_Cache.ReadDirect(buffer, count);
        else
            m_Cache.Skip(count);
        m_Cache.Align();
    }

private:
    uint32_t ReadCount(size_t minimumElementBytes)
    {
        uint32_t count = 0;
        TransferBasic(count);
        if (!m_Cache.EnsureAvailable(size_t(count) * minimumElementBytes))
            return 0;
        return count;
    }

    CachedReader m_Cache;
    MemLabelIdentifier m_Label;
    size_t m_ObjectEnd = SIZE_MAX;
};
