/*
 * Routes each path to a handler: mounted handlers are asked from the newest to the oldest, then
 * the root handler takes what is left. The root starts as the local handler and becomes a chain of
 * local and archive handlers once a player data archive is mounted. Completing relative paths,
 * disk space and error texts stay with the local handler throughout. The current directory is
 * process-wide text under a lock of its own, apart from the lock over the mounted list.
 */
#include "Runtime/Files/FileSystem.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Init/RuntimeStatic.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Files/Archive/ArchiveFileSystem.h"
#include "Runtime/Files/FileSystemEntry.h"
#include "Runtime/Files/HandlerChain.h"
#include "Runtime/Files/LocalFileSystemiPhone.h"
#include "Runtime/Files/MemoryFileSystem.h"

namespace
{
RuntimeStatic<FileSystem> s_FileSystem("Files", "FileSystem", kRuntimeStaticCreateAtInit, 0, kMemFile);

// One text for the whole process; written at start-up and shutdown, read by any thread.
ReadWriteLock s_CurrentDirectoryLock;
// Static storage starts zeroed, so this reads as an empty string until the first successful set.
char s_CurrentDirectory[FileSystem::kCurrentDirectoryCapacity];
} // namespace

FileSystem::FileSystem() : m_MountedHandlers(kMemFile)
{
    m_LocalHandler = VANTO_NEW(LocalFileSystemiPhone, kMemFile)();
    m_RootHandler = m_LocalHandler;
    // Created here but not mounted; RetainMemoryFileSystem mounts it for its first user.
    m_MemoryFileSystem = VANTO_NEW(MemoryFileSystem, kMemFile)("mem:/");
}

FileSystem::~FileSystem()
{
    // The chain was given pointers to the archive and local handlers, so it goes before them.
    if (m_RootChain != nullptr)
        VantoDelete(m_RootChain, kMemFile);
    if (m_ArchiveHandler != nullptr)
        VantoDelete(m_ArchiveHandler, kMemFile);
    VantoDelete(m_MemoryFileSystem, kMemFile);
    VantoDelete(m_LocalHandler, kMemFile);
}

// The reference is used after the lock is released, so a handler must outlive the operations and
// entries that use it, not just its time in the list.
FileSystemHandler& FileSystem::FindHandler(const char* path)
{
    ReadWriteLock::AutoReadLock lock(m_Lock);
    // Counts down with an unsigned index: three handlers are visited as 2, 1, 0, and an empty list
    // ends the loop at once.
    for (size_t i = m_MountedHandlers.size(); i-- > 0;)
    {
        if (m_MountedHandlers[i]->CanHandle(path))
            return *m_MountedHandlers[i];
    }
    // Read under the lock: mounting the player data archive replaces it.
    return *m_RootHandler;
}

bool FileSystem::Mount(FileSystemHandler* handler)
{
    if (handler == nullptr)
        return false;
    ReadWriteLock::AutoWriteLock lock(m_Lock);
    // Searched under the same write lock as the insertion, so two threads cannot both add one
    // handler, and a single Unmount is enough to remove it.
    if (std::find(m_MountedHandlers.begin(), m_MountedHandlers.end(), handler) != m_MountedHandlers.end())
        return false;
    m_MountedHandlers.push_back(handler);
    return true;
}

bool FileSystem::Unmount(FileSystemHandler* handler)
{
    ReadWriteLock::AutoWriteLock lock(m_Lock);
    FileSystemHandler** found = std::find(m_MountedHandlers.begin(), m_MountedHandlers.end(), handler);
    if (found == m_MountedHandlers.end())
        return false;
    // Removes the pointer only; the handler still belongs to whoever mounted it.
    m_MountedHandlers.erase(found);
    return true;
}

EngineString FileSystem::ToAbsolute(const char* path)
{
    {
        ReadWriteLock::AutoReadLock lock(m_Lock);
        for (size_t i = m_MountedHandlers.size(); i-- > 0;)
        {
            if (m_MountedHandlers[i]->IsAbsolute(path))
                return EngineString(path);
        }
    }
    // Runs after the inner block has released the lock. m_LocalHandler is set in the constructor
    // and not replaced later, so reading it needs no lock.
    return m_LocalHandler->ToAbsolute(path);
}

bool FileSystem::IsAbsolute(const char* path)
{
    {
        ReadWriteLock::AutoReadLock lock(m_Lock);
        for (size_t i = m_MountedHandlers.size(); i-- > 0;)
        {
            if (m_MountedHandlers[i]->IsAbsolute(path))
                return true;
        }
    }
    return m_LocalHandler->IsAbsolute(path);
}

bool FileSystem::Delete(const char* path, bool recursive)
{
    FileSystemEntry entry(path);
    return entry.GetHandler() != nullptr && entry.GetHandler()->Delete(entry, recursive);
}

bool FileSystem::Enumerate(const char* path, FileEntryInfoArray& results, bool recursive, uint32_t filter)
{
    FileSystemHandler& handler = FindHandler(path);
    // The path as given: no separator conversion.
    FileSystemEntry entry;
    // Bound by hand because SetPath would turn backslashes into slashes.
    entry.SetPathUnconverted(path);
    handler.AttachEntry(entry);
    return entry.GetHandler() != nullptr && entry.GetHandler()->Enumerate(entry, results, recursive, filter);
}

EngineString FileSystem::SetCurrentDirectory(const char* path)
{
    ReadWriteLock::AutoWriteLock lock(s_CurrentDirectoryLock);
    // Read under the write lock that also covers the change, so the returned text is exactly the
    // one being replaced.
    EngineString previous(s_CurrentDirectory);
    const size_t length = std::strlen(path);
    // A path cut short would name another folder: refuse it instead.
    if (length >= kCurrentDirectoryCapacity)
    {
        const EngineString message = Format("Current directory path is too long (%zu characters, at most %zu): %s",
                                            length, kCurrentDirectoryCapacity - 1, path);
        ReportLogMessage(message.c_str(), 0, "", __LINE__, kLogModeError, 0, 0, 0);
        return previous;
    }
    // The extra byte is the terminator; whatever a longer earlier path left behind it is not read.
    // This is why a length equal to the capacity is refused above.
    std::memcpy(s_CurrentDirectory, path, length + 1);
    return previous;
}

EngineString FileSystem::GetCurrentDirectory()
{
    ReadWriteLock::AutoReadLock lock(s_CurrentDirectoryLock);
    // Returns a copy, since the buffer may change as soon as the lock is released.
    return EngineString(s_CurrentDirectory);
}

MemoryFileSystem* FileSystem::RetainMemoryFileSystem()
{
    Mutex::AutoLock lock(m_MemoryFileSystemMutex);
    // The old count decides: 0 to 1 mounts, 1 to 2 only counts. The mutex stays held through
    // Mount, so a second user cannot return before the handler is mounted.
    if (m_MemoryFileSystemUsers++ <= 0)
        static_cast<void>(Mount(m_MemoryFileSystem));
    return m_MemoryFileSystem;
}

void FileSystem::ReleaseMemoryFileSystem()
{
    Mutex::AutoLock lock(m_MemoryFileSystemMutex);
    // Only the step from 1 to 0 unmounts, so each release must pair with one earlier retain.
    if (m_MemoryFileSystemUsers-- == 1)
        Unmount(m_MemoryFileSystem);
}

LocalFileSystemHandler& FileSystem::GetLocalFileSystem()
{
    // Stays the local handler after an archive is mounted; the root chain is not handed out here.
    return *m_LocalHandler;
}

EngineString FileSystem::GetApplicationContentsPath()
{
    return m_LocalHandler->GetApplicationContentsPath();
}

EngineString FileSystem::GetLastErrorText()
{
    return m_LocalHandler->GetLastErrorText();
}

bool FileSystem::GetAvailableDiskSpace(const char* path, uint64_t& bytes)
{
    return m_LocalHandler->GetAvailableDiskSpace(path, bytes);
}

FileSystem& GetFileSystem()
{
    // Valid only once initialisation has created the object; the assertion catches earlier calls.
    FileSystem* fileSystem = s_FileSystem.Get();
    VANTO_ASSERT(fileSystem != nullptr);
    return *fileSystem;
}

void FileSystem::RegisterResourcePath(const EngineString& path)
{
    if (std::find(m_ResourcePaths.begin(), m_ResourcePaths.end(), path) == m_ResourcePaths.end())
        m_ResourcePaths.push_back(path);
}

void FileSystem::MountPlayerDataArchive(const char* dataFolder, const char* archivePath)
{
    FileSystemEntry archive(archivePath);
    // A missing archive is not an error, so it returns without a message.
    if (archive.GetHandler() == nullptr || !archive.GetHandler()->Exists(archive))
        return;
    if (m_ArchiveHandler != nullptr)
    {
        PrintfConsole("Player data archive is already mounted!");
        return;
    }
    ArchiveFileSystem* handler = VANTO_NEW(ArchiveFileSystem, kMemFile)(dataFolder);
    // The archive is opened before any member changes, so a failure only has to delete the new
    // handler and the root stays as it was.
    if (!handler->MountArchive(archivePath, nullptr))
    {
        PrintfConsole("Failed to install Player data archive: %s!", archivePath);
        VantoDelete(handler, kMemFile);
        return;
    }
    HandlerChain* chain = VANTO_NEW(HandlerChain, kMemFile)();
    chain->AddHandler(m_LocalHandler);
    // Order matters: the archive is added after the local handler and is asked before it.
    chain->AddHandler(handler);
    ReadWriteLock::AutoWriteLock lock(m_Lock);
    m_ArchiveHandler = handler;
    m_RootChain = chain;
    // Switched under the write lock, so FindHandler sees either the old root or the finished
    // chain. Entries bound earlier keep the handler they have.
    m_RootHandler = chain;
}
