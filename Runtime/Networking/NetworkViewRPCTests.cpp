/*
 * Exercises remote call delivery at three levels. The reader and its arena are tested alone, then
 * calls are handed straight to InvokeRPCOnScripts on an object with native scripts posing as
 * managed ones, and finally real managers exchange calls over loopback. The script classes count
 * their calls and record what they received, and the tests compare those records with what was
 * sent. The session tests keep several managers in one process, so the global manager slot has to
 * be switched before each of them acts.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Networking/NetworkBitStream.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Networking/NetworkView.h"
#include "Runtime/Networking/NetworkViewRPC.h"
#include "Runtime/Networking/RPCArguments.h"
#include "Runtime/Networking/StatePacker.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Scripting/BehaviourTestSupport.h"
#include "Runtime/Scripting/NovaBehaviour.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Shims/NetKit/Peer.h"
#include "Shims/NetKit/RemoteCalls.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"

// Remote calls reaching script methods: the arguments read in declaration order, the first script that
// runs the call ends the delivery, and a payload that does not fit the declaration is refused.
namespace networkviewrpctests
{
constexpr const char* kAssembly = "NetworkViewRPCTests.dll";
using scriptrt::ManagedObject;

class RpcEngineObject : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(RpcEngineObject)
public:
    // Links the managed instance to its native component; Hit uses it to reach its own game
    // object.
    void* cachedPtr = nullptr;
};
class RpcNovaBehaviour : public RpcEngineObject
{
    SCRIPTRT_MANAGED_CLASS(RpcNovaBehaviour)
};
class RpcAttribute : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(RpcAttribute)
};
struct RpcVector3
{
    SCRIPTRT_MANAGED_CLASS(RpcVector3)
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};
struct RpcInfo
{
    SCRIPTRT_MANAGED_CLASS(RpcInfo)
    double timestamp = 0.0;
    int32_t sender = 0;
    // Stands for the view ID's three 32-bit fields in order: level prefix, ID, type. With the
    // 8-byte time stamp and the 4-byte sender this gives the 24 bytes of NetworkMessageInfo.
    int32_t viewID[3] = {};
};

class Receiver : public RpcNovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(Receiver)
public:
    void Hit(int32_t amount, scriptrt::String* who, RpcVector3 where)
    {
        // The call is recorded before the method destroys anything or throws, so a test can still
        // see that a failing call got this far and what it carried.
        ++hits;
        lastAmount = amount;
        // A null string is recorded as visible text, so it can't be mistaken for an empty one.
        lastWho = who != nullptr ? std::string(ScriptingStringToUTF8(who).c_str()) : "<null>";
        lastWhere = where;
        if (destroySelf)
            DestroyGameObjectHierarchy(static_cast<NovaBehaviour*>(cachedPtr)->GetGameObject());
        if (raise)
            scriptrt::RaiseCoreException("InvalidOperationException", "receiver failed");
    }
    void Stamp(int32_t amount, RpcInfo info)
    {
        ++hits;
        lastAmount = amount;
        lastInfo = info;
    }
    void Counts(scriptrt::TypedArray<int32_t>* values)
    {
        ++hits;
        // A null array gives -1, which sets it apart from an empty array with length 0.
        lastCount = values != nullptr ? static_cast<int32_t>(values->Length()) : -1;
        if (values != nullptr && values->Length() > 0)
            lastAmount = (*values)[0];
    }
    // Carries the attribute but takes a double, a type the argument reader doesn't support, so the
    // lookup succeeds and the reading has to fail.
    void Precise(double) { ++hits; }

    int32_t hits = 0;
    bool raise = false;
    bool destroySelf = false; // the method destroys its own object first
    int32_t lastAmount = 0;
    int32_t lastCount = 0;
    std::string lastWho;
    RpcVector3 lastWhere;
    RpcInfo lastInfo;
};
// Declares Hit without the attribute.
class Plain : public RpcNovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(Plain)
public:
    void Hit(int32_t, scriptrt::String*, RpcVector3) { ++hits; }
    int32_t hits = 0;
};

// The class names and the field below have to match what the engine looks for, since the engine
// treats these classes as its own scripting types.
SCRIPTRT_CLASS(RpcEngineObject, kAssembly, "VantoEngine", "Object", ManagedObject)
{
    c.AddField("m_CachedPtr", &RpcEngineObject::cachedPtr, scriptrt::kFieldPrivate);
}
SCRIPTRT_CLASS(RpcNovaBehaviour, kAssembly, "VantoEngine", "NovaBehaviour", RpcEngineObject) {}
SCRIPTRT_CLASS(RpcAttribute, kAssembly, "VantoEngine", "RPC", ManagedObject) {}
SCRIPTRT_VALUE_TYPE(RpcVector3, kAssembly, "VantoEngine", "Vector3")
{
    c.AddField("x", &RpcVector3::x);
    c.AddField("y", &RpcVector3::y);
    c.AddField("z", &RpcVector3::z);
}
SCRIPTRT_VALUE_TYPE(RpcInfo, kAssembly, "VantoEngine", "NetworkMessageInfo")
{
    c.AddField("m_TimeStamp", &RpcInfo::timestamp);
    c.AddField("m_Sender", &RpcInfo::sender);
}
SCRIPTRT_CLASS(Receiver, kAssembly, "Game", "Receiver", RpcNovaBehaviour)
{
    // The attribute is what makes a method callable from the network. FindRPCMethod looks for this
    // same class through the common classes' rpc entry, which SetUp fills in.
    c.AddMethod<&Receiver::Hit>("Hit").attributes.push_back(RpcAttribute::StaticClass());
    c.AddMethod<&Receiver::Stamp>("Stamp").attributes.push_back(RpcAttribute::StaticClass());
    c.AddMethod<&Receiver::Counts>("Counts").attributes.push_back(RpcAttribute::StaticClass());
    c.AddMethod<&Receiver::Precise>("Precise").attributes.push_back(RpcAttribute::StaticClass());
}
SCRIPTRT_CLASS(Plain, kAssembly, "Game", "Plain", RpcNovaBehaviour)
{
    // Registered without the attribute on purpose, so that the lookup finds the name and then
    // refuses it.
    c.AddMethod<&Plain::Hit>("Hit");
}

constexpr const char* kMismatch = "Failed to invoke arriving RPC method because the parameters didn't match the "
                                  "function declaration.";

// Whether some logged message contains `part`.
bool Heard(const LogCapture& log, const std::string& part)
{
    for (const auto& message : log.Messages())
    {
        if (std::string(message.text).find(part) != std::string::npos)
            return true;
    }
    return false;
}

// The arguments of Hit as a sender writes them.
NetworkBitStream HitArguments(int32_t amount, const std::string& who, Vector3f where)
{
    // The packer and the direct string write share one stream, so the order of these calls is the
    // order of the payload. It has to follow Hit's parameters: int, string, vector.
    NetworkBitStream stream;
    StatePacker packer(stream, false);
    packer.SerializeInt(amount);
    stream.WriteString(who);
    packer.SerializeVector3(where, 0.0f);
    return stream;
}

class NetworkViewRPCTest : public behaviourtestsupport::BehaviourWorldTest
{
protected:
    NetworkViewRPCTest()
        : BehaviourWorldTest(kAssembly, behaviourtestsupport::kBehaviourWorldBare,
                             {{&TypeOf::NovaBehaviour, [] { return RpcNovaBehaviour::StaticClass(); }}})
    {
    }
    void SetUp() override
    {
        BehaviourWorldTest::SetUp();
        CommonScriptingClasses* common = MakeCommonClassesQuietly();
        common->rpc = RpcAttribute::StaticClass();
        common->vector3 = RpcVector3::StaticClass();
        common->networkMessageInfo = RpcInfo::StaticClass();
    }
    // An active object with a view and one script per class, in that order.
    NetworkView& MakeView(std::initializer_list<ScriptingClass*> scripts, std::vector<ManagedObject*>& instances)
    {
        // The list must not be empty, because its first class creates the object. The view is
        // added next and the other scripts after it, so the scripts keep the order of the list
        // while the view lies between them.
        auto it = scripts.begin();
        NovaBehaviour& first = Make(*it, false, "Target");
        GameObject& gameObject = first.GetGameObject();
        EngineString error;
        auto* view =
            static_cast<NetworkView*>(AddComponentInternal(gameObject, TypeOf::NetworkView.persistentTypeID, &error));
        EXPECT_NE(nullptr, view) << error.c_str();
        // The session tests address their calls to this same ID, so every view made here answers
        // to it on its own manager.
        view->SetViewID(NetworkViewID{0, 7, NetworkViewID::kScene});
        for (++it; it != scripts.end(); ++it)
        {
            auto* behaviour = static_cast<NovaBehaviour*>(AddComponentInternal(gameObject, 114, &error));
            EXPECT_NE(nullptr, behaviour) << error.c_str();
            behaviour->SetScriptClass(*it);
        }
        // Activation waits until every script has its class. The instances are collected
        // afterwards in component order, which is also the order in which a delivery visits them.
        gameObject.Activate();
        for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
        {
            Vanto::Component& component = gameObject.GetComponentAtIndex(i);
            if (component.IsDerivedFrom(&TypeOf::NovaBehaviour))
                instances.push_back(static_cast<ManagedObject*>(static_cast<NovaBehaviour&>(component).GetInstance()));
        }
        return *view;
    }
    static bool Deliver(NetworkView& view, const char* name, NetworkBitStream& arguments, uint64_t timestamp = 0)
    {
        // Goes past the header, the view lookup, the group check and the routing. The unassigned
        // sender has no player entry, so scripts see sender -1.
        return InvokeRPCOnScripts(view.GetGameObject(), name, arguments, netkit::kUnassignedSystemAddress,
                                  view.GetViewID(), timestamp, view);
    }
};

TEST_F(NetworkViewRPCTest, TheFirstScriptRunsTheCallAndTheSecondOnlyWhenTheFirstThrows)
{
    std::vector<ManagedObject*> scripts;
    NetworkView& view = MakeView({Receiver::StaticClass(), Receiver::StaticClass()}, scripts);
    auto* first = static_cast<Receiver*>(scripts.at(0));
    auto* second = static_cast<Receiver*>(scripts.at(1));

    NetworkBitStream arguments = HitArguments(42, "scout", {1.0f, -2.0f, 3.5f});
    EXPECT_TRUE(Deliver(view, "Hit", arguments));
    // The first script ran the call without an exception, which ends the walk before the second is
    // asked.
    EXPECT_EQ(1, first->hits);
    EXPECT_EQ(0, second->hits);
    EXPECT_EQ(42, first->lastAmount);
    EXPECT_EQ("scout", first->lastWho);
    EXPECT_EQ(-2.0f, first->lastWhere.y);
    EXPECT_EQ(3.5f, first->lastWhere.z);

    // From here the first script records the call and then throws. The delivery still returns
    // true, because the second script runs it.
    first->raise = true;
    LogCapture log;
    NetworkBitStream again = HitArguments(7, "second", {0.0f, 0.0f, 9.0f});
    EXPECT_TRUE(Deliver(view, "Hit", again));
    EXPECT_EQ(2, first->hits);
    EXPECT_EQ(1, second->hits);
    // The second script reads the arguments from the same start.
    EXPECT_EQ(7, second->lastAmount);
    EXPECT_EQ("second", second->lastWho);
    EXPECT_EQ(9.0f, second->lastWhere.z);
    EXPECT_TRUE(Heard(log, "receiver failed"));
}

// The first script destroys its object, then throws: the delivery ends without touching the gone scripts.
TEST_F(NetworkViewRPCTest, AScriptDestroyingItsObjectAndThrowingEndsTheDelivery)
{
    std::vector<ManagedObject*> scripts;
    NetworkView& view = MakeView({Receiver::StaticClass(), Receiver::StaticClass()}, scripts);
    auto* first = static_cast<Receiver*>(scripts.at(0));
    auto* second = static_cast<Receiver*>(scripts.at(1));
    first->destroySelf = true;
    first->raise = true;
    // Kept as a number because the view itself must not be touched after the delivery has
    // destroyed it.
    const int32_t viewID = view.GetInstanceID();
    LogCapture log;
    NetworkBitStream arguments = HitArguments(3, "gone", {});
    // False although the method did run: it threw, and with the object gone there is no second
    // attempt.
    EXPECT_FALSE(Deliver(view, "Hit", arguments));
    EXPECT_EQ(nullptr, FindObjectInRegistry(viewID));
    EXPECT_EQ(1, first->hits);
    EXPECT_EQ(0, second->hits);
    // The missing-function error would need the object's name, so it must not be raised for an
    // object that no longer exists.
    EXPECT_FALSE(Heard(log, "does not exist in any script"));
}

TEST_F(NetworkViewRPCTest, AMethodWithoutTheAttributeStopsTheDeliveryEvenBeforeAProperOne)
{
    std::vector<ManagedObject*> scripts;
    // The order matters: the script without the attribute comes first, and its error has to keep
    // the valid receiver behind it from being called.
    NetworkView& view = MakeView({Plain::StaticClass(), Receiver::StaticClass()}, scripts);
    LogCapture log;
    NetworkBitStream arguments = HitArguments(1, "x", {});
    EXPECT_FALSE(Deliver(view, "Hit", arguments));
    EXPECT_EQ(0, static_cast<Plain*>(scripts.at(0))->hits);
    EXPECT_EQ(0, static_cast<Receiver*>(scripts.at(1))->hits);
    EXPECT_TRUE(Heard(log, "RPC call failed because the function 'Hit' in 'Plain' does not have the RPC attribute. "
                           "You need to add the RPC attribute in front of the function declaration"));

    // No script declares this name, so each lookup is a plain miss and the walk reaches its final
    // error, which names the object.
    NetworkBitStream none;
    EXPECT_FALSE(Deliver(view, "Missing", none));
    EXPECT_TRUE(Heard(log, "RPC call failed because the function 'Missing' does not exist in any script attached "
                           "to'Target'"));
}

TEST_F(NetworkViewRPCTest, TheMessageInfoConsumesNoBitsAndCarriesTheTimestampInSeconds)
{
    std::vector<ManagedObject*> scripts;
    NetworkView& view = MakeView({Receiver::StaticClass()}, scripts);
    auto* receiver = static_cast<Receiver*>(scripts.at(0));
    NetworkBitStream arguments;
    arguments.WriteInt32(-5); // exactly the int: the info must not read on
    EXPECT_TRUE(Deliver(view, "Stamp", arguments, 2500));
    EXPECT_EQ(1, receiver->hits);
    EXPECT_EQ(-5, receiver->lastAmount);
    EXPECT_EQ(2.5, receiver->lastInfo.timestamp);
    EXPECT_EQ(-1, receiver->lastInfo.sender); // no player entry for the sender
    // Index 1 is the ID field, which MakeView sets to 7; the level prefix comes before it and the
    // type after.
    EXPECT_EQ(7, receiver->lastInfo.viewID[1]);
}

// Payloads that do not fit the declaration: each is refused with the mismatch error and runs nothing.
TEST_F(NetworkViewRPCTest, PayloadsThatDoNotFitTheDeclarationAreRefused)
{
    std::vector<ManagedObject*> scripts;
    NetworkView& view = MakeView({Receiver::StaticClass()}, scripts);
    auto* receiver = static_cast<Receiver*>(scripts.at(0));
    struct Case
    {
        const char* what;
        const char* method;
        std::vector<uint32_t> words; // 32-bit fields
        uint32_t dropBits;           // cut from the end
    };
    // The first case leaves 31 bits for a 32-bit int. The second has all 64 bits, so only the
    // parameter's type can cause the refusal. The third count reads as -1. The fourth asks for 3 *
    // 4 = 12 bytes with 8 left. In the last, 0x40000001 * 4 is 0x100000004, which cut to 32 bits
    // is 4, exactly the bytes that are left, so the check has to hold without wrapping.
    const std::vector<Case> cases = {
        {"one bit short of the last int", "Stamp", {9}, 1},
        {"a 64-bit float parameter", "Precise", {0, 0}, 0},
        {"a negative array count", "Counts", {0xFFFFFFFFu, 1, 2}, 0},
        {"a count past the payload", "Counts", {3, 1, 2}, 0},
        {"a count whose bytes overflow 32 bits", "Counts", {0x40000001u, 1}, 0},
    };
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.what);
        NetworkBitStream full;
        for (uint32_t word : each.words)
            full.WriteUInt32(word);
        // Views the same data with a smaller bit count, which cuts the payload at any bit and not
        // just at a whole byte.
        NetworkBitStream arguments(full.GetData(), full.GetNumberOfBitsUsed() - each.dropBits);
        LogCapture log;
        EXPECT_FALSE(Deliver(view, each.method, arguments));
        // One receiver serves all cases, so a single call slipping through would also fail the
        // cases after it.
        EXPECT_EQ(0, receiver->hits);
        EXPECT_TRUE(Heard(log, kMismatch));
    }

    // A count that fits gives the array.
    NetworkBitStream fits;
    // The count is read as an integer in stream byte order, while the elements are taken as raw
    // bytes. That is why the 42 below is written with its bytes swapped and the count is not.
    fits.WriteUInt32(2);
    fits.WriteUInt32(0x2A000000u); // host order bytes of 42 on a little-endian host
    fits.WriteUInt32(0);
    EXPECT_TRUE(Deliver(view, "Counts", fits));
    EXPECT_EQ(2, receiver->lastCount);
    EXPECT_EQ(42, receiver->lastAmount);
}

// The reader alone: an array is made only once its count fits the payload.
TEST(RPCArgumentsTest, AnArrayIsMadeOnlyWhenItsCountFitsThePayload)
{
    struct CountingSink final : RPCArgumentSink
    {
        void* MakeString(const std::string*) override { return nullptr; }
        void* MakeArray(const RPCParameter&, uint32_t count, uint8_t** elements) override
        {
            // Records each request, so the test sees whether the reader asked for an array at all
            // and not just whether it failed.
            made.push_back(count);
            storage.assign(count * 4u, 0);
            *elements = storage.data();
            return storage.data();
        }
        std::vector<uint32_t> made;
        std::vector<uint8_t> storage;
    };
    const RPCParameter ints{RPCArgumentKind::kArray, 4, nullptr};
    // Eight bytes follow the count. A count of 2 needs exactly those, 3 would need 12, -1 is
    // negative and the largest int is far beyond the payload.
    for (const int32_t count : {-1, 3, 0x7FFFFFFF, 2})
    {
        NetworkBitStream stream;
        stream.WriteInt32(count);
        stream.WriteUInt32(11);
        stream.WriteUInt32(12);
        CountingSink sink;
        RPCArgumentArena arena;
        void* argument = nullptr;
        const bool read = ReadRPCArguments(stream, &ints, 1, NetworkMessageInfo{}, arena, sink, &argument);
        EXPECT_EQ(count == 2, read) << count;
        // A refused count must leave the list empty: the size is checked before memory is
        // requested, so a huge count can't cause a huge allocation.
        EXPECT_EQ(count == 2 ? std::vector<uint32_t>{2} : std::vector<uint32_t>{}, sink.made) << count;
    }
}

TEST(RPCArgumentsTest, TheArenaKeepsValuesAlignedAcrossBlocks)
{
    RPCArgumentArena arena;
    std::vector<int32_t*> values;
    // 600 ints take 2400 bytes, more than two blocks can hold. The pointers are kept and read back
    // at the end, so values already handed out must neither move nor be overwritten when a block
    // is added.
    for (int32_t i = 0; i < 600; ++i) // several 1024-byte blocks
        values.push_back(arena.Make(i));
    // Larger than a whole block, so the arena has to make room beyond its usual size. Writing the
    // last byte touches the far end of that room.
    auto* big = static_cast<uint8_t*>(arena.Allocate(5000, 8));
    big[4999] = 1;
    for (int32_t i = 0; i < 600; ++i)
    {
        EXPECT_EQ(i, *values[static_cast<size_t>(i)]);
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(values[static_cast<size_t>(i)]) % alignof(int32_t));
    }
}

// Managers on loopback, each handling "Hit" and pumped in turn.
class NetworkViewRPCSessionTest : public NetworkViewRPCTest
{
protected:
    void SetUp() override
    {
        NetworkViewRPCTest::SetUp();
        // The slot is shared by the whole process, so its earlier content is kept and put back in
        // TearDown.
        m_Previous = GetManagerByIndex(ManagerContext::kNetworkManager);
    }
    void TearDown() override
    {
        // The objects go first because their views are linked to the managers. Each manager is
        // then made current while it is destroyed, the newest first.
        DestroyGameObjects();
        for (auto it = m_Managers.rbegin(); it != m_Managers.rend(); ++it)
        {
            SetManagerByIndex(ManagerContext::kNetworkManager, *it);
            DestroyAndFreeObject(*it);
        }
        SetManagerByIndex(ManagerContext::kNetworkManager, m_Previous);
        NetworkViewRPCTest::TearDown();
    }
    // ReceiveViewRPC and RegisterRPCName take the manager from this global slot, so whichever
    // manager is to act has to be placed there first.
    static void Use(NetworkManager& manager) { SetManagerByIndex(ManagerContext::kNetworkManager, &manager); }
    NetworkManager& MakeManager()
    {
        auto* manager =
            static_cast<NetworkManager*>(Object::Produce(&TypeOf::NetworkManager, 0, kMemTest, kCreateObjectDefault));
        manager->Reset();
        m_Managers.push_back(manager);
        // Named before the peer exists, as a script class loading early does.
        Use(*manager);
        RegisterRPCName("Hit");
        return *manager;
    }
    template <class Done> bool PumpUntil(const Done& done)
    {
        // Bounds the wait, so a call that never arrives fails the test instead of hanging it. The
        // condition is asked once more at the end, which counts a success on the last pass.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < deadline)
        {
            for (NetworkManager* manager : m_Managers)
            {
                // Calls are handled while polling, and the handler must find the manager that
                // received them and not the one polled before.
                Use(*manager);
                manager->PollAndSync();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    NetworkManager& StartServer()
    {
        NetworkManager& server = MakeManager();
        EXPECT_EQ(0, server.InitializeServer(4, 0, "127.0.0.1"));
        return server;
    }
    NetworkManager& Join(NetworkManager& server)
    {
        // Joining is complete only when the client knows it is one and the server lists one more
        // player. Waiting for both keeps later sends from racing the connection.
        const size_t before = server.GetPlayers().size();
        NetworkManager& client = MakeManager();
        // The port is taken from the running server's peer, so none has to be fixed in the test.
        EXPECT_EQ(0, client.Connect("127.0.0.1", server.GetPeer()->GetInternalId().port, ""));
        EXPECT_TRUE(PumpUntil([&] { return client.IsClient() && server.GetPlayers().size() == before + 1; }));
        return client;
    }
    // A view with a Receiver, made in `manager`.
    Receiver& MakeReceiver(NetworkManager& manager)
    {
        // Set before the view is made, since the view is meant to belong to this manager.
        Use(manager);
        std::vector<ManagedObject*> scripts;
        MakeView({Receiver::StaticClass()}, scripts);
        return *static_cast<Receiver*>(scripts.at(0));
    }
    // Hit from `client` to its server: the header, then an int, a string and a vector.
    static void SendHit(NetworkManager& client, const NetworkViewID& viewID, int32_t mode, int32_t target = -1)
    {
        NetworkBitStream payload;
        // Writes the header in the order ReadRPCHeader expects: the view ID, then three bits of
        // mode.
        WriteViewIDBits(payload, viewID);
        payload.WriteRightAligned(static_cast<uint32_t>(mode), 3);
        // The target flag exists only in calls to a chosen player. In the other modes the
        // arguments follow the mode directly, and an extra bit would shift them all.
        if ((mode & 3) == kCallPlayer)
        {
            payload.WriteBit(target >= 0);
            if (target >= 0)
                payload.WriteInt32(target);
        }
        payload.WriteStream(HitArguments(12, "remote", {4.0f, 5.0f, 6.0f}));
        Use(client);
        ASSERT_TRUE(client.GetPeer()->RemoteCall("Hit", payload.GetData(), payload.GetNumberOfBitsUsed(),
                                                 netkit::kPriorityHigh, netkit::kReliableOrdered, 0,
                                                 client.GetHostAddress(), false, true, netkit::GetTimeMs()));
    }

    std::vector<NetworkManager*> m_Managers;
    Object* m_Previous = nullptr;
};

TEST_F(NetworkViewRPCSessionTest, ACallFromAClientReachesTheServersScriptWithItsArguments)
{
    NetworkManager& server = StartServer();
    NetworkManager& client = Join(server);
    Receiver& receiver = MakeReceiver(server);
    const NetworkViewID viewID{0, 7, NetworkViewID::kScene};
    SendHit(client, viewID, kCallServer);
    EXPECT_TRUE(PumpUntil([&] { return receiver.hits == 1; }));
    EXPECT_EQ(12, receiver.lastAmount);
    EXPECT_EQ("remote", receiver.lastWho);
    EXPECT_EQ(4.0f, receiver.lastWhere.x);

    LogCapture log;
    // The server has no view with ID 99, so the call passes the header and stops at the lookup
    // with an error.
    SendHit(client, NetworkViewID{0, 99, NetworkViewID::kScene}, kCallServer);
    EXPECT_TRUE(PumpUntil(
        [&] { return Heard(log, "Could't invoke RPC function 'Hit' because the networkView 'SceneID: 99"); }));

    // A group the sender's entry does not accept: logged, neither routed nor run.
    Use(server);
    // The message about a disabled group is informational, so the debug level is raised for it to
    // be logged.
    server.SetDebugLevel(1);
    // With an empty mask no group is accepted, whichever one the view is in.
    server.PlayerEntryOf(server.GetPlayers().at(0).address)->receivingGroups = 0;
    // Sent as a buffered call, so that routing it would leave an entry behind. The empty buffer
    // checked below shows that the call stopped before routing.
    SendHit(client, viewID, kCallServer | kCallBuffered);
    EXPECT_TRUE(
        PumpUntil([&] { return Heard(log, "RPC Hit is ignored since the group of the network view is disabled."); }));
    EXPECT_EQ(1, receiver.hits);
    EXPECT_TRUE(server.GetCallBuffer().empty());
}

TEST_F(NetworkViewRPCSessionTest, ACallForAChosenPlayerIsPassedOnAndNotRunOnTheServer)
{
    NetworkManager& server = StartServer();
    NetworkManager& sender = Join(server);
    NetworkManager& target = Join(server);
    // All three views carry the same ID, so each peer could run the call. Only the target index
    // decides who does.
    Receiver& onServer = MakeReceiver(server);
    Receiver& onTarget = MakeReceiver(target);
    Receiver& onSender = MakeReceiver(sender);
    // The client sends to the server, which finds the target flag, rewrites the header without it
    // and forwards the rest.
    SendHit(sender, NetworkViewID{0, 7, NetworkViewID::kScene}, kCallPlayer, target.OwnPlayerIndex());
    EXPECT_TRUE(PumpUntil([&] { return onTarget.hits == 1; }));
    EXPECT_EQ(12, onTarget.lastAmount);
    EXPECT_EQ("remote", onTarget.lastWho);
    // The vector is the last argument, so its value shows that the relay copied the payload
    // through to its end.
    EXPECT_EQ(6.0f, onTarget.lastWhere.z);
    EXPECT_EQ(0, onServer.hits);
    EXPECT_EQ(0, onSender.hits);
}
} // namespace networkviewrpctests
