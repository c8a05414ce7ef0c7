#pragma once

// The fixed texts and characters of the input field's editing. Every position counts UTF-16 units.
//
// `Name` validation tells letters and their case apart with the runtime's per-unit case mappings
// (scriptrt::CharToUpperInvariant and scriptrt::CharToLowerInvariant): a unit is lower case when its
// upper-case mapping differs from it, upper case when its lower-case mapping does, and a letter when it
// is either. Letters without case (most scripts without capitals) therefore count as no letter there.

#include <cstdint>
#include <string>
#include <string_view>

#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine::UI::InputFieldCharacters
{
// A text's units and length, none read as empty.
inline std::u16string_view Units(const scriptrt::String* text)
{
    return text != nullptr ? std::u16string_view(text->Chars(), static_cast<size_t>(text->Length()))
                           : std::u16string_view();
}
inline int32_t Length(const scriptrt::String* text)
{
    return text != nullptr ? text->Length() : 0;
}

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

// A surrogate pair is one character in two units. A cut at the character limit keeps a pair whole, and
// the label shows a unit left alone by a unit-wise edit (the caret may stand inside a pair) as U+FFFD:
// the text generator draws nothing at all of a text that holds one.
inline bool IsHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}
inline bool IsLowSurrogate(char16_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}
// How many of the text's first `limit` units to keep: one less where the cut would split a pair.
inline size_t CutLength(std::u16string_view text, size_t limit)
{
    if (limit >= text.size())
        return text.size();
    return limit > 0 && IsHighSurrogate(text[limit - 1]) && IsLowSurrogate(text[limit]) ? limit - 1 : limit;
}
// Every surrogate outside a pair becomes U+FFFD; the length stays, so positions still match.
inline void ReplaceLoneSurrogates(std::u16string& text)
{
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]))
            ++i;
        else if (IsHighSurrogate(text[i]) || IsLowSurrogate(text[i]))
            text[i] = 0xFFFD;
    }
}
} // namespace VantoEngine::UI::InputFieldCharacters
