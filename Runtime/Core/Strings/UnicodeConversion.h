#pragma once

// UTF-8 <-> UTF-16 conversion. Dependency-free (std headers only): the script runtime stand-in
// below the engine links it too, so every string that crosses into game code goes through here.
//
// Malformed input never makes a converter read or write outside the ranges it is given.
// UTF-8 to UTF-16 (strict and lenient alike, since the legality test already refuses them):
//   overlong forms, encoded surrogates, values above U+10FFFF, lead bytes C0, C1 and F5..FF and
//   stray or missing continuation bytes stop with ConversionSourceIllegal; a sequence cut by the
//   end of the source stops with ConversionSourceExhausted.
// UTF-16 to UTF-8: an unpaired high surrogate or a lone low surrogate stops with
//   ConversionSourceIllegal when strict and is written as its own three-byte value when lenient.
// Either way, the cursors are left on the first unit of the sequence that stopped the conversion.

#include <cstddef>
#include <cstdint>

enum ConversionResult : int
{
    ConversionOK = 0,
    ConversionSourceExhausted = 1, // the source ends inside a multi-byte sequence
    ConversionTargetExhausted = 2, // the target has no room for the next sequence
    ConversionSourceIllegal = 3,
};

// Converts [*sourceStart, sourceEnd) into [*targetStart, targetEnd); both cursors end after the
// last sequence converted.
[[nodiscard]] ConversionResult ConvertUTF8toUTF16(const uint8_t** sourceStart, const uint8_t* sourceEnd,
                                                  char16_t** targetStart, char16_t* targetEnd, bool lenient);
[[nodiscard]] ConversionResult ConvertUTF16toUTF8(const char16_t** sourceStart, const char16_t* sourceEnd,
                                                  uint8_t** targetStart, uint8_t* targetEnd, bool lenient);

// Whole-buffer forms. `target` holds at least `byteLength` units (no sequence gives more units
// than it has bytes); a NUL byte converts like any other character. Lenient; false with
// `unitCount` 0 when the text is illegal or truncated.
[[nodiscard]] bool UTF8ToUTF16(const char* utf8, size_t byteLength, char16_t* target, size_t& unitCount);

// `target` holds at least 3 bytes per unit (a pair of units gives 4 bytes); no terminator is
// written. Lenient, so lone surrogates convert; false with `byteCount` 0 only when illegal.
[[nodiscard]] bool UTF16ToUTF8(const char16_t* units, size_t unitCount, char* target, size_t& byteCount);
