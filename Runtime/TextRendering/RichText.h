#pragma once

// The rich-text markup of displayed strings: tags "b", "i", "color", "size", "material" and "quad" (with
// its attributes "color", "size", "material", "x", "y", "width", "height"), parsed into the format
// changes the layout and the glyph cache walk.

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/TextRendering/TextFormat.h"

namespace TextRendering
{
// Fills `changes` (emptied first) with the markup of the UTF-16 text in text order. Markup that is not
// balanced leaves them empty: the text is then laid out as plain text, tags included. Tag names and
// values compare as whole UTF-16 characters (ASCII case ignored), so a character above U+00FF never
// stands for an ASCII one.
void ParseRichTextFormat(const char16_t* text, int32_t length, dynamic_array<TextFormatChange>& changes);
} // namespace TextRendering
