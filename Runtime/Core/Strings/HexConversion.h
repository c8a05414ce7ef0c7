#pragma once

#include <cstddef>
#include <string_view>

#include "Runtime/Core/Containers/EngineString.h"

// The value of one hexadecimal digit (either case), -1 for any other character.
int HexDigitValue(char c);

// Two lower-case digits per byte, high nibble first; writes 2 * count characters and no
// terminator.
void BytesToHex(const void* bytes, size_t count, char* out);
EngineString BytesToHexString(const void* bytes, size_t count);

// Reads 2 * byteCount hexadecimal digits (either case), two per byte, high nibble first.
// Fails when the text ends early or holds a character that is not a hexadecimal digit;
// the bytes before the failing pair are written by then, the rest of `out` is untouched.
[[nodiscard]] bool HexStringToBytes(std::string_view text, size_t byteCount, void* out);
