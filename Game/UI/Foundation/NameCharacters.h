#pragma once

// Reading the characters of a typed name (a nation's, a bloc's, a saved game's): one UTF-8 reader and one
// classification locale for every name rule.

#include <locale.h>

#include <cstddef>
#include <string>

namespace Game::NameCharacters
{
// The classification of every script, whatever locale the program runs in; none when the C library has no
// UTF-8 locale, and then only ASCII letters and digits pass the rules.
locale_t Locale();

// The character of `text` at byte `at` and its length in bytes. A malformed byte, a longer form of a shorter
// character, a surrogate half or a value past the last code point reads as one U+FFFD, which no rule allows:
// an overlong "A" would otherwise pass as bytes no other program reads as the name.
char32_t Next(const std::string& text, size_t at, size_t& length);
} // namespace Game::NameCharacters
