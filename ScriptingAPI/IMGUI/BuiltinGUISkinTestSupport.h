#pragma once

// The built-in resources written as the data tool writes them (the engine assembly loaded, the GUI module
// running, so the default skin is there with its styles), opened where the player opens them, with the
// resource table over them; Uninstall undoes it whatever way a test ends.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Runtime/Resources/BuiltinPathRemaps.h"
#include "Runtime/Resources/BuiltinResourceManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Testing/TemporaryFolder.h"
#include "Tools/DataTool/BuiltinResourcesWriter.h"

namespace scriptingapitests
{
class BuiltinGUISkinFiles
{
public:
    void Install()
    {
        ASSERT_TRUE(m_Folder.Create("builtinguiskin"));
        ASSERT_TRUE(std::filesystem::create_directory(m_Folder.GetPath() + "/Data"));
        std::vector<BuiltinShaderEntry> shaders;
        std::string error;
        ASSERT_TRUE(WriteBuiltinResources(m_Folder.GetPath() + "/Data/vanto default resources", shaders, error))
            << error;
        InstallBuiltinPathRemaps(EngineString(m_Folder.GetPath().c_str()));
        m_Resources.InitializeResources();
        m_PreviousResources = ExchangeBuiltinResourceManager(&m_Resources);
        m_Installed = true;
    }

    void Uninstall()
    {
        if (!m_Installed)
            return;
        m_Installed = false;
        ExchangeBuiltinResourceManager(m_PreviousResources);
        m_Resources.DestroyAllResources();
        PersistentManager& persistent = GetPersistentManager();
        persistent.UnloadStream(BuiltinResourceManager::kResourceFilePath, true);
        persistent.SetPathRemap("library/vanto default resources", "");
        persistent.SetPathRemap("resources/vanto_builtin_extra", "");
    }

    BuiltinResourceManager& Resources() { return m_Resources; }

private:
    TemporaryFolder m_Folder;
    BuiltinResourceManager m_Resources;
    BuiltinResourceManager* m_PreviousResources = nullptr;
    bool m_Installed = false;
};
} // namespace scriptingapitests
