/*
 * Turns an object's Transfer template into bytes through a CachedWriter. The object calls back
 * with its fields in order, nested objects recurse through Transfer, and the bytes go to m_Cache.
 * Attach a cache with InitWrite before the first transfer and finish with CompleteWriting. Names
 * and flags have no effect on the output.
 */
#pragma once

#include <cstdint>
#include <iterator>
#include <memory>
#include <type_traits>

#include "Runtime/Serialize/CachedWriter.h"
#include "Runtime/Serialize/TransferBase.h"

// Writes native-order binary data: scalars as raw bytes, containers as a 32-bit count and the elements.
class StreamWriter : public TransferBase
{
public:
    explicit StreamWriter(uint32_t flags) noexcept : TransferBase(flags) {}

    CachedWriter& GetCachedWriter() { return m_Cache; }
    int GetTargetPlatform() const { return m_TargetPlatform; }
    void SetTargetPlatform(int platform) { m_TargetPlatform = platform; }

    template <typename T> void Transfer(T& data, const char*, uint32_t = 0)
    {
        if constexpr (kIsStreamScalar<T>)
            TransferBasic(data);
        else
            data.Transfer(*this);
    }

    template <typename T> void TransferBasic(const T& data) { m_Cache.WriteValue(data); }

    void Align() { m_Cache.Align(); }

    template <typename String> void TransferString(String& data, const char* = "", uint32_t = 0)
    {
        WriteCount(data.size());
        m_Cache.Write(data.data(), data.size());
    }

    // Nothing is padded after the last element: from an aligned start, three 16-bit values end at
    // offset 10 unless the caller aligns.
    template <typename Container> void TransferSTLStyleArray(Container& data, const char* = "", uint32_t = 0)
    {
        using Element = std::remove_cvref_t<decltype(*data.begin())>;
        WriteCount(data.size());
        // Scalars and records streamed as memory, in contiguous storage, are stored exactly as they lie in
        // memory: one write for them all.
        if constexpr (kIsStreamBlock<Element> && std::contiguous_iterator<decltype(data.begin())>)
        {
            if (data.size() != 0)
                m_Cache.Write(std::to_address(data.begin()), data.size() * sizeof(Element));
        }
        else
        {
            for (auto& element : data)
                Transfer(element, "data");
        }
    }

    void TransferTypeless(uint32_t& count, const char* = "", uint32_t = 0) { TransferBasic(count); }

    // A zero count returns before Align, so the position stays where it was, even off a boundary.
    void TransferTypelessData(uint32_t count, const void* buffer)
    {
        if (count == 0)
            return;
        m_Cache.Write(buffer, count);
        m_Cache.Align();
    }

private:
    // The stored count has 32 bits, so sizes must stay below 2^32.
    void WriteCount(size_t count) { TransferBasic(static_cast<uint32_t>(count)); }

    CachedWriter m_Cache;
    int m_TargetPlatform = -2;
};
