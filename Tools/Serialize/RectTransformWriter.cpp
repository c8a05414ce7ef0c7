/*
 * Appends the transform's links and local values, then the layout values, through a small local
 * stream. That stream reduces every field to 32-bit words, so the byte order is decided in one
 * place.
 */
#include "Tools/Serialize/RectTransformWriter.h"

#include <cstring>

namespace
{
class RectTransformStream
{
public:
    RectTransformStream(bool bigEndian, dynamic_array<uint8_t>& out) : m_BigEndian(bigEndian), m_Out(out) {}

    void Word(uint32_t value)
    {
        // Shifts run 24, 16, 8, 0 for big-endian and 0, 8, 16, 24 otherwise: 0x11223344 becomes 11
        // 22 33 44 or 44 33 22 11.
        for (int i = 0; i < 4; ++i)
            m_Out.push_back(static_cast<uint8_t>(value >> (m_BigEndian ? 24 - 8 * i : 8 * i)));
    }
    void Floats(const float* values, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            uint32_t bits;
            // Copies the bit pattern rather than converting the number, so negative zero and NaN
            // payloads survive.
            std::memcpy(&bits, &values[i], 4);
            Word(bits);
        }
    }
    void Reference(const SerializedReference& reference)
    {
        Word(static_cast<uint32_t>(reference.fileID));
        const auto bits = static_cast<uint64_t>(reference.pathID);
        // The path identifier's high half leads in big-endian data and its low half otherwise;
        // with the file identifier a reference takes 12 bytes.
        Word(m_BigEndian ? static_cast<uint32_t>(bits >> 32) : static_cast<uint32_t>(bits));
        Word(m_BigEndian ? static_cast<uint32_t>(bits) : static_cast<uint32_t>(bits >> 32));
    }

private:
    bool m_BigEndian;
    dynamic_array<uint8_t>& m_Out;
};
} // namespace

void WriteRectTransform(const RectTransformRecord& rect, bool bigEndian, dynamic_array<uint8_t>& out)
{
    RectTransformStream stream(bigEndian, out);
    stream.Reference(rect.gameObject);
    stream.Floats(rect.localRotation, 4);
    stream.Floats(rect.localPosition, 3);
    stream.Floats(rect.localScale, 3);
    // The child count comes first, and the father follows the last child directly, even when there
    // are no children.
    stream.Word(static_cast<uint32_t>(rect.children.size()));
    for (const SerializedReference& child : rect.children)
        stream.Reference(child);
    stream.Reference(rect.father);
    stream.Floats(rect.anchorMin, 2);
    stream.Floats(rect.anchorMax, 2);
    stream.Floats(rect.anchoredPosition, 2);
    stream.Floats(rect.sizeDelta, 2);
    stream.Floats(rect.pivot, 2);
}
