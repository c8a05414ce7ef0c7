#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "Runtime/Core/Containers/DenseHashTable.h"
#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/StlAllocator.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Strings/ConstantString.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Serialize/PPtr.h"

class ArchiveStorageReader;

// One named asset of a bundle: the asset and its run in the bundle's preload table.
struct AssetInfo
{
    int32_t preloadIndex = 0;
    int32_t preloadSize = 0; // 0: no run
    PPtr<Object> asset;

    static const char* GetTypeString() { return "AssetInfo"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(preloadIndex, "preloadIndex");
        transfer.Transfer(preloadSize, "preloadSize");
        transfer.Transfer(asset, "asset");
    }
};

// What a loaded asset bundle holds: its named contents, the objects each must be loaded with, its
// main asset, its name and the bundles it depends on. Stored in the bundle's first serialized file;
// the name and identifier tables are rebuilt from the container after every transfer and only read
// afterwards, so the loading thread may look things up while the main thread registers the bundle.
class AssetBundle final : public NamedObject
{
public:
    static constexpr int kClassVersion = 3;
    static constexpr uint32_t kHideFlags = 61;

    using PreloadTable = dynamic_array<PPtr<Object>>;
    // Equal keys allowed; keys order byte-wise, then by length.
    using Container = std::multimap<EngineString, AssetInfo, std::less<EngineString>,
                                    stl_allocator<std::pair<const EngineString, AssetInfo>, kMemFile>>;
    using Range = std::pair<Container::const_iterator, Container::const_iterator>;
    using Dependencies = std::vector<ConstantString, stl_allocator<ConstantString, kMemFile>>;

    explicit AssetBundle(MemLabelIdentifier label);
    ~AssetBundle() override;
    const TypeRecord* GetType() const override;
    bool IgnoresReferencesInUnusedAssetCollection() const override { return true; }

    // Entries whose key equals the name (ASCII lowered); for a name without '/' then those whose
    // file name without extension, then with extension, equals it. Possibly empty.
    Range FindAssetsByName(const char* name) const;
    // Appends the preload run of a named asset; false (nothing appended) for any other identifier.
    bool AppendPreloadForAsset(int32_t instanceID, dynamic_array<int32_t>& instanceIDs) const;
    // Appends one container entry's own preload run (an asset listed twice has two).
    void AppendPreloadRun(const AssetInfo& info, dynamic_array<int32_t>& instanceIDs) const;
    // The class a named asset has in its serialized file, known without loading it; null otherwise.
    const TypeRecord* GetContainedObjectType(int32_t instanceID) const;
    void RebuildLookups();

    const PreloadTable& GetPreloadTable() const { return m_PreloadTable; }
    PreloadTable& GetPreloadTable() { return m_PreloadTable; }
    const Container& GetContainer() const { return m_Container; }
    // Callers that edit the container rebuild the lookups.
    Container& GetContainer() { return m_Container; }
    const AssetInfo& GetMainAsset() const { return m_MainAsset; }
    void SetMainAsset(const AssetInfo& info) { m_MainAsset = info; }
    uint32_t GetRuntimeCompatibility() const { return m_RuntimeCompatibility; }
    void SetRuntimeCompatibility(uint32_t value) { m_RuntimeCompatibility = value; }
    const char* GetAssetBundleName() const { return m_AssetBundleName.c_str(); }
    void SetAssetBundleName(const char* name) { m_AssetBundleName.Assign(name, kMemFile); }
    const Dependencies& GetDependencies() const { return m_Dependencies; }
    Dependencies& GetDependencies() { return m_Dependencies; }
    bool IsStreamedSceneAssetBundle() const { return m_IsStreamedSceneAssetBundle; }
    void SetIsStreamedSceneAssetBundle(bool value) { m_IsStreamedSceneAssetBundle = value; }

    // Set by the load operation, whose unload releases the storage; the bundle never touches it.
    ArchiveStorageReader* GetArchiveStorage() const { return m_ArchiveStorage; }
    void SetArchiveStorage(ArchiveStorageReader* storage) { m_ArchiveStorage = storage; }
    const EngineString& GetBackingFilePath() const { return m_BackingFilePath; }
    bool IsBackingFileCached() const { return m_BackingFileIsCached != 0; }
    void SetBackingFile(const char* path, bool cached)
    {
        m_BackingFilePath = path;
        m_BackingFileIsCached = cached ? 1 : 0;
    }

    VANTO_DECLARE_TRANSFERS;

private:
    using InfoByInstanceID = DenseHashTable<int32_t, const AssetInfo*>;
    using TypeByInstanceID = DenseHashTable<int32_t, const TypeRecord*>;

    PreloadTable m_PreloadTable;
    Container m_Container;
    AssetInfo m_MainAsset;
    uint32_t m_RuntimeCompatibility = 1;
    ConstantString m_AssetBundleName;
    Dependencies m_Dependencies;
    bool m_IsStreamedSceneAssetBundle = false;

    // Derived from m_Container; the info pointers point into its entries.
    Container m_NameWithoutExtensionLookup;
    Container m_FileNameLookup;
    InfoByInstanceID* m_PreloadByInstanceID = nullptr;
    TypeByInstanceID* m_TypeByInstanceID = nullptr;

    ArchiveStorageReader* m_ArchiveStorage = nullptr;
    EngineString m_BackingFilePath;
    uint8_t m_BackingFileIsCached = 0;
};
