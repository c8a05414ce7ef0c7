#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Shims/NetKit/Address.h"
#include "Shims/NetKit/Internal/ByteOrder.h"
#include "Shims/NetKit/Internal/PeerMessages.h"
#include "Shims/NetKit/Peer.h"
#include "Shims/NetKit/TestData/NetKitTestSupport.h"

// Connections set up against peers that are full, are oneself, or speak ENet without keeping to the kit's
// handshake (a raw ENet host writes the handshake's messages by hand).
namespace netkit
{
namespace
{
constexpr uint8_t kHello = 1;
constexpr uint8_t kWelcome = 2;
constexpr uint8_t kPong = 4;

std::vector<uint8_t> Hello(uint64_t guid, const char* password = "")
{
    std::vector<uint8_t> bytes{kHello};
    AppendBigEndian(bytes, guid, 8);
    AppendBigEndian(bytes, GetTimeMs(), 8);
    const size_t length = std::strlen(password);
    AppendBigEndian(bytes, length, 2);
    bytes.insert(bytes.end(), password, password + length);
    return bytes;
}

std::vector<uint8_t> Welcome(uint8_t result, uint64_t guid)
{
    std::vector<uint8_t> bytes{kWelcome, result};
    AppendBigEndian(bytes, guid, 8);
    AppendBigEndian(bytes, GetTimeMs(), 8);
    bytes.resize(24, 0); // the observed address and port
    return bytes;
}

SystemAddress Loopback(uint16_t port)
{
    SystemAddress address;
    EXPECT_TRUE(ResolveAddress("127.0.0.1", port, address));
    return address;
}
} // namespace

TEST(NetKitHandshake, APeerWithEveryPlaceTakenTurnsNewcomersAwayAndConnectsNowhere)
{
    TestPeer server(4, 1);
    TestPeer first;
    TestPeer second;
    TestPeer elsewhere(4);
    ConnectAndWait(first, server);
    EXPECT_EQ(server.peer->GetMaximumNumberOfPeers(), 1);
    // Four attempts of 250 ms: a newcomer nobody answered would hear 15 after a second; a refusal comes first.
    ASSERT_TRUE(second.peer->Connect("127.0.0.1", server.Port(), nullptr, 0, 0, 4, 250));
    ASSERT_TRUE(PumpUntil({&first, &second, &server},
                          [&]
                          {
                              return second.Find(kMessageNoFreeIncomingConnections) != nullptr ||
                                     second.Find(kMessageConnectionAttemptFailed) != nullptr;
                          }));
    EXPECT_NE(second.Find(kMessageNoFreeIncomingConnections), nullptr);
    EXPECT_EQ(server.Count(kMessageNewIncomingConnection), 1u);
    EXPECT_FALSE(server.peer->Connect("127.0.0.1", elsewhere.Port(), nullptr, 0));
}

TEST(NetKitHandshake, AnAttemptClosedBeforeItIsAnsweredFreesItsPlace)
{
    uint16_t deadPort = 0;
    {
        TestPeer gone;
        deadPort = gone.Port();
    }
    TestPeer server(4, 1);
    ASSERT_TRUE(server.peer->Connect("127.0.0.1", deadPort, nullptr, 0));
    server.peer->CloseConnection(Loopback(deadPort), true);
    EXPECT_EQ(server.peer->GetConnectionState(Loopback(deadPort)), ConnectionState::kNotConnected);
    // The slot the attempt held is the one a newcomer gets next.
    TestPeer client;
    ConnectAndWait(client, server);
    EXPECT_EQ(client.Count(kMessageConnectionAttemptFailed), 0u);
}

TEST(NetKitHandshake, ACloseRightAfterAReconnectEndsTheNewAttempt)
{
    TestPeer server(4);
    TestPeer client;
    ConnectAndWait(client, server);
    client.peer->CloseConnection(server.Address(), true);
    client.received.clear();
    Connect(client, server);
    EXPECT_EQ(client.peer->GetConnectionState(server.Address()), ConnectionState::kPending);
    client.peer->CloseConnection(server.Address(), true);
    ASSERT_TRUE(
        PumpUntil({&client, &server},
                  [&] { return client.peer->GetConnectionState(server.Address()) == ConnectionState::kNotConnected; }));
    EXPECT_EQ(client.Count(kMessageConnectionAccepted), 0u);
    EXPECT_EQ(client.peer->NumberOfConnections(), 0);
}

TEST(NetKitHandshake, ARefusedClientMayTryAgainAtOnce)
{
    TestPeer server(4);
    server.peer->SetIncomingPassword("secret", 6);
    TestPeer client;
    Connect(client, server, "wrong");
    // The retry is made while the refused connection is still being closed, as a handler of the refusal would.
    ASSERT_TRUE(PumpUntil({&client, &server}, [&] { return client.Find(kMessageInvalidPassword) != nullptr; }));
    Connect(client, server, "secret");
    ASSERT_TRUE(PumpUntil({&client, &server}, [&] { return client.Find(kMessageConnectionAccepted) != nullptr; }));
    EXPECT_EQ(client.Count(kMessageAlreadyConnected), 0u);
    EXPECT_EQ(client.peer->GetConnectionState(server.Address()), ConnectionState::kConnected);
}

TEST(NetKitHandshake, ConnectingToOneselfFails)
{
    TestPeer peer(4);
    ASSERT_TRUE(peer.peer->Connect("127.0.0.1", peer.Port(), nullptr, 0, 0, 2, 100));
    ASSERT_TRUE(PumpUntil({&peer}, [&] { return peer.Find(kMessageConnectionAttemptFailed) != nullptr; }));
    EXPECT_EQ(peer.Count(kMessageNewIncomingConnection), 0u);
    EXPECT_EQ(peer.Count(kMessageConnectionAccepted), 0u);
    EXPECT_EQ(peer.peer->NumberOfConnections(), 0);
}

TEST(NetKitHandshake, APasswordTooLongForTheHelloIsRefusedAtOnce)
{
    TestPeer server(4);
    TestPeer client;
    const std::string password(kMaxPasswordLength + 1, 'p');
    EXPECT_FALSE(client.peer->Connect("127.0.0.1", server.Port(), password.data(), static_cast<int>(password.size())));
    EXPECT_EQ(client.peer->GetConnectionState(server.Address()), ConnectionState::kNotConnected);
}

TEST(NetKitHandshake, AServerThatNeverWelcomesProperlyFailsTheAttemptAfterItsLimit)
{
    enum class Reply
    {
        kNothing,
        kUnknownResult, // a result byte that is no refusal would otherwise surface as a packet of its own
        kCutShort,
        kHangsUp, // mid-handshake: the attempt fails at once rather than after the limit
    };
    for (const Reply reply : {Reply::kNothing, Reply::kUnknownResult, Reply::kCutShort, Reply::kHangsUp})
    {
        RawEnetHost server(true);
        TestPeer client;
        ASSERT_TRUE(client.peer->Connect("127.0.0.1", server.Port(), nullptr, 0, 0, 2, 200));
        ASSERT_TRUE(PumpUntil({&client}, [&] { return server.Service(), !server.received.empty(); }));
        if (reply == Reply::kUnknownResult)
            server.Send(Welcome(kMessageRemoteCall, 77));
        else if (reply == Reply::kCutShort)
        {
            std::vector<uint8_t> cut = Welcome(0, 77);
            cut.pop_back();
            server.Send(cut);
        }
        else if (reply == Reply::kHangsUp)
        {
            enet_peer_disconnect_now(server.peer, 0);
            server.connected = false;
        }
        ASSERT_TRUE(PumpUntil({&client}, [&]
                              { return server.Service(), client.Find(kMessageConnectionAttemptFailed) != nullptr; }))
            << static_cast<int>(reply);
        ASSERT_EQ(client.received.size(), 1u) << static_cast<int>(reply);
        EXPECT_EQ(client.received[0].sender, Loopback(server.Port()));
        EXPECT_EQ(client.peer->GetConnectionState(Loopback(server.Port())), ConnectionState::kNotConnected);
        // The server is told rather than left to its own time-out.
        EXPECT_TRUE(PumpUntil(
            {&client}, [&] { return server.Service(), !server.connected; }, 2000))
            << static_cast<int>(reply);
    }
}

TEST(NetKitHandshake, MessagesThatOvertakeTheWelcomeArriveAfterTheAcceptance)
{
    RawEnetHost server(true);
    TestPeer client;
    ASSERT_TRUE(client.peer->Connect("127.0.0.1", server.Port(), nullptr, 0));
    ASSERT_TRUE(PumpUntil({&client}, [&] { return server.Service(), !server.received.empty(); }));
    server.Send({kFirstUserMessage, 1}, 0);
    server.Send({kFirstUserMessage, 2}, 0);
    ASSERT_TRUE(
        PumpUntil({&client}, [&] { return server.Service(), client.peer->GetStatistics().datagramsReceived >= 3; }));
    server.Send(Welcome(0, 77));
    ASSERT_TRUE(PumpUntil({&client}, [&] { return server.Service(), client.Count(kFirstUserMessage) == 2; }));
    ASSERT_EQ(client.received.size(), 3u);
    EXPECT_EQ(client.received[0].identifier, kMessageConnectionAccepted);
    EXPECT_EQ(client.received[1].bytes, (std::vector<uint8_t>{kFirstUserMessage, 1}));
    EXPECT_EQ(client.received[2].bytes, (std::vector<uint8_t>{kFirstUserMessage, 2}));
    EXPECT_EQ(client.received[2].guid.value, 77u);
}

TEST(NetKitHandshake, AHelloThatLiesAboutItsLengthAndAPongFromTheFutureChangeNothing)
{
    TestPeer server(4);
    RawEnetHost client(false);
    client.ConnectTo(server.Port());
    ASSERT_TRUE(PumpUntil({&server}, [&] { return client.Service(), client.connected; }));
    std::vector<uint8_t> lying = Hello(41);
    lying[18] = 200; // a password length the packet does not hold
    std::vector<uint8_t> future{kPong};
    AppendBigEndian(future, GetTimeUs() + 1000000000ull, 8); // 1,000 s ahead: no ping of ours
    AppendBigEndian(future, 0, 8);
    client.Send(lying);
    client.Send(future);
    client.Send(Hello(42));
    ASSERT_TRUE(
        PumpUntil({&server}, [&] { return client.Service(), server.Find(kMessageNewIncomingConnection) != nullptr; }));
    EXPECT_EQ(server.Count(kMessageNewIncomingConnection), 1u);
    EXPECT_EQ(server.Find(kMessageNewIncomingConnection)->guid.value, 42u);
    const SystemAddress from = server.Find(kMessageNewIncomingConnection)->sender;
    client.Send(future);
    // A time stamp in the client's clock (the same as ours here): a pong taken for an answer would move it by
    // the 1,000 s the pong lies about.
    std::vector<uint8_t> stamped{kMessageTimestamp};
    const uint64_t sentAt = GetTimeMs();
    AppendBigEndian(stamped, sentAt, 8);
    stamped.push_back(kFirstUserMessage);
    client.Send(stamped, 0);
    ASSERT_TRUE(PumpUntil({&server}, [&] { return client.Service(), server.Find(kMessageTimestamp) != nullptr; }));
    const int64_t arrived = static_cast<int64_t>(ReadBigEndian(server.Find(kMessageTimestamp)->bytes.data() + 1, 8));
    EXPECT_LT(std::llabs(arrived - static_cast<int64_t>(sentAt)), 100000);
    EXPECT_EQ(server.peer->GetAveragePing(from), -1); // the client never answered a ping
}

TEST(NetKitHandshake, TimeStampsOfAPeerWithAnotherClockArriveInOursWhenTheStampIsWhole)
{
    TestPeer server(4);
    RawEnetHost client(false);
    client.ConnectTo(server.Port());
    ASSERT_TRUE(PumpUntil({&server}, [&] { return client.Service(), client.connected; }));
    // The client's clock runs 1,000 s behind ours; it answers no ping, so the hello's clock reading is all
    // the server learns (off by the hello's trip only).
    constexpr uint64_t kBehindMs = 1000000;
    std::vector<uint8_t> hello;
    ASSERT_TRUE(WriteHello({42, GetTimeMs() - kBehindMs, ""}, hello));
    client.Send(hello);
    ASSERT_TRUE(
        PumpUntil({&server}, [&] { return client.Service(), server.Find(kMessageNewIncomingConnection) != nullptr; }));
    const uint64_t remoteTime = 5000000;
    std::vector<uint8_t> whole{kMessageTimestamp}; // 9 bytes: the stamp alone
    AppendBigEndian(whole, remoteTime, 8);
    std::vector<uint8_t> withIdentifier = whole;
    withIdentifier.push_back(kFirstUserMessage);
    std::vector<uint8_t> cut(whole.begin(), whole.end() - 1); // 8 bytes: no stamp to turn
    for (const std::vector<uint8_t>* bytes : {&whole, &withIdentifier, &cut})
        client.Send(*bytes, 0);
    ASSERT_TRUE(PumpUntil({&server}, [&] { return client.Service(), server.Count(kMessageTimestamp) == 3; }));
    std::vector<const Received*> stamped;
    for (const Received& entry : server.received)
        if (entry.identifier == kMessageTimestamp)
            stamped.push_back(&entry);
    for (int i = 0; i < 2; ++i)
    {
        const uint64_t arrived = ReadBigEndian(stamped[i]->bytes.data() + 1, 8);
        EXPECT_GE(arrived, remoteTime + kBehindMs) << i;
        EXPECT_LT(arrived, remoteTime + kBehindMs + 100000) << i; // the hello's trip, however loaded the machine
    }
    EXPECT_EQ(stamped[1]->bytes.back(), kFirstUserMessage);
    EXPECT_EQ(stamped[2]->bytes, cut);
}
} // namespace netkit
