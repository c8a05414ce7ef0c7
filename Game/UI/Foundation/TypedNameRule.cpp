/*
 * Filters a typed name in one pass over its UTF-8 bytes. Each step decodes one character with its
 * byte length, then skips it, keeps it whole or ends the result. The managed overload converts the
 * text and runs the same pass.
 */
#include "Game/UI/Foundation/TypedNameRule.h"

#include <locale.h>
#include <wctype.h>

#include "Game/Data/Saves/SaveGameManager.h"
#include "Game/UI/Foundation/NameCharacters.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game::TypedNameRule
{
namespace
{
bool IsControl(char32_t character)
{
    return character < 0x20 || (character >= 0x7F && character <= 0x9F) || character == 0x2028 || character == 0x2029;
}
} // namespace

bool IsLetter(char32_t character)
{
    // ASCII needs no locale. Without a locale no other character counts as a letter.
    if (character < 0x80)
        return (character >= U'a' && character <= U'z') || (character >= U'A' && character <= U'Z');
    const locale_t locale = NameCharacters::Locale();
    return locale != static_cast<locale_t>(nullptr) && ::iswalpha_l(static_cast<wint_t>(character), locale) != 0;
}

std::string Clean(const std::string& text)
{
    std::string kept;
    for (size_t at = 0, length = 0; at < text.size(); at += length)
    {
        const char32_t character = NameCharacters::Next(text, at, length);
        // The letter rule holds only until something is kept: "3B2" becomes "B2".
        if (IsControl(character) || (kept.empty() && !IsLetter(character)))
            continue;
        // Stops instead of skipping, so a shorter character further on cannot slip in behind the
        // cut.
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
