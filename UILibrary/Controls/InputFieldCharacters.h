#pragma once

// The fixed texts and characters of the input field's editing. Every position counts UTF-16 units.
//
// `Name` validation tells letters and their case apart with the runtime's per-unit case mappings
// (scriptrt::CharToUpperInvariant and scriptrt::CharToLowerInvariant): a unit is lower case when its
// upper-case mapping differs from it, upper case when its lower-case mapping does, and a letter when it
// is either. Letters without case (most scripts without capitals) therefore count as no letter there.

#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine::UI::InputFieldCharacters
{
// Removed from a single-line field's assigned text, the first text and then the second.
inline constexpr char16_t kFirstLineBreak[] = u"\n";
inline constexpr char16_t kSecondLineBreak[] = u"\r";
// A decimal field takes one of these at most.
inline constexpr char16_t kDecimalPoint[] = u".";
// A name takes one apostrophe at most.
inline constexpr char16_t kApostrophe[] = u"'";
// Accepted anywhere in an e-mail address besides letters, digits, one "@" and single dots.
inline constexpr char16_t kEmailSpecialCharacters[] = u"!#$%&'*+/=?^_`{|}~-";
// The GUI command that selects the whole text.
inline constexpr char kSelectAllCommand[] = "SelectAll";
// Word boundaries of the word-wise caret moves.
inline constexpr char16_t kSeparators[] = {u' ', u'.', u',', u'\t', u'\r', u'\n'};

inline bool IsLowerCase(char16_t c)
{
    return scriptrt::CharToUpperInvariant(c) != c;
}
inline bool IsUpperCase(char16_t c)
{
    return scriptrt::CharToLowerInvariant(c) != c;
}
inline bool IsLetter(char16_t c)
{
    return IsLowerCase(c) || IsUpperCase(c);
}
} // namespace VantoEngine::UI::InputFieldCharacters
