#pragma once

#include "Runtime/Core/Math/ColorRGBA32.h"

// Reads "#rgb", "#rgba", "#rrggbb", "#rrggbbaa" or one of the named colours (ASCII case
// ignored). On success out holds the colour (alpha 255 unless given); on failure false.
// out is set to all bytes 255 first either way.
[[nodiscard]] bool ParseHtmlColor(const char* text, ColorRGBA32& out);
