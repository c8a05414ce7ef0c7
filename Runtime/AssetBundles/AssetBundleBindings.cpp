// The natives of the scripting API's bundle requests: VantoEngine.AssetBundleCreateRequest and
// VantoEngine.AssetBundleRequest (pointer wrappers whose field holds one reference of the native
// operation, given back by AsyncOperation's "InternalDestroy"), and the bundle's asynchronous asset load.

#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/AssetBundles/AssetBundleLoadAssetOperation.h"
#include "Runtime/AssetBundles/AssetBundleLoadFromAsyncOperation.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Loading/PreloadManager.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/TypeRegistry.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace
{
AssetBundleLoadFromAsyncOperation& CreateRequestSelf(ScriptingObject* self)
{
    return static_cast<AssetBundleLoadFromAsyncOperation&>(*RequireNativeStructure<AsyncOperation>(self));
}

AssetBundleLoadAssetOperation& AssetRequestSelf(ScriptingObject* self)
{
    return static_cast<AssetBundleLoadAssetOperation&>(*RequireNativeStructure<AsyncOperation>(self));
}

ScriptingObject* AssetBundleCreateRequest_get_assetBundle(ScriptingObject* self)
{
    AssetBundleLoadFromAsyncOperation& operation = CreateRequestSelf(self);
    // Reading the bundle before the load finished blocks: the main thread integrates it here.
    while (!operation.IsDone())
        GetPreloadManager().UpdatePreloading();
    return GetOrCreateScriptingWrapper(operation.GetAssetBundle());
}

void AssetBundleCreateRequest_DisableCompatibilityChecks(ScriptingObject* self)
{
    CreateRequestSelf(self).SetCompatibilityChecks(false);
}

ScriptingObject* AssetBundleRequest_get_asset(ScriptingObject* self)
{
    return GetOrCreateScriptingWrapper(AssetRequestSelf(self).GetLoadedAsset());
}

ScriptingArray* AssetBundleRequest_get_allAssets(ScriptingObject* self)
{
    AssetBundleLoadAssetOperation& operation = AssetRequestSelf(self);
    dynamic_array<Object*> assets(kMemTempAlloc);
    operation.GetLoadedAssets(assets, false);
    const TypeRecord* objectType = GetTypeRegistry().FindTypeByPersistentID(0);
    ScriptingClass* elementClass = GetScriptingClassForNativeType(objectType != nullptr ? *objectType : TypeOf::Object);
    ScriptingArray* array = CreateScriptingArray(elementClass, sizeof(ScriptingObject*), assets.size());
    for (size_t i = 0; i < assets.size(); ++i)
        SetScriptingArrayElement(array, i, GetOrCreateScriptingWrapper(assets[i]));
    return array;
}

ScriptingObject* AssetBundle_LoadAssetAsync_Internal(ScriptingObject* self, ICallString name, ScriptingObject* type)
{
    AssetBundle* bundle = RequireNativeObject<AssetBundle>(self);
    if (bundle->IsStreamedSceneAssetBundle())
        RaiseInvalidOperationException("This method cannot be used on a streamed scene AssetBundle.");
    const EngineString assetName = name.ToUTF8();
    ScriptingClass* requestClass = GetCommonScriptingClasses()->assetBundleRequest;
    AssetBundleLoadAssetOperation* operation =
        CreateAssetBundleLoadAssetOperation(bundle, assetName.c_str(), scriptrt::ClassFromSystemType(type), false);
    ScriptingObject* request = requestClass != nullptr ? CreateScriptingObject(requestClass) : nullptr;
    if (request == nullptr)
    {
        operation->Release();
        return nullptr;
    }
    // The request owns the creation reference from here on.
    SetScriptingWrapperPointer(request, static_cast<AsyncOperation*>(operation));
    return request;
}

const InternalCallEntry kAssetBundleCreateRequestCalls[] = {
    {"get_assetBundle", reinterpret_cast<const void*>(&AssetBundleCreateRequest_get_assetBundle)},
    {"DisableCompatibilityChecks", reinterpret_cast<const void*>(&AssetBundleCreateRequest_DisableCompatibilityChecks)},
};
const InternalCallRegistrar s_AssetBundleCreateRequestCalls("VantoEngine.AssetBundleCreateRequest",
                                                            kAssetBundleCreateRequestCalls);

const InternalCallEntry kAssetBundleRequestCalls[] = {
    {"get_asset", reinterpret_cast<const void*>(&AssetBundleRequest_get_asset)},
    {"get_allAssets", reinterpret_cast<const void*>(&AssetBundleRequest_get_allAssets)},
};
const InternalCallRegistrar s_AssetBundleRequestCalls("VantoEngine.AssetBundleRequest", kAssetBundleRequestCalls);

const InternalCallEntry kAssetBundleCalls[] = {
    {"LoadAssetAsync_Internal", reinterpret_cast<const void*>(&AssetBundle_LoadAssetAsync_Internal)},
};
const InternalCallRegistrar s_AssetBundleCalls("VantoEngine.AssetBundle", kAssetBundleCalls);
} // namespace
