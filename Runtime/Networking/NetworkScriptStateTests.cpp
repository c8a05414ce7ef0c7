/*
 * Exercises a network view's packing and applying of state through Mover, a script class written
 * in C++ whose callback calls the registered BitStream natives. The fixture builds active objects
 * with a Mover and a view observing it; a test packs from one view and feeds the bits to another
 * by hand, or lets two managers run real passes over loopback. By hand, the message header must be
 * skipped and the view ID read before the state is applied. The network slot of the manager table
 * is shared, so the session test sets it before each manager is used and restores it at the end.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "Runtime/Networking/NetworkBitStream.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Networking/NetworkMessages.h"
#include "Runtime/Networking/NetworkView.h"
#include "Runtime/Networking/StatePacker.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Scripting/BehaviourTestSupport.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/NovaBehaviour.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Shims/NetKit/Peer.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

// A script that packs its own state: the engine hands OnSerializeNetworkView a scripting stream over
// the view's packer, the script's values travel through the registered natives, and the stream is
// dead once the call is over.
namespace networkscriptstatetests
{
constexpr const char* kAssembly = "NetworkScriptStateTests.dll";
using scriptrt::ManagedObject;

class StateEngineObject : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(StateEngineObject)
public:
    // Registered below as m_CachedPtr. Mover casts it to the native NovaBehaviour to reach its
    // game object, so it is only usable while that native object lives.
    void* cachedPtr = nullptr;
};
class StateNovaBehaviour : public StateEngineObject
{
    SCRIPTRT_MANAGED_CLASS(StateNovaBehaviour)
};
class StateStream : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(StateStream)
public:
    void* ptr = nullptr;
};
// Handed to the script by value. Just the first two members are registered as fields; viewID is
// read straight from memory, where viewID[1] holds the 5 of {0, 5, kAllocated}.
struct StateInfo
{
    SCRIPTRT_MANAGED_CLASS(StateInfo)
    double timestamp = 0.0;
    int32_t sender = 0;
    int32_t viewID[3] = {};
};

// The natives as the scripting API reaches them, by their registered names.
template <class Function> Function* Native(const char* signature)
{
    // The lookup goes by text and the cast checks nothing, so the Function type a caller names
    // must match the native's return type and parameters exactly.
    return reinterpret_cast<Function*>(scriptrt::ResolveInternalCall(signature));
}

class Mover : public StateNovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(Mover)
public:
    // Serves both directions: the same calls read the fields when the view packs and overwrite
    // them when it receives. Their order is therefore the order in the message, and adding or
    // moving one changes both ends together.
    void OnSerializeNetworkView(ManagedObject* stream, StateInfo info)
    {
        ++calls;
        lastInfo = info;
        // Comes before the stream is touched, so the natives below and the engine code after the
        // callback all run with the native object already gone. The managed Mover is still there,
        // as the tests read its call count afterwards.
        if (destroySelf)
        {
            auto* native = static_cast<NovaBehaviour*>(cachedPtr);
            DestroyGameObjectHierarchy(native->GetGameObject());
        }
        kept = stream;
        reading = Native<bool(ManagedObject*)>("VantoEngine.BitStream::get_isReading()")(stream);
        writing = Native<bool(ManagedObject*)>("VantoEngine.BitStream::get_isWriting()")(stream);
        Native<void(ManagedObject*, int32_t*)>("VantoEngine.BitStream::Serializei(System.Int32&)")(stream, &health);
        Native<void(ManagedObject*, int32_t*)>("VantoEngine.BitStream::Serializeb(System.Int32&)")(stream, &alive);
        Native<void(ManagedObject*, char16_t*)>("VantoEngine.BitStream::Serializec(System.Char&)")(stream, &letter);
        Native<void(ManagedObject*, float*, float)>("VantoEngine.BitStream::Serializef(System.Single&,System.Single)")(
            stream, &speed, 0.01f);
        Native<void(ManagedObject*, scriptrt::String**)>("VantoEngine.BitStream::Serialize(System.String&)")(stream,
                                                                                                             &name);
    }
    // A script that kept the stream past the call.
    void UseKeptStream()
    {
        Native<void(ManagedObject*, int32_t*)>("VantoEngine.BitStream::Serializei(System.Int32&)")(kept, &health);
    }

    // Zero shows that the engine never asked the script; exactly one shows that a destroyed object
    // was not asked again.
    int32_t calls = 0;
    bool destroySelf = false; // the script destroys its own object, then goes on serialising
    StateInfo lastInfo;
    ManagedObject* kept = nullptr;
    bool reading = false;
    bool writing = false;
    int32_t health = 0;
    int32_t alive = 0;
    char16_t letter = 0;
    float speed = 0.0f;
    scriptrt::String* name = nullptr;
};

SCRIPTRT_CLASS(StateEngineObject, kAssembly, "VantoEngine", "Object", ManagedObject)
{
    c.AddField("m_CachedPtr", &StateEngineObject::cachedPtr, scriptrt::kFieldPrivate);
}
SCRIPTRT_CLASS(StateNovaBehaviour, kAssembly, "VantoEngine", "NovaBehaviour", StateEngineObject) {}
SCRIPTRT_CLASS(StateStream, kAssembly, "VantoEngine", "BitStream", ManagedObject)
{
    c.AddField("m_Ptr", &StateStream::ptr, scriptrt::kFieldPrivate);
}
// The engine knows the type by the registered name, so the C++ name is free to differ, as with the
// classes above.
SCRIPTRT_VALUE_TYPE(StateInfo, kAssembly, "VantoEngine", "NetworkMessageInfo")
{
    c.AddField("m_TimeStamp", &StateInfo::timestamp);
    c.AddField("m_Sender", &StateInfo::sender);
}
SCRIPTRT_CLASS(Mover, kAssembly, "Game", "Mover", StateNovaBehaviour)
{
    c.AddMethod<&Mover::OnSerializeNetworkView>("OnSerializeNetworkView");
    // The first test invokes this method by its registered text, so the name must stay the same in
    // both places.
    c.AddMethod<&Mover::UseKeptStream>("UseKeptStream");
    c.AddField("kept", &Mover::kept);
    c.AddField("name", &Mover::name);
}

class NetworkScriptStateTest : public behaviourtestsupport::BehaviourWorldTest
{
protected:
    // Pairs the native NovaBehaviour type with this file's managed class. The class is given as a
    // function, so StaticClass() runs only when the function is called.
    NetworkScriptStateTest()
        : BehaviourWorldTest(kAssembly, behaviourtestsupport::kBehaviourWorldBare,
                             {{&TypeOf::NovaBehaviour, [] { return StateNovaBehaviour::StaticClass(); }}})
    {
    }
    void SetUp() override
    {
        BehaviourWorldTest::SetUp();
        // The natives must be registered before a callback runs, because Mover resolves them by
        // name. The next line then makes StateStream the managed stream class.
        RegisterAllInternalCalls();
        MakeCommonClassesQuietly()->bitStream = StateStream::StaticClass();
    }
    // An active scripted object whose view observes its Mover.
    NetworkView& MakeView(Mover*& script)
    {
        // The view refers to what it observes by instance ID, not by pointer. Each view made here
        // gets the same ID 5, which is fine for packing and applying by hand; a session with two
        // views has to give them different IDs afterwards.
        NovaBehaviour& behaviour = Make(Mover::StaticClass(), true);
        GameObject& gameObject = behaviour.GetGameObject();
        EngineString error;
        auto* view =
            static_cast<NetworkView*>(AddComponentInternal(gameObject, TypeOf::NetworkView.persistentTypeID, &error));
        EXPECT_NE(nullptr, view) << error.c_str();
        view->SetObserved(behaviour.GetInstanceID());
        view->SetViewID(NetworkViewID{0, 5, NetworkViewID::kAllocated});
        script = static_cast<Mover*>(behaviour.GetInstance());
        return *view;
    }
};

TEST_F(NetworkScriptStateTest, AScriptsValuesTravelThroughItsStreamAndTheStreamDiesAfterTheCall)
{
    Mover* source = nullptr;
    Mover* target = nullptr;
    NetworkView& sender = MakeView(source);
    NetworkView& receiver = MakeView(target);
    source->health = 70;
    source->alive = 5; // any non-zero flag travels as 1
    source->letter = u'\u0141';
    source->speed = 2.5f;
    source->name = scriptrt::StringNew("scout");

    NetworkBitStream message;
    std::vector<uint8_t> recorded;
    // The null reference of length 0 leaves nothing to compare with, so the whole state is
    // written. The packed state also lands in recorded, which serves as the reference for the
    // update further down.
    EXPECT_TRUE(sender.PackState(message, &recorded, nullptr, 0, kMessageInitialState));
    EXPECT_EQ(1, source->calls);
    EXPECT_FALSE(source->reading);
    EXPECT_TRUE(source->writing);
    // While packing there is no received message to describe, so time and sender are both -1; the
    // view ID is filled in all the same.
    EXPECT_EQ(-1.0, source->lastInfo.timestamp);
    EXPECT_EQ(-1, source->lastInfo.sender);
    EXPECT_EQ(5, source->lastInfo.viewID[1]);
    // Serializing is not read-only on the sending side: the flag 5 is written back to the script's
    // own field as 1.
    EXPECT_EQ(1, source->alive);

    NetworkViewID viewID;
    // Steps over 80 bits of header: one identifier byte, a 64-bit time and the message's own
    // identifier byte. The view ID follows, and ApplyStateMessage expects the stream to stand
    // right behind it.
    ASSERT_TRUE(message.SkipBits(8 + 64 + 8));
    ASSERT_TRUE(ReadViewIDBits(message, viewID));
    // The sender's 0x0141 travels as 0x41. Put into the low byte of 0x0100 it gives 0x0141 again;
    // had the field stayed 0, the result would be 0x0041.
    target->letter = u'\u0100';
    receiver.ApplyStateMessage(message, NetworkMessageInfo{1.5, 2, viewID}, kMessageInitialState);
    EXPECT_EQ(1, target->calls);
    EXPECT_TRUE(target->reading);
    EXPECT_EQ(1.5, target->lastInfo.timestamp);
    EXPECT_EQ(2, target->lastInfo.sender);
    EXPECT_EQ(70, target->health);
    EXPECT_EQ(1, target->alive);
    EXPECT_EQ(u'\u0141', target->letter); // only the low byte travels, over the receiver's high byte 0x01
    EXPECT_EQ(2.5f, target->speed);
    ASSERT_NE(nullptr, target->name);
    EXPECT_EQ("scout", std::string(ScriptingStringToUTF8(target->name).c_str()));

    // Nothing moved: under delta compression the script's values send nothing.
    NetworkBitStream update;
    EXPECT_FALSE(sender.PackState(update, &recorded, recorded.data(), static_cast<int32_t>(recorded.size()),
                                  kMessageStateUpdate));

    // The stream the script kept no longer reaches a packer.
    ScriptingInvocation use = ScriptingInvocation::ScriptingInvocationByName(source, "UseKeptStream");
    // The exception is expected, so it is kept out of the log and comes back through the pointer
    // given to Invoke.
    use.logExceptions = false;
    ScriptingObject* exception = nullptr;
    use.Invoke(&exception);
    ASSERT_NE(nullptr, exception);
    const auto* raised = static_cast<scriptrt::Exception*>(exception);
    EXPECT_EQ("CHECK_PTR", std::string(ScriptingStringToUTF8(raised->message).c_str()));
}

// The callback destroys the view whose ApplyStateMessage is still running. The view's ID is taken
// beforehand, since the reference must not be used afterwards and the registry can still be asked
// by ID.
TEST_F(NetworkScriptStateTest, AScriptDestroyingItsOwnObjectWhileItReadsLeavesTheViewAlone)
{
    Mover* source = nullptr;
    Mover* target = nullptr;
    NetworkView& sender = MakeView(source);
    NetworkView& receiver = MakeView(target);
    const int32_t receiverID = receiver.GetInstanceID();
    NetworkBitStream message;
    std::vector<uint8_t> recorded;
    sender.PackState(message, &recorded, nullptr, 0, kMessageInitialState);
    NetworkViewID viewID;
    ASSERT_TRUE(message.SkipBits(8 + 64 + 8));
    ASSERT_TRUE(ReadViewIDBits(message, viewID));
    target->destroySelf = true;
    receiver.ApplyStateMessage(message, NetworkMessageInfo{}, kMessageInitialState);
    EXPECT_EQ(1, target->calls);
    EXPECT_EQ(nullptr, FindObjectInRegistry(receiverID));
}

// An inactive object makes PackState return false before the script is called, even though no
// reference exists and the first state would otherwise be due.
TEST_F(NetworkScriptStateTest, AnInactiveObjectsScriptIsNotAskedAndNothingIsSent)
{
    Mover* source = nullptr;
    NetworkView& sender = MakeView(source);
    sender.GetGameObject().SetActive(false);
    NetworkBitStream message;
    std::vector<uint8_t> recorded;
    EXPECT_FALSE(sender.PackState(message, &recorded, nullptr, 0, kMessageInitialState));
    EXPECT_EQ(0, source->calls);
}

// The synchronisation pass of a server with one client, where the observed script destroys its own
// object while it serialises: the pass must not touch the view again, nor the views after it.
TEST_F(NetworkScriptStateTest, AScriptDestroyingItsOwnObjectWhileItSerialisesEndsItsViewsPassSafely)
{
    Object* previous = GetManagerByIndex(ManagerContext::kNetworkManager);
    auto make = []
    {
        auto* manager =
            static_cast<NetworkManager*>(Object::Produce(&TypeOf::NetworkManager, 0, kMemTest, kCreateObjectDefault));
        manager->Reset();
        return manager;
    };
    NetworkManager* server = make();
    NetworkManager* client = make();
    // Puts each manager in the slot before its frame, as network code finds its manager there.
    // Asking done() once more at the end makes a timeout come back as false.
    auto pumpUntil = [&](const auto& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < deadline)
        {
            for (NetworkManager* manager : {server, client})
            {
                SetManagerByIndex(ManagerContext::kNetworkManager, manager);
                manager->PollAndSync();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    };
    SetManagerByIndex(ManagerContext::kNetworkManager, server);
    // Port 0 lets the system choose a free port, which the client then reads from the server's
    // peer.
    ASSERT_EQ(0, server->InitializeServer(4, 0, "127.0.0.1"));
    SetManagerByIndex(ManagerContext::kNetworkManager, client);
    ASSERT_EQ(0, client->Connect("127.0.0.1", server->GetPeer()->GetInternalId().port, ""));
    ASSERT_TRUE(pumpUntil([&] { return client->IsClient() && server->GetPlayers().size() == 1; }));

    // The views join the manager in the slot, so the server must be there before they are made.
    SetManagerByIndex(ManagerContext::kNetworkManager, server);
    Mover* doomed = nullptr;
    Mover* survivor = nullptr;
    NetworkView& first = MakeView(doomed);
    MakeView(survivor).SetViewID(NetworkViewID{0, 6, NetworkViewID::kScene});
    // Scene IDs belong to the server, which therefore sends these views. As an allocated ID, 5
    // would fall into batch 0 (5 / 50), which belongs to the client.
    first.SetViewID(NetworkViewID{0, 5, NetworkViewID::kScene});
    const int32_t doomedView = first.GetInstanceID();
    doomed->destroySelf = true;
    ASSERT_EQ(2u, server->GetSyncedViews().size());
    // Waiting for both scripts shows that the pass reached the second view although the first
    // vanished from the list under it.
    EXPECT_TRUE(pumpUntil([&] { return doomed->calls >= 1 && survivor->calls >= 1; }));
    EXPECT_EQ(nullptr, FindObjectInRegistry(doomedView));
    EXPECT_EQ(1, doomed->calls);
    // The pass after goes on with the view that is left.
    const int32_t before = survivor->calls;
    EXPECT_TRUE(pumpUntil([&] { return survivor->calls > before; }));

    // The scripted objects go before the managers their views joined, and each manager is in the
    // slot while it is destroyed.
    DestroyGameObjects();
    for (NetworkManager* manager : {client, server})
    {
        SetManagerByIndex(ManagerContext::kNetworkManager, manager);
        DestroyAndFreeObject(manager);
    }
    SetManagerByIndex(ManagerContext::kNetworkManager, previous);
}
} // namespace networkscriptstatetests
