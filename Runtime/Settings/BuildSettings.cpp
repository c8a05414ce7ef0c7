#include "Runtime/Settings/BuildSettings.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Core/Strings/StringUtility.h"
#include "Runtime/Core/Utilities/EngineVersion.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/TypeRegistry.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Serialize/StoredForms.h"
#include "Runtime/Serialize/StringElement.h"
#include "Runtime/Serialize/TransferKindTraits.h"

namespace
{
constexpr int kBuildSettingsVersion = 2;
constexpr char kTypePointerName[] = "Type*";
constexpr char kBoolName[] = "bool";
constexpr const char* kReservedNames[7] = {"m_Reserved0", "m_Reserved1", "m_Reserved2", "m_Reserved3",
                                           "m_Reserved4", "m_Reserved5", "m_Reserved6"};

using ReservedByte = ScalarStoredAs<uint8_t, kBoolName>;

struct StoredClassHash
{
    ScalarStoredAs<int32_t, kTypePointerName> first;
    Hash128 second;

    static const char* GetTypeString() { return "pair"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(first, "first");
        transfer.Transfer(second, "second");
    }
};

struct StoredScriptHash
{
    Hash128 first;
    Hash128 second;

    static const char* GetTypeString() { return "pair"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(first, "first");
        transfer.Transfer(second, "second");
    }
};

bool HashLess(const Hash128& a, const Hash128& b)
{
    uint64_t halvesA[2];
    uint64_t halvesB[2];
    std::memcpy(halvesA, a.bytes, sizeof(halvesA));
    std::memcpy(halvesB, b.bytes, sizeof(halvesB));
    return halvesA[0] != halvesB[0] ? halvesA[0] < halvesB[0] : halvesA[1] < halvesB[1];
}

bool ClassHashLess(const BuildSettings::ClassHash& a, const BuildSettings::ClassHash& b)
{
    return a.first != b.first ? std::less<const TypeRecord*>()(a.first, b.first) : HashLess(a.second, b.second);
}

bool StartsWithAssetsFolder(const char* path)
{
    return StrNICmp(path, "Assets/", 7) == 0;
}

bool EndsWithSceneExtension(const char* path)
{
    const size_t length = std::strlen(path);
    return length >= 6 && StrICmp(path + length - 6, ".vanto") == 0;
}

// A stored path without its extension and, inside "Assets/", without that first folder.
EngineString ShortScenePath(const EngineString& path)
{
    EngineString shortPath = DeletePathNameExtension(path);
    if (StartsWithAssetsFolder(path.c_str()))
        shortPath.erase(0, shortPath.find('/') + 1);
    return shortPath;
}

bool SameIgnoringCase(const EngineString& a, const char* b, size_t bLength)
{
    return a.size() == bLength && StrICmp(a.c_str(), b) == 0;
}
} // namespace

BuildSettings::BuildSettings(MemLabelIdentifier label) : GlobalGameManager(label), m_Version("1.0.0") {}

const TypeRecord* BuildSettings::GetType() const
{
    return &TypeOf::BuildSettings;
}

void BuildSettings::AwakeFromLoad(int32_t awakeMode)
{
    GlobalGameManager::AwakeFromLoad(awakeMode);
    m_LevelFileNames.resize(scenes.size());
    for (size_t i = 0; i < scenes.size(); ++i)
        m_LevelFileNames[i] = Format("level%d", static_cast<int>(i));
}

EngineString BuildSettings::GetScenePathAt(int index) const
{
    if (index < 0 || index >= GetSceneCount())
        return EngineString();
    return scenes[static_cast<size_t>(index)];
}

EngineString BuildSettings::GetLevelFileName(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_LevelFileNames.size())
        return EngineString();
    return m_LevelFileNames[static_cast<size_t>(index)];
}

int BuildSettings::GetSceneIndex(const char* nameOrPath) const
{
    const size_t length = std::strlen(nameOrPath);
    if (std::strchr(nameOrPath, '/') == nullptr)
    {
        for (size_t i = 0; i < scenes.size(); ++i)
        {
            if (SameIgnoringCase(DeletePathNameExtension(GetLastPathNameComponent(scenes[i])), nameOrPath, length))
                return static_cast<int>(i);
        }
        return -1;
    }
    for (size_t i = 0; i < scenes.size(); ++i)
    {
        if (StrICmp(scenes[i].c_str(), nameOrPath) == 0)
            return static_cast<int>(i);
    }
    for (size_t i = 0; i < scenes.size(); ++i)
    {
        if (SameIgnoringCase(ShortScenePath(scenes[i]), nameOrPath, length))
            return static_cast<int>(i);
    }
    return -1;
}

Hash128 BuildSettings::GetRuntimeClassHash(const TypeRecord* type) const
{
    const auto found = std::lower_bound(runtimeClassHashes.begin(), runtimeClassHashes.end(), type,
                                        [](const ClassHash& entry, const TypeRecord* key)
                                        { return std::less<const TypeRecord*>()(entry.first, key); });
    return found != runtimeClassHashes.end() && found->first == type ? found->second : Hash128();
}

Hash128 BuildSettings::GetScriptHash(const Hash128& script) const
{
    const auto found =
        std::lower_bound(scriptHashes.begin(), scriptHashes.end(), script,
                         [](const ScriptHash& entry, const Hash128& key) { return HashLess(entry.first, key); });
    const bool match =
        found != scriptHashes.end() && std::memcmp(found->first.bytes, script.bytes, sizeof(script.bytes)) == 0;
    return match ? found->second : Hash128();
}

template <class TransferFunction> void BuildSettings::Transfer(TransferFunction& transfer)
{
    GlobalGameManager::Transfer(transfer);
    transfer.SetVersion(kBuildSettingsVersion);
    constexpr bool kReads = kIsReadingTransfer<TransferFunction>;

    TransferStringList(transfer, scenes, "scenes");
    TransferStringList(transfer, preloadedPlugins, "preloadedPlugins");
    TransferStringList(transfer, enabledVRDevices, "enabledVRDevices");

    ReservedByte reserved[7];
    for (int i = 0; i < 7; ++i)
        reserved[i].value = m_Reserved[i];
    for (int i = 0; i < 6; ++i)
        transfer.Transfer(reserved[i], kReservedNames[i]);
    transfer.Transfer(hasShadows, "hasShadows");
    transfer.Transfer(hasSoftShadows, "hasSoftShadows");
    transfer.Transfer(hasLocalLightShadows, "hasLocalLightShadows");
    transfer.Transfer(reserved[6], kReservedNames[6]);
    for (int i = 0; i < 7; ++i)
        m_Reserved[i] = reserved[i].value;
    transfer.Transfer(enableDynamicBatching, "enableDynamicBatching");
    transfer.Transfer(isDebugBuild, "isDebugBuild");
    transfer.Transfer(usesOnMouseEvents, "usesOnMouseEvents");
    transfer.Transfer(hasClusterRendering, "hasClusterRendering");
    transfer.Align();
    transfer.TransferString(m_Version, "m_Version");
    transfer.Align();
    transfer.TransferString(m_AuthToken, "m_AuthToken");
    transfer.Align();
    if constexpr (kReads && !std::is_same_v<TransferFunction, ReferenceRemapper>)
        m_Incompatible = EngineVersion(m_Version.c_str()) < EngineVersion(kMinimumVersion);

    BuildSettings::Vector<StoredClassHash> classHashes;
    BuildSettings::Vector<StoredScriptHash> scripts;
    if constexpr (!kReads)
    {
        for (const ClassHash& entry : runtimeClassHashes)
            classHashes.push_back(
                StoredClassHash{{entry.first != nullptr ? entry.first->persistentTypeID : -1}, entry.second});
        for (const ScriptHash& entry : scriptHashes)
            scripts.push_back(StoredScriptHash{entry.first, entry.second});
    }
    StoredMap<BuildSettings::Vector<StoredClassHash>> classMap{classHashes};
    transfer.Transfer(classMap, "runtimeClassHashes");
    const bool readClassHashes = DidReadLastField(transfer);
    StoredMap<BuildSettings::Vector<StoredScriptHash>> scriptMap{scripts};
    transfer.Transfer(scriptMap, "scriptHashes");
    const bool readScriptHashes = DidReadLastField(transfer);
    if constexpr (kReads && !std::is_same_v<TransferFunction, ReferenceRemapper>)
    {
        if (readClassHashes)
        {
            runtimeClassHashes.clear();
            for (const StoredClassHash& stored : classHashes)
                runtimeClassHashes.emplace_back(GetTypeRegistry().FindOrCreateTypeForFile(stored.first.value),
                                                stored.second);
            std::sort(runtimeClassHashes.begin(), runtimeClassHashes.end(), &ClassHashLess);
        }
        if (readScriptHashes)
        {
            scriptHashes.clear();
            for (const StoredScriptHash& stored : scripts)
                scriptHashes.emplace_back(stored.first, stored.second);
        }
    }

    transfer.TransferSTLStyleArray(m_GraphicsAPIs, "m_GraphicsAPIs");
}

VANTO_IMPLEMENT_TRANSFERS(BuildSettings);

BuildSettings* GetBuildSettingsPtr()
{
    return static_cast<BuildSettings*>(GetManagerByIndex(ManagerContext::kBuildSettings));
}

BuildSettings& GetBuildSettings()
{
    BuildSettings* settings = GetBuildSettingsPtr();
    VANTO_ASSERT(settings != nullptr);
    return *settings;
}

EngineString MakeScenePath(const char* path)
{
    EngineString result;
    if (!StartsWithAssetsFolder(path))
        result = "Assets/";
    result += path;
    if (!EndsWithSceneExtension(path))
        result += ".vanto";
    return result;
}

VANTO_REGISTER_CLASS(BuildSettings, BuildSettings);
