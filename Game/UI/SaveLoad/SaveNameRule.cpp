#include "Game/UI/SaveLoad/SaveNameRule.h"

#include <locale.h>
#include <wctype.h>

#include <filesystem>

#include "Game/Data/Keys.h"
#include "Game/Data/Saves/SaveGameManager.h"

namespace Game::SaveNameRule
{
namespace
{
// As many links as the system follows in one path before it gives up.
constexpr int kMaximumLinkHops = 40;

// The classification of every script, whatever locale the program runs in; none when the C library
// has no UTF-8 locale, and then only ASCII letters and digits pass.
locale_t SaveNameLocale()
{
    static const locale_t locale = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return locale;
}

// The next character of UTF-8 text and its length; a malformed byte reads as one character no rule allows.
char32_t SaveNameNext(const std::string& text, size_t at, size_t& length)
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
    // A longer form of a shorter character, a surrogate half or past the last code point is no character:
    // read as one, an overlong "A" would pass the rule as bytes no other program reads as the name.
    static constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (lead >= 0xF8 || value < kShortest[length] || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF)
    {
        length = 1;
        return 0xFFFD;
    }
    return value;
}

std::string SaveNameWithoutRemovedParts(std::string name)
{
    for (const char* part : Keys::kSaveLoadRemovedNameParts)
    {
        const std::string removed(part);
        for (size_t at = name.find(removed); at != std::string::npos; at = name.find(removed))
            name.erase(at, removed.size());
    }
    return name;
}
} // namespace

bool IsAllowedCharacter(char32_t character)
{
    if (character == U' ' || character == U'-' || character == U'_')
        return true;
    if (character < 0x80)
        return (character >= U'a' && character <= U'z') || (character >= U'A' && character <= U'Z') ||
               (character >= U'0' && character <= U'9');
    const locale_t locale = SaveNameLocale();
    return locale != static_cast<locale_t>(nullptr) && ::iswalnum_l(static_cast<wint_t>(character), locale) != 0;
}

std::string Clean(const std::string& text)
{
    const std::string name = SaveNameWithoutRemovedParts(text);
    std::string kept;
    for (size_t at = 0, length = 0; at < name.size(); at += length)
    {
        const char32_t character = SaveNameNext(name, at, length);
        if (!IsAllowedCharacter(character))
            continue;
        if (kept.size() + length > SaveGameManager::kMaximumNameBytes)
            break;
        kept.append(name, at, length);
    }
    return kept;
}

std::string Problem(const std::string& name, const std::string& folder)
{
    if (name.empty())
        return "it is empty";
    if (name.size() > SaveGameManager::kMaximumNameBytes)
        return "longer than " + std::to_string(SaveGameManager::kMaximumNameBytes) + " bytes";
    if (name.front() == '.')
        return "it begins with a dot";
    for (size_t at = 0, length = 0; at < name.size(); at += length)
        if (!IsAllowedCharacter(SaveNameNext(name, at, length)))
            return "it holds a character other than letters, digits, spaces, '-' and '_'";
    if (!SaveGameManager::IsValidSlotName(name))
        return "it holds a path separator or a null character";
    // Resolved as the file system would, links included: the slot's file must stay in the folder.
    std::error_code code;
    const std::filesystem::path base = std::filesystem::weakly_canonical(folder, code);
    std::filesystem::path file = std::filesystem::path(folder) / (name + SaveGameManager::kExtension);
    // A link to a missing file is followed too: a file made through it would be made at its target. A
    // loop of links is left to the resolution below, which refuses it.
    for (int hop = 0; hop < kMaximumLinkHops; ++hop)
    {
        std::error_code absent;
        if (!std::filesystem::is_symlink(file, absent))
            break;
        const std::filesystem::path target = std::filesystem::read_symlink(file, absent);
        if (absent)
            break;
        file = target.is_absolute() ? target : file.parent_path() / target;
    }
    file = std::filesystem::weakly_canonical(file, code);
    if (code || file.parent_path() != base)
        return "its file would lie outside the save folder";
    return {};
}
} // namespace Game::SaveNameRule
