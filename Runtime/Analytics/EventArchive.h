#pragma once

// The service's archive folder as a whole: which block folders it holds, oldest first, and the cap that
// keeps it small by dropping the oldest blocks.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Containers/EngineString.h"

namespace VantoEngine::Analytics
{
inline constexpr uint64_t kEventArchiveCapacity = 1024 * 1024;

// The block folders (names starting with a digit) in the order of their ids, oldest first.
std::vector<EngineString> ListArchivedBlocks(const EngineString& archiveFolder);
// The bytes of a block folder's files.
uint64_t GetArchivedBlockSize(const EngineString& archiveFolder, const EngineString& folderName);
// Deletes the oldest block folders until the rest fits `capacity`; `keep` (the block being written) is
// never deleted. Answers how many folders went.
size_t TrimEventArchive(const EngineString& archiveFolder, uint64_t capacity, const EngineString& keep);
} // namespace VantoEngine::Analytics
