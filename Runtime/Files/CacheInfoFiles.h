#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Core/Containers/EngineString.h"

// The small text files of the download cache: each cache's and each entry's "__info". Kept here, below the
// caching manager, so that modules that keep entries of their own in a cache folder write the same format.
inline constexpr char kCacheInfoFileName[] = "__info";

// Writes `text` over the file, marked for no backup as soon as it is open.
bool WriteCacheInfoText(const EngineString& path, const EngineString& text);
// The non-empty lines of a small text file; false when it cannot be read or is too large to be an info file.
bool ReadCacheInfoLines(const EngineString& path, std::vector<EngineString>& lines);
// A decimal kept as a signed 32-bit value, as the info files store numbers.
int32_t ParseCacheInfoNumber(const EngineString& text);

// The entry info file "__info" of a folder: -1, the time, the file count, the file names. Returns the bytes
// written, 0 when the file could not be written.
uint32_t WriteCacheEntryInfo(const EngineString& folder, const std::vector<EngineString>& fileNames, int64_t time);
[[nodiscard]] bool ReadCacheEntryInfo(const EngineString& folder, int64_t& time, std::vector<EngineString>* fileNames);
