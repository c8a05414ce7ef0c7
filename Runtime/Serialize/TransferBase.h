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

    // One pointer the caller hands to the records it transfers (the animation blobs take their
    // allocator from it); never owned or interpreted by the transfer.
    void* GetUserData() const { return m_UserData; }
    void SetUserData(void* userData) { m_UserData = userData; }

    // The binary streams carry no versions and no field structure.
    void SetVersion(int) {}
    void BeginTransfer(const char*, const char*, void*, uint32_t) {}
    void EndTransfer() {}

protected:
    uint32_t m_Flags;
    void* m_UserData = nullptr;
};

// Scalars the streams store as their raw bytes.
template <typename T> inline constexpr bool kIsStreamScalar = std::is_arithmetic_v<T> || std::is_enum_v<T>;

// A record whose stream form is exactly its bytes in memory (4-byte scalars back to back, no padding)
// declares `static constexpr bool kStreamedAsMemory = true`: native-order streams move arrays of it as
// one block, and the swapping reader still goes scalar by scalar.
template <typename T>
concept StreamedAsMemory = std::is_trivially_copyable_v<T> && requires
{
    requires T::kStreamedAsMemory;
};
// What native-order streams copy as raw bytes.
template <typename T> inline constexpr bool kIsStreamBlock = kIsStreamScalar<T> || StreamedAsMemory<T>;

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

// Gives a container a reader fills `count` elements: zeroed scalars, or elements equal to a default one.
// An empty labelled container takes the reader's label first, so what a read allocates is counted where the
// reader says. Elements already there are set to a default element by assignment, which keeps the storage
// their strings and arrays own, so reading an object again into itself allocates only for what grew.
// With `filledByCaller` the caller writes every element itself and scalars are not zeroed first.
template <typename Container, typename Label>
void ResizeForRead(Container& data, uint32_t count, Label label, bool filledByCaller = false)
{
    using Element = typename Container::value_type;
    if constexpr (requires { data.resize_initialized(count, {}, true); })
    {
        data.clear();
        if (data.capacity() == 0 && data.get_label() != label)
            data = Container(label);
        if (filledByCaller)
            data.resize_uninitialized(count, true);
        else
            data.resize_initialized(count, {}, true);
    }
    else if constexpr (!kIsStreamScalar<Element> && std::is_default_constructible_v<Element> &&
                       std::is_copy_assignable_v<Element>)
    {
        const size_t kept = data.size() < count ? data.size() : count;
        if (kept != 0)
        {
            const Element fresh{};
            for (size_t i = 0; i < kept; ++i)
                data[i] = fresh;
        }
        data.resize(count);
    }
    else
    {
        data.clear();
        data.resize(count);
    }
}
