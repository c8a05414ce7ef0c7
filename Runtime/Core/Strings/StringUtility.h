#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "Runtime/Core/Containers/EngineString.h"

using EngineStringVector = std::vector<EngineString, stl_allocator<EngineString>>;

// ASCII comparisons: only 'A' to 'Z' are folded (to lower case). Each compares bytes as
// unsigned values up to the end of `a` and returns the difference of the first differing
// pair, 0 when equal.
int StrCmp(const char* a, const char* b);
int StrICmp(const char* a, const char* b);
// As StrICmp over at most `count` bytes.
int StrNICmp(const char* a, const char* b, size_t count);

// Prefix tests on bytes; an empty prefix matches every text. The second folds only the
// ASCII letters 'A' to 'Z' to lower case.
bool BeginsWith(std::string_view text, std::string_view prefix);
bool BeginsWithIgnoreCase(std::string_view text, std::string_view prefix);

bool EndsWith(const char* text, size_t textLength, const char* suffix, size_t suffixLength);
bool EndsWithCaseInsensitive(const char* text, size_t textLength, const char* suffix, size_t suffixLength);

EngineString ConcatCStrings(const char* a, const char* b);
EngineString AppendCString(const EngineString& text, const char* tail);
// `a`, then the separator only when both `a` and `b` are non-empty, then `b`.
EngineString JoinWithSeparator(std::string_view a, std::string_view separator, std::string_view b);

// Cuts every leading and trailing character that is in `characters`.
EngineString Trim(std::string_view text, std::string_view characters);

// Appends to `out` the non-empty pieces of `text` between separators. With maxCount > 0 at
// most maxCount pieces are appended and the last one holds the rest of the text, separators
// included; maxCount <= 0 means no limit.
void SplitString(std::string_view text, char separator, EngineStringVector& out, int maxCount = 0);
// Every non-empty run of characters between separators.
EngineStringVector SplitByCharacter(const char* text, size_t length, char separator);
