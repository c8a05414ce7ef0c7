/*
 * Drives a network manager with packets from a proxy, a facilitator, a tester and a server, and
 * checks the script messages, log texts and replies that follow. Simple cases pass hand-made bytes
 * to the dispatch through Deliver, with no socket between. The relay cases start a real peer as
 * the proxy and poll both ends until a condition holds or 20 seconds pass. Script messages land in
 * s_Heard by way of a listener object, and the manager's clock reads s_Now; SetUp resets both, as
 * they outlive a single test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Networking/NetworkBitStream.h"
#include "Runtime/Networking/NetworkClock.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Networking/NetworkMessages.h"
#include "Runtime/Networking/NetworkView.h"
#include "Runtime/Networking/NetworkingTestSupport.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/Transform.h"
#include "Shims/NetKit/Address.h"
#include "Shims/NetKit/Peer.h"
#include "Testing/LogCapture.h"

// The network manager's dealings with the relay proxy, the NAT facilitator and punch-through, as packets
// from those endpoints reach its dispatch. No outside host is named: endpoints are loopback addresses, and
// a stand-in proxy is a bare kit peer on loopback.
namespace network_endpoint_tests
{
using namespace networking_test_support;

namespace
{
// One script message as the listener received it: its name and its integer argument.
struct Heard
{
    std::string message;
    int32_t value;
};
// Kept outside the fixture because the message callbacks are plain functions and have no fixture
// to write to.
std::vector<Heard> s_Heard;
// Moves only when a test changes it, so timeouts can be tested without waiting.
double s_Now = 100;
double TestClock()
{
    return s_Now;
}
void OnServerInitialized(Object*, int, const MessageData& data)
{
    s_Heard.push_back({"OnServerInitialized", data.GetData<int32_t>()});
}
void OnFailedToConnect(Object*, int, const MessageData& data)
{
    s_Heard.push_back({"OnFailedToConnect", data.GetData<int32_t>()});
}
void OnDisconnectedFromServer(Object*, int, const MessageData& data)
{
    s_Heard.push_back({"OnDisconnectedFromServer", data.GetData<int32_t>()});
}

class NetworkEndpointTest : public testing::Test
{
protected:
    void SetUp() override
    {
        EnsureGameObjectClassesInitialized();
        s_Now = 100;
        // Registration has to fall between Initialize and ResolveCallbacks. The callbacks hang on
        // the Projector type, so an object needs that component to hear the messages.
        MessageHandler& handler = GetMessageHandler();
        handler.Cleanup();
        handler.Initialize(GetTypeRegistry(), &TypeOf::Object);
        handler.RegisterMessageCallback(&TypeOf::Projector, kOnServerInitialized, &OnServerInitialized, &TypeOf::Int);
        handler.RegisterMessageCallback(&TypeOf::Projector, kOnFailedToConnect, &OnFailedToConnect, &TypeOf::Int);
        handler.RegisterMessageCallback(&TypeOf::Projector, kOnDisconnectedFromServer, &OnDisconnectedFromServer,
                                        &TypeOf::Int);
        handler.ResolveCallbacks();
        m_Listener = &CreateGameObject("Listener", {"Transform", "Projector"});
        // Asked after the callbacks are resolved, so that the listener's supported messages
        // include the three registered above.
        m_Listener->UpdateSupportedMessages();
        // Cleared last, so that nothing recorded while the listener was being made counts in a
        // test.
        s_Heard.clear();
        m_Net.Install(&TestClock);
    }

    void TearDown() override
    {
        // The listener goes first, while the message handler and the manager it was created under
        // still stand; the handler is reset at the very end.
        DestroyGameObjectHierarchy(*m_Listener);
        m_Net.Remove();
        m_Proxy.reset();
        ResetMessageHandlerForTests();
    }

    // Hands `bytes` to the dispatch as if `from` had sent them. The packet points into the
    // by-value copy, which lives until the call returns, so the dispatch gets writable bytes that
    // the caller does not share.
    void Deliver(std::vector<uint8_t> bytes, const netkit::SystemAddress& from)
    {
        netkit::Packet packet;
        packet.systemAddress = from;
        packet.data = bytes.data();
        packet.length = static_cast<uint32_t>(bytes.size());
        // Both lengths describe the same bytes: nine bytes make a bitSize of 72.
        packet.bitSize = packet.length * 8;
        m_Net.manager->DispatchReceived(packet);
    }

    static size_t HeardCount(const std::string& message, int32_t value)
    {
        size_t count = 0;
        // The comparison adds 1 or 0. Name and value both have to match, so the same message with
        // another code is not counted.
        for (const Heard& heard : s_Heard)
            count += heard.message == message && heard.value == value;
        return count;
    }

    TestNetworkManager m_Net;
    GameObject* m_Listener = nullptr;
    // Null unless a test starts a proxy of its own; TearDown releases it after the manager has
    // been removed.
    PeerPointer m_Proxy;
};
} // namespace

// The proxy's answer to a server's relay request: a port relays, port 0 means none was free.
TEST_F(NetworkEndpointTest, TheProxysRelayAnswerTellsTheScripts)
{
    struct Case
    {
        uint16_t port;
        int32_t player;
    };
    // Port 0 has to reach scripts as -1 and port 7777 as -2. The working port comes last because
    // its value is checked again after the loop.
    for (const Case c : {Case{0, -1}, Case{7777, -2}})
    {
        SCOPED_TRACE(c.port);
        s_Heard.clear();
        // The answer is seven bytes: the identifier, a 32-bit version and a 16-bit port.
        NetworkBitStream answer;
        answer.WriteUInt8(kMessageProxyRelayRequest);
        answer.WriteInt32(kProxyProtocolVersion);
        answer.WriteUInt16(c.port);
        Deliver(std::vector<uint8_t>(answer.GetData(), answer.GetData() + answer.GetNumberOfBytesUsed()),
                Loopback(10746));
        // Has to stop the test when it fails, since the next lines index the first element.
        ASSERT_EQ(1u, s_Heard.size());
        EXPECT_EQ("OnServerInitialized", s_Heard[0].message);
        EXPECT_EQ(c.player, s_Heard[0].value);
    }
    EXPECT_EQ(7777, m_Net.manager->GetProxyRelayPort());

    LogCapture log;
    s_Heard.clear();
    // Two bytes after the identifier cannot hold the version, let alone the port. Such a cut
    // answer is logged as unhandled under its number, 136, and no script hears of it.
    Deliver({kMessageProxyRelayRequest, 0, 0}, Loopback(10746));
    EXPECT_TRUE(s_Heard.empty());
    EXPECT_TRUE(log.Contains("Unhandled message 136 from 127.0.0.1|10746"));
}

// With no proxy named, a relayed connect fails at once and nothing is sent.
TEST_F(NetworkEndpointTest, ARelayedConnectWithNoProxyNamedFails)
{
    m_Net.manager->SetRelayViaProxy(true);
    LogCapture log;
    // The failure comes back as the return value, -2, and not as a later script message.
    EXPECT_EQ(-2, m_Net.manager->Connect("127.0.0.1", 25000, ""));
    EXPECT_TRUE(log.Contains("Cannot resolve proxy address, make sure you are connected to the internet before "
                             "connecting to a server."));
    EXPECT_TRUE(log.Contains("Failed to connect to proxy server at 0.0.0.0|10746\n"));
    EXPECT_EQ(0u, m_Net.manager->GetPeer()->GetStatistics().datagramsSent);
}

// A client connecting through the proxy tells it the server, the password and the NAT flag once accepted.
TEST_F(NetworkEndpointTest, AClientThroughTheProxySendsItsInitialisationToTheProxy)
{
    m_Proxy.reset(netkit::Peer::Create());
    netkit::SocketDescriptor descriptor;
    descriptor.hostAddress = "127.0.0.1";
    ASSERT_EQ(netkit::StartupResult::kStarted, m_Proxy->Startup(2, 0, &descriptor, 1));
    // The manager connects to this peer, so it has to admit incoming connections. A proxy that
    // only connects outwards, as in the joining test below, does not set this.
    m_Proxy->SetMaximumIncomingConnections(2);
    // The descriptor names no port, so the real one is read from the running peer.
    m_Net.manager->SetProxyEndpoint(Loopback(m_Proxy->GetInternalId().port));
    m_Net.manager->SetRelayViaProxy(true);
    ASSERT_EQ(0, m_Net.manager->Connect("10.1.2.3", 25000, "pw"));
    // The host address is the server that was asked for, although the connection itself goes to
    // the proxy.
    EXPECT_EQ("10.1.2.3", m_Net.manager->GetHostAddress().ToString(false));

    std::vector<uint8_t> received;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (received.empty() && std::chrono::steady_clock::now() < deadline)
    {
        m_Net.manager->PollAndSync();
        while (netkit::Packet* packet = m_Proxy->Receive())
        {
            // Copied out because the packet's memory goes back to the peer two lines on. Other
            // packets, such as connection notices, are drained and dropped.
            if (packet->length > 0 && packet->data[0] == kMessageProxyClientInitialization)
                received.assign(packet->data, packet->data + packet->length);
            m_Proxy->DeallocatePacket(packet);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(received.empty());
    // The count is in bits and includes the padding that fills the last byte.
    NetworkBitStream stream(received.data(), static_cast<uint32_t>(received.size() * 8));
    uint8_t identifier = 0;
    int32_t proxyVersion = 0, protocolVersion = 0;
    uint8_t wire[4];
    uint16_t port = 0;
    // Both flags start as the opposite of what is expected, so a value that was never read cannot
    // pass.
    bool hasPassword = false, nat = true;
    uint64_t passwordLength = 0;
    // Sized for the two characters of "pw"; they travel without a terminator, so the string is
    // later built with an explicit length.
    char password[2];
    // The order of the reads is the message's layout, and the chain stops at the first field that
    // is missing. After the one-bit password flag the remaining fields no longer start on byte
    // boundaries, so they can be found only by reading through the stream.
    ASSERT_TRUE(stream.ReadUInt8(identifier) && stream.ReadInt32(proxyVersion) && stream.ReadBits(wire, 32) &&
                stream.ReadUInt16(port) && stream.ReadBit(hasPassword) && stream.ReadUInt64(passwordLength) &&
                stream.ReadBits(reinterpret_cast<uint8_t*>(password), 16) && stream.ReadBit(nat) &&
                stream.ReadInt32(protocolVersion));
    EXPECT_EQ(kProxyProtocolVersion, proxyVersion);
    // The server's address with every bit inverted, in its stored byte order.
    EXPECT_EQ((std::vector<uint8_t>{0xF5, 0xFE, 0xFD, 0xFC}), std::vector<uint8_t>(wire, wire + 4));
    EXPECT_EQ(25000, port);
    EXPECT_TRUE(hasPassword);
    EXPECT_EQ("pw", std::string(password, 2));
    EXPECT_FALSE(nat);
    EXPECT_EQ(kNetworkProtocolVersion, protocolVersion);
    // The fields take 8+32+32+16+1+64+16+1+32 = 202 bits, sent in 26 bytes or 208 bits. The 6 left
    // over are padding, and 6 / 8 is 0; a further whole byte would make this fail.
    EXPECT_EQ(0u, stream.GetNumberOfUnreadBits() / 8);
}

TEST_F(NetworkEndpointTest, AWrongPasswordNamesTheProxyWhenItRefused)
{
    const netkit::SystemAddress proxy = Loopback(10746);
    // The two packets below are the same single byte. Only the sender, compared with this
    // endpoint, decides which text is logged.
    m_Net.manager->SetProxyEndpoint(proxy);
    LogCapture log;
    Deliver({netkit::kMessageInvalidPassword}, proxy);
    Deliver({netkit::kMessageInvalidPassword}, Loopback(25000));
    EXPECT_TRUE(log.Contains("The proxy server is using a password and has refused our connection because we did "
                             "not set it correctly."));
    EXPECT_TRUE(log.Contains("The remote system is using a password and has refused our connection because we "
                             "did not set the correct password."));
    // Scripts get the same code, 23, in both cases; the log alone tells them apart.
    EXPECT_EQ(2u, HeardCount("OnFailedToConnect", 23));
}

// The punch-through plug-in's reports: failures the scripts hear of, with the target's GUID read from the
// packet; a success this peer started connects to the punched address.
TEST_F(NetworkEndpointTest, PunchThroughReportsReachTheScriptsWithTheirTexts)
{
    // One report: the packet's bytes, the text it has to log and the code scripts have to hear.
    struct Case
    {
        std::vector<uint8_t> bytes;
        const char* text;
        int32_t heard; // 0: no script message
    };
    // The target's GUID is eight bytes, most significant first, so a final 1, 0 reads 256. Packets
    // too short for one print the unassigned name. For identifier 73 the byte 0x80 turns
    // "Receiving" into "Initiating", and only the initiating side's failure reaches scripts.
    const Case cases[] = {
        {{69, 0, 0, 0, 0, 0, 0, 0, 42}, "NAT target 42 not connected to NAT facilitator 127.0.0.1|50005\n", 69},
        {{71, 0, 0, 0, 0, 0, 0, 1, 0}, "Connection to target 256 lost\n", 71},
        {{73, 0x80}, "Initiating NAT punchthrough attempt to target UNASSIGNED_PEER_GUID failed\n", 73},
        {{73}, "Receiving NAT punchthrough attempt from target UNASSIGNED_PEER_GUID failed\n", 0},
        {{74, 1},
         "Failed to connect. This is caused by an incorrect parameters, internal error or too many existing "
         "connections.",
         0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        s_Heard.clear();
        LogCapture log;
        Deliver(c.bytes, Loopback(50005));
        EXPECT_TRUE(log.Contains(c.text));
        if (c.heard != 0)
            EXPECT_EQ(1u, HeardCount("OnFailedToConnect", c.heard));
        else
            EXPECT_TRUE(s_Heard.empty());
    }
    // The last case, identifier 74, tried to connect and failed, yet it left the sender as host
    // address: the attempt was aimed at the punched address.
    EXPECT_EQ(Loopback(50005), m_Net.manager->GetHostAddress());
}

// Waiting for the internal pong: the first pong connects to its sender; none within 6 s fails with -5.
TEST_F(NetworkEndpointTest, TheInternalPongConnectsOrTimesOutAfterSixSeconds)
{
    m_Net.manager->SetDebugLevel(1);
    ASSERT_EQ(0, m_Net.manager->InitializeServer(4, 0, "127.0.0.1")); // a started peer with connections free
    m_Net.manager->AwaitInternalPong();
    LogCapture log;
    // The port differs from the manager's own, and the sender in the packet is what the manager
    // then connects to.
    Deliver({netkit::kMessagePong}, Loopback(25001));
    EXPECT_TRUE(log.Contains("Received pong from 127.0.0.1|25001"));
    EXPECT_TRUE(log.Contains("Running as client. No player ID set yet."));
    EXPECT_FALSE(m_Net.manager->IsAwaitingInternalPong());

    // Starts a second wait, because the first pong ended the earlier one. The clock stands at 100.
    m_Net.manager->AwaitInternalPong();
    // At 105 five seconds have passed and the wait goes on.
    s_Now += 5;
    m_Net.manager->PollAndSync();
    EXPECT_EQ(0u, HeardCount("OnFailedToConnect", -5));
    // At 106 exactly six seconds have passed, which already counts as timed out.
    s_Now += 1;
    m_Net.manager->PollAndSync();
    EXPECT_EQ(1u, HeardCount("OnFailedToConnect", -5));
    EXPECT_TRUE(log.Contains("Unable to connect internally to NAT target(s), no response."));
    EXPECT_FALSE(m_Net.manager->IsAwaitingInternalPong());
}

// A client losing the proxy tells its scripts but keeps its role and players; losing the tester is nothing.
TEST_F(NetworkEndpointTest, LosingTheProxyOrTheTesterIsNotLosingTheServer)
{
    const netkit::SystemAddress proxy = Loopback(10746);
    m_Net.manager->SetProxyEndpoint(proxy);
    ASSERT_TRUE(m_Net.manager->SetTesterAddress("127.0.0.1", 10737));
    LogCapture log;
    // The tester is known by its address, so its loss neither reaches scripts nor counts as the
    // server's.
    Deliver({netkit::kMessageConnectionLost}, Loopback(10737));
    EXPECT_TRUE(s_Heard.empty());
    Deliver({netkit::kMessageDisconnectionNotification}, proxy);
    EXPECT_TRUE(s_Heard.empty()); // not a client: nothing to tell
    EXPECT_FALSE(log.Contains("The server has disconnected from the client. Most likely the server has shut down."));
}
} // namespace network_endpoint_tests

namespace network_endpoint_tests
{
// A server relaying through a stand-in proxy: a client's initialisation forwarded by the proxy makes a relayed
// player, and everything the server sends that player goes to the proxy behind the forward prefix.
TEST_F(NetworkEndpointTest, APlayerJoiningThroughTheProxyIsAnsweredThroughIt)
{
    // The server is started first, and on port 0, so its port has to be read back wherever the
    // proxy needs it.
    ASSERT_EQ(0, m_Net.manager->InitializeServer(4, 0, "127.0.0.1"));
    m_Net.manager->SetRelayViaProxy(true);
    m_Proxy.reset(netkit::Peer::Create());
    netkit::SocketDescriptor descriptor;
    descriptor.hostAddress = "127.0.0.1";
    ASSERT_EQ(netkit::StartupResult::kStarted, m_Proxy->Startup(2, 0, &descriptor, 1));
    // Here the proxy opens the connection to the server; the relayed client exists only as an
    // address inside messages.
    ASSERT_TRUE(m_Proxy->Connect("127.0.0.1", m_Net.manager->LocalPort(), "", 0));
    std::vector<std::vector<uint8_t>> atProxy;
    bool connected = false;
    // Runs both ends in this thread until `done` holds or the deadline passes. The final call of
    // `done` makes the result right even when the last round was the one that met it.
    const auto pump = [&](const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < deadline)
        {
            m_Net.manager->PollAndSync();
            while (netkit::Packet* packet = m_Proxy->Receive())
            {
                connected |= packet->data[0] == netkit::kMessageConnectionAccepted;
                // Packets are kept for the whole test, so a later search also finds those that
                // arrived while waiting for something else.
                atProxy.emplace_back(packet->data, packet->data + packet->length);
                m_Proxy->DeallocatePacket(packet);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    };
    ASSERT_TRUE(pump([&] { return connected; }));
    const netkit::SystemAddress server = Loopback(m_Net.manager->LocalPort());

    // 10.0.0.9:40000 as the kit writes it.
    const std::vector<uint8_t> client = {0xF5, 0xFF, 0xFF, 0xF6, 0x9C, 0x40};
    // Wraps a message as the proxy would: one identifier byte, the client's six address bytes,
    // then the inner message from byte 7 on.
    const auto relayed = [&](std::vector<uint8_t> inner)
    {
        std::vector<uint8_t> bytes = {kMessageProxyRelayed};
        bytes.insert(bytes.end(), client.begin(), client.end());
        bytes.insert(bytes.end(), inner.begin(), inner.end());
        EXPECT_TRUE(m_Proxy->Send(bytes.data(), static_cast<uint32_t>(bytes.size()), netkit::kPriorityHigh,
                                  netkit::kReliableOrdered, 0, server, false));
    };
    // Finds a forwarded message by the identifier at `at`, which is 7 for one directly behind the
    // prefix. The pointer leads into `atProxy` and stays good only until that grows.
    const auto forwarded = [&](uint8_t identifier, size_t at) -> const std::vector<uint8_t>*
    {
        for (const std::vector<uint8_t>& bytes : atProxy)
        {
            // The size test comes first because it guards both the byte at `at` and, with `at`
            // being 7, the six address bytes before it.
            if (bytes.size() > at && bytes[0] == kMessageProxyForward && bytes[at] == identifier &&
                std::vector<uint8_t>(bytes.begin() + 1, bytes.begin() + 7) == client)
                return &bytes;
        }
        return nullptr;
    };

    // Behind the identifier stand two 32-bit ones, most significant byte first.
    relayed({kMessageClientInitialization, 0, 0, 0, 1, 0, 0, 0, 1});
    ASSERT_TRUE(pump([&] { return forwarded(kMessageServerWelcome, 7) != nullptr; }));
    ASSERT_EQ(1u, m_Net.manager->GetPlayers().size());
    EXPECT_TRUE(m_Net.manager->GetPlayers()[0].relayed);
    // The player is known by the client's own address, although its packets arrive from the
    // proxy's.
    EXPECT_EQ("10.0.0.9", m_Net.manager->PlayerAddressText(1));
    EXPECT_EQ(40000, m_Net.manager->PlayerPort(1));
    // Refers into `atProxy`, so it must not be used after the next pump, which may add packets and
    // move the elements.
    const std::vector<uint8_t>& welcome = *forwarded(kMessageServerWelcome, 7);
    ASSERT_GE(welcome.size(), 20u);
    // Byte 16 follows the 7-byte prefix, the identifier and eight more bytes. The four bytes from
    // there read 1, the number by which the player is queried above.
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 1}), std::vector<uint8_t>(welcome.begin() + 16, welcome.begin() + 20));
    // Player -2 stands for the server as seen through the proxy.
    EXPECT_EQ("127.0.0.1", m_Net.manager->PlayerAddressText(-2));

    NetworkBitStream arguments;
    arguments.WriteUInt8(7);
    m_Net.manager->SendCallToPlayer("Echo", arguments, 1);
    // The call arrives with a timestamp identifier at byte 7, so the forward prefix goes in front
    // of the timestamp and not behind it.
    ASSERT_TRUE(pump([&] { return forwarded(netkit::kMessageTimestamp, 7) != nullptr; }));

    LogCapture log;
    relayed({200});
    ASSERT_TRUE(pump(
        [&] {
            // The text names the proxy's address, the actual sender of the packet, and not the
            // client's.
            return log.Contains("Unhandled relayed message 200 from " +
                                Loopback(m_Proxy->GetInternalId().port).ToString());
        }));
    // A disconnection inside a relayed message removes that one player; the proxy itself stays
    // connected.
    relayed({netkit::kMessageDisconnectionNotification});
    ASSERT_TRUE(pump([&] { return m_Net.manager->GetPlayers().empty(); }));
}
} // namespace network_endpoint_tests

namespace network_endpoint_tests
{
namespace
{
netkit::SystemAddress ReadWire(const uint8_t* bytes)
{
    netkit::SystemAddress address;
    uint32_t inverted = 0;
    // Copied byte for byte and then inverted, so the address keeps its stored byte order on any
    // machine. The port is put together by shifts, as 0x9C << 8 | 0x40.
    std::memcpy(&inverted, bytes, 4);
    address.binaryAddress = ~inverted;
    address.port = static_cast<uint16_t>(bytes[4] << 8 | bytes[5]);
    return address;
}
// The inverse of ReadWire: four inverted address bytes, then the port with its high byte first.
std::vector<uint8_t> Wire(const netkit::SystemAddress& address)
{
    std::vector<uint8_t> bytes(4);
    const uint32_t inverted = ~address.binaryAddress;
    std::memcpy(bytes.data(), &inverted, 4);
    bytes.push_back(static_cast<uint8_t>(address.port >> 8));
    bytes.push_back(static_cast<uint8_t>(address.port));
    return bytes;
}
} // namespace

// A whole relayed session: a client and a server that both use the proxy, and a stand-in proxy forwarding
// between them by the relay messages alone. The client joins, and the state of its own view reaches the
// server's copy through the proxy.
TEST_F(NetworkEndpointTest, AClientsStateReachesTheServerThroughTheProxy)
{
    NetworkManager& server = *m_Net.manager;
    ASSERT_EQ(0, server.InitializeServer(4, 0, "127.0.0.1"));
    server.SetRelayViaProxy(true);
    // The fixture knows nothing of this second manager, so the test has to destroy it itself.
    auto* client =
        static_cast<NetworkManager*>(Object::Produce(&TypeOf::NetworkManager, 0, kMemTest, kCreateObjectDefault));
    client->Reset();
    // The table has one slot for the network manager, while two live in this process. Whichever is
    // about to act has to be put there first.
    const auto use = [](NetworkManager* manager) { SetManagerByIndex(ManagerContext::kNetworkManager, manager); };

    m_Proxy.reset(netkit::Peer::Create());
    netkit::SocketDescriptor descriptor;
    descriptor.hostAddress = "127.0.0.1";
    ASSERT_EQ(netkit::StartupResult::kStarted, m_Proxy->Startup(4, 0, &descriptor, 1));
    // This proxy needs both directions: the client connects to it, and it connects to the server.
    m_Proxy->SetMaximumIncomingConnections(4);
    const netkit::SystemAddress serverAddress = Loopback(server.LocalPort());
    ASSERT_TRUE(m_Proxy->Connect("127.0.0.1", server.LocalPort(), "", 0));

    use(client);
    client->SetProxyEndpoint(Loopback(m_Proxy->GetInternalId().port));
    client->SetRelayViaProxy(true);
    ASSERT_EQ(0, client->Connect("127.0.0.1", server.LocalPort(), ""));

    // What the proxy does: clients' messages go to the server behind 135 and the client's address, the
    // server's forwards go to the client they name.
    const auto forward = [&]
    {
        while (netkit::Packet* packet = m_Proxy->Receive())
        {
            // Copied and given back to the peer before anything is sent, so the `continue` paths
            // below leak no packet.
            const std::vector<uint8_t> bytes(packet->data, packet->data + packet->length);
            const netkit::SystemAddress from = packet->systemAddress;
            m_Proxy->DeallocatePacket(packet);
            std::vector<uint8_t> out;
            netkit::SystemAddress to = serverAddress;
            if (from == serverAddress)
            {
                // A forward needs more than the 7-byte prefix to carry a message. Connection
                // notices and the like from the server are dropped here.
                if (bytes.size() <= 7 || bytes[0] != kMessageProxyForward)
                    continue;
                to = ReadWire(bytes.data() + 1);
                out.assign(bytes.begin() + 7, bytes.end());
            }
            else if (bytes[0] == kMessageProxyClientInitialization)
            {
                // The server's address starts at byte 5, behind the identifier and the 32-bit
                // proxy version.
                EXPECT_EQ(serverAddress, ReadWire(bytes.data() + 5));
                out = {kMessageProxyRelayed};
                const std::vector<uint8_t> client = Wire(from);
                out.insert(out.end(), client.begin(), client.end());
                // The proxy does not pass the initialisation on as it came: it composes a plain
                // client initialisation and puts the relay prefix before it.
                out.insert(out.end(), {kMessageClientInitialization, 0, 0, 0, 1, 0, 0, 0, 1});
            }
            else if (bytes[0] == kMessageProxyStateMarker)
            {
                out = {kMessageProxyRelayed};
                const std::vector<uint8_t> client = Wire(from);
                out.insert(out.end(), client.begin(), client.end());
                // The marker byte is left out, and the relay identifier with the client's address
                // takes its place.
                out.insert(out.end(), bytes.begin() + 1, bytes.end());
            }
            else
                continue;
            m_Proxy->Send(out.data(), static_cast<uint32_t>(out.size()), netkit::kPriorityHigh,
                          netkit::kReliableOrdered, 0, to, false);
        }
    };
    const auto pump = [&](const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < deadline)
        {
            // Each manager is current while it polls. A round ends with the client in the slot, so
            // code after a pump has to choose its manager anew.
            use(&server);
            server.PollAndSync();
            use(client);
            client->PollAndSync();
            forward();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    };
    ASSERT_TRUE(pump([&] { return client->IsClient() && server.GetPlayers().size() == 1; }));
    EXPECT_TRUE(server.GetPlayers()[0].relayed);
    // Once joined, the client's host address is the proxy's endpoint, not the server address given
    // to Connect.
    EXPECT_EQ(client->GetProxyEndpoint(), client->GetHostAddress());

    const NetworkViewID viewID{0, 5, NetworkViewID::kAllocated}; // in the client's first batch
    // Builds a viewed object with the given manager current. Both views carry the same ID, which
    // is how the client's state finds the server's copy.
    const auto makeView = [&](NetworkManager* manager) -> NetworkView&
    {
        use(manager);
        GameObject& gameObject = CreateGameObject("Viewed", {"Transform", "NetworkView"});
        auto& view = *static_cast<NetworkView*>(gameObject.QueryComponentByType(&TypeOf::NetworkView));
        view.Reset();
        view.SetViewID(viewID);
        return view;
    };
    NetworkView& original = makeView(client);
    NetworkView& copy = makeView(&server);
    // Moves the client's object alone; the server's copy can reach this position only through the
    // relayed state.
    original.GetGameObject().QueryTransform()->SetLocalTRS({4, 5, 6}, Quaternionf(), {1, 1, 1});
    Transform& followed = *copy.GetGameObject().QueryTransform();
    // Does not end the test on failure, so the cleanup below still runs after a timeout.
    EXPECT_TRUE(pump([&] { return followed.GetLocalPosition() == Vector3f(4, 5, 6); }));

    // Each object is destroyed while its own manager is current, and the client's object goes
    // before the client manager does.
    use(&server);
    DestroyGameObjectHierarchy(copy.GetGameObject());
    use(client);
    DestroyGameObjectHierarchy(original.GetGameObject());
    DestroyAndFreeObject(client);
    // The freed client must not stay in the table, so the fixture's manager is put back before
    // TearDown runs.
    use(&server);
}
} // namespace network_endpoint_tests
