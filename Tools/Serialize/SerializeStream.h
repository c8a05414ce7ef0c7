#pragma once

#include <cstdint>
#include <cstring>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Tools/Serialize/Texture2DWriter.h"

// Appends stored scalars in a file's byte order: 32-bit words, references as file ID then 64-bit path ID,
// bytes padded to a 4-byte boundary where a field list aligns.
class SerializeStream
{
public:
    SerializeStream(bool bigEndian, dynamic_array<uint8_t>& out) : m_BigEndian(bigEndian), m_Out(out) {}

    void Word(uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            m_Out.push_back(static_cast<uint8_t>(value >> (m_BigEndian ? 24 - 8 * i : 8 * i)));
    }
    void Int(int32_t value) { Word(static_cast<uint32_t>(value)); }
    void Short(uint16_t value)
    {
        m_Out.push_back(static_cast<uint8_t>(m_BigEndian ? value >> 8 : value));
        m_Out.push_back(static_cast<uint8_t>(m_BigEndian ? value : value >> 8));
    }
    void Float(float value)
    {
        uint32_t bits;
        std::memcpy(&bits, &value, 4);
        Word(bits);
    }
    void Byte(uint8_t value) { m_Out.push_back(value); }
    void Align()
    {
        while (m_Out.size() % 4 != 0)
            m_Out.push_back(0);
    }
    void Reference(const SerializedReference& reference)
    {
        Int(reference.fileID);
        const auto bits = static_cast<uint64_t>(reference.pathID);
        Word(m_BigEndian ? static_cast<uint32_t>(bits >> 32) : static_cast<uint32_t>(bits));
        Word(m_BigEndian ? static_cast<uint32_t>(bits) : static_cast<uint32_t>(bits >> 32));
    }
    // A length, the bytes, then padding to a 4-byte boundary: how byte arrays and texts are stored.
    void Bytes(const uint8_t* data, size_t size)
    {
        Int(static_cast<int32_t>(size));
        for (size_t i = 0; i < size; ++i)
            m_Out.push_back(data[i]);
        Align();
    }
    void String(const EngineString& text) { Bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size()); }
    void Color(float r, float g, float b, float a)
    {
        Float(r);
        Float(g);
        Float(b);
        Float(a);
    }

private:
    bool m_BigEndian;
    dynamic_array<uint8_t>& m_Out;
};
