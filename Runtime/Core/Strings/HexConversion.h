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

// Reads 2 * byteCount characters, two per byte, high nibble first: '0' to '9' give 0 to 9, any
// other character up to 'Z' its code minus 55 and any character above 'Z' its code minus 87 (so
// both cases of 'a' to 'f' give 10 to 15), and the byte is (high << 4) | low. Characters are not
// validated ("0g" gives 0x10). Fails only when the text ends early: the bytes of the complete
// pairs are written by then, the rest of `out` is untouched, and nothing past the text is read.
[[nodiscard]] bool HexStringToBytes(std::string_view text, size_t byteCount, void* out);
