/*
 * Runs accepted connections, user messages and unconnected pings over a single ENet host. Connect,
 * or ENet's connect event for a caller from outside, hangs a Connection on the ENet peer; a hello
 * and a welcome on the internal channel then mark it accepted, and user traffic is published from
 * there on. Receive drives it all: it services ENet, turns events into queued packets and hands
 * out one per call, so handshakes, pongs and time-outs stand still while nobody calls it. No lock
 * guards the host or the queue, so calls on one peer must not overlap.
 */
#include "Shims/NetKit/Peer.h"

#include <algorithm>
#include <chrono>
#include <enet/enet.h>
#include <mutex>
#include <random>
#include <thread>

#include "Shims/NetKit/Address.h"
#include "Shims/NetKit/Internal/ByteOrder.h"
#include "Shims/NetKit/Internal/PeerMessages.h"

namespace netkit
{
namespace
{
// ENet channels: reliable streams on 0..31, unreliable ones on 32..63 (so that a sequenced unreliable
// stream never waits for a reliable one), the peers' own handshake and pings on 64.
constexpr uint8_t kUnreliableChannelBase = kOrderingChannels;
constexpr uint8_t kInternalChannel = 2 * kOrderingChannels;
// Channels count from zero, so reaching channel 64 takes 65 of them. ENet settles on the smaller
// count of the two ends, so a lower number on either side would cut off the handshake channel.
constexpr size_t kChannelCount = kInternalChannel + 1;

// Disconnect data: a notice the user asked for, or the end of a refused handshake.
constexpr enet_uint32 kDisconnectNotice = 1;
// Also sent when a silent handshake is dropped or a peer has reached itself. OnDisconnect compares
// with kDisconnectNotice alone, so on an accepted connection this value would read as a loss.
constexpr enet_uint32 kDisconnectRefused = 2;

// Window behind GetAveragePing: the ninth round trip pushes out the oldest.
constexpr size_t kRecentRoundTrips = 8;
constexpr uint64_t kOccasionalPingMs = 5000;
constexpr uint32_t kDefaultTimeoutMs = 10000;
constexpr int kClockPings = 4;
// ENet slots beyond the peer's maximum, so that a full peer can still answer a newcomer that it has no room.
constexpr size_t kRefusalSlots = 4;

void InitialiseEnet()
{
    // ENet's start-up is process-wide while peers come and go; the flag lets the first one run it
    // and makes a peer built on another thread meanwhile wait until it is done.
    static std::once_flag once;
    std::call_once(once, [] { enet_initialize(); });
}

// The default index 0xFFFF marks an address without a slot, such as the sender of a raw datagram.
// The host part keeps ENet's own form, so it can go back into an ENetAddress unchanged.
SystemAddress AddressOf(const ENetAddress& address, uint16_t index = 0xFFFF)
{
    SystemAddress result;
    result.binaryAddress = address.host;
    result.port = address.port;
    result.systemIndex = index;
    return result;
}

// A packet together with its storage: the base's data pointer looks into bytes. Users hold only
// the base pointer, so deletion has to go through this type to free the vector too.
struct OwnedPacket : Packet
{
    std::vector<uint8_t> bytes;
};

// What the kit knows about one ENet peer, reached through that peer's data pointer. Adopt creates
// it and Release deletes it. The flags are set once and not cleared: a pending connection becomes
// accepted or refused, and closedByUs may come on top of any state.
struct Connection
{
    ENetPeer* enetPeer = nullptr;
    SystemAddress address;
    PeerGuid guid;
    bool incoming = false;
    bool accepted = false;   // the handshake finished: user traffic flows and a loss is reported
    bool closedByUs = false; // its disconnect event is ours and reports nothing
    bool refused = false;    // the server turned us away; that was reported already
    std::string password;
    int64_t clockOffsetMs = 0;                    // this clock minus the remote one
    // The maximum lets the first pong replace the rough guess made in Accept, whatever its trip.
    uint64_t clockOffsetRoundTripUs = UINT64_MAX; // round trip of the pong the offset came from
    std::deque<uint64_t> roundTripsUs;
    // Outgoing: what the server sent on its other channels before its welcome was through.
    std::vector<std::vector<uint8_t>> early;
    // Every SendPing stamps it, so the clock pings sent on acceptance also put off the first
    // occasional one.
    uint64_t lastPingSentMs = 0;
    uint64_t openedMs = GetTimeMs();
    uint64_t linkedMs = 0;         // outgoing: when ENet connected; the welcome is due within the limit
    uint32_t handshakeLimitMs = 0; // outgoing: how long the connect request may go unanswered
};
} // namespace

// State and event handling of one peer. The host is null before Startup and after Shutdown, and
// the loops over its peers test for that, so queries on an inactive peer find no connections.
struct Peer::Impl
{
    explicit Impl(Peer& owner) : owner(owner) {}

    Peer& owner;
    ENetHost* host = nullptr;
    PeerGuid guid;
    std::string incomingPassword;
    // Owns its packets until Receive pops them; from then on the caller does.
    std::deque<OwnedPacket*> queue;
    SystemAddress externalId;
    uint32_t defaultTimeoutMs = kDefaultTimeoutMs;
    uint16_t maxConnections = 0;
    uint64_t rawDatagramsSent = 0;
    PeerStatistics retired; // counters of hosts already destroyed

    // ENet's intercept callback passes a host but no pointer of ours, so Service leaves the
    // running Impl here. Being per thread, it keeps peers serviced on different threads apart.
    static thread_local Impl* s_Servicing;

    // The host's peers lie in one array, so the difference is the slot number; the limit checked
    // in Startup keeps it within 16 bits.
    uint16_t IndexOf(const ENetPeer* peer) const { return static_cast<uint16_t>(peer - host->peers); }

    // A connection that is closing (by us or after a refusal) may linger beside a new one to the same
    // address; the new one is meant.
    Connection* Find(const SystemAddress& address) const
    {
        if (host == nullptr)
            return nullptr;
        // Remembers the last closing match and goes on looking for a live one. A non-null result
        // is therefore no proof of a live connection: callers to whom it matters test the flags.
        Connection* closing = nullptr;
        for (size_t i = 0; i < host->peerCount; ++i)
            if (auto* connection = static_cast<Connection*>(host->peers[i].data))
                if (connection->address == address)
                {
                    if (!connection->closedByUs && !connection->refused)
                        return connection;
                    closing = connection;
                }
        return closing;
    }

    // The data pointer is read just before the call and not used after it, so the function may
    // release the connection it is given, as Shutdown does through DisconnectWithNotice.
    template <typename Function> void ForEachConnection(Function&& function) const
    {
        if (host == nullptr)
            return;
        for (size_t i = 0; i < host->peerCount; ++i)
            if (auto* connection = static_cast<Connection*>(host->peers[i].data))
                function(*connection);
    }

    Connection& Adopt(ENetPeer* peer, bool incoming)
    {
        auto* connection = new Connection;
        connection->enetPeer = peer;
        connection->address = AddressOf(peer->address, IndexOf(peer));
        connection->incoming = incoming;
        // Ownership moves to the ENet peer's data pointer, which must be null at this point or the
        // earlier connection would leak.
        peer->data = connection;
        return *connection;
    }

    static void Release(ENetPeer* peer)
    {
        delete static_cast<Connection*>(peer->data);
        // ENet reuses the slot and leaves this pointer alone. A stale one would make HandleEvent
        // take the next caller in that slot for an attempt of ours, and read freed memory.
        peer->data = nullptr;
    }

    // ENet drops an attempt it has no answer to yet at once, without an event: its slot is then free.
    static void DisconnectWithNotice(Connection& connection)
    {
        connection.closedByUs = true;
        ENetPeer* peer = connection.enetPeer;
        enet_peer_disconnect(peer, kDisconnectNotice);
        // The connection may be deleted here, so its reference must not be used after this call
        // returns.
        if (peer->state == ENET_PEER_STATE_DISCONNECTED)
            Release(peer);
    }

    void Queue(uint8_t identifier, const SystemAddress& from, const PeerGuid& fromGuid, const uint8_t* extra = nullptr,
               size_t extraLength = 0)
    {
        auto* packet = new OwnedPacket;
        // Messages raised by the peer itself are this one byte, with an optional payload behind
        // it.
        packet->bytes.push_back(identifier);
        if (extraLength > 0)
            packet->bytes.insert(packet->bytes.end(), extra, extra + extraLength);
        Publish(packet, from, fromGuid);
    }

    void Publish(OwnedPacket* packet, const SystemAddress& from, const PeerGuid& fromGuid)
    {
        packet->systemAddress = from;
        packet->guid = fromGuid;
        // Size and pointer are taken once the bytes are complete, since a later insertion could
        // move the buffer. Nine bytes give a length of 9 and a bit size of 72.
        packet->length = static_cast<uint32_t>(packet->bytes.size());
        packet->bitSize = packet->length * 8;
        packet->data = packet->bytes.data();
        queue.push_back(packet);
    }

    void SendInternal(Connection& connection, const std::vector<uint8_t>& bytes)
    {
        ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
        // ENet takes the packet over only when the send succeeds; after a failure it is still ours
        // to destroy.
        if (enet_peer_send(connection.enetPeer, kInternalChannel, packet) < 0)
            enet_packet_destroy(packet);
    }

    void SendHello(Connection& connection)
    {
        std::vector<uint8_t> bytes;
        // The hello carries our clock, from which the server makes its first guess at the offset.
        if (WriteHello({guid.value, GetTimeMs(), connection.password}, bytes)) // Connect bounds the password
            SendInternal(connection, bytes);
    }

    void SendWelcome(Connection& connection, uint8_t result)
    {
        std::vector<uint8_t> bytes;
        // The address and port are the client's as seen from here; the client keeps them as its
        // external id.
        WriteWelcome({result, guid.value, GetTimeMs(), connection.address.binaryAddress, connection.address.port},
                     bytes);
        SendInternal(connection, bytes);
    }

    void Refuse(Connection& connection, uint8_t result)
    {
        // The welcome has to be queued before the disconnect, and the later variant lets it go out
        // first. With an immediate disconnect the client would learn of a failed attempt but not
        // the reason.
        SendWelcome(connection, result);
        connection.closedByUs = true;
        enet_peer_disconnect_later(connection.enetPeer, kDisconnectRefused);
    }

    uint16_t AcceptedIncoming() const
    {
        uint16_t count = 0;
        ForEachConnection([&](const Connection& c) { count += c.incoming && c.accepted && !c.closedByUs; });
        return count;
    }

    // Connections that hold one of the peer's places: accepted ones and our own attempts under way.
    uint16_t PlacesTaken() const
    {
        // An incoming connection still in its handshake is not counted, so a newcomer does not use
        // up the very place it asks for.
        uint16_t count = 0;
        ForEachConnection([&](const Connection& c)
                          { count += !c.closedByUs && !c.refused && (c.accepted || !c.incoming); });
        return count;
    }

    // Both limits must leave room: with 8 connections and 4 incoming allowed, a fifth caller is
    // refused even if four places are free, and a second one is refused while seven attempts of
    // our own are under way.
    bool AcceptsIncoming() const { return AcceptedIncoming() < owner.m_MaxIncoming && PlacesTaken() < maxConnections; }

    void Accept(Connection& connection, uint64_t remoteGuid, uint64_t remoteTimeMs)
    {
        connection.accepted = true;
        connection.guid.value = remoteGuid;
        // The guid's index is our local slot, not something the remote side sent.
        connection.guid.systemIndex = connection.address.systemIndex;
        // A first guess that counts the trip as zero; the pongs of the pings sent now refine it.
        connection.clockOffsetMs = static_cast<int64_t>(GetTimeMs()) - static_cast<int64_t>(remoteTimeMs);
        // Replaces the limit of the connect phase. A first argument of 0 picks ENet's default
        // retransmission limit; equal minimum and maximum mean that unanswered reliable data ends
        // the connection no sooner than that time.
        enet_peer_timeout(connection.enetPeer, 0, defaultTimeoutMs, defaultTimeoutMs);
    }

    void SendClockPings(Connection& connection)
    {
        // Several pings give several chances of a short trip, and OnPong keeps the offset of the
        // shortest.
        for (int i = 0; i < kClockPings; ++i)
            SendPing(connection);
    }

    void OnHello(Connection& connection, const uint8_t* data, size_t length)
    {
        HelloMessage hello;
        // Only a pending incoming connection may introduce itself; a repeated hello would
        // otherwise announce the same connection twice.
        if (!connection.incoming || connection.accepted || connection.closedByUs || !ReadHello(data, length, hello))
            return;
        if (hello.guid == guid.value)
        {
            // We reached ourselves: the attempt fails on its outgoing side when this side goes.
            connection.closedByUs = true;
            return enet_peer_disconnect_later(connection.enetPeer, kDisconnectRefused);
        }
        // Tested before the room, so a caller with the wrong password hears about that even when
        // the peer is full.
        if (hello.password != incomingPassword)
            return Refuse(connection, kMessageInvalidPassword);
        // Must be asked before Accept, which would make the connection count against itself.
        if (!AcceptsIncoming())
            return Refuse(connection, kMessageNoFreeIncomingConnections);
        Accept(connection, hello.guid, hello.timeMs);
        // The welcome goes ahead of the pings on the same reliable channel, so the client is
        // already accepted when they arrive; in the reverse order it would drop them unanswered.
        SendWelcome(connection, 0);
        SendClockPings(connection);
        Queue(kMessageNewIncomingConnection, connection.address, connection.guid);
    }

    void OnWelcome(Connection& connection, const uint8_t* data, size_t length)
    {
        WelcomeMessage welcome;
        if (connection.incoming || connection.accepted || connection.refused || !ReadWelcome(data, length, welcome))
            return;
        const uint8_t result = welcome.result;
        PeerGuid remote;
        remote.value = welcome.guid;
        remote.systemIndex = connection.address.systemIndex;
        if (result != 0)
        {
            // Only the refusals a server gives; anything else leaves the attempt to its time limit.
            if (result != kMessageInvalidPassword && result != kMessageNoFreeIncomingConnections)
                return;
            // Keeps OnDisconnect silent when the server's disconnect follows, so the attempt is
            // reported once. The connection itself stays until that event.
            connection.refused = true;
            return Queue(result, connection.address, remote);
        }
        Accept(connection, remote.value, welcome.timeMs);
        // Each welcome that accepts us overwrites this, so with several servers the latest one's
        // view counts.
        externalId.binaryAddress = welcome.observedAddress;
        externalId.port = welcome.observedPort;
        SendClockPings(connection);
        // The acceptance is queued before the early messages, so the user learns of the connection
        // first. They are published after Accept because they need its guid and clock offset, and
        // they keep their order of arrival.
        Queue(kMessageConnectionAccepted, connection.address, connection.guid);
        for (const std::vector<uint8_t>& bytes : connection.early)
            PublishReceived(connection, bytes.data(), bytes.size());
        connection.early.clear();
    }

    void OnInternal(Connection& connection, const uint8_t* data, size_t length)
    {
        if (length == 0)
            return;
        switch (data[0])
        {
        case kPeerHello:
            return OnHello(connection, data, length);
        case kPeerWelcome:
            return OnWelcome(connection, data, length);
        case kPeerPing:
            // Pings before acceptance go unanswered. The sender's time is returned untouched, so
            // the sender measures the trip on its own clock and the two clocks need not agree.
            if (uint64_t sentUs = 0; connection.accepted && ReadPing(data, length, sentUs))
            {
                std::vector<uint8_t> pong;
                WritePong({sentUs, GetTimeMs()}, pong);
                SendInternal(connection, pong);
            }
            return;
        case kPeerPong:
            if (PongMessage pong; connection.accepted && ReadPong(data, length, pong))
                OnPong(connection, pong.echoedUs, pong.timeMs);
            return;
        default:
            return;
        }
    }

    // The remote clock read `remoteMs` about half-way through the round trip; the pong with the shortest
    // trip bounds the offset's error best.
    static void OnPong(Connection& connection, uint64_t sentUs, uint64_t remoteMs)
    {
        const uint64_t now = GetTimeUs();
        // A time from the future answers no ping of ours; its zero trip would pin the clock offset for good.
        if (sentUs > now)
            return;
        const uint64_t roundTrip = now - sentUs;
        connection.roundTripsUs.push_back(roundTrip);
        if (connection.roundTripsUs.size() > kRecentRoundTrips)
            connection.roundTripsUs.pop_front();
        // Trips of 40, 25 and 30 ms leave the offset of the second in place; an equally short
        // later trip replaces it, being the fresher reading.
        if (roundTrip <= connection.clockOffsetRoundTripUs)
        {
            // Sent at 1000000 us and answered at 1040000 us, the trip is 40000 us and the middle
            // 1020 ms. If the remote clock then read 5000 ms, the offset is -3980.
            const int64_t middleMs = static_cast<int64_t>((sentUs + roundTrip / 2) / 1000);
            connection.clockOffsetMs = middleMs - static_cast<int64_t>(remoteMs);
            connection.clockOffsetRoundTripUs = roundTrip;
        }
    }

    void OnReceive(Connection& connection, const ENetEvent& event)
    {
        const uint8_t* data = event.packet->data;
        const size_t length = event.packet->dataLength;
        // Internal messages skip the tests below, which are for user traffic; each of their
        // handlers checks the connection's state itself.
        if (event.channelID == kInternalChannel)
            return OnInternal(connection, data, length);
        // Empty messages end here because PublishReceived and the users of a packet read its first
        // byte without asking.
        if (connection.closedByUs || connection.refused || length == 0)
            return;
        // The welcome travels on its own channel, so a server's first messages can overtake it.
        if (!connection.accepted)
        {
            if (!connection.incoming)
                connection.early.emplace_back(data, data + length);
            // On the incoming side, data ahead of our acceptance is dropped. A client built on
            // this code sends none, since Send passes over connections that are not accepted yet.
            return;
        }
        PublishReceived(connection, data, length);
    }

    void PublishReceived(const Connection& connection, const uint8_t* data, size_t length)
    {
        auto* packet = new OwnedPacket;
        // Copied because HandleEvent destroys ENet's packet, and OnWelcome clears the early
        // buffers, right after this.
        packet->bytes.assign(data, data + length);
        // Time stamps travel in the sender's clock; hand them over in ours.
        if (packet->bytes[0] == kMessageTimestamp && length >= kTimestampPrefixBytes)
        {
            const uint64_t remote = ReadBigEndian(packet->bytes.data() + 1, 8);
            // A negative offset works through unsigned wrap-around: with -3980, a remote 5000
            // becomes 1020.
            WriteBigEndian(packet->bytes.data() + 1, remote + static_cast<uint64_t>(connection.clockOffsetMs), 8);
        }
        Publish(packet, connection.address, connection.guid);
    }

    void OnDisconnect(const ENetEvent& event)
    {
        auto* connection = static_cast<Connection*>(event.peer->data);
        // A slot that was already released has nothing left to report or to free.
        if (connection == nullptr)
            return;
        if (!connection->closedByUs)
        {
            // A time-out carries the data 0 and so reads as a loss; only an explicit notice counts
            // as an orderly goodbye. A pending incoming connection ends unreported, as the user
            // never heard of it.
            if (connection->accepted)
                Queue(event.data == kDisconnectNotice ? kMessageDisconnectionNotification : kMessageConnectionLost,
                      connection->address, connection->guid);
            else if (!connection->incoming && !connection->refused)
                Queue(kMessageConnectionAttemptFailed, connection->address, kUnassignedPeerGuid);
        }
        // Comes last, as the messages above copy the address and guid out of the connection.
        Release(event.peer);
    }

    void HandleEvent(ENetEvent& event)
    {
        switch (event.type)
        {
        case ENET_EVENT_TYPE_CONNECT:
            // Connect adopts its peer before this event can come, so a connection already present
            // means our own attempt and none means a caller from outside.
            if (auto* connection = static_cast<Connection*>(event.peer->data))
            {
                // The wait for the welcome starts here; before this, ENet's own time-out limits
                // the connect request.
                connection->linkedMs = GetTimeMs();
                SendHello(*connection);
            }
            else
                Adopt(event.peer, true);
            return;
        case ENET_EVENT_TYPE_RECEIVE:
            if (auto* connection = static_cast<Connection*>(event.peer->data))
                OnReceive(*connection, event);
            // The receive event hands us the packet, so it is destroyed even when no connection
            // belongs to it.
            enet_packet_destroy(event.packet);
            return;
        case ENET_EVENT_TYPE_DISCONNECT:
            return OnDisconnect(event);
        case ENET_EVENT_TYPE_NONE:
            return;
        }
    }

    void Service(uint32_t waitMs = 0)
    {
        if (host == nullptr)
            return;
        // Restoring the earlier value instead of null keeps an outer Service on the same thread
        // intact should another peer be serviced inside it.
        Impl* const previous = s_Servicing;
        s_Servicing = this;
        ENetEvent event;
        while (host != nullptr && enet_host_service(host, &event, waitMs) > 0)
        {
            HandleEvent(event);
            // Only the first call may wait; the following ones drain what has already arrived.
            // Otherwise each event would add another wait.
            waitMs = 0;
        }
        s_Servicing = previous;
        DropSilentConnections();
        if (owner.m_OccasionalPing)
        {
            const uint64_t now = GetTimeMs();
            ForEachConnection(
                [&](Connection& c)
                {
                    // A connection last pinged at 12000 is due again at 17000.
                    if (c.accepted && !c.closedByUs && now - c.lastPingSentMs >= kOccasionalPingMs)
                        SendPing(c);
                });
        }
        // Pings and drops from the steps above would otherwise sit in ENet's queues until the next
        // service.
        if (host != nullptr)
            enet_host_flush(host);
    }

    // A connection whose other side never introduces itself (or never welcomes us) would hold its slot for
    // ever, and our own attempt would never end.
    void DropSilentConnections()
    {
        if (host == nullptr)
            return;
        const uint64_t now = GetTimeMs();
        for (size_t i = 0; i < host->peerCount; ++i)
        {
            auto* connection = static_cast<Connection*>(host->peers[i].data);
            if (connection == nullptr || connection->accepted || connection->closedByUs || connection->refused)
                continue;
            const bool silentIncoming = connection->incoming && now - connection->openedMs >= defaultTimeoutMs;
            // A zero link time means that ENet has not connected yet; that phase is left to ENet's
            // time-out.
            const bool unwelcomed = !connection->incoming && connection->linkedMs != 0 &&
                                    now - connection->linkedMs >= connection->handshakeLimitMs;
            if (!silentIncoming && !unwelcomed)
                continue;
            // Queued before the release, which deletes the address read here. A silent caller from
            // outside is dropped without a message.
            if (unwelcomed)
                Queue(kMessageConnectionAttemptFailed, connection->address, kUnassignedPeerGuid);
            // Nothing reports this a second time: the connection is gone, and disconnect_now
            // raises no event on this side.
            Release(&host->peers[i]);
            // Told at once, the other side need not wait for its own time-out.
            enet_peer_disconnect_now(&host->peers[i], kDisconnectRefused);
        }
    }

    void SendPing(Connection& connection)
    {
        std::vector<uint8_t> ping;
        WritePing(GetTimeUs(), ping);
        SendInternal(connection, ping);
        connection.lastPingSentMs = GetTimeMs();
    }

    // Unconnected pings are raw datagrams beside ENet's own on the same socket.
    void SendRaw(const ENetAddress& to, uint8_t kind, uint8_t flag, uint64_t time)
    {
        uint8_t bytes[kRawDatagramBytes];
        WriteRawDatagram({kind, flag, time}, bytes);
        ENetBuffer buffer;
        buffer.data = bytes;
        buffer.dataLength = sizeof(bytes);
        // ENet's totals do not cover datagrams sent around it, so they get their own counter. The
        // host must exist here: PingUnconnected checks it, and Intercept runs only while one is
        // serviced.
        if (enet_socket_send(host->socket, &to, &buffer, 1) > 0)
            ++rawDatagramsSent;
    }

    // Unconnected pings and pongs, seen before ENet reads the datagram.
    int Intercept()
    {
        RawDatagram datagram;
        // Returning 0 lets ENet parse the datagram as its own; 1 tells it that the datagram is
        // used up.
        if (!ReadRawDatagram(host->receivedData, host->receivedDataLength, datagram))
            return 0;
        if (datagram.kind == kRawPingKind)
        {
            const bool onlyWhenAccepting = datagram.flag != 0;
            // The pong returns the asker's time unchanged, so the asker can work out the trip
            // without keeping a record of its pings.
            if (!onlyWhenAccepting || AcceptsIncoming())
                SendRaw(host->receivedAddress, kRawPongKind, 0, datagram.timeMs);
        }
        else if (datagram.kind == kRawPongKind)
        {
            // The user gets nine bytes: the message identifier and the time the ping was sent,
            // most significant byte first.
            uint8_t sent[8];
            WriteBigEndian(sent, datagram.timeMs, 8);
            Queue(kMessagePong, AddressOf(host->receivedAddress), kUnassignedPeerGuid, sent, sizeof(sent));
        }
        // A kind that is neither ping nor pong is swallowed too, since the magic already marks it
        // as the kit's.
        return 1;
    }

    static int ENET_CALLBACK InterceptThunk(ENetHost*, ENetEvent*)
    {
        // Outside Service no Impl is set, and the datagram goes on to ENet.
        return s_Servicing != nullptr ? s_Servicing->Intercept() : 0;
    }

    void DropQueue()
    {
        for (OwnedPacket* packet : queue)
            delete packet;
        queue.clear();
    }

    void DestroyHost()
    {
        if (host == nullptr)
            return;
        // The connections hang on the host's peer array, so they are freed before the host goes;
        // afterwards their pointers would be lost.
        for (size_t i = 0; i < host->peerCount; ++i)
            if (host->peers[i].data != nullptr)
                Release(&host->peers[i]);
        // The totals vanish with the host. Adding them here lets the statistics run on over
        // restarts: 120 datagrams before a shutdown and 30 after the next start read as 150.
        retired.datagramsSent += host->totalSentPackets;
        retired.bytesSent += host->totalSentData;
        retired.datagramsReceived += host->totalReceivedPackets;
        enet_host_destroy(host);
        host = nullptr;
    }
};

thread_local Peer::Impl* Peer::Impl::s_Servicing = nullptr;

Peer::Peer() : m_Impl(std::make_unique<Impl>(*this))
{
    InitialiseEnet();
}

Peer::~Peer()
{
    *m_Alive = false;
    // With no waiting time the notices are sent once and not awaited.
    Shutdown(0);
    // The peer does not own its plugins, but it writes to them here, so one that dies earlier has
    // to be detached first.
    for (Plugin* plugin : m_Plugins)
        plugin->m_Peer = nullptr;
}

Peer* Peer::Create()
{
    return new Peer;
}

void Peer::Destroy(Peer* peer)
{
    delete peer;
}

StartupResult Peer::Startup(uint16_t maxConnections, int, const SocketDescriptor* descriptors, unsigned descriptorCount)
{
    Impl& impl = *m_Impl;
    if (impl.host != nullptr)
        return StartupResult::kAlreadyStarted;
    // The refusal slots count against ENet's limit of 4095 peers, so 4091 is the largest maximum
    // accepted.
    if (maxConnections == 0 || maxConnections > ENET_PROTOCOL_MAXIMUM_PEER_ID - kRefusalSlots)
        return StartupResult::kInvalidMaxConnections;
    if (descriptors == nullptr || descriptorCount == 0)
        return StartupResult::kInvalidSocketDescriptors;
    // Only the first descriptor is used; without a host address it binds to every interface.
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = descriptors[0].port;
    if (!descriptors[0].hostAddress.empty())
    {
        SystemAddress bound;
        if (!ParseNumericAddress(descriptors[0].hostAddress.c_str(), bound))
            return StartupResult::kInvalidSocketDescriptors;
        address.host = bound.binaryAddress;
    }
    impl.host = enet_host_create(&address, maxConnections + kRefusalSlots, kChannelCount, 0, 0);
    if (impl.host == nullptr)
        return StartupResult::kSocketFailedToBind;
    // Has to be in place before the first service, or raw pings would reach ENet's own parser.
    impl.host->intercept = &Impl::InterceptThunk;
    std::random_device random;
    // Two 32-bit draws form the guid, repeated in the rare case that they hit the unassigned
    // value. Each start draws a new one, so a restarted peer looks like a different one to others.
    do
        impl.guid.value = (static_cast<uint64_t>(random()) << 32) | random();
    while (impl.guid.IsUnassigned());
    impl.externalId = kUnassignedSystemAddress;
    impl.maxConnections = maxConnections;
    return StartupResult::kStarted;
}

bool Peer::IsActive() const
{
    return m_Impl->host != nullptr;
}

void Peer::Shutdown(uint32_t blockMs, uint8_t, Priority)
{
    Impl& impl = *m_Impl;
    if (impl.host == nullptr)
        return;
    bool waiting = false;
    impl.ForEachConnection(
        [&](Connection& connection)
        {
            if (blockMs > 0)
            {
                // May release the connection at once, if it was an attempt without an answer; the
                // loop below then has no need to wait for it.
                Impl::DisconnectWithNotice(connection);
                waiting = true;
            }
            else
            {
                connection.closedByUs = true;
                // Raises no event here, so the connection stays attached until DestroyHost frees
                // it.
                enet_peer_disconnect_now(connection.enetPeer, kDisconnectNotice);
            }
        });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(blockMs);
    // Ends as soon as no connection is left, or at the deadline if some side does not confirm. The
    // wait of 1 ms per round keeps the loop from spinning.
    while (waiting && std::chrono::steady_clock::now() < deadline)
    {
        impl.Service(1);
        waiting = false;
        impl.ForEachConnection([&](const Connection&) { waiting = true; });
    }
    enet_host_flush(impl.host);
    impl.DestroyHost();
    // Messages not yet fetched are lost, those that arrived during the wait included. Packets
    // already handed out stay valid until the caller frees them.
    impl.DropQueue();
}

uint16_t Peer::NumberOfConnections() const
{
    uint16_t count = 0;
    m_Impl->ForEachConnection([&](const Connection& c) { count += c.accepted && !c.closedByUs; });
    return count;
}

uint16_t Peer::GetMaximumNumberOfPeers() const
{
    return m_Impl->host != nullptr ? m_Impl->maxConnections : 0;
}

void Peer::SetIncomingPassword(const char* password, int length)
{
    // The given length decides, so zero bytes inside a password are kept. A null pointer or a
    // length of zero or less clears it, and every caller must then send an empty one.
    m_Impl->incomingPassword.assign(password != nullptr && length > 0 ? password : "",
                                    password != nullptr && length > 0 ? static_cast<size_t>(length) : 0);
}

bool Peer::HasIncomingPassword() const
{
    return !m_Impl->incomingPassword.empty();
}

void Peer::SetTimeoutTime(uint32_t milliseconds, const SystemAddress& target)
{
    Impl& impl = *m_Impl;
    // An unassigned target sets the default for later connections and updates the accepted ones.
    // Pending ones keep their handshake limit and take the default in Accept.
    if (target.IsUnassigned())
    {
        impl.defaultTimeoutMs = milliseconds;
        impl.ForEachConnection(
            [&](Connection& c)
            {
                if (c.accepted)
                    enet_peer_timeout(c.enetPeer, 0, milliseconds, milliseconds);
            });
    }
    else if (Connection* connection = impl.Find(target); connection != nullptr && connection->accepted)
        enet_peer_timeout(connection->enetPeer, 0, milliseconds, milliseconds);
}

bool Peer::Connect(const char* host, uint16_t port, const char* password, int passwordLength, unsigned,
                   unsigned attemptCount, unsigned timeBetweenAttemptsMs, uint32_t timeoutMs)
{
    Impl& impl = *m_Impl;
    SystemAddress target;
    // The same bound as in WriteHello, so the hello can't fail later, when there would be no
    // caller left to tell.
    if (impl.host == nullptr || !ResolveAddress(host, port, target) ||
        (password != nullptr && passwordLength > 0 && static_cast<size_t>(passwordLength) > kMaxPasswordLength))
        return false;
    // An attempt still under way counts as well, and its guid is not known yet. A connection that
    // is closing does not stand in the way of a new one.
    if (Connection* existing = impl.Find(target); existing != nullptr && !existing->closedByUs && !existing->refused)
    {
        impl.Queue(kMessageAlreadyConnected, existing->address, existing->guid);
        return true;
    }
    // The extra ENet slots are there for refusals, so the peer's own maximum is checked and not
    // ENet's.
    if (impl.PlacesTaken() >= impl.maxConnections)
        return false;
    ENetAddress address{};
    address.host = target.binaryAddress;
    address.port = port;
    ENetPeer* enetPeer = enet_host_connect(impl.host, &address, kChannelCount, 0);
    if (enetPeer == nullptr)
        return false;
    // The connection must be attached before the next service, since its presence is how
    // HandleEvent tells our attempt from a caller.
    Connection& connection = impl.Adopt(enetPeer, false);
    if (password != nullptr && passwordLength > 0)
        connection.password.assign(password, static_cast<size_t>(passwordLength));
    // The attempts stand for how long the request may go unanswered; ENet retransmits within that time.
    const uint32_t attemptsMs = std::max(1u, attemptCount) * std::max(1u, timeBetweenAttemptsMs);
    const uint32_t limit = timeoutMs > 0 ? std::min(timeoutMs, attemptsMs) : attemptsMs;
    enet_peer_timeout(enetPeer, 0, limit, limit);
    // The limit applies twice, first to the connect request and then to the welcome, so an attempt
    // can last about double. True means only that it began; the outcome arrives as a packet.
    connection.handshakeLimitMs = limit;
    enet_host_flush(impl.host);
    return true;
}

void Peer::CloseConnection(const SystemAddress& target, bool sendNotification, uint8_t, Priority)
{
    Impl& impl = *m_Impl;
    Connection* connection = impl.Find(target);
    if (connection == nullptr || connection->closedByUs)
        return;
    if (sendNotification)
    {
        // The connection normally lives on until ENet confirms the disconnect, and shows as
        // disconnecting meanwhile.
        Impl::DisconnectWithNotice(*connection);
        enet_host_flush(impl.host);
        return;
    }
    connection->closedByUs = true;
    // Kept aside because Release deletes the connection that holds it. The reset tells the other
    // side nothing, so that side finds out by its own time-out.
    ENetPeer* enetPeer = connection->enetPeer;
    Impl::Release(enetPeer);
    enet_peer_reset(enetPeer);
}

ConnectionState Peer::GetConnectionState(const SystemAddress& target) const
{
    const Connection* connection = m_Impl->Find(target);
    if (connection == nullptr)
        return ConnectionState::kNotConnected;
    if (connection->closedByUs || connection->refused)
        return ConnectionState::kDisconnecting;
    return connection->accepted ? ConnectionState::kConnected : ConnectionState::kPending;
}

bool Peer::Send(const uint8_t* data, uint32_t length, Priority priority, Reliability reliability,
                uint8_t orderingChannel, const SystemAddress& target, bool broadcast)
{
    Impl& impl = *m_Impl;
    if (impl.host == nullptr || data == nullptr || length == 0 || orderingChannel >= kOrderingChannels ||
        priority < kPriorityImmediate || priority > kPriorityLow || reliability < kUnreliable ||
        reliability > kReliableSequenced)
        return false;
    enet_uint32 flags = 0;
    uint8_t channel = orderingChannel;
    switch (reliability)
    {
    // Ordering channel 3 travels on ENet channel 35, and unsequenced packets are delivered in
    // whatever order they arrive.
    case kUnreliable:
        flags = ENET_PACKET_FLAG_UNSEQUENCED;
        channel = kUnreliableChannelBase + orderingChannel;
        break;
    // No flag is ENet's sequenced unreliable mode: a packet older than the last one delivered on
    // its channel is dropped.
    case kUnreliableSequenced:
        channel = kUnreliableChannelBase + orderingChannel;
        break;
    default: // reliable kinds: delivered in order on their channel, which also satisfies plain reliable
        flags = ENET_PACKET_FLAG_RELIABLE;
        break;
    }
    // One packet serves all receivers; ENet counts a reference for each send that takes it.
    ENetPacket* packet = enet_packet_create(data, length, flags);
    if (packet == nullptr)
        return false;
    bool queued = false;
    impl.ForEachConnection(
        [&](Connection& connection)
        {
            if (!connection.accepted || connection.closedByUs)
                return;
            // In a broadcast the target is the one left out, and an unassigned target leaves
            // nobody out; otherwise it is the only receiver.
            if (broadcast ? connection.address == target : connection.address != target)
                return;
            queued |= enet_peer_send(connection.enetPeer, channel, packet) == 0;
        });
    // No reference means that no peer took the packet, so it is still ours. This has to come
    // before the flush, which may send an unreliable packet and free it, leaving the count
    // unreadable.
    if (packet->referenceCount == 0)
        enet_packet_destroy(packet);
    enet_host_flush(impl.host);
    // True once at least one connection took the message, which says nothing yet about its
    // delivery.
    return queued;
}

Packet* Peer::Receive()
{
    Impl& impl = *m_Impl;
    // Runs even when packets are waiting, so steady calls keep acknowledgements and time-outs
    // going while the user works through a backlog.
    impl.Service();
    if (impl.queue.empty())
        return nullptr;
    Packet* packet = impl.queue.front();
    impl.queue.pop_front();
    return packet;
}

Packet* Peer::ReceiveDispatchingRemoteCalls()
{
    while (Packet* packet = Receive())
    {
        // A stamped message has its identifier behind the time stamp, so at least one byte must
        // follow the prefix. A shorter one is judged by its first byte and returned as it is.
        const bool stamped = packet->length >= kTimestampPrefixBytes + 1 && packet->data[0] == kMessageTimestamp;
        const uint8_t identifier = stamped ? packet->data[kTimestampPrefixBytes] : packet->data[0];
        if (identifier != kMessageRemoteCall)
            return packet;
        // The called function may destroy this peer. The copy keeps the flag readable after that,
        // and the destructor sets it to false.
        const std::shared_ptr<bool> alive = m_Alive;
        HandleRemoteCallPacket(packet->data, packet->length, packet->systemAddress);
        // Already off the queue, so the packet outlives a destroyed peer, and deleting it touches
        // no member.
        delete static_cast<OwnedPacket*>(packet);
        if (!*alive)
            return nullptr;
    }
    return nullptr;
}

void Peer::DeallocatePacket(Packet* packet)
{
    delete static_cast<OwnedPacket*>(packet);
}

bool Peer::RemoteCall(const char* name, const uint8_t* data, uint32_t bitLength, Priority priority,
                      Reliability reliability, uint8_t orderingChannel, const SystemAddress& target, bool broadcast,
                      bool includeTimestamp, uint64_t timestamp, const uint8_t* prefix, uint32_t prefixLength)
{
    std::vector<uint8_t> bytes;
    if (prefix != nullptr && prefixLength > 0)
        bytes.assign(prefix, prefix + prefixLength);
    // A call without arguments may pass null data, provided its bit length is zero.
    if (bitLength > 0 && data == nullptr)
        return false;
    if (!EncodeRemoteCall(name, data, bitLength, includeTimestamp, timestamp, bytes))
        return false;
    return Send(bytes.data(), static_cast<uint32_t>(bytes.size()), priority, reliability, orderingChannel, target,
                broadcast);
}

const char* Peer::HandleRemoteCallPacket(const uint8_t* data, uint32_t length, const SystemAddress& sender)
{
    if (data == nullptr)
        return "Packet is not a remote call";
    return m_RemoteCalls.Dispatch(data, length, sender, this);
}

SystemAddress Peer::GetInternalId(const SystemAddress&, int) const
{
    const Impl& impl = *m_Impl;
    if (impl.host == nullptr)
        return kUnassignedSystemAddress;
    SystemAddress own = AddressOf(impl.host->address, 0);
    // A host bound to every interface has no single address to name, so loopback stands in, with
    // the host's port kept.
    if (own.binaryAddress == ENET_HOST_ANY)
    {
        SystemAddress loopback;
        ParseNumericAddress("127.0.0.1", loopback);
        own.binaryAddress = loopback.binaryAddress;
    }
    return own;
}

SystemAddress Peer::GetExternalId(const SystemAddress&) const
{
    // Unassigned from Startup until a server has accepted us.
    return m_Impl->externalId;
}

PeerGuid Peer::GetGuidFromSystemAddress(const SystemAddress& address) const
{
    const Impl& impl = *m_Impl;
    // The unassigned address asks for this peer's own guid.
    if (address.IsUnassigned())
        return impl.host != nullptr ? impl.guid : kUnassignedPeerGuid;
    const Connection* connection = impl.Find(address);
    return connection != nullptr && connection->accepted ? connection->guid : kUnassignedPeerGuid;
}

SystemAddress Peer::GetSystemAddressFromGuid(const PeerGuid& guid) const
{
    SystemAddress found = kUnassignedSystemAddress;
    m_Impl->ForEachConnection(
        [&](const Connection& c)
        {
            // The walk does not stop at a match, so if two slots share a guid the later one is
            // returned.
            if (c.accepted && c.guid == guid)
                found = c.address;
        });
    return found;
}

void Peer::Ping(const SystemAddress& target)
{
    Impl& impl = *m_Impl;
    if (Connection* connection = impl.Find(target); connection != nullptr && connection->accepted)
    {
        // The result shows in GetLastPing once a later Receive has handled the pong.
        impl.SendPing(*connection);
        enet_host_flush(impl.host);
    }
}

bool Peer::PingUnconnected(const char* host, uint16_t port, bool onlyReplyOnAcceptingConnections)
{
    Impl& impl = *m_Impl;
    SystemAddress target;
    if (impl.host == nullptr || !ResolveAddress(host, port, target))
        return false;
    ENetAddress address{};
    address.host = target.binaryAddress;
    address.port = port;
    // Sent once without a repeat, so true does not promise an answer. A reply comes out of Receive
    // as kMessagePong with the time given here.
    impl.SendRaw(address, kRawPingKind, onlyReplyOnAcceptingConnections ? 1 : 0, GetTimeMs());
    return true;
}

int Peer::GetAveragePing(const SystemAddress& target) const
{
    const Connection* connection = m_Impl->Find(target);
    if (connection == nullptr || connection->roundTripsUs.empty())
        return -1;
    uint64_t sum = 0;
    for (const uint64_t roundTrip : connection->roundTripsUs)
        sum += roundTrip;
    const uint64_t averageUs = sum / connection->roundTripsUs.size();
    // Rounds up, so a trip of 300 us reads as 1 and not 0: 1500 and 2100 us average 1800, which
    // gives 2 ms.
    return static_cast<int>((averageUs + 999) / 1000);
}

int Peer::GetLastPing(const SystemAddress& target) const
{
    const Connection* connection = m_Impl->Find(target);
    if (connection == nullptr || connection->roundTripsUs.empty())
        return -1;
    return static_cast<int>((connection->roundTripsUs.back() + 999) / 1000);
}

bool Peer::AttachPlugin(Plugin* plugin)
{
    // A plugin belongs to one peer at a time and must be detached before it moves. Attaching it
    // again to the same peer succeeds without a second entry.
    if (plugin == nullptr || (plugin->m_Peer != nullptr && plugin->m_Peer != this))
        return false;
    if (std::find(m_Plugins.begin(), m_Plugins.end(), plugin) == m_Plugins.end())
        m_Plugins.push_back(plugin);
    plugin->m_Peer = this;
    return true;
}

void Peer::DetachPlugin(Plugin* plugin)
{
    const auto found = std::find(m_Plugins.begin(), m_Plugins.end(), plugin);
    if (found == m_Plugins.end())
        return;
    (*found)->m_Peer = nullptr;
    m_Plugins.erase(found);
}

PeerStatistics Peer::GetStatistics() const
{
    const Impl& impl = *m_Impl;
    // Adds the closed hosts, the raw datagrams and the live host. DestroyHost moves a host's
    // totals over as it removes it, so none is counted twice.
    PeerStatistics statistics = impl.retired;
    statistics.datagramsSent += impl.rawDatagramsSent;
    if (impl.host != nullptr)
    {
        statistics.datagramsSent += impl.host->totalSentPackets;
        statistics.bytesSent += impl.host->totalSentData;
        statistics.datagramsReceived += impl.host->totalReceivedPackets;
    }
    return statistics;
}

void Peer::Sleep(uint32_t milliseconds)
{
    // Zero gives up the rest of the time slice without a set pause.
    if (milliseconds == 0)
        std::this_thread::yield();
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
} // namespace netkit
