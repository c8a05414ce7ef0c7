#include "Runtime/Files/LocalFileSystemiPhone.h"

#include "Runtime/Files/ApplicationFolders.h"

bool LocalFileSystemiPhone::SetFileFlags(FileSystemEntry&, uint32_t, uint32_t)
{
    // Only the temporary and don't-backup bits mean something on the device: they exclude the
    // file from the device backup. Linux has no such backup, so there is nothing to apply.
    return true;
}

EngineString LocalFileSystemiPhone::GetApplicationPath()
{
    return ::GetApplicationContentsPath();
}

EngineString LocalFileSystemiPhone::GetApplicationContentsPath()
{
    return ::GetApplicationContentsPath();
}

EngineString LocalFileSystemiPhone::GetTemporaryCachePath()
{
    return GetCachesFolderPath();
}

EngineString LocalFileSystemiPhone::GetUserLibraryPath()
{
    return GetDocumentsFolderPath();
}
