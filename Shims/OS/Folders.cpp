#include "Shims/OS/Folders.h"

#include <cassert>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
std::mutex s_Mutex;
// Plain storage: nothing allocated at static construction or destruction time.
char s_FolderName[osshim::kMaxApplicationFolderName];
bool s_FolderNameSet = false;
char s_FolderRoot[PATH_MAX];

std::string Join(const std::string& base, std::string_view name)
{
    if (base.empty() || base.back() == '/')
        return base + std::string(name);
    return base + "/" + std::string(name);
}

bool IsFolder(const std::string& path)
{
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::string GetBaseDirectory(const char* variable, const char* homeRelative)
{
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] == '/')
        return value;
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/')
        return std::string();
    return Join(home, homeRelative);
}

std::string GetRootRelativePath(const std::string& root, osshim::UserFolder folder)
{
    switch (folder)
    {
    case osshim::UserFolder::kDocuments:
        return Join(root, "Documents");
    case osshim::UserFolder::kLibrary:
        return Join(root, "Library");
    case osshim::UserFolder::kCaches:
        return Join(root, "Library/Caches");
    case osshim::UserFolder::kPreferences:
        return Join(root, "Library/Preferences");
    }
    return std::string();
}
} // namespace

std::string osshim::GetUserFolderPath(UserFolder folder)
{
    const std::string root = GetFolderRoot();
    if (!root.empty())
        return GetRootRelativePath(root, folder);

    std::string base;
    switch (folder)
    {
    case UserFolder::kDocuments:
        base = GetBaseDirectory("XDG_DATA_HOME", ".local/share");
        break;
    case UserFolder::kLibrary:
        base = GetBaseDirectory("XDG_STATE_HOME", ".local/state");
        break;
    case UserFolder::kCaches:
        base = GetBaseDirectory("XDG_CACHE_HOME", ".cache");
        break;
    case UserFolder::kPreferences:
        base = GetBaseDirectory("XDG_CONFIG_HOME", ".config");
        break;
    }
    const std::string name = GetApplicationFolderName();
    if (base.empty() || name.empty())
        return std::string();
    return Join(base, name);
}

std::string osshim::GetCreatedUserFolderPath(UserFolder folder)
{
    const std::string path = GetUserFolderPath(folder);
    if (path.empty() || !CreateFolderWithParents(path))
        return std::string();
    return path;
}

bool osshim::CreateFolderWithParents(const std::string& path)
{
    if (path.empty())
        return false;
    if (IsFolder(path))
        return true;
    for (size_t seam = path.find('/', 1);; seam = path.find('/', seam + 1))
    {
        const std::string prefix = path.substr(0, seam);
        if (!prefix.empty() && ::mkdir(prefix.c_str(), 0700) != 0 && !(errno == EEXIST && IsFolder(prefix)))
        {
            if (errno == EEXIST)
                errno = ENOTDIR;
            return false;
        }
        if (seam == std::string::npos)
            return true;
    }
}

void osshim::SetFolderRoot(std::string_view root)
{
    std::string absolute(root);
    if (!absolute.empty() && absolute[0] != '/')
    {
        char current[PATH_MAX];
        if (::getcwd(current, sizeof(current)) == nullptr)
            return;
        absolute = Join(current, absolute);
    }
    if (absolute.size() >= sizeof(s_FolderRoot))
        return;
    std::lock_guard<std::mutex> lock(s_Mutex);
    std::memcpy(s_FolderRoot, absolute.c_str(), absolute.size() + 1);
}

std::string osshim::GetFolderRoot()
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    return s_FolderRoot;
}

void osshim::ApplyCommandLine(int argc, const char* const* argv)
{
    for (int i = 1; i + 1 < argc; ++i)
    {
        if (std::strcmp(argv[i], "-folderRoot") == 0)
            SetFolderRoot(argv[i + 1]);
    }
}

void osshim::SetApplicationFolderName(const char* name)
{
    const size_t length = std::strlen(name);
    assert(length < kMaxApplicationFolderName);
    assert(std::strchr(name, '/') == nullptr && std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0);
    if (length >= kMaxApplicationFolderName || std::strchr(name, '/') != nullptr || std::strcmp(name, ".") == 0 ||
        std::strcmp(name, "..") == 0)
        return;
    std::lock_guard<std::mutex> lock(s_Mutex);
    std::memcpy(s_FolderName, name, length + 1);
    s_FolderNameSet = length > 0;
}

std::string osshim::GetApplicationFolderName()
{
    {
        std::lock_guard<std::mutex> lock(s_Mutex);
        if (s_FolderNameSet)
            return s_FolderName;
    }
    const std::string executable = GetExecutablePath();
    const size_t slash = executable.rfind('/');
    return slash == std::string::npos ? executable : executable.substr(slash + 1);
}

std::string osshim::GetExecutablePath()
{
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof(buffer));
    // A result that fills the buffer may have been cut short.
    if (length <= 0 || static_cast<size_t>(length) >= sizeof(buffer))
        return std::string();
    return std::string(buffer, static_cast<size_t>(length));
}
