#include "ScriptingAPI/Scenes/AsyncOperation.h"

#include "ScriptingAPI/Binding/InternalCall.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine
{
// The engine reads and writes the operation's address right after the object header.
static_assert(sizeof(AsyncOperation) == 24, "AsyncOperation holds one pointer after the header");

namespace
{
const Binding::InternalCall<void(AsyncOperation*)>
    s_AsyncOperationInternalDestroy("VantoEngine.AsyncOperation::InternalDestroy()");
const Binding::InternalCall<bool(AsyncOperation*)>
    s_AsyncOperationGetIsDone("VantoEngine.AsyncOperation::get_isDone()");
const Binding::InternalCall<float(AsyncOperation*)>
    s_AsyncOperationGetProgress("VantoEngine.AsyncOperation::get_progress()");
const Binding::InternalCall<int32_t(AsyncOperation*)>
    s_AsyncOperationGetPriority("VantoEngine.AsyncOperation::get_priority()");
const Binding::InternalCall<void(AsyncOperation*, int32_t)>
    s_AsyncOperationSetPriority("VantoEngine.AsyncOperation::set_priority(System.Int32)");
const Binding::InternalCall<bool(AsyncOperation*)>
    s_AsyncOperationGetAllowSceneActivation("VantoEngine.AsyncOperation::get_allowSceneActivation()");
const Binding::InternalCall<void(AsyncOperation*, bool)>
    s_AsyncOperationSetAllowSceneActivation("VantoEngine.AsyncOperation::set_allowSceneActivation(System.Boolean)");

const Binding::InternalCall<AssetBundle*(AssetBundleCreateRequest*)>
    s_AssetBundleCreateRequestGetAssetBundle("VantoEngine.AssetBundleCreateRequest::get_assetBundle()");
const Binding::InternalCall<void(AssetBundleCreateRequest*)> s_AssetBundleCreateRequestDisableCompatibilityChecks(
    "VantoEngine.AssetBundleCreateRequest::DisableCompatibilityChecks()");
const Binding::InternalCall<Object*(AssetBundleRequest*)>
    s_AssetBundleRequestGetAsset("VantoEngine.AssetBundleRequest::get_asset()");
const Binding::InternalCall<scriptrt::Array*(AssetBundleRequest*)>
    s_AssetBundleRequestGetAllAssets("VantoEngine.AssetBundleRequest::get_allAssets()");
const Binding::InternalCall<AssetBundleRequest*(AssetBundle*, scriptrt::String*, scriptrt::ManagedObject*)>
    s_AssetBundleLoadAssetAsyncInternal("VantoEngine.AssetBundle::LoadAssetAsync_Internal(System.String,System.Type)");

template <class T> T* AsyncOperationNew()
{
    auto* made = static_cast<T*>(scriptrt::ObjectNew(T::StaticClass()));
    if (made == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making an asynchronous operation.");
    return made;
}
} // namespace

AsyncOperation* AsyncOperation::New()
{
    return AsyncOperationNew<AsyncOperation>();
}

bool AsyncOperation::get_isDone()
{
    return s_AsyncOperationGetIsDone(this);
}

float AsyncOperation::get_progress()
{
    return s_AsyncOperationGetProgress(this);
}

int32_t AsyncOperation::get_priority()
{
    return s_AsyncOperationGetPriority(this);
}

void AsyncOperation::set_priority(int32_t value)
{
    s_AsyncOperationSetPriority(this, value);
}

bool AsyncOperation::get_allowSceneActivation()
{
    return s_AsyncOperationGetAllowSceneActivation(this);
}

void AsyncOperation::set_allowSceneActivation(bool value)
{
    s_AsyncOperationSetAllowSceneActivation(this, value);
}

void AsyncOperation::InternalDestroy()
{
    s_AsyncOperationInternalDestroy(this);
}

void AsyncOperation::Finalize()
{
    struct BaseFinalizer
    {
        AsyncOperation* self;
        ~BaseFinalizer() { self->YieldInstruction::Finalize(); }
    } const baseFinalizer{this};
    InternalDestroy();
}

AssetBundleRequest* AssetBundle::LoadAssetAsync(scriptrt::String* name, scriptrt::ManagedObject* type)
{
    if (name == nullptr)
        scriptrt::Raise(scriptrt::ArgumentNullException("name"));
    if (name->Length() == 0)
        scriptrt::RaiseCoreException("ArgumentException", "The input asset name cannot be empty.");
    if (type == nullptr)
        scriptrt::Raise(scriptrt::ArgumentNullException("type"));
    return LoadAssetAsync_Internal(name, type);
}

AssetBundleRequest* AssetBundle::LoadAssetAsync_Internal(scriptrt::String* name, scriptrt::ManagedObject* type)
{
    return s_AssetBundleLoadAssetAsyncInternal(this, name, type);
}

AssetBundleCreateRequest* AssetBundleCreateRequest::New()
{
    return AsyncOperationNew<AssetBundleCreateRequest>();
}

AssetBundle* AssetBundleCreateRequest::get_assetBundle()
{
    return s_AssetBundleCreateRequestGetAssetBundle(this);
}

void AssetBundleCreateRequest::DisableCompatibilityChecks()
{
    s_AssetBundleCreateRequestDisableCompatibilityChecks(this);
}

AssetBundleRequest* AssetBundleRequest::New()
{
    return AsyncOperationNew<AssetBundleRequest>();
}

Object* AssetBundleRequest::get_asset()
{
    return s_AssetBundleRequestGetAsset(this);
}

scriptrt::TypedArray<Object*>* AssetBundleRequest::get_allAssets()
{
    return scriptrt::ArrayAs<Object*>(CheckedArrayCast(s_AssetBundleRequestGetAllAssets(this), Object::StaticClass()));
}

SCRIPTRT_CLASS(AsyncOperation, "VantoEngine.dll", "VantoEngine", "AsyncOperation", YieldInstruction)
{
    using Self = AsyncOperation;
    c.Finalizer();
    c.AddField("m_Ptr", &Self::m_Ptr, scriptrt::kFieldPrivate);
    c.AddMethod<&Self::get_isDone>("get_isDone");
    c.AddMethod<&Self::get_progress>("get_progress");
    c.AddMethod<&Self::get_priority>("get_priority");
    c.AddMethod<&Self::set_priority>("set_priority");
    c.AddMethod<&Self::get_allowSceneActivation>("get_allowSceneActivation");
    c.AddMethod<&Self::set_allowSceneActivation>("set_allowSceneActivation");
}

SCRIPTRT_CLASS(AssetBundle, "VantoEngine.dll", "VantoEngine", "AssetBundle", Object)
{
    c.Sealed();
    c.AddMethod<static_cast<AssetBundleRequest* (AssetBundle::*)(scriptrt::String*, scriptrt::ManagedObject*)>(
        &AssetBundle::LoadAssetAsync)>("LoadAssetAsync");
}

SCRIPTRT_CLASS(AssetBundleCreateRequest, "VantoEngine.dll", "VantoEngine", "AssetBundleCreateRequest", AsyncOperation)
{
    c.Sealed();
    c.AddMethod<&AssetBundleCreateRequest::get_assetBundle>("get_assetBundle");
    c.AddMethod<&AssetBundleCreateRequest::DisableCompatibilityChecks>("DisableCompatibilityChecks");
}

SCRIPTRT_CLASS(AssetBundleRequest, "VantoEngine.dll", "VantoEngine", "AssetBundleRequest", AsyncOperation)
{
    c.Sealed();
    c.AddMethod<&AssetBundleRequest::get_asset>("get_asset");
    c.AddMethod<&AssetBundleRequest::get_allAssets>("get_allAssets");
}
} // namespace VantoEngine
