#pragma once

// The binary form of saved records: integers and floats as 4 little-endian bytes, a boolean as one
// byte (0 or 1), a text as its UTF-8 byte count in 7-bit groups (least significant first, the top
// bit set on every group but the last) and then the bytes. No tags, no lengths.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace scriptrt
{
class String;
}

namespace Game
{
class BinaryWriter
{
public:
    void WriteInt32(int32_t value);
    // A NaN or an infinity, which no reader of a save takes back, is written as 0 and counted: a game
    // whose state holds one still writes a save that loads.
    void WriteFloat(float value);
    void WriteBool(bool value);
    void WriteByte(uint8_t value) { m_Bytes.push_back(value); }
    // Null writes as the empty text.
    void WriteText(const scriptrt::String* text);
    // Bytes as they are (a record another writer made).
    void WriteBytes(std::span<const uint8_t> bytes) { m_Bytes.insert(m_Bytes.end(), bytes.begin(), bytes.end()); }

    std::span<const uint8_t> Bytes() const { return {m_Bytes.data(), m_Bytes.size()}; }
    size_t Size() const { return m_Bytes.size(); }
    // Overwrites four bytes written earlier (a value known only once what follows it is written).
    void PatchInt32(size_t offset, int32_t value);
    // Floats written as 0 because they were not finite.
    size_t GetNonFiniteCount() const { return m_NonFinite; }
    // Room for `more` bytes after those written: a record of known size is then written without the
    // buffer moving (each move copies what is written and touches fresh memory).
    void Reserve(size_t more)
    {
        if (m_Bytes.size() + more > m_Bytes.capacity())
            m_Bytes.reserve(std::max(m_Bytes.size() + more, 2 * m_Bytes.capacity()));
    }

private:
    // Plain memory, not the collector's: the bytes hold no references, and a save of many nations runs
    // to tens of megabytes that would otherwise be grown, scanned and torn down byte by byte.
    std::vector<uint8_t> m_Bytes;
    size_t m_NonFinite = 0;
};

// Reads what BinaryWriter wrote. The first read past the end or of a malformed count sets a sticky
// failure: that read and every later one answer 0, false or the empty text, and Failed() tells.
class BinaryReader
{
public:
    explicit BinaryReader(std::span<const uint8_t> bytes) : m_Bytes(bytes) {}

    int32_t ReadInt32();
    // A count of entries that take at least `leastBytesEach` each: negative, or more than the bytes left
    // could hold, fails the read and answers 0, so no reader allocates for a count it cannot read.
    int32_t ReadCount(size_t leastBytesEach);
    // The one float reader: a saved value that is NaN or infinite would spread through every sum it
    // enters (and the game's next save would hold it again), so such a float fails the read and
    // answers 0.
    float ReadFloat();
    bool ReadBool();
    uint8_t ReadByte();
    scriptrt::String* ReadText();

    bool Failed() const { return m_Failed; }
    // A value that read whole but is not valid for its record fails the read the same way.
    void MarkFailed() { m_Failed = true; }
    size_t Remaining() const { return m_Bytes.size() - m_Position; }
    // The bytes read since Remaining() was `remainingBefore` (a record to keep as it was read).
    std::span<const uint8_t> ReadSince(size_t remainingBefore) const
    {
        return m_Bytes.subspan(m_Bytes.size() - remainingBefore, remainingBefore - Remaining());
    }

private:
    bool Take(void* out, size_t count);

    std::span<const uint8_t> m_Bytes;
    size_t m_Position = 0;
    bool m_Failed = false;
};
} // namespace Game
