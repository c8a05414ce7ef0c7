/*
 * Runs scripts that destroy their own behaviour and checks which calls follow, that the behaviour
 * has left the object registry, and that none of its calls arrive a frame later. SelfDestroyer
 * logs each call and destroys its behaviour in the one named by a shared string, and a table of
 * cases takes it through the behaviour's entry points. Smaller classes cover a Start that returns
 * an enumerator, a scriptable object and a constructor. The last test loads a behaviour from a
 * serialized file, where the destruction is refused. The fixture also compares the number of live
 * coroutines before and after each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "Runtime/Core/Callbacks/EngineCallbacks.h"
#include "Runtime/Core/Utilities/EngineVersion.h"
#include "Runtime/Loading/SceneLoadTestSupport.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/MessageData.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Scripting/BehaviourTestSupport.h"
#include "Runtime/Scripting/Coroutine.h"
#include "Runtime/Scripting/NovaBehaviour.h"
#include "Runtime/Scripting/NovaScript.h"
#include "Runtime/Scripting/ScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvokes.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Time/DelayedCallManager.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/Coroutine.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"
#include "Testing/TemporaryFolder.h"
#include "Tools/Serialize/SerializedFileWriter.h"

// Scripts that destroy their own behaviour from inside every kind of call the behaviour makes: the
// behaviour must notice through the managed instance, never by reading itself after the call.
// These tests matter most under AddressSanitizer, which reports any read of the freed behaviour.
namespace novabehaviourselfdestroytests
{
constexpr const char* kAssembly = "NovaBehaviourSelfDestroyTests.dll";
using scriptrt::Enumerator;
using scriptrt::ManagedObject;
using Calls = std::vector<std::string>;

// Kept at namespace scope, like the name below, because the script instances are created by the
// runtime and know nothing of the fixture.
Calls s_SelfDestroyCalls;
// The call in which the script destroys its behaviour.
std::string s_SelfDestroyIn;

class SelfDestroyEngineObject : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(SelfDestroyEngineObject)
public:
    void* cachedPtr = nullptr;
    // Looked up on each call and not kept, so a script holds no native pointer of its own that
    // could outlive the behaviour.
    NovaBehaviour* Native() { return static_cast<NovaBehaviour*>(ScriptingObjectToNativePtr(this)); }
};
class SelfDestroyNovaBehaviour : public SelfDestroyEngineObject
{
    SCRIPTRT_MANAGED_CLASS(SelfDestroyNovaBehaviour)
};
// Base of the asset script. It is a sibling of the managed NovaBehaviour class, although the
// native object behind it is a NovaBehaviour too.
class SelfDestroyScriptableObject : public SelfDestroyEngineObject
{
    SCRIPTRT_MANAGED_CLASS(SelfDestroyScriptableObject)
};

// The body does not run until the enumerator is first stepped, so making and returning one logs
// nothing. An "enumerator" entry therefore means that someone started it.
Enumerator SelfDestroyNeverRuns()
{
    s_SelfDestroyCalls.push_back("enumerator");
    co_yield nullptr;
}

// Records every call and destroys its own behaviour in the one the test names.
class SelfDestroyer : public SelfDestroyNovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(SelfDestroyer)
public:
    // Logs before it destroys, so the named call comes ahead of the calls its destruction sets
    // off. Those come back into Hear under their own names before DestroyObjectWithChecks returns.
    // With "Awake" named, the log reads Awake, OnDisable, OnDisableINTERNAL, OnDestroy.
    void Hear(const char* call)
    {
        s_SelfDestroyCalls.push_back(call);
        if (s_SelfDestroyIn == call)
            DestroyObjectWithChecks(Native());
    }
    void Awake() { Hear("Awake"); }
    void OnEnable() { Hear("OnEnable"); }
    void Main() { Hear("Main"); }
    void Start() { Hear("Start"); }
    void Update() { Hear("Update"); }
    void LateUpdate() { Hear("LateUpdate"); }
    void FixedUpdate() { Hear("FixedUpdate"); }
    void OnRenderObject() { Hear("OnRenderObject"); }
    void OnDisable() { Hear("OnDisable"); }
    void OnDisableINTERNAL() { Hear("OnDisableINTERNAL"); }
    void OnDestroy() { Hear("OnDestroy"); }
    void Reset() { Hear("Reset"); }
    void Tick() { Hear("Tick"); }
    void OnTransformParentChanged() { Hear("OnTransformParentChanged"); }
    // Destroys, then hands back an enumerator that must not be started.
    ManagedObject* Spin()
    {
        Hear("Spin");
        // The native behaviour may be gone by now, so nothing after Hear may use Native().
        return SelfDestroyNeverRuns();
    }
    ManagedObject* OnTransformChildrenChanged()
    {
        Hear("OnTransformChildrenChanged");
        return SelfDestroyNeverRuns();
    }
};

// Start written as an enumerator that destroys its behaviour before handing it back.
class SelfDestroyingStart : public SelfDestroyNovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(SelfDestroyingStart)
public:
    // Destroys on every call, whatever name the test has set, and only then makes the enumerator.
    // The caller thus receives a valid enumerator for a behaviour that no longer exists.
    ManagedObject* Start()
    {
        s_SelfDestroyCalls.push_back("Start");
        DestroyObjectWithChecks(Native());
        return SelfDestroyNeverRuns();
    }
    // The test uses this call to set off the pending Start. An entry from here would mean the call
    // carried on after Start had destroyed the behaviour.
    void OnRenderObject() { s_SelfDestroyCalls.push_back("OnRenderObject"); }
};

// A scriptable object whose OnDisable destroys it.
class SelfDestroyingAsset : public SelfDestroyScriptableObject
{
    SCRIPTRT_MANAGED_CLASS(SelfDestroyingAsset)
public:
    void OnDisable()
    {
        s_SelfDestroyCalls.push_back("OnDisable");
        DestroyObjectWithChecks(Native());
    }
    // An entry from here would show that the disabling went on after OnDisable had destroyed the
    // object.
    void OnDisableINTERNAL() { s_SelfDestroyCalls.push_back("OnDisableINTERNAL"); }
};

// A script whose constructor destroys the behaviour it was made for.
class SelfDestroyingConstructor : public SelfDestroyNovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(SelfDestroyingConstructor)
public:
    // Registered as ".ctor", so the runtime calls it as the managed constructor. It can reach the
    // behaviour only because the instance is linked to its native object before the constructor
    // runs.
    void Construct()
    {
        s_SelfDestroyCalls.push_back(".ctor");
        DestroyObjectWithChecks(Native());
    }
    // Heard only where the destruction is refused: the load test expects ".ctor" and then "Awake",
    // while the add and the script change end at ".ctor".
    void Awake() { s_SelfDestroyCalls.push_back("Awake"); }
};

// The C++ methods return a plain ManagedObject*, so the managed return type has to be set by hand
// for the engine to take the result as a coroutine.
void SelfDestroyReturnsEnumerator(scriptrt::Method& method)
{
    method.returnType = &scriptrt::IEnumerator::StaticClass()->byValue;
}

SCRIPTRT_CLASS(SelfDestroyEngineObject, kAssembly, "VantoEngine", "Object", ManagedObject)
{
    c.AddField("m_CachedPtr", &SelfDestroyEngineObject::cachedPtr, scriptrt::kFieldPrivate);
}
SCRIPTRT_CLASS(SelfDestroyNovaBehaviour, kAssembly, "VantoEngine", "NovaBehaviour", SelfDestroyEngineObject) {}
SCRIPTRT_CLASS(SelfDestroyScriptableObject, kAssembly, "VantoEngine", "ScriptableObject", SelfDestroyEngineObject) {}
SCRIPTRT_CLASS(SelfDestroyer, kAssembly, "Game", "SelfDestroyer", SelfDestroyNovaBehaviour)
{
    c.AddMethod<&SelfDestroyer::Awake>("Awake");
    c.AddMethod<&SelfDestroyer::OnEnable>("OnEnable");
    c.AddMethod<&SelfDestroyer::Main>("Main");
    c.AddMethod<&SelfDestroyer::Start>("Start");
    c.AddMethod<&SelfDestroyer::Update>("Update");
    c.AddMethod<&SelfDestroyer::LateUpdate>("LateUpdate");
    c.AddMethod<&SelfDestroyer::FixedUpdate>("FixedUpdate");
    c.AddMethod<&SelfDestroyer::OnRenderObject>("OnRenderObject");
    c.AddMethod<&SelfDestroyer::OnDisable>("OnDisable");
    c.AddMethod<&SelfDestroyer::OnDisableINTERNAL>("OnDisableINTERNAL");
    c.AddMethod<&SelfDestroyer::OnDestroy>("OnDestroy");
    c.AddMethod<&SelfDestroyer::Reset>("Reset");
    c.AddMethod<&SelfDestroyer::Tick>("Tick");
    c.AddMethod<&SelfDestroyer::OnTransformParentChanged>("OnTransformParentChanged");
    SelfDestroyReturnsEnumerator(c.AddMethod<&SelfDestroyer::Spin>("Spin"));
    SelfDestroyReturnsEnumerator(c.AddMethod<&SelfDestroyer::OnTransformChildrenChanged>("OnTransformChildrenChanged"));
}
SCRIPTRT_CLASS(SelfDestroyingStart, kAssembly, "Game", "SelfDestroyingStart", SelfDestroyNovaBehaviour)
{
    SelfDestroyReturnsEnumerator(c.AddMethod<&SelfDestroyingStart::Start>("Start"));
    c.AddMethod<&SelfDestroyingStart::OnRenderObject>("OnRenderObject");
}
SCRIPTRT_CLASS(SelfDestroyingAsset, kAssembly, "Game", "SelfDestroyingAsset", SelfDestroyScriptableObject)
{
    c.AddMethod<&SelfDestroyingAsset::OnDisable>("OnDisable");
    c.AddMethod<&SelfDestroyingAsset::OnDisableINTERNAL>("OnDisableINTERNAL");
}

SCRIPTRT_CLASS(SelfDestroyingConstructor, kAssembly, "Game", "SelfDestroyingConstructor", SelfDestroyNovaBehaviour)
{
    c.AddMethod<&SelfDestroyingConstructor::Construct>(".ctor");
    c.AddMethod<&SelfDestroyingConstructor::Awake>("Awake");
}

class NovaBehaviourSelfDestroyTest : public behaviourtestsupport::BehaviourWorldTest
{
protected:
    // The messages serve the cases with handlers. The frame managers serve the delayed Tick and
    // the check that nothing runs a frame later.
    NovaBehaviourSelfDestroyTest()
        : BehaviourWorldTest(kAssembly, behaviourtestsupport::kBehaviourWorldMessages |
                                            behaviourtestsupport::kBehaviourWorldFrameManagers)
    {
    }

    void SetUp() override
    {
        BehaviourWorldTest::SetUp();
        s_SelfDestroyCalls.clear();
        // With no call named, SelfDestroyer only records, which the script change test relies on.
        s_SelfDestroyIn.clear();
        // A baseline and not an assumed 0, so coroutines that were alive before the test are not
        // held against it.
        m_LiveCoroutinesBefore = Coroutine::GetLiveCount();
    }

    void TearDown() override
    {
        // The world has to go first: only when the behaviours are gone does a coroutine above the
        // baseline count as left over.
        BehaviourWorldTest::TearDown();
        EXPECT_EQ(m_LiveCoroutinesBefore, Coroutine::GetLiveCount()) << "a coroutine outlived its behaviour";
    }

    // Moves the clock by 0.1 and updates the time before any delayed call runs, with the fixed
    // rate calls ahead of the dynamic ones.
    void Frame()
    {
        behaviourtestsupport::s_BehaviourWorldNow += 0.1;
        m_Time.Update();
        m_Calls.Update(kRunFixedFrameRate);
        m_Calls.Update(kRunDynamicFrameRate);
    }

    int32_t m_LiveCoroutinesBefore = 0;
};

// What the behaviour is asked to do, and the calls the script hears; the behaviour is gone afterwards.
struct SelfDestroyCase
{
    const char* destroyIn;
    // Drives the behaviour as far as the call named in destroyIn. The reference dangles from then
    // on, so the lambda must not use it after the step that destroys.
    std::function<void(NovaBehaviour&)> provoke;
    // The complete log from Awake onwards, so a call that is missing, repeated or out of order
    // fails the case.
    Calls expected;
};

TEST_F(NovaBehaviourSelfDestroyTest, ScriptDestroyingItsBehaviourInAnyCallEndsTheBehavioursWork)
{
    // Awake and OnEnable both run during activation, so their two cases need no further step.
    const auto activate = [](NovaBehaviour& behaviour) { behaviour.GetGameObject().Activate(); };
    // Main and Start stay pending after activation until an update, a render call or a delayed
    // call needs them. That is why they appear in the lists for those cases, but not in the ones
    // for Reset, the messages, the coroutine by name or the disabling.
    const SelfDestroyCase cases[] = {
        // Destruction during Awake: the behaviour is not awoken yet as far as OnDestroy is concerned.
        {"Awake", activate, {"Awake", "OnDisable", "OnDisableINTERNAL", "OnDestroy"}},
        {"OnEnable", activate, {"Awake", "OnEnable", "OnDisable", "OnDisableINTERNAL", "OnDestroy"}},
        {"Main",
         [](NovaBehaviour& behaviour)
         {
             behaviour.GetGameObject().Activate();
             // Main and Start are run by the first update, ahead of Update itself. Destroyed in
             // Main, the behaviour must get neither of the other two.
             behaviour.Update();
         },
         {"Awake", "OnEnable", "Main", "OnDisable", "OnDisableINTERNAL", "OnDestroy"}},
        {"Start",
         [](NovaBehaviour& behaviour)
         {
             behaviour.GetGameObject().Activate();
             // Sets off the pending Start from rendering and not from an update. OnRenderObject
             // must not follow once Start has destroyed the behaviour.
             behaviour.CallOnRenderObject();
         },
         {"Awake", "OnEnable", "Main", "Start", "OnDisable", "OnDisableINTERNAL", "OnDestroy"}},
        {"Update",
         [](NovaBehaviour& behaviour)
         {
             behaviour.GetGameObject().Activate();
             behaviour.Update();
         },
         {"Awake", "OnEnable", "Main", "Start", "Update", "OnDisable", "OnDisableINTERNAL", "OnDestroy"}},
        {"LateUpdate",
         [](NovaBehaviour& behaviour)
         {
             behaviour.GetGameObject().Activate();
             behaviour.LateUpdate();
         },
         {"Awake", "OnEnable", "Main", "Start", "LateUpdate", "OnDisable", "OnDisableINTERNAL", "OnDestroy"}},
        {"FixedUpdate",
         [](NovaBehaviour& behaviour)
         {
             behaviour.GetGameObject().Activate();
             behaviour.FixedUpdate();
         },
         {"Awake", "OnEnable", "Main", "Start", "FixedUpdate", "OnDisable", "OnDisableINTERNAL", "OnDestroy"}},
        {"OnRenderObject",
         [](NovaBehaviour& behaviour)
         {
             behaviour.GetGameObject().Activate();
             behaviour.CallOnRenderObject();
         },
         {"Awake", "OnEnable", "Main", "Start", "OnRenderObject", "OnDisable", "OnDisableINTERNAL", "OnDestroy"}},
        // Disabled already: destruction does not disable it again.
        {"OnDisable",
         [](NovaBehaviour& behaviour)
         {
             behaviour.GetGameObject().Activate();
             // The behaviour dies inside this call, between the two halves of the disabling, so
             // OnDisableINTERNAL is missing from the list.
             behaviour.SetEnabled(false);
         },
         {"Awake", "OnEnable", "OnDisable", "OnDestroy"}},
        // Changing the script of a live behaviour disables it first.
        {"OnDisable",
         [](NovaBehaviour& behaviour)
         {
             behaviour.GetGameObject().Activate();
             // The change stops at the old script's OnDisable. The behaviour must end up gone, not
             // bound to the new class.
             behaviour.SetScriptClass(SelfDestroyingStart::StaticClass());
         },
         {"Awake", "OnEnable", "OnDisable", "OnDestroy"}},
        {"OnDisableINTERNAL",
         [](NovaBehaviour& behaviour)
         {
             behaviour.GetGameObject().Activate();
             // Here the second half of the disabling destroys, so both halves are heard once and
             // only OnDestroy is left to follow.
             behaviour.SetEnabled(false);
         },
         {"Awake", "OnEnable", "OnDisable", "OnDisableINTERNAL", "OnDestroy"}},
        {"Reset",
         [](NovaBehaviour& behaviour)
         {
             behaviour.GetGameObject().Activate();
             // Called by name because neither activation nor a frame brings Reset about, as the
             // other lists show.
             behaviour.CallMethodByName("Reset");
         },
         {"Awake", "OnEnable", "Reset", "OnDisable", "OnDisableINTERNAL", "OnDestroy"}},
        {"OnTransformParentChanged",
         [](NovaBehaviour& behaviour)
         {
             behaviour.GetGameObject().Activate();
             // Goes through the game object, so the delivery too has to cope with losing the
             // component it is calling.
             behaviour.GetGameObject().SendMessageAny(kOnTransformParentChanged, MessageData());
         },
         {"Awake", "OnEnable", "OnTransformParentChanged", "OnDisable", "OnDisableINTERNAL", "OnDestroy"}},
        // A message handler written as a coroutine: its enumerator is not started for a dead behaviour.
        {"OnTransformChildrenChanged",
         [](NovaBehaviour& behaviour)
         {
             behaviour.GetGameObject().Activate();
             behaviour.GetGameObject().SendMessageAny(kOnTransformChildrenChanged, MessageData());
         },
         {"Awake", "OnEnable", "OnTransformChildrenChanged", "OnDisable", "OnDisableINTERNAL", "OnDestroy"}},
        // StartCoroutine by name on a method that destroys, then returns an enumerator.
        {"Spin",
         [](NovaBehaviour& behaviour)
         {
             behaviour.GetGameObject().Activate();
             // Null because no coroutine was made, although the method did return an enumerator.
             // Had it been started, "enumerator" would be in the log.
             EXPECT_EQ(nullptr, behaviour.StartCoroutineByName("Spin"));
         },
         {"Awake", "OnEnable", "Spin", "OnDisable", "OnDisableINTERNAL", "OnDestroy"}},
        {"Tick",
         [this](NovaBehaviour& behaviour)
         {
             behaviour.GetGameObject().Activate();
             ScriptingInvoke(behaviour, "Tick", 0.0f, 0.1f);
             // The first delayed call runs Main and Start before Tick. The second frame would
             // bring another Tick if the delayed call had survived its behaviour, and the list
             // allows only one.
             Frame();
             Frame();
         },
         {"Awake", "OnEnable", "Main", "Start", "Tick", "OnDisable", "OnDisableINTERNAL", "OnDestroy"}},
    };
    for (const SelfDestroyCase& entry : cases)
    {
        SCOPED_TRACE(entry.destroyIn);
        s_SelfDestroyCalls.clear();
        // Set before the behaviour is activated, since Awake may already be the call that
        // destroys.
        s_SelfDestroyIn = entry.destroyIn;
        NovaBehaviour& behaviour = Make(SelfDestroyer::StaticClass());
        // Read in advance because the reference cannot be used after provoke. The registry is then
        // asked by ID whether the object is gone.
        const int32_t id = behaviour.GetInstanceID();
        entry.provoke(behaviour);
        EXPECT_EQ(nullptr, FindObjectInRegistry(id));
        EXPECT_EQ(entry.expected, s_SelfDestroyCalls);
        // Nothing of the dead behaviour runs later.
        s_SelfDestroyCalls.clear();
        Frame();
        EXPECT_TRUE(s_SelfDestroyCalls.empty());
        // Only the behaviour destroyed itself, so its game object is still there and is removed
        // before the next case.
        DestroyGameObjects();
    }
}

TEST_F(NovaBehaviourSelfDestroyTest, StartWrittenAsEnumeratorThatDestroysItsBehaviourStartsNoCoroutine)
{
    NovaBehaviour& behaviour = Make(SelfDestroyingStart::StaticClass(), true);
    const int32_t id = behaviour.GetInstanceID();
    // The first call since activation, so it runs the pending Start. The behaviour is gone when
    // Start returns, and OnRenderObject must not be heard.
    behaviour.CallOnRenderObject();
    EXPECT_EQ(nullptr, FindObjectInRegistry(id));
    EXPECT_EQ(Calls{"Start"}, s_SelfDestroyCalls);
    // Checked here as well as in TearDown, because by then the world is torn down and a coroutine
    // started by mistake might have gone with it.
    EXPECT_EQ(m_LiveCoroutinesBefore, Coroutine::GetLiveCount());
}

// Adding the script, and giving a live behaviour that script, both make the instance: the constructor's
// destruction ends the work on the behaviour there.
TEST_F(NovaBehaviourSelfDestroyTest, ConstructorDestroyingItsBehaviourEndsTheAddOrTheScriptChange)
{
    GameObject& gameObject = CreateGameObjectWithHideFlags("Holder", true, 0, {"Transform"});
    Track(gameObject);
    EngineString error;
    // The add has to report the loss by returning null, and not a pointer to the component that
    // was destroyed while being added.
    EXPECT_EQ(nullptr, AddComponent(gameObject, 114, SelfDestroyingConstructor::StaticClass(), &error));
    EXPECT_EQ(Calls{".ctor"}, s_SelfDestroyCalls);
    // Only the Transform is left, so the failed add has not kept an entry for the dead component.
    EXPECT_EQ(1u, gameObject.GetComponentCount());

    s_SelfDestroyCalls.clear();
    // No call is named in this test, so this script only records and stays alive until its class
    // is changed.
    NovaBehaviour& behaviour = Make(SelfDestroyer::StaticClass(), true);
    const int32_t id = behaviour.GetInstanceID();
    ASSERT_TRUE(behaviour.IsAddedToManager());
    // The old script is disabled before the new instance is made, so its two disabling calls come
    // ahead of ".ctor". The new constructor then destroys the behaviour in the middle of the
    // change, and the reference must not be used afterwards.
    behaviour.SetScriptClass(SelfDestroyingConstructor::StaticClass());
    EXPECT_EQ(nullptr, FindObjectInRegistry(id));
    EXPECT_EQ((Calls{"Awake", "OnEnable", "OnDisable", "OnDisableINTERNAL", ".ctor"}), s_SelfDestroyCalls);
}

TEST_F(NovaBehaviourSelfDestroyTest, ScriptableObjectDestroyedByItsOnDisableBeforeCollectionIsReportedGone)
{
    // The asset gets its class through a script object, so one is made by hand with the class
    // name, namespace and assembly of SelfDestroyingAsset.
    auto* script = static_cast<NovaScript*>(Object::Produce(&TypeOf::NovaScript, 0, kMemTest, kCreateObjectDefault));
    script->Init(EngineString(), "SelfDestroyingAsset", "Game", kAssembly, false);
    script->AfterDataRead();
    ASSERT_EQ(1, script->GetScriptType());
    auto* asset = static_cast<NovaBehaviour*>(
        Object::AssignNewInstanceID(VANTO_NEW(NovaBehaviour, kMemBaseObject)(kMemBaseObject)));
    asset->SetScript(script->GetInstanceID());
    // Without a managed instance there would be no OnDisable to call, and the test would show
    // nothing.
    ASSERT_NE(nullptr, asset->GetInstance());
    const int32_t id = asset->GetInstanceID();
    s_SelfDestroyCalls.clear();

    // False tells the caller that the object did not survive the call and must not be touched any
    // more.
    EXPECT_FALSE(asset->DisableBeforeCollection());
    EXPECT_EQ(nullptr, FindObjectInRegistry(id));
    // OnDisableINTERNAL is not called on the destroyed object; its destruction runs the pair once.
    EXPECT_EQ(Calls{"OnDisable"}, s_SelfDestroyCalls);
    // The asset has already destroyed itself, so the script is the only object left to free.
    DestroyAndFreeObject(script);
}

// The loader runs a script's constructor while it reads the behaviour: when it binds a behaviour it has
// just produced to a script read before it, and when the behaviour's own read names that script. The
// loader still holds the behaviour then, so the constructor's destruction is refused and the behaviour
// loads and awakes as stored.
TEST_F(NovaBehaviourSelfDestroyTest, ConstructorRunWhileItsBehaviourIsReadCannotDestroyIt)
{
    using SceneLoadTestSupport::Bytes;
    const int32_t kGameObjectClass = TypeOf::GameObject.persistentTypeID;
    const int32_t kTransformClass = TypeOf::Transform.persistentTypeID;
    const int32_t kBehaviourClass = TypeOf::NovaBehaviour.persistentTypeID;
    const int32_t kScriptClass = TypeOf::NovaScript.persistentTypeID;
    // Counted in the log below, so it has to follow the wording of the engine's own message.
    const char* const kRefused = "An object cannot be destroyed while it is being loaded (script constructors and "
                                 "field initializers run during the load); destroy it in Awake or Start instead.";
    TemporaryFolder folder;
    ASSERT_TRUE(folder.Create("vanto-selfdestroy-read"));

    for (const bool boundWhenProduced : {true, false})
    {
        SCOPED_TRACE(boundWhenProduced ? "bound when produced" : "bound by its read");
        s_SelfDestroyCalls.clear();
        // The file is written without type trees, so nothing in it describes these fields. Their
        // order and widths must match what the engine reads for a NovaScript, and the same goes
        // for the behaviour below.
        Bytes script;
        script.Name("SelfDestroyingConstructor").Put<int32_t>(0);
        for (int i = 0; i < 16; ++i)
            script.Put<uint8_t>(0);
        script.Name("SelfDestroyingConstructor").Name("Game").Name(kAssembly).Put<uint8_t>(0);
        // The numbers are local identifiers from the table below: 3 is the game object that owns
        // the behaviour, and Reference(1) is the script.
        Bytes behaviour = SceneLoadTestSupport::StoredComponent(3);
        behaviour.Put<uint8_t>(1).Put<uint8_t>(0).Put<uint8_t>(0).Put<uint8_t>(0).Reference(1).Name("");
        // The order matters. The script comes before the behaviour that needs it, and the loaded
        // IDs are read back by position: ids[1] is the behaviour and ids[2] the game object.
        const struct
        {
            int64_t localIdentifier;
            int32_t classID;
            Bytes bytes;
        } stored[] = {
            {1, kScriptClass, script},
            {2, kBehaviourClass, behaviour},
            {3, kGameObjectClass, SceneLoadTestSupport::StoredGameObject({4, 2}, "Holder")},
            {4, kTransformClass, SceneLoadTestSupport::StoredTransform(3, {}, 0)},
        };
        SerializedFileWriter writer(17, false);
        writer.SetHasTypeTrees(false);
        writer.SetEngineVersion(kEngineVersionText);
        // The behaviour's type names its script: the loader binds the two as soon as it produces it.
        if (boundWhenProduced)
            writer.AddScriptReference(0, 1);
        for (const auto& object : stored)
        {
            SerializedFileWriter::Type type;
            type.classID = object.classID;
            // Index 0 is the script reference added above, and only the behaviour's type uses it.
            // In the second pass all types get -1, so the script is first found through the
            // reference in the behaviour's own data.
            type.scriptIndex = static_cast<int16_t>(boundWhenProduced && object.classID == kBehaviourClass ? 0 : -1);
            writer.AddObject(object.localIdentifier, writer.AddType(type), object.bytes.Data().data(),
                             object.bytes.Data().size());
        }
        // Each pass has its own path, so the second cannot pick up the file written by the first.
        const std::string path = folder.GetPath() + (boundWhenProduced ? "/produced.assets" : "/read.assets");
        ASSERT_TRUE(writer.WriteToFile(path.c_str()));

        // Must exist before the load starts, because the constructor runs, and the refusal is
        // logged, while the file is being read.
        LogCapture log;
        std::vector<int32_t> ids(std::size(stored));
        LoadProgress progress;
        ASSERT_EQ(0, GetPersistentManager().LoadFileCompletelyThreaded(path, nullptr, ids.data(), -1, true, progress));
        AwakeFromLoadQueue queue(kMemTempAlloc);
        // The load is finished in steps: the objects are taken over into the queue, their IDs are
        // registered, and then they awake. Registering first means a script can already be found
        // by its ID when its Awake runs.
        GetPersistentManager().ExtractAwakeFromLoadQueue(ids.data(), ids.size(), queue);
        queue.RegisterInstanceIDs();
        queue.AwakeFromLoad(kDidLoadFromDisk, true);

        // One refusal in each pass, which also shows that the constructor did not try again when
        // the loader came to the behaviour a second time.
        EXPECT_EQ(1u, log.CountOf(kRefused));
        // Refused, the behaviour is read, integrated and awoken as stored.
        EXPECT_EQ((Calls{".ctor", "Awake"}), s_SelfDestroyCalls);
        auto* loaded = dynamic_cast<NovaBehaviour*>(FindObjectInRegistry(ids[1]));
        ASSERT_NE(nullptr, loaded);
        ASSERT_NE(nullptr, loaded->GetInstance());
        // The instance must be of the stored script's class, so the refused destruction did not
        // cost the behaviour its binding either.
        EXPECT_EQ(SelfDestroyingConstructor::StaticClass(), ScriptingObjectGetClass(loaded->GetInstance()));
        // The link to the owner must have been read as well, which shows that the load went on
        // past the refusal.
        EXPECT_EQ(FindObjectInRegistry(ids[2]), loaded->GetGameObjectPtr());

        // Frees all four loaded objects by ID. The file is then closed and its path forgotten, so
        // nothing of this pass stays in the persistent manager.
        for (const int32_t id : ids)
            DestroyAndFreeObject(FindObjectInRegistry(id));
        GetPersistentManager().UnloadStream(path, true);
        static_cast<void>(GetPersistentManager().RemoveFileFromRemapper(path));
    }
}
} // namespace novabehaviourselfdestroytests
