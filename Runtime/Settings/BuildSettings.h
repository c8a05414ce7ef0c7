#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/StlAllocator.h"
#include "Runtime/Core/Utilities/Hash128.h"
#include "Runtime/Objects/GameManager.h"

// What the build that produced the data folder contained: the scenes in build order, its rendering
// features, the plug-ins and VR devices it enables, the layout hashes of its classes and scripts and
// the graphics interfaces in order of preference. Manager 10; read-only after start-up.
class BuildSettings final : public GlobalGameManager
{
public:
    template <class T> using Vector = std::vector<T, stl_allocator<T, kMemManager>>;
    using ClassHash = std::pair<const TypeRecord*, Hash128>;
    using ScriptHash = std::pair<Hash128, Hash128>;

    // The oldest engine version whose build settings this player reads.
    static constexpr const char* kMinimumVersion = "5.0.0a1";

    explicit BuildSettings(MemLabelIdentifier label);
    const TypeRecord* GetType() const override;
    void AwakeFromLoad(int32_t awakeMode) override;

    int GetSceneCount() const { return static_cast<int>(scenes.size()); }
    // Empty for an index outside the list.
    EngineString GetScenePathAt(int index) const;
    EngineString GetLevelFileName(int index) const;
    // The build index of a scene named by its file name, its short path or its whole stored path
    // (ASCII case ignored); -1 when none matches.
    int GetSceneIndex(const char* nameOrPath) const;

    // All zero when the class or the script has no entry.
    Hash128 GetRuntimeClassHash(const TypeRecord* type) const;
    Hash128 GetScriptHash(const Hash128& script) const;

    // True when the stored data was written by an engine older than kMinimumVersion. Start-up refuses
    // such data instead of running on it.
    bool IsIncompatible() const { return m_Incompatible; }

    Vector<EngineString> scenes;
    Vector<EngineString> preloadedPlugins;
    Vector<EngineString> enabledVRDevices;
    Vector<ClassHash> runtimeClassHashes;
    Vector<ScriptHash> scriptHashes;
    bool enableDynamicBatching = true;
    bool hasShadows = true;
    bool hasSoftShadows = true;
    bool hasLocalLightShadows = true;
    bool isDebugBuild = true;
    bool usesOnMouseEvents = true;
    bool hasClusterRendering = false;
    EngineString m_AuthToken;
    EngineString m_Version;
    Vector<int32_t> m_GraphicsAPIs;

    VANTO_DECLARE_TRANSFERS;

private:
    // Written back as read; nothing reads them.
    uint8_t m_Reserved[7] = {};
    bool m_Incompatible = false;
    Vector<EngineString> m_LevelFileNames;
};

// Null before the global managers are loaded.
BuildSettings* GetBuildSettingsPtr();
BuildSettings& GetBuildSettings();

// The stored form of a scene path: "Assets/" in front and ".vanto" behind unless already there.
EngineString MakeScenePath(const char* path);
