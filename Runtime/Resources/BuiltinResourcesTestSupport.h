#pragma once

// Test support: the built-in resources file as the data tool writes it, opened where the player opens
// it and made the process's resource table for the test's life (the default font "Arial.ttf" with its
// material and texture, the built-in shaders and meshes).

#include <filesystem>
#include <string>
#include <vector>

#include "Runtime/Resources/BuiltinPathRemaps.h"
#include "Runtime/Resources/BuiltinResourceManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/TextRendering/FontEngine.h"
#include "Testing/TemporaryFolder.h"
#include "Tools/DataTool/BuiltinResourcesWriter.h"

class ScopedBuiltinResourcesFile
{
public:
    ScopedBuiltinResourcesFile() = default;
    ScopedBuiltinResourcesFile(const ScopedBuiltinResourcesFile&) = delete;
    ScopedBuiltinResourcesFile& operator=(const ScopedBuiltinResourcesFile&) = delete;
    ~ScopedBuiltinResourcesFile()
    {
        if (!m_Open)
            return;
        ExchangeBuiltinResourceManager(m_Previous);
        m_Resources.DestroyAllResources();
        PersistentManager& persistent = GetPersistentManager();
        persistent.UnloadStream(BuiltinResourceManager::kResourceFilePath, true);
        persistent.SetPathRemap("library/vanto default resources", "");
        persistent.SetPathRemap("resources/vanto_builtin_extra", "");
    }

    // False, with the reason, when the file could not be written.
    [[nodiscard]] bool Open(std::string& error)
    {
        TextRendering::InitializeFontEngine();
        if (!m_Folder.Create("builtinresources") || !std::filesystem::create_directory(m_Folder.GetPath() + "/Data"))
        {
            error = "no temporary folder";
            return false;
        }
        if (!WriteBuiltinResources(m_Folder.GetPath() + "/Data/vanto default resources", m_Shaders, error))
            return false;
        InstallBuiltinPathRemaps(EngineString(m_Folder.GetPath().c_str()));
        m_Resources.InitializeResources();
        m_Previous = ExchangeBuiltinResourceManager(&m_Resources);
        m_Open = true;
        return true;
    }

    BuiltinResourceManager& GetResources() { return m_Resources; }

private:
    TemporaryFolder m_Folder;
    std::vector<BuiltinShaderEntry> m_Shaders;
    BuiltinResourceManager m_Resources;
    BuiltinResourceManager* m_Previous = nullptr;
    bool m_Open = false;
};
