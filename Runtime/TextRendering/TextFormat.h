#pragma once

// Rich-text formats: one parsed markup tag, and the stack of active formats a text walk keeps while it
// meets the tags.

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Rectf.h"

namespace TextRendering
{
// One parsed markup tag, in text order; closing tags match earlier opening ones. An opening tag carries
// one kind bit (a quad also the colour, size and material bits of its attributes); a closing tag its
// kind bit and kClosing.
struct TextFormatChange
{
    enum Flags : uint32_t
    {
        kBold = 1u << 0,
        kItalic = 1u << 1,
        kColor = 1u << 2,
        kSize = 1u << 3,
        kMaterial = 1u << 4,
        kQuad = 1u << 5,
        kClosing = 1u << 15,
    };

    int32_t position = 0; // index of the tag's "<"
    int32_t length = 0;   // characters the tag occupies; 0 for the closing twin of a quad
    uint32_t color = 0xFFFFFFFFu;
    int32_t size = 0;
    int32_t material = 0;
    Rectf quad{0.0f, 0.0f, 1.0f, 1.0f}; // texture rectangle of a quad
    uint32_t flags = 0;
};

struct TextFormat
{
    int32_t style = 0;
    uint32_t color = 0xFFFFFFFFu;
    int32_t size = 0; // 0: the font's size
    int32_t material = 0;
    Rectf quad{0.0f, 0.0f, 1.0f, 1.0f};
};

class TextFormatStack
{
public:
    TextFormatStack(uint32_t color, int32_t size, int32_t style);

    const TextFormat& Top() const { return m_Formats[m_Formats.size() - 1]; }
    size_t Depth() const { return m_Formats.size(); }
    void Push(const TextFormat& format) { m_Formats.push_back(format); }
    // A closing change drops the top; the first entry stays even for an unbalanced close. The quad
    // rectangle is copied unchanged: the layout places quads from their change.
    void Apply(const TextFormatChange& change);

private:
    dynamic_array<TextFormat> m_Formats;
};
} // namespace TextRendering
