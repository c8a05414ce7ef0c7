#pragma once

#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Files/LocalFileSystemHandler.h"

// The local handler on the POSIX file interface. An entry's open file is a buffered stream;
// paths are used as given, relative ones against the process's working directory, except
// where ToAbsolute completes them. No lock: each stream belongs to its entry's thread.
class LocalFileSystemPosix : public LocalFileSystemHandler
{
public:
    LocalFileSystemPosix() = default;

    bool Open(FileSystemEntry& entry, FileMode mode) override;
    bool ReadAt(FileSystemEntry& entry, uint64_t position, uint64_t size, void* buffer, uint64_t* bytesRead) override;
    bool Read(FileSystemEntry& entry, uint64_t size, void* buffer, uint64_t* bytesRead) override;
    bool WriteAt(FileSystemEntry& entry, uint64_t position, uint64_t size, const void* data,
                 uint64_t* bytesWritten) override;
    bool Write(FileSystemEntry& entry, uint64_t size, const void* data, uint64_t* bytesWritten) override;
    bool Close(FileSystemEntry& entry) override;
    bool Seek(FileSystemEntry& entry, int64_t offset, int32_t origin) override;
    uint64_t GetPosition(FileSystemEntry& entry) override;
    bool SetLength(FileSystemEntry& entry, uint64_t length) override;
    uint64_t GetSize(FileSystemEntry& entry) override;

    bool CanHandle(const char* path) override;
    // "~" is the home folder; other relative paths join the current directory (the process's
    // working directory while none is set). The empty path stays empty.
    EngineString ToAbsolute(const char* path) override;
    bool IsAbsolute(const char* path) override;
    void AttachEntry(FileSystemEntry& entry) override;
    void DetachEntry(FileSystemEntry& entry) override;
    const char* GetName() const override;
    bool GetParent(const char* path, EngineString& parent) override;
    const char* GetLastPathComponent(const char* path) override;
    bool IsDirectory(FileSystemEntry& entry) override;
    bool IsReadOnly(FileSystemEntry& entry) override;
    bool IsSymbolicLink(FileSystemEntry& entry) override;
    DateTime GetLastModified(FileSystemEntry& entry) override;
    bool IsLocked(FileSystemEntry& entry) override;
    bool SetFileFlags(FileSystemEntry& entry, uint32_t mask, uint32_t flags) override;
    bool CreateAsFile(FileSystemEntry& entry) override;
    bool CreateAsDirectory(FileSystemEntry& entry) override;
    bool Delete(FileSystemEntry& entry, bool recursive) override;
    bool ResolveRealPath(FileSystemEntry& entry, FileSystemEntry& result) override;
    bool Lock(FileSystemEntry& entry, FileLockMode mode) override;
    bool CopyFile(FileSystemEntry& source, FileSystemEntry& destination) override;
    bool Move(FileSystemEntry& source, FileSystemEntry& destination) override;
    bool ReservedC(FileSystemEntry& entry, bool flag) override;
    bool Enumerate(FileSystemEntry& entry, FileEntryInfoArray& results, bool recursive, uint32_t filter) override;
    bool Touch(FileSystemEntry& entry) override;
    bool Exists(FileSystemEntry& entry) override;

    EngineString GetApplicationPath() override;
    EngineString GetApplicationContentsPath() override;
    EngineString GetManagedFolderPath() override;
    EngineString GetDataFolderPath() override;
    EngineString GetTemporaryCachePath() override;
    EngineString GetUserLibraryPath() override;
    // "$HOME/.config/vanto3d", created (0700) when missing; empty without HOME.
    EngineString GetUserConfigFolderPath() override;
    EngineString GetLastErrorText() override;
    uint64_t ReservedE() override;
    bool GetAvailableDiskSpace(const char* path, uint64_t& bytes) override;

private:
    EngineString GetHomeFolder();

    Mutex m_HomeFolderMutex;
    EngineString m_HomeFolder; // looked up once
    bool m_HomeFolderLookedUp = false;
};
