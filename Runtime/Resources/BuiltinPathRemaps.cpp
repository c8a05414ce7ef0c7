#include "Runtime/Resources/BuiltinPathRemaps.h"

#include <string>

#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Serialize/PersistentManager.h"

void InstallBuiltinPathRemaps(const EngineString& dataFolder)
{
    PersistentManager& manager = GetPersistentManager();
    const EngineString defaultResources = AppendPathName(dataFolder, "Data/vanto default resources");
    manager.SetPathRemap("library/vanto default resources",
                         std::string(defaultResources.data(), defaultResources.size()));
    GetFileSystem().RegisterResourcePath("Resources/vanto_builtin_extra");
    // The extra file's name maps to itself; the key is its path-table form, lower-cased as every name is.
    manager.SetPathRemap("resources/vanto_builtin_extra", "Resources/vanto_builtin_extra");
}
