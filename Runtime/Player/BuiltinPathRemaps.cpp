/*
 * Maps two built-in resource names to the files that hold them; only the default resources are
 * placed under the given data folder.
 */
#include "Runtime/Player/BuiltinPathRemaps.h"

#include <string>

#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Serialize/PersistentManager.h"

void InstallBuiltinPathRemaps(const EngineString& dataFolder)
{
    PersistentManager& manager = GetPersistentManager();
    const EngineString defaultResources = AppendPathName(dataFolder, "Data/vanto default resources");
    manager.SetPathRemap("library/vanto default resources",
                         std::string(defaultResources.data(), defaultResources.size()));
    // A relative path that does not depend on dataFolder.
    manager.SetPathRemap("resources/vanto_builtin_extra", "Resources/vanto_builtin_extra");
}
