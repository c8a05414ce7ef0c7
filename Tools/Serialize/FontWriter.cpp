/*
 * Stores a font that carries its own font file and no glyph tables. Record fields are mixed with
 * fixed values, and each fixed value holds a place in the layout: leaving one out would shift
 * every field after it.
 */
#include "Tools/Serialize/FontWriter.h"

#include "Tools/Serialize/SerializeStream.h"

void WriteDynamicFont(const FontRecord& font, bool bigEndian, dynamic_array<uint8_t>& out)
{
    // Written as a constant and not taken from the record, so each font stored here is marked
    // dynamic.
    constexpr int32_t kDynamicConvertCase = -2;
    SerializeStream stream(bigEndian, out);
    stream.String(font.name);
    stream.Float(font.lineSpacing);
    stream.Reference(font.defaultMaterial);
    // The record keeps a whole-number size, but the stored field is a float.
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
