#pragma once

// Test and benchmark support: a static font of fixed metrics, so layouts are computed by hand without a
// device or FreeType, and a layout run that keeps its text and vertices alive with the layout.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/TextLayout.h"

namespace TextRendering
{
// Size 10, ascent 10, descent -3, line spacing 15. Printable ASCII characters advance 6 (the space 4);
// each glyph quad spans x 1 to 5 and rises 8 above the baseline; character c samples the uv cell
// (c % 16 / 16, c / 16 / 8, 1 / 16, 1 / 8). Kerning: (A, V) -2, (0, V) -1 (a quad before V).
inline constexpr int32_t kFixedFontSize = 10;
inline constexpr float kFixedFontAdvance = 6.0f;
inline constexpr float kFixedFontSpaceAdvance = 4.0f;
inline constexpr float kFixedFontBearing = 1.0f;
inline constexpr float kFixedFontGlyphWidth = 4.0f;
inline constexpr float kFixedFontGlyphHeight = 8.0f;

inline Rectf FixedFontUV(uint32_t c)
{
    return Rectf(static_cast<float>(c % 16) / 16.0f, static_cast<float>(c / 16) / 8.0f, 1.0f / 16.0f, 1.0f / 8.0f);
}

// Destroyed by the caller (DestroyAndFreeObject).
inline Font* MakeFixedMetricsFont(MemLabelIdentifier label)
{
    auto* font = static_cast<Font*>(Object::AssignNewInstanceID(VANTO_NEW(Font, label)(label)));
    font->Reset();
    font->m_FontSize = kFixedFontSize;
    font->m_LineSpacing = 15.0f;
    FontImpl& impl = font->GetImpl();
    impl.m_Ascent = 10.0f;
    impl.m_Descent = -3.0f;
    impl.m_CharacterPadding = 1;
    for (uint32_t c = 32; c < 127; ++c)
    {
        CharacterInfo info;
        info.index = static_cast<int32_t>(c);
        info.size = kFixedFontSize;
        info.uv = FixedFontUV(c);
        if (c == ' ')
            info.advance = kFixedFontSpaceAdvance;
        else
        {
            info.vert = Rectf(kFixedFontBearing, kFixedFontGlyphHeight, kFixedFontGlyphWidth, -kFixedFontGlyphHeight);
            info.advance = kFixedFontAdvance;
        }
        impl.m_CharacterRects.push_back(info);
    }
    impl.m_KerningValues = {KerningValue{KerningCodes{0, 'V'}, -1.0f}, KerningValue{KerningCodes{'A', 'V'}, -2.0f}};
    impl.RebuildCharacterLookup();
    return font;
}

// One layout of a text, prepared and laid out; its text and vertices live as long as it does.
struct TextLayoutRun
{
    TextLayoutRun(FontImpl& font, std::u16string source, const TextLayoutSettings& settings)
        : text(std::move(source)), vertices(kMemDynamicArray)
    {
        vertices.resize_initialized(text.size() * 4 + 4, UIVertex());
        layout.emplace(text.data(), static_cast<int32_t>(text.size()), font, settings, vertices);
        layout->Prepare();
        fits = layout->Layout(errors);
    }

    // The first vertex of slot n: its glyph's top-left corner.
    const Vector3f& Corner(size_t slot, int corner = 0) const { return vertices[slot * 4 + corner].position; }

    std::u16string text;
    dynamic_array<UIVertex> vertices;
    std::optional<TextLayout> layout;
    uint32_t errors = 0;
    bool fits = false;
};
} // namespace TextRendering
