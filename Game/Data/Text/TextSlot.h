#pragma once

// Fills a numbered slot ("{0}", "{1}", ...) of a text-table text: the first occurrence, or every one.

#include <string>

namespace Game
{
inline std::string FillTextSlot(std::string text, const char* slot, const std::string& with)
{
    const size_t at = text.find(slot);
    if (at != std::string::npos)
        text.replace(at, std::char_traits<char>::length(slot), with);
    return text;
}

inline std::string FillEveryTextSlot(std::string text, const char* slot, const std::string& with)
{
    const size_t length = std::char_traits<char>::length(slot);
    for (size_t at = text.find(slot); at != std::string::npos; at = text.find(slot, at + with.size()))
        text.replace(at, length, with);
    return text;
}
} // namespace Game
