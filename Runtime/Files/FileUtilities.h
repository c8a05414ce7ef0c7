#pragma once

#include <cstdint>
#include <string>

#include "Runtime/Core/Containers/EngineString.h"

// One-call file operations through the file system; relative paths are taken from the
// file system's current directory.

// Asks the path's handler to change the FileFlags selected by `mask` to the values in `flags`.
// A path holding a NUL is refused by every function here.
[[nodiscard]] bool SetFileFlags(const EngineString& path, uint32_t mask, uint32_t flags);
// False for an empty path.
bool IsFileCreated(const EngineString& path);
// The path exists and is not a folder.
bool IsFile(const EngineString& path);
// The path exists and is a folder.
bool IsDirectoryCreated(const EngineString& path);
// An existing path answers whether it is not a folder; otherwise an empty file is made.
[[nodiscard]] bool EnsureFileExists(const EngineString& path);
// The handler's answer to deleting the path (its contents too when recursive); false when it does not exist.
bool DeletePathIfExists(const EngineString& path, bool recursive);
// Deletes the file, or the folder with everything in it.
bool DeleteFileOrDirectory(const EngineString& path);
// The file's length through its handler; 0 without one.
uint64_t GetFileLength(const EngineString& path);
// An existing path answers whether it is a folder (an existing file gives false, silently). Otherwise the
// folder is made; a failure prints "CreateDirectory '<absolute path>' failed: <reason> (current dir: <dir>)".
bool CreateDirectory(const EngineString& path);
// For a folder: whether any file in it is locked by someone else.
bool IsFileLockedAtPath(const EngineString& path);
// The whole file as text; on any failure (no file, a short read, a file too large for a text) the text
// is left empty and the answer is false. An empty file reads as success.
bool ReadStringFromFile(std::string& text, const EngineString& path);
// True only when all `length` bytes at `position` were read.
[[nodiscard]] bool ReadFromFile(const EngineString& path, void* buffer, uint64_t position, uint64_t length);
// Creates or truncates the file and writes the bytes; false when it cannot be opened or a write or the close
// fails.
[[nodiscard]] bool WriteBytesToFile(const void* bytes, uint64_t length, const EngineString& path);
// The SHA-1 digest of the file's bytes as 40 lowercase hexadecimal digits, read and hashed a chunk at a
// time so that a file of any size costs one chunk of memory. False, with the digest untouched, when the
// file cannot be opened or a read fails.
[[nodiscard]] bool ComputeFileSHA1HexDigest(const EngineString& path, std::string& digest);
// The engine start-up sets the data folder, the shutdown the empty text.
void SetCurrentDirectory(const EngineString& path);
// Creates a folder named `base` followed by a new UUID's text and returns its path; a name that
// exists already is reported and another UUID tried, up to `attempts`. Empty text when all fail.
EngineString CreateUniqueTemporaryCacheFolder(const EngineString& base, int attempts);
// Creates the folder and its missing parents; true when it exists as a folder afterwards.
[[nodiscard]] bool CreateDirectoryRecursive(const EngineString& path);
