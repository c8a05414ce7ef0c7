#pragma once

#include <cstdint>

#include "Runtime/AssetBundles/AssetBundleManager.h"
#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Strings/ConstantString.h"
#include "Runtime/Loading/LoadOperation.h"
#include "Runtime/Scripting/ScriptingObject.h"

class AssetBundle;
class Object;

// Loads named assets out of a loaded bundle on the loading thread: the assets whose class derives
// from the requested scripting class (null: any class), with their runs of the bundle's preload
// table. Registered with the bundle manager for its whole life, so that the unused-asset collection
// keeps what it loads.
class AssetBundleLoadAssetOperation final : public LoadOperation, public AssetLoadOperationLists
{
public:
    // Use CreateAssetBundleLoadAssetOperation, which also queues it.
    AssetBundleLoadAssetOperation(MemLabelIdentifier label, AssetBundle* bundle, const char* assetName,
                                  ScriptingClass* requestedType, bool loadAll);

    bool IsDone() const override { return LoadOperation::IsDone(); }
    void Perform() override;
    const dynamic_array<int32_t>& GetAssetPreloadList() const override { return m_InstanceIDsToLoad; }
    const dynamic_array<int32_t>& GetDependencyPreloadList() const override { return m_InstanceIDsInMemory; }

    // Waits for the preload queue when not done; then the live matching assets in result order (only
    // the first with `firstOnly`).
    void GetLoadedAssets(dynamic_array<Object*>& assets, bool firstOnly);
    // Null when nothing was loaded.
    Object* GetLoadedAsset();

    const dynamic_array<int32_t>& GetResults() const { return m_Results; }
    bool HasWorkToLoad() const { return !m_InstanceIDsToLoad.empty(); }
    // Completes without the queue.
    void CompleteAtOnce();

protected:
    ~AssetBundleLoadAssetOperation() override;

private:
    bool MatchesRequestedType(Object& object) const;

    int32_t m_Bundle;
    ConstantString m_BundleName;
    EngineString m_AssetName;
    ScriptingClass* m_RequestedType;
    dynamic_array<int32_t> m_Results;
    dynamic_array<int32_t> m_InstanceIDsToLoad;
    dynamic_array<int32_t> m_InstanceIDsInMemory;
};

// The new operation holds one reference, the caller's; it is queued, or done at once when nothing
// needs loading.
AssetBundleLoadAssetOperation* CreateAssetBundleLoadAssetOperation(AssetBundle* bundle, const char* assetName,
                                                                   ScriptingClass* requestedType, bool loadAll);
