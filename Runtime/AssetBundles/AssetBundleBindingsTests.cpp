#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/AssetBundles/AssetBundleLoadAssetOperation.h"
#include "Runtime/AssetBundles/AssetBundleLoadFromAsyncOperation.h"
#include "Runtime/AssetBundles/TestData/BundleTestSupport.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Loading/PreloadManager.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Runtime/Scripting/ScriptingReloadCallbacks.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"
#include "Testing/TemporaryFolder.h"

namespace bundlebindingtests
{
// A managed engine object: the native pointer right after the header.
class BundleObjectWrapper : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(BundleObjectWrapper)
public:
    void* cachedPtr = nullptr;
};
class BundleWrapper : public BundleObjectWrapper
{
    SCRIPTRT_MANAGED_CLASS(BundleWrapper)
};
class BundleGameObjectWrapper : public BundleObjectWrapper
{
    SCRIPTRT_MANAGED_CLASS(BundleGameObjectWrapper)
};
class BundleMaterialWrapper : public BundleObjectWrapper
{
    SCRIPTRT_MANAGED_CLASS(BundleMaterialWrapper)
};
// A request: the native operation right after the header.
class BundleRequestWrapper : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(BundleRequestWrapper)
public:
    void* operation = nullptr;
};
} // namespace bundlebindingtests

using bundlebindingtests::BundleGameObjectWrapper;
using bundlebindingtests::BundleMaterialWrapper;
using bundlebindingtests::BundleObjectWrapper;
using bundlebindingtests::BundleRequestWrapper;
using bundlebindingtests::BundleWrapper;

SCRIPTRT_CLASS(BundleObjectWrapper, "BundleBindingTests.dll", "VantoEngine", "Object", ::scriptrt::ManagedObject)
{
    c.AddField("m_CachedPtr", &BundleObjectWrapper::cachedPtr, ::scriptrt::kFieldPrivate);
}
SCRIPTRT_CLASS(BundleWrapper, "BundleBindingTests.dll", "VantoEngine", "AssetBundle", BundleObjectWrapper) {}
SCRIPTRT_CLASS(BundleGameObjectWrapper, "BundleBindingTests.dll", "VantoEngine", "GameObject", BundleObjectWrapper) {}
SCRIPTRT_CLASS(BundleMaterialWrapper, "BundleBindingTests.dll", "VantoEngine", "Material", BundleObjectWrapper) {}
SCRIPTRT_CLASS(BundleRequestWrapper, "BundleBindingTests.dll", "VantoEngine", "AssetBundleRequest",
               ::scriptrt::ManagedObject)
{
    c.AddField("m_Ptr", &BundleRequestWrapper::operation, ::scriptrt::kFieldPrivate);
}

namespace
{
const void* FindNative(const char* name)
{
    struct Search
    {
        const char* name;
        const void* found;
    } search{name, nullptr};
    ForEachQueuedInternalCall(
        [](const char* candidate, const void* function, void* userData)
        {
            auto* s = static_cast<Search*>(userData);
            if (std::strcmp(candidate, s->name) == 0)
                s->found = function;
        },
        &search);
    return search.found;
}

template <class Function> Function Native(const char* name)
{
    const void* function = FindNative(name);
    EXPECT_NE(nullptr, function) << name;
    return reinterpret_cast<Function>(const_cast<void*>(function));
}

using ObjectGetter = ScriptingObject* (*)(ScriptingObject*);
using ArrayGetter = ScriptingArray* (*)(ScriptingObject*);
using Action = void (*)(ScriptingObject*);
using LoadAsync = ScriptingObject* (*)(ScriptingObject*, ICallString, ScriptingObject*);

std::string Raised(const scriptrt::ManagedException& exception)
{
    const scriptrt::Class* klass = scriptrt::ObjectGetClass(exception.Object());
    return klass->name + ": " +
           ScriptingStringToUTF8(static_cast<scriptrt::Exception*>(exception.Object())->message).c_str();
}

ScriptingObject* SystemTypeOf(scriptrt::Class* klass)
{
    return scriptrt::TypeGetSystemType(scriptrt::ClassGetType(klass));
}

class AssetBundleBindingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureAllTypesInitialized();
        scriptrt::Initialize();
        SetScriptingClassForNativeType(TypeOf::Object, BundleObjectWrapper::StaticClass());
        SetScriptingClassForNativeType(TypeOf::AssetBundle, BundleWrapper::StaticClass());
        SetScriptingClassForNativeType(TypeOf::GameObject, BundleGameObjectWrapper::StaticClass());
        SetScriptingClassForNativeType(TypeOf::Material, BundleMaterialWrapper::StaticClass());
        {
            // Without an engine assembly the table misses its classes; the test names the one it needs.
            LogCapture quiet;
            CommonScriptingClasses::Destroy();
            GetCommonScriptingClasses()->assetBundleRequest = BundleRequestWrapper::StaticClass();
        }
        ASSERT_TRUE(m_Folder.Create("vanto-bundlebindings"));
    }

    void TearDown() override
    {
        if (m_Bundle != nullptr)
            UnloadAssetBundle(*m_Bundle, true);
        CommonScriptingClasses::Destroy();
        UnregisterScriptingReloadCallbacks(&CommonScriptingClasses::Create, &CommonScriptingClasses::Destroy);
        ClearLoadedScriptingAssemblies();
    }

    // A queued load of a fresh bundle file: the queue's integration creates the bundle.
    AssetBundleLoadFromAsyncOperation* QueueBundleLoad()
    {
        static int s_Counter = 0;
        const std::string node = "CAB-binding-" + std::to_string(++s_Counter);
        const std::string path = m_Folder.GetPath() + "/" + node;
        bundle_test::BundleContents contents;
        contents.keys = {"assets/hero.prefab"};
        EXPECT_TRUE(bundle_test::WriteBundleArchive(path, node, bundle_test::MakeBundleFile(contents), 2));
        auto* operation = VANTO_NEW(AssetBundleLoadFromAsyncOperation, kMemFile)(kMemFile, path.c_str());
        EXPECT_EQ(0, operation->OpenArchive(path.c_str(), 0));
        GetPreloadManager().QueueOperation(*operation);
        operation->Release(); // the second creation reference is the request's
        return operation;
    }

    static ScriptingObject* Request(AsyncOperation* operation)
    {
        auto* request = static_cast<BundleRequestWrapper*>(CreateScriptingObject(BundleRequestWrapper::StaticClass()));
        request->operation = operation;
        return request;
    }

    TemporaryFolder m_Folder;
    AssetBundle* m_Bundle = nullptr;
};

TEST_F(AssetBundleBindingsTest, CreateRequestBlocksUntilTheBundleIsLoaded)
{
    AssetBundleLoadFromAsyncOperation* operation = QueueBundleLoad();
    ScriptingObject* request = Request(operation);
    Native<Action>("VantoEngine.AssetBundleCreateRequest::DisableCompatibilityChecks")(request);
    EXPECT_FALSE(operation->GetCompatibilityChecks());

    auto getBundle = Native<ObjectGetter>("VantoEngine.AssetBundleCreateRequest::get_assetBundle");
    ScriptingObject* wrapper = getBundle(request);
    EXPECT_TRUE(operation->IsDone());
    ASSERT_NE(nullptr, wrapper);
    m_Bundle = static_cast<AssetBundle*>(ScriptingObjectToNativePtr(wrapper));
    ASSERT_NE(nullptr, m_Bundle);
    EXPECT_EQ(&TypeOf::AssetBundle, m_Bundle->GetType());
    // Finished: answered at once, the same wrapper.
    EXPECT_EQ(wrapper, getBundle(request));
    GetPreloadManager().WaitForAllOperations();
    operation->Release();
}

TEST_F(AssetBundleBindingsTest, AssetRequestsFilterByTypeAndStreamedSceneBundlesRaise)
{
    AssetBundleLoadFromAsyncOperation* creation = QueueBundleLoad();
    GetPreloadManager().WaitForAllOperations();
    m_Bundle = creation->GetAssetBundle();
    ASSERT_NE(nullptr, m_Bundle);
    creation->Release();
    ScriptingObject* self = GetOrCreateScriptingWrapper(m_Bundle);
    ASSERT_NE(nullptr, self);

    auto loadAsync = Native<LoadAsync>("VantoEngine.AssetBundle::LoadAssetAsync_Internal");
    auto getAsset = Native<ObjectGetter>("VantoEngine.AssetBundleRequest::get_asset");
    auto getAll = Native<ArrayGetter>("VantoEngine.AssetBundleRequest::get_allAssets");

    ScriptingObject* heroes =
        loadAsync(self, ICallString(scriptrt::StringNew("hero")), SystemTypeOf(BundleGameObjectWrapper::StaticClass()));
    ASSERT_NE(nullptr, heroes);
    EXPECT_EQ(BundleRequestWrapper::StaticClass(), ScriptingObjectGetClass(heroes));
    ScriptingObject* hero = getAsset(heroes);
    ASSERT_NE(nullptr, hero);
    EXPECT_EQ(BundleGameObjectWrapper::StaticClass(), ScriptingObjectGetClass(hero));
    ScriptingArray* all = getAll(heroes);
    ASSERT_EQ(1u, GetScriptingArrayLength(all));
    EXPECT_EQ(hero, GetScriptingArrayElement(all, 0));

    // A type the asset does not derive from loads nothing: null and an empty array.
    ScriptingObject* materials =
        loadAsync(self, ICallString(scriptrt::StringNew("hero")), SystemTypeOf(BundleMaterialWrapper::StaticClass()));
    EXPECT_EQ(nullptr, getAsset(materials));
    EXPECT_EQ(0u, GetScriptingArrayLength(getAll(materials)));

    for (ScriptingObject* request : {heroes, materials})
        static_cast<AsyncOperation*>(static_cast<BundleRequestWrapper*>(request)->operation)->Release();

    // A request without native operation.
    ScriptingObject* empty = Request(nullptr);
    std::string raised;
    try
    {
        (void)getAsset(empty);
    }
    catch (const scriptrt::ManagedException& exception)
    {
        raised = Raised(exception);
    }
    EXPECT_EQ("NullReferenceException: GetRef", raised);

    m_Bundle->SetIsStreamedSceneAssetBundle(true);
    raised.clear();
    try
    {
        (void)loadAsync(self, ICallString(scriptrt::StringNew("hero")),
                        SystemTypeOf(BundleGameObjectWrapper::StaticClass()));
    }
    catch (const scriptrt::ManagedException& exception)
    {
        raised = Raised(exception);
    }
    EXPECT_EQ("InvalidOperationException: This method cannot be used on a streamed scene AssetBundle.", raised);
    m_Bundle->SetIsStreamedSceneAssetBundle(false);
}
} // namespace
