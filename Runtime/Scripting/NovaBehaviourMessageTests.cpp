/*
 * Sends messages to a scripted game object and reads from a shared log what its handlers received.
 * Fake physics modules copy one number from the native record into a managed object, so the log
 * shows whether a module took part and which record it was given. The modules sit in global slots
 * that the fixture empties after each test. For the handler that returns an enumerator, the test
 * moves the clock and the frame managers on by hand and watches the coroutine start, wait and
 * finish.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Interfaces/IPhysics.h"
#include "Runtime/Core/Interfaces/IPhysics2D.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Objects/MessageData.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Scripting/BehaviourTestSupport.h"
#include "Runtime/Scripting/Coroutine.h"
#include "Runtime/Scripting/NovaBehaviour.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/Coroutine.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

// Engine messages on their way to script handlers: collision data becomes the physics module's
// managed collision object, and a handler written as a coroutine runs as one.
namespace novabehaviourmessagetests
{
constexpr const char* kAssembly = "NovaBehaviourMessageTests.dll";
using scriptrt::Enumerator;
using scriptrt::ManagedObject;
using Calls = std::vector<std::string>;

Calls s_MessageCalls;

class MessageEngineObject : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(MessageEngineObject)
public:
    void* cachedPtr = nullptr;
};
class MessageNovaBehaviour : public MessageEngineObject
{
    SCRIPTRT_MANAGED_CLASS(MessageNovaBehaviour)
};
// What the fake physics modules hand to scripts: the impulse of the native record.
class FakeCollision : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(FakeCollision)
public:
    int32_t impulse = 0;
};

// The yield splits the body in two: the first step logs "began" and the next logs "resumed". Only
// the pointer to the name is kept across the yield, so callers must pass a string that outlives
// the coroutine, such as a literal.
Enumerator MessageHandlerBody(const char* name)
{
    s_MessageCalls.push_back(std::string(name) + " began");
    co_yield nullptr;
    s_MessageCalls.push_back(std::string(name) + " resumed");
}

// Gives "3D null" without a collision and "3D 7" for an impulse of 7. The cast is unchecked and
// relies on the collision having come from MakeFakeCollision.
std::string DescribeCollision(const char* name, ManagedObject* collision)
{
    if (collision == nullptr)
        return std::string(name) + " null";
    return std::string(name) + " " + std::to_string(static_cast<FakeCollision*>(collision)->impulse);
}

class Listener : public MessageNovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(Listener)
public:
    void OnCollisionEnter(ManagedObject* collision) { s_MessageCalls.push_back(DescribeCollision("3D", collision)); }
    void OnCollisionEnter2D(ManagedObject* collision) { s_MessageCalls.push_back(DescribeCollision("2D", collision)); }
    ManagedObject* OnTransformParentChanged() { return MessageHandlerBody("OnTransformParentChanged"); }
};

SCRIPTRT_CLASS(MessageEngineObject, kAssembly, "VantoEngine", "Object", ManagedObject)
{
    c.AddField("m_CachedPtr", &MessageEngineObject::cachedPtr, scriptrt::kFieldPrivate);
}
SCRIPTRT_CLASS(MessageNovaBehaviour, kAssembly, "VantoEngine", "NovaBehaviour", MessageEngineObject) {}
SCRIPTRT_CLASS(FakeCollision, kAssembly, "Game", "FakeCollision", ManagedObject)
{
    c.AddField("impulse", &FakeCollision::impulse);
}
SCRIPTRT_CLASS(Listener, kAssembly, "Game", "Listener", MessageNovaBehaviour)
{
    c.AddMethod<&Listener::OnCollisionEnter>("OnCollisionEnter");
    c.AddMethod<&Listener::OnCollisionEnter2D>("OnCollisionEnter2D");
    // The C++ method returns a plain ManagedObject*, so the managed return type is set by hand.
    // IEnumerator is what marks the handler as a coroutine.
    c.AddMethod<&Listener::OnTransformParentChanged>("OnTransformParentChanged").returnType =
        &scriptrt::IEnumerator::StaticClass()->byValue;
}

// The native collision record a physics module would send; the fake modules read its impulse.
struct FakeCollisionRecord
{
    int32_t impulse;
};

// Shared by both fake modules. The record arrives untyped, so the tests may send nothing but a
// FakeCollisionRecord with these messages. A new managed object is made for each call.
ManagedObject* MakeFakeCollision(const void* record)
{
    auto* collision = static_cast<FakeCollision*>(scriptrt::ObjectNew(FakeCollision::StaticClass()));
    collision->impulse = static_cast<const FakeCollisionRecord*>(record)->impulse;
    return collision;
}

// Only the collision call does any work. The mesh functions are overridden to make the class
// complete, and no test here cooks a mesh.
class MessageTestPhysics final : public IPhysics
{
public:
    void* CookMesh(Object&, MeshKind, bool, const Matrix4x4f&, int32_t, float) override { return nullptr; }
    void* CreateMeshFromCookedData(const uint8_t*, size_t, MeshKind) override { return nullptr; }
    void ReleaseTriangleMesh(void*) override {}
    void ReleaseConvexMesh(void*) override {}
    ManagedObject* CreateCollisionScriptingObject(const void* collision) override
    {
        return MakeFakeCollision(collision);
    }
};

class MessageTestPhysics2D final : public IPhysics2D
{
public:
    ManagedObject* CreateCollision2DScriptingObject(const void* collision) override
    {
        return MakeFakeCollision(collision);
    }
};

class NovaBehaviourMessageTest : public behaviourtestsupport::BehaviourWorldTest
{
protected:
    // The frame managers are asked for as well as the messages because Frame() drives the time and
    // delayed call managers.
    NovaBehaviourMessageTest()
        : BehaviourWorldTest(kAssembly, behaviourtestsupport::kBehaviourWorldMessages |
                                            behaviourtestsupport::kBehaviourWorldFrameManagers)
    {
    }
    void SetUp() override
    {
        BehaviourWorldTest::SetUp();
        MakeCommonClassesQuietly(); // coroutines step through the enumerator's own MoveNext
        s_MessageCalls.clear();
    }
    void TearDown() override
    {
        // The modules are locals of a test and are gone by now, so the slots must not keep
        // pointing at them.
        SetIPhysics(nullptr);
        SetIPhysics2D(nullptr);
        BehaviourWorldTest::TearDown();
    }
    // Moves the world on by 0.1. The clock goes first, then the time manager, and last the delayed
    // calls, which resume the waiting coroutine.
    void Frame()
    {
        behaviourtestsupport::s_BehaviourWorldNow += 0.1;
        m_Time.Update();
        m_Calls.Update(kRunDynamicFrameRate);
    }
};

TEST_F(NovaBehaviourMessageTest, CollisionMessagesCarryThePhysicsModulesManagedCollision)
{
    NovaBehaviour& behaviour = Make(Listener::StaticClass(), true);
    GameObject& gameObject = behaviour.GetGameObject();
    // The two values differ, so a record that went to the wrong module would show in the log.
    FakeCollisionRecord hit{7};
    FakeCollisionRecord hit2D{9};

    // Without the modules the handlers hear a null collision.
    gameObject.SendMessageAny(kOnCollisionEnter, MessageData(&hit, &TypeOf::Collision));
    gameObject.SendMessageAny(kOnCollisionEnter2D, MessageData(&hit2D, &TypeOf::Collision2D));
    EXPECT_EQ((Calls{"3D null", "2D null"}), s_MessageCalls);

    MessageTestPhysics physics;
    MessageTestPhysics2D physics2D;
    // Installed after the behaviour was made and had already received messages, so the module has
    // to be looked up when a message is delivered.
    SetIPhysics(&physics);
    SetIPhysics2D(&physics2D);
    s_MessageCalls.clear();
    gameObject.SendMessageAny(kOnCollisionEnter, MessageData(&hit, &TypeOf::Collision));
    gameObject.SendMessageAny(kOnCollisionEnter2D, MessageData(&hit2D, &TypeOf::Collision2D));
    EXPECT_EQ((Calls{"3D 7", "2D 9"}), s_MessageCalls);
}

TEST_F(NovaBehaviourMessageTest, HandlerWrittenAsCoroutineRunsAsOne)
{
    NovaBehaviour& behaviour = Make(Listener::StaticClass(), true);
    behaviour.GetGameObject().SendMessageAny(kOnTransformParentChanged, MessageData());
    // The body runs up to its first yield during the send itself, with no frame in between.
    EXPECT_EQ(Calls{"OnTransformParentChanged began"}, s_MessageCalls);
    // The coroutine is waiting at its yield, so the behaviour still holds it. Once the body has
    // ended, after the frame below, it must be gone.
    ASSERT_NE(nullptr, behaviour.GetFirstCoroutine());
    Frame();
    EXPECT_EQ((Calls{"OnTransformParentChanged began", "OnTransformParentChanged resumed"}), s_MessageCalls);
    EXPECT_EQ(nullptr, behaviour.GetFirstCoroutine());
}
} // namespace novabehaviourmessagetests
