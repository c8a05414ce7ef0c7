#include "Tools/Serialize/FontWriter.h"

#include <cstring>

namespace
{
class FontStream
{
public:
    FontStream(bool bigEndian, dynamic_array<uint8_t>& out) : m_BigEndian(bigEndian), m_Out(out) {}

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
    void Bytes(const uint8_t* data, size_t size)
    {
        Int(static_cast<int32_t>(size));
        for (size_t i = 0; i < size; ++i)
            m_Out.push_back(data[i]);
        Align();
    }
    void String(const EngineString& text) { Bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size()); }
    void Align()
    {
        while (m_Out.size() % 4 != 0)
            m_Out.push_back(0);
    }

private:
    bool m_BigEndian;
    dynamic_array<uint8_t>& m_Out;
};
} // namespace

void WriteDynamicFont(const FontRecord& font, bool bigEndian, dynamic_array<uint8_t>& out)
{
    constexpr int32_t kDynamicConvertCase = -2;
    FontStream stream(bigEndian, out);
    stream.String(font.name);
    stream.Float(font.lineSpacing);
    stream.Reference(font.defaultMaterial);
    stream.Float(static_cast<float>(font.fontSize));
    stream.Reference(font.texture);
    stream.Align();
    stream.Int(0);      // ascii start offset
    stream.Float(1.0f); // tracking
    stream.Int(font.characterSpacing);
    stream.Int(font.characterPadding);
    stream.Int(kDynamicConvertCase);
    stream.Int(0);      // character rects: none for a dynamic font
    stream.Int(0);      // kerning values
    stream.Float(0.1f); // pixel scale
    stream.Align();
    stream.Bytes(font.fontData.data(), font.fontData.size());
    stream.Float(font.ascent);
    stream.Float(font.descent);
    stream.Word(font.defaultStyle);
    stream.Int(static_cast<int32_t>(font.fontNames.size()));
    for (const EngineString& name : font.fontNames)
        stream.String(name);
    stream.Int(0); // fallback fonts
    stream.Align();
    stream.Int(font.renderingMode);
}
