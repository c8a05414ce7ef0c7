#include "Runtime/AssetBundles/AssetBundleLoadAssetOperation.h"

#include <algorithm>

#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Loading/PreloadManager.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace
{
bool ClassDerivesFrom(ScriptingClass* klass, ScriptingClass* requested)
{
    if (requested == nullptr)
        return true;
    return klass != nullptr && scriptrt::ClassIsSubclassOf(klass, requested, false);
}

AssetBundle* ResolveBundle(int32_t instanceID)
{
    if (instanceID == 0)
        return nullptr;
    Object* object = FindObjectInRegistry(instanceID);
    return object != nullptr && object->IsDerivedFrom(&TypeOf::AssetBundle) ? static_cast<AssetBundle*>(object)
                                                                            : nullptr;
}
} // namespace

AssetBundleLoadAssetOperation::AssetBundleLoadAssetOperation(MemLabelIdentifier label, AssetBundle* bundle,
                                                             const char* assetName, ScriptingClass* requestedType,
                                                             bool loadAll)
    : LoadOperation(label), m_Bundle(bundle != nullptr ? bundle->GetInstanceID() : 0),
      m_AssetName(assetName != nullptr ? assetName : ""), m_RequestedType(requestedType), m_Results(label),
      m_InstanceIDsToLoad(kMemThread), m_InstanceIDsInMemory(label)
{
    if (bundle != nullptr)
        m_BundleName.Assign(bundle->GetName(), label);
    GetAssetBundleManager().RegisterLoadOperation(this);

    AssetBundle* live = ResolveBundle(m_Bundle);
    if (live == nullptr)
    {
        WarningString(
            Format("AssetBundleRequest won't complete. Asset bundle %s was already unloaded.", m_BundleName.c_str())
                .c_str());
        return;
    }

    AssetBundle::Range candidates = m_AssetName.empty()
                                        ? AssetBundle::Range(live->GetContainer().begin(), live->GetContainer().end())
                                        : live->FindAssetsByName(m_AssetName.c_str());
    dynamic_array<int32_t> run(kMemTempAlloc);
    for (auto it = candidates.first; it != candidates.second; ++it)
    {
        const int32_t instanceID = it->second.asset.GetInstanceID();
        const TypeRecord* type = live->GetContainedObjectType(instanceID);
        if (type == nullptr)
            continue;
        const bool isScript = type == &TypeOf::NovaBehaviour;
        const bool derives = !isScript && ClassDerivesFrom(GetScriptingClassForNativeType(*type), m_RequestedType);
        if (!isScript && !derives)
            continue;
        m_Results.push_back(instanceID);
        run.clear();
        live->AppendPreloadRun(it->second, run);
        dynamic_array<int32_t>& target =
            FindObjectInRegistry(instanceID) != nullptr ? m_InstanceIDsInMemory : m_InstanceIDsToLoad;
        for (int32_t id : run)
            target.push_back(id);
        if (!loadAll && derives)
            break;
    }
    std::sort(m_InstanceIDsToLoad.begin(), m_InstanceIDsToLoad.end());
    auto last = std::unique(m_InstanceIDsToLoad.begin(), m_InstanceIDsToLoad.end());
    m_InstanceIDsToLoad.resize_uninitialized(static_cast<size_t>(last - m_InstanceIDsToLoad.begin()));
}

AssetBundleLoadAssetOperation::~AssetBundleLoadAssetOperation()
{
    GetAssetBundleManager().UnregisterLoadOperation(this);
}

void AssetBundleLoadAssetOperation::CompleteAtOnce()
{
    SetProgress(1.0f);
    SetStatus(kPerformed);
    SetStatus(kDone);
}

void AssetBundleLoadAssetOperation::Perform()
{
    AssetBundleManager& manager = GetAssetBundleManager();
    manager.PrepareOperationPreload(m_Bundle, m_InstanceIDsToLoad);
    manager.PrepareOperationPreload(m_Bundle, m_InstanceIDsInMemory);
    dynamic_array<int32_t>& ids = GetInstanceIDs();
    ids.assign(m_InstanceIDsToLoad.begin(), m_InstanceIDsToLoad.end());
    LoadOperation::Perform();
}

bool AssetBundleLoadAssetOperation::MatchesRequestedType(Object& object) const
{
    if (m_RequestedType == nullptr)
        return true;
    ScriptingObject* wrapper = GetOrCreateScriptingWrapper(&object);
    return wrapper != nullptr && ClassDerivesFrom(ScriptingObjectGetClass(wrapper), m_RequestedType);
}

void AssetBundleLoadAssetOperation::GetLoadedAssets(dynamic_array<Object*>& assets, bool firstOnly)
{
    if (!IsDone())
        GetPreloadManager().WaitForAllOperations();
    for (int32_t instanceID : m_Results)
    {
        Object* object = InstanceIDToObjectThreadSafe(instanceID, false);
        if (object == nullptr || !MatchesRequestedType(*object))
            continue;
        assets.push_back(object);
        if (firstOnly)
            return;
    }
}

Object* AssetBundleLoadAssetOperation::GetLoadedAsset()
{
    dynamic_array<Object*> assets(kMemTempAlloc);
    GetLoadedAssets(assets, true);
    return assets.empty() ? nullptr : assets[0];
}

AssetBundleLoadAssetOperation* CreateAssetBundleLoadAssetOperation(AssetBundle* bundle, const char* assetName,
                                                                   ScriptingClass* requestedType, bool loadAll)
{
    auto* operation =
        VANTO_NEW(AssetBundleLoadAssetOperation, kMemFile)(kMemFile, bundle, assetName, requestedType, loadAll);
    if (operation->HasWorkToLoad())
        GetPreloadManager().QueueOperation(*operation);
    else
        operation->CompleteAtOnce();
    return operation;
}
