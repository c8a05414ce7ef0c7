/*
 * Supplies the shared helpers of the file-system handlers and their default answers for optional
 * operations. The helpers translate error numbers and times, filter directory listings, and copy
 * or split paths. Most defaults that receive an entry record "not supported" on it, so a caller
 * can tell a refusal from a real negative answer; a few return false and record nothing.
 */
#include "Runtime/Files/FileSystemHandler.h"

#include <cerrno>
#include <cstring>

#include "Runtime/Core/Strings/StringUtility.h"
#include "Runtime/Files/FileSystemEntry.h"

FileSystemError FileSystemErrorFromErrno(int errorNumber)
{
    switch (errorNumber)
    {
    case 0:
        return kFileSystemErrorNone;
    case EPERM:
    case EACCES:
        return kFileSystemErrorAccessDenied;
    case ENOENT:
        return kFileSystemErrorNotFound;
    // EXDEV is what a rename across file systems reports; it has its own code so a caller can tell
    // it from a general failure.
    case EXDEV:
        return kFileSystemErrorNotInPlace;
    default:
        return kFileSystemErrorFailure;
    }
}

DateTime DateTimeFromSeconds(int64_t seconds)
{
    const uint64_t value = static_cast<uint64_t>(seconds);
    // Swaps the halves: the low 32 bits move to the top, and bits 32 to 47 become the low 16. So 1
    // becomes 0x100000000, while 0x100000000 becomes 1, which means packed values cannot be
    // compared as plain numbers across that limit. Bits 48 and up are lost.
    return ((value & 0xFFFFFFFFull) << 32) | ((value >> 32) & 0xFFFFull);
}

bool IsFilteredOut(const FileEntryInfo& info, const char* name, uint32_t filter)
{
    if (filter == 0)
        return false;
    const bool folder = info.isDirectory != 0;
    const bool hidden = info.isHidden != 0;
    // The four flags cover the four pairings of file or folder with hidden or visible, so one
    // entry can match at most one of them.
    if (!folder && hidden && (filter & kFileEnumerateSkipHiddenFiles) != 0)
        return true;
    if (folder && hidden && (filter & kFileEnumerateSkipHiddenFolders) != 0)
        return true;
    if (!folder && !hidden && (filter & kFileEnumerateSkipVisibleFiles) != 0)
        return true;
    if (folder && !hidden && (filter & kFileEnumerateSkipVisibleFolders) != 0)
        return true;
    const size_t length = std::strlen(name);
    if ((filter & kFileEnumerateSkipSpecialNames) != 0)
    {
        // Applies to files and folders alike: ".git", "CVS" and "notes~" are all dropped. The
        // length test keeps an empty name from being read before its start.
        if (name[0] == '.' || StrICmp(name, "cvs") == 0 || (length != 0 && name[length - 1] == '~'))
            return true;
    }
    // Only files match, in any letter case: "A.TMP" is dropped, a folder named "a.tmp" stays.
    if ((filter & kFileEnumerateSkipTemporaryFiles) != 0 && !folder && EndsWithCaseInsensitive(name, length, ".tmp", 4))
        return true;
    return false;
}

void CopyFileSystemPath(char (&field)[kFileSystemPathCapacity], const char* path)
{
    size_t length = 0;
    // Stops at the limit, so an overlong path is cut without a report to the caller.
    while (length < kFileSystemMaxPathLength && path[length] != '\0')
        ++length;
    // The path may overlap the field, as when an entry is given its own path, which memcpy does
    // not allow.
    std::memmove(field, path, length);
    field[length] = '\0';
}

const char* FindLastPathComponent(const char* path)
{
    // A forward slash wins wherever it stands: "a\b/c\d" gives "c\d", and backslashes count only
    // when there is no slash. "a/b/" gives an empty string. The result points into the given path
    // and lives as long as it does.
    const char* slash = std::strrchr(path, '/');
    if (slash != nullptr)
        return slash + 1;
    const char* backslash = std::strrchr(path, '\\');
    return backslash != nullptr ? backslash + 1 : path;
}

bool FileSystemHandler::GetParent(const char*, EngineString&)
{
    // The output string is left untouched.
    return false;
}

const char* FileSystemHandler::GetLastPathComponent(const char*)
{
    return nullptr;
}

bool FileSystemHandler::IsReadOnly(FileSystemEntry& entry)
{
    // False here does not mean writable; the error tells the two apart.
    entry.SetError(kFileSystemErrorNotSupported);
    return false;
}

bool FileSystemHandler::IsSymbolicLink(FileSystemEntry& entry)
{
    entry.SetError(kFileSystemErrorNotSupported);
    return false;
}

DateTime FileSystemHandler::GetLastModified(FileSystemEntry& entry)
{
    entry.SetError(kFileSystemErrorNotSupported);
    // 0 is also the packed form of second 0, so the error must be checked.
    return 0;
}

bool FileAccessorHandler::LendPieces(FileSystemEntry&, uint64_t, uint64_t, BytePieceVisitor, void*)
{
    // The visitor is not called, so the caller can still read the bytes the ordinary way.
    return false;
}

bool FileSystemHandler::IsLocked(FileSystemEntry& entry)
{
    entry.SetError(kFileSystemErrorNotSupported);
    return false;
}

bool FileSystemHandler::ReservedA(FileSystemEntry&, uint32_t)
{
    return false;
}

bool FileSystemHandler::SetFileFlags(FileSystemEntry&, uint32_t, uint32_t)
{
    // Returns false without setting an error, so GetError may still hold an older reason.
    return false;
}

bool FileSystemHandler::CreateAsFile(FileSystemEntry&)
{
    return false;
}

bool FileSystemHandler::DeleteRecursive(FileSystemEntry& entry)
{
    // Success and any error come from Delete.
    return Delete(entry, true);
}

bool FileSystemHandler::ResolveRealPath(FileSystemEntry& entry, FileSystemEntry&)
{
    entry.SetError(kFileSystemErrorNotSupported);
    return false;
}

bool FileSystemHandler::Lock(FileSystemEntry& entry, FileLockMode)
{
    // A handler that keeps this default makes File::Lock and FileSystemEntry::Lock answer false.
    entry.SetError(kFileSystemErrorNotSupported);
    return false;
}

bool FileSystemHandler::CopyFile(FileSystemEntry& source, FileSystemEntry&)
{
    // The reason is stored on the source; the destination entry is not touched.
    source.SetError(kFileSystemErrorNotSupported);
    return false;
}

bool FileSystemHandler::Move(FileSystemEntry& source, FileSystemEntry&)
{
    source.SetError(kFileSystemErrorNotSupported);
    return false;
}

FileReservedInfo FileSystemHandler::ReservedB(FileSystemEntry&)
{
    return FileReservedInfo();
}

bool FileSystemHandler::ReservedC(FileSystemEntry& entry, bool)
{
    entry.SetError(kFileSystemErrorNotSupported);
    return false;
}

bool FileSystemHandler::Touch(FileSystemEntry& entry)
{
    entry.SetError(kFileSystemErrorNotSupported);
    return false;
}

void* FileSystemHandler::ReservedD(FileSystemEntry& entry)
{
    entry.SetError(kFileSystemErrorNotSupported);
    return nullptr;
}
