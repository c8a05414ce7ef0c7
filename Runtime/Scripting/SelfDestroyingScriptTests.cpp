// Scripts that destroy their own behaviour from inside the calls that create or destroy it.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Scripting/BehaviourTestSupport.h"
#include "Runtime/Scripting/NovaBehaviour.h"
#include "Runtime/Scripting/NovaScript.h"
#include "Runtime/Scripting/ScriptableObjectCreation.h"
#include "Runtime/Scripting/ScriptingClasses.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"

namespace selfdestroyingscripttests
{
constexpr const char* kAssembly = "SelfDestroyingScriptTests.dll";
// Two tests count this text in the captured log, so its wording has to follow the message the
// engine writes.
const char* const kDestroyedTwice =
    "Destroying object multiple times. Don't use DestroyImmediate on the same object in OnDisable or OnDestroy.";
// Kept outside the script classes because the tests read it after the object that counted is gone.
// Both classes with an OnDestroy share it, and SetUp sets it back to zero.
int s_OnDestroyCalls = 0;

// Managed base of the scripts below. A script reaches its native half through Native() and hands
// that to DestroyObjectWithChecks, which stands in for a script's own call to destroy itself.
class EngineObject : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(EngineObject)
public:
    // Registered further down under the name "m_CachedPtr"; no code in these classes reads or
    // writes it directly.
    void* cachedPtr = nullptr;
    // Looks the native object up on each call instead of keeping it, because the answer turns null
    // once the native object has been destroyed.
    Object* Native() { return ScriptingObjectToNativePtr(this); }
};
class EngineNovaBehaviour : public EngineObject
{
    SCRIPTRT_MANAGED_CLASS(EngineNovaBehaviour)
};
class EngineScriptableObject : public EngineObject
{
    SCRIPTRT_MANAGED_CLASS(EngineScriptableObject)
};

// DestroyImmediate(this) from OnDestroy.
class DestroysAgainOnDestroy : public EngineNovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(DestroysAgainOnDestroy)
public:
    // Runs inside the destruction the test started, so the call below is a nested destruction of
    // the same object. The count comes first: were the nested call let through to send the message
    // again, the total would pass 1.
    void OnDestroy()
    {
        ++s_OnDestroyCalls;
        DestroyObjectWithChecks(Native());
    }
};
class AssetDestroysAgainOnDestroy : public EngineScriptableObject
{
    SCRIPTRT_MANAGED_CLASS(AssetDestroysAgainOnDestroy)
public:
    // The same nested destruction for an object without a game object, which takes its own path
    // through the destruction code.
    void OnDestroy()
    {
        ++s_OnDestroyCalls;
        DestroyObjectWithChecks(Native());
    }
};
// DestroyImmediate(this) from Awake.
class AssetDestroyedInAwake : public EngineScriptableObject
{
    SCRIPTRT_MANAGED_CLASS(AssetDestroyedInAwake)
public:
    // Runs while the object is still being created, so the creating call is left holding a managed
    // object whose native half is gone.
    void Awake() { DestroyObjectWithChecks(Native()); }
};

// Message handlers that destroy a game object: their own, or the one named by the test.
int s_HandlerCalls = 0;
// An instance ID rather than a pointer: looking it up after the destruction gives null, where a
// pointer would dangle.
int32_t s_HandlerVictimID = 0;
bool s_HandlersArmed = false; // off while the test builds its hierarchy
class ParentChangeDestroysHolder : public EngineNovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ParentChangeDestroysHolder)
public:
    void OnTransformParentChanged()
    {
        // Parenting the child while the hierarchy is built would otherwise reach this handler and
        // destroy the objects before the tested move.
        if (!s_HandlersArmed)
            return;
        ++s_HandlerCalls;
        // Destroys the whole game object, not just this behaviour, so a second behaviour on it and
        // its children go too while the message is still being sent.
        DestroyObjectWithChecks(&static_cast<NovaBehaviour*>(Native())->GetGameObject());
    }
};
class BeforeParentChangeDestroysVictim : public EngineNovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(BeforeParentChangeDestroysVictim)
public:
    void OnBeforeTransformParentChanged()
    {
        if (!s_HandlersArmed)
            return;
        ++s_HandlerCalls;
        // The victim is the parent the object is about to move to, so it disappears between the
        // start of the move and the change of parent.
        DestroyObjectWithChecks(FindObjectInRegistry(s_HandlerVictimID));
    }
};

// The registrations name the assembly, namespace, managed name and base class. The base given has
// to be the one the C++ class derives from, and a method is registered under the name of the
// message it handles.
SCRIPTRT_CLASS(EngineObject, kAssembly, "VantoEngine", "Object", scriptrt::ManagedObject)
{
    c.AddField("m_CachedPtr", &EngineObject::cachedPtr, scriptrt::kFieldPrivate);
}
SCRIPTRT_CLASS(EngineNovaBehaviour, kAssembly, "VantoEngine", "NovaBehaviour", EngineObject) {}
SCRIPTRT_CLASS(EngineScriptableObject, kAssembly, "VantoEngine", "ScriptableObject", EngineObject) {}
SCRIPTRT_CLASS(DestroysAgainOnDestroy, kAssembly, "Game", "DestroysAgainOnDestroy", EngineNovaBehaviour)
{
    c.AddMethod<&DestroysAgainOnDestroy::OnDestroy>("OnDestroy");
}
SCRIPTRT_CLASS(AssetDestroysAgainOnDestroy, kAssembly, "Game", "AssetDestroysAgainOnDestroy", EngineScriptableObject)
{
    c.AddMethod<&AssetDestroysAgainOnDestroy::OnDestroy>("OnDestroy");
}
SCRIPTRT_CLASS(AssetDestroyedInAwake, kAssembly, "Game", "AssetDestroyedInAwake", EngineScriptableObject)
{
    c.AddMethod<&AssetDestroyedInAwake::Awake>("Awake");
}

SCRIPTRT_CLASS(ParentChangeDestroysHolder, kAssembly, "Game", "ParentChangeDestroysHolder", EngineNovaBehaviour)
{
    c.AddMethod<&ParentChangeDestroysHolder::OnTransformParentChanged>("OnTransformParentChanged");
}
SCRIPTRT_CLASS(BeforeParentChangeDestroysVictim, kAssembly, "Game", "BeforeParentChangeDestroysVictim",
               EngineNovaBehaviour)
{
    c.AddMethod<&BeforeParentChangeDestroysVictim::OnBeforeTransformParentChanged>("OnBeforeTransformParentChanged");
}

class SelfDestroyingScriptTest : public behaviourtestsupport::BehaviourWorldTest
{
protected:
    // The assembly name is the one the classes above are registered under.
    SelfDestroyingScriptTest() : BehaviourWorldTest(kAssembly, behaviourtestsupport::kBehaviourWorldMessages) {}

    void SetUp() override
    {
        // The base builds its world first. The counters are statics that outlive a test, so a
        // value left by the previous one would spoil the expected counts.
        BehaviourWorldTest::SetUp();
        s_OnDestroyCalls = 0;
        s_HandlerCalls = 0;
        s_HandlerVictimID = 0;
        s_HandlersArmed = false;
    }

    void TearDown() override
    {
        // Disarmed before the base class tears its world down, so no handler destroys a game
        // object in the middle of that.
        s_HandlersArmed = false;
        BehaviourWorldTest::TearDown();
    }

    // Another behaviour of `klass` on the game object.
    static void AddScript(GameObject& gameObject, ScriptingClass* klass)
    {
        auto* behaviour = static_cast<NovaBehaviour*>(AddComponentInternal(gameObject, 114));
        // A failed ASSERT leaves only this helper, not the calling test; it keeps the null pointer
        // from being used on the next line.
        ASSERT_NE(nullptr, behaviour);
        behaviour->SetScriptClass(klass);
    }
};

// The first receiver of OnTransformParentChanged destroys the moved game object, and its child with
// it: neither its second behaviour nor the child hears the message afterwards.
TEST_F(SelfDestroyingScriptTest, ParentChangedHandlerThatDestroysTheMovedHierarchyEndsTheSending)
{
    NovaBehaviour& moved = Make(ParentChangeDestroysHolder::StaticClass(), true, "Moved");
    GameObject& movedObject = moved.GetGameObject();
    // With the child below, three behaviours could hear the message: two on the moved object and
    // one on its child.
    AddScript(movedObject, ParentChangeDestroysHolder::StaticClass());
    GameObject& child = Make(ParentChangeDestroysHolder::StaticClass(), true, "Child").GetGameObject();
    ASSERT_TRUE(child.QueryTransform()->SetParent(movedObject.QueryTransform()));
    GameObject& into = Make(nullptr, true, "Into").GetGameObject();
    // The IDs are taken before the move, since the references to both objects dangle once the
    // handler has run.
    const int32_t movedID = movedObject.GetInstanceID();
    const int32_t childID = child.GetInstanceID();
    s_HandlersArmed = true;

    // The answer is true although the object no longer exists: the message follows a move that has
    // already happened.
    EXPECT_TRUE(movedObject.QueryTransform()->SetParent(into.QueryTransform()));
    // One call out of three possible receivers shows that the sending stopped at the destruction.
    EXPECT_EQ(1, s_HandlerCalls);
    EXPECT_EQ(nullptr, FindObjectInRegistry(movedID));
    EXPECT_EQ(nullptr, FindObjectInRegistry(childID));
    // The destroyed object must not stay behind in the new parent's list of children.
    EXPECT_EQ(0u, into.QueryTransform()->GetChildrenCount());
}

// OnBeforeTransformParentChanged destroys the new parent: the move does not happen.
TEST_F(SelfDestroyingScriptTest, BeforeParentChangedHandlerThatDestroysTheNewParentStopsTheMove)
{
    GameObject& moved = Make(BeforeParentChangeDestroysVictim::StaticClass(), true, "Moved").GetGameObject();
    GameObject& into = Make(nullptr, true, "Into").GetGameObject();
    s_HandlerVictimID = into.GetInstanceID();
    s_HandlersArmed = true;

    // Here the message comes before the move, so the move can still be given up. The moved object
    // survives and keeps having no parent.
    EXPECT_FALSE(moved.QueryTransform()->SetParent(into.QueryTransform()));
    EXPECT_EQ(1, s_HandlerCalls);
    EXPECT_EQ(nullptr, FindObjectInRegistry(s_HandlerVictimID));
    EXPECT_EQ(nullptr, moved.QueryTransform()->GetParent());
}

// A second destruction from OnDestroy is refused: the behaviour is told once and freed once.
TEST_F(SelfDestroyingScriptTest, OnDestroyThatDestroysItsOwnBehaviourAgainIsRefused)
{
    NovaBehaviour& behaviour = Make(DestroysAgainOnDestroy::StaticClass(), true);
    GameObject& gameObject = behaviour.GetGameObject();
    const int32_t behaviourID = behaviour.GetInstanceID();

    LogCapture log;
    DestroyObjectWithChecks(&behaviour);
    EXPECT_EQ(1, s_OnDestroyCalls);
    EXPECT_EQ(1u, log.CountOf(kDestroyedTwice));
    // The total count shows that the refusal is the one message logged.
    EXPECT_EQ(1u, log.Count());
    EXPECT_EQ(nullptr, FindObjectInRegistry(behaviourID));
    // The behaviour has left its game object's component list, and the object itself lives on.
    EXPECT_EQ(1u, gameObject.GetComponentCount());
}

// A scriptable object has no game object: its destruction tells it and frees it straight away.
TEST_F(SelfDestroyingScriptTest, ScriptableObjectWhoseOnDestroyDestroysItIsFreedOnce)
{
    ScriptingObject* instance =
        CreateScriptableObjectFromType(ScriptingClassGetSystemType(AssetDestroysAgainOnDestroy::StaticClass()), true);
    ASSERT_NE(nullptr, instance);
    Object* native = ScriptingObjectToNativePtr(instance);
    ASSERT_NE(nullptr, native);
    const int32_t instanceID = native->GetInstanceID();

    LogCapture log;
    DestroyObjectWithChecks(native);
    EXPECT_EQ(1, s_OnDestroyCalls);
    EXPECT_EQ(1u, log.CountOf(kDestroyedTwice));
    EXPECT_EQ(nullptr, FindObjectInRegistry(instanceID));
    // The managed object outlives its native half, and its link has been cleared.
    EXPECT_EQ(nullptr, ScriptingObjectToNativePtr(instance));
}

// Each way a script makes a scriptable object answers null when the object's Awake destroyed it.
TEST_F(SelfDestroyingScriptTest, ScriptableObjectDestroyedByItsAwakeIsAnsweredAsNull)
{
    // The test puts a manager of its own in this slot and restores the previous one at the end.
    Object* previousManager = GetManagerByIndex(ManagerContext::kNovaManager);
    auto* manager = static_cast<NovaManager*>(Object::Produce(&TypeOf::NovaManager, 0, kMemTest, kCreateObjectDefault));
    SetManagerByIndex(ManagerContext::kNovaManager, manager);
    auto* script = static_cast<NovaScript*>(Object::Produce(&TypeOf::NovaScript, 0, kMemTest, kCreateObjectDefault));
    script->Init(EngineString(), "AssetDestroyedInAwake", "Game", kAssembly, false);
    script->AfterDataRead();
    ASSERT_EQ(1, script->GetScriptType());
    // Creation by name is given nothing but a class name, so the script for that class has to be
    // listed in the manager.
    manager->GetScripts().push_back(script->GetInstanceID());

    ScriptingClass* klass = AssetDestroyedInAwake::StaticClass();
    // With new, the managed object exists before the engine hears of it, so this path has no
    // return value to test. Its lambda answers null when the native link is null after the call.
    ScriptingObject* withNew = CreateScriptingObject(klass);
    const struct
    {
        const char* name;
        std::function<ScriptingObject*()> create;
    } paths[] = {
        {"from its type", [&] { return CreateScriptableObjectFromType(ScriptingClassGetSystemType(klass), true); }},
        {"by its name", [] { return CreateScriptableObjectByName("AssetDestroyedInAwake"); }},
        {"with new",
         [&]
         {
             ScriptableObjectCreatedWithNew(withNew);
             return ScriptingObjectToNativePtr(withNew) != nullptr ? withNew : nullptr;
         }},
    };
    for (const auto& path : paths)
    {
        SCOPED_TRACE(path.name);
        LogCapture log;
        EXPECT_EQ(nullptr, path.create());
    }

    // The manager that lists the script is destroyed before the script is.
    DestroyAndFreeObject(manager);
    SetManagerByIndex(ManagerContext::kNovaManager, previousManager);
    DestroyAndFreeObject(script);
}
} // namespace selfdestroyingscripttests
