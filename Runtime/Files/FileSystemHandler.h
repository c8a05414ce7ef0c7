#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Files/BytePieces.h"

class FileSystemEntry;

// The reason of the last failed operation, kept in the entry.
enum FileSystemError : int32_t
{
    kFileSystemErrorNone = 0,
    kFileSystemErrorNotFound = 1,
    kFileSystemErrorAccessDenied = 9,
    // A cross-device link, or source and destination served by different handlers.
    kFileSystemErrorNotInPlace = 10,
    kFileSystemErrorFailure = 14,
    kFileSystemErrorNotSupported = 15,
};

// The one mapping from system error numbers to entry error codes.
FileSystemError FileSystemErrorFromErrno(int errorNumber);

// How a file is opened: read an existing file, create or empty and write, read and write
// (created when missing), append (created when missing).
enum FileMode : int32_t
{
    kFileModeRead = 0,
    kFileModeWrite = 1,
    kFileModeReadWrite = 2,
    kFileModeAppend = 3,
};

// The names File's callers use.
using FilePermission = FileMode;
inline constexpr FileMode kReadPermission = kFileModeRead;
inline constexpr FileMode kWritePermission = kFileModeWrite;
inline constexpr FileMode kReadWritePermission = kFileModeReadWrite;
inline constexpr FileMode kAppendPermission = kFileModeAppend;

// Origins of Seek; any other value counts as from the start (the asset-catalogue handler
// instead puts the position at 0).
enum FileSeekOrigin : int32_t
{
    kFileSeekBegin = 1,
    kFileSeekCurrent = 2,
    kFileSeekEnd = 3,
};

// Advisory lock operations, the values of the platform's flock. Locking never blocks.
enum FileLockMode : int32_t
{
    kFileLockShared = 1,
    kFileLockExclusive = 2,
    kFileLockUnlock = 8,
};

// The bits of SetFileFlags.
enum FileFlags : uint32_t
{
    kFileFlagTemporary = 1,
    kFileFlagHidden = 2,
    kFileFlagReadOnly = 4,
    kFileFlagDontBackup = 8,
};

// Seconds since 1970: bits 32-63 hold the low 32 bits of the seconds, bits 0-15 bits 32-47.
// 0 stands for no date.
using DateTime = uint64_t;
DateTime DateTimeFromSeconds(int64_t seconds);

// Paths are kept in fields of this many characters, terminator included.
inline constexpr size_t kFileSystemPathCapacity = 1040;
inline constexpr size_t kFileSystemMaxPathLength = kFileSystemPathCapacity - 1;

// One listed file or folder.
struct FileEntryInfo
{
    char path[kFileSystemPathCapacity];
    DateTime lastModified;
    uint8_t isDirectory;
    uint8_t isSymbolicLink; // local handler only
    uint8_t isHidden;       // name begins with "."; local handler only
};
using FileEntryInfoArray = dynamic_array<FileEntryInfo>;

// Bits of the listing filter; 0 lists everything.
enum FileEnumerateFilter : uint32_t
{
    kFileEnumerateSkipHiddenFiles = 2,
    kFileEnumerateSkipHiddenFolders = 4,
    kFileEnumerateSkipVisibleFiles = 8,
    kFileEnumerateSkipVisibleFolders = 16,
    // Names beginning with ".", named "cvs" in any case, or ending with "~".
    kFileEnumerateSkipSpecialNames = 32,
    // Files (not folders) ending with ".tmp" in any case.
    kFileEnumerateSkipTemporaryFiles = 64,
};

// True when the filter leaves the item out; the name tests look at `name`, the item's last
// path component.
bool IsFilteredOut(const FileEntryInfo& info, const char* name, uint32_t filter);
// Copies `path` into the field, cut to kFileSystemMaxPathLength characters.
void CopyFileSystemPath(char (&field)[kFileSystemPathCapacity], const char* path);

// The last component of a path: after the last "/", else after the last "\", else the
// whole path.
const char* FindLastPathComponent(const char* path);

// The answer of ReservedB.
struct FileReservedInfo
{
    uint32_t first = 0;
    uint32_t second = 0;
    uint64_t third = 0;

    bool IsZero() const { return first == 0 && second == 0 && third == 0; }
};

// The operations on an open file. The open-file object lives in the entry
// (FileSystemEntry::GetOpenFile) and belongs to the handler that opened it.
class FileAccessorHandler
{
public:
    FileAccessorHandler() = default;
    FileAccessorHandler(const FileAccessorHandler&) = delete;
    FileAccessorHandler& operator=(const FileAccessorHandler&) = delete;
    virtual ~FileAccessorHandler() = default;

    // Stores the open file in the entry, binds the entry to the handler that opened it and
    // sets the entry's error.
    [[nodiscard]] virtual bool Open(FileSystemEntry& entry, FileMode mode) = 0;
    [[nodiscard]] virtual bool ReadAt(FileSystemEntry& entry, uint64_t position, uint64_t size, void* buffer,
                                      uint64_t* bytesRead) = 0;
    [[nodiscard]] virtual bool Read(FileSystemEntry& entry, uint64_t size, void* buffer, uint64_t* bytesRead) = 0;
    [[nodiscard]] virtual bool WriteAt(FileSystemEntry& entry, uint64_t position, uint64_t size, const void* data,
                                       uint64_t* bytesWritten) = 0;
    [[nodiscard]] virtual bool Write(FileSystemEntry& entry, uint64_t size, const void* data,
                                     uint64_t* bytesWritten) = 0;
    virtual bool Close(FileSystemEntry& entry) = 0;
    [[nodiscard]] virtual bool Seek(FileSystemEntry& entry, int64_t offset, int32_t origin) = 0;
    // 0 without an open file.
    virtual uint64_t GetPosition(FileSystemEntry& entry) = 0;
    [[nodiscard]] virtual bool SetLength(FileSystemEntry& entry, uint64_t length) = 0;
    // 0 when the handler cannot tell.
    virtual uint64_t GetSize(FileSystemEntry& entry) = 0;
    // Calls `visitor` with the pieces of memory that hold bytes [position, position + size) and gives
    // true, for a file whose bytes lie in memory; false, without calling it, when it cannot lend them
    // all (the caller then reads). Moves no file position, so it may run beside reads of the file on
    // other threads.
    virtual bool LendPieces(FileSystemEntry& entry, uint64_t position, uint64_t size, BytePieceVisitor visitor,
                            void* user);
};

// A handler that serves paths. The defaults below are those of handlers that do not offer an
// operation: most answer false and set kFileSystemErrorNotSupported.
class FileSystemHandler : public FileAccessorHandler
{
public:
    // Whether this handler claims the path (asked of mounted handlers).
    virtual bool CanHandle(const char* path) = 0;
    virtual EngineString ToAbsolute(const char* path) = 0;
    virtual bool IsAbsolute(const char* path) = 0;
    // Binds the entry's handler and file handler to the handler that will serve it.
    virtual void AttachEntry(FileSystemEntry& entry) = 0;
    virtual void DetachEntry(FileSystemEntry& entry) = 0;
    virtual const char* GetName() const = 0;
    virtual bool GetParent(const char* path, EngineString& parent);
    // Points into `path`; null when the handler has no answer.
    virtual const char* GetLastPathComponent(const char* path);
    virtual bool IsDirectory(FileSystemEntry& entry) = 0;
    virtual bool IsReadOnly(FileSystemEntry& entry);
    virtual bool IsSymbolicLink(FileSystemEntry& entry);
    virtual DateTime GetLastModified(FileSystemEntry& entry);
    // Another holder keeps the file, or a file below the folder, locked.
    virtual bool IsLocked(FileSystemEntry& entry);
    virtual bool ReservedA(FileSystemEntry& entry, uint32_t value);
    // New flags = flags, plus the old flags outside the mask.
    [[nodiscard]] virtual bool SetFileFlags(FileSystemEntry& entry, uint32_t mask, uint32_t flags);
    [[nodiscard]] virtual bool CreateAsFile(FileSystemEntry& entry);
    [[nodiscard]] virtual bool CreateAsDirectory(FileSystemEntry& entry) = 0;
    [[nodiscard]] virtual bool Delete(FileSystemEntry& entry, bool recursive) = 0;
    [[nodiscard]] virtual bool DeleteRecursive(FileSystemEntry& entry);
    // Points `result` at the real path (links, "." and ".." resolved).
    [[nodiscard]] virtual bool ResolveRealPath(FileSystemEntry& entry, FileSystemEntry& result);
    [[nodiscard]] virtual bool Lock(FileSystemEntry& entry, FileLockMode mode);
    // Both entries served by this handler.
    [[nodiscard]] virtual bool CopyFile(FileSystemEntry& source, FileSystemEntry& destination);
    [[nodiscard]] virtual bool Move(FileSystemEntry& source, FileSystemEntry& destination);
    virtual FileReservedInfo ReservedB(FileSystemEntry& entry);
    virtual bool ReservedC(FileSystemEntry& entry, bool flag);
    // Appends the items of the folder (and below it when recursive) that pass the filter.
    [[nodiscard]] virtual bool Enumerate(FileSystemEntry& entry, FileEntryInfoArray& results, bool recursive,
                                         uint32_t filter) = 0;
    // Sets the modification time to now.
    virtual bool Touch(FileSystemEntry& entry);
    virtual bool Exists(FileSystemEntry& entry) = 0;
    virtual void* ReservedD(FileSystemEntry& entry);
};
