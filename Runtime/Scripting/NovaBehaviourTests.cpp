/*
 * Runs NovaBehaviour and its neighbours against managed classes that are declared in C++ and
 * registered under kAssembly, so the scripting side needs no real script assembly. A test makes a
 * behaviour for one of those classes, drives it through activation, updates, messages,
 * serialisation or timed invokes, and compares the order of script calls recorded in the shared
 * s_Calls list. Because that list outlives a test, the fixture empties it in SetUp, and tests
 * interested in a later phase clear it again first. Tests that install a manager by index have to
 * put the earlier one back and destroy what they produced, since the manager table is shared as
 * well.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/Core/Callbacks/EngineCallbacks.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Scripting/BehaviourTestSupport.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/NovaBehaviour.h"
#include "Runtime/Scripting/NovaScript.h"
#include "Runtime/Scripting/ScriptableObjectCreation.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Runtime/Scripting/ScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvokes.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingObjectQueries.h"
#include "Runtime/Serialize/AllowNameConversionTable.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/StreamReader.h"
#include "Runtime/Serialize/StreamWriter.h"
#include "Runtime/Time/DelayedCallManager.h"
#include "Runtime/Time/TimeManager.h"
#include "Runtime/Time/TimeSinceStartup.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"

namespace behaviourtests
{
constexpr const char* kAssembly = "NovaBehaviourTests.dll";
using scriptrt::ManagedObject;

class EngineObject : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(EngineObject)
public:
    void* cachedPtr = nullptr;
    // The downcast is unchecked, so this may be used just on instances whose native side is a
    // NovaBehaviour. In these tests the scriptable objects qualify too, since they are backed by a
    // NovaBehaviour without a game object.
    NovaBehaviour* Native() { return static_cast<NovaBehaviour*>(ScriptingObjectToNativePtr(this)); }
};
class EngineNovaBehaviour : public EngineObject
{
    SCRIPTRT_MANAGED_CLASS(EngineNovaBehaviour)
};

// Script methods append here and tests compare the whole vector, so an extra, missing or reordered
// call fails the comparison.
std::vector<std::string> s_Calls;

// Records every well-known call.
class Recorder : public EngineNovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(Recorder)
public:
    void Awake() { s_Calls.push_back("Awake"); }
    void OnEnable() { s_Calls.push_back("OnEnable"); }
    void Main() { s_Calls.push_back("Main"); }
    void Start() { s_Calls.push_back("Start"); }
    void Update() { s_Calls.push_back("Update"); }
    void OnDisable() { s_Calls.push_back("OnDisable"); }
    void OnDestroy() { s_Calls.push_back("OnDestroy"); }
    void Reset() { s_Calls.push_back("Reset"); }
    void Tick() { s_Calls.push_back("Tick"); }
    // std::to_string prints six decimals, so a force of 2.5f is recorded as "OnJointBreak
    // 2.500000". The number in the record shows that the message data arrived, not just the call.
    void OnJointBreak(float force) { s_Calls.push_back("OnJointBreak " + std::to_string(force)); }
    void OnTransformParentChanged() { s_Calls.push_back("OnTransformParentChanged"); }
    // Passes a negative repeat rate from inside a script method, so the exception it provokes
    // surfaces in a managed call and reaches the log.
    void BadRepeat() { ScriptingInvoke(*Native(), "Tick", 0.0f, -1.0f); }
};
// Changes its own enabled state while activation is still in progress. It must register its own
// Awake below, because a C++ redefinition alone would not be visible to lookup by name.
class SelfDisabler : public Recorder
{
    SCRIPTRT_MANAGED_CLASS(SelfDisabler)
public:
    void Awake()
    {
        s_Calls.push_back("Awake");
        Native()->SetEnabled(false);
    }
};
class ThrowingAwake : public Recorder
{
    SCRIPTRT_MANAGED_CLASS(ThrowingAwake)
public:
    void Awake()
    {
        // Recorded before the raise, so the list proves that Awake was entered even though it
        // never finishes.
        s_Calls.push_back("Awake");
        scriptrt::RaiseCoreException("InvalidOperationException", "awake failed");
    }
};
// A script with serialised fields of its own.
class Scored : public Recorder
{
    SCRIPTRT_MANAGED_CLASS(Scored)
public:
    // The three fields cover an integer, a float and a managed reference. They reach the
    // serialiser through the AddField names in the registration, not through these C++ names.
    int32_t score = 0;
    float speed = 0.0f;
    scriptrt::String* title = nullptr;
};
// Derives straight from ManagedObject, so EngineNovaBehaviour is missing from its base chain. That
// is what makes the behaviour refuse to create an instance of it.
class NotAScript : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(NotAScript)
};
class EngineScriptableObject : public EngineObject
{
    SCRIPTRT_MANAGED_CLASS(EngineScriptableObject)
};
// Has no methods of its own; it serves as the plain case of a class that derives from the
// scriptable object base and not from the behaviour base.
class Settings : public EngineScriptableObject
{
    SCRIPTRT_MANAGED_CLASS(Settings)
};
// A scriptable object that hears when it is disabled.
class Disposable : public EngineScriptableObject
{
    SCRIPTRT_MANAGED_CLASS(Disposable)
public:
    void OnDisable() { s_Calls.push_back("OnDisable"); }
};

SCRIPTRT_CLASS(EngineObject, kAssembly, "VantoEngine", "Object", ManagedObject)
{
    // Registers the slot for the native pointer under the name m_CachedPtr, on the common root
    // class, so that behaviours and scriptable objects both inherit it.
    c.AddField("m_CachedPtr", &EngineObject::cachedPtr, scriptrt::kFieldPrivate);
}
SCRIPTRT_CLASS(EngineNovaBehaviour, kAssembly, "VantoEngine", "NovaBehaviour", EngineObject) {}
// Methods are found by the strings given here. A method left out of this list cannot be called by
// name, however it is declared in C++.
SCRIPTRT_CLASS(Recorder, kAssembly, "Game", "Recorder", EngineNovaBehaviour)
{
    c.AddMethod<&Recorder::Awake>("Awake");
    c.AddMethod<&Recorder::OnEnable>("OnEnable");
    c.AddMethod<&Recorder::Main>("Main");
    c.AddMethod<&Recorder::Start>("Start");
    c.AddMethod<&Recorder::Update>("Update");
    c.AddMethod<&Recorder::OnDisable>("OnDisable");
    c.AddMethod<&Recorder::OnDestroy>("OnDestroy");
    c.AddMethod<&Recorder::Reset>("Reset");
    c.AddMethod<&Recorder::Tick>("Tick");
    c.AddMethod<&Recorder::OnJointBreak>("OnJointBreak");
    c.AddMethod<&Recorder::OnTransformParentChanged>("OnTransformParentChanged");
    c.AddMethod<&Recorder::BadRepeat>("BadRepeat");
}
// Only Awake is replaced; OnEnable, OnDisable and the rest come from Recorder through the base
// class named here.
SCRIPTRT_CLASS(SelfDisabler, kAssembly, "Game", "SelfDisabler", Recorder)
{
    c.AddMethod<&SelfDisabler::Awake>("Awake");
}
SCRIPTRT_CLASS(ThrowingAwake, kAssembly, "Game", "ThrowingAwake", Recorder)
{
    c.AddMethod<&ThrowingAwake::Awake>("Awake");
}
SCRIPTRT_CLASS(Scored, kAssembly, "Game", "Scored", Recorder)
{
    // "score" is also the node name that the renamed-field test searches for in the type tree, so
    // changing it here means changing that test.
    c.AddField("score", &Scored::score);
    c.AddField("speed", &Scored::speed);
    c.AddField("title", &Scored::title);
}
// The namespace is empty, so the full class name is "NotAScript" with no leading dot, whereas
// Recorder yields "Game.Recorder".
SCRIPTRT_CLASS(NotAScript, kAssembly, "", "NotAScript", ManagedObject) {}
SCRIPTRT_CLASS(EngineScriptableObject, kAssembly, "VantoEngine", "ScriptableObject", EngineObject) {}
SCRIPTRT_CLASS(Settings, kAssembly, "Game", "Settings", EngineScriptableObject) {}
SCRIPTRT_CLASS(Disposable, kAssembly, "Game", "Disposable", EngineScriptableObject)
{
    c.AddMethod<&Disposable::OnDisable>("OnDisable");
}

class NovaBehaviourTest : public behaviourtestsupport::BehaviourWorldTest
{
protected:
    NovaBehaviourTest() : BehaviourWorldTest(kAssembly, behaviourtestsupport::kBehaviourWorldMessages) {}

    void SetUp() override
    {
        BehaviourWorldTest::SetUp();
        // Cleared after the base set-up, so that nothing recorded earlier, by a previous test or
        // by the set-up itself, can leak into the expectations.
        s_Calls.clear();
    }
};

TEST_F(NovaBehaviourTest, AwakeThenOnEnableThenMainAndStartBeforeTheFirstUpdate)
{
    NovaBehaviour& behaviour = Make(Recorder::StaticClass());
    ASSERT_NE(nullptr, behaviour.GetInstance());
    EXPECT_TRUE(s_Calls.empty()); // inactive: nothing runs yet
    behaviour.GetGameObject().Activate();
    // The extra parentheses are required: the preprocessor does not treat braces as grouping and
    // would split the list at its commas into several macro arguments.
    EXPECT_EQ((std::vector<std::string>{"Awake", "OnEnable"}), s_Calls);
    // The first update delivers Main and Start ahead of Update; the second adds only another
    // Update, which shows that the start-up calls happen once.
    behaviour.Update();
    behaviour.Update();
    EXPECT_EQ((std::vector<std::string>{"Awake", "OnEnable", "Main", "Start", "Update", "Update"}), s_Calls);

    s_Calls.clear();
    // Toggling gives one OnDisable and one OnEnable. Awake, Main and Start must not come again, as
    // they belong to the life of the instance and not to its enabled state.
    behaviour.SetEnabled(false);
    behaviour.SetEnabled(true);
    EXPECT_EQ((std::vector<std::string>{"OnDisable", "OnEnable"}), s_Calls);
}

TEST_F(NovaBehaviourTest, DisablingItselfInAwakeSkipsOnEnable)
{
    NovaBehaviour& behaviour = Make(SelfDisabler::StaticClass());
    // Activation calls Awake, whose SetEnabled(false) sends OnDisable at once, although OnEnable
    // never ran. Activation then has to look at the enabled state again: carrying on would add
    // OnEnable to the list and register a disabled behaviour with its manager.
    behaviour.GetGameObject().Activate();
    EXPECT_EQ((std::vector<std::string>{"Awake", "OnDisable"}), s_Calls);
    EXPECT_FALSE(behaviour.GetEnabled());
    EXPECT_FALSE(behaviour.IsAddedToManager());
}

TEST_F(NovaBehaviourTest, ThrowingAwakeIsLoggedAndDisablesTheBehaviour)
{
    NovaBehaviour& behaviour = Make(ThrowingAwake::StaticClass());
    // The capture must exist before Activate, since the exception is logged during that call.
    LogCapture log;
    behaviour.GetGameObject().Activate();
    EXPECT_EQ((std::vector<std::string>{"Awake", "OnDisable"}), s_Calls);
    EXPECT_FALSE(behaviour.GetEnabled());
    // An assertion and not an expectation, because the next lines index the first message and
    // would read past the end of an empty list.
    ASSERT_EQ(1u, log.Count());
    EXPECT_EQ("System.InvalidOperationException: awake failed", log.Messages()[0].text);
    // The log entry carries the ID of the behaviour, which ties the exception to the object whose
    // script raised it.
    EXPECT_EQ(behaviour.GetInstanceID(), log.Messages()[0].instanceID);
}

TEST_F(NovaBehaviourTest, NeverAwokenBehaviourGetsNoOnDisableOrOnDestroy)
{
    NovaBehaviour& behaviour = Make(Recorder::StaticClass());
    // The object was never activated, so Awake did not run. OnDisable and OnDestroy are owed just
    // to instances that have been awoken, which the next test shows from the other side.
    DestroyObjectWithChecks(&behaviour);
    EXPECT_TRUE(s_Calls.empty());
}

TEST_F(NovaBehaviourTest, DestroyingAnAwokenBehaviourCallsOnDisableAndOnDestroy)
{
    NovaBehaviour& behaviour = Make(Recorder::StaticClass());
    behaviour.GetGameObject().Activate();
    // Drops the Awake and OnEnable that activation recorded, leaving only what destruction causes.
    s_Calls.clear();
    DestroyObjectWithChecks(&behaviour);
    EXPECT_EQ((std::vector<std::string>{"OnDisable", "OnDestroy"}), s_Calls);
}

TEST_F(NovaBehaviourTest, ClassThatIsNotAScriptGetsNoInstance)
{
    NovaBehaviour& behaviour = Make(NotAScript::StaticClass());
    EXPECT_EQ(nullptr, behaviour.GetInstance());
    EXPECT_EQ(-2, behaviour.GetScriptType());
    // Activation and update are still made without an instance, to show that both tolerate its
    // absence and call nothing.
    behaviour.GetGameObject().Activate();
    behaviour.Update();
    EXPECT_TRUE(s_Calls.empty());
    // The class stays known to the behaviour even though no instance was made, so its name can
    // still be reported.
    EXPECT_EQ("NotAScript", behaviour.GetScriptFullClassName());
    EXPECT_EQ("Game.Recorder", Make(Recorder::StaticClass()).GetScriptFullClassName());
}

TEST_F(NovaBehaviourTest, CopiedBehaviourGetsTheSourcesClassAndItsOwnInstance)
{
    NovaBehaviour& source = Make(Recorder::StaticClass());
    // Starts with no class at all, so whatever class and instance it has afterwards came from
    // CopyScriptFrom.
    NovaBehaviour& copy = Make(nullptr);
    copy.CopyScriptFrom(source);
    ASSERT_NE(nullptr, copy.GetInstance());
    // Sharing the instance would make two behaviours write to the same script fields; only the
    // class may be common to both.
    EXPECT_NE(source.GetInstance(), copy.GetInstance());
    EXPECT_EQ(Recorder::StaticClass(), copy.GetClass());
}

TEST_F(NovaBehaviourTest, ScriptFieldsAreStoredAfterTheNativeOnesAndReadBack)
{
    NovaBehaviour& source = Make(Scored::StaticClass());
    auto* written = static_cast<Scored*>(source.GetInstance());
    ASSERT_NE(nullptr, written);
    written->score = 42;
    written->speed = 2.5f;
    written->title = scriptrt::StringNew("Hero");
    source.SetName("Player");

    dynamic_array<uint8_t> bytes(kMemTest);
    {
        // This scope ends the writer before the bytes are read. CompleteWriting must succeed
        // first, because the cached writer may still hold data that has not reached the array.
        MemoryCacheWriter memory(bytes);
        StreamWriter writer(0);
        writer.GetCachedWriter().InitWrite(memory);
        source.TransferWrite(writer);
        ASSERT_TRUE(writer.GetCachedWriter().CompleteWriting());
    }

    // Made with the same class as the source, so an instance with matching fields already exists
    // for the read to fill.
    NovaBehaviour& target = Make(Scored::StaticClass());
    {
        MemoryCacheReader memory(bytes);
        StreamReader reader(0, kMemTest);
        reader.GetCachedReader().InitRead(memory, 0, bytes.size());
        target.TransferRead(reader);
        // An end position equal to the size of the data means the read took exactly what was
        // written. Leaving out the script fields, or reading them with another layout, would show
        // here before the values are compared.
        EXPECT_EQ(bytes.size(), reader.GetCachedReader().End());
    }
    auto* read = static_cast<Scored*>(target.GetInstance());
    ASSERT_NE(nullptr, read);
    EXPECT_EQ(42, read->score);
    // Exact comparison is fine here, because 2.5 has an exact float representation and is stored
    // without conversion.
    EXPECT_EQ(2.5f, read->speed);
    ASSERT_NE(nullptr, read->title);
    EXPECT_EQ("Hero", scriptrt::StringToUTF8(read->title));
    EXPECT_STREQ("Player", target.GetName());
}

// Old data whose stored tree names fields by their former names: a script field is renamed under its
// script's class name, a native field under NovaBehaviour.
TEST_F(NovaBehaviourTest, TypeTreeCheckedReadFindsRenamedFieldsUnderTheirOwnClassNames)
{
    NovaBehaviour& source = Make(Scored::StaticClass());
    auto* written = static_cast<Scored*>(source.GetInstance());
    ASSERT_NE(nullptr, written);
    written->score = 42;
    written->speed = 2.5f;
    source.SetName("Player");

    // The tree and the bytes must come from the same object in the same state, since the checked
    // read uses the tree to find its way through the bytes.
    TypeTree tree(kMemTest);
    GenerateTypeTree(source, tree, 0);
    const dynamic_array<uint8_t> bytes = WriteObjectBytes(source);
    for (size_t i = 0; i < tree.GetNodes().size(); ++i)
    {
        // The name is copied into a std::string, so it stays valid while the branches below change
        // the strings of the tree.
        const std::string name = TypeTreeIterator(&tree, i).GetName();
        // Only names in the tree change and the bytes stay as they were. The data now looks as if
        // it had been saved with "points" and "m_Title", while "speed" keeps its name and is
        // matched directly.
        if (name == "score")
            tree.SetString(tree.GetNodes()[i].m_NameStrOffset, "points");
        else if (name == "m_Name")
            tree.SetString(tree.GetNodes()[i].m_NameStrOffset, "m_Title");
    }
    AllowNameConversionTable renames(true);
    // The arguments are the class, the stored name and the current name. When the reader wants
    // "score" of Scored and the tree offers "points", this entry joins them and 42 arrives in
    // score. Registering it under NovaBehaviour would not do, as script fields are looked up under
    // the script's own class.
    renames.Add("Scored", "points", "score");
    renames.Add("NovaBehaviour", "m_Title", "m_Name");

    NovaBehaviour& target = Make(Scored::StaticClass());
    MemoryCacheReader memory(bytes);
    TypeTreeSafeReader reader(0, kMemTest, memory, 0, bytes.size(), tree.Root());
    // The table has to be set before ReadObject, and is passed by address, so it must outlive the
    // reader's use of it.
    reader.SetNameConversionTable(&renames);
    ASSERT_TRUE(reader.ReadObject(target));

    auto* read = static_cast<Scored*>(target.GetInstance());
    ASSERT_NE(nullptr, read);
    EXPECT_EQ(42, read->score);
    EXPECT_EQ(2.5f, read->speed);
    EXPECT_STREQ("Player", target.GetName());
}

TEST_F(NovaBehaviourTest, MethodsCalledByName)
{
    NovaBehaviour& behaviour = Make(Recorder::StaticClass());
    // The game object is still inactive and Awake has not run, so a call by name depends only on
    // the instance and the registered method. A name that is not registered returns false and
    // records nothing.
    EXPECT_TRUE(behaviour.CallMethodByName("Reset"));
    EXPECT_FALSE(behaviour.CallMethodByName("Missing"));
    EXPECT_EQ(std::vector<std::string>{"Reset"}, s_Calls);
}
TEST_F(NovaBehaviourTest, MessagesReachTheScriptWithTheirData)
{
    // The manager pairs System.Single with the float message data, so OnJointBreak(float) is accepted.
    auto* manager = static_cast<NovaManager*>(Object::Produce(&TypeOf::NovaManager, 0, kMemTest, kCreateObjectDefault));
    // The names are assigned before AwakeFromLoad, so that the assembly holding the test classes
    // is already listed when the manager loads.
    manager->GetAssemblyNames() = {kAssembly};
    manager->AwakeFromLoad(0);
    NovaBehaviour& behaviour = Make(Recorder::StaticClass());
    behaviour.GetGameObject().Activate();
    s_Calls.clear();
    // The type given with the value describes the payload; it has to agree with the parameter of
    // the script method for the call to be made. The second message carries no data and goes to a
    // method without parameters.
    behaviour.GetGameObject().SendMessageAny(kOnJointBreak, MessageData(2.5f, &TypeOf::Float));
    behaviour.GetGameObject().SendMessageAny(kOnTransformParentChanged, MessageData());
    EXPECT_EQ((std::vector<std::string>{"OnJointBreak 2.500000", "OnTransformParentChanged"}), s_Calls);
    DestroyGameObjectHierarchy(behaviour.GetGameObject());
    DestroyAndFreeObject(manager);
}

TEST_F(NovaBehaviourTest, ScriptableObjectScriptCannotSitOnAGameObject)
{
    auto* script = static_cast<NovaScript*>(Object::Produce(&TypeOf::NovaScript, 0, kMemTest, kCreateObjectDefault));
    // Init only names the class. The script type is checked after AfterDataRead, which is why each
    // script asset in these tests goes through both calls in this order.
    script->Init(EngineString(), "Settings", "Game", kAssembly, false);
    script->AfterDataRead();
    ASSERT_EQ(1, script->GetScriptType());
    NovaBehaviour& behaviour = Make(nullptr);
    // The behaviour sits on a game object, which a scriptable object class may not do. The query
    // says so, and SetScript enforces it by leaving the script ID at 0 and creating no instance.
    EXPECT_FALSE(behaviour.CanAssignScript(script->GetInstanceID()));
    behaviour.SetScript(script->GetInstanceID());
    EXPECT_EQ(0, behaviour.GetScriptInstanceID());
    EXPECT_EQ(nullptr, behaviour.GetInstance());

    auto* plain = static_cast<NovaScript*>(Object::Produce(&TypeOf::NovaScript, 0, kMemTest, kCreateObjectDefault));
    plain->Init(EngineString(), "Recorder", "Game", kAssembly, false);
    plain->AfterDataRead();
    // The same behaviour now accepts an ordinary script, so the refusal above left nothing behind
    // that blocks a later assignment.
    behaviour.SetScript(plain->GetInstanceID());
    EXPECT_EQ(plain->GetInstanceID(), behaviour.GetScriptInstanceID());
    ASSERT_NE(nullptr, behaviour.GetInstance());
    EXPECT_EQ(Recorder::StaticClass(), ScriptingObjectGetClass(behaviour.GetInstance()));
    EXPECT_EQ("Recorder", behaviour.GetScriptClassName());
    DestroyGameObjectHierarchy(behaviour.GetGameObject());
    DestroyAndFreeObject(plain);
    DestroyAndFreeObject(script);
}

TEST_F(NovaBehaviourTest, ScriptableObjectsAreMadeFromATypeAScriptNameOrNew)
{
    // Kept so the slot can be given back at the end; otherwise the table would go on pointing at a
    // manager this test destroys.
    Object* previousManager = GetManagerByIndex(ManagerContext::kNovaManager);
    auto* manager = static_cast<NovaManager*>(Object::Produce(&TypeOf::NovaManager, 0, kMemTest, kCreateObjectDefault));
    SetManagerByIndex(ManagerContext::kNovaManager, manager);
    std::vector<NovaScript*> scripts;
    for (const char* name : {"Settings", "Recorder"})
    {
        auto* script =
            static_cast<NovaScript*>(Object::Produce(&TypeOf::NovaScript, 0, kMemTest, kCreateObjectDefault));
        script->Init(EngineString(), name, "Game", kAssembly, false);
        script->AfterDataRead();
        scripts.push_back(script);
        manager->GetScripts().push_back(script->GetInstanceID());
    }
    // Only the manager's list is reordered. The local vector keeps the order of creation, so
    // scripts[0] is still Settings further down.
    std::sort(manager->GetScripts().begin(), manager->GetScripts().end());
    std::vector<Object*> made;
    // Turns an instance into its native object and also notes it for the clean-up, so made.back()
    // is the latest one. Call it once per instance: a second call would list the object twice and
    // destroy it twice. A null instance yields null and is not noted.
    auto native = [&made](ScriptingObject* instance)
    {
        Object* object = instance != nullptr ? ScriptingObjectToNativePtr(instance) : nullptr;
        if (object != nullptr)
            made.push_back(object);
        return object;
    };

    // Through the native, as game code calls it.
    RegisterAllInternalCalls();
    using FromTypeNative = ScriptingObject*(ScriptingObject*);
    // The call resolves by its full name, which needs the registration above. The cast is
    // unchecked, so FromTypeNative must match the signature of the registered function.
    auto* createFromType = reinterpret_cast<FromTypeNative*>(
        scriptrt::ResolveInternalCall("VantoEngine.ScriptableObject::CreateInstanceFromType"));
    ASSERT_NE(nullptr, createFromType);
    ScriptingObject* fromType = createFromType(ScriptingClassGetSystemType(Settings::StaticClass()));
    ASSERT_NE(nullptr, native(fromType));
    EXPECT_EQ(Settings::StaticClass(), ScriptingObjectGetClass(fromType));
    // A scriptable object is a NovaBehaviour with no game object, which is what separates it from
    // a component.
    EXPECT_EQ(nullptr, static_cast<NovaBehaviour*>(made.back())->GetGameObjectPtr());
    EXPECT_EQ(nullptr, CreateScriptableObjectFromType(nullptr, true));

    ScriptingObject* byName = CreateScriptableObjectByName("Settings");
    ASSERT_NE(nullptr, native(byName));
    // Creation by name goes through the manager's script list, so the new object refers to the
    // script asset and not merely to the class.
    EXPECT_EQ(scripts[0]->GetInstanceID(), static_cast<NovaBehaviour*>(made.back())->GetScriptInstanceID());
    {
        LogCapture log;
        // The two names fail for different reasons: Recorder is in the list but has the wrong base
        // class, while Nowhere is not in the list at all. Each gets its own message and a null
        // result.
        EXPECT_EQ(nullptr, CreateScriptableObjectByName("Recorder"));
        EXPECT_EQ(nullptr, CreateScriptableObjectByName("Nowhere"));
        EXPECT_EQ(1u, log.CountOf("Instance of Recorder couldn't be created. The the script class needs to derive "
                                  "from ScriptableObject."));
        EXPECT_EQ(1u,
                  log.CountOf("Instance of Nowhere couldn't be created because there is no script with that name."));
    }

    ScriptingObject* withNew = CreateScriptingObject(Settings::StaticClass());
    {
        LogCapture log;
        // The first call supplies the native side for an instance made without the factory and
        // logs the advice. The repeated call must neither log again nor replace that native
        // object, hence a count of exactly one.
        ScriptableObjectCreatedWithNew(withNew);
        ScriptableObjectCreatedWithNew(withNew);
        EXPECT_EQ(1u, log.CountOf("Game.Settings must be instantiated using the ScriptableObject.CreateInstance method "
                                  "instead of new Settings."));
    }
    ASSERT_NE(nullptr, native(withNew));
    EXPECT_EQ(withNew, static_cast<NovaBehaviour*>(made.back())->GetInstance());

    for (Object* object : made)
        DestroyAndFreeObject(object);
    DestroyAndFreeObject(manager);
    SetManagerByIndex(ManagerContext::kNovaManager, previousManager);
    for (NovaScript* script : scripts)
        DestroyAndFreeObject(script);
}

TEST_F(NovaBehaviourTest, ComponentFoundByTheScriptNameOfTheManagersList)
{
    Object* previousManager = GetManagerByIndex(ManagerContext::kNovaManager);
    auto* manager = static_cast<NovaManager*>(Object::Produce(&TypeOf::NovaManager, 0, kMemTest, kCreateObjectDefault));
    auto* script = static_cast<NovaScript*>(Object::Produce(&TypeOf::NovaScript, 0, kMemTest, kCreateObjectDefault));
    script->Init(EngineString(), "Recorder", "Game", kAssembly, false);
    script->AfterDataRead();
    manager->GetScripts().push_back(script->GetInstanceID());
    // The full name of this class is "Game.SelfDisabler", so a search for "Recorder" can succeed
    // only through the base class.
    NovaBehaviour& derived = Make(SelfDisabler::StaticClass());

    // Without the list only a behaviour whose own full name matches is found.
    SetManagerByIndex(ManagerContext::kNovaManager, nullptr);
    EXPECT_EQ(nullptr, FindComponentByScriptName(derived.GetGameObject(), "Recorder"));
    SetManagerByIndex(ManagerContext::kNovaManager, manager);
    // With the list in place the name leads to the Recorder script and its class, and a component
    // of a derived class then counts as a match.
    EXPECT_EQ(derived.GetInstance(), FindComponentByScriptName(derived.GetGameObject(), "Recorder"));

    DestroyAndFreeObject(manager);
    SetManagerByIndex(ManagerContext::kNovaManager, previousManager);
    DestroyAndFreeObject(script);
}

TEST_F(NovaBehaviourTest, ScriptableObjectHearsOnDisableBeforeTheCollectionDestroysIt)
{
    auto* script = static_cast<NovaScript*>(Object::Produce(&TypeOf::NovaScript, 0, kMemTest, kCreateObjectDefault));
    script->Init(EngineString(), "Disposable", "Game", kAssembly, false);
    script->AfterDataRead();
    // Built directly and given an instance ID by hand, with no game object. That is why SetScript
    // accepts here a kind of script that it refuses for a behaviour on a game object.
    auto* held = static_cast<NovaBehaviour*>(
        Object::AssignNewInstanceID(VANTO_NEW(NovaBehaviour, kMemBaseObject)(kMemBaseObject)));
    held->SetScript(script->GetInstanceID());
    ASSERT_NE(nullptr, held->GetInstance());
    s_Calls.clear();

    // The collection tells every behaviour it is about to destroy.
    GetEngineCallbacks().behaviourCollecting.Invoke(held);
    EXPECT_EQ(std::vector<std::string>{"OnDisable"}, s_Calls);

    // A behaviour bound to a class alone, with no script asset, hears nothing.
    auto* classOnly = static_cast<NovaBehaviour*>(
        Object::AssignNewInstanceID(VANTO_NEW(NovaBehaviour, kMemBaseObject)(kMemBaseObject)));
    // Disposable does have an OnDisable, so the empty list below comes from the absent script
    // asset and not from an absent method. The function still returns true.
    classOnly->SetScriptClass(Disposable::StaticClass());
    s_Calls.clear();
    EXPECT_TRUE(classOnly->DisableBeforeCollection());
    EXPECT_TRUE(s_Calls.empty());

    DestroyAndFreeObject(classOnly);
    DestroyAndFreeObject(held);
    DestroyAndFreeObject(script);
}

// The time source is installed as a plain function pointer, which cannot carry state, so the
// current time lives at namespace scope.
double s_FakeNow = 0.0;
double FakeNow()
{
    return s_FakeNow;
}

// With the time and delayed-call managers, so that invokes come due as frames pass.
class NovaBehaviourInvokeTest : public NovaBehaviourTest
{
protected:
    void SetUp() override
    {
        NovaBehaviourTest::SetUp();
        // The fake clock is set and installed before ResetTime, so the time manager starts from
        // 10.0 and not from the real clock.
        s_FakeNow = 10.0;
        SetTimeSinceStartupSource(&FakeNow);
        m_Time.ResetTime(true);
        SetManagerByIndex(ManagerContext::kTimeManager, &m_Time);
        SetManagerByIndex(ManagerContext::kDelayedCallManager, &m_Calls);
        // Frame runs its body at least once, so a length of zero still gives both managers one
        // update at the starting time.
        Frame(0.0);
    }
    void TearDown() override
    {
        // Pending calls are dropped before the base class tears down, so none is left for
        // behaviours that go away there. The slots are emptied afterwards because both managers
        // are members of this fixture and die with it.
        m_Calls.ClearAll();
        NovaBehaviourTest::TearDown();
        SetManagerByIndex(ManagerContext::kTimeManager, nullptr);
        SetManagerByIndex(ManagerContext::kDelayedCallManager, nullptr);
        SetTimeSinceStartupSource(nullptr);
    }
    // Frames of 0.1 s until `seconds` have passed.
    void Frame(double seconds)
    {
        do
        {
            // Frame(0.55) makes five steps of 0.1 and a last one of 0.05. Subtracting 0.1
            // repeatedly leaves a tiny remainder, and the 1e-9 limit keeps that from becoming a
            // frame of its own.
            const double step = seconds < 0.1 ? seconds : 0.1;
            seconds -= step;
            // The order matters: the clock moves, the time manager picks up the new time, and only
            // then are the delayed calls compared with it. Updating the calls first would make
            // them a frame late.
            s_FakeNow += step;
            m_Time.Update();
            m_Calls.Update(kRunDynamicFrameRate);
        } while (seconds > 1e-9);
    }

    TimeManager m_Time{kMemTest};
    DelayedCallManager m_Calls{kMemTest};
};

TEST_F(NovaBehaviourInvokeTest, InvokeRepeatingRunsUntilCancelled)
{
    NovaBehaviour& behaviour = Make(Recorder::StaticClass());
    ScriptingInvoke(behaviour, "Tick", 1.0f, 0.5f);
    // A rate of 0 means a single call. Being due only at 5.0, it is still pending when Tick is
    // cancelled, which lets the test tell cancelling one name from cancelling all of them.
    ScriptingInvoke(behaviour, "Reset", 5.0f, 0.0f);
    EXPECT_TRUE(ScriptingIsInvoking(behaviour, "Tick"));
    // Names are compared whole, so a mere prefix of a pending name does not count.
    EXPECT_FALSE(ScriptingIsInvoking(behaviour, "Tic"));
    Frame(0.55);
    EXPECT_TRUE(s_Calls.empty());
    Frame(1.2); // due at 1.0 and 1.5; the next at 2.0
    EXPECT_EQ((std::vector<std::string>{"Tick", "Tick"}), s_Calls);

    ScriptingCancelInvoke(behaviour, "Tick");
    EXPECT_FALSE(ScriptingIsInvoking(behaviour, "Tick"));
    EXPECT_TRUE(ScriptingIsInvokingAny(behaviour));
    ScriptingCancelAllInvokes(behaviour);
    EXPECT_FALSE(ScriptingIsInvokingAny(behaviour));
    // Long enough to pass both the Tick due at 2.0 and the Reset due at 5.0, so an unchanged count
    // shows that neither survived.
    Frame(10.0);
    EXPECT_EQ(2u, s_Calls.size());
}

TEST_F(NovaBehaviourInvokeTest, InvokeOfAMissingMethodDoesNothingAndBadRatesRaise)
{
    NovaBehaviour& behaviour = Make(Recorder::StaticClass());
    ScriptingInvoke(behaviour, "Missing", 0.0f, 0.0f);
    Frame(0.1);
    EXPECT_TRUE(s_Calls.empty());

    LogCapture log;
    // The call is evaluated first and the log count after it. The condition passes if the call
    // reports failure or if something was logged; the assertion below then requires exactly one
    // message.
    EXPECT_FALSE(behaviour.CallMethodByName("BadRepeat") && log.Count() == 0);
    ASSERT_EQ(1u, log.Count());
    EXPECT_EQ("System.Exception: Invoke repeat rate has to be larger than 0.00001F)", log.Messages()[0].text);
    // The delay of 0 was acceptable, so an empty queue shows that the rate is checked before
    // anything is scheduled.
    EXPECT_FALSE(ScriptingIsInvokingAny(behaviour));
}
TEST_F(NovaBehaviourTest, ProducedBehaviourIsBoundToItsScriptBeforeItsDataIsRead)
{
    auto* script = static_cast<NovaScript*>(Object::Produce(&TypeOf::NovaScript, 0, kMemTest, kCreateObjectDefault));
    script->Init(EngineString(), "Recorder", "Game", kAssembly, false);
    script->AfterDataRead();
    auto* produced =
        static_cast<NovaBehaviour*>(Object::Produce(&TypeOf::NovaBehaviour, 0, kMemTest, kCreateObjectDefault));
    // Binding takes the ID and the script object separately. With both at hand the instance is
    // created at once, so the script's fields have somewhere to go when the data is read.
    NovaBehaviour::BindScript(*produced, script->GetInstanceID(), script);
    EXPECT_EQ(script->GetInstanceID(), produced->GetScriptInstanceID());
    ASSERT_NE(nullptr, produced->GetInstance());
    EXPECT_EQ(Recorder::StaticClass(), ScriptingObjectGetClass(produced->GetInstance()));
    EXPECT_TRUE(s_Calls.empty()); // bound only: nothing of the script runs yet

    // A script not at hand yet: only the reference is kept.
    auto* waiting =
        static_cast<NovaBehaviour*>(Object::Produce(&TypeOf::NovaBehaviour, 0, kMemTest, kCreateObjectDefault));
    NovaBehaviour::BindScript(*waiting, script->GetInstanceID(), nullptr);
    // Without the script object there is no class to instantiate, but the ID is kept so that the
    // reference is not lost.
    EXPECT_EQ(script->GetInstanceID(), waiting->GetScriptInstanceID());
    EXPECT_EQ(nullptr, waiting->GetInstance());

    // Other objects are left alone.
    NovaBehaviour::BindScript(*script, script->GetInstanceID(), script);
    // The behaviours go first because both still refer to the script by its ID.
    DestroyAndFreeObject(waiting);
    DestroyAndFreeObject(produced);
    DestroyAndFreeObject(script);
}
} // namespace behaviourtests
