/*
 * Drives real peers against each other over ENet with many connections, large packets, shutdowns
 * from inside a receive loop and two threads. Each test starts a server with one or more clients,
 * services them until a condition holds, then checks what arrived. A peer makes progress only
 * while its own methods run, so any peer left out of the list given to PumpUntil has to be drained
 * inside the condition.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include <enet/enet.h>

#include "Shims/NetKit/Peer.h"
#include "Shims/NetKit/TestData/NetKitTestSupport.h"

// Many connections, packets at the size ENet carries, and a peer shut down from inside its own receive loop.
namespace netkit
{
TEST(NetKitPeerLoad, SixtyFourClientsConnectAtOnceAndEachHearsABroadcast)
{
    constexpr uint16_t kClients = 64;
    TestPeer server(kClients, kClients);
    std::vector<std::unique_ptr<TestPeer>> clients;
    // Connections are only started here, not awaited, so all the handshakes are in flight together
    // when pumping begins.
    for (int i = 0; i < kClients; ++i)
    {
        clients.push_back(std::make_unique<TestPeer>());
        Connect(*clients.back(), server);
    }
    // The clients are not in the pumped list, so without this drain their side of the handshake
    // would never advance and the server's count would stay short.
    const auto drainClients = [&]
    {
        for (const auto& client : clients)
            client->Drain();
    };
    // The comma operator drains every client first and then yields the comparison as the
    // condition's result.
    ASSERT_TRUE(
        PumpUntil({&server}, [&] { return drainClients(), server.Count(kMessageNewIncomingConnection) == kClients; }));
    EXPECT_EQ(server.peer->NumberOfConnections(), kClients);
    const std::vector<uint8_t> bytes = Numbered(kFirstUserMessage, 7);
    // A broadcast goes to every connection except its target, so the unassigned address leaves
    // nobody out.
    ASSERT_TRUE(server.peer->Send(bytes.data(), static_cast<uint32_t>(bytes.size()), kPriorityHigh, kReliableOrdered, 0,
                                  kUnassignedSystemAddress, true));
    ASSERT_TRUE(PumpUntil({&server},
                          [&]
                          {
                              // The count must be exactly one: a client still at zero keeps the
                              // wait going, and one that heard the broadcast twice can never
                              // satisfy it.
                              drainClients();
                              for (const auto& client : clients)
                                  if (client->Count(kFirstUserMessage) != 1)
                                      return false;
                              return true;
                          }));
    for (const auto& client : clients)
        EXPECT_EQ(client->Count(kMessageConnectionAccepted), 1u);
}

TEST(NetKitPeerLoad, PacketsUpToENetsLimitArriveWholeAndLargerOnesAreRefused)
{
    TestPeer server(4);
    TestPeer client;
    ConnectAndWait(client, server);
    std::vector<uint8_t> big(1u << 20);
    // Because 131 is odd, the low byte runs through all 256 values before repeating (0, 131, 6,
    // 137, ...), so data displaced by anything but a multiple of 256 bytes shows up as a mismatch.
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<uint8_t>(i * 131);
    // The first byte is the message identifier, so it replaces the pattern's value before sending.
    big[0] = kFirstUserMessage;
    const SystemAddress to = server.Address();
    ASSERT_TRUE(client.peer->Send(big.data(), static_cast<uint32_t>(big.size()), kPriorityHigh, kReliableOrdered, 0, to,
                                  false));
    // Larger than a datagram: carried in fragments although it asks for no reliability.
    ASSERT_TRUE(client.peer->Send(big.data(), 100000, kPriorityHigh, kUnreliableSequenced, 0, to, false));
    ASSERT_TRUE(PumpUntil({&client, &server}, [&] { return server.Count(kFirstUserMessage) == 2; }));
    // No arrival order is assumed between the two packets, as they use different reliabilities.
    // Both were sent from the start of the same buffer, so the shorter one is compared with the
    // first 100000 bytes of it.
    for (const Received& entry : server.received)
        if (entry.identifier == kFirstUserMessage)
        {
            EXPECT_TRUE(entry.bytes.size() == big.size() || entry.bytes.size() == 100000u);
            EXPECT_TRUE(std::equal(entry.bytes.begin(), entry.bytes.end(), big.begin()));
        }
    // One byte above ENet's default limit; Send itself has to return false, rather than the packet
    // being lost later.
    std::vector<uint8_t> tooBig(ENET_HOST_DEFAULT_MAXIMUM_PACKET_SIZE + 1, kFirstUserMessage);
    EXPECT_FALSE(client.peer->Send(tooBig.data(), static_cast<uint32_t>(tooBig.size()), kPriorityHigh, kReliableOrdered,
                                   0, to, false));
}

TEST(NetKitPeerLoad, APeerShutDownInsideItsReceiveLoopEndsTheLoopCleanly)
{
    TestPeer server(4);
    Peer* client = Peer::Create();
    SocketDescriptor descriptor;
    descriptor.hostAddress = "127.0.0.1";
    ASSERT_EQ(client->Startup(2, 0, &descriptor, 1), StartupResult::kStarted);
    ASSERT_TRUE(client->Connect("127.0.0.1", server.Port(), nullptr, 0));
    bool shut = false;
    // Only the server is pumped; the client is a bare Peer, serviced by the receive loop inside
    // the condition.
    ASSERT_TRUE(PumpUntil({&server},
                          [&]
                          {
                              while (Packet* packet = client->ReceiveDispatchingRemoteCalls())
                              {
                                  if (packet->data[0] == kMessageConnectionAccepted)
                                  {
                                      // The server runs on this same thread and cannot answer
                                      // during the wait, so the 200 ms limit is what keeps this
                                      // call from blocking on it.
                                      client->Shutdown(200);
                                      shut = true;
                                  }
                                  // The packet was handed out before the shutdown and is released
                                  // after it, so it must outlive the connection it came from. The
                                  // loop then calls the stopped peer once more and needs null to
                                  // end.
                                  client->DeallocatePacket(packet);
                              }
                              return shut;
                          }));
    EXPECT_FALSE(client->IsActive());
    // The notice was sent during Shutdown, but the server can read it only now that it is pumped
    // again.
    ASSERT_TRUE(PumpUntil({&server}, [&] { return server.Find(kMessageDisconnectionNotification) != nullptr; }));
    Peer::Destroy(client);
}

TEST(NetKitPeerLoad, ARemoteCallHandlerThatShutsItsPeerDownRunsNoQueuedCallAfterwards)
{
    // The handler captures nothing, so it reaches the peer and the counter through statics. The
    // counter is reset by hand because a static keeps its value if the test runs again in one
    // process.
    static Peer* s_Server;
    static int s_Calls;
    s_Calls = 0;
    s_Server = Peer::Create();
    SocketDescriptor descriptor;
    descriptor.hostAddress = "127.0.0.1";
    ASSERT_EQ(s_Server->Startup(4, 0, &descriptor, 1), StartupResult::kStarted);
    // The incoming limit starts at zero, so it is raised before the client tries to connect.
    s_Server->SetMaximumIncomingConnections(4);
    s_Server->RegisterRemoteCall("__Stop",
                                 [](const RemoteCallParameters*)
                                 {
                                     ++s_Calls;
                                     s_Server->Shutdown(100);
                                 });
    TestPeer client;
    // The descriptor left the port at 0, meaning any free one, so the bound port is read back from
    // the peer.
    ASSERT_TRUE(client.peer->Connect("127.0.0.1", s_Server->GetInternalId().port, nullptr, 0));
    const auto serve = []
    {
        while (Packet* packet = s_Server->ReceiveDispatchingRemoteCalls())
            s_Server->DeallocatePacket(packet);
    };
    ASSERT_TRUE(
        PumpUntil({&client},
                  [&] { return serve(), client.Find(kMessageConnectionAccepted) && s_Server->NumberOfConnections(); }));
    const SystemAddress server = client.Find(kMessageConnectionAccepted)->sender;
    // Three calls are queued so that others can be waiting when the first one shuts the server
    // down.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(
            client.peer->RemoteCall("__Stop", nullptr, 0, kPriorityHigh, kReliableOrdered, 0, server, false, false, 0));
    ASSERT_TRUE(PumpUntil({&client}, [&] { return serve(), !s_Server->IsActive(); }));
    // One more drain after the shutdown gives any leftover call its chance to run; the count must
    // still be 1.
    serve();
    EXPECT_EQ(s_Calls, 1);
    Peer::Destroy(s_Server);
}

TEST(NetKitPeerLoad, PeersServicedOnTwoThreadsEachKeepTheirOwnTraffic)
{
    // Each thread owns one server and one client; nothing of one pair may leak into the other.
    constexpr uint32_t kCount = 300;
    // Both threads add to this counter, hence the atomic; it is judged once, after the join.
    std::atomic<int> failures{0};
    const auto pair = [&](uint8_t identifier)
    {
        TestPeer server(4);
        TestPeer client;
        Connect(client, server);
        if (!PumpUntil({&client, &server}, [&] { return client.Find(kMessageConnectionAccepted) != nullptr; }))
            return void(++failures);
        for (uint32_t i = 0; i < kCount; ++i)
        {
            const std::vector<uint8_t> bytes = Numbered(identifier, i);
            if (!client.peer->Send(bytes.data(), static_cast<uint32_t>(bytes.size()), kPriorityHigh, kReliableOrdered,
                                   0, server.Address(), false))
                ++failures;
        }
        if (!PumpUntil({&client, &server}, [&] { return server.Count(identifier) == kCount; }))
            ++failures;
        uint32_t expected = 0;
        // Messages below the user range, such as connection notices, are skipped. Short-circuiting
        // advances the expected number only for this pair's identifier, so 0, 1, 3 fails at 3,
        // where 2 was due.
        for (const Received& entry : server.received)
            if (entry.identifier >= kFirstUserMessage &&
                (entry.identifier != identifier || NumberOf(entry) != expected++))
                ++failures;
    };
    // The pairs use different identifiers, so a packet that strayed between them is recognisable.
    // The join must come before the captured counter goes out of scope.
    std::thread other(pair, static_cast<uint8_t>(kFirstUserMessage + 1));
    pair(kFirstUserMessage + 2);
    other.join();
    EXPECT_EQ(failures.load(), 0);
}
} // namespace netkit
