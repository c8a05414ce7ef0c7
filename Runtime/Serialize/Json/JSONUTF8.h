#pragma once

#include <cstddef>

#include "Runtime/Core/Containers/dynamic_array.h"

// Appends text to out as valid UTF-8: well-formed sequences are copied, and each maximal ill-formed
// subsequence (a byte that cannot start a sequence, or the longest start of a sequence that breaks
// off) becomes one U+FFFD. Returns the number of bytes appended.
size_t AppendValidUTF8(const char* text, size_t length, dynamic_array<char>& out);
