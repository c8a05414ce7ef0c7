#pragma once

#include "Runtime/Files/FileSystemHandler.h"

// Serves the paths of the local disk; an entry's open file is a POSIX file descriptor.
class LocalFileSystemHandler final : public FileSystemHandler
{
public:
    EngineString ToAbsolute(const char* path, const char* currentDirectory) const override;

    bool Open(FileSystemEntry& entry, FilePermission mode, uint32_t flags) override;
    bool Close(FileSystemEntry& entry) override;
    bool Read(FileSystemEntry& entry, uint64_t size, void* buffer, uint64_t* bytesRead) override;
    bool ReadAt(FileSystemEntry& entry, uint64_t position, uint64_t size, void* buffer, uint64_t* bytesRead) override;
    bool Write(FileSystemEntry& entry, uint64_t size, const void* buffer, uint64_t* bytesWritten) override;

    uint64_t Size(const FileSystemEntry& entry) override;
    bool SetFlags(const FileSystemEntry& entry, uint32_t mask, uint32_t flags) override;
    bool Exists(const FileSystemEntry& entry) override;
    bool IsLocked(const FileSystemEntry& entry) override;
    bool Lock(FileSystemEntry& entry, FileLockMode mode) override;

    void Release(FileSystemEntry& entry) override;
};
