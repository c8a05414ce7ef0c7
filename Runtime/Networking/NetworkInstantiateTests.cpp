/*
 * Exercises the receiving code in two ways: by handing payloads straight to SpawnFromMessage, and
 * by joining several managers over loopback within one process. Managed test classes stand for the
 * engine's script types, and their handler records each call in a shared list that the tests read.
 * The fixture builds a prefab with three views and two scripts, and keeps track of managers and
 * clones for cleanup. Since the managers share one global slot, the right one has to be made
 * current before it polls or sends, and the slot's old content is put back at the end.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Networking/NetworkBitStream.h"
#include "Runtime/Networking/NetworkInstantiate.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Networking/NetworkView.h"
#include "Runtime/Networking/StatePacker.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Scripting/BehaviourTestSupport.h"
#include "Runtime/Scripting/NovaBehaviour.h"
#include "Shims/NetKit/Peer.h"
#include "Shims/NetKit/RemoteCalls.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"

// Network instantiation on the receiving side: a prefab named by GUID is cloned, its views take the received
// IDs depth first, its scripts hear OnNetworkInstantiate, and a server relays and buffers the call.
namespace networkinstantiatetests
{
constexpr const char* kAssembly = "NetworkInstantiateTests.dll";
using scriptrt::ManagedObject;

class SpawnEngineObject : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(SpawnEngineObject)
public:
    // Holds the native behaviour behind the managed object; Spawned casts it back to NovaBehaviour
    // to find its game object.
    void* cachedPtr = nullptr;
};
class SpawnNovaBehaviour : public SpawnEngineObject
{
    SCRIPTRT_MANAGED_CLASS(SpawnNovaBehaviour)
};
// The managed form of the message info that handlers take by value. SetUp enters it in the common
// classes as the network message info type, and its time stamp and sender are registered as fields
// below.
struct SpawnInfo
{
    SCRIPTRT_MANAGED_CLASS(SpawnInfo)
    double timestamp = 0.0;
    int32_t sender = 0;
    int32_t viewID[3] = {};
};

// Every script that heard OnNetworkInstantiate, in order: its object's name and the time stamp.
struct Heard
{
    std::string object;
    double timestamp;
};
// One list for all scripts of all managers in the process, so entries from server and clients mix.
// The fixture empties it before and after each test.
std::vector<Heard>& Spawns()
{
    static std::vector<Heard> spawns;
    return spawns;
}
// When set, the first script to hear a spawn destroys the whole clone.
bool& DestroyOnSpawn()
{
    static bool destroy = false;
    return destroy;
}

// The script on both the ship and its turret. It writes its entry first and destroys afterwards,
// so the name is copied while the object still exists.
class Spawned : public SpawnNovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(Spawned)
public:
    void OnNetworkInstantiate(SpawnInfo info)
    {
        GameObject& gameObject = static_cast<NovaBehaviour*>(cachedPtr)->GetGameObject();
        Spawns().push_back({gameObject.GetName(), info.timestamp});
        if (DestroyOnSpawn())
            DestroyGameObjectHierarchy(gameObject);
    }
};

SCRIPTRT_CLASS(SpawnEngineObject, kAssembly, "VantoEngine", "Object", ManagedObject)
{
    // Registered by name as well as by member, which ties the managed field to the C++ one.
    c.AddField("m_CachedPtr", &SpawnEngineObject::cachedPtr, scriptrt::kFieldPrivate);
}
SCRIPTRT_CLASS(SpawnNovaBehaviour, kAssembly, "VantoEngine", "NovaBehaviour", SpawnEngineObject) {}
SCRIPTRT_VALUE_TYPE(SpawnInfo, kAssembly, "VantoEngine", "NetworkMessageInfo")
{
    c.AddField("m_TimeStamp", &SpawnInfo::timestamp);
    c.AddField("m_Sender", &SpawnInfo::sender);
}
SCRIPTRT_CLASS(Spawned, kAssembly, "Game", "Spawned", SpawnNovaBehaviour)
{
    // The name must match the string that NotifySpawnedScripts looks up, or the script is passed
    // over without a message.
    c.AddMethod<&Spawned::OnNetworkInstantiate>("OnNetworkInstantiate");
}

constexpr const char* kMismatch =
    "Network.Instantiate received non-matching number of view id's as contained in prefab";
// The first word has its top bit set, so it crosses the wire as a negative integer and finds the
// prefab only if the bits survive both casts.
const GUID kShipGUID{{0x80000001u, 2u, 3u, 4u}};

// Looks for a part of a message, so callers can pass a fragment such as "could not read".
bool HeardText(const LogCapture& log, const std::string& part)
{
    for (const auto& message : log.Messages())
    {
        if (std::string(message.text).find(part) != std::string::npos)
            return true;
    }
    return false;
}

// The prefab's views carry scene IDs, so an allocated ID on a clone must have come from the
// message.
NetworkViewID Allocated(uint32_t id)
{
    return NetworkViewID{0, id, NetworkViewID::kAllocated};
}

// The arguments a sending peer writes, in order.
// `count` other than -2 is written as the view ID count instead of the real one.
NetworkBitStream InstantiateArguments(int32_t group, const GUID& guid, uint8_t componentIndex,
                                      const std::vector<NetworkViewID>& viewIDs, int32_t claimedCount = -2)
{
    NetworkBitStream stream;
    // `false` makes the packer write. The calls below mirror the reading order of
    // ReadInstantiateMessage.
    StatePacker packer(stream, false);
    packer.SerializeInt(group);
    for (uint32_t word : guid.data)
    {
        // The packer takes its value by reference, hence a local copy that it can bind to.
        int32_t value = static_cast<int32_t>(word);
        packer.SerializeInt(value);
    }
    packer.SerializeByte(componentIndex);
    Vector3f position{1.0f, 2.0f, 3.0f};
    packer.SerializeVector3(position, 0.0f);
    Quaternionf rotation = Quaternionf::identity();
    packer.SerializeQuaternion(rotation, 0.0f);
    // -2 serves as the marker because -1 is itself a count that a test sends. The IDs in the list
    // are written in full whatever number is claimed here.
    int32_t count = claimedCount != -2 ? claimedCount : static_cast<int32_t>(viewIDs.size());
    packer.SerializeInt(count);
    for (NetworkViewID id : viewIDs)
        packer.SerializeViewID(id);
    return stream;
}

// Runs each test in a world with script support and holds the managers it makes. Tests with
// several peers depend on PumpUntil to move traffic, as nothing else here polls them.
class NetworkInstantiateTest : public behaviourtestsupport::BehaviourWorldTest
{
protected:
    NetworkInstantiateTest()
        : BehaviourWorldTest(kAssembly, behaviourtestsupport::kBehaviourWorldFrameManagers,
                             {{&TypeOf::NovaBehaviour, [] { return SpawnNovaBehaviour::StaticClass(); }}})
    {
    }
    void SetUp() override
    {
        BehaviourWorldTest::SetUp();
        MakeCommonClassesQuietly()->networkMessageInfo = SpawnInfo::StaticClass();
        // Saved before a test puts its own manager in the slot, so that TearDown can restore it.
        m_Previous = GetManagerByIndex(ManagerContext::kNetworkManager);
        Spawns().clear();
        DestroyOnSpawn() = false;
    }
    void TearDown() override
    {
        // Objects go first, while the managers still exist. The managers then go newest first,
        // each made current before it is destroyed.
        DestroyGameObjects();
        for (auto it = m_Managers.rbegin(); it != m_Managers.rend(); ++it)
        {
            SetManagerByIndex(ManagerContext::kNetworkManager, *it);
            DestroyAndFreeObject(*it);
        }
        SetManagerByIndex(ManagerContext::kNetworkManager, m_Previous);
        Spawns().clear();
        BehaviourWorldTest::TearDown();
    }
    // Chooses which manager the engine sees as the global one. A call that arrives while another
    // manager is current is dropped by ManagerFor, so this has to come before polling.
    static void Use(NetworkManager& manager) { SetManagerByIndex(ManagerContext::kNetworkManager, &manager); }
    // The new manager stays current on return. A test that makes a second one must call Use to go
    // back to the first.
    NetworkManager& MakeManager()
    {
        auto* manager =
            static_cast<NetworkManager*>(Object::Produce(&TypeOf::NetworkManager, 0, kMemTest, kCreateObjectDefault));
        manager->Reset();
        m_Managers.push_back(manager);
        Use(*manager);
        return *manager;
    }
    NetworkView& AddView(GameObject& gameObject, uint32_t id)
    {
        EngineString error;
        auto* view =
            static_cast<NetworkView*>(AddComponentInternal(gameObject, TypeOf::NetworkView.persistentTypeID, &error));
        EXPECT_NE(nullptr, view) << error.c_str();
        // Replaces whatever ID the new view has with a known scene ID, so a test can tell a view
        // that was skipped from one that was filled.
        view->SetViewID(NetworkViewID{0, id, NetworkViewID::kScene});
        return *view;
    }
    // An inactive "Ship": transform, view, script, view; its child "Turret": transform, view, script. Known to
    // `manager` by kShipGUID.
    GameObject& MakePrefab(NetworkManager& manager)
    {
        // Make supplies the object together with a script. That script is removed further down,
        // because its place right after the transform belongs to the first view.
        NovaBehaviour& script = Make(Spawned::StaticClass(), false, "Ship");
        GameObject& ship = script.GetGameObject();
        // The script sits between the two views.
        EngineString error;
        GameObject& turret = CreateGameObjectWithHideFlags("Turret", false, 0, {"Transform"});
        // Added before the ship's own views, yet 903 comes last in the walk: order follows the
        // hierarchy, not creation.
        AddView(turret, 903);
        auto* turretScript = static_cast<NovaBehaviour*>(AddComponentInternal(turret, 114, &error));
        EXPECT_NE(nullptr, turretScript) << error.c_str();
        turretScript->SetScriptClass(Spawned::StaticClass());
        EXPECT_TRUE(turret.QueryTransform()->SetParent(ship.QueryTransform()));
        // Reorder the ship's components: view, script, view.
        DestroyObjectWithChecks(&script, true);
        // With the first script gone, the order becomes transform 0, view 901 at 1, script at 2
        // and view 902 at 3. Received IDs thus go to 901, 902 and then the turret's 903.
        AddView(ship, 901);
        auto* shipScript = static_cast<NovaBehaviour*>(AddComponentInternal(ship, 114, &error));
        EXPECT_NE(nullptr, shipScript) << error.c_str();
        shipScript->SetScriptClass(Spawned::StaticClass());
        AddView(ship, 902);
        // The map keeps an instance ID rather than a pointer, which SpawnFromMessage resolves when
        // a message arrives.
        manager.GetAssetToPrefab()[kShipGUID] = ship.GetInstanceID();
        return ship;
    }
    // The view IDs of a clone, depth first.
    static std::vector<NetworkViewID> ViewIDs(Transform& transform)
    {
        // Walks in the order AssignReceivedViewIDs uses, so position n in the result lines up with
        // the n-th ID sent.
        std::vector<NetworkViewID> ids;
        GameObject& gameObject = transform.GetGameObject();
        for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
        {
            if (gameObject.GetComponentAtIndex(i).IsDerivedFrom(&TypeOf::NetworkView))
                ids.push_back(static_cast<NetworkView&>(gameObject.GetComponentAtIndex(i)).GetViewID());
        }
        for (size_t i = 0; i < transform.GetChildrenCount(); ++i)
        {
            // A child's whole subtree is appended before the next child, which keeps the list
            // depth first.
            const std::vector<NetworkViewID> below = ViewIDs(transform.GetChild(i));
            ids.insert(ids.end(), below.begin(), below.end());
        }
        return ids;
    }
    // For spawns that return a whole game object. Track hands the clone to the fixture for
    // cleanup; a component clone would fail the type check here.
    GameObject* Spawn(NetworkManager& manager, NetworkBitStream& arguments, uint64_t timestamp = 0)
    {
        Object* clone = manager.SpawnFromMessage(arguments, netkit::kUnassignedSystemAddress, timestamp);
        if (clone == nullptr)
            return nullptr;
        EXPECT_TRUE(clone->IsDerivedFrom(&TypeOf::GameObject));
        Track(static_cast<GameObject&>(*clone));
        return static_cast<GameObject*>(clone);
    }

    template <class Done> bool PumpUntil(const Done& done)
    {
        // A time limit makes a lost message fail the test instead of hanging it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < deadline)
        {
            for (NetworkManager* manager : m_Managers)
            {
                // All peers live on this one thread, so each is made current just before its own
                // poll; otherwise its handlers would see another manager and ignore the call.
                Use(*manager);
                manager->PollAndSync();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Asked again after the loop, so a condition met during the last round still counts.
        return done();
    }
    NetworkManager& StartServer()
    {
        NetworkManager& server = MakeManager();
        EXPECT_EQ(0, server.InitializeServer(4, 0, "127.0.0.1"));
        return server;
    }
    // Each joining client knows the server's prefabs: buffered calls arrive while it joins.
    NetworkManager& Join(NetworkManager& server)
    {
        // The server's list must grow by exactly one from here, which works for the first client
        // as for later ones.
        const size_t before = server.GetPlayers().size();
        NetworkManager& client = MakeManager();
        // A copy made at this moment: prefabs that the server learns afterwards stay unknown to
        // this client.
        client.GetAssetToPrefab() = server.GetAssetToPrefab();
        // The port is read from the running server's peer, so no fixed number has to be free on
        // the machine.
        EXPECT_EQ(0, client.Connect("127.0.0.1", server.GetPeer()->GetInternalId().port, ""));
        EXPECT_TRUE(PumpUntil([&] { return client.IsClient() && server.GetPlayers().size() == before + 1; }));
        return client;
    }
    // Returns void because ASSERT_TRUE leaves the function with a plain return. The client stays
    // current afterwards.
    static void SendToServer(NetworkManager& client, const char* name, const NetworkBitStream& arguments)
    {
        Use(client);
        ASSERT_TRUE(client.GetPeer()->RemoteCall(name, arguments.GetData(), arguments.GetNumberOfBitsUsed(),
                                                 netkit::kPriorityHigh, netkit::kReliableOrdered, 0,
                                                 client.GetHostAddress(), false, true, netkit::GetTimeMs()));
    }
    // Clones of the prefab heard by their own scripts (the ship's root script only).
    static size_t ShipSpawns()
    {
        size_t count = 0;
        // A full spawn adds two entries, "Ship(Clone)" and "Turret"; counting only the first gives
        // one per clone.
        for (const Heard& heard : Spawns())
            count += heard.object == "Ship(Clone)" ? 1 : 0;
        return count;
    }

    // In the order of creation, which TearDown walks backwards.
    std::vector<NetworkManager*> m_Managers;
    Object* m_Previous = nullptr;
};

TEST_F(NetworkInstantiateTest, ViewsTakeTheReceivedIDsDepthFirstAndAMismatchIsLogged)
{
    struct Case
    {
        std::vector<NetworkViewID> sent;
        std::vector<NetworkViewID> expected;
        bool mismatch;
    };
    // What the turret's view holds in the prefab, and so what its clone still holds when the IDs
    // run out.
    const NetworkViewID prefabTurret{0, 903, NetworkViewID::kScene};
    const std::vector<Case> cases = {
        {{Allocated(11), Allocated(12), Allocated(13)}, {Allocated(11), Allocated(12), Allocated(13)}, false},
        // The turret's view keeps the ID it had in the prefab.
        {{Allocated(21), Allocated(22)}, {Allocated(21), Allocated(22), prefabTurret}, true},
        {{Allocated(31), Allocated(32), Allocated(33), Allocated(34)},
         {Allocated(31), Allocated(32), Allocated(33)},
         true},
    };
    NetworkManager& manager = MakeManager();
    MakePrefab(manager);
    // One prefab serves all three rounds, since IDs are written to the clones and the prefab keeps
    // its own.
    for (const Case& c : cases)
    {
        // A new capture each round, so a mismatch logged for one case cannot count for the next.
        LogCapture log;
        NetworkBitStream arguments = InstantiateArguments(0, kShipGUID, 255, c.sent);
        GameObject* clone = Spawn(manager, arguments);
        ASSERT_NE(nullptr, clone);
        EXPECT_STREQ("Ship(Clone)", clone->GetName());
        EXPECT_EQ(c.expected, ViewIDs(*clone->QueryTransform())) << c.sent.size() << " IDs";
        // Three IDs leave the counter at 0 and log nothing; two leave -1 and four leave 1, which
        // log the same text.
        EXPECT_EQ(c.mismatch, HeardText(log, kMismatch)) << c.sent.size() << " IDs";
    }
}

TEST_F(NetworkInstantiateTest, ScriptsHearTheSpawnInWalkOrderWithTheTimeStampInSeconds)
{
    NetworkManager& manager = MakeManager();
    MakePrefab(manager);
    NetworkBitStream arguments = InstantiateArguments(0, kShipGUID, 255, {Allocated(1), Allocated(2), Allocated(3)});
    // 2500 milliseconds, checked below as 2.5 seconds.
    ASSERT_NE(nullptr, Spawn(manager, arguments, 2500));
    ASSERT_EQ(2u, Spawns().size());
    EXPECT_EQ("Ship(Clone)", Spawns()[0].object);
    // Only the root's name gets the "(Clone)" suffix, and the parent's script hears before the
    // child's.
    EXPECT_EQ("Turret", Spawns()[1].object);
    EXPECT_DOUBLE_EQ(2.5, Spawns()[0].timestamp);
}

// The root's script destroys the clone while the walk has its child yet to visit.
TEST_F(NetworkInstantiateTest, AScriptDestroyingTheCloneEndsTheWalkAndTheSpawnAnswersNull)
{
    NetworkManager& manager = MakeManager();
    MakePrefab(manager);
    DestroyOnSpawn() = true;
    NetworkBitStream arguments = InstantiateArguments(0, kShipGUID, 255, {Allocated(1), Allocated(2), Allocated(3)});
    // The root's script has run and the clone is gone, so the registry check stops the walk before
    // the turret. The last lookup in SpawnFromMessage then turns the result into null.
    EXPECT_EQ(nullptr, manager.SpawnFromMessage(arguments, netkit::kUnassignedSystemAddress, 0));
    ASSERT_EQ(1u, Spawns().size());
    EXPECT_EQ("Ship(Clone)", Spawns()[0].object);
}

TEST_F(NetworkInstantiateTest, AScriptWithoutAnInstanceIsReportedAndTheOthersStillHear)
{
    NetworkManager& manager = MakeManager();
    GameObject& prefab = MakePrefab(manager);
    EngineString error;
    // Added after the ship's working script, so the walk meets it between that script and the
    // turret's. The count of 2 at the end shows that neither was lost.
    ASSERT_NE(nullptr, AddComponentInternal(prefab, 114, &error)) << error.c_str(); // no script class
    LogCapture log;
    NetworkBitStream arguments = InstantiateArguments(0, kShipGUID, 255, {Allocated(1), Allocated(2), Allocated(3)});
    ASSERT_NE(nullptr, Spawn(manager, arguments));
    EXPECT_TRUE(HeardText(log, "Network instantiated object, Ship(Clone), has a missing script component attached"));
    EXPECT_EQ(2u, Spawns().size());
}

// Every refusal leaves the scene as it was: nothing cloned, nothing heard.
TEST_F(NetworkInstantiateTest, AMessageThatCannotBeServedClonesNothing)
{
    NetworkManager& manager = MakeManager();
    GameObject& prefab = MakePrefab(manager);
    const GUID gone{{9u, 9u, 9u, 9u}};
    // The GUID is found but its ID leads to no object, so the message passes the map lookup and
    // fails at the next step.
    manager.GetAssetToPrefab()[gone] = 0x7ffffff0; // names no object
    // The ship has 4 components, so this index is one past the last, the smallest value out of
    // bounds.
    const uint8_t componentCount = static_cast<uint8_t>(prefab.GetComponentCount());

    NetworkBitStream whole = InstantiateArguments(0, kShipGUID, 255, {Allocated(1), Allocated(2), Allocated(3)});
    // Losing the last 9 bits leaves the third view ID incomplete while the count still says 3.
    NetworkBitStream cut(whole.GetData(), whole.GetNumberOfBitsUsed() - 9);

    struct Case
    {
        const char* what;
        NetworkBitStream arguments;
        const char* text;
    };
    std::vector<Case> cases;
    // An empty ID list is a valid message with count 0, so these cases get past reading and reach
    // the check they are meant for.
    cases.push_back({"unknown GUID", InstantiateArguments(0, GUID{{1u, 2u, 3u, 4u}}, 255, {}),
                     "Network.Instantiate on the receiving client failed because the asset couldn't be found in "
                     "the project"});
    cases.push_back({"GUID of no object", InstantiateArguments(0, gone, 255, {}),
                     "Network.Instantiate sent component but found asset is not a prefab."});
    cases.push_back({"index at the count", InstantiateArguments(0, kShipGUID, componentCount, {}),
                     "Network.Instantiate component index is out of bounds."});
    // The real ID is still in the payload, so it is the sign of the count that gets this refused.
    cases.push_back({"negative count", InstantiateArguments(0, kShipGUID, 255, {Allocated(1)}, -1), "could not read"});
    // 0x7fffffff IDs of at least 16 bits would need 34359738352 bits. The count is refused before
    // an array of that size is requested.
    cases.push_back({"count beyond the payload",
                     InstantiateArguments(0, kShipGUID, 255, {Allocated(1), Allocated(2)}, 0x7fffffff),
                     "could not read"});
    // Count and payload differ by just one ID, the closest miss among these cases.
    cases.push_back({"one ID more than sent", InstantiateArguments(0, kShipGUID, 255, {Allocated(1), Allocated(2)}, 3),
                     "could not read"});
    cases.push_back({"cut view IDs", std::move(cut), "could not read"});
    cases.push_back({"empty", NetworkBitStream(), "could not read"});
    for (Case& c : cases)
    {
        LogCapture log;
        EXPECT_EQ(nullptr, Spawn(manager, c.arguments)) << c.what;
        EXPECT_TRUE(HeardText(log, c.text)) << c.what;
    }
    // One check after the loop covers all the cases, since nothing clears the list between them.
    EXPECT_TRUE(Spawns().empty());
}

TEST_F(NetworkInstantiateTest, AComponentIndexClonesThatComponentsObject)
{
    NetworkManager& manager = MakeManager();
    GameObject& prefab = MakePrefab(manager);
    // Component 2 is the ship's script.
    ASSERT_TRUE(prefab.GetComponentAtIndex(2).IsDerivedFrom(&TypeOf::NovaBehaviour));
    // The payload still carries three IDs, because naming a component clones its object with all
    // the views.
    NetworkBitStream arguments = InstantiateArguments(0, kShipGUID, 2, {Allocated(1), Allocated(2), Allocated(3)});
    // Called directly, as the fixture's Spawn expects a game object and this returns the cloned
    // script.
    Object* clone = manager.SpawnFromMessage(arguments, netkit::kUnassignedSystemAddress, 0);
    ASSERT_NE(nullptr, clone);
    ASSERT_TRUE(clone->IsDerivedFrom(&TypeOf::NovaBehaviour));
    GameObject& cloneObject = static_cast<Vanto::Component*>(clone)->GetGameObject();
    // Spawn was bypassed, so the clone has to be handed over for cleanup here.
    Track(cloneObject);
    EXPECT_NE(&prefab, &cloneObject);
    // The third ID sits on the turret's view, which shows that the child was cloned along with the
    // named component's object.
    EXPECT_EQ(Allocated(3), ViewIDs(*cloneObject.QueryTransform()).at(2));
}

// A client's instantiate reaches the server, which spawns, buffers and replays it to a player joining later;
// a group the server does not accept from that client spawns nothing.
TEST_F(NetworkInstantiateTest, TheServerSpawnsBuffersAndReplaysToALaterPlayer)
{
    NetworkManager& server = StartServer();
    // Joins before the prefab exists, so its copied map has no entry for the ship. The later
    // client joins after it and gets one.
    NetworkManager& first = Join(server);
    MakePrefab(server);
    SendToServer(first, "__RPCNetworkInstantiate",
                 InstantiateArguments(0, kShipGUID, 255, {Allocated(1), Allocated(2), Allocated(3)}));
    // The first of the two spawns is the server's own; the sender does not get its call back.
    ASSERT_TRUE(PumpUntil([&] { return ShipSpawns() == 1; }));
    ASSERT_EQ(1u, server.GetCallBuffer().size());
    EXPECT_EQ("__RPCNetworkInstantiate", server.GetCallBuffer()[0].name);

    NetworkManager& later = Join(server);
    // The second spawn comes from the buffered call that the server replays to the new player.
    EXPECT_TRUE(PumpUntil([&] { return ShipSpawns() == 2; }));
    // A client spawns from the replayed call but neither keeps nor passes it on.
    EXPECT_TRUE(later.GetCallBuffer().empty());

    LogCapture log;
    Use(server);
    // The refusal is logged as information rather than as an error, so the level is raised to have
    // it appear.
    server.SetDebugLevel(1);
    // Opens every group but 5 for the first client, the player at index 0: the mask is 0xffffffdf.
    server.PlayerEntryOf(server.GetPlayers().at(0).address)->receivingGroups = ~(1u << 5);
    // The group is tested before anything else is read, so an empty ID list does for this message.
    SendToServer(first, "__RPCNetworkInstantiate", InstantiateArguments(5, kShipGUID, 255, {}));
    EXPECT_TRUE(PumpUntil(
        [&] {
            return HeardText(log, "Network.Instantiate was ignored since the group of the network view is disabled.");
        }));
    // Still just the earlier call: a refused one returns before it is routed, so it is not
    // buffered either.
    EXPECT_EQ(1u, server.GetCallBuffer().size());
    // The first client never spawned its own call back, and the refused call spawned nowhere.
    EXPECT_EQ(2u, ShipSpawns());
    // Every clone made in this shared world goes with the test.
    for (NetworkView* view : std::vector<NetworkView*>(server.GetEveryView()))
        Track(view->GetGameObject());
}

// A destroy for a view nobody has is logged on the server, which still passes it on with group 0; a client
// logs it the same and passes nothing on.
TEST_F(NetworkInstantiateTest, ADestroyForAMissingViewIsLoggedAndStillRelayedByTheServer)
{
    NetworkManager& server = StartServer();
    NetworkManager& sender = Join(server);
    NetworkManager& other = Join(server);
    (void)other;
    LogCapture log;
    // Holds just a packed view ID, which is the whole payload of a destroy call.
    NetworkBitStream arguments;
    {
        StatePacker packer(arguments, false);
        NetworkViewID missing = Allocated(4242);
        packer.SerializeViewID(missing);
    }
    SendToServer(sender, "__RPCNetworkDestroy", arguments);
    // The ID appears as Describe prints it, so this text depends on that format too.
    const std::string text =
        "Couldn't perform remote Network.Destroy because the network view 'AllocatedID: 4242' could not be located.";
    // Once on the server, once on the other client it was passed to.
    auto times = [&]
    {
        // Counts matching messages over all managers, since they write to the same log.
        size_t count = 0;
        for (const auto& message : log.Messages())
            count += std::string(message.text).find(text) != std::string::npos ? 1 : 0;
        return count;
    };
    // The first match comes from the server, the second from the other client after the relay. The
    // sender is left out, so it adds none.
    EXPECT_TRUE(PumpUntil([&] { return times() == 2; }));
}

TEST_F(NetworkInstantiateTest, ADestroyForAKnownViewStopsItsObject)
{
    NetworkManager& server = StartServer();
    NetworkManager& client = Join(server);
    Use(server);
    NovaBehaviour& script = Make(Spawned::StaticClass(), false, "Target");
    NetworkView& view = AddView(script.GetGameObject(), 0);
    // AddView gives a scene ID, while the message names an allocated one, so it is replaced before
    // the lookup.
    view.SetViewID(Allocated(77));
    script.GetGameObject().Activate();
    // Confirms that the server can find the view before the message is sent; otherwise the call
    // would take the missing-view path.
    ASSERT_EQ(&view, server.LookupView(Allocated(77)));
    NetworkBitStream arguments;
    {
        StatePacker packer(arguments, false);
        NetworkViewID id = Allocated(77);
        packer.SerializeViewID(id);
    }
    SendToServer(client, "__RPCNetworkDestroy", arguments);
    // Destroyed at the end of the frame; its behaviours stop at once.
    EXPECT_TRUE(PumpUntil([&] { return !script.GetEnabled(); }));
}
} // namespace networkinstantiatetests
