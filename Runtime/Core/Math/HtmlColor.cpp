/*
 * Turns a colour string into RGBA bytes, either from hex digits after '#' or by a case-insensitive
 * search of a fixed name table. ParseHtmlColor first sets the result to opaque white, and
 * ParseHexColor writes it only once all digits have been checked, so a failed parse leaves white.
 */
#include "Runtime/Core/Math/HtmlColor.h"

#include <cstring>

#include "Runtime/Core/Strings/HexConversion.h"
#include "Runtime/Core/Strings/StringUtility.h"

namespace
{
struct NamedColor
{
    const char* name;
    ColorRGBA32 color;
};

// Names are matched whole, so "redd" and "re" both fail. Some colours have two names, such as cyan
// and aqua.
constexpr NamedColor kNamedColors[] = {
    {"red", {255, 0, 0, 255}},       {"cyan", {0, 255, 255, 255}},        {"blue", {0, 0, 255, 255}},
    {"darkblue", {0, 0, 160, 255}},  {"lightblue", {173, 216, 230, 255}}, {"purple", {128, 0, 128, 255}},
    {"yellow", {255, 255, 0, 255}},  {"lime", {0, 255, 0, 255}},          {"fuchsia", {255, 0, 255, 255}},
    {"white", {255, 255, 255, 255}}, {"silver", {192, 192, 192, 255}},    {"grey", {128, 128, 128, 255}},
    {"black", {0, 0, 0, 255}},       {"orange", {255, 165, 0, 255}},      {"brown", {165, 42, 42, 255}},
    {"maroon", {128, 0, 0, 255}},    {"green", {0, 128, 0, 255}},         {"olive", {128, 128, 0, 255}},
    {"navy", {0, 0, 128, 255}},      {"teal", {0, 128, 128, 255}},        {"aqua", {0, 255, 255, 255}},
    {"magenta", {255, 0, 255, 255}},
};

bool ParseHexColor(const char* digits, size_t count, ColorRGBA32& out)
{
    // A lone '#' arrives with count 0 and fails here too.
    if (count != 3 && count != 4 && count != 6 && count != 8)
        return false;
    int values[8];
    for (size_t i = 0; i < count; ++i)
    {
        values[i] = HexDigitValue(digits[i]);
        if (values[i] < 0)
            return false;
    }
    const bool shortForm = count <= 4;
    const size_t byteCount = shortForm ? count : count / 2;
    // The fourth byte stays 255 when only three channels are given, which makes the colour opaque.
    uint8_t bytes[4] = {255, 255, 255, 255};
    for (size_t i = 0; i < byteCount; ++i)
    {
        // A short-form digit stands for itself twice: "a1b" reads as "aa11bb".
        const int high = shortForm ? values[i] : values[2 * i];
        const int low = shortForm ? values[i] : values[2 * i + 1];
        bytes[i] = static_cast<uint8_t>(high * 16 + low);
    }
    out = ColorRGBA32(bytes[0], bytes[1], bytes[2], bytes[3]);
    return true;
}
} // namespace

bool ParseHtmlColor(const char* text, ColorRGBA32& out)
{
    out = ColorRGBA32(255, 255, 255, 255);
    // The text must be a null-terminated string; an empty one matches no name and returns false.
    if (text[0] == '#')
        return ParseHexColor(text + 1, std::strlen(text + 1), out);
    for (const NamedColor& named : kNamedColors)
    {
        if (StrICmp(text, named.name) == 0)
        {
            out = named.color;
            return true;
        }
    }
    return false;
}
