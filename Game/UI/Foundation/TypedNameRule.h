#pragma once

// The one rule for names the player types for a nation or a bloc: no control characters anywhere, a
// letter of any script first (every leading character that is not one goes, so a pasted "  3 Union"
// keeps "Union"), and at most as many bytes as a save slot's name, cut before a character, never inside
// one. The fields apply it as the text changes; a name is data, so it reaches labels only as an argument.

#include <string>

namespace scriptrt
{
class String;
}

namespace Game::TypedNameRule
{
// Whether the character is a letter by the C library's classification of every script.
bool IsLetter(char32_t character);
std::string Clean(const std::string& text);
// The same over a managed text (null reads as empty); a new text only when cleaning changed it.
scriptrt::String* Clean(scriptrt::String* text);
} // namespace Game::TypedNameRule
