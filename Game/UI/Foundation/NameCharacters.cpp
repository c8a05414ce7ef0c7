/*
 * Decodes UTF-8 one character at a time and supplies the locale for classifying the results.
 */
#include "Game/UI/Foundation/NameCharacters.h"

namespace Game::NameCharacters
{
locale_t Locale()
{
    static const locale_t locale = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return locale;
}

char32_t Next(const std::string& text, size_t at, size_t& length)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || at + length > text.size())
    {
        length = 1;
        return 0xFFFD;
    }
    // The mask strips the lead's length bits: C3 A9 gives 0x03, then 0x03 << 6 | 0x29 = 0xE9.
    char32_t value = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i)
    {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0u) != 0x80u)
        {
            length = 1;
            return 0xFFFD;
        }
        value = (value << 6) | (next & 0x3Fu);
    }
    // Smallest value allowed per length: C1 81 decodes to 0x41, below 0x80, and is refused.
    // Failures report length 1, so reading resumes at the next byte.
    static constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (lead >= 0xF8 || value < kShortest[length] || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF)
    {
        length = 1;
        return 0xFFFD;
    }
    return value;
}
} // namespace Game::NameCharacters
