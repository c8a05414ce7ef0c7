#pragma once

// Fills a numbered slot ("{0}", "{1}", ...) of a text-table text: the first occurrence is replaced.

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
} // namespace Game
