#pragma once

#include "Runtime/Files/LocalFileSystemPosix.h"

// The local handler the front creates: POSIX files, with the application's folders and the
// file flags answered by the platform (on Linux: the bundle folder beside the executable and
// the user's XDG folders; backup exclusion does not exist and answers success).
class LocalFileSystemiPhone final : public LocalFileSystemPosix
{
public:
    bool SetFileFlags(FileSystemEntry& entry, uint32_t mask, uint32_t flags) override;

    EngineString GetApplicationPath() override;
    EngineString GetApplicationContentsPath() override;
    EngineString GetTemporaryCachePath() override;
    EngineString GetUserLibraryPath() override;
};
