#pragma once

// VantoEngine.AsyncOperation: the handle of an engine operation that runs over several frames (a scene,
// asset-bundle or resource load). Scripts poll it, set its priority and hold back a loaded scene's
// activation; a coroutine may yield it. It is no engine object: its one field is the native operation's
// address, which the engine writes in place and the finaliser gives back.

#include <cstdint>

#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/YieldInstructions.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
class AssetBundleRequest;

class AsyncOperation : public YieldInstruction
{
    SCRIPTRT_MANAGED_CLASS(AsyncOperation)
public:
    static AsyncOperation* New();

    bool get_isDone();
    float get_progress();
    int32_t get_priority();
    void set_priority(int32_t value);
    bool get_allowSceneActivation();
    void set_allowSceneActivation(bool value);

    // Releases the native operation; nothing releases it earlier. The base finaliser runs whatever the
    // release does, and what the release throws leaves after it.
    void Finalize() override;
    void InternalDestroy();

    void* m_Ptr = nullptr; // the native operation; zero until the engine sets it
};

class AssetBundle final : public Object
{
    SCRIPTRT_MANAGED_CLASS(AssetBundle)
public:
    // Argument errors for a null name, an empty name and a null type, tested in that order.
    AssetBundleRequest* LoadAssetAsync(scriptrt::String* name, scriptrt::ManagedObject* type);
    // The request, unchanged: its asset is read once it completes.
    template <class T> AssetBundleRequest* LoadAssetAsync(scriptrt::String* name)
    {
        return LoadAssetAsync(name, SystemTypeOf<T>());
    }
    AssetBundleRequest* LoadAssetAsync_Internal(scriptrt::String* name, scriptrt::ManagedObject* type);
};

class AssetBundleCreateRequest final : public AsyncOperation
{
    SCRIPTRT_MANAGED_CLASS(AssetBundleCreateRequest)
public:
    static AssetBundleCreateRequest* New();
    AssetBundle* get_assetBundle(); // once the operation is done
    void DisableCompatibilityChecks();
};

class AssetBundleRequest final : public AsyncOperation
{
    SCRIPTRT_MANAGED_CLASS(AssetBundleRequest)
public:
    static AssetBundleRequest* New();
    Object* get_asset();
    scriptrt::TypedArray<Object*>* get_allAssets();
};
} // namespace VantoEngine
