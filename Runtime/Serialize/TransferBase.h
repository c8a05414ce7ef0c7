#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

// State and no-op operations every binary stream transfer kind shares.
class TransferBase
{
public:
    explicit TransferBase(uint32_t flags) noexcept : m_Flags(flags) {}

    uint32_t GetFlags() const { return m_Flags; }
    bool IsFlagSet(uint32_t flag) const { return (m_Flags & flag) != 0; }

    // The binary streams carry no versions and no field structure.
    void SetVersion(int) {}
    void BeginTransfer(const char*, const char*, void*, uint32_t) {}
    void EndTransfer() {}

protected:
    uint32_t m_Flags;
};

// Scalars the streams store as their raw bytes.
template <typename T> inline constexpr bool kIsStreamScalar = std::is_arithmetic_v<T> || std::is_enum_v<T>;

template <typename T> inline T SwapBytes(T value)
{
    static_assert(kIsStreamScalar<T>);
    uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    for (size_t i = 0; i < sizeof(T) / 2; ++i)
    {
        const uint8_t keep = bytes[i];
        bytes[i] = bytes[sizeof(T) - 1 - i];
        bytes[sizeof(T) - 1 - i] = keep;
    }
    std::memcpy(&value, bytes, sizeof(T));
    return value;
}

// Empties a container a reader fills and gives it `count` zeroed elements. An empty labelled container
// takes the reader's label first, so what a read allocates is counted where the reader says.
template <typename Container, typename Label> void ResizeForRead(Container& data, uint32_t count, Label label)
{
    data.clear();
    if constexpr (requires { data.resize_initialized(count, {}, true); })
    {
        if (data.capacity() == 0 && data.get_label() != label)
            data = Container(label);
        data.resize_initialized(count, {}, true);
    }
    else
        data.resize(count);
}
