#pragma once

#include <cstdint>

// A 32-bit hash of a zero-terminated text for quick name comparisons (input axis names): FNV-1a over
// the bytes taken as signed values, then a final mix. Bytes from 128 up count as negative, so the value
// is the same on every platform whatever the signedness of char.
uint32_t HashString32(const char* text);
