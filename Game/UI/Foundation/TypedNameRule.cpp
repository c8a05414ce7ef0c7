#include "Game/UI/Foundation/TypedNameRule.h"

#include <locale.h>
#include <wctype.h>

#include "Game/Data/Saves/SaveGameManager.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game::TypedNameRule
{
namespace
{
locale_t TypedNameLocale()
{
    static const locale_t locale = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return locale;
}

// The next character of UTF-8 text and its length; a malformed byte reads as one U+FFFD (the runtime's
// strings never hold one, as they come from UTF-16).
char32_t TypedNameNext(const std::string& text, size_t at, size_t& length)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || at + length > text.size())
    {
        length = 1;
        return 0xFFFD;
    }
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
    return value;
}

bool IsControl(char32_t character)
{
    return character < 0x20 || (character >= 0x7F && character <= 0x9F) || character == 0x2028 || character == 0x2029;
}
} // namespace

bool IsLetter(char32_t character)
{
    if (character < 0x80)
        return (character >= U'a' && character <= U'z') || (character >= U'A' && character <= U'Z');
    const locale_t locale = TypedNameLocale();
    return locale != static_cast<locale_t>(nullptr) && ::iswalpha_l(static_cast<wint_t>(character), locale) != 0;
}

std::string Clean(const std::string& text)
{
    std::string kept;
    for (size_t at = 0, length = 0; at < text.size(); at += length)
    {
        const char32_t character = TypedNameNext(text, at, length);
        if (IsControl(character) || (kept.empty() && !IsLetter(character)))
            continue;
        if (kept.size() + length > SaveGameManager::kMaximumNameBytes)
            break;
        kept.append(text, at, length);
    }
    return kept;
}

scriptrt::String* Clean(scriptrt::String* text)
{
    const std::string typed = scriptrt::StringToUTF8(text);
    const std::string cleaned = Clean(typed);
    if (text != nullptr && cleaned == typed)
        return text;
    return scriptrt::StringNewLen(cleaned.data(), cleaned.size());
}
} // namespace Game::TypedNameRule
