#include "Runtime/Platform/ApplicationFolders.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"

namespace
{
// Plain storage: no allocation at static construction or destruction time.
Mutex s_FolderNameMutex;
char s_FolderName[kMaxApplicationFolderName];
bool s_FolderNameSet = false;

EngineString GetExecutablePath()
{
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof(buffer));
    // A result that fills the buffer may have been cut short.
    if (length <= 0 || static_cast<size_t>(length) >= sizeof(buffer))
        return EngineString();
    return EngineString(buffer, static_cast<size_t>(length));
}

bool IsDirectoryCreated(const EngineString& path)
{
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool CreateDirectoryRecursive(const EngineString& path)
{
    if (path.empty())
        return false;
    for (size_t seam = path.find('/', 1);; seam = path.find('/', seam + 1))
    {
        const EngineString prefix = path.substr(0, seam);
        if (::mkdir(prefix.c_str(), 0700) != 0 && !(errno == EEXIST && IsDirectoryCreated(prefix)))
            return false;
        if (seam == EngineString::npos)
            return true;
    }
}

// An unset, empty or relative base directory is ignored in favour of the home fallback.
EngineString GetBaseDirectory(const char* variable, const char* homeRelative)
{
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] == '/')
        return value;
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/')
        return EngineString();
    return AppendPathName(home, homeRelative);
}

EngineString GetApplicationFolder(const char* variable, const char* homeRelative)
{
    const EngineString base = GetBaseDirectory(variable, homeRelative);
    const EngineString name = GetApplicationFolderName();
    if (base.empty() || name.empty())
        return EngineString();
    return AppendPathName(base, name);
}

EngineString GetCreatedFolder(const EngineString& path)
{
    if (path.empty() || IsDirectoryCreated(path) || CreateDirectoryRecursive(path))
        return path;
    return EngineString();
}
} // namespace

EngineString GetApplicationContentsPath()
{
    const EngineString executable = GetExecutablePath();
    return executable.empty() ? executable : DeleteLastPathNameComponent(executable);
}

EngineString GetDataFolderPath()
{
    return AppendPathName(GetApplicationContentsPath(), "Data");
}

EngineString GetStreamingAssetsPath()
{
    return AppendPathName(GetDataFolderPath(), "Raw");
}

EngineString GetDocumentsFolderPath()
{
    return GetApplicationFolder("XDG_DATA_HOME", ".local/share");
}

EngineString GetCachesFolderPath()
{
    return GetApplicationFolder("XDG_CACHE_HOME", ".cache");
}

EngineString GetPersistentDataPath()
{
    return GetCreatedFolder(GetDocumentsFolderPath());
}

EngineString GetTemporaryCachePath()
{
    return GetCreatedFolder(GetCachesFolderPath());
}

const char* GetCacheFolderName()
{
    return "Shared";
}

void SetApplicationFolderName(const char* name)
{
    const size_t length = std::strlen(name);
    VANTO_ASSERT(length < kMaxApplicationFolderName);
    VANTO_ASSERT(std::strchr(name, '/') == nullptr && std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0);
    Mutex::AutoLock lock(s_FolderNameMutex);
    std::memcpy(s_FolderName, name, length + 1);
    s_FolderNameSet = length > 0;
}

EngineString GetApplicationFolderName()
{
    {
        Mutex::AutoLock lock(s_FolderNameMutex);
        if (s_FolderNameSet)
            return s_FolderName;
    }
    const EngineString executable = GetExecutablePath();
    return executable.empty() ? executable : GetLastPathNameComponent(executable);
}
