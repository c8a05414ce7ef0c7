#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/EngineString.h"

class FileSystemEntry;

// How a file is opened: read "rb", write "wb", read-write "r+b" (created when missing),
// append "ab".
enum FilePermission : int32_t
{
    kReadPermission = 0,
    kWritePermission = 1,
    kReadWritePermission = 2,
    kAppendPermission = 3,
};

// Lock modes, the values of the platform's flock. Locking never blocks.
enum FileLockMode : int32_t
{
    kFileLockShared = 1,
    kFileLockExclusive = 2,
    kFileLockUnlock = 8,
};

// Attribute bits of SetFileFlags.
enum FileAttributeFlags : uint32_t
{
    kFileFlagReadOnly = 1u << 0,
};

// Serves the paths of one kind of storage. The open file of an entry lives in the entry
// (FileSystemEntry::GetOpenFile) and belongs to the handler that opened it.
class FileSystemHandler
{
public:
    virtual ~FileSystemHandler() = default;

    // `currentDirectory` is the file system's current directory (empty when unset).
    virtual EngineString ToAbsolute(const char* path, const char* currentDirectory) const = 0;

    virtual bool Open(FileSystemEntry& entry, FilePermission mode, uint32_t flags) = 0;
    // True when nothing was open.
    virtual bool Close(FileSystemEntry& entry) = 0;
    // Reads at the open file's own position; fewer bytes than asked only at the end.
    virtual bool Read(FileSystemEntry& entry, uint64_t size, void* buffer, uint64_t* bytesRead) = 0;
    virtual bool ReadAt(FileSystemEntry& entry, uint64_t position, uint64_t size, void* buffer,
                        uint64_t* bytesRead) = 0;
    virtual bool Write(FileSystemEntry& entry, uint64_t size, const void* buffer, uint64_t* bytesWritten) = 0;

    // 0 when the file does not exist.
    virtual uint64_t Size(const FileSystemEntry& entry) = 0;
    // `mask` selects the FileAttributeFlags to change, `flags` gives their values.
    virtual bool SetFlags(const FileSystemEntry& entry, uint32_t mask, uint32_t flags) = 0;
    virtual bool Exists(const FileSystemEntry& entry) = 0;
    // For a folder: whether any file inside is locked by someone else.
    virtual bool IsLocked(const FileSystemEntry& entry) = 0;
    // Opens the file for the lock when it is not open; unlocking closes it.
    virtual bool Lock(FileSystemEntry& entry, FileLockMode mode) = 0;

    // The entry goes away: whatever it holds open is closed.
    virtual void Release(FileSystemEntry& entry) = 0;
};
