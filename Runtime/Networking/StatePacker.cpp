#include "Runtime/Networking/StatePacker.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

StatePacker::StatePacker(NetworkBitStream& stream, bool reading, const uint8_t* referenceData, int32_t referenceSize,
                         std::vector<uint8_t>* recordedState)
    : m_Stream(stream), m_ReferenceData(referenceData), m_ReferenceSize(referenceData != nullptr ? referenceSize : 0),
      m_RecordedState(recordedState), m_Reading(reading)
{
}

// Values past the reference state's end read as zero; the position moves on all the same.
template <typename T> T StatePacker::ReadReference()
{
    T value{};
    if (m_ReferencePosition >= 0 && m_ReferenceSize - m_ReferencePosition >= static_cast<int32_t>(sizeof(T)))
        std::memcpy(&value, m_ReferenceData + m_ReferencePosition, sizeof(T));
    m_ReferencePosition += static_cast<int32_t>(sizeof(T));
    return value;
}

std::string StatePacker::ReadReferenceString()
{
    if (m_ReferenceSize - m_ReferencePosition < 4)
        return {};
    uint32_t length = 0;
    std::memcpy(&length, m_ReferenceData + m_ReferencePosition, sizeof(length));
    m_ReferencePosition += 4;
    const int64_t left = m_ReferenceSize - m_ReferencePosition;
    if (static_cast<int64_t>(length) > left)
    {
        m_ReferencePosition = static_cast<int32_t>(std::min<int64_t>(m_ReferencePosition + int64_t(length), INT32_MAX));
        return {};
    }
    std::string value(reinterpret_cast<const char*>(m_ReferenceData + m_ReferencePosition), length);
    m_ReferencePosition += static_cast<int32_t>(length);
    return value;
}

template <typename T> void StatePacker::Record(const T& value)
{
    std::vector<uint8_t>& state = *m_RecordedState;
    const size_t end = static_cast<size_t>(m_RecordedPosition) + sizeof(T);
    if (state.size() < end)
        state.resize(end, 0);
    std::memcpy(state.data() + m_RecordedPosition, &value, sizeof(T));
    m_RecordedPosition += static_cast<int32_t>(sizeof(T));
}

void StatePacker::RecordString(const std::string& value)
{
    Record(static_cast<uint32_t>(value.size()));
    std::vector<uint8_t>& state = *m_RecordedState;
    const size_t end = static_cast<size_t>(m_RecordedPosition) + value.size();
    if (state.size() < end)
        state.resize(end, 0);
    std::memcpy(state.data() + m_RecordedPosition, value.data(), value.size());
    m_RecordedPosition += static_cast<int32_t>(value.size());
}

template <typename T, typename Equal, typename Write, typename Read>
void StatePacker::SerializeDelta(T& value, Equal equal, Write write, Read read)
{
    if (m_RecordedState == nullptr)
    {
        if (m_Reading)
            m_Ok &= read(value);
        else
        {
            write(value);
            m_Changed = true;
        }
        return;
    }
    const T reference = ReadReference<T>();
    if (!m_Reading)
    {
        if (equal(reference, value))
        {
            m_Stream.WriteBit(false);
            Record(reference); // keep the value last sent, so slow drifts add up until they are sent
            return;
        }
        m_Stream.WriteBit(true);
        write(value);
        Record(value);
        m_Changed = true;
        return;
    }
    bool sent = false;
    if (!m_Stream.ReadBit(sent))
    {
        m_Ok = false;
        value = reference;
    }
    else if (sent)
        m_Ok &= read(value);
    else
        value = reference;
    Record(value);
}

void StatePacker::SerializeBool(bool& value)
{
    // A bool is its own bit: there is nothing shorter to send when it is unchanged.
    if (!m_Reading)
    {
        m_Stream.WriteBit(value);
        if (m_RecordedState == nullptr)
        {
            m_Changed = true;
            return;
        }
        const uint8_t reference = ReadReference<uint8_t>();
        Record(static_cast<uint8_t>(value ? 1 : 0));
        m_Changed |= reference != (value ? 1 : 0);
        return;
    }
    if (m_RecordedState != nullptr)
        ReadReference<uint8_t>();
    bool read = false;
    if (m_Stream.ReadBit(read))
        value = read;
    else
        m_Ok = false;
    if (m_RecordedState != nullptr)
        Record(static_cast<uint8_t>(value ? 1 : 0));
}

void StatePacker::SerializeByte(uint8_t& value)
{
    SerializeDelta(
        value, [](uint8_t a, uint8_t b) { return a == b; }, [&](uint8_t v) { m_Stream.WriteUInt8(v); },
        [&](uint8_t& v) { return m_Stream.ReadUInt8(v); });
}

void StatePacker::SerializeShort(int16_t& value)
{
    SerializeDelta(
        value, [](int16_t a, int16_t b) { return a == b; },
        [&](int16_t v) { m_Stream.WriteUInt16(static_cast<uint16_t>(v)); },
        [&](int16_t& v)
        {
            uint16_t bits = 0;
            if (!m_Stream.ReadUInt16(bits))
                return false;
            v = static_cast<int16_t>(bits);
            return true;
        });
}

void StatePacker::SerializeInt(int32_t& value)
{
    SerializeDelta(
        value, [](int32_t a, int32_t b) { return a == b; }, [&](int32_t v) { m_Stream.WriteInt32(v); },
        [&](int32_t& v) { return m_Stream.ReadInt32(v); });
}

void StatePacker::SerializeFloat(float& value, float maxDelta)
{
    SerializeDelta(
        value, [maxDelta](float a, float b) { return std::fabs(a - b) <= maxDelta; },
        [&](float v) { m_Stream.WriteFloat(v); }, [&](float& v) { return m_Stream.ReadFloat(v); });
}

void StatePacker::SerializeVector3(Vector3f& value, float maxDelta)
{
    SerializeFloat(value.x, maxDelta);
    SerializeFloat(value.y, maxDelta);
    SerializeFloat(value.z, maxDelta);
}

void StatePacker::SerializeQuaternion(Quaternionf& value, float maxDelta)
{
    SerializeFloat(value.x, maxDelta);
    SerializeFloat(value.y, maxDelta);
    SerializeFloat(value.z, maxDelta);
    SerializeFloat(value.w, maxDelta);
}

void StatePacker::SerializeViewID(NetworkViewID& value)
{
    SerializeDelta(
        value, [](const NetworkViewID& a, const NetworkViewID& b) { return a == b; },
        [&](const NetworkViewID& v) { WriteViewIDBits(m_Stream, v); },
        [&](NetworkViewID& v) { return ReadViewIDBits(m_Stream, v); });
}

void StatePacker::SerializeString(std::string& value)
{
    if (m_RecordedState == nullptr)
    {
        if (m_Reading)
            m_Ok &= m_Stream.ReadString(value);
        else
        {
            m_Stream.WriteString(value);
            m_Changed = true;
        }
        return;
    }
    const std::string reference = ReadReferenceString();
    if (!m_Reading)
    {
        const bool same = reference == value;
        m_Stream.WriteBit(!same);
        if (!same)
        {
            m_Stream.WriteString(value);
            m_Changed = true;
        }
        RecordString(same ? reference : value);
        return;
    }
    bool sent = false;
    std::string read;
    // An exhausted stream or a string that fails to decode falls back to the reference without failing.
    if (m_Stream.ReadBit(sent) && sent && m_Stream.ReadString(read))
        value = read;
    else
        value = reference;
    RecordString(value);
}

void StatePacker::SerializeBytes(uint8_t* data, uint32_t length)
{
    if (m_Reading)
        m_Ok &= m_Stream.ReadBytes(data, length);
    else
    {
        m_Stream.WriteBytes(data, length);
        m_Changed = true;
    }
}

bool WriteViewIDBits(NetworkBitStream& stream, const NetworkViewID& viewID)
{
    const bool scene = viewID.type == 1;
    if (scene && viewID.id < 1024 && viewID.levelPrefix <= 15)
    {
        stream.WriteBit(false);
        stream.WriteBit(false);
        stream.WriteRightAligned(viewID.levelPrefix, 4);
        stream.WriteRightAligned(viewID.id, 10);
        return true;
    }
    if (!scene && viewID.id <= 16383)
    {
        stream.WriteBit(false);
        stream.WriteBit(true);
        stream.WriteRightAligned(viewID.id, 14);
        return true;
    }
    if (scene && viewID.id <= 16383 && viewID.levelPrefix <= 32767)
    {
        stream.WriteBit(true);
        stream.WriteBit(false);
        stream.WriteBit(false);
        stream.WriteRightAligned(viewID.levelPrefix, 15);
        stream.WriteRightAligned(viewID.id, 14);
        return true;
    }
    if (!scene && viewID.id <= 536870911u)
    {
        stream.WriteBit(true);
        stream.WriteBit(false);
        stream.WriteBit(true);
        stream.WriteRightAligned(viewID.id, 29);
        return true;
    }
    return false;
}

bool ReadViewIDBits(NetworkBitStream& stream, NetworkViewID& viewID)
{
    viewID = NetworkViewID{};
    if (stream.GetNumberOfUnreadBits() < 16)
        return false;
    bool wide = false;
    bool bit = false;
    stream.ReadBit(wide);
    if (!wide)
    {
        stream.ReadBit(bit);
        if (bit)
            return stream.ReadRightAligned(viewID.id, 14);
        viewID.type = 1;
        return stream.ReadRightAligned(viewID.levelPrefix, 4) && stream.ReadRightAligned(viewID.id, 10);
    }
    bool sixtyFour = false;
    stream.ReadBit(sixtyFour);
    if (stream.GetNumberOfUnreadBits() < (sixtyFour ? 62u : 30u))
    {
        viewID = NetworkViewID{};
        return false;
    }
    stream.ReadBit(bit);
    // The 64-bit forms carry nothing further in this version.
    if (sixtyFour)
    {
        viewID.type = bit ? 0 : 1;
        return true;
    }
    if (bit)
        return stream.ReadRightAligned(viewID.id, 29);
    viewID.type = 1;
    return stream.ReadRightAligned(viewID.levelPrefix, 15) && stream.ReadRightAligned(viewID.id, 14);
}
