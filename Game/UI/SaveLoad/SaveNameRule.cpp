#include "Game/UI/SaveLoad/SaveNameRule.h"

#include <locale.h>
#include <wctype.h>

#include <filesystem>

#include "Game/Data/Keys.h"
#include "Game/Data/Saves/SaveGameManager.h"
#include "Game/UI/Foundation/NameCharacters.h"

namespace Game::SaveNameRule
{
namespace
{
// As many links as the system follows in one path before it gives up.
constexpr int kMaximumLinkHops = 40;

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
    const locale_t locale = NameCharacters::Locale();
    return locale != static_cast<locale_t>(nullptr) && ::iswalnum_l(static_cast<wint_t>(character), locale) != 0;
}

std::string Clean(const std::string& text)
{
    const std::string name = SaveNameWithoutRemovedParts(text);
    std::string kept;
    for (size_t at = 0, length = 0; at < name.size(); at += length)
    {
        const char32_t character = NameCharacters::Next(name, at, length);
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
        if (!IsAllowedCharacter(NameCharacters::Next(name, at, length)))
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
