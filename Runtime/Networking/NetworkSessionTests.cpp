/*
 * Runs whole server and client sessions in one process and checks what the managers, views, call
 * buffers, logs and script messages show. The fixture makes managers and game objects, joins
 * clients to a server and takes everything down again; PumpUntil drives the frames, as packets are
 * handled only when a manager is polled. Message callbacks and remote calls are plain functions,
 * so they write to file-level lists that SetUp clears. The manager table's slot decides which
 * manager a callback, a new view or a destroyed object belongs to, so it must be set before each
 * such step.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <dirent.h>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "Runtime/Input/InputManager.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Networking/NetworkMessages.h"
#include "Runtime/Networking/NetworkView.h"
#include "Runtime/Networking/StatePacker.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/Transform.h"
#include "Shims/NetKit/Peer.h"
#include "Shims/NetKit/RemoteCalls.h"
#include "Testing/LogCapture.h"

// Whole sessions of the legacy networking: a server and clients, each its own manager, over loopback peers of
// the kit in one process. Whichever manager is being pumped is put into the manager table's slot, as the
// engine's network handlers find their manager there.
namespace
{
// One script message as the listener heard it. Server and clients share the one listener, so the
// manager found in the slot at that moment is what tells their messages apart.
struct Heard
{
    std::string message;
    int32_t value = 0;
    const NetworkManager* manager = nullptr;
};
// Kept in the order of arrival, so back() is the latest message of any manager.
std::vector<Heard> s_Heard;

void Record(const char* name, const MessageData& data)
{
    // Data is read as an int whenever a type is present, so a callback may use this only if it is
    // registered with TypeOf::Int or with no type. Without a type the value is 0.
    s_Heard.push_back({name, data.type != nullptr ? data.GetData<int32_t>() : 0, GetNetworkManagerPtr()});
}

// What a test's script does when it hears of a new player.
std::function<void()> s_OnPlayerConnectedHook;
void OnPlayerConnected(Object*, int, const MessageData& data)
{
    // Recording comes first, so the message counts even if the hook destroys objects.
    Record("OnPlayerConnected", data);
    if (s_OnPlayerConnectedHook)
        s_OnPlayerConnectedHook();
}
void OnConnectedToServer(Object*, int, const MessageData& data)
{
    Record("OnConnectedToServer", data);
}
void OnPlayerDisconnected(Object*, int, const MessageData& data)
{
    Record("OnPlayerDisconnected", data);
}
void OnFailedToConnect(Object*, int, const MessageData& data)
{
    Record("OnFailedToConnect", data);
}
void OnDisconnectedFromServer(Object*, int, const MessageData& data)
{
    Record("OnDisconnectedFromServer", data);
}

// Calls named "Echo" that reached a peer, with their first argument byte.
struct EchoCall
{
    // Only compared with a manager's peer in EchoesAt, never followed.
    const netkit::Peer* recipient;
    uint8_t argument;
};
std::vector<EchoCall> s_Echoes;

void OnEcho(const netkit::RemoteCallParameters* parameters)
{
    // The bit count is checked before the input is read: a call with fewer than 8 bits is recorded
    // with argument 0.
    s_Echoes.push_back(
        {parameters->recipient, parameters->numberOfBitsOfData >= 8 ? parameters->input[0] : uint8_t{0}});
}

// Runs inside the receiving manager's own frame, while that manager is in the slot, so dispatch
// stops with packets still waiting.
void OnStopDispatch(const netkit::RemoteCallParameters*)
{
    GetNetworkManagerPtr()->SetDispatchEnabled(false);
}
// Ends the session from within the frame that is handling the call, so the code that dispatched it
// continues with a manager that has no role.
void OnCloseConnections(const netkit::RemoteCallParameters*)
{
    GetNetworkManagerPtr()->CloseConnections(0, true);
}

// Counts the open sockets of this process through Linux's /proc, where a socket's link target
// starts with "socket:". The descriptor that opendir itself uses points to a folder and is not
// counted. Returns -1 if the folder cannot be opened.
int CountSockets()
{
    int count = 0;
    DIR* folder = opendir("/proc/self/fd");
    if (folder == nullptr)
        return -1;
    while (dirent* entry = readdir(folder))
    {
        char target[256] = {};
        const std::string path = std::string("/proc/self/fd/") + entry->d_name;
        // readlink adds no terminator, so the text is built from the returned length. Entries that
        // are not links, such as "." and "..", give -1 and are passed over.
        const ssize_t length = readlink(path.c_str(), target, sizeof(target) - 1);
        if (length > 0 && std::string(target, static_cast<size_t>(length)).rfind("socket:", 0) == 0)
            ++count;
    }
    closedir(folder);
    return count;
}

class NetworkSessionTest : public testing::Test
{
protected:
    void SetUp() override
    {
        EnsureGameObjectClassesInitialized();
        m_Previous = GetManagerByIndex(ManagerContext::kNetworkManager);
        MessageHandler& handler = GetMessageHandler();
        // The handler is shared by the whole process, so it is emptied and set up again before the
        // callbacks are registered; ResolveCallbacks must come after the last registration.
        handler.Cleanup();
        handler.Initialize(GetTypeRegistry(), &TypeOf::Object);
        handler.RegisterMessageCallback(&TypeOf::Projector, kOnPlayerConnected, &OnPlayerConnected, &TypeOf::Int);
        handler.RegisterMessageCallback(&TypeOf::Projector, kOnConnectedToServer, &OnConnectedToServer, nullptr);
        handler.RegisterMessageCallback(&TypeOf::Projector, kOnPlayerDisconnected, &OnPlayerDisconnected, &TypeOf::Int);
        handler.RegisterMessageCallback(&TypeOf::Projector, kOnDisconnectedFromServer, &OnDisconnectedFromServer,
                                        &TypeOf::Int);
        handler.RegisterMessageCallback(&TypeOf::Projector, kOnFailedToConnect, &OnFailedToConnect, &TypeOf::Int);
        handler.ResolveCallbacks();
        // The callbacks hang on the Projector type, and this is the one object here that has such
        // a component. It is made before any test manager exists, so its recorded owner is
        // whatever was in the slot before.
        GameObject& listener = MakeObject("Listener", {"Transform", "Projector"});
        listener.UpdateSupportedMessages();
        s_Heard.clear();
        s_Echoes.clear();
        // Cleared for each test, as a hook left behind would run with captures from a test that is
        // over.
        s_OnPlayerConnectedHook = nullptr;
    }

    void TearDown() override
    {
        // Game objects go first, newest to oldest, each with the manager it was made under in the
        // slot. Testing before the decrement runs i from size - 1 down to 0 and skips an empty
        // list without wrapping round.
        for (size_t i = m_GameObjects.size(); i-- > 0;)
        {
            SetManagerByIndex(ManagerContext::kNetworkManager, m_GameObjectOwners[i]);
            // A test or its hook may have destroyed the object already, and then the stored
            // pointer must not be used. The ID can still be looked up.
            if (FindObjectInRegistry(m_GameObjectIDs[i]) != nullptr)
                DestroyGameObjectHierarchy(*m_GameObjects[i]);
        }
        // By now no game object made by the fixture is left, so no view outlives the manager it
        // joined.
        for (NetworkManager* manager : m_Managers)
        {
            Use(*manager);
            DestroyAndFreeObject(manager);
        }
        SetManagerByIndex(ManagerContext::kNetworkManager, m_Previous);
        ResetMessageHandlerForTests();
    }

    // Leaves the new manager in the slot, so objects made next belong to it. TearDown frees it; a
    // test must not.
    NetworkManager& MakeManager()
    {
        auto* manager =
            static_cast<NetworkManager*>(Object::Produce(&TypeOf::NetworkManager, 0, kMemTest, kCreateObjectDefault));
        manager->Reset();
        m_Managers.push_back(manager);
        Use(*manager);
        return *manager;
    }

    static void Use(NetworkManager& manager) { SetManagerByIndex(ManagerContext::kNetworkManager, &manager); }

    // A game object made while the current manager is in the slot, so that its views join that manager.
    GameObject& MakeObject(const char* name, std::initializer_list<const char*> components)
    {
        GameObject& gameObject = CreateGameObject(name, components);
        m_GameObjects.push_back(&gameObject);
        m_GameObjectIDs.push_back(gameObject.GetInstanceID());
        // Remembered so that TearDown can put the same manager back in the slot when it destroys
        // the object.
        m_GameObjectOwners.push_back(GetNetworkManagerPtr());
        return gameObject;
    }

    // A view observing the transform of its own game object, made in `manager`.
    NetworkView& MakeView(NetworkManager& manager, const NetworkViewID& viewID)
    {
        Use(manager);
        GameObject& gameObject = MakeObject("Viewed", {"Transform", "NetworkView"});
        auto& view = *static_cast<NetworkView*>(gameObject.QueryComponentByType(&TypeOf::NetworkView));
        // Reset comes before the ID is set, so that it cannot undo it.
        view.Reset();
        view.SetViewID(viewID);
        return view;
    }

    // Runs the frames of every manager until the condition holds. The limit only ends a broken test.
    bool PumpUntil(std::initializer_list<NetworkManager*> managers, const std::function<bool()>& done)
    {
        // The condition is checked before each round, so one that already holds runs no frame at
        // all. Afterwards the slot holds the last manager pumped, which is why tests call Use
        // again before acting for another one.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done())
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            for (NetworkManager* manager : managers)
            {
                Use(*manager);
                manager->PollAndSync();
            }
            // Gives the loopback packets a moment to arrive between rounds instead of spinning.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    NetworkManager& StartServer()
    {
        NetworkManager& server = MakeManager();
        // Port 0 lets the system pick a free port, so several servers can run in one test. Join
        // reads the real port from the peer.
        EXPECT_EQ(0, server.InitializeServer(8, 0, "127.0.0.1"));
        return server;
    }

    // A client that has joined `server`, its "Echo" handler registered; `prepare` runs before it connects.
    NetworkManager& Join(NetworkManager& server, const std::function<void(NetworkManager&)>& prepare = {})
    {
        // Taken before connecting, so that the wait below also works for a server that already has
        // players.
        const size_t playersBefore = server.GetPlayers().size();
        NetworkManager& client = MakeManager();
        if (prepare)
            prepare(client);
        EXPECT_EQ(0, client.Connect("127.0.0.1", server.GetPeer()->GetInternalId().port, ""));
        // Has to follow Connect: a manager that has not started a network has no peer to register
        // with.
        client.GetPeer()->RegisterRemoteCall("Echo", &OnEcho);
        // Waits for both ends, as the client can take its role in a different frame from the one
        // where the server lists the player. Other clients are not pumped meanwhile.
        EXPECT_TRUE(PumpUntil({&server, &client},
                              [&] { return client.IsClient() && server.GetPlayers().size() == playersBefore + 1; }));
        return client;
    }

    static size_t HeardCount(const std::string& message, const NetworkManager& manager)
    {
        size_t count = 0;
        // Each comparison adds 1 or 0.
        for (const Heard& heard : s_Heard)
            count += heard.message == message && heard.manager == &manager;
        return count;
    }

    static size_t EchoesAt(const NetworkManager& manager)
    {
        size_t count = 0;
        for (const EchoCall& echo : s_Echoes)
            count += echo.recipient == manager.GetPeer();
        return count;
    }

    // Freed only in TearDown, so the references handed out stay valid for the whole test, even
    // after a session is closed.
    std::vector<NetworkManager*> m_Managers;
    // This list and the two after it run in parallel: entry i of each describes the same object,
    // so they must grow together.
    std::vector<GameObject*> m_GameObjects;
    std::vector<int32_t> m_GameObjectIDs;
    std::vector<NetworkManager*> m_GameObjectOwners;
    // What was in the slot before the test, put back once the test's own managers are gone.
    Object* m_Previous = nullptr;
};

TEST_F(NetworkSessionTest, AManagerThatNeverStartsANetworkOpensNoSocket)
{
    // Counted before the manager is made, so a socket opened by making it would show as well.
    const int socketsBefore = CountSockets();
    NetworkManager& manager = MakeManager();
    for (int frame = 0; frame < 5; ++frame)
        manager.FrameUpdate();
    manager.ShutdownOnQuit();
    manager.CloseConnections(0, true);
    EXPECT_EQ(nullptr, manager.GetPeer());
    EXPECT_EQ(socketsBefore, CountSockets());
    // -1 means that no synchronisation pass has run yet.
    EXPECT_EQ(-1.0f, manager.GetLastSyncTime());
    EXPECT_EQ(0u, HeardCount("OnDisconnectedFromServer", manager));
}

TEST_F(NetworkSessionTest, ThePacketIdentifierIsBehindAWholeTimeStampOnly)
{
    struct Case
    {
        std::vector<uint8_t> bytes;
        int identifier;
    };
    // A leading 27 is followed by 8 bytes of time, which puts the real identifier at index 9 and
    // needs at least 10 bytes. Anything shorter yields the first byte itself, and an empty packet
    // yields -1.
    const Case cases[] = {
        {{131}, 131},
        {{27, 0, 0, 0, 0, 0, 0, 0, 0, 127}, 127},
        {{27, 0, 0, 0, 0, 0, 0, 0, 0}, 27}, // nine bytes: too short for the time stamp and an identifier
        {{27, 1, 2}, 27},
        {{}, -1},
    };
    for (const Case& each : cases)
    {
        // The packet only points at these bytes, so the vector has to live until the check is
        // done.
        std::vector<uint8_t> bytes = each.bytes;
        netkit::Packet packet;
        packet.data = bytes.data();
        packet.length = static_cast<uint32_t>(bytes.size());
        EXPECT_EQ(each.identifier, NetworkManager::PacketIdentifier(packet)) << bytes.size();
    }
}

TEST_F(NetworkSessionTest, AClientJoinsWithItsPlayerIndexAndViewIDBatches)
{
    NetworkManager& server = StartServer();
    EXPECT_TRUE(server.IsServer());
    NetworkManager& client = Join(server);

    // The server is player 0, so the first client to join becomes 1.
    EXPECT_EQ(1, client.OwnPlayerIndex());
    EXPECT_EQ(~0u, client.GetSendGroupMask());
    ASSERT_EQ(1u, client.GetPlayers().size());
    EXPECT_EQ(0, client.GetPlayers()[0].playerIndex);
    EXPECT_EQ(client.GetHostAddress(), client.GetPlayers()[0].address);
    // 100 IDs in batches of 50: two batches, both the client's.
    EXPECT_EQ((std::vector<uint32_t>{0, 1}), client.GetBatchPool().GetReceivedBatches());
    // One entry for each batch, holding the player index of its owner.
    EXPECT_EQ((std::vector<int32_t>{1, 1}), server.GetBatchPool().GetBatchOwners());
    EXPECT_EQ(1, client.ViewIDOwner({0, 99, 0}));
    // 100 / 50 is batch 2, which nobody holds yet, so the owner falls back to player 0, the
    // server. ID 99 is the last one in batch 1.
    EXPECT_EQ(0, client.ViewIDOwner({0, 100, 0}));
    EXPECT_EQ(0, client.ViewIDOwner({0, 7, 1})); // a scene view belongs to the server

    ASSERT_EQ(1u, server.GetPlayers().size());
    EXPECT_EQ(1, server.GetPlayers()[0].playerIndex);
    EXPECT_EQ(0, server.GetPlayers()[0].slot);
    EXPECT_EQ("127.0.0.1", server.PlayerAddressText(1));
    EXPECT_EQ(client.GetPeer()->GetInternalId().port, server.PlayerPort(1));
    EXPECT_EQ(client.OwnGuidText(), server.PlayerGuidText(1));
    // No such player; -2 without a proxy is a player like any other.
    for (const int32_t missing : {-2, 2})
    {
        EXPECT_EQ("", server.PlayerAddressText(missing));
        EXPECT_EQ(0, server.PlayerPort(missing));
        EXPECT_EQ("0", server.PlayerGuidText(missing));
    }
    EXPECT_EQ(1u, HeardCount("OnPlayerConnected", server));
    EXPECT_EQ(1u, HeardCount("OnConnectedToServer", client));

    // The batches cover at least the initial count: 101 IDs need three.
    server.SetInitialViewIDCount(101);
    NetworkManager& second = Join(server);
    // 101 / 50 rounded up makes three batches, and numbering goes on after the 0 and 1 that the
    // first client holds.
    EXPECT_EQ((std::vector<uint32_t>{2, 3, 4}), second.GetBatchPool().GetReceivedBatches());
    EXPECT_EQ(2, second.OwnPlayerIndex());

    LogCapture log;
    // The message below is expected only with the debug level raised.
    server.SetDebugLevel(1);
    EXPECT_FALSE(server.PlayerSendsGroup(netkit::kUnassignedSystemAddress, 0));
    EXPECT_TRUE(log.Contains("NetworkPlayer instance not found for address UNASSIGNED_SYSTEM_ADDRESS, probably not "
                             "connected"));
}

TEST_F(NetworkSessionTest, ClosingTellsTheScriptsOnceAndTheOtherSideLosesItsPeer)
{
    NetworkManager& server = StartServer();
    NetworkManager& client = Join(server);
    // Join pumped the client last, so the server has to be put back in the slot for its message to
    // be recorded under its name.
    Use(server);
    server.CloseConnections(200, true);
    EXPECT_EQ(1u, HeardCount("OnDisconnectedFromServer", server));
    // The client has not been pumped since the close, so the latest message heard is still the
    // server's own.
    EXPECT_EQ(19, s_Heard.back().value);
    EXPECT_EQ(kRoleNone, server.GetRole());
    EXPECT_TRUE(server.GetPlayers().empty());
    EXPECT_EQ(-1, server.OwnPlayerIndex());
    server.CloseConnections(0, true); // no role any more: nothing to tell
    EXPECT_EQ(1u, HeardCount("OnDisconnectedFromServer", server));

    LogCapture log;
    // The client is pumped alone: the notice was already sent by the close, and the server needs
    // no further frame.
    EXPECT_TRUE(PumpUntil({&client}, [&] { return !client.IsClient(); }));
    EXPECT_EQ(1u, HeardCount("OnDisconnectedFromServer", client));
    const std::string lost = "The server has disconnected from the client. Most likely the server has shut down.";
    bool warned = false;
    // Text and warning flag must belong to the same message, which a search for the text alone
    // would not show.
    for (const LogCapture::Message& message : log.Messages())
        warned |= message.text == lost && (message.mode & kLogModeWarning) != 0;
    EXPECT_TRUE(warned);
    EXPECT_TRUE(client.GetPlayers().empty());
}

TEST_F(NetworkSessionTest, AServerNoticesAClientLeavingAndReusesItsSlot)
{
    NetworkManager& server = StartServer();
    NetworkManager& first = Join(server);
    NetworkManager& second = Join(server);
    EXPECT_EQ(1, server.GetPlayers()[1].slot);
    Use(first);
    first.CloseConnections(200, true);
    // The leaving client gets no more frames, so the server must learn of it from what
    // CloseConnections sent by itself.
    EXPECT_TRUE(PumpUntil({&server, &second}, [&] { return server.GetPlayers().size() == 1; }));
    EXPECT_EQ(1u, HeardCount("OnPlayerDisconnected", server));
    EXPECT_EQ(2, server.GetPlayers()[0].playerIndex);

    // Player indices only grow; the freed slot is taken again.
    NetworkManager& third = Join(server);
    EXPECT_EQ(3, third.OwnPlayerIndex());
    // The new player is appended to the list, so entry 1 is the third client, now in slot 0 while
    // its index is 3.
    EXPECT_EQ(0, server.GetPlayers()[1].slot);
}

TEST_F(NetworkSessionTest, SynchronisationPassesKeepTheSendRateAndNeedAPlayer)
{
    NetworkManager& server = StartServer();
    server.SetSendRate(15.0f);
    for (int frame = 0; frame < 3; ++frame)
        server.PollAndSync();
    EXPECT_EQ(-1.0f, server.GetLastSyncTime()); // nobody to send to

    NetworkManager& client = Join(server);
    std::vector<float> passes;
    // Each new pass time is noted while the frames run. The first entry may still be -1 from
    // before any pass, or a pass made while joining.
    EXPECT_TRUE(PumpUntil({&server, &client},
                          [&]
                          {
                              if (passes.empty() || passes.back() != server.GetLastSyncTime())
                                  passes.push_back(server.GetLastSyncTime());
                              return passes.size() >= 5;
                          }));
    // Starts at 2 because the difference between the first two entries may involve that -1. At 15
    // passes a second the gap must exceed 0.0667 - 0.0001, about 0.0666 seconds; the slack absorbs
    // float rounding.
    for (size_t i = 2; i < passes.size(); ++i)
        EXPECT_GT(passes[i] - passes[i - 1], 1.0f / 15.0f - 1e-4f) << i;
}

TEST_F(NetworkSessionTest, ClearingDispatchInAHandlerLeavesTheRestForALaterFrame)
{
    NetworkManager& server = StartServer();
    server.GetPeer()->RegisterRemoteCall("StopDispatch", &OnStopDispatch);
    NetworkManager& client = Join(server);
    const uint8_t first[] = {200};
    const uint8_t second[] = {201};
    Use(client);
    // The call and both bytes go out with the same priority, reliability and ordering channel, so
    // the call arrives first and clears dispatch before 200 and 201 are handled.
    ASSERT_TRUE(client.GetPeer()->RemoteCall("StopDispatch", nullptr, 0, netkit::kPriorityHigh,
                                             netkit::kReliableOrdered, 0, client.GetHostAddress(), false, false, 0));
    for (const uint8_t* bytes : {first, second})
        ASSERT_TRUE(client.GetPeer()->Send(bytes, 1, netkit::kPriorityHigh, netkit::kReliableOrdered, 0,
                                           client.GetHostAddress(), false));

    LogCapture log;
    EXPECT_TRUE(PumpUntil({&server, &client}, [&] { return !server.GetDispatchEnabled(); }));
    Use(server);
    // Frames with dispatch off must leave the waiting packets alone, neither handling nor dropping
    // them.
    for (int frame = 0; frame < 5; ++frame)
        server.PollAndSync();
    EXPECT_FALSE(log.Contains("Unhandled message 200 from " + client.GetPeer()->GetInternalId().ToString()));

    server.SetDispatchEnabled(true);
    EXPECT_TRUE(PumpUntil(
        {&server, &client}, [&]
        { return log.CountOf("Unhandled message 201 from " + client.GetPeer()->GetInternalId().ToString()) == 1; }));
    const std::vector<LogCapture::Message> messages = log.Messages();
    // The list's size stands for "not found". If 200 were missing, at200 would be the size and the
    // comparison below would fail.
    size_t at200 = messages.size(), at201 = messages.size();
    for (size_t i = 0; i < messages.size(); ++i)
    {
        if (messages[i].text.rfind("Unhandled message 200", 0) == 0)
            at200 = i;
        if (messages[i].text.rfind("Unhandled message 201", 0) == 0)
            at201 = i;
    }
    EXPECT_LT(at200, at201);
}

// Both views exist before another frame runs, so the first state sent already finds its
// counterpart on the client.
TEST_F(NetworkSessionTest, AJoiningPlayerGetsTheInitialStateThenUpdatesOfAMovingTransform)
{
    NetworkManager& server = StartServer();
    NetworkManager& client = Join(server);
    const NetworkViewID sceneID{0, 1, NetworkViewID::kScene};
    NetworkView& sent = MakeView(server, sceneID);
    NetworkView& received = MakeView(client, sceneID);
    EXPECT_EQ(server.GetPeer()->GetInternalId(), sent.GetOwnerAddress());
    // The client's copy of a scene view carries no owner address; only the server, which owns it,
    // shows its own.
    EXPECT_EQ(0u, received.GetOwnerAddress().binaryAddress);
    Transform& source = *sent.GetGameObject().QueryTransform();
    Transform& target = *received.GetGameObject().QueryTransform();
    source.SetLocalTRS({1, 2, 3}, Quaternionf(), {1, 1, 1});

    LogCapture log;
    server.SetDebugLevel(2);
    EXPECT_TRUE(PumpUntil({&server, &client}, [&] { return received.HasReceivedInitialState(); }));
    EXPECT_EQ(1u, log.CountOf("Sending generic initial state update, broadcast on, view ID 'SceneID: 1 Level "
                              "Prefix: 0'\n"));
    // The transform has not moved since its initial state, so no update may have been sent yet.
    EXPECT_EQ(0u, log.CountOf("Sending generic state update, broadcast on, view ID 'SceneID: 1 Level Prefix: 0'\n"));
    EXPECT_EQ(Vector3f(1, 2, 3), target.GetLocalPosition());

    source.SetLocalTRS({4, 5, 6}, Quaternionf(), {2, 2, 2});
    EXPECT_TRUE(PumpUntil({&server, &client}, [&] { return target.GetLocalPosition() == Vector3f(4, 5, 6); }));
    EXPECT_EQ(Vector3f(2, 2, 2), target.GetLocalScale());
    EXPECT_EQ(1u, log.CountOf("Sending generic initial state update, broadcast on, view ID 'SceneID: 1 Level "
                              "Prefix: 0'\n"));
    // At least one rather than exactly one, as the number of updates depends on how the passes
    // fall in time.
    EXPECT_GE(log.CountOf("Sending generic state update, broadcast on, view ID 'SceneID: 1 Level Prefix: 0'\n"), 1u);
}

TEST_F(NetworkSessionTest, AClientRejectsStateForItsOwnViewAndFromAnyoneButTheServer)
{
    NetworkManager& server = StartServer();
    NetworkManager& client = Join(server);
    // An allocated ID of 5 lies in batch 0, so this client is the owner and must not take its
    // state from the network.
    NetworkView& own = MakeView(client, {0, 5, 0}); // in the client's first batch
    NetworkView& scene = MakeView(client, {0, 1, NetworkViewID::kScene});
    EXPECT_EQ(client.GetPeer()->GetInternalId(), own.GetOwnerAddress());

    // One view packs for both cases. Its ID is changed before each packing, so the same position
    // (7, 7, 7) is addressed first to the client's own view and then to the scene view.
    NetworkView& packing = MakeView(server, {0, 9, NetworkViewID::kScene});
    packing.GetGameObject().QueryTransform()->SetLocalTRS({7, 7, 7}, Quaternionf(), {1, 1, 1});
    struct Case
    {
        NetworkViewID viewID;
        bool fromServer;
        const char* text;
    };
    const Case cases[] = {
        {{0, 5, 0}, true, "State update for an object this players owns has been received. Packet was ignored."},
        {{0, 1, NetworkViewID::kScene},
         false,
         "Received state update for view 'SceneID: 1 Level Prefix: 0' and ignored it because the channel 0 is "
         "disabled.\n"},
    };
    Use(client);
    client.SetDebugLevel(1);
    for (const Case& each : cases)
    {
        NetworkBitStream message;
        packing.SetViewID(each.viewID);
        packing.PackState(message, nullptr, nullptr, 0, kMessageInitialState);
        LogCapture log;
        // HandleStateMessage reads from the manager's work stream, so the whole message with its
        // header is put there, just as if it had been received.
        client.GetWorkStream() = NetworkBitStream(message.GetData(), message.GetNumberOfBitsUsed());
        // The second case keeps a valid scene view and changes only the sender, to an address that
        // is not the server's.
        client.HandleStateMessage(each.fromServer ? client.GetHostAddress() : netkit::SystemAddress{0x0100007Fu, 9, 0});
        EXPECT_TRUE(log.Contains(each.text)) << each.text;
    }
    EXPECT_FALSE(own.HasReceivedInitialState());
    EXPECT_FALSE(scene.HasReceivedInitialState());
    EXPECT_EQ(Vector3f::zero, scene.GetGameObject().QueryTransform()->GetLocalPosition());
}

// No network is started: one manager is enough, as the message is packed and applied by hand.
// ApplyStateMessage is called on the receiver directly, so the sender's ID 3 in the message need
// not match the receiver's 4.
TEST_F(NetworkSessionTest, ReliableViewsIgnoreUpdatesBeforeTheirInitialState)
{
    NetworkManager& manager = MakeManager();
    NetworkView& sender = MakeView(manager, {0, 3, NetworkViewID::kScene});
    NetworkView& receiver = MakeView(manager, {0, 4, NetworkViewID::kScene});
    sender.GetGameObject().QueryTransform()->SetLocalTRS({1, 1, 1}, Quaternionf(), {1, 1, 1});
    // The reliable mode has to come first. Its update is ignored and the receiver stays where it
    // was; after the unreliable case it would already stand at (1, 1, 1), and the position check
    // could not tell the two apart.
    for (const int32_t mode : {NetworkView::kReliableDeltaCompressed, NetworkView::kUnreliable})
    {
        receiver.SetStateSynchronization(mode);
        NetworkBitStream message;
        std::vector<uint8_t> recorded; // as a pass packs: against an empty reference
        sender.PackState(message, &recorded, nullptr, 0, kMessageStateUpdate);
        NetworkViewID viewID;
        message.SkipBits(8 + 64 + 8);
        ASSERT_TRUE(ReadViewIDBits(message, viewID));
        LogCapture log;
        receiver.ApplyStateMessage(message, NetworkMessageInfo{}, kMessageStateUpdate);
        const bool ignored = log.Contains("Received state update for view ID SceneID: 4 Level Prefix: 0 but no "
                                          "initial state has ever been sent. Ignoring message.\n");
        EXPECT_EQ(mode == NetworkView::kReliableDeltaCompressed, ignored) << mode;
        // Holds in both modes: the position arrives exactly when the message was not ignored.
        EXPECT_EQ(!ignored, receiver.GetGameObject().QueryTransform()->GetLocalPosition() == Vector3f(1, 1, 1));
    }
}

TEST_F(NetworkSessionTest, CallsReachTheOthersInTheGroupAndBufferedOnesReachLateJoiners)
{
    NetworkManager& server = StartServer();
    NetworkManager& first = Join(server);
    // The second of three players leaves, so list position and player index drift apart: the list
    // holds players 1 and 3, and entry 1 is player 3.
    NetworkManager& leaving = Join(server);
    NetworkManager& third = Join(server);
    Use(leaving);
    leaving.CloseConnections(200, true);
    EXPECT_TRUE(PumpUntil({&server}, [&] { return server.GetPlayers().size() == 2; }));
    const netkit::SystemAddress fromThird = server.GetPlayers()[1].address;
    ASSERT_EQ(3, server.PlayerIndexOf(fromThird));

    Use(server);
    NetworkBitStream arguments;
    arguments.WriteUInt8(1);
    // Not buffered, so this call goes to those present now and a later player never hears it.
    server.RouteIncomingCall("Echo", kCallOthers, {0, 1, 1}, 0, 0, fromThird, arguments);
    NetworkBitStream serverOnly;
    serverOnly.WriteUInt8(2);
    server.RouteIncomingCall("Echo", kCallServer | kCallBuffered, {0, 1, 1}, 0, 0, fromThird, serverOnly);
    NetworkBitStream everyone;
    everyone.WriteUInt8(3);
    server.RouteIncomingCall("Echo", kCallAll | kCallBuffered, {0, 2, 1}, 4, 0, fromThird, everyone);
    // Only the second and third calls carry kCallBuffered. Each stored call keeps the index of the
    // player it came from.
    ASSERT_EQ(2u, server.GetCallBuffer().size());
    EXPECT_EQ(3, server.GetCallBuffer()[0].playerIndex);

    // The first player hears calls 1 and 3 (not the server-only one); player 3 sent them and hears nothing.
    EXPECT_TRUE(PumpUntil({&server, &first, &third}, [&] { return EchoesAt(first) == 2; }));
    // The extra frames give a call wrongly sent back to its sender time to arrive. This client was
    // pumped last, so it is still in the slot.
    for (int frame = 0; frame < 20; ++frame)
        third.PollAndSync();
    EXPECT_EQ(0u, EchoesAt(third));

    s_Echoes.clear();
    // Connects without Join, because the wait here is for the buffered calls and not only for the
    // role.
    NetworkManager& late = MakeManager();
    ASSERT_EQ(0, late.Connect("127.0.0.1", server.GetPeer()->GetInternalId().port, ""));
    late.GetPeer()->RegisterRemoteCall("Echo", &OnEcho);
    EXPECT_TRUE(PumpUntil({&server, &late}, [&] { return EchoesAt(late) == 2; }));
    // Stored calls are replayed in the order they were made. The server-only call reaches the late
    // player as well, since it was buffered.
    EXPECT_EQ(2, s_Echoes[0].argument);
    EXPECT_EQ(3, s_Echoes[1].argument);
    EXPECT_TRUE(late.IsClient());
}

TEST_F(NetworkSessionTest, PurgesRemoveOnlyTheMatchingBufferedCalls)
{
    NetworkManager& server = StartServer();
    NetworkManager& client = Join(server);
    const netkit::SystemAddress player = server.GetPlayers()[0].address;
    Use(server);
    NetworkBitStream arguments;
    arguments.WriteUInt8(1);
    // The two IDs differ only in the level prefix, which is enough to make them different views
    // for a purge.
    const NetworkViewID viewA{0, 1, 1};
    const NetworkViewID viewAOtherPrefix{2, 1, 1};
    server.RouteIncomingCall("A", kCallServer | kCallBuffered, viewA, 0, 0, player, arguments);
    server.RouteIncomingCall("B", kCallServer | kCallBuffered, viewAOtherPrefix, 0, 0, player, arguments);
    server.RouteIncomingCall("C", kCallServer | kCallBuffered, viewA, 3, 0, player, arguments);
    // Comes from no player and names no view, so neither of the first two purges may match it.
    server.RouteIncomingCall("D", kCallServer | kCallBuffered, {}, 0, 0, netkit::kUnassignedSystemAddress, arguments);

    // Here -1 stands for any player, and the mask has one bit for each group: 1u is group 0, while
    // call C in group 3 would need 8. B stays because of its prefix.
    server.PurgeStoredCalls(-1, viewA, 1u); // view A in group 0 only
    std::vector<std::string> names;
    for (const StoredCall& call : server.GetCallBuffer())
        names.push_back(call.name);
    EXPECT_EQ((std::vector<std::string>{"B", "C", "D"}), names);
    // A default view ID matches calls of any view and ~0u matches all groups, so only the player
    // index narrows this purge.
    server.PurgeStoredCalls(1, {}, ~0u); // the player's calls, any view
    ASSERT_EQ(1u, server.GetCallBuffer().size());
    EXPECT_EQ("D", server.GetCallBuffer()[0].name);

    // A client's purge travels to the server as message 130.
    Use(client);
    client.PurgeStoredCalls(-1, {}, ~0u);
    EXPECT_TRUE(PumpUntil({&server, &client}, [&] { return server.GetCallBuffer().empty(); }));
}

TEST_F(NetworkSessionTest, AClientAsksForAnotherViewIDBatchAndOnlyTheServerMayGrantIt)
{
    NetworkManager& server = StartServer();
    NetworkManager& client = Join(server);
    Use(client);
    ASSERT_TRUE(client.GetPeer()->RemoteCall("__RPCRequestViewIDBatch", nullptr, 0, netkit::kPriorityHigh,
                                             netkit::kReliableOrdered, 0, client.GetHostAddress(), false, false, 0));
    // Two batches came with joining, so the request must bring a third. It gets index 2, which
    // covers IDs 100 to 149.
    EXPECT_TRUE(PumpUntil({&server, &client}, [&] { return client.GetBatchPool().GetReceivedBatches().size() == 3; }));
    EXPECT_EQ(2u, client.GetBatchPool().GetReceivedBatches()[2]);
    EXPECT_EQ((std::vector<int32_t>{1, 1, 1}), server.GetBatchPool().GetBatchOwners());
    EXPECT_EQ(1, client.ViewIDOwner({0, 149, 0}));

    // A batch from anyone but the server, or without its index, is refused.
    NetworkBitStream batch;
    batch.WriteUInt32(7);
    std::vector<uint8_t> packet;
    // The packet is encoded by hand and given straight to the client's peer, so that the sender's
    // address can be chosen freely.
    ASSERT_TRUE(netkit::EncodeRemoteCall("__RPCReceiveViewIDBatch", batch.GetData(), 32, false, 0, packet));
    LogCapture log;
    EXPECT_EQ(nullptr, client.GetPeer()->HandleRemoteCallPacket(packet.data(), static_cast<uint32_t>(packet.size()),
                                                                netkit::SystemAddress{0x0100007Fu, 9, 0}));
    std::vector<uint8_t> empty;
    ASSERT_TRUE(netkit::EncodeRemoteCall("__RPCReceiveViewIDBatch", nullptr, 0, false, 0, empty));
    EXPECT_EQ(nullptr, client.GetPeer()->HandleRemoteCallPacket(empty.data(), static_cast<uint32_t>(empty.size()),
                                                                client.GetHostAddress()));
    // Both refusals log the same text: the first for its sender, the second for its empty
    // argument.
    EXPECT_EQ(2u, log.CountOf("Failed receiving RPC batch index"));
    EXPECT_EQ(3u, client.GetBatchPool().GetReceivedBatches().size());
}

TEST_F(NetworkSessionTest, OnlyARealQuitShutsTheSessionDown)
{
    NetworkManager& server = StartServer();
    server.SetInitialViewIDCount(250);
    Object* previousInput = GetManagerByIndex(ManagerContext::kInputManager);
    auto* input = static_cast<InputManager*>(Object::Produce(&TypeOf::InputManager, 0, kMemTest, kCreateObjectDefault));
    SetManagerByIndex(ManagerContext::kInputManager, input);

    // Neither quit nor unload has been requested, so the call must leave the role, the ID count
    // and the connection limit as they were.
    server.ShutdownOnQuit();
    EXPECT_TRUE(server.IsServer());
    EXPECT_EQ(250, server.GetInitialViewIDCount());
    EXPECT_EQ(8, server.GetMaxConnections());

    // Sets exactly one of the two flags in each round, so each is shown to be enough by itself.
    for (const bool unload : {false, true})
    {
        StartServer();
        // StartServer has just added this manager to the list and left it in the slot, next to the
        // first server, which is still running.
        NetworkManager& quitting = *m_Managers.back();
        quitting.SetInitialViewIDCount(250);
        input->SetQuitRequested(!unload);
        input->SetUnloadRequested(unload);
        quitting.ShutdownOnQuit();
        EXPECT_EQ(kRoleNone, quitting.GetRole()) << unload;
        EXPECT_FALSE(quitting.GetPeer()->IsActive());
        // Shutting down also puts the settings back: the 250 set above becomes the default 100
        // again, and the connection limit 0.
        EXPECT_EQ(100, quitting.GetInitialViewIDCount());
        EXPECT_EQ(0, quitting.GetMaxConnections());
        EXPECT_EQ(1u, HeardCount("OnDisconnectedFromServer", quitting));
    }
    // The table gets its former entry back before the input manager is freed, so it never points
    // at a dead object.
    SetManagerByIndex(ManagerContext::kInputManager, previousInput);
    DestroyAndFreeObject(input);
}

TEST_F(NetworkSessionTest, AClientsOwnViewGoesToTheServerWhichPassesItOnToTheOtherPlayers)
{
    NetworkManager& server = StartServer();
    NetworkManager& owner = Join(server);
    NetworkManager& watcher = Join(server);
    const NetworkViewID viewID{0, 5, NetworkViewID::kAllocated}; // in the owner's first batch
    NetworkView& original = MakeView(owner, viewID);
    NetworkView& relay = MakeView(server, viewID);
    NetworkView& copy = MakeView(watcher, viewID);
    // Each end sees the owner differently: the owner by its own address, the server by the
    // player's address, and the other client with no address at all.
    EXPECT_EQ(owner.GetPeer()->GetInternalId(), original.GetOwnerAddress());
    EXPECT_EQ(server.GetPlayers()[0].address, relay.GetOwnerAddress());
    EXPECT_EQ(0u, copy.GetOwnerAddress().binaryAddress);

    Transform& moved = *original.GetGameObject().QueryTransform();
    Transform& followed = *copy.GetGameObject().QueryTransform();
    // The first position can arrive with the initial state, while the second has to come as a
    // later update.
    for (const float x : {3.0f, -8.5f})
    {
        moved.SetLocalTRS({x, 1, 2}, Quaternionf(), {1, 1, 1});
        EXPECT_TRUE(
            PumpUntil({&server, &owner, &watcher}, [&] { return followed.GetLocalPosition() == Vector3f(x, 1, 2); }))
            << x;
        // The state passes through the server's copy on its way, so once the watcher has it, the
        // server must have it too.
        EXPECT_EQ(Vector3f(x, 1, 2), relay.GetGameObject().QueryTransform()->GetLocalPosition());
    }
    // The owner is never sent its own view's state back.
    EXPECT_FALSE(original.HasReceivedInitialState());
}

TEST_F(NetworkSessionTest, APlayerTakingAFreedSlotGetsAFreshInitialState)
{
    NetworkManager& server = StartServer();
    NetworkView& view = MakeView(server, {0, 1, NetworkViewID::kScene});
    view.GetGameObject().QueryTransform()->SetLocalTRS({1, 1, 1}, Quaternionf(), {1, 1, 1});
    LogCapture log;
    server.SetDebugLevel(2);
    const std::string initial =
        "Sending generic initial state update, broadcast on, view ID 'SceneID: 1 Level Prefix: 0'\n";

    // Scene views exist before their peer connects.
    NetworkView* firstCopy = nullptr;
    NetworkManager& first = Join(server,
                                 [&](NetworkManager& client) {
                                     // Runs before the client connects, so the view is already
                                     // there when the initial state arrives. That state is sent
                                     // once for each player, and one that finds no view would be
                                     // lost.
                                     firstCopy = &MakeView(client, {0, 1, NetworkViewID::kScene});
                                 });
    EXPECT_TRUE(PumpUntil({&server, &first}, [&] { return firstCopy->HasReceivedInitialState(); }));
    EXPECT_EQ(1u, log.CountOf(initial));
    Use(first);
    first.CloseConnections(200, true);
    EXPECT_TRUE(PumpUntil({&server}, [&] { return server.GetPlayers().empty(); }));

    NetworkView* secondCopy = nullptr;
    NetworkManager& second = Join(server,
                                  [&](NetworkManager& client) {
                                      secondCopy = &MakeView(client, {0, 1, NetworkViewID::kScene});
                                  });
    EXPECT_EQ(0, server.GetPlayers()[0].slot);
    EXPECT_TRUE(PumpUntil({&server, &second}, [&] { return secondCopy->HasReceivedInitialState(); }));
    // One line for each player. What the server noted for slot 0 must not outlive the first
    // player, or the second would count as already served and get no initial state.
    EXPECT_EQ(2u, log.CountOf(initial));
    EXPECT_EQ(Vector3f(1, 1, 1), secondCopy->GetGameObject().QueryTransform()->GetLocalPosition());
}
} // namespace

TEST_F(NetworkSessionTest, AScriptDestroyingAViewWhenAPlayerConnectsLeavesTheFrameSound)
{
    NetworkManager& server = StartServer();
    NetworkView& doomed = MakeView(server, NetworkViewID{0, 1, NetworkViewID::kScene});
    NetworkView& kept = MakeView(server, NetworkViewID{0, 2, NetworkViewID::kScene});
    const int32_t doomedObject = doomed.GetGameObject().GetInstanceID();
    // Captures the ID by value and not the view, as the hook is what destroys it. The lookup makes
    // a second run of the hook do nothing.
    s_OnPlayerConnectedHook = [doomedObject]
    {
        if (Object* object = FindObjectInRegistry(doomedObject))
            DestroyGameObjectHierarchy(static_cast<GameObject&>(*object));
    };
    NetworkManager& client = Join(server);
    // The hook is file-level state, so it is cleared as soon as the join is done.
    s_OnPlayerConnectedHook = nullptr;
    EXPECT_EQ(nullptr, FindObjectInRegistry(doomedObject));
    // The destroyed view must also be gone from the manager's own lookup, or later frames would
    // reach a dead object.
    EXPECT_EQ(nullptr, server.LookupView(NetworkViewID{0, 1, NetworkViewID::kScene}));
    EXPECT_EQ(&kept, server.LookupView(NetworkViewID{0, 2, NetworkViewID::kScene}));
    // Later frames synchronise the view that is left and nothing else.
    for (int frame = 0; frame < 5; ++frame)
    {
        Use(server);
        server.PollAndSync();
        Use(client);
        client.PollAndSync();
    }
    EXPECT_EQ(1u, server.GetPlayers().size());
}

TEST_F(NetworkSessionTest, ClosingConnectionsInsideARemoteCallEndsTheFrameAndTheSession)
{
    NetworkManager& server = StartServer();
    server.GetPeer()->RegisterRemoteCall("CloseAll", &OnCloseConnections);
    NetworkManager& client = Join(server);
    Use(client);
    // The handler runs in the server's frame, so the server closes its session while it is still
    // working through received packets.
    ASSERT_TRUE(client.GetPeer()->RemoteCall("CloseAll", nullptr, 0, netkit::kPriorityHigh, netkit::kReliableOrdered, 0,
                                             client.GetHostAddress(), false, false, 0));
    EXPECT_TRUE(PumpUntil({&server, &client}, [&] { return server.GetPlayers().empty(); }));
    EXPECT_FALSE(server.IsServer());
    EXPECT_EQ(1u, HeardCount("OnDisconnectedFromServer", server));
    // The same call twice: the second close has nothing left to tell.
    Use(server);
    server.CloseConnections(0, true);
    EXPECT_EQ(1u, HeardCount("OnDisconnectedFromServer", server));
    // Frames after the close must run without a role or players.
    for (int frame = 0; frame < 3; ++frame)
        server.PollAndSync();
}

// Nobody listens on the port: the kit gives up on the request and the scripts hear why; no role is taken.
TEST_F(NetworkSessionTest, AFailedDirectConnectTellsTheScriptsAndTakesNoRole)
{
    // A server is started just to get a port from the system and is then closed, so that nobody
    // listens there when the client tries.
    NetworkManager& probe = StartServer();
    const uint16_t closedPort = probe.GetPeer()->GetInternalId().port;
    Use(probe);
    probe.CloseConnections(0, true);
    NetworkManager& client = MakeManager();
    LogCapture log;
    // Returns 0 although nobody answers: the call only starts the request, and the failure shows
    // up in later frames.
    ASSERT_EQ(0, client.Connect("127.0.0.1", closedPort, ""));
    EXPECT_TRUE(PumpUntil({&client}, [&] { return HeardCount("OnFailedToConnect", client) == 1; }));
    // The server used for finding the port has told of its own closing earlier, so the latest
    // message is the client's failure.
    EXPECT_EQ(15, s_Heard.back().value);
    EXPECT_EQ(kRoleNone, client.GetRole());
    EXPECT_TRUE(log.Contains("The connection request to 127.0.0.1|" + std::to_string(closedPort) +
                             " failed. Are you sure the server can be connected to?"));
}
