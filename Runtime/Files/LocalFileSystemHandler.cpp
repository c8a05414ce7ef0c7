/*
 * Gives access to local files directly through POSIX descriptors, with no stream buffer in
 * between. Open stores the descriptor in the entry, the other calls fetch it from there, and Close
 * puts kNoOpenFile back, so the state of an open file lives in the entry and not in the handler.
 * Reads and writes loop until the full size is moved, the file ends or an error occurs, and they
 * repeat calls that a signal interrupted. Locks are flock locks, which bind only programs that ask
 * for them.
 */
#include "Runtime/Files/LocalFileSystemHandler.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Files/FileSystemEntry.h"

namespace
{
constexpr mode_t kNewFileMode = 0666; // narrowed by the process umask
constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

// Valid only while the entry is open: callers test for kNoOpenFile first, or that value would
// reach the system as a descriptor.
int Descriptor(const FileSystemEntry& entry)
{
    return static_cast<int>(entry.GetOpenFile());
}

// The creation mode counts only when openFlags holds O_CREAT. O_CLOEXEC keeps the descriptor from
// being inherited by programs started through exec.
int OpenDescriptor(const char* path, int openFlags)
{
    int fd;
    do
        fd = ::open(path, openFlags | O_CLOEXEC, kNewFileMode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// A non-blocking exclusive lock attempt through a descriptor of our own: flock locks belong
// to the open file, so this sees the locks of other open files, ours included.
bool IsFileLocked(const char* path)
{
    const int fd = OpenDescriptor(path, O_RDONLY);
    // A file that cannot be opened counts as not locked.
    if (fd < 0)
        return false;
    // Only EWOULDBLOCK shows that another open file holds a lock; other flock failures read as not
    // locked.
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd); // closing releases a lock we obtained
    return locked;
}

bool IsAnyFileInFolderLocked(const char* folder)
{
    DIR* directory = ::opendir(folder);
    if (directory == nullptr)
        return false;
    bool locked = false;
    // Ends at the first locked file. Subfolders are not entered, since only regular files pass the
    // test below.
    while (!locked)
    {
        const dirent* item = ::readdir(directory);
        if (item == nullptr)
            break;
        const EngineString child = AppendPathName(folder, item->d_name);
        struct stat status;
        if (::stat(child.c_str(), &status) == 0 && S_ISREG(status.st_mode))
            locked = IsFileLocked(child.c_str());
    }
    ::closedir(directory);
    return locked;
}
} // namespace

EngineString LocalFileSystemHandler::ToAbsolute(const char* path, const char* currentDirectory) const
{
    // An empty path stays empty and does not become the current directory.
    if (path[0] == '\0' || path[0] == '/')
        return EngineString(path);
    if (currentDirectory[0] != '\0')
        return AppendPathName(currentDirectory, path);
    char processDirectory[4096];
    if (::getcwd(processDirectory, sizeof(processDirectory)) == nullptr)
        return EngineString(path);
    return AppendPathName(processDirectory, path);
}

bool LocalFileSystemHandler::Open(FileSystemEntry& entry, FilePermission mode, uint32_t)
{
    // An entry that is opened again gives up its old descriptor first, which would otherwise leak.
    static_cast<void>(Close(entry));
    int fd = -1;
    switch (mode)
    {
    case kReadPermission:
        fd = OpenDescriptor(entry.GetPath(), O_RDONLY);
        break;
    case kWritePermission:
        fd = OpenDescriptor(entry.GetPath(), O_WRONLY | O_CREAT | O_TRUNC);
        break;
    case kReadWritePermission:
        // An existing file keeps its contents this way; the creating attempt follows only when
        // this one fails.
        fd = OpenDescriptor(entry.GetPath(), O_RDWR);
        if (fd < 0)
            fd = OpenDescriptor(entry.GetPath(), O_RDWR | O_CREAT | O_TRUNC);
        break;
    case kAppendPermission:
        // O_APPEND makes the system place each write at the current end of the file, even when
        // others have extended it meanwhile.
        fd = OpenDescriptor(entry.GetPath(), O_WRONLY | O_CREAT | O_APPEND);
        break;
    }
    if (fd < 0)
        return false;
    entry.SetOpenFile(fd);
    return true;
}

bool LocalFileSystemHandler::Close(FileSystemEntry& entry)
{
    if (entry.GetOpenFile() == FileSystemEntry::kNoOpenFile)
        return true;
    const int fd = Descriptor(entry);
    // Cleared before the close, so the entry does not keep a number that the system may give to
    // another file.
    entry.SetOpenFile(FileSystemEntry::kNoOpenFile);
    // The descriptor is gone even when close reports an error; retrying could close another file.
    return ::close(fd) == 0;
}

bool LocalFileSystemHandler::Read(FileSystemEntry& entry, uint64_t size, void* buffer, uint64_t* bytesRead)
{
    *bytesRead = 0;
    if (entry.GetOpenFile() == FileSystemEntry::kNoOpenFile)
        return false;
    char* destination = static_cast<char*>(buffer);
    while (*bytesRead < size)
    {
        const ssize_t count = ::read(Descriptor(entry), destination + *bytesRead, size - *bytesRead);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return false;
        // The end of the file is a success with a short count: asking for 100 bytes with 30 left
        // returns true and a bytesRead of 30.
        if (count == 0)
            break;
        *bytesRead += static_cast<uint64_t>(count);
    }
    return true;
}

bool LocalFileSystemHandler::ReadAt(FileSystemEntry& entry, uint64_t position, uint64_t size, void* buffer,
                                    uint64_t* bytesRead)
{
    *bytesRead = 0;
    if (entry.GetOpenFile() == FileSystemEntry::kNoOpenFile)
        return false;
    char* destination = static_cast<char*>(buffer);
    while (*bytesRead < size)
    {
        // pread leaves the descriptor's own position alone, so a later Read continues where it
        // was. If a first call at position 50 yields 10 bytes, the next one asks at 60.
        const ssize_t count = ::pread(Descriptor(entry), destination + *bytesRead, size - *bytesRead,
                                      static_cast<off_t>(position + *bytesRead));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return false;
        if (count == 0)
            break;
        *bytesRead += static_cast<uint64_t>(count);
    }
    return true;
}

bool LocalFileSystemHandler::Write(FileSystemEntry& entry, uint64_t size, const void* buffer, uint64_t* bytesWritten)
{
    *bytesWritten = 0;
    if (entry.GetOpenFile() == FileSystemEntry::kNoOpenFile)
        return false;
    const char* source = static_cast<const char*>(buffer);
    while (*bytesWritten < size)
    {
        const ssize_t count = ::write(Descriptor(entry), source + *bytesWritten, size - *bytesWritten);
        if (count < 0 && errno == EINTR)
            continue;
        // Zero bytes written also counts as a failure, or the loop could run forever. bytesWritten
        // keeps what was written before.
        if (count <= 0)
            return false;
        *bytesWritten += static_cast<uint64_t>(count);
    }
    return true;
}

uint64_t LocalFileSystemHandler::Size(const FileSystemEntry& entry)
{
    struct stat status;
    // An open entry is asked through its descriptor, so the size is that of the opened file even
    // if the path now names another.
    const int result = entry.GetOpenFile() != FileSystemEntry::kNoOpenFile ? ::fstat(Descriptor(entry), &status)
                                                                           : ::stat(entry.GetPath(), &status);
    return result == 0 ? static_cast<uint64_t>(status.st_size) : 0;
}

bool LocalFileSystemHandler::SetFlags(const FileSystemEntry& entry, uint32_t mask, uint32_t flags)
{
    struct stat status;
    if (::stat(entry.GetPath(), &status) != 0)
        return false;
    // Keeps the permission bits and drops the file type bits that st_mode also carries.
    mode_t permissions = status.st_mode & 07777;
    // The mask says which flags to change, and only the read-only flag has an effect. Setting it
    // turns 0664 into 0444; clearing it turns 0444 into 0644, since only the owner's write bit
    // comes back.
    if ((mask & kFileFlagReadOnly) != 0)
    {
        if ((flags & kFileFlagReadOnly) != 0)
            permissions &= ~kWriteBits;
        else
            permissions |= S_IWUSR;
    }
    return ::chmod(entry.GetPath(), permissions) == 0;
}

bool LocalFileSystemHandler::Exists(const FileSystemEntry& entry)
{
    struct stat status;
    return ::stat(entry.GetPath(), &status) == 0;
}

bool LocalFileSystemHandler::IsLocked(const FileSystemEntry& entry)
{
    struct stat status;
    if (::stat(entry.GetPath(), &status) != 0)
        return false;
    if (S_ISDIR(status.st_mode))
        return IsAnyFileInFolderLocked(entry.GetPath());
    return IsFileLocked(entry.GetPath());
}

bool LocalFileSystemHandler::Lock(FileSystemEntry& entry, FileLockMode mode)
{
    if (mode == kFileLockUnlock)
    {
        if (entry.GetOpenFile() == FileSystemEntry::kNoOpenFile)
            return true;
        ::flock(Descriptor(entry), LOCK_UN);
        // Unlocking also closes the entry, as locking may have been what opened it.
        return Close(entry);
    }
    if (entry.GetOpenFile() == FileSystemEntry::kNoOpenFile)
    {
        // A descriptor opened for reading is enough for flock, even for an exclusive lock, and a
        // missing file is not created.
        const int fd = OpenDescriptor(entry.GetPath(), O_RDONLY);
        if (fd < 0)
            return false;
        entry.SetOpenFile(fd);
    }
    const int operation = mode == kFileLockShared ? LOCK_SH : LOCK_EX;
    // LOCK_NB makes the call fail at once instead of waiting while another open file holds a
    // conflicting lock.
    return ::flock(Descriptor(entry), operation | LOCK_NB) == 0;
}

void LocalFileSystemHandler::Release(FileSystemEntry& entry)
{
    static_cast<void>(Close(entry));
}
