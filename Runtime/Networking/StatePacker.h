#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Networking/NetworkBitStream.h"
#include "Runtime/Networking/NetworkViewID.h"

// Serialises values into or out of a network bit stream with one call sequence for both directions. With a
// recorded-state vector it delta-compresses: each value is compared with the value last transmitted for its
// slot (the reference state, the values of the previous transfer packed back to back in host layout), and an
// unchanged one costs a single 0 bit. The recorded vector then becomes the next transfer's reference.
class StatePacker
{
public:
    StatePacker(NetworkBitStream& stream, bool reading, const uint8_t* referenceData = nullptr,
                int32_t referenceSize = 0, std::vector<uint8_t>* recordedState = nullptr);

    void SerializeBool(bool& value);
    void SerializeByte(uint8_t& value);
    void SerializeShort(int16_t& value);
    void SerializeInt(int32_t& value);
    void SerializeFloat(float& value, float maxDelta);
    void SerializeVector3(Vector3f& value, float maxDelta);
    void SerializeQuaternion(Quaternionf& value, float maxDelta);
    void SerializeViewID(NetworkViewID& value);
    void SerializeString(std::string& value);
    // Raw bytes, never compared or recorded.
    void SerializeBytes(uint8_t* data, uint32_t length);

    bool IsReading() const { return m_Reading; }
    // Writing: at least one value went out in full.
    bool HasChanged() const { return m_Changed; }
    // Reading: no read ran out of data.
    bool IsOk() const { return m_Ok; }

private:
    template <typename T> T ReadReference();
    std::string ReadReferenceString();
    template <typename T> void Record(const T& value);
    void RecordString(const std::string& value);
    template <typename T, typename Equal, typename Write, typename Read>
    void SerializeDelta(T& value, Equal equal, Write write, Read read);

    NetworkBitStream& m_Stream;
    int32_t m_ReferencePosition = 0;
    const uint8_t* m_ReferenceData;
    int32_t m_ReferenceSize;
    std::vector<uint8_t>* m_RecordedState;
    int32_t m_RecordedPosition = 0;
    bool m_Changed = false;
    bool m_Reading;
    bool m_Ok = true;
};

// The compact encoding of a view ID in 16 or 32 bits. The write puts nothing into the stream and returns
// false for an ID that fits no form (an allocated ID above 536870911, a scene ID above 16383 or with a level
// prefix above 32767).
bool WriteViewIDBits(NetworkBitStream& stream, const NetworkViewID& viewID);
// Clears the ID first; false when too few bits remain.
bool ReadViewIDBits(NetworkBitStream& stream, NetworkViewID& viewID);
