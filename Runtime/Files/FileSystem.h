#pragma once

#include <cstddef>
#include <vector>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/StlAllocator.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/ReadWriteLock.h"
#include "Runtime/Files/FileSystemHandler.h"
#include "Runtime/Files/LocalFileSystemHandler.h"

class ArchiveFileSystem;
class HandlerChain;
class LocalFileSystemiPhone;
class MemoryFileSystem;

// The file-system front: finds the handler that serves a path, from the last mounted handler
// to the first and then the root handler. Created by the init table (Files unit) and reached
// through GetFileSystem. Any thread may use it; the lock covers only the walk over the
// mounted handlers, the chosen handler's operation runs unlocked.
class FileSystem
{
public:
    // The current directory buffer, terminator included.
    static constexpr size_t kCurrentDirectoryCapacity = kFileSystemPathCapacity;

    FileSystem();
    ~FileSystem();
    FileSystem(const FileSystem&) = delete;
    FileSystem& operator=(const FileSystem&) = delete;

    // Never fails: the root handler when no mounted handler claims the path.
    FileSystemHandler& FindHandler(const char* path);
    // False for null or a handler already mounted. Mounted handlers are not owned.
    [[nodiscard]] bool Mount(FileSystemHandler* handler);
    // False when the handler was not mounted.
    bool Unmount(FileSystemHandler* handler);

    // Unchanged when a mounted handler calls the path absolute; else the local handler's
    // completion (never the root chain's).
    EngineString ToAbsolute(const char* path);
    bool IsAbsolute(const char* path);

    [[nodiscard]] bool Delete(const char* path, bool recursive);
    [[nodiscard]] bool Enumerate(const char* path, FileEntryInfoArray& results, bool recursive, uint32_t filter);

    // The process's current directory, which the local handler completes relative paths
    // with. Setting returns the previous one; a path that does not fit the buffer is refused
    // with an error and the current directory stays.
    static EngineString SetCurrentDirectory(const char* path);
    static EngineString GetCurrentDirectory();

    // Counts the users of the in-memory handler ("mem:"), which is mounted while any exist.
    // Its files survive unmounting.
    MemoryFileSystem* RetainMemoryFileSystem();
    void ReleaseMemoryFileSystem();

    // Mounts a packed player data file under the data folder: paths no mounted handler claims
    // are then offered to the archive before the local folder. Does nothing when the file is
    // missing or an archive is mounted already.
    void MountPlayerDataArchive(const char* dataFolder, const char* archivePath);
    // Null until a player data archive is mounted.
    ArchiveFileSystem* GetPlayerDataArchive() { return m_ArchiveHandler; }

    // Folders the build keeps resources under, as data-folder-relative names; a name registered twice is
    // kept once. Main thread.
    void RegisterResourcePath(const EngineString& path);
    using ResourcePaths = std::vector<EngineString, stl_allocator<EngineString, kMemFile>>;
    const ResourcePaths& GetResourcePaths() const { return m_ResourcePaths; }

    LocalFileSystemHandler& GetLocalFileSystem();
    EngineString GetApplicationContentsPath();
    EngineString GetLastErrorText();
    [[nodiscard]] bool GetAvailableDiskSpace(const char* path, uint64_t& bytes);

private:
    FileSystemHandler* m_RootHandler;                    // the local handler
    LocalFileSystemiPhone* m_LocalHandler;               // owned
    MemoryFileSystem* m_MemoryFileSystem;                // owned
    ArchiveFileSystem* m_ArchiveHandler = nullptr;       // owned; the player data archive
    HandlerChain* m_RootChain = nullptr;                 // owned; local and archive handlers
    dynamic_array<FileSystemHandler*> m_MountedHandlers; // asked last to first
    ReadWriteLock m_Lock;                                // over m_MountedHandlers
    Mutex m_MemoryFileSystemMutex;                       // taken before m_Lock, never after
    int32_t m_MemoryFileSystemUsers = 0;
    ResourcePaths m_ResourcePaths;
};

FileSystem& GetFileSystem();
