/*
 * Serves local files through buffered C streams, handles folders by path, and tells where the
 * application's and the user's folders lie. Open attaches a LocalOpenFile to the entry, holding
 * the stream and a record of its last use, and Close frees it. Read and Write go through the
 * stream, while ReadAt goes past it to the descriptor and only notes where it ended. Code that
 * next uses the stream's position must therefore apply that note through PrepareFor or
 * CatchUpWithReadAt, or discard it as WriteAt does. Failed system calls are generally translated
 * from errno into the entry's error.
 */
#include "Runtime/Files/LocalFileSystemPosix.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <pwd.h>
#include <stdio_ext.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/time.h>
#include <unistd.h>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileSystemEntry.h"

namespace
{
constexpr uint64_t kLocalCopyBufferSize = 65536;
// Linux moves at most a little under 2 GiB per read call.
constexpr uint64_t kLargestSystemRead = 1ull << 30;
// Others may list and enter such folders, while the user's configuration folder is for its owner
// alone; the process umask can narrow both.
constexpr mode_t kFolderMode = 0755;
constexpr mode_t kUserConfigFolderMode = 0700;

// The open-file object of an entry. The stream must be flushed or positioned between a write
// and a read in either order; the last operation says whether it must. A read at a position goes
// to the file itself and leaves the stream alone: the stream is moved to where that read ended
// only when it is next used, so a run of such reads costs one system call each.
struct LocalOpenFile
{
    enum Operation : uint8_t
    {
        // Also the state right after a positioning call, when either direction may start without
        // another one.
        kNone,
        kReading,
        kWriting,
    };
    // Owned by this object: Close closes the stream and deletes the object together.
    FILE* stream;
    Operation lastOperation;
    // While this is set, readAtEnd is the entry's position and the stream's own position is out of
    // date.
    bool readAtMovedPosition;
    uint64_t readAtEnd;
};

LocalOpenFile* OpenFileOf(const FileSystemEntry& entry)
{
    // Null when the entry has no open file, which callers must test for.
    return static_cast<LocalOpenFile*>(entry.GetOpenFile());
}

// Switching between reading and writing without a positioning call in between is undefined
// for C streams.
void CatchUpWithReadAt(LocalOpenFile& file)
{
    if (!file.readAtMovedPosition)
        return;
    // The purge drops read-ahead that may be older than what ReadAt saw. It costs no written
    // bytes, because ReadAt flushes those before it sets the flag.
    file.readAtMovedPosition = false;
    ::__fpurge(file.stream);
    ::fseeko(file.stream, static_cast<off_t>(file.readAtEnd), SEEK_SET);
    file.lastOperation = LocalOpenFile::kNone;
}

void PrepareFor(LocalOpenFile& file, LocalOpenFile::Operation operation)
{
    CatchUpWithReadAt(file);
    // Seeking by zero bytes meets the rule without moving the position. A Write after a Read finds
    // kReading and seeks; a second Write finds kWriting and goes straight on.
    if (file.lastOperation != LocalOpenFile::kNone && file.lastOperation != operation)
        std::fseek(file.stream, 0, SEEK_CUR);
    file.lastOperation = operation;
}

void SetOutput(uint64_t* output, uint64_t value)
{
    // Callers that do not need the byte count may pass null.
    if (output != nullptr)
        *output = value;
}

bool StatusOf(const char* path, struct stat& status)
{
    // Follows links, so a link to a folder has the folder's status and a dangling link has none.
    return ::stat(path, &status) == 0;
}

// The identity of a folder on the current listing path, to stop at link cycles.
struct FolderIdentity
{
    // Both parts are needed, since inode numbers repeat from one volume to another.
    dev_t device;
    ino_t inode;
};

// Adds each item before the contents of that item, so a folder precedes what lies in it. The
// ancestors run from the starting folder down to the current one, and each level removes what it
// added. On failure the results keep what was gathered so far.
bool EnumerateFolder(LocalFileSystemPosix& handler, const char* path, FileEntryInfoArray& results, bool recursive,
                     uint32_t filter, dynamic_array<FolderIdentity>& ancestors)
{
    DIR* directory = ::opendir(path);
    if (directory == nullptr)
        return false;
    char folder[kFileSystemPathCapacity];
    CopyFileSystemPath(folder, path);
    size_t folderLength = std::strlen(folder);
    // The folder is stored once with a closing slash and every name is copied behind it: "/data/a"
    // becomes "/data/a/", then "/data/a/x.txt".
    if ((folderLength == 0 || folder[folderLength - 1] != '/') && folderLength < kFileSystemMaxPathLength)
    {
        folder[folderLength++] = '/';
        folder[folderLength] = '\0';
    }

    bool succeeded = true;
    while (const dirent* item = ::readdir(directory))
    {
        const char* name = item->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        // A path cut to fit would name another file, which a recursive delete or a copy would
        // then act on: such items are left out.
        const size_t nameLength = std::strlen(name);
        if (folderLength + nameLength > kFileSystemMaxPathLength)
            continue;
        FileEntryInfo info;
        // Fields that no step below fills, such as the date of a dangling link, must read as zero.
        std::memset(&info, 0, sizeof(info));
        std::memcpy(info.path, folder, folderLength);
        // The extra byte is the terminating zero of the name.
        std::memcpy(info.path + folderLength, name, nameLength + 1);

        // Links are followed, so a link reads as what it points to; a dangling one reads as
        // a file without a date.
        struct stat status;
        if (StatusOf(info.path, status))
        {
            info.isDirectory = S_ISDIR(status.st_mode) ? 1 : 0;
            info.isSymbolicLink = S_ISLNK(status.st_mode) ? 1 : 0;
            info.lastModified = DateTimeFromSeconds(status.st_mtime);
        }
        info.isHidden = name[0] == '.' ? 1 : 0;
        // A folder that is filtered out is not entered either, so nothing below it is listed.
        if (IsFilteredOut(info, name, filter))
            continue;
        results.push_back(info);

        // isDirectory is set only after a successful status call, so the code below can rely on
        // status being filled.
        if (!recursive || !info.isDirectory)
            continue;
        // Only folders on the current path are compared, not all those seen. A folder reached
        // through two separate links is listed with its contents twice, while a link back to a
        // parent is listed but not entered.
        const bool onPath =
            std::any_of(ancestors.begin(), ancestors.end(),
                        [&](const FolderIdentity& a) { return a.device == status.st_dev && a.inode == status.st_ino; });
        if (onPath)
            continue;
        ancestors.push_back(FolderIdentity{status.st_dev, status.st_ino});
        const bool listed = EnumerateFolder(handler, info.path, results, recursive, filter, ancestors);
        ancestors.pop_back();
        if (!listed)
        {
            // Leaves the loop instead of returning, so the directory is still closed below.
            succeeded = false;
            break;
        }
    }
    ::closedir(directory);
    return succeeded;
}

// Opens the path for reading in a temporary entry and tries an exclusive lock without
// waiting; a file that cannot be opened counts as locked.
bool IsFileLockedByOthers(LocalFileSystemPosix& handler, const char* path)
{
    // The probe needs an open file of its own. As flock locks belong to the open file, a lock that
    // this process holds through another entry also shows up as taken.
    FileSystemEntry entry;
    entry.SetPathUnconverted(path);
    handler.AttachEntry(entry);
    if (!handler.Open(entry, kFileModeRead))
        return true;
    const int descriptor = ::fileno(OpenFileOf(entry)->stream);
    const bool locked = ::flock(descriptor, LOCK_EX | LOCK_NB) != 0;
    if (!locked)
        ::flock(descriptor, LOCK_UN);
    static_cast<void>(handler.Close(entry));
    return locked;
}
} // namespace

bool LocalFileSystemPosix::Open(FileSystemEntry& entry, FileMode mode)
{
    // Indexed by the mode, so the order must match the FileMode values. The "e" asks for
    // close-on-exec, and "r+" opens an existing file without emptying it.
    static const char* const kStreamModes[] = {"rbe", "wbe", "r+be", "abe"};
    entry.SetHandlers(this, this);
    entry.SetOpenFile(nullptr);
    if (mode < kFileModeRead || mode > kFileModeAppend)
    {
        entry.SetError(kFileSystemErrorFailure);
        return false;
    }
    // Cleared so that a failure which leaves errno unset can be told apart and reported as EIO.
    errno = 0;
    FILE* stream = std::fopen(entry.GetPath(), kStreamModes[mode]);
    if (stream == nullptr && mode == kFileModeReadWrite)
        stream = std::fopen(entry.GetPath(), "w+be");
    if (stream == nullptr)
    {
        entry.SetError(FileSystemErrorFromErrno(errno == 0 ? EIO : errno));
        return false;
    }
    // Makes GetPosition report the end of the file at once, not only after the first write.
    if (mode == kFileModeAppend)
        std::fseek(stream, 0, SEEK_END);
    // Allocated only once the stream exists, so a failed open has nothing to free.
    LocalOpenFile* file = VANTO_NEW(LocalOpenFile, kMemFile)();
    file->stream = stream;
    file->lastOperation = LocalOpenFile::kNone;
    file->readAtMovedPosition = false;
    file->readAtEnd = 0;
    entry.SetOpenFile(file);
    entry.SetError(kFileSystemErrorNone);
    return true;
}

bool LocalFileSystemPosix::ReadAt(FileSystemEntry& entry, uint64_t position, uint64_t size, void* buffer,
                                  uint64_t* bytesRead)
{
    SetOutput(bytesRead, 0);
    LocalOpenFile* file = OpenFileOf(entry);
    if (file == nullptr)
        return false;
    // Bytes this entry wrote must reach the file before the file is asked. The stream's read
    // buffer is not used: a read at a position sees what others have written since.
    if (file->lastOperation == LocalOpenFile::kWriting)
    {
        std::fflush(file->stream);
        file->lastOperation = LocalOpenFile::kNone;
    }
    // off_t is signed, so a larger position would turn negative in the cast below.
    if (position > static_cast<uint64_t>(LLONG_MAX))
    {
        entry.SetError(kFileSystemErrorFailure);
        return false;
    }
    const int descriptor = ::fileno(file->stream);
    uint8_t* out = static_cast<uint8_t*>(buffer);
    uint64_t count = 0;
    while (count < size)
    {
        const size_t chunk = static_cast<size_t>(std::min<uint64_t>(size - count, kLargestSystemRead));
        // pread does not move the descriptor's offset, on which the stream's own buffering
        // depends.
        const ssize_t got = ::pread(descriptor, out + count, chunk, static_cast<off_t>(position + count));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
        {
            // The bytes that arrived before the failure are still reported, but the noted position
            // stays as it was.
            SetOutput(bytesRead, count);
            entry.SetError(FileSystemErrorFromErrno(errno == 0 ? EIO : errno));
            return false;
        }
        // Reaching the end is a success here even when no byte was read, unlike in Read.
        if (got == 0)
            break;
        count += static_cast<uint64_t>(got);
    }
    SetOutput(bytesRead, count);
    // The stream is not touched yet. Reading 50 bytes at position 100 sets readAtEnd to 150, and a
    // Read that follows first moves the stream there.
    file->readAtMovedPosition = true;
    file->readAtEnd = position + count;
    entry.SetError(kFileSystemErrorNone);
    return true;
}

bool LocalFileSystemPosix::Read(FileSystemEntry& entry, uint64_t size, void* buffer, uint64_t* bytesRead)
{
    SetOutput(bytesRead, 0);
    LocalOpenFile* file = OpenFileOf(entry);
    if (file == nullptr)
        return false;
    PrepareFor(*file, LocalOpenFile::kReading);
    const size_t count = std::fread(buffer, 1, size, file->stream);
    SetOutput(bytesRead, count);
    // A short count alone does not tell an error from the end of the file; the stream's error flag
    // does.
    if (std::ferror(file->stream))
    {
        entry.SetError(FileSystemErrorFromErrno(errno == 0 ? EIO : errno));
        // The flag would otherwise stick and make later successful reads look like failures.
        std::clearerr(file->stream);
        return false;
    }
    entry.SetError(kFileSystemErrorNone);
    // With 30 bytes left, asking for 100 returns true and 30; the next call returns false and 0
    // with no error set. A request for 0 bytes returns false as well.
    return count > 0;
}

bool LocalFileSystemPosix::WriteAt(FileSystemEntry& entry, uint64_t position, uint64_t size, const void* data,
                                   uint64_t* bytesWritten)
{
    SetOutput(bytesWritten, 0);
    LocalOpenFile* file = OpenFileOf(entry);
    if (file == nullptr)
        return false;
    if (position > static_cast<uint64_t>(LLONG_MAX) ||
        ::fseeko(file->stream, static_cast<off_t>(position), SEEK_SET) != 0)
    {
        entry.SetError(FileSystemErrorFromErrno(errno));
        return false;
    }
    // The seek above already serves as the positioning call, so either direction may follow.
    // Without dropping the note, Write would jump back to where an earlier ReadAt ended.
    file->lastOperation = LocalOpenFile::kNone;
    file->readAtMovedPosition = false;
    return Write(entry, size, data, bytesWritten);
}

bool LocalFileSystemPosix::Write(FileSystemEntry& entry, uint64_t size, const void* data, uint64_t* bytesWritten)
{
    SetOutput(bytesWritten, 0);
    LocalOpenFile* file = OpenFileOf(entry);
    if (file == nullptr)
        return false;
    PrepareFor(*file, LocalOpenFile::kWriting);
    errno = 0;
    // Success means that the stream took the bytes, not that they reached the file; a full disk
    // may show only at a later flush or in Close.
    const size_t count = std::fwrite(data, 1, size, file->stream);
    SetOutput(bytesWritten, count);
    if (std::ferror(file->stream) || count < size)
    {
        entry.SetError(FileSystemErrorFromErrno(errno == 0 ? EIO : errno));
        std::clearerr(file->stream);
        return false;
    }
    entry.SetError(kFileSystemErrorNone);
    return true;
}

bool LocalFileSystemPosix::Close(FileSystemEntry& entry)
{
    LocalOpenFile* file = OpenFileOf(entry);
    // Closing an entry that is not open succeeds, so a second Close does nothing.
    if (file == nullptr)
        return true;
    entry.SetError(kFileSystemErrorNone);
    entry.SetOpenFile(nullptr);
    // Kept aside because the object that holds it is deleted before the stream is closed.
    FILE* stream = file->stream;
    VantoDelete(file, kMemFile);
    // The stream is gone even when closing reports an error.
    if (std::fclose(stream) != 0)
    {
        // fclose writes out what is still buffered, so this can be the first sign that an earlier
        // Write failed.
        entry.SetError(FileSystemErrorFromErrno(errno));
        return false;
    }
    return true;
}

bool LocalFileSystemPosix::Seek(FileSystemEntry& entry, int64_t offset, int32_t origin)
{
    LocalOpenFile* file = OpenFileOf(entry);
    if (file == nullptr)
        return false;
    // Any origin other than current or end counts as the start of the file.
    const int whence = origin == kFileSeekCurrent ? SEEK_CUR : origin == kFileSeekEnd ? SEEK_END : SEEK_SET;
    // Matters for a seek from the current position: after a ReadAt that ended at 150, an offset of
    // 10 must lead to 160.
    CatchUpWithReadAt(*file);
    file->lastOperation = LocalOpenFile::kNone;
    return ::fseeko(file->stream, static_cast<off_t>(offset), whence) == 0;
}

uint64_t LocalFileSystemPosix::GetPosition(FileSystemEntry& entry)
{
    LocalOpenFile* file = OpenFileOf(entry);
    if (file == nullptr)
        return 0;
    // The stream has not been moved yet, so asking it would give the position from before the
    // ReadAt.
    if (file->readAtMovedPosition)
        return file->readAtEnd;
    const off_t position = ::ftello(file->stream);
    return position < 0 ? 0 : static_cast<uint64_t>(position);
}

bool LocalFileSystemPosix::SetLength(FileSystemEntry& entry, uint64_t length)
{
    // Bytes still in the stream's buffer would land after the cut.
    if (LocalOpenFile* file = OpenFileOf(entry))
        std::fflush(file->stream);
    // Works by path, so the entry need not be open. A length beyond the present end extends the
    // file with zero bytes.
    if (length > static_cast<uint64_t>(LLONG_MAX) || ::truncate(entry.GetPath(), static_cast<off_t>(length)) != 0)
    {
        entry.SetError(FileSystemErrorFromErrno(errno));
        return false;
    }
    return true;
}

uint64_t LocalFileSystemPosix::GetSize(FileSystemEntry& entry)
{
    struct stat status;
    if (LocalOpenFile* file = OpenFileOf(entry))
    {
        // The size includes what this entry has written but the stream still buffers.
        std::fflush(file->stream);
        return ::fstat(::fileno(file->stream), &status) == 0 ? static_cast<uint64_t>(status.st_size) : 0;
    }
    // A missing file and an empty one both give 0.
    return StatusOf(entry.GetPath(), status) ? static_cast<uint64_t>(status.st_size) : 0;
}

bool LocalFileSystemPosix::CanHandle(const char*)
{
    // Every path is accepted, so a search that stops at the first match has to try this handler
    // last.
    return true;
}

EngineString LocalFileSystemPosix::ToAbsolute(const char* path)
{
    if (path[0] == '\0' || IsAbsolute(path))
        return EngineString(path);
    // Skips only the tilde and keeps the slash after it: with the home folder "/home/me", "~/x"
    // becomes "/home/me/x".
    if (path[0] == '~')
        return GetHomeFolder() + (path + 1);
    // The file system's own current directory takes precedence; that of the process counts only
    // while the former is empty.
    const EngineString currentDirectory = FileSystem::GetCurrentDirectory();
    if (!currentDirectory.empty())
        return AppendPathName(currentDirectory, path);
    char processDirectory[PATH_MAX];
    // If the process directory cannot be had, the path comes back unchanged and still relative.
    if (::getcwd(processDirectory, sizeof(processDirectory)) == nullptr)
        return EngineString(path);
    return AppendPathName(processDirectory, path);
}

bool LocalFileSystemPosix::IsAbsolute(const char* path)
{
    return path[0] == '/';
}

void LocalFileSystemPosix::AttachEntry(FileSystemEntry& entry)
{
    // The same object serves as both the entry's handler and its file handler.
    entry.SetHandlers(this, this);
}

// Attaching only sets the two handlers, so there is nothing to release.
void LocalFileSystemPosix::DetachEntry(FileSystemEntry&) {}

const char* LocalFileSystemPosix::GetName() const
{
    return "Local";
}

bool LocalFileSystemPosix::GetParent(const char* path, EngineString& parent)
{
    EngineString text(path);
    for (char& c : text)
    {
        if (c == '\\')
            c = '/';
    }
    // Without this step "/a/b/" would give "/a/b" as its own parent instead of "/a".
    while (!text.empty() && text.back() == '/')
        text.pop_back();
    const size_t slash = text.rfind('/');
    // A bare name such as "a" has no parent, and the output stays untouched. For "/a" the slash is
    // at index 0, so the call succeeds with an empty parent.
    if (slash == EngineString::npos)
        return false;
    parent = text.substr(0, slash);
    return true;
}

const char* LocalFileSystemPosix::GetLastPathComponent(const char* path)
{
    return FindLastPathComponent(path);
}

bool LocalFileSystemPosix::IsDirectory(FileSystemEntry& entry)
{
    struct stat status;
    // A link to a folder counts as a folder here; Delete has to allow for that.
    return StatusOf(entry.GetPath(), status) && S_ISDIR(status.st_mode);
}

bool LocalFileSystemPosix::IsReadOnly(FileSystemEntry&)
{
    return false;
}

bool LocalFileSystemPosix::IsSymbolicLink(FileSystemEntry& entry)
{
    struct stat status;
    // lstat looks at the link itself, whereas stat would follow it and describe the target.
    return ::lstat(entry.GetPath(), &status) == 0 && S_ISLNK(status.st_mode);
}

DateTime LocalFileSystemPosix::GetLastModified(FileSystemEntry& entry)
{
    struct stat status;
    return StatusOf(entry.GetPath(), status) ? DateTimeFromSeconds(status.st_mtime) : 0;
}

bool LocalFileSystemPosix::IsLocked(FileSystemEntry& entry)
{
    struct stat status;
    // A path that does not exist counts as not locked.
    if (!StatusOf(entry.GetPath(), status))
        return false;
    if (!S_ISDIR(status.st_mode))
        return IsFileLockedByOthers(*this, entry.GetPath());
    // A folder is locked as soon as one of its items is. The listing covers a single level, and a
    // folder that cannot be listed counts as not locked.
    FileEntryInfoArray items(kMemFile);
    if (!GetFileSystem().Enumerate(entry.GetPath(), items, false, 0))
        return false;
    for (const FileEntryInfo& item : items)
    {
        FileSystemEntry child(item.path);
        if (child.IsLocked())
            return true;
    }
    return false;
}

bool LocalFileSystemPosix::SetFileFlags(FileSystemEntry&, uint32_t, uint32_t)
{
    return true;
}

bool LocalFileSystemPosix::CreateAsFile(FileSystemEntry& entry)
{
    // Mode "w" empties a file that already exists, so success does not mean the file is new.
    FILE* stream = std::fopen(entry.GetPath(), "we");
    if (stream == nullptr)
    {
        entry.SetError(FileSystemErrorFromErrno(errno));
        return false;
    }
    std::fclose(stream);
    return true;
}

bool LocalFileSystemPosix::CreateAsDirectory(FileSystemEntry& entry)
{
    // Creates the last level only, and fails when the parent is missing or the path already
    // exists.
    if (::mkdir(entry.GetPath(), kFolderMode) != 0)
    {
        entry.SetError(FileSystemErrorFromErrno(errno));
        return false;
    }
    return true;
}

bool LocalFileSystemPosix::Delete(FileSystemEntry& entry, bool recursive)
{
    int result;
    if (IsDirectory(entry))
    {
        // A link to a folder also gets here. It is removed with unlink and its contents are not
        // visited, so the folder it points to survives.
        const bool link = IsSymbolicLink(entry);
        if (recursive && !link)
        {
            FileEntryInfoArray items(kMemFile);
            // Lists one level only, since the Delete call for each child takes care of what lies
            // below it.
            if (Enumerate(entry, items, false, 0))
            {
                for (const FileEntryInfo& item : items)
                {
                    FileSystemEntry child(item.path);
                    // Results of the children are not collected: one that remains makes the rmdir
                    // below fail, and that error is reported.
                    if (child.GetHandler() != nullptr)
                        static_cast<void>(child.GetHandler()->Delete(child, true));
                }
            }
        }
        // rmdir removes only empty folders, so a non-recursive delete of a filled folder fails and
        // leaves its contents alone.
        result = link ? ::unlink(entry.GetPath()) : ::rmdir(entry.GetPath());
    }
    else
    {
        result = ::unlink(entry.GetPath());
    }
    if (result != 0)
    {
        entry.SetError(FileSystemErrorFromErrno(errno));
        return false;
    }
    return true;
}

bool LocalFileSystemPosix::ResolveRealPath(FileSystemEntry& entry, FileSystemEntry& result)
{
    char* resolved = ::realpath(entry.GetPath(), nullptr);
    if (resolved == nullptr)
    {
        entry.SetError(FileSystemErrorFromErrno(errno));
        return false;
    }
    result.SetPath(resolved);
    // realpath allocated this text with malloc, so it must go back through free and not through
    // the engine's memory functions.
    std::free(resolved);
    return true;
}

bool LocalFileSystemPosix::Lock(FileSystemEntry& entry, FileLockMode mode)
{
    if (mode == kFileLockUnlock)
    {
        LocalOpenFile* file = OpenFileOf(entry);
        if (file == nullptr || ::flock(::fileno(file->stream), LOCK_UN) != 0)
            return false;
        // Unlocking ends the use of the entry: the stream is closed too, while an entry that is
        // not open fails above.
        return Close(entry);
    }
    if (mode != kFileLockShared && mode != kFileLockExclusive)
        return false;
    // Read-write mode creates a missing file, so taking a lock can leave a new empty file behind.
    if (OpenFileOf(entry) == nullptr && !Open(entry, kFileModeReadWrite))
        return false;
    // The mode goes to flock as it is, so the values of kFileLockShared and kFileLockExclusive
    // must equal LOCK_SH and LOCK_EX.
    if (::flock(::fileno(OpenFileOf(entry)->stream), mode | LOCK_NB) == 0)
        return true;
    // Taken before Close, which resets the entry's error and may change errno. A failed lock
    // leaves the entry closed, even if it was open before the call.
    const FileSystemError error = FileSystemErrorFromErrno(errno);
    static_cast<void>(Close(entry));
    entry.SetError(error);
    return false;
}

bool LocalFileSystemPosix::CopyFile(FileSystemEntry& source, FileSystemEntry& destination)
{
    FileAccessor reader;
    FileAccessor writer;
    // The source comes first, so a source that cannot be opened leaves the destination untouched.
    if (!reader.Open(source, kFileModeRead) || !writer.Open(destination, kFileModeWrite))
        return false;
    const uint64_t size = reader.GetSize();
    // There is nothing to copy, and the buffer size worked out below would be zero.
    if (size == 0)
        return true;
    // A file of 1000 bytes gets a buffer of 1000. One of 200000 gets 65536 and, with full reads,
    // takes four rounds, the last moving 3392 bytes.
    const uint64_t bufferSize = std::min(size, kLocalCopyBufferSize);
    void* buffer = VANTO_MALLOC(kMemTempAlloc, bufferSize);
    bool succeeded = true;
    // The loop has no step of its own; it advances by the bytes that were really written.
    for (uint64_t copied = 0; copied < size;)
    {
        uint64_t bytesRead = 0;
        uint64_t bytesWritten = 0;
        if (!reader.Read(bufferSize, buffer, &bytesRead) || !writer.Write(bytesRead, buffer, &bytesWritten))
        {
            succeeded = false;
            break;
        }
        copied += bytesWritten;
    }
    VANTO_FREE(kMemTempAlloc, buffer);
    // Closing the writer is part of the result, because buffered bytes may fail to reach the file
    // only then.
    return succeeded && writer.Close();
}

bool LocalFileSystemPosix::Move(FileSystemEntry& source, FileSystemEntry& destination)
{
    // rename would resolve relative paths against the process directory, while ToAbsolute prefers
    // the file system's own current directory.
    const EngineString from = ToAbsolute(source.GetPath());
    const EngineString to = ToAbsolute(destination.GetPath());
    // rename replaces an existing destination file and fails when the two paths lie on different
    // file systems.
    const int result = std::rename(from.c_str(), to.c_str());
    // The outcome is recorded on the source entry only.
    source.SetError(FileSystemErrorFromErrno(result == 0 ? 0 : errno));
    return result == 0;
}

bool LocalFileSystemPosix::ReservedC(FileSystemEntry& entry, bool flag)
{
    return !flag && Exists(entry);
}

bool LocalFileSystemPosix::Enumerate(FileSystemEntry& entry, FileEntryInfoArray& results, bool recursive,
                                     uint32_t filter)
{
    dynamic_array<FolderIdentity> ancestors(kMemFile);
    struct stat status;
    // The starting folder is the first ancestor, so a link inside it that leads back is
    // recognised. A flat listing enters no folders and needs none.
    if (recursive && StatusOf(entry.GetPath(), status))
        ancestors.push_back(FolderIdentity{status.st_dev, status.st_ino});
    return EnumerateFolder(*this, entry.GetPath(), results, recursive, filter, ancestors);
}

bool LocalFileSystemPosix::Touch(FileSystemEntry& entry)
{
    // Null stands for the current time, for both access and modification. A missing file is not
    // created.
    if (::utimes(entry.GetPath(), nullptr) != 0)
    {
        entry.SetError(FileSystemErrorFromErrno(errno));
        return false;
    }
    return true;
}

bool LocalFileSystemPosix::Exists(FileSystemEntry& entry)
{
    // Follows links, so a dangling link does not exist by this test, although IsSymbolicLink still
    // finds it.
    return ::access(entry.GetPath(), F_OK) == 0;
}

EngineString LocalFileSystemPosix::GetApplicationPath()
{
    // Nothing sets the POSIX application path.
    return EngineString();
}

EngineString LocalFileSystemPosix::GetApplicationContentsPath()
{
    return DeleteLastPathNameComponent(GetApplicationPath());
}

EngineString LocalFileSystemPosix::GetManagedFolderPath()
{
    // These folders build on one another, from the application path to its contents, then Data,
    // then Managed, so changing one moves those after it.
    return AppendPathName(GetDataFolderPath(), "Managed");
}

EngineString LocalFileSystemPosix::GetDataFolderPath()
{
    return AppendPathName(GetApplicationContentsPath(), "Data");
}

EngineString LocalFileSystemPosix::GetTemporaryCachePath()
{
    const EngineString library = GetUserLibraryPath();
    if (library.empty())
        return EngineString();
    // The folder often exists already, so the result of mkdir is not looked at, and the path is
    // returned in either case.
    const EngineString caches = AppendPathName(library, "Caches");
    ::mkdir(caches.c_str(), kFolderMode);
    return caches;
}

EngineString LocalFileSystemPosix::GetUserLibraryPath()
{
    return GetUserConfigFolderPath();
}

EngineString LocalFileSystemPosix::GetUserConfigFolderPath()
{
    const char* home = std::getenv("HOME");
    // Without a home folder nothing is created, and the library and cache paths that build on this
    // one are empty too.
    if (home == nullptr || home[0] == '\0')
        return EngineString();
    const EngineString folder = AppendPathName(home, ".config/vanto3d");
    struct stat status;
    if (!(StatusOf(folder.c_str(), status) && S_ISDIR(status.st_mode)))
    {
        PrintfConsole("Creating user config folder: %s\n", folder.c_str());
        ::mkdir(folder.c_str(), kUserConfigFolderMode);
    }
    return folder;
}

EngineString LocalFileSystemPosix::GetLastErrorText()
{
    return EngineString();
}

uint64_t LocalFileSystemPosix::ReservedE()
{
    return 0;
}

bool LocalFileSystemPosix::GetAvailableDiskSpace(const char* path, uint64_t& bytes)
{
    struct statvfs status;
    // On failure bytes keeps the value the caller gave it.
    if (::statvfs(path, &status) != 0)
    {
        PrintfConsole("statvfs failed with errno=%d; path was %s\n", errno, path);
        return false;
    }
    // f_bavail counts in units of f_frsize. Both are widened before multiplying: 2000000 blocks of
    // 4096 bytes make 8192000000, which does not fit in 32 bits.
    bytes = static_cast<uint64_t>(status.f_bavail) * static_cast<uint64_t>(status.f_frsize);
    return true;
}

EngineString LocalFileSystemPosix::GetHomeFolder()
{
    // Held until the return value is made, so no thread can see the folder half set by another.
    Mutex::AutoLock lock(m_HomeFolderMutex);
    if (!m_HomeFolderLookedUp)
    {
        // Set before the lookup, so a failed one is not repeated and its empty result stays.
        m_HomeFolderLookedUp = true;
        // The variable wins whenever it is set, even to an empty text; the user database is asked
        // only when it is missing.
        if (const char* home = std::getenv("HOME"))
        {
            m_HomeFolder = home;
        }
        else
        {
            passwd record;
            passwd* found = nullptr;
            char buffer[4096];
            // A return value of 0 can also mean that the user has no record, so found must be
            // tested as well. The text behind pw_dir lies in buffer and is valid only within this
            // block.
            if (::getpwuid_r(::getuid(), &record, buffer, sizeof(buffer), &found) == 0 && found != nullptr &&
                found->pw_dir != nullptr)
                m_HomeFolder = found->pw_dir;
        }
    }
    return m_HomeFolder;
}
