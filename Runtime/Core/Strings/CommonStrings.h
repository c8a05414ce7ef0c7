#pragma once

#include <cstddef>
#include <cstdint>

// The engine's fixed list of frequent type and field names: NUL-terminated texts back to back, the
// last one empty. Type trees refer into it by offset, so offsets are part of the stored formats.
constexpr size_t kCommonStringBufferSize = 1052;
constexpr size_t kCommonStringCount = 101;
// Offset of the empty text, the last entry.
constexpr uint32_t kCommonEmptyStringOffset = 1051;

const char* GetCommonStringBuffer();
