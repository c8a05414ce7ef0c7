#pragma once

#include <cstdint>

class FileSystemEntry;

// Options of CopyEntry.
enum CopyEntryOptions : uint32_t
{
    // Delete the destination (recursively) before copying.
    kCopyEntryReplace = 1,
    // Passed by the roll-back of a folder move.
    kCopyEntryRollBack = 4,
};

// Move options whose two low bits are exactly this keep an existing destination as a backup
// ("<destination>.bak") while the move runs.
inline constexpr uint32_t kMoveEntryKeepBackup = 2;

// Copies a file or a folder with everything below it, also between entries served by
// different handlers (through two accessors, at most 64 KB per step).
[[nodiscard]] bool CopyEntry(FileSystemEntry& source, FileSystemEntry& destination, uint32_t options);
// Renames within one handler; otherwise, or when the handler cannot move in place, copies and
// deletes the source, rolling back when that fails halfway. Failures that leave data in two
// places are reported, never retried.
[[nodiscard]] bool MoveEntry(FileSystemEntry& source, FileSystemEntry& destination, uint32_t options);
// The copy-and-delete step of MoveEntry.
[[nodiscard]] bool MoveEntryByCopy(FileSystemEntry& source, FileSystemEntry& destination, uint32_t options);
