/*
 * Runs the real UnloadUnusedAssets over small object graphs and checks by instance identifier
 * which objects survive. Fake assets take their class from a type record, and fake managed classes
 * stand for script objects, so the native reference transfer and the managed walk can both be
 * exercised. The fixture binds the managed root class, captures console output and records the
 * identifier of what it creates, because a collection may already have freed an object by the time
 * of cleanup. A second fixture adds frame managers and the coroutine hook, so that references held
 * only in a suspended coroutine frame can be tested.
 */
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "Runtime/AssetBundles/AssetBundleManager.h"
#include "Runtime/Core/Callbacks/EngineCallbacks.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Resources/AssetReference.h"
#include "Runtime/Resources/UnusedAssetCollection.h"
#include "Runtime/Scripting/BehaviourTestSupport.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/Coroutine.h"
#include "Runtime/Scripting/NovaBehaviour.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Runtime/Scripting/ScriptingReloadCallbacks.h"
#include "Runtime/Time/DelayedCallManager.h"
#include "Runtime/Time/TimeManager.h"
#include "Runtime/Time/TimeSinceStartup.h"
#include "Shims/ScriptRuntime/Coroutine.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"

namespace collectiontest
{
// Stands for a managed engine class: the engine object's pointer right after the header.
class EngineObject : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(EngineObject)
public:
    // Links the managed object to its engine object. Tests set it by hand and null it once the
    // engine object has been collected, so that it does not keep a dangling address.
    void* cachedPtr = nullptr;
};

// A script class: a field referring to another engine object's managed object.
class BehaviourScript : public EngineObject
{
    SCRIPTRT_MANAGED_CLASS(BehaviourScript)
public:
    // Adds a second managed hop: the walk has to go from the script through this field to the
    // target before it finds the engine object.
    EngineObject* target = nullptr;
};

class StaticHolder : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(StaticHolder)
public:
    // Outlives a single test, so TearDown resets it; otherwise a later collection with managed
    // references would start from this test's object.
    static EngineObject* s_Kept;
};
EngineObject* StaticHolder::s_Kept = nullptr;
} // namespace collectiontest

using collectiontest::BehaviourScript;
using collectiontest::EngineObject;
using collectiontest::StaticHolder;

SCRIPTRT_CLASS(EngineObject, "CollectionTests.dll", "Tests", "EngineObject", ::scriptrt::ManagedObject)
{
    c.AddField("m_CachedPtr", &EngineObject::cachedPtr, ::scriptrt::kFieldPrivate);
}

SCRIPTRT_CLASS(BehaviourScript, "CollectionTests.dll", "Tests", "BehaviourScript", EngineObject)
{
    c.AddField("target", &BehaviourScript::target);
}

SCRIPTRT_CLASS(StaticHolder, "CollectionTests.dll", "Tests", "StaticHolder", ::scriptrt::ManagedObject)
{
    c.AddStaticField("s_Kept", &StaticHolder::s_Kept);
}

namespace
{
// An asset of a given class whose references are transferred like serialized fields.
class TestAsset : public EditorExtension
{
public:
    // The record decides the class identifier the collection reads, so one C++ type can play
    // texture, material, mesh or bundle. Don't pass the GameObject, Transform or NovaBehaviour
    // records: the collector casts entries of those classes to their real C++ types, which this
    // class is not.
    TestAsset(MemLabelIdentifier label, const TypeRecord* type) : EditorExtension(label), m_Type(type) {}
    const TypeRecord* GetType() const override { return m_Type; }
    void TransferRemap(ReferenceRemapper& transfer) override
    {
        // During marking each transferred identifier ends in GenerateInstanceID, which marks it
        // and returns it unchanged, so the list keeps its values. For Texture2D, Mesh and
        // AssetBundle records this is not reached, as those classes are marked without being
        // scanned.
        for (int32_t& reference : references)
            transfer.TransferPPtr(reference);
    }

    std::vector<int32_t> references;

private:
    const TypeRecord* m_Type;
};

// A scene component with one serialized reference.
class ReferencingComponent : public Vanto::Component
{
public:
    // Keeps the type reported by the base class, so while not persistent it counts as a scene
    // component and is a root without any hide flag.
    explicit ReferencingComponent(MemLabelIdentifier label) : Component(label) {}
    void TransferRemap(ReferenceRemapper& transfer) override
    {
        Component::TransferRemap(transfer);
        transfer.TransferPPtr(reference);
    }

    // 0 means no reference; marking ignores it.
    int32_t reference = 0;
};

// A scripted behaviour without game object: a scriptable object.
class ScriptableObject : public Vanto::Component
{
public:
    explicit ScriptableObject(MemLabelIdentifier label) : Component(label) {}
    // Reporting NovaBehaviour selects the collector's behaviour branch. Such an object is a root
    // only when kept loaded or attached to a game object; unattached, it can be collected and is
    // announced through behaviourCollecting first.
    const TypeRecord* GetType() const override { return &TypeOf::NovaBehaviour; }
    void TransferRemap(ReferenceRemapper& transfer) override
    {
        Component::TransferRemap(transfer);
        transfer.TransferPPtr(reference);
    }

    int32_t reference = 0;
};

// Holds one entry per print call, not per text line: the unloading message with its leading and
// trailing newline is a single entry.
std::vector<std::string> s_UnusedAssetConsole;

bool CaptureUnusedAssetConsole(int, const char* format, va_list args)
{
    // Longer messages are cut to 511 characters plus the terminator. The two collection messages
    // fit, so they can be compared as whole strings.
    char line[512];
    std::vsnprintf(line, sizeof(line), format, args);
    s_UnusedAssetConsole.emplace_back(line);
    return false;
}

class UnusedAssetCollectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureGameObjectClassesInitialized();
        // The collector starts a managed walk only if the runtime is initialised and a class is
        // bound to the native root type. Without both steps, UnloadUnusedAssets(true) would mark
        // nothing through managed objects, and the tests of static fields, script fields and
        // coroutines would fail.
        scriptrt::Initialize();
        // Managed objects of this class stand for engine objects.
        SetScriptingClassForNativeType(TypeOf::Object, EngineObject::StaticClass());
        s_UnusedAssetConsole.clear();
        // The earlier override is kept so that TearDown can put it back.
        m_PreviousConsole = SetConsolePrintOverride(&CaptureUnusedAssetConsole);
    }
    void TearDown() override
    {
        SetConsolePrintOverride(m_PreviousConsole);
        StaticHolder::s_Kept = nullptr;
        ClearLoadedScriptingAssemblies();
        // Game objects with their hierarchy first, then whatever is left.
        for (int32_t instanceID : m_Created)
        {
            // Null here is normal: the collection under test, or the destruction of a parent
            // earlier in this loop, may have removed the object already.
            Object* object = FindObjectInRegistry(instanceID);
            if (object != nullptr && object->GetType() == &TypeOf::GameObject)
            {
                // Undoes the persistence that the prefab test sets, before the object is
                // destroyed.
                object->SetIsPersistent(false);
                DestroyObjectWithChecks(object);
            }
        }
        // Components that sat on a game object went with it in the first pass, so the lookup skips
        // them. Running this loop first would free components still attached to a living game
        // object.
        for (int32_t instanceID : m_Created)
        {
            if (Object* object = FindObjectInRegistry(instanceID))
            {
                object->SetIsPersistent(false);
                DestroyAndFreeObject(object);
            }
        }
    }

    template <class T> T& Track(T* object)
    {
        // The identifier has to be assigned before it is recorded, since cleanup and Alive find
        // the object through the registry by that number.
        Object::AssignNewInstanceID(object);
        m_Created.push_back(object->GetInstanceID());
        return *object;
    }
    // References are identifiers, so the objects referred to are created first. Nothing here makes
    // the asset a root: it survives only if something reached refers to it or the test sets a hide
    // flag.
    TestAsset& NewAsset(const TypeRecord& type, std::vector<int32_t> references = {})
    {
        TestAsset& asset = Track(VANTO_NEW(TestAsset, kMemBaseObject)(kMemBaseObject, &type));
        asset.references = std::move(references);
        return asset;
    }
    GameObject& NewSceneObject(const char* name)
    {
        GameObject& gameObject = CreateGameObject(name, {"Transform"});
        // Only the game object is recorded; its transform is destroyed along with it.
        m_Created.push_back(gameObject.GetInstanceID());
        return gameObject;
    }
    ReferencingComponent& Attach(GameObject& gameObject, int32_t reference)
    {
        ReferencingComponent& component = Track(VANTO_NEW(ReferencingComponent, kMemBaseObject)(kMemBaseObject));
        component.reference = reference;
        gameObject.AttachComponent(component);
        return component;
    }

    // Takes an identifier, not a pointer, because the object may be freed memory by the time of
    // the question.
    static bool Alive(int32_t instanceID) { return FindObjectInRegistry(instanceID) != nullptr; }

    std::vector<int32_t> m_Created;
    ConsolePrintOverride m_PreviousConsole = nullptr;
};
} // namespace

TEST_F(UnusedAssetCollectionTest, SceneReferencesKeepAssetsAndTheRestIsFreed)
{
    const int32_t texture = NewAsset(TypeOf::Texture2D).GetInstanceID();
    const int32_t material = NewAsset(TypeOf::Material, {texture}).GetInstanceID();
    const int32_t unusedTexture = NewAsset(TypeOf::Texture2D).GetInstanceID();
    // A reference from an object that is itself unreached keeps nothing, so this pair must go
    // although one refers to the other.
    const int32_t unusedMaterial = NewAsset(TypeOf::Material, {unusedTexture}).GetInstanceID();
    TestAsset& keptMesh = NewAsset(TypeOf::Mesh);
    keptMesh.SetHideFlags(32);
    GameObject& scene = NewSceneObject("Scene");
    ReferencingComponent& component = Attach(scene, material);

    // The component is a root, its transfer marks the material, and scanning the material marks
    // the texture. The mesh is a root through its hide flag, while the game object survives
    // because scene objects are dropped from the table before marking.
    UnloadUnusedAssets(false);
    EXPECT_TRUE(Alive(texture));
    EXPECT_TRUE(Alive(material));
    EXPECT_TRUE(Alive(keptMesh.GetInstanceID()));
    EXPECT_TRUE(Alive(scene.GetInstanceID()));
    EXPECT_FALSE(Alive(unusedTexture));
    EXPECT_FALSE(Alive(unusedMaterial));

    // Once the component is gone, the next collection frees what it referred to.
    DestroyObjectWithChecks(&component);
    // With the component gone nothing reaches the material, so it and the texture go in the same
    // collection; no second pass is needed for the chain.
    UnloadUnusedAssets(false);
    EXPECT_FALSE(Alive(material));
    EXPECT_FALSE(Alive(texture));
    EXPECT_TRUE(Alive(keptMesh.GetInstanceID()));
    EXPECT_TRUE(Alive(scene.GetInstanceID()));
}

TEST_F(UnusedAssetCollectionTest, ConsoleLinesCountWhatWasUnloaded)
{
    NewAsset(TypeOf::Material);
    NewAsset(TypeOf::Texture2D);
    UnloadUnusedAssets(false);
    // Read after the collection, so it must equal the count the message printed. The 2 is the
    // registry size before minus the size after.
    const int32_t countNow = static_cast<int32_t>(GetObjectRegistry().GetTable().Size());
    ASSERT_EQ(s_UnusedAssetConsole.size(), 2u);
    EXPECT_EQ(s_UnusedAssetConsole[0], "\nUnloading 2 unused Assets to reduce memory usage. Loaded Objects now: " +
                                           std::to_string(countNow) + ".\n");
    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // check.
    EXPECT_EQ(s_UnusedAssetConsole[1].rfind("Total: ", 0), 0u);
    EXPECT_NE(s_UnusedAssetConsole[1].find(" ms (FindLiveObjects: "), std::string::npos);
    EXPECT_NE(s_UnusedAssetConsole[1].find(" ms  DeleteObjects: "), std::string::npos);
    // The ending is six characters long: a space, two letters, a bracket and two newlines. The
    // times themselves vary and are not checked.
    EXPECT_EQ(s_UnusedAssetConsole[1].substr(s_UnusedAssetConsole[1].size() - 6), " ms)\n\n");

    // Nothing left to unload: 0 and the unchanged count.
    s_UnusedAssetConsole.clear();
    UnloadUnusedAssets(false);
    ASSERT_FALSE(s_UnusedAssetConsole.empty());
    EXPECT_EQ(s_UnusedAssetConsole[0], "\nUnloading 0 unused Assets to reduce memory usage. Loaded Objects now: " +
                                           std::to_string(countNow) + ".\n");
}

TEST_F(UnusedAssetCollectionTest, PersistentPrefabReachedThroughAReferenceSurvivesWhole)
{
    // A prefab asset: game object, transform with a child, a component referencing a texture.
    const int32_t texture = NewAsset(TypeOf::Texture2D).GetInstanceID();
    GameObject& root = NewSceneObject("Prefab");
    GameObject& child = NewSceneObject("Child");
    // The transform is the only component named at creation, so it sits at index 0.
    Transform& rootTransform = *static_cast<Transform*>(&root.GetComponentAtIndex(0));
    Transform& childTransform = *static_cast<Transform*>(&child.GetComponentAtIndex(0));
    ASSERT_TRUE(childTransform.SetParent(&rootTransform));
    ReferencingComponent& component = Attach(child, texture);
    // Persistence changes how the collector treats them: scene game objects and transforms leave
    // the table, while persistent ones stay in it, are not roots by themselves and must be
    // reached.
    for (Object* object : std::initializer_list<Object*>{&root, &child, &rootTransform, &childTransform, &component})
        object->SetIsPersistent(true);
    // Refers to the root game object alone. The component and its texture hang on the child, so
    // they survive only if marking passes from the root through the transform hierarchy.
    const int32_t holder = NewAsset(TypeOf::Material, {root.GetInstanceID()}).GetInstanceID();
    FindObjectInRegistry(holder)->SetHideFlags(32);
    const std::vector<int32_t> prefab = {root.GetInstanceID(),          child.GetInstanceID(),
                                         rootTransform.GetInstanceID(), childTransform.GetInstanceID(),
                                         component.GetInstanceID(),     texture};

    UnloadUnusedAssets(false);
    for (int32_t instanceID : prefab)
        EXPECT_TRUE(Alive(instanceID)) << instanceID;

    // Unreferenced, the persistent prefab goes whole.
    FindObjectInRegistry(holder)->SetHideFlags(0);
    // Parent and child transforms still refer to each other, but marking starts from roots and
    // none leads here, so the cycle does not keep the prefab alive.
    UnloadUnusedAssets(false);
    for (int32_t instanceID : prefab)
        EXPECT_FALSE(Alive(instanceID)) << instanceID;
    EXPECT_FALSE(Alive(holder));
}

TEST_F(UnusedAssetCollectionTest, ManagedStaticFieldsKeepAssetsWhenIncluded)
{
    const int32_t texture = NewAsset(TypeOf::Texture2D).GetInstanceID();
    const int32_t material = NewAsset(TypeOf::Material, {texture}).GetInstanceID();
    // Not connected to the material as its scripting wrapper; the static field and the cached
    // pointer are the only path to it.
    auto* wrapper = static_cast<EngineObject*>(scriptrt::ObjectNew(EngineObject::StaticClass()));
    ASSERT_NE(wrapper, nullptr);
    wrapper->cachedPtr = FindObjectInRegistry(material);
    StaticHolder::s_Kept = wrapper;

    // The walk from static fields finds the wrapper and reports it, which marks the material. The
    // material is then scanned like other pending entries, and that marks the texture.
    UnloadUnusedAssets(true);
    EXPECT_TRUE(Alive(material));
    EXPECT_TRUE(Alive(texture));

    // Without managed references the static field keeps nothing.
    UnloadUnusedAssets(false);
    EXPECT_FALSE(Alive(material));
    EXPECT_FALSE(Alive(texture));
    // The material is freed but the static field still holds the wrapper, so the pointer is
    // cleared.
    wrapper->cachedPtr = nullptr;
}

TEST_F(UnusedAssetCollectionTest, ScriptableObjectsHearOfCollectionBeforeAnythingIsFreed)
{
    const int32_t texture = NewAsset(TypeOf::Texture2D).GetInstanceID();
    ScriptableObject& scriptable = Track(VANTO_NEW(ScriptableObject, kMemBaseObject)(kMemBaseObject));
    scriptable.reference = texture;
    const int32_t scriptableID = scriptable.GetInstanceID();
    // Static because the callback captures nothing and can reach only static data; cleared below
    // since it outlives one run of the test.
    static std::vector<std::pair<int32_t, bool>> s_Heard;
    s_Heard.clear();
    static int32_t s_Texture = 0;
    s_Texture = texture;
    auto hear = [](Object* behaviour) { s_Heard.emplace_back(behaviour->GetInstanceID(), Alive(s_Texture)); };
    GetEngineCallbacks().behaviourCollecting.Register(hear);

    UnloadUnusedAssets(false);
    // Comes before the assertions because a failed ASSERT leaves the test at once and would leave
    // the callback registered for later tests.
    GetEngineCallbacks().behaviourCollecting.Unregister(hear);
    // The texture is collected too but is not a behaviour, so only one call is expected.
    ASSERT_EQ(s_Heard.size(), 1u);
    EXPECT_EQ(s_Heard[0].first, scriptableID);
    EXPECT_TRUE(s_Heard[0].second); // its texture still existed when it was told
    EXPECT_FALSE(Alive(scriptableID));
    EXPECT_FALSE(Alive(texture));
}

TEST_F(UnusedAssetCollectionTest, BundlesAreNeverCollectedButTheirObjectsAre)
{
    const int32_t texture = NewAsset(TypeOf::Texture2D).GetInstanceID();
    // A bundle leaves the table before marking and is not scanned, so its reference does not
    // protect the texture.
    const int32_t bundle = NewAsset(TypeOf::AssetBundle, {texture}).GetInstanceID();
    const int32_t persistentBundle = NewAsset(TypeOf::AssetBundle).GetInstanceID();
    // Covers the other branch: persistent and non-persistent bundles are dropped by separate
    // conditions.
    FindObjectInRegistry(persistentBundle)->SetIsPersistent(true);

    UnloadUnusedAssets(false);
    EXPECT_TRUE(Alive(bundle));
    EXPECT_TRUE(Alive(persistentBundle));
    EXPECT_FALSE(Alive(texture));
}

// A finished bundle load that still holds what it preloaded.
class CollectionTestBundleLoad final : public AssetLoadOperationLists
{
public:
    explicit CollectionTestBundleLoad(int32_t asset) : m_Assets(kMemTest) { m_Assets.push_back(asset); }
    // Being finished does not release the assets; what the test shows is that registration alone
    // protects them.
    bool IsDone() const override { return true; }
    const dynamic_array<int32_t>& GetAssetPreloadList() const override { return m_Assets; }
    // The lists are returned by reference, so even the empty one has to be a member that lives as
    // long as the operation.
    const dynamic_array<int32_t>& GetDependencyPreloadList() const override { return m_None; }

private:
    dynamic_array<int32_t> m_Assets;
    dynamic_array<int32_t> m_None{kMemTest};
};

TEST_F(UnusedAssetCollectionTest, WhatABundleLoadInFlightPreloadedSurvives)
{
    const int32_t held = NewAsset(TypeOf::Texture2D).GetInstanceID();
    const int32_t loose = NewAsset(TypeOf::Texture2D).GetInstanceID();
    CollectionTestBundleLoad load(held);
    GetAssetBundleManager().RegisterLoadOperation(&load);
    UnloadUnusedAssets(false);
    // The operation is a local object, so it must leave the manager before the test returns.
    GetAssetBundleManager().UnregisterLoadOperation(&load);
    EXPECT_TRUE(Alive(held));
    EXPECT_FALSE(Alive(loose));
    // With the operation unregistered, its list no longer supplies roots and the texture becomes
    // collectable.
    UnloadUnusedAssets(false);
    EXPECT_FALSE(Alive(held));
}

TEST_F(UnusedAssetCollectionTest, ModulesMarkWhatTheyKeepAndLoadingDuringMarkingIsReported)
{
    static int32_t s_Kept = 0;
    static std::vector<int32_t>* s_Created = nullptr;
    s_Kept = NewAsset(TypeOf::Material).GetInstanceID();
    s_Created = &m_Created;
    auto mark = [](GenericSlowGarbageCollector& collector)
    {
        // The callback runs before the roots are scanned, so this mark is only queued, and the
        // material is scanned when marking drains its pending entries.
        collector.MarkInstanceID(s_Kept);
        // A module that loads while marking: the new object is not in the collection.
        TestAsset* loaded = VANTO_NEW(TestAsset, kMemBaseObject)(kMemBaseObject, &TypeOf::Material);
        // Registering the object raises the live count by one above the count taken at the start;
        // that difference triggers the error message.
        Object::AssignNewInstanceID(loaded);
        s_Created->push_back(loaded->GetInstanceID());
    };
    GetEngineCallbacks().unusedAssetCollection.Register(mark);
    LogCapture log;
    UnloadUnusedAssets(false);
    GetEngineCallbacks().unusedAssetCollection.Unregister(mark);
    EXPECT_TRUE(Alive(s_Kept));
    // The new object is the last one recorded. It survives unreferenced because deletion goes
    // through the table built before marking, which does not contain it.
    EXPECT_TRUE(Alive(m_Created.back()));
    EXPECT_EQ(log.CountOf("UnloadUnusedAssets incorrect caused some assets to load. This can easily cause deadlocks "
                          "or crashes."),
              1u);
}

TEST_F(UnusedAssetCollectionTest, ABehavioursManagedFieldsKeepAssetsWhenIncluded)
{
    const int32_t texture = NewAsset(TypeOf::Texture2D).GetInstanceID();
    const int32_t material = NewAsset(TypeOf::Material, {texture}).GetInstanceID();
    GameObject& scene = NewSceneObject("Scene");
    ScriptableObject& behaviour = Track(VANTO_NEW(ScriptableObject, kMemBaseObject)(kMemBaseObject));
    // Attachment makes the behaviour a root even though it has no hide flag.
    scene.AttachComponent(behaviour);
    auto* script = static_cast<BehaviourScript*>(scriptrt::ObjectNew(BehaviourScript::StaticClass()));
    ASSERT_EQ(ConnectScriptingWrapper(script, &behaviour), script);
    auto* target = static_cast<EngineObject*>(scriptrt::ObjectNew(EngineObject::StaticClass()));
    target->cachedPtr = FindObjectInRegistry(material);
    script->target = target;

    // Scanning the behaviour starts a walk at its wrapper, goes through the target field to the
    // second managed object and from there to the material, whose transfer marks the texture.
    UnloadUnusedAssets(true);
    EXPECT_TRUE(Alive(material));
    EXPECT_TRUE(Alive(texture));
    // Without a walk only the native transfer runs, and the behaviour's serialized reference is 0,
    // so the material is lost while the attached behaviour stays.
    UnloadUnusedAssets(false);
    EXPECT_FALSE(Alive(material));
    EXPECT_FALSE(Alive(texture));
    EXPECT_TRUE(Alive(behaviour.GetInstanceID()));
    target->cachedPtr = nullptr;
}

TEST_F(UnusedAssetCollectionTest, CountedAssetReferencesKeepTheirAssetsUntilReleased)
{
    const int32_t held = NewAsset(TypeOf::Material).GetInstanceID();
    const int32_t loose = NewAsset(TypeOf::Material).GetInstanceID();
    // Remembers whether the storage was there already, so the test destroys only a storage it
    // created itself.
    const bool existed = AssetReferenceStorage::Get() != nullptr;
    AssetReferenceStorage::Create();
    AssetReferenceStorage::Get()->Acquire(held);
    {
        // Takes over the count acquired above and gives it back at the end of the block, which is
        // why the next collection may free the asset.
        AssetReference handle(held);
        UnloadUnusedAssets(false);
        EXPECT_TRUE(Alive(held));
        EXPECT_FALSE(Alive(loose));
    }
    UnloadUnusedAssets(false);
    EXPECT_FALSE(Alive(held));
    if (!existed)
        AssetReferenceStorage::Destroy();
}

namespace
{
EngineObject* s_CollectionCoroutineLastHeld = nullptr;

// Holds `held` in its frame only, until told to finish.
scriptrt::Enumerator CollectionCoroutineHold(EngineObject* held, const bool* finish)
{
    // The flag is read through a pointer, so the test can end the loop between frames; the flag
    // must outlive the suspended coroutine.
    while (!*finish)
        co_yield nullptr;
    // Using the parameter after the loop means it has to stay in the frame across each suspension,
    // and it lets the test confirm that the coroutine ran to its end.
    s_CollectionCoroutineLastHeld = held;
}

// Scripted behaviours whose coroutines run through the delayed-call manager.
class UnusedAssetCollectionCoroutineTest : public UnusedAssetCollectionTest,
                                           protected behaviourtestsupport::BehaviourFrameManagers
{
protected:
    void SetUp() override
    {
        UnusedAssetCollectionTest::SetUp();
        // The scripting layer's hook, as its class initialisation registers it.
        m_HookWasRegistered = GetEngineCallbacks().behaviourScanned.Contains(&MarkCoroutineEnumeratorsForCollection);
        // Registered only if missing, so the hook is not added twice, and TearDown removes it only
        // if this fixture added it.
        if (!m_HookWasRegistered)
            GetEngineCallbacks().behaviourScanned.Register(&MarkCoroutineEnumeratorsForCollection);
        StartFrameManagers();
        // Without an engine assembly the common table misses its names (its errors go to the
        // fixture's console capture).
        CommonScriptingClasses::Destroy();
        GetCommonScriptingClasses();
        s_UnusedAssetConsole.clear();
    }
    void TearDown() override
    {
        // Holders are destroyed while the frame managers still exist, and before the base fixture
        // cleans up its own objects.
        for (int32_t id : m_Holders)
            if (Object* holder = FindObjectInRegistry(id))
                DestroyGameObjectHierarchy(static_cast<GameObject&>(*holder));
        StopFrameManagers();
        CommonScriptingClasses::Destroy();
        UnregisterScriptingReloadCallbacks(&CommonScriptingClasses::Create, &CommonScriptingClasses::Destroy);
        s_CollectionCoroutineLastHeld = nullptr;
        if (!m_HookWasRegistered)
            GetEngineCallbacks().behaviourScanned.Unregister(&MarkCoroutineEnumeratorsForCollection);
        UnusedAssetCollectionTest::TearDown();
    }

    NovaBehaviour& NewBehaviour()
    {
        GameObject& holder = CreateGameObject("Runner", {"Transform"});
        m_Holders.push_back(holder.GetInstanceID());
        // 114 is the class identifier the collector treats as a scripted behaviour.
        auto* behaviour = static_cast<NovaBehaviour*>(AddComponentInternal(holder, 114));
        EXPECT_NE(behaviour, nullptr);
        behaviour->SetScriptClass(BehaviourScript::StaticClass());
        holder.Activate();
        return *behaviour;
    }
    void Frame()
    {
        // The clock moves first, then the time manager reads it, and only then do delayed calls
        // run, so coroutines resume with the new time.
        behaviourtestsupport::s_BehaviourWorldNow += 0.1;
        m_Time.Update();
        m_Calls.Update(kRunDynamicFrameRate);
    }

    std::vector<int32_t> m_Holders;
    bool m_HookWasRegistered = false;
};
} // namespace

TEST_F(UnusedAssetCollectionCoroutineTest, ARunningCoroutinesFrameKeepsItsAssetsUntilItFinishes)
{
    const int32_t texture = NewAsset(TypeOf::Texture2D).GetInstanceID();
    const int32_t material = NewAsset(TypeOf::Material, {texture}).GetInstanceID();
    const int32_t loose = NewAsset(TypeOf::Material).GetInstanceID();
    NovaBehaviour& behaviour = NewBehaviour();
    bool finish = false;
    auto* held = static_cast<EngineObject*>(scriptrt::ObjectNew(EngineObject::StaticClass()));
    held->cachedPtr = FindObjectInRegistry(material);
    behaviour.StartCoroutineFromEnumerator(CollectionCoroutineHold(held, &finish));
    Frame();
    ASSERT_NE(behaviour.GetFirstCoroutine(), nullptr);

    // The attached behaviour is a root; scanning it invokes the hook, which hands over the
    // enumerators of its coroutines. The walk then finds the held object in the suspended frame,
    // and through it the material and texture.
    UnloadUnusedAssets(true);
    EXPECT_TRUE(Alive(material));
    EXPECT_TRUE(Alive(texture));
    EXPECT_FALSE(Alive(loose));

    // Finished, the coroutine keeps nothing.
    finish = true;
    Frame();
    EXPECT_EQ(behaviour.GetFirstCoroutine(), nullptr);
    EXPECT_EQ(s_CollectionCoroutineLastHeld, held);
    UnloadUnusedAssets(true);
    // Cleared right after the collection because the material it pointed to should now be freed.
    held->cachedPtr = nullptr;
    EXPECT_FALSE(Alive(material));
    EXPECT_FALSE(Alive(texture));
}

TEST_F(UnusedAssetCollectionCoroutineTest, WithoutManagedReferencesACoroutineKeepsNothing)
{
    const int32_t material = NewAsset(TypeOf::Material).GetInstanceID();
    NovaBehaviour& behaviour = NewBehaviour();
    bool finish = false;
    auto* held = static_cast<EngineObject*>(scriptrt::ObjectNew(EngineObject::StaticClass()));
    held->cachedPtr = FindObjectInRegistry(material);
    behaviour.StartCoroutineFromEnumerator(CollectionCoroutineHold(held, &finish));
    // With no managed walk, scanning a behaviour stops after the native transfer and does not
    // invoke the coroutine hook, so the frame is not looked at.
    UnloadUnusedAssets(false);
    held->cachedPtr = nullptr;
    EXPECT_FALSE(Alive(material));
    ASSERT_NE(behaviour.GetFirstCoroutine(), nullptr);
    // The coroutine itself survived the collection and still points at this local flag, so it is
    // run to its end before the flag goes out of scope.
    finish = true;
    Frame();
    EXPECT_EQ(behaviour.GetFirstCoroutine(), nullptr);
}
