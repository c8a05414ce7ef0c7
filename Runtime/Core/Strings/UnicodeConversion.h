#pragma once

#include <cstddef>

// Converts `byteLength` bytes of UTF-8 (a NUL byte converts like any other character) into
// UTF-16 code units. `output` must hold at least `byteLength` units: no sequence yields more
// units than it has bytes. Overlong forms, surrogate code points, values above U+10FFFF,
// stray continuation bytes and truncated sequences fail the conversion; `unitCount` then
// holds the units of the valid prefix.
[[nodiscard]] bool ConvertUTF8ToUTF16(const char* utf8, size_t byteLength, char16_t* output, size_t& unitCount);
