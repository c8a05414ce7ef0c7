#pragma once

// Log lines and keys made of several pieces. They are appended one after another to one string
// instead of built with `"text" + std::string`: GCC 12 at -O2 reports an overlap that cannot happen
// (-Wrestrict, -Wstringop-overflow) in the insert that prefixing inlines.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Game
{
inline std::string JoinedText(std::initializer_list<std::string_view> parts)
{
    size_t size = 0;
    for (const std::string_view part : parts)
        size += part.size();
    std::string text;
    text.reserve(size);
    for (const std::string_view part : parts)
        text += part;
    return text;
}

// A composite format's placeholder for argument `index`: "{0}", "{1}", ...
inline std::string PlaceholderMark(int64_t index)
{
    return JoinedText({"{", std::to_string(index), "}"});
}

// The text between double quotes, as log lines name what they refused.
inline std::string QuotedText(std::string_view text)
{
    return JoinedText({"\"", text, "\""});
}
} // namespace Game
