/*
 * Runs live peers against each other in one process over loopback and checks what each side
 * reports through messages, connection states and return values. A test builds its peers, has a
 * client connect to a listening one, then hands the peers to PumpUntil together with a condition
 * that ends the wait. Packets gathered on the way are looked up by their first byte with Find and
 * Count, or walked through in received when arrival order matters. Checks that something did not
 * happen come after a wait for a later event, so that a stray message has had its chance to show
 * up. Two tests step outside the helpers: one drives a bare Peer that its own handler destroys,
 * the other a raw ENet host that connects but says nothing.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include <enet/enet.h>

#include "Shims/NetKit/Address.h"
#include "Shims/NetKit/Internal/ByteOrder.h"
#include "Shims/NetKit/Peer.h"
#include "Shims/NetKit/TestData/NetKitTestSupport.h"

namespace netkit
{
TEST(NetKitPeer, AConnectIsAcceptedOnTheClientAndNewOnTheServerWithEachOthersAddressAndGuid)
{
    TestPeer server(4);
    TestPeer client;
    ConnectAndWait(client, server);

    // Find yields a pointer that is null when no such message was collected, so the dereference
    // depends on ConnectAndWait having gathered both messages first.
    const Received& accepted = *client.Find(kMessageConnectionAccepted);
    EXPECT_EQ(accepted.sender, server.Address());
    // Asking a peer for the guid of kUnassignedSystemAddress gives its own guid, which makes it
    // possible to compare what one side was told with what the other side calls itself.
    EXPECT_EQ(accepted.guid, server.peer->GetGuidFromSystemAddress(kUnassignedSystemAddress));
    const Received& incoming = *server.Find(kMessageNewIncomingConnection);
    EXPECT_EQ(incoming.sender, client.Address());
    EXPECT_EQ(incoming.guid, client.peer->GetGuidFromSystemAddress(kUnassignedSystemAddress));

    EXPECT_TRUE(client.peer->IsConnected(server.Address()));
    // The lookup has to work in both directions: guid to address on the client, address to guid on
    // the server.
    EXPECT_EQ(client.peer->GetSystemAddressFromGuid(accepted.guid), server.Address());
    EXPECT_EQ(server.peer->GetGuidFromSystemAddress(client.Address()), incoming.guid);
    EXPECT_EQ(client.peer->GetExternalId(kUnassignedSystemAddress), client.Address());
    EXPECT_EQ(server.peer->NumberOfConnections(), 1);
    // Both peers live in one process, so a guid derived from the process or machine alone would
    // make them equal and fail here.
    EXPECT_NE(client.peer->GetGuidFromSystemAddress(kUnassignedSystemAddress),
              server.peer->GetGuidFromSystemAddress(kUnassignedSystemAddress));
}

TEST(NetKitPeer, AWrongPasswordIsRefusedOnTheClientAndLeavesNoConnectionOnTheServer)
{
    TestPeer server(4);
    // The length is passed separately and counts the six letters without the terminating zero.
    server.peer->SetIncomingPassword("secret", 6);
    TestPeer client;
    Connect(client, server, "wrong");
    ASSERT_TRUE(PumpUntil({&client, &server}, [&] { return client.Find(kMessageInvalidPassword) != nullptr; }));
    // The refusal message can reach the client before both ends have finished closing, so the
    // states are awaited rather than checked once.
    ASSERT_TRUE(
        PumpUntil({&client, &server},
                  [&]
                  {
                      return client.peer->GetConnectionState(server.Address()) == ConnectionState::kNotConnected &&
                             server.peer->GetConnectionState(client.Address()) == ConnectionState::kNotConnected;
                  }));
    // A refused client must stay invisible to the server's user, and the client must get the
    // refusal as its one outcome: neither an acceptance nor a general failed attempt may accompany
    // it.
    EXPECT_EQ(server.Count(kMessageNewIncomingConnection), 0u);
    EXPECT_EQ(client.Count(kMessageConnectionAccepted), 0u);
    EXPECT_EQ(client.Count(kMessageConnectionAttemptFailed), 0u);

    // A fresh client with the right password shows that the earlier refusal came from the password
    // and that the server still accepts connections afterwards.
    TestPeer second;
    Connect(second, server, "secret");
    ASSERT_TRUE(PumpUntil({&second, &server}, [&] { return second.Find(kMessageConnectionAccepted) != nullptr; }));
}

TEST(NetKitPeer, AServerWithoutFreeIncomingConnectionsTurnsTheNextClientAway)
{
    // One incoming slot: the first client takes it, so the second meets a server that is running
    // and reachable but full.
    TestPeer server(1);
    TestPeer first;
    TestPeer second;
    ConnectAndWait(first, server);
    Connect(second, server);
    // The first client is pumped along with the others so that its connection stays served and
    // keeps the slot taken.
    ASSERT_TRUE(PumpUntil({&first, &second, &server},
                          [&] { return second.Find(kMessageNoFreeIncomingConnections) != nullptr; }));
    EXPECT_EQ(server.Count(kMessageNewIncomingConnection), 1u);
    EXPECT_EQ(server.peer->NumberOfConnections(), 1);
}

TEST(NetKitPeer, ConnectingTwiceReportsAlreadyConnected)
{
    TestPeer server(4);
    TestPeer client;
    ConnectAndWait(client, server);
    // The first connection is still open, so this request must end in a message of its own, naming
    // the server, instead of a second acceptance.
    Connect(client, server);
    ASSERT_TRUE(PumpUntil({&client, &server}, [&] { return client.Find(kMessageAlreadyConnected) != nullptr; }));
    EXPECT_EQ(client.Find(kMessageAlreadyConnected)->sender, server.Address());
}

TEST(NetKitPeer, ConnectingWhereNobodyAnswersFailsAfterTheAttempts)
{
    uint16_t deadPort = 0;
    {
        // A short-lived peer claims a port and gives it up at the end of the block. That yields a
        // port number that was just valid on this machine but has no listener any more.
        TestPeer gone;
        deadPort = gone.Port();
    }
    TestPeer client;
    ASSERT_TRUE(client.peer->Connect("127.0.0.1", deadPort, nullptr, 0, 0, 2, 100));
    ASSERT_TRUE(PumpUntil({&client}, [&] { return client.Find(kMessageConnectionAttemptFailed) != nullptr; }));
    // The failure message has to name the target of the attempt, so that a caller with several
    // attempts running can tell them apart.
    EXPECT_EQ(client.Find(kMessageConnectionAttemptFailed)->sender.port, deadPort);
    // The top-level domain "invalid" is reserved and never resolves, so a name that cannot be
    // looked up makes Connect itself return false; no message needs to be awaited.
    EXPECT_FALSE(client.peer->Connect("no.such.host.invalid", 1, nullptr, 0));
}

TEST(NetKitPeer, ClosingWithANoticeTellsTheOtherSideOnceAndClosingOneselfReportsNothing)
{
    TestPeer server(4);
    TestPeer client;
    ConnectAndWait(client, server);
    // With true as the second argument the other side is told about the closing; the time-out test
    // passes false to leave without a notice.
    client.peer->CloseConnection(server.Address(), true);
    ASSERT_TRUE(
        PumpUntil({&client, &server}, [&] { return server.Find(kMessageDisconnectionNotification) != nullptr; }));
    // Waiting until the client's own side is closed as well lets the zero counts below cover the
    // whole closing, not just its beginning.
    ASSERT_TRUE(
        PumpUntil({&client, &server},
                  [&] { return client.peer->GetConnectionState(server.Address()) == ConnectionState::kNotConnected; }));
    // One closing gives one notice on the far side. The side that closed gets neither a notice nor
    // a loss, since it knows already.
    EXPECT_EQ(server.Count(kMessageDisconnectionNotification), 1u);
    EXPECT_EQ(client.Count(kMessageDisconnectionNotification), 0u);
    EXPECT_EQ(client.Count(kMessageConnectionLost), 0u);
}

TEST(NetKitPeer, AServerShutdownNotifiesItsClientsAndDropsWhatWasQueued)
{
    TestPeer server(4);
    TestPeer client;
    ConnectAndWait(client, server);
    const std::vector<uint8_t> bytes = Numbered(kFirstUserMessage + 5, 1);
    // The message goes out just before the shutdown and the server is not pumped in between, so
    // whatever reached it must be discarded and not handed out by the Receive below.
    ASSERT_TRUE(client.peer->Send(bytes.data(), 5, kPriorityHigh, kReliableOrdered, 0, server.Address(), false));
    server.peer->Shutdown(300);
    EXPECT_FALSE(server.peer->IsActive());
    // A stopped peer can still be called: Receive gives null and Send gives false.
    EXPECT_EQ(server.peer->Receive(), nullptr);
    EXPECT_FALSE(server.peer->Send(bytes.data(), 5, kPriorityHigh, kReliableOrdered, 0, client.Address(), false));
    // Only the client is pumped here. The notice therefore has to leave the server within
    // Shutdown, because nothing services the server afterwards.
    ASSERT_TRUE(PumpUntil({&client}, [&] { return client.Find(kMessageDisconnectionNotification) != nullptr; }));
}

TEST(NetKitPeer, APeerThatVanishesIsLostAfterTheTimeOut)
{
    TestPeer server(4);
    // The time-out is set with the unassigned address before any client exists, so it has to apply
    // to connections made later.
    server.peer->SetTimeoutTime(400, kUnassignedSystemAddress);
    TestPeer client;
    ConnectAndWait(client, server);
    client.peer->CloseConnection(server.Address(), false); // gone without a word
    // Both peers stay pumped, yet the server hears nothing more of this connection and must find
    // the loss by its own time-out.
    ASSERT_TRUE(PumpUntil({&client, &server}, [&] { return server.Find(kMessageConnectionLost) != nullptr; }));
    EXPECT_EQ(server.Find(kMessageConnectionLost)->sender, client.Address());
    // A silent departure is reported as a loss and not also as a notice, while the client that
    // left on purpose gets no loss message.
    EXPECT_EQ(server.Count(kMessageDisconnectionNotification), 0u);
    EXPECT_EQ(client.Count(kMessageConnectionLost), 0u);
}

TEST(NetKitPeer, AThousandReliableOrderedPacketsArriveCompleteAndInOrder)
{
    TestPeer server(4);
    TestPeer client;
    ConnectAndWait(client, server);
    constexpr uint32_t kCount = 1000;
    for (uint32_t i = 0; i < kCount; ++i)
    {
        // The sizes run from 8 to 707 bytes and start over: packet 699 has 8 + 699 = 707 bytes,
        // packet 700 has 8 again. Each packet carries its index as its number, so order and length
        // can both be checked on arrival.
        const std::vector<uint8_t> bytes = Numbered(kFirstUserMessage + 1, i, 8 + i % 700);
        ASSERT_TRUE(client.peer->Send(bytes.data(), static_cast<uint32_t>(bytes.size()), kPriorityHigh,
                                      kReliableOrdered, 3, server.Address(), false));
    }
    // The condition compares for equality, so a duplicate that pushed the count past 1000 between
    // two checks would let the wait run out.
    ASSERT_TRUE(PumpUntil({&client, &server}, [&] { return server.Count(kFirstUserMessage + 1) == kCount; }));
    uint32_t expected = 0;
    for (const Received& entry : server.received)
        if (entry.identifier == kFirstUserMessage + 1)
        {
            // The expected number rises by one per packet, so a gap, a duplicate or a swap fails
            // at the first packet concerned. The length follows from the same number.
            EXPECT_EQ(NumberOf(entry), expected);
            EXPECT_EQ(entry.bytes.size(), 8 + expected % 700);
            ++expected;
        }
}

TEST(NetKitPeer, SequencedUnreliablePacketsNeverArriveOutOfOrderAndTwoChannelsEachKeepTheirOrder)
{
    TestPeer server(4);
    TestPeer client;
    ConnectAndWait(client, server);
    constexpr uint32_t kCount = 300;
    for (uint32_t i = 0; i < kCount; ++i)
    {
        // Three streams are interleaved, each with its own identifier: sequenced on channel 1, and
        // reliable on channels 0 and 7 with different priorities. No order is demanded between the
        // streams, only within each.
        const std::vector<uint8_t> sequenced = Numbered(kFirstUserMessage + 2, i);
        ASSERT_TRUE(
            client.peer->Send(sequenced.data(), 8, kPriorityHigh, kUnreliableSequenced, 1, server.Address(), false));
        const std::vector<uint8_t> onZero = Numbered(kFirstUserMessage + 3, i);
        const std::vector<uint8_t> onSeven = Numbered(kFirstUserMessage + 4, i);
        ASSERT_TRUE(client.peer->Send(onZero.data(), 8, kPriorityHigh, kReliableOrdered, 0, server.Address(), false));
        ASSERT_TRUE(client.peer->Send(onSeven.data(), 8, kPriorityLow, kReliableOrdered, 7, server.Address(), false));
    }
    // The wait covers the two reliable streams alone, because unreliable packets may be lost and
    // their full count may never be reached.
    ASSERT_TRUE(PumpUntil(
        {&client, &server}, [&]
        { return server.Count(kFirstUserMessage + 3) == kCount && server.Count(kFirstUserMessage + 4) == kCount; }));
    // The signed start value of -1 lets packet number 0 pass the strict comparison below.
    int64_t lastSequenced = -1;
    uint32_t nextZero = 0;
    uint32_t nextSeven = 0;
    for (const Received& entry : server.received)
    {
        if (entry.identifier == kFirstUserMessage + 2)
        {
            // Gaps are allowed, going back or repeating is not: 0, 1, 4 passes, while 0, 4, 1 and
            // 0, 1, 1 both fail.
            EXPECT_GT(static_cast<int64_t>(NumberOf(entry)), lastSequenced);
            lastSequenced = NumberOf(entry);
        }
        else if (entry.identifier == kFirstUserMessage + 3)
        {
            EXPECT_EQ(NumberOf(entry), nextZero++);
        }
        else if (entry.identifier == kFirstUserMessage + 4)
        {
            EXPECT_EQ(NumberOf(entry), nextSeven++);
        }
    }
    // At least one sequenced packet must have arrived; otherwise the loop would have had nothing
    // to compare and would pass without proof.
    EXPECT_GE(lastSequenced, 0);
}

TEST(NetKitPeer, ABroadcastReachesEveryConnectionButTheOneNamed)
{
    TestPeer server(4);
    TestPeer first;
    TestPeer second;
    ConnectAndWait(first, server);
    ConnectAndWait(second, server);
    const std::vector<uint8_t> bytes = Numbered(kFirstUserMessage + 6, 9);
    // With the last argument true, the address names the connection to leave out instead of the
    // one to send to.
    ASSERT_TRUE(server.peer->Send(bytes.data(), 8, kPriorityHigh, kReliableOrdered, 0, first.Address(), true));
    ASSERT_TRUE(PumpUntil({&first, &second, &server}, [&] { return second.Find(kFirstUserMessage + 6) != nullptr; }));
    // The reliable stream is ordered: a marker sent after the broadcast to `first` arrives after it would have.
    const std::vector<uint8_t> marker = Numbered(kFirstUserMessage + 7, 0);
    // The marker uses the same reliability and channel as the broadcast. On another channel it
    // could overtake a broadcast packet, and its arrival would prove nothing.
    ASSERT_TRUE(server.peer->Send(marker.data(), 8, kPriorityHigh, kReliableOrdered, 0, first.Address(), false));
    ASSERT_TRUE(PumpUntil({&first, &server}, [&] { return first.Find(kFirstUserMessage + 7) != nullptr; }));
    EXPECT_EQ(first.Count(kFirstUserMessage + 6), 0u);
}

TEST(NetKitPeer, SendRefusesWhatItCannotCarry)
{
    TestPeer server(4);
    TestPeer client;
    ConnectAndWait(client, server);
    const uint8_t byte = kFirstUserMessage;
    const SystemAddress to = server.Address();
    // Each refused call differs from the accepted one at the end in a single respect: no length,
    // no data, a channel one past the last, an unknown priority, an unknown reliability or an
    // address without a connection.
    EXPECT_FALSE(client.peer->Send(&byte, 0, kPriorityHigh, kReliable, 0, to, false));
    EXPECT_FALSE(client.peer->Send(nullptr, 1, kPriorityHigh, kReliable, 0, to, false));
    // Channels count from zero, so kOrderingChannels itself is the first value out of range.
    EXPECT_FALSE(client.peer->Send(&byte, 1, kPriorityHigh, kReliable, kOrderingChannels, to, false));
    EXPECT_FALSE(client.peer->Send(&byte, 1, static_cast<Priority>(9), kReliable, 0, to, false));
    EXPECT_FALSE(client.peer->Send(&byte, 1, kPriorityHigh, static_cast<Reliability>(9), 0, to, false));
    SystemAddress stranger = to;
    // The cast keeps the sum within 16 bits: port 65535 would become 0, which still differs from
    // the connected port.
    stranger.port = static_cast<uint16_t>(to.port + 1);
    EXPECT_FALSE(client.peer->Send(&byte, 1, kPriorityHigh, kReliable, 0, stranger, false));
    // The same call with valid arguments succeeds, so the refusals above cannot stem from a broken
    // connection.
    EXPECT_TRUE(client.peer->Send(&byte, 1, kPriorityHigh, kReliable, 0, to, false));
}

TEST(NetKitPeer, ATimeStampedPacketArrivesInTheReceiversClockWithinFiveMilliseconds)
{
    TestPeer server(4);
    TestPeer client;
    ConnectAndWait(client, server);
    // The server measures the client's clock with its pings; one quick round trip (at most 2 ms, which any
    // machine gives now and then) bounds the offset's error to 1 ms.
    ASSERT_TRUE(PumpUntil({&client, &server},
                          [&]
                          {
                              // A new ping goes out on each turn until a quick answer comes back.
                              // A last ping of zero or below does not end the wait.
                              server.peer->Ping(client.Address());
                              const int last = server.peer->GetLastPing(client.Address());
                              return last > 0 && last <= 2;
                          }));
    // The packet holds the time-stamp identifier in byte 0, the time in bytes 1 to 8 with the high
    // byte first, and the user's own identifier in byte 9: ten bytes in all.
    std::vector<uint8_t> bytes{kMessageTimestamp};
    const uint64_t sentAt = GetTimeMs();
    AppendBigEndian(bytes, sentAt, 8);
    bytes.push_back(kFirstUserMessage + 8);
    ASSERT_TRUE(client.peer->Send(bytes.data(), static_cast<uint32_t>(bytes.size()), kPriorityHigh, kReliableOrdered, 0,
                                  server.Address(), false));
    ASSERT_TRUE(PumpUntil({&client, &server}, [&] { return server.Find(kMessageTimestamp) != nullptr; }));
    const Received& stamped = *server.Find(kMessageTimestamp);
    ASSERT_EQ(stamped.bytes.size(), 10u);
    EXPECT_EQ(stamped.bytes[9], kFirstUserMessage + 8);
    // The value is made signed because the converted stamp may lie slightly before sentAt, and an
    // unsigned difference would then wrap to a huge number.
    const int64_t arrived = static_cast<int64_t>(ReadBigEndian(stamped.bytes.data() + 1, 8));
    // One machine, one clock: the converted stamp is the sender's within the measured offset's error.
    EXPECT_LE(std::abs(arrived - static_cast<int64_t>(sentAt)), 5);
}

TEST(NetKitPeer, PingsGiveAPositiveAverageAndUnconnectedPingsAPong)
{
    TestPeer server(4);
    TestPeer client;
    // Without a connection there is no average, and -1 keeps that apart from a measured value.
    EXPECT_EQ(client.peer->GetAveragePing(server.Address()), -1);
    ConnectAndWait(client, server);
    client.peer->Ping(server.Address());
    ASSERT_TRUE(PumpUntil({&client, &server}, [&] { return client.peer->GetAveragePing(server.Address()) > 0; }));
    EXPECT_GT(client.peer->GetLastPing(server.Address()), 0);

    // A third peer that never connects takes the unconnected ping, so the existing connection
    // between the other two cannot account for the answer.
    TestPeer stranger;
    const uint64_t before = GetTimeMs();
    ASSERT_TRUE(stranger.peer->PingUnconnected("127.0.0.1", server.Port(), false));
    ASSERT_TRUE(PumpUntil({&stranger, &server}, [&] { return stranger.Find(kMessagePong) != nullptr; }));
    const Received& pong = *stranger.Find(kMessagePong);
    EXPECT_EQ(pong.sender, server.Address());
    // A pong is its identifier followed by an eight-byte time with the high byte first. The time
    // may not lie before the moment noted ahead of the ping.
    ASSERT_EQ(pong.bytes.size(), 9u);
    EXPECT_GE(ReadBigEndian(pong.bytes.data() + 1, 8), before);
    // The exchange of ping and pong must not leave a connection behind.
    EXPECT_EQ(stranger.peer->NumberOfConnections(), 0);
}

TEST(NetKitPeer, AServerThatAcceptsNoMoreAnswersNoPingThatAsksOnlyThen)
{
    // Zero incoming connections means this server is full from the start, while the witness with
    // four has room. Both get the same conditional ping, so only the room they have differs.
    TestPeer server(0);
    TestPeer stranger;
    TestPeer witness(4);
    ASSERT_TRUE(stranger.peer->PingUnconnected("127.0.0.1", server.Port(), true));
    // The ping to `witness` goes out after the one to `server`: once its pong is back, the server had its turn.
    ASSERT_TRUE(stranger.peer->PingUnconnected("127.0.0.1", witness.Port(), true));
    ASSERT_TRUE(PumpUntil({&stranger, &server, &witness}, [&] { return stranger.Find(kMessagePong) != nullptr; }));
    // Fifty more rounds over all three peers collect a late answer from the full server, if there
    // is one, before the pongs are counted.
    for (int i = 0; i < 50; ++i)
        for (TestPeer* peer : {&stranger, &server, &witness})
            peer->Drain();
    EXPECT_EQ(stranger.Count(kMessagePong), 1u);
    EXPECT_EQ(stranger.Find(kMessagePong)->sender, witness.Address());
}

TEST(NetKitPeer, PluginRequestsReportUnavailableWithoutADatagramLeaving)
{
    TestPeer server(4);
    TestPeer client;
    TestPeer stranger(4);
    ConnectAndWait(client, server);
    NatPunchthroughClient punch;
    LightweightDatabaseClient database;
    // Without an attached peer a request is refused as kNotAttached, even though the address given
    // belongs to a live connection between other objects.
    EXPECT_EQ(punch.OpenNat(kUnassignedPeerGuid, server.Address()), RequestResult::kNotAttached);
    ASSERT_TRUE(client.peer->AttachPlugin(&punch));
    ASSERT_TRUE(client.peer->AttachPlugin(&database));
    // A plug-in belongs to one peer at a time: the client already holds this one, so the server
    // cannot take it.
    EXPECT_FALSE(server.peer->AttachPlugin(&punch));

    // No facilitator exists; a database server this peer is not connected to cannot be asked.
    const uint64_t sentBefore = client.peer->GetStatistics().datagramsSent;
    const std::vector<uint8_t> header{0x02, 0x00, 0x00};
    EXPECT_EQ(punch.OpenNat(server.peer->GetGuidFromSystemAddress(kUnassignedSystemAddress), server.Address()),
              RequestResult::kUnavailable);
    // The stranger is running and listening, but the client has no connection to it. A reachable
    // address is thus not enough for a database request.
    EXPECT_EQ(database.QueryTable(header, "game", "", stranger.Address(), false), RequestResult::kUnavailable);
    EXPECT_EQ(database.UpdateRow(header, "game", "", 1, false, 0, {DatabaseCell{"NAME", false, 0, "host"}},
                                 stranger.Address(), false),
              RequestResult::kUnavailable);
    EXPECT_EQ(database.RemoveRow(header, "game", "", 3, stranger.Address(), false), RequestResult::kUnavailable);
    // Nothing is pumped between the two readings of the counter, so a request that sent a datagram
    // before reporting kUnavailable would show as a difference.
    EXPECT_EQ(client.peer->GetStatistics().datagramsSent, sentBefore);

    client.peer->DetachPlugin(&database);
    EXPECT_EQ(database.GetPeer(), nullptr);
    // After detaching, the result is kNotAttached although the client is still connected to this
    // very server.
    EXPECT_EQ(database.RemoveRow(header, "game", "", 3, server.Address(), false), RequestResult::kNotAttached);
}

// The database client's requests reach the server it is connected to in order, and read back field by field.
TEST(NetKitPeer, DatabaseRequestsReachTheConnectedServerWhole)
{
    TestPeer server(4);
    TestPeer client;
    ConnectAndWait(client, server);
    LightweightDatabaseClient database;
    ASSERT_TRUE(client.peer->AttachPlugin(&database));
    const std::vector<uint8_t> header{0x02, 0x00, 0x00};
    // The explicit length keeps the zero byte inside the text; built from the literal alone, the
    // string would end after "a". The number 25000.5 has an exact binary form, so it can be
    // compared for equality after the trip.
    const std::vector<DatabaseCell> cells{{"NAME", false, 0, std::string("a\0b", 3)}, {"PORT", true, 25000.5, ""}};
    EXPECT_EQ(database.UpdateRow(header, "game", "secret", 1, true, 0x01020304u, cells, server.Address(), false),
              RequestResult::kSent);
    EXPECT_EQ(database.QueryTable(header, "game", "", server.Address(), false), RequestResult::kSent);
    EXPECT_EQ(database.RemoveRow(header, "game", "", 7, server.Address(), false), RequestResult::kSent);
    // The removal was sent last and requests arrive in the order sent, so its arrival means the
    // two before it are there too.
    ASSERT_TRUE(PumpUntil({&server, &client}, [&] { return server.Find(kMessageDatabaseRemoveRow) != nullptr; }));

    std::vector<DatabaseRequest> requests;
    for (const Received& entry : server.received)
    {
        DatabaseRequest request;
        // The server's list also holds other messages, such as the one for the new connection. The
        // decoder returns false for those, which leaves the three requests in their order.
        if (DecodeDatabaseRequest(entry.bytes.data(), entry.bytes.size(), header.size(), request))
            requests.push_back(request);
    }
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].identifier, kMessageDatabaseUpdateRow);
    EXPECT_EQ(requests[0].header, header);
    EXPECT_EQ(requests[0].tableName, "game");
    EXPECT_EQ(requests[0].password, "secret");
    EXPECT_EQ(requests[0].updateMode, 1);
    EXPECT_TRUE(requests[0].hasRowId);
    EXPECT_EQ(requests[0].rowId, 0x01020304u);
    ASSERT_EQ(requests[0].cells.size(), 2u);
    EXPECT_EQ(requests[0].cells[0].columnName, "NAME");
    EXPECT_FALSE(requests[0].cells[0].isNumber);
    EXPECT_EQ(requests[0].cells[0].text, std::string("a\0b", 3));
    EXPECT_TRUE(requests[0].cells[1].isNumber);
    EXPECT_EQ(requests[0].cells[1].number, 25000.5);
    EXPECT_EQ(requests[1].identifier, kMessageDatabaseQueryRequest);
    // A query carries no cells, so the decoder must leave the list empty.
    EXPECT_TRUE(requests[1].cells.empty());
    EXPECT_EQ(requests[2].identifier, kMessageDatabaseRemoveRow);
    EXPECT_EQ(requests[2].rowId, 7u);
}

// A request cut at any length, padded, or with a damaged kind or flag is refused whole; a text holding a NUL
// cannot be sent.
TEST(NetKitPeer, DatabaseRequestReaderRefusesCutOrDamagedBytes)
{
    DatabaseRequest request;
    request.identifier = kMessageDatabaseUpdateRow;
    request.header = {0x02, 0x00, 0x00};
    request.tableName = "game";
    request.hasRowId = true;
    request.rowId = 9;
    request.cells = {{"NAME", false, 0, "host"}, {"PORT", true, 7, ""}};
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(EncodeDatabaseRequest(request, bytes));
    DatabaseRequest read;
    ASSERT_TRUE(DecodeDatabaseRequest(bytes.data(), bytes.size(), 3, read));
    // Every length from zero up to one byte short is tried, and the length is printed with a
    // failure to show which cut was wrongly accepted.
    for (size_t length = 0; length < bytes.size(); ++length)
        EXPECT_FALSE(DecodeDatabaseRequest(bytes.data(), length, 3, read)) << length;
    std::vector<uint8_t> padded = bytes;
    padded.push_back(0);
    EXPECT_FALSE(DecodeDatabaseRequest(padded.data(), padded.size(), 3, read));
    // The sum is 11, the offset of the byte that says whether a row id follows. "game" counts as
    // five bytes, one more than its letters, and the empty password as one.
    const size_t flagAt = 1 + 3 + 5 + 1 + 1; // identifier, header, "game", empty password, mode
    std::vector<uint8_t> damaged = bytes;
    // The flag may be 0 or 1; any other value must be refused rather than taken as true.
    damaged[flagAt] = 2;
    EXPECT_FALSE(DecodeDatabaseRequest(damaged.data(), damaged.size(), 3, read));
    damaged = bytes;
    // A reply is a database message too, but not a request, so the reader has to refuse it even
    // though the rest of the bytes is intact.
    damaged[0] = kMessageDatabaseQueryReply;
    EXPECT_FALSE(DecodeDatabaseRequest(damaged.data(), damaged.size(), 3, read));
    // A cell count far past the bytes fails at the first missing cell, without reserving for it.
    damaged = bytes;
    // The row id fills the four bytes after the flag, 12 to 15, so the cell count sits in bytes 16
    // and 17. Setting both to 0xFF claims 65535 cells where two follow.
    damaged[flagAt + 5] = 0xFF;
    damaged[flagAt + 6] = 0xFF;
    EXPECT_FALSE(DecodeDatabaseRequest(damaged.data(), damaged.size(), 3, read));

    request.tableName = std::string("ga\0me", 5);
    EXPECT_FALSE(EncodeDatabaseRequest(request, bytes));
}

TEST(NetKitPeer, APluginOutlivingItsPeerIsDetachedAndAPeerOutlivingItsPluginForgetsIt)
{
    NatPunchthroughClient punch;
    {
        // The peer is destroyed at the end of this block while the plug-in lives on. It has to
        // clear the plug-in's pointer, or GetPeer would return the address of a destroyed object.
        TestPeer peer;
        ASSERT_TRUE(peer.peer->AttachPlugin(&punch));
        EXPECT_EQ(punch.GetPeer(), peer.peer);
    }
    EXPECT_EQ(punch.GetPeer(), nullptr);

    TestPeer peer;
    {
        // Here the order is reversed: the plug-in goes first and must remove itself from the
        // peer's list.
        LightweightDatabaseClient database;
        ASSERT_TRUE(peer.peer->AttachPlugin(&database));
    }
    NatPunchthroughClient second;
    EXPECT_TRUE(peer.peer->AttachPlugin(&second)); // the destroyed plug-in's entry is gone, not touched
}

TEST(NetKitPeer, StartupRefusesBadArgumentsAndASecondStart)
{
    // The checks use EXPECT, which carries on after a failure, so the Destroy calls at the end are
    // reached and both peers are released.
    Peer* peer = Peer::Create();
    SocketDescriptor descriptor;
    EXPECT_EQ(peer->Startup(0, 0, &descriptor, 1), StartupResult::kInvalidMaxConnections);
    EXPECT_EQ(peer->Startup(4, 0, nullptr, 0), StartupResult::kInvalidSocketDescriptors);
    descriptor.hostAddress = "not an address";
    EXPECT_EQ(peer->Startup(4, 0, &descriptor, 1), StartupResult::kInvalidSocketDescriptors);
    descriptor.hostAddress = "127.0.0.1";
    EXPECT_FALSE(peer->IsActive());
    // A refused start leaves the peer inactive: it cannot connect and reports room for no peers.
    EXPECT_FALSE(peer->Connect("127.0.0.1", 1, nullptr, 0));
    EXPECT_EQ(peer->GetMaximumNumberOfPeers(), 0);
    // The same object starts after three refusals, so a failed start must leave nothing behind
    // that blocks a later one. A second start is refused and keeps the limit of four.
    EXPECT_EQ(peer->Startup(4, 0, &descriptor, 1), StartupResult::kStarted);
    EXPECT_EQ(peer->Startup(4, 0, &descriptor, 1), StartupResult::kAlreadyStarted);
    EXPECT_EQ(peer->GetMaximumNumberOfPeers(), 4);
    SocketDescriptor taken = descriptor;
    // GetInternalId tells which port the running peer holds; giving that port to a second peer
    // forces the bind to fail.
    taken.port = peer->GetInternalId().port;
    Peer* second = Peer::Create();
    EXPECT_EQ(second->Startup(4, 0, &taken, 1), StartupResult::kSocketFailedToBind);
    Peer::Destroy(second);
    Peer::Destroy(peer);
}

TEST(NetKitPeer, RemoteCallsReachTheirHandlerWithSenderBitsAndTimeStamp)
{
    struct Seen
    {
        std::string name;
        std::vector<uint8_t> bytes;
        uint32_t bits = 0;
        SystemAddress sender;
        uint64_t timestamp = 0;
        Peer* recipient = nullptr;
        int calls = 0;
    };
    // The handler captures nothing and can therefore reach the record only through static storage.
    // The reset that follows matters because the static outlives a run of the test, for instance
    // when tests are repeated.
    static Seen seen;
    seen = Seen{};
    TestPeer server(4);
    TestPeer client;
    server.peer->RegisterRemoteCall("__Echo",
                                    [](const RemoteCallParameters* parameters)
                                    {
                                        seen.name = parameters->functionName;
                                        // The bit count is rounded up to whole bytes: 11 bits give
                                        // (11 + 7) / 8 = 2 bytes, and 16 bits give 2 as well.
                                        seen.bytes.assign(parameters->input,
                                                          parameters->input + (parameters->numberOfBitsOfData + 7) / 8);
                                        seen.bits = parameters->numberOfBitsOfData;
                                        seen.sender = parameters->sender;
                                        seen.timestamp = parameters->remoteTimestamp;
                                        seen.recipient = parameters->recipient;
                                        ++seen.calls;
                                    });
    ConnectAndWait(client, server);

    // Eleven bits end inside the second byte. The five low bits of 0xA0 are zero, so whole bytes
    // compare equal even when unused bits are cleared on the way.
    const uint8_t arguments[2] = {0xDE, 0xA0};
    const uint64_t stamp = GetTimeMs();
    ASSERT_TRUE(client.peer->RemoteCall("__Echo", arguments, 11, kPriorityHigh, kReliableOrdered, 0, server.Address(),
                                        false, true, stamp));
    ASSERT_TRUE(PumpUntil({&client, &server}, [&] { return server.Find(kMessageTimestamp) != nullptr; }));
    const Received& call = *server.Find(kMessageTimestamp);
    // With a time stamp the packet starts with that prefix and the remote call's own identifier
    // follows it, which is why the call is searched for under kMessageTimestamp.
    EXPECT_EQ(call.bytes[kTimestampPrefixBytes], kMessageRemoteCall);
    // Collecting the packet did not run the handler; this call does. Null means it ran, while a
    // text describes why it could not.
    EXPECT_EQ(
        server.peer->HandleRemoteCallPacket(call.bytes.data(), static_cast<uint32_t>(call.bytes.size()), call.sender),
        nullptr);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.name, "__Echo");
    EXPECT_EQ(seen.bits, 11u);
    EXPECT_EQ(seen.bytes, std::vector<uint8_t>(arguments, arguments + 2));
    EXPECT_EQ(seen.sender, client.Address());
    EXPECT_EQ(seen.recipient, server.peer);
    // The tolerance is wider than in the time-stamp test because no quick round trip was awaited
    // here to measure the clock offset.
    EXPECT_LE(std::abs(static_cast<int64_t>(seen.timestamp) - static_cast<int64_t>(stamp)), 1000);

    // Unknown names come back as an error text; the dispatching receive runs handlers itself.
    ASSERT_TRUE(client.peer->RemoteCall("__Missing", nullptr, 0, kPriorityHigh, kReliableOrdered, 0, server.Address(),
                                        false, false, 0));
    // Without a time stamp the remote call identifier is the first byte, so this search cannot hit
    // the earlier stamped call.
    ASSERT_TRUE(PumpUntil({&client, &server}, [&] { return server.Find(kMessageRemoteCall) != nullptr; }));
    const Received& missing = *server.Find(kMessageRemoteCall);
    const char* error = server.peer->HandleRemoteCallPacket(
        missing.bytes.data(), static_cast<uint32_t>(missing.bytes.size()), missing.sender);
    ASSERT_NE(error, nullptr);
    EXPECT_NE(std::string(error).find("__Missing"), std::string::npos);

    ASSERT_TRUE(client.peer->RemoteCall("__Echo", arguments, 16, kPriorityHigh, kReliableOrdered, 0, server.Address(),
                                        false, false, 0));
    ASSERT_TRUE(PumpUntil({&client, &server},
                          [&]
                          {
                              // A packet handed back here belongs to the caller until it is
                              // deallocated. The call to "__Echo" shows itself through the counter
                              // instead.
                              if (Packet* packet = server.peer->ReceiveDispatchingRemoteCalls())
                                  server.peer->DeallocatePacket(packet);
                              return seen.calls == 2;
                          }));
    // The call without a stamp has to overwrite the time kept from the first call with zero.
    EXPECT_EQ(seen.timestamp, 0u);
}

TEST(NetKitPeer, ARemoteCallThroughARelayCarriesItsPrefixInFront)
{
    TestPeer relay(4);
    TestPeer server;
    ConnectAndWait(server, relay);
    // The prefix is 1 + 4 + 2 = 7 bytes. Written high byte first, 0x0100007F becomes 01 00 00 7F
    // and 4242 becomes 10 92.
    std::vector<uint8_t> prefix{134};
    AppendBigEndian(prefix, 0x0100007F, 4);
    AppendBigEndian(prefix, 4242, 2);
    const uint8_t argument = 0x80;
    ASSERT_TRUE(server.peer->RemoteCall("__Relayed", &argument, 1, kPriorityHigh, kReliableOrdered, 0, relay.Address(),
                                        false, false, 0, prefix.data(), static_cast<uint32_t>(prefix.size())));
    ASSERT_TRUE(PumpUntil({&server, &relay}, [&] { return relay.Find(134) != nullptr; }));
    const Received& relayed = *relay.Find(134);
    // More than seven bytes are required before index 7 is read; that is where the remote call
    // must begin, directly behind the unchanged prefix.
    ASSERT_GT(relayed.bytes.size(), 7u);
    EXPECT_TRUE(std::equal(prefix.begin(), prefix.end(), relayed.bytes.begin()));
    EXPECT_EQ(relayed.bytes[7], kMessageRemoteCall);
}
TEST(NetKitPeer, ARemoteCallHandlerMayDestroyThePeerThatRunsIt)
{
    // The peer is a bare pointer in static storage because the handler, which captures nothing,
    // destroys it and sets the pointer to null.
    static Peer* s_Victim;
    TestPeer client;
    s_Victim = Peer::Create();
    SocketDescriptor descriptor;
    descriptor.hostAddress = "127.0.0.1";
    ASSERT_EQ(s_Victim->Startup(4, 0, &descriptor, 1), StartupResult::kStarted);
    s_Victim->SetMaximumIncomingConnections(4);
    s_Victim->RegisterRemoteCall("__Quit",
                                 [](const RemoteCallParameters*)
                                 {
                                     Peer::Destroy(s_Victim);
                                     s_Victim = nullptr;
                                 });
    const uint16_t port = s_Victim->GetInternalId().port;
    ASSERT_TRUE(client.peer->Connect("127.0.0.1", port, nullptr, 0));
    SystemAddress server;
    bool ready = false;
    // PumpUntil knows only the client, so the condition itself services the other peer and throws
    // its packets away. Both sides must see the connection before the calls are sent.
    ASSERT_TRUE(PumpUntil({&client},
                          [&]
                          {
                              if (Packet* packet = s_Victim->Receive())
                                  s_Victim->DeallocatePacket(packet);
                              if (const Received* accepted = client.Find(kMessageConnectionAccepted))
                              {
                                  server = accepted->sender;
                                  ready = true;
                              }
                              return ready && s_Victim->NumberOfConnections() == 1;
                          }));
    // Two calls queued: the first destroys the peer, the second must never run on it.
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(
            client.peer->RemoteCall("__Quit", nullptr, 0, kPriorityHigh, kReliableOrdered, 0, server, false, false, 0));
    ASSERT_TRUE(PumpUntil({&client},
                          [&]
                          {
                              if (s_Victim != nullptr)
                              {
                                  // The handler destroys the peer inside this call, so the call
                                  // must come back with null without touching the object again. A
                                  // second run of the handler would pass Destroy a pointer that is
                                  // already null.
                                  EXPECT_EQ(s_Victim->ReceiveDispatchingRemoteCalls(), nullptr);
                              }
                              return s_Victim == nullptr;
                          }));
}

TEST(NetKitPeer, AnIncomingConnectionThatNeverIntroducesItselfIsDropped)
{
    TestPeer server(4);
    server.peer->SetTimeoutTime(300, kUnassignedSystemAddress);
    // A raw ENet host completes the ENet handshake but never sends what a Peer would send next,
    // which leaves the server with a half-made connection.
    ENetHost* raw = enet_host_create(nullptr, 1, 65, 0, 0);
    ASSERT_NE(raw, nullptr);
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = server.Port();
    ASSERT_NE(enet_host_connect(raw, &address, 65, 0), nullptr);
    bool connected = false;
    SystemAddress rawAddress;
    ASSERT_TRUE(PumpUntil({&server},
                          [&]
                          {
                              ENetEvent event;
                              // ENet does its network work inside enet_host_service, so the raw
                              // host must be serviced here as well. A timeout of 0 returns at once
                              // and leaves the pace to PumpUntil.
                              while (enet_host_service(raw, &event, 0) > 0)
                                  if (event.type == ENET_EVENT_TYPE_CONNECT)
                                  {
                                      connected = true;
                                      rawAddress.binaryAddress = event.peer->address.host;
                                  }
                              return connected;
                          }));
    ENetAddress own{};
    // The host was created without an address, so the system assigns its port when it first sends;
    // the port is therefore read after the handshake. The IP address is taken from the loopback
    // address dialled, as both ends are on this machine.
    ASSERT_EQ(enet_socket_get_address(raw->socket, &own), 0);
    rawAddress.binaryAddress = address.host;
    rawAddress.port = own.port;
    ASSERT_TRUE(PumpUntil({&server},
                          [&]
                          {
                              ENetEvent event;
                              while (enet_host_service(raw, &event, 0) > 0)
                              {
                              }
                              // The pending state must be seen first. Otherwise the kNotConnected
                              // awaited next would not prove that the server ever held this
                              // connection.
                              return server.peer->GetConnectionState(rawAddress) == ConnectionState::kPending;
                          }));
    ASSERT_TRUE(PumpUntil({&server},
                          [&]
                          {
                              ENetEvent event;
                              // The raw host is still serviced and so keeps answering at the ENet
                              // level. What ends the connection is the missing introduction, not
                              // silence on the line.
                              while (enet_host_service(raw, &event, 0) > 0)
                              {
                              }
                              return server.peer->GetConnectionState(rawAddress) == ConnectionState::kNotConnected;
                          }));
    // The server's user must never hear of a connection that did not get past the pending state.
    EXPECT_EQ(server.Count(kMessageNewIncomingConnection), 0u);
    enet_host_destroy(raw);
}
} // namespace netkit
