#include "Runtime/Files/FileUtilities.h"

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Utilities/SHA1.h"

#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileSystemEntry.h"

bool SetFileFlags(const EngineString& path, uint32_t mask, uint32_t flags)
{
    const FileSystemEntry entry(GetFileSystem().ToAbsolute(path.c_str()).c_str());
    return entry.SetFlags(mask, flags);
}

bool IsFileCreated(const EngineString& path)
{
    if (path.empty())
        return false;
    const FileSystemEntry entry(GetFileSystem().ToAbsolute(path.c_str()).c_str());
    return entry.Exists();
}

bool IsFileLockedAtPath(const EngineString& path)
{
    const FileSystemEntry entry(GetFileSystem().ToAbsolute(path.c_str()).c_str());
    return entry.IsLocked();
}

bool ReadFromFile(const EngineString& path, void* buffer, uint64_t position, uint64_t length)
{
    FileSystemEntry entry(GetFileSystem().ToAbsolute(path.c_str()).c_str());
    FileAccessor accessor;
    if (!accessor.Open(entry, kReadPermission, 0))
        return false;
    uint64_t bytesRead = 0;
    const bool read = accessor.ReadAt(position, length, buffer, &bytesRead);
    const bool closed = accessor.Close();
    return read && closed && bytesRead == length;
}

bool ComputeFileSHA1HexDigest(const EngineString& path, std::string& digest)
{
    // Large enough that the read calls cost little beside the hashing, small enough to stay in the cache
    // between the read and the hash.
    constexpr size_t kChunkBytes = 128 * 1024;
    FileSystemEntry entry(GetFileSystem().ToAbsolute(path.c_str()).c_str());
    FileAccessor accessor;
    if (!accessor.Open(entry, kReadPermission, 0))
        return false;
    dynamic_array<uint8_t> chunk(kMemFile);
    chunk.resize_uninitialized(kChunkBytes);
    SHA1Context context;
    for (;;)
    {
        uint64_t bytesRead = 0;
        if (!accessor.Read(kChunkBytes, chunk.data(), &bytesRead))
            return false;
        context.Update(chunk.data(), static_cast<size_t>(bytesRead));
        // The handler fills the whole chunk unless the file ends.
        if (bytesRead < kChunkBytes)
            break;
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
    GetFileSystem().SetCurrentDirectory(path.c_str());
}
