#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The bit stream every legacy-networking message is composed in and read from: bits follow each other
// with no alignment, each byte filled from its most significant bit; integers and floats travel most
// significant byte first. A stream either owns its bytes (composing) or reads bytes it was handed without
// copying them. Reads past the written bits fail and leave the stream where it was.
class NetworkBitStream
{
public:
    NetworkBitStream() = default;
    // Reads `bitCount` bits of `data`, which must outlive the stream; nothing is copied.
    NetworkBitStream(const uint8_t* data, uint32_t bitCount);

    // Empties the stream and returns it to writing on owned bytes.
    void Reset();
    void ResetReadPointer() { m_ReadBit = 0; }

    uint32_t GetNumberOfBitsUsed() const { return m_BitCount; }
    uint32_t GetNumberOfBytesUsed() const { return (m_BitCount + 7) / 8; }
    uint32_t GetReadOffset() const { return m_ReadBit; }
    uint32_t GetNumberOfUnreadBits() const { return m_BitCount - m_ReadBit; }
    const uint8_t* GetData() const { return m_Borrowed != nullptr ? m_Borrowed : m_Owned.data(); }

    void WriteBit(bool value);
    // `bitCount` bits of `data` from its first byte, each byte from its most significant bit.
    void WriteBits(const uint8_t* data, uint32_t bitCount);
    // The low `bitCount` bits of a 32-bit value as the kit writes it right-aligned: the value's bytes from
    // least significant, each whole byte most significant bit first, then the n mod 8 bits left, most
    // significant first.
    void WriteRightAligned(uint32_t value, uint32_t bitCount);
    void WriteUInt8(uint8_t value) { WriteUnsigned(value, 8); }
    void WriteUInt16(uint16_t value) { WriteUnsigned(value, 16); }
    void WriteUInt32(uint32_t value) { WriteUnsigned(value, 32); }
    void WriteUInt64(uint64_t value) { WriteUnsigned(value, 64); }
    void WriteInt32(int32_t value) { WriteUnsigned(static_cast<uint32_t>(value), 32); }
    void WriteFloat(float value);
    void WriteBytes(const uint8_t* data, uint32_t byteCount) { WriteBits(data, byteCount * 8); }
    // The string compressor: at most kMaxStringBytes - 1 characters (longer text is cut), as a 16-bit
    // count and the characters.
    void WriteString(const std::string& text);
    // Appends the unread bits of another stream.
    void WriteStream(const NetworkBitStream& other);

    bool ReadBit(bool& value);
    bool ReadBits(uint8_t* data, uint32_t bitCount);
    bool ReadRightAligned(uint32_t& value, uint32_t bitCount);
    bool ReadUInt8(uint8_t& value) { return ReadUnsigned(value, 8); }
    bool ReadUInt16(uint16_t& value) { return ReadUnsigned(value, 16); }
    bool ReadUInt32(uint32_t& value) { return ReadUnsigned(value, 32); }
    bool ReadUInt64(uint64_t& value) { return ReadUnsigned(value, 64); }
    bool ReadInt32(int32_t& value);
    bool ReadFloat(float& value);
    bool ReadBytes(uint8_t* data, uint32_t byteCount) { return ReadBits(data, byteCount * 8); }
    // Fails, leaving `text` empty, on a cut string or a count of kMaxStringBytes or more.
    bool ReadString(std::string& text);
    bool SkipBits(uint32_t bitCount);

    static constexpr uint32_t kMaxStringBytes = 4096; // with the terminator the text is sent without

private:
    template <typename T> void WriteUnsigned(T value, int bits)
    {
        if (bits > 32)
            WriteField(static_cast<uint32_t>(static_cast<uint64_t>(value) >> 32), static_cast<uint32_t>(bits - 32));
        WriteField(static_cast<uint32_t>(value), static_cast<uint32_t>(bits > 32 ? 32 : bits));
    }
    template <typename T> bool ReadUnsigned(T& value, int bits)
    {
        if (GetNumberOfUnreadBits() < static_cast<uint32_t>(bits))
            return false;
        uint64_t result = 0;
        if (bits > 32)
            result = static_cast<uint64_t>(ReadFieldUnchecked(static_cast<uint32_t>(bits - 32))) << 32;
        result |= ReadFieldUnchecked(static_cast<uint32_t>(bits > 32 ? 32 : bits));
        value = static_cast<T>(result);
        return true;
    }
    // The low `bits` (at most 32) bits of `value`, most significant first.
    void WriteField(uint32_t value, uint32_t bits);
    uint32_t ReadFieldUnchecked(uint32_t bits);
    void Own();

    std::vector<uint8_t> m_Owned;
    const uint8_t* m_Borrowed = nullptr;
    uint32_t m_BitCount = 0;
    uint32_t m_ReadBit = 0;
};
