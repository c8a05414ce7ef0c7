#pragma once

#include <cstdint>

#include "Runtime/Files/FileSystemHandler.h"

// The handler of the device's own files: every path no mounted handler claims ends here.
// Adds the questions about the application's folders and the disk.
class LocalFileSystemHandler : public FileSystemHandler
{
public:
    virtual EngineString GetApplicationPath() = 0;
    virtual EngineString GetApplicationContentsPath() = 0;
    virtual EngineString GetManagedFolderPath() = 0;
    virtual EngineString GetDataFolderPath() = 0;
    virtual EngineString GetTemporaryCachePath() = 0;
    virtual EngineString GetUserLibraryPath() = 0;
    virtual EngineString GetUserConfigFolderPath() = 0;
    virtual EngineString GetLastErrorText() = 0;
    virtual uint64_t ReservedE() = 0;
    // Bytes available to unprivileged users on the volume that holds the path.
    [[nodiscard]] virtual bool GetAvailableDiskSpace(const char* path, uint64_t& bytes) = 0;
};
