#include "Runtime/Files/FileUtilities.h"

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

void SetCurrentDirectory(const EngineString& path)
{
    GetFileSystem().SetCurrentDirectory(path.c_str());
}
