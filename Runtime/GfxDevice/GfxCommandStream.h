#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <type_traits>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Threads/ThreadedStreamBuffer.h"
#include "Runtime/GfxDevice/GfxCommands.h"
#include "Runtime/GfxDevice/GfxDevice.h"

// Item layout of the command stream, shared by the writer (the client) and the reader (the worker):
// every item starts at the position rounded up to its alignment and occupies its size rounded up to 4.
// Pointers and 64-bit numbers are 8-aligned, as are records that hold one; everything else is 4-aligned.
// A bool travels as a 32-bit flag word.
namespace GfxStream
{
constexpr uint32_t RoundUp(uint32_t value, uint32_t multiple)
{
    return (value + multiple - 1) / multiple * multiple;
}

// The stream form of a parameter type: references and const dropped, bools as flag words.
template <typename T> using Value = std::remove_cvref_t<T>;

template <typename T> constexpr uint32_t Alignment()
{
    if constexpr (std::is_pointer_v<T> || ((std::is_integral_v<T> || std::is_enum_v<T>)&&sizeof(T) == 8))
        return 8;
    else if constexpr (std::is_class_v<T>)
        return alignof(T) >= 8 ? 8 : 4;
    else
        return 4;
}

template <typename T> constexpr uint32_t Size()
{
    return std::is_same_v<T, bool> ? 4u : RoundUp(static_cast<uint32_t>(sizeof(T)), 4);
}

// The block length above which a data block is streamed in chunks instead of copied in place.
inline uint32_t GetHalfCapacity(const ThreadedStreamBuffer& stream)
{
    return stream.GetMaxChunkSize();
}

constexpr uint32_t kStreamChunkSize = 4096;

// The chunk a streamed block travels in: at most half the ring, which is all one request may take, so a
// ring below twice kStreamChunkSize still streams instead of refusing the block.
inline uint32_t GetStreamChunkSize(const ThreadedStreamBuffer& stream)
{
    return std::max(4u, std::min(kStreamChunkSize, GetHalfCapacity(stream) / 4 * 4));
}

// The chunk of an always-streamed block: a list is written growable and read read-only, so both sides
// of one use the fixed size.
inline uint32_t StreamedChunkSize(const ThreadedStreamBuffer& stream)
{
    return stream.GetMode() == ThreadedStreamBuffer::kModeThreaded ? GetStreamChunkSize(stream) : kStreamChunkSize;
}

// The head of kGfxCmd_SetShadersThreadable: the six stages' programs, then their parameters. The values of each
// stage with a program follow it.
struct ShaderSetRecord
{
    GpuProgram* programs[kShaderStageCount];
    const GpuProgramParameters* parameters[kShaderStageCount];
};
static_assert(sizeof(ShaderSetRecord) == 96);

class Writer
{
public:
    explicit Writer(ThreadedStreamBuffer& stream) : m_Stream(stream) {}

    void Command(GfxCommand id) { Item(static_cast<uint32_t>(id)); }

    template <typename T> void Item(const T& value)
    {
        using V = Value<T>;
        void* destination = Reserve(Alignment<V>(), Size<V>());
        if constexpr (std::is_same_v<V, bool>)
        {
            const uint32_t flag = value ? 1u : 0u;
            std::memcpy(destination, &flag, 4);
        }
        else
        {
            std::memset(static_cast<char*>(destination) + sizeof(V), 0, Size<V>() - sizeof(V));
            std::memcpy(destination, &value, sizeof(V));
        }
    }

    // Bytes in place, padded to a multiple of 4.
    void Bytes(const void* data, uint32_t size)
    {
        char* destination = static_cast<char*>(Reserve(4, RoundUp(size, 4)));
        // Refused above half the ring (reported by the stream); the reader refuses the same size alike.
        if (destination == nullptr)
            return;
        if (size != 0)
            std::memcpy(destination, data, size);
        std::memset(destination + size, 0, RoundUp(size, 4) - size);
    }

    // Room for `size` bytes in place (padded to a multiple of 4) that the caller fills; null when refused, like
    // Bytes.
    uint8_t* Space(uint32_t size) { return static_cast<uint8_t*>(Reserve(4, RoundUp(size, 4))); }

    // A data block: the pointer alone, streamed in chunks when larger than half the ring (unless the
    // stream is a display list), else published and copied in place.
    void DataBlock(const void* data, size_t size, bool byPointer, bool displayList = false)
    {
        if (byPointer)
        {
            Item(data);
            return;
        }
        // A display list holds its blocks whole: it is read only after it is complete.
        displayList = displayList || m_Stream.GetMode() != ThreadedStreamBuffer::kModeThreaded;
        if (!displayList && size > GetHalfCapacity(m_Stream))
        {
            (void)m_Stream.WriteStreamingData(data, static_cast<uint32_t>(size), 4, GetStreamChunkSize(m_Stream));
            return;
        }
        m_Stream.SubmitWrite();
        Bytes(data, static_cast<uint32_t>(size));
        m_Stream.SubmitWrite();
    }

    // A block that always travels in chunks, whatever its size, so that any size passes through the ring.
    void Streamed(const void* data, uint32_t size)
    {
        (void)m_Stream.WriteStreamingData(data, size, 4, StreamedChunkSize(m_Stream));
    }

    void Submit() { m_Stream.SubmitWrite(); }

private:
    void* Reserve(uint32_t alignment, uint32_t size)
    {
        m_Stream.SetWriteOffset(RoundUp(m_Stream.GetWriteOffset(), alignment));
        return m_Stream.GetWritePointer(size);
    }

    ThreadedStreamBuffer& m_Stream;
};

class Reader
{
public:
    explicit Reader(ThreadedStreamBuffer& stream) : m_Stream(stream) {}

    template <typename T> Value<T> Item()
    {
        using V = Value<T>;
        const void* source = Reserve(Alignment<V>(), Size<V>());
        if constexpr (std::is_same_v<V, bool>)
        {
            uint32_t flag = 0;
            std::memcpy(&flag, source, 4);
            return (flag & 0xFF) != 0;
        }
        else
        {
            V value;
            std::memcpy(static_cast<void*>(&value), source, sizeof(V));
            return value;
        }
    }

    // A record read in place: valid until the reader publishes past it.
    template <typename T> const T* Record() { return static_cast<const T*>(Reserve(Alignment<T>(), Size<T>())); }

    const void* Bytes(uint32_t size) { return Reserve(4, RoundUp(size, 4)); }

    // The mirror of Writer::Streamed; a null destination consumes the block.
    bool Streamed(void* destination, uint32_t size)
    {
        return m_Stream.ReadStreamingData(destination, size, 4, StreamedChunkSize(m_Stream));
    }

    // The mirror of Writer::DataBlock; streamed blocks land in `temporary`.
    const void* DataBlock(size_t size, bool byPointer, dynamic_array<uint8_t>& temporary, bool displayList = false)
    {
        if (byPointer)
        {
            const void* data = Item<const void*>();
            m_Stream.ReleaseRead();
            return data;
        }
        displayList = displayList || m_Stream.GetMode() != ThreadedStreamBuffer::kModeThreaded;
        if (!displayList && size > GetHalfCapacity(m_Stream))
        {
            temporary.resize_uninitialized(size);
            (void)m_Stream.ReadStreamingData(temporary.data(), static_cast<uint32_t>(size), 4,
                                             GetStreamChunkSize(m_Stream));
            return temporary.data();
        }
        m_Stream.ReleaseRead();
        return Bytes(static_cast<uint32_t>(size));
    }

    ThreadedStreamBuffer& Stream() { return m_Stream; }

private:
    const void* Reserve(uint32_t alignment, uint32_t size)
    {
        m_Stream.SetReadOffset(RoundUp(m_Stream.GetReadOffset(), alignment));
        return m_Stream.GetReadPointer(size);
    }

    ThreadedStreamBuffer& m_Stream;
};

// A device operation whose arguments all travel by value: its encoder writes them in parameter order,
// its decoder reads them back and calls the operation. Both are generated from the operation's type,
// so the two sides cannot disagree.
template <typename Slot> struct SlotCodec;
template <typename Ret, typename Device, typename... Params> struct SlotCodec<Ret (Device::*)(Params...)>
{
    using Function = Ret (Device::*)(Params...);

    static void Encode(Writer& writer, Params... arguments) { (writer.Item(arguments), ...); }

    static void Decode(Reader& reader, GfxDevice& device, Function function)
    {
        // Braced initialisation reads the items left to right.
        std::tuple<Value<Params>...> values{reader.Item<Params>()...};
        std::apply([&](auto&... value) { (static_cast<Device&>(device).*function)(value...); }, values);
    }
};
} // namespace GfxStream
