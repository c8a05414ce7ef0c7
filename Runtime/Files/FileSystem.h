#pragma once

#include <cstddef>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Threads/ReadWriteLock.h"
#include "Runtime/Files/LocalFileSystemHandler.h"

// The file-system front: finds the handler that serves a path and keeps the current
// directory. Created by the init table (Files unit); reached through GetFileSystem.
class FileSystem
{
public:
    // The current directory buffer, terminator included.
    static constexpr size_t kCurrentDirectoryCapacity = 1040;

    FileSystem();
    FileSystem(const FileSystem&) = delete;
    FileSystem& operator=(const FileSystem&) = delete;

    // Stores the new current directory and returns the previous one. A path that does not
    // fit the buffer is refused with an error and the current directory stays.
    EngineString SetCurrentDirectory(const char* path);
    EngineString GetCurrentDirectory() const;

    // The absolute form of the path, from the handler that serves it.
    EngineString ToAbsolute(const char* path) const;

    FileSystemHandler& GetHandler(const char* path);

private:
    mutable ReadWriteLock m_Lock; // readers: ToAbsolute, GetCurrentDirectory
    LocalFileSystemHandler m_LocalHandler;
    char m_CurrentDirectory[kCurrentDirectoryCapacity];
};

FileSystem& GetFileSystem();
