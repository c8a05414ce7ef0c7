#pragma once

// The one rule for the names of saves, typed or coming from the cloud store: letters and digits of any
// script, spaces, '-' and '_', then what a slot's file name may be, then a path that stays inside the
// save folder. A typed name is cleaned to it as it is typed; a name from elsewhere is refused whole.

#include <string>

namespace Game::SaveNameRule
{
// Letters and digits of any script, space, '-' and '_'.
bool IsAllowedCharacter(char32_t character);
// The text with the two removed parts taken out, then every other character than the allowed ones, cut
// to what a slot's name may hold, before a character, never inside one.
std::string Clean(const std::string& text);
// Empty when a save in `folder` may carry the name; otherwise why not, in words for the player and the log.
std::string Problem(const std::string& name, const std::string& folder);
} // namespace Game::SaveNameRule
