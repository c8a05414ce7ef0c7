#include "Tools/Serialize/MaterialWriter.h"

#include <cstring>

namespace
{
class MaterialStream
{
public:
    MaterialStream(bool bigEndian, dynamic_array<uint8_t>& out) : m_BigEndian(bigEndian), m_Out(out) {}

    void Word(uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            m_Out.push_back(static_cast<uint8_t>(value >> (m_BigEndian ? 24 - 8 * i : 8 * i)));
    }
    void Int(int32_t value) { Word(static_cast<uint32_t>(value)); }
    void Float(float value)
    {
        uint32_t bits;
        std::memcpy(&bits, &value, 4);
        Word(bits);
    }
    void Reference(const SerializedReference& reference)
    {
        Int(reference.fileID);
        const auto bits = static_cast<uint64_t>(reference.pathID);
        Word(m_BigEndian ? static_cast<uint32_t>(bits >> 32) : static_cast<uint32_t>(bits));
        Word(m_BigEndian ? static_cast<uint32_t>(bits) : static_cast<uint32_t>(bits >> 32));
    }
    void String(const EngineString& text)
    {
        Int(static_cast<int32_t>(text.size()));
        for (const char c : text)
            m_Out.push_back(static_cast<uint8_t>(c));
        while (m_Out.size() % 4 != 0)
            m_Out.push_back(0);
    }

private:
    bool m_BigEndian;
    dynamic_array<uint8_t>& m_Out;
};
} // namespace

void WriteMaterial(const MaterialRecord& material, bool bigEndian, dynamic_array<uint8_t>& out)
{
    MaterialStream stream(bigEndian, out);
    stream.String(material.name);
    stream.Reference(material.shader);
    stream.String(material.shaderKeywords);
    stream.Word(material.lightmapFlags);
    stream.Int(material.customRenderQueue);
    stream.Int(static_cast<int32_t>(material.tags.size()));
    for (const auto& [tag, value] : material.tags)
    {
        stream.String(tag);
        stream.String(value);
    }
    stream.Int(static_cast<int32_t>(material.texEnvs.size()));
    for (const auto& [name, texEnv] : material.texEnvs)
    {
        stream.String(name);
        stream.Reference(texEnv.texture);
        stream.Float(texEnv.scale[0]);
        stream.Float(texEnv.scale[1]);
        stream.Float(texEnv.offset[0]);
        stream.Float(texEnv.offset[1]);
    }
    stream.Int(static_cast<int32_t>(material.floats.size()));
    for (const auto& [name, value] : material.floats)
    {
        stream.String(name);
        stream.Float(value);
    }
    stream.Int(static_cast<int32_t>(material.colors.size()));
    for (const auto& [name, color] : material.colors)
    {
        stream.String(name);
        stream.Float(color.r);
        stream.Float(color.g);
        stream.Float(color.b);
        stream.Float(color.a);
    }
}
