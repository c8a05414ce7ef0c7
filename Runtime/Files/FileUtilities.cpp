/*
 * Offers file operations by path, so that callers need not handle entries and accessors. Apart
 * from SetCurrentDirectory, the functions first refuse a path holding a NUL, then make it absolute
 * and bind a FileSystemEntry to it, which picks the handler. Questions and deletions go to the
 * entry, while reading and writing open a FileAccessor on it and close it before returning.
 * Failure shows in the return value; only the functions that create a single folder or a cache
 * folder also report it in words.
 */
#include "Runtime/Files/FileUtilities.h"

#include <algorithm>
#include <cstdio>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Core/Strings/UUID.h"
#include "Runtime/Core/Utilities/SHA1.h"

#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileSystemEntry.h"

namespace
{
// A path cut at an embedded NUL would name another file.
bool HoldsNul(const EngineString& path)
{
    // The string knows its length, but c_str() is read up to the first NUL, so "a.txt", a NUL and
    // ".b" would act on "a.txt".
    return path.find('\0') != EngineString::npos;
}
} // namespace

// The mask names the flags to change, the others keep their state. Mask 4 with flags 4 makes the
// file read-only, mask 4 with flags 0 takes that away, and a hidden file stays hidden in both
// cases.
bool SetFileFlags(const EngineString& path, uint32_t mask, uint32_t flags)
{
    if (HoldsNul(path))
        return false;
    FileSystemEntry entry(GetFileSystem().ToAbsolute(path.c_str()).c_str());
    return entry.SetFileFlags(mask, flags);
}

// True for a folder as well as for a file; IsFile tells them apart.
bool IsFileCreated(const EngineString& path)
{
    if (path.empty() || HoldsNul(path))
        return false;
    FileSystemEntry entry(GetFileSystem().ToAbsolute(path.c_str()).c_str());
    return entry.Exists();
}

bool IsFile(const EngineString& path)
{
    if (path.empty() || HoldsNul(path))
        return false;
    FileSystemEntry entry(GetFileSystem().ToAbsolute(path.c_str()).c_str());
    // Both questions are needed: a missing path is not a folder either, so the second alone would
    // take it for a file.
    return entry.Exists() && !entry.IsDir();
}

bool IsDirectoryCreated(const EngineString& path)
{
    if (path.empty() || HoldsNul(path))
        return false;
    FileSystemEntry entry(GetFileSystem().ToAbsolute(path.c_str()).c_str());
    return entry.IsDir();
}

bool EnsureFileExists(const EngineString& path)
{
    if (path.empty() || HoldsNul(path))
        return false;
    FileSystemEntry entry(GetFileSystem().ToAbsolute(path.c_str()).c_str());
    // An existing file must not reach the open below, because write mode would empty it. A folder
    // at the path is a failure.
    if (entry.Exists())
        return !entry.IsDir();
    FileAccessor creator;
    // Opening for writing creates the empty file; it counts as made only if closing succeeds too.
    return creator.Open(entry, kWritePermission) && creator.Close();
}

bool DeletePathIfExists(const EngineString& path, bool recursive)
{
    if (path.empty() || HoldsNul(path))
        return false;
    FileSystemEntry entry(GetFileSystem().ToAbsolute(path.c_str()).c_str());
    // False when nothing is there, so true means that something was really deleted.
    return entry.Exists() && entry.Delete(recursive);
}

bool DeleteFileOrDirectory(const EngineString& path)
{
    if (path.empty() || HoldsNul(path))
        return false;
    FileSystemEntry entry(GetFileSystem().ToAbsolute(path.c_str()).c_str());
    // Folders go with their contents. Existence is not asked first, so the handler decides the
    // answer for a missing path.
    return entry.Delete(true);
}

// A refused path gives 0, the same as an empty file, so 0 alone does not prove that the file
// exists.
uint64_t GetFileLength(const EngineString& path)
{
    if (HoldsNul(path))
        return 0;
    FileSystemEntry entry(GetFileSystem().ToAbsolute(path.c_str()).c_str());
    return entry.GetFileLength();
}

bool CreateDirectory(const EngineString& path)
{
    if (HoldsNul(path))
        return false;
    FileSystem& fileSystem = GetFileSystem();
    const EngineString absolute = fileSystem.ToAbsolute(path.c_str());
    FileSystemEntry entry(absolute.c_str());
    // A folder already there is success, anything else at the path is failure.
    if (entry.Exists())
        return entry.IsDir();
    if (entry.CreateAsDirectory())
        return true;
    // Prints the absolute path and the current directory, since a relative path depends on both.
    // The temporary strings behind the c_str() calls live until the call ends.
    std::printf("CreateDirectory '%s' failed: %s (current dir: %s)\n", absolute.c_str(),
                fileSystem.GetLastErrorText().c_str(), FileSystem::GetCurrentDirectory().c_str());
    return false;
}

bool ReadStringFromFile(std::string& text, const EngineString& path)
{
    // The largest length a text is made for; beyond it the read is refused.
    constexpr uint64_t kLargestText = 0x7FFFFFEF;
    // Cleared first, so a failed read leaves an empty text and not the caller's old one.
    text.clear();
    if (HoldsNul(path))
        return false;
    FileSystemEntry entry(GetFileSystem().ToAbsolute(path.c_str()).c_str());
    const uint64_t length = entry.GetFileLength();
    FileAccessor accessor;
    // The length is tested before opening, so a file that is too large is refused without
    // allocating or having anything to close.
    if (length > kLargestText || !accessor.Open(entry, kReadPermission))
        return false;
    text.resize(static_cast<size_t>(length));
    uint64_t bytesRead = 0;
    // An empty file skips the read, because a read at the end answers false.
    const bool read = length == 0 || accessor.Read(length, text.data(), &bytesRead);
    static_cast<void>(accessor.Close());
    // A file that became shorter after its length was taken gives fewer bytes, which counts as
    // failure and not as a shorter text.
    if (!read || (length != 0 && bytesRead != length))
    {
        text.clear();
        return false;
    }
    return true;
}

bool IsFileLockedAtPath(const EngineString& path)
{
    if (HoldsNul(path))
        return false;
    FileSystemEntry entry(GetFileSystem().ToAbsolute(path.c_str()).c_str());
    return entry.IsLocked();
}

// All or nothing, and the buffer must have room for `length` bytes. In a file of 10 bytes,
// position 8 and length 4 can give only 2 bytes, so the answer is false, though the buffer may
// have been changed.
bool ReadFromFile(const EngineString& path, void* buffer, uint64_t position, uint64_t length)
{
    if (HoldsNul(path))
        return false;
    FileSystemEntry entry(GetFileSystem().ToAbsolute(path.c_str()).c_str());
    FileAccessor accessor;
    if (!accessor.Open(entry, kReadPermission))
        return false;
    uint64_t bytesRead = 0;
    const bool read = accessor.ReadAt(position, length, buffer, &bytesRead);
    // Closed before the results are combined, so that a failed read does not skip it.
    const bool closed = accessor.Close();
    return read && closed && bytesRead == length;
}

bool WriteBytesToFile(const void* bytes, uint64_t length, const EngineString& path)
{
    if (path.empty() || HoldsNul(path))
        return false;
    FileSystemEntry entry(GetFileSystem().ToAbsolute(path.c_str()).c_str());
    FileAccessor accessor;
    // Opening for writing empties an existing file, so its old contents are gone even if the write
    // then fails.
    if (!accessor.Open(entry, kWritePermission))
        return false;
    uint64_t written = 0;
    // Length 0 leaves an empty file and does not touch `bytes`. A short write counts as failure.
    const bool wrote = length == 0 || (accessor.Write(length, bytes, &written) && written == length);
    const bool closed = accessor.Close();
    return wrote && closed;
}

// Hashes the file piece by piece, so memory use does not grow with its size. `digest` is changed
// only on success, and an empty file gets the digest of no bytes.
bool ComputeFileSHA1HexDigest(const EngineString& path, std::string& digest)
{
    // Large enough that the read calls cost little beside the hashing, small enough to stay in the cache
    // between the read and the hash.
    constexpr size_t kChunkBytes = 128 * 1024;
    if (HoldsNul(path))
        return false;
    FileSystemEntry entry(GetFileSystem().ToAbsolute(path.c_str()).c_str());
    FileAccessor accessor;
    if (!accessor.Open(entry, kReadPermission))
        return false;
    // Reading stops at the size the file has when opened: a read at the end answers false like a
    // failure, so the end is never asked for.
    const uint64_t size = accessor.GetSize();
    dynamic_array<uint8_t> chunk(kMemFile);
    chunk.resize_uninitialized(kChunkBytes);
    SHA1Context context;
    for (uint64_t done = 0; done < size;)
    {
        // The last piece is what remains: 300000 bytes are read as 131072, 131072 and 37856.
        const uint64_t wanted = std::min<uint64_t>(kChunkBytes, size - done);
        uint64_t bytesRead = 0;
        // A short read means the file no longer has the size seen at opening, and a digest of part
        // of it would be misleading.
        if (!accessor.Read(wanted, chunk.data(), &bytesRead) || bytesRead != wanted)
        {
            static_cast<void>(accessor.Close());
            return false;
        }
        context.Update(chunk.data(), static_cast<size_t>(bytesRead));
        done += bytesRead;
    }
    if (!accessor.Close())
        return false;
    uint8_t bytes[SHA1Context::kDigestBytes];
    context.Final(bytes);
    digest = FormatSHA1HexDigest(bytes);
    return true;
}

void SetCurrentDirectory(const EngineString& path)
{
    // The previous directory that the call returns is dropped, so a caller who wants to restore it
    // must ask for it beforehand.
    GetFileSystem().SetCurrentDirectory(path.c_str());
}

// `base` is put straight in front of the UUID, so it must end with a slash for the folder to lie
// inside it: "/tmp/c" gives a neighbour named "c" plus the UUID. The path returned is not made
// absolute. An empty string means failure, and also comes back when `attempts` is 0 or less.
EngineString CreateUniqueTemporaryCacheFolder(const EngineString& base, int attempts)
{
    if (HoldsNul(base))
        return EngineString();
    for (int attempt = 0; attempt < attempts; ++attempt)
    {
        uint8_t uuid[kUUIDByteCount];
        CreateUUID(uuid);
        const EngineString path = base + UUIDToString(uuid);
        FileSystemEntry entry(GetFileSystem().ToAbsolute(path.c_str()).c_str());
        // A folder already there may belong to someone else, so it is not reused; the next attempt
        // draws a new UUID.
        if (entry.Exists())
        {
            WarningString(Format("Temporary cache directory '%s' exists", path.c_str()).c_str());
            continue;
        }
        if (entry.CreateAsDirectory())
            return path;
        WarningString(Format("Failed to create temporary cache directory '%s'", path.c_str()).c_str());
    }
    return EngineString();
}

// Makes the missing parents first by calling itself on the path without its last component: for
// "/a/b/c" with only "/a" present, "/a/b" is made and then "/a/b/c". Parents made before a failure
// stay.
bool CreateDirectoryRecursive(const EngineString& path)
{
    if (path.empty() || HoldsNul(path))
        return false;
    FileSystemEntry entry(GetFileSystem().ToAbsolute(path.c_str()).c_str());
    if (entry.IsDir())
        return true;
    // Something other than a folder has the name, so neither it nor anything below it can be made.
    if (entry.Exists())
        return false;
    const size_t slash = path.find_last_of('/');
    // Ends the climb at a root: "/a" has its slash at 0, and in "mem:/a" a colon stands before the
    // slash, so neither "" nor "mem:" is asked for as a folder.
    if (slash != EngineString::npos && slash > 0 && path[slash - 1] != '/' && path[slash - 1] != ':')
    {
        if (!CreateDirectoryRecursive(path.substr(0, slash)))
            return false;
    }
    // Another thread may have made it meanwhile.
    return entry.CreateAsDirectory() || entry.IsDir();
}
