/*
 * Builds the engine's folder paths from what the OS shim reports and from a data folder that
 * start-up may set. The streaming assets path is derived from the data folder, so setting that
 * folder moves both. The remaining user folders and the folder name are passed through from the
 * shim as engine strings.
 */
#include "Runtime/Files/ApplicationFolders.h"

#include <cstring>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Shims/OS/Folders.h"

// The limit is declared in both headers; changing only one of them stops the build here.
static_assert(kMaxApplicationFolderName == osshim::kMaxApplicationFolderName);

namespace
{
EngineString ToEngineString(const std::string& text)
{
    return EngineString(text.data(), text.size());
}

// Written once by the player's start-up and shut-down on the main thread, before and after anything
// asks for it.
EngineString s_DataFolder;
} // namespace

EngineString GetApplicationContentsPath()
{
    const EngineString executable = ToEngineString(osshim::GetExecutablePath());
    // Empty text is returned as it is, so there is always a component to delete.
    return executable.empty() ? executable : DeleteLastPathNameComponent(executable);
}

EngineString GetDataFolderPath()
{
    return s_DataFolder.empty() ? AppendPathName(GetApplicationContentsPath(), "Data") : s_DataFolder;
}

void SetDataFolderPath(const EngineString& folder)
{
    s_DataFolder = folder;
}

EngineString GetStreamingAssetsPath()
{
    // A data folder of /game/Data gives /game/Data/Raw.
    return AppendPathName(GetDataFolderPath(), "Raw");
}

EngineString GetDocumentsFolderPath()
{
    return ToEngineString(osshim::GetUserFolderPath(osshim::UserFolder::kDocuments));
}

EngineString GetCachesFolderPath()
{
    return ToEngineString(osshim::GetUserFolderPath(osshim::UserFolder::kCaches));
}

EngineString GetPersistentDataPath()
{
    return ToEngineString(osshim::GetCreatedUserFolderPath(osshim::UserFolder::kDocuments));
}

EngineString GetTemporaryCachePath()
{
    return ToEngineString(osshim::GetCreatedUserFolderPath(osshim::UserFolder::kCaches));
}

const char* GetCacheFolderName()
{
    return "Shared";
}

void SetApplicationFolderName(const char* name)
{
    // The comparison is strict, so the longest accepted name has 255 characters. The name must not
    // be null.
    VANTO_ASSERT(std::strlen(name) < kMaxApplicationFolderName);
    // Empty text passes these checks, which lets it restore the default.
    VANTO_ASSERT(std::strchr(name, '/') == nullptr && std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0);
    osshim::SetApplicationFolderName(name);
}

EngineString GetApplicationFolderName()
{
    return ToEngineString(osshim::GetApplicationFolderName());
}
