#pragma once

#include <cstddef>

#include "Runtime/Core/Containers/EngineString.h"

// Path texts always use '/' as separator. These functions only work on the text; none of
// them touches the disk.

// Joins with exactly one '/' at the seam; only the seam is looked at.
EngineString AppendPathName(const EngineString& a, const EngineString& b);
// path + "." + extension; path when extension is empty.
EngineString AppendPathNameExtension(const EngineString& path, const EngineString& extension);
// What follows the last '.' of the last component; empty when that component has none.
EngineString GetPathNameExtension(const EngineString& path);
// The path without the extension of its last component.
EngineString DeletePathNameExtension(const EngineString& path);
// What follows the last '/'; the whole path when it has none.
EngineString GetLastPathNameComponent(const EngineString& path);
// The parent path; "/" for a component right under the root, empty when there is no parent.
EngineString DeleteLastPathNameComponent(const EngineString& path);
// As DeleteLastPathNameComponent, any character of `separators` counting as separator.
EngineString DeleteLastPathNameComponentWithSeparators(const EngineString& path, const char* separators);
// What follows the first '/'; empty when the path has none.
EngineString DeleteFirstPathNameComponent(const EngineString& path);
// Drops a single leading '/' that is followed by at least one character other than '/'.
EngineString DeleteLeadingSeparator(const EngineString& path);
// Turns every '\\' of the C string into '/'; returns the position of its terminator.
char* ConvertBackslashesInPlace(char* path);
// Skips `prefix` (at the start when anchored, else at its first occurrence), then any '/'.
// Where the prefix is not found, only the '/' at the start are skipped.
const char* SkipPathPrefix(const char* path, const char* prefix, size_t prefixLength, bool anchored);
// Replaces the first oldPrefix.size() characters of the path by newPrefix, '\\' read as '/'.
EngineString ReplacePathPrefix(const EngineString& path, const EngineString& oldPrefix, const EngineString& newPrefix);
