/*
 * Turns packets from the network kit into connection steps, player table changes, log lines and
 * messages to game objects. DispatchPacket chooses a handler by identifier, and the handlers read
 * the packet again through m_CurrentPacket. A join runs from HandleConnectionAccepted on the
 * client, which sends the init request, to RegisterJoiningClient on the server, which answers with
 * a welcome, and back to ApplyHostWelcome on the client. m_WorkStream is shared by outgoing
 * replies and incoming state updates, so a new use has to reset or replace it first. Messages
 * relayed by a proxy are unwrapped and then treated much like direct ones, under the client's own
 * address.
 */
#include <algorithm>
#include <cstring>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Networking/ConnectionTester.h"
#include "Runtime/Networking/NetworkLog.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Networking/NetworkMessages.h"
#include "Runtime/Networking/NetworkView.h"
#include "Runtime/ObjectUtility/ComponentQueries.h"
#include "Runtime/Objects/MessageData.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Shims/NetKit/Peer.h"

namespace
{

// Receivers get a single Int: a kit message identifier, a player index or, for
// kOnServerInitialized, a negative result code.
void SendIntMessage(const MessageIdentifier& message, int32_t value)
{
    SendMessageToEverything(message, MessageData(value, &TypeOf::Int));
}
} // namespace

void NetworkManager::SendConnectionFailure(int error, const char* text) const
{
    ErrorString(text);
    SendIntMessage(kOnFailedToConnect, error);
}

// m_CurrentPacket must already point to the packet that the identifier belongs to, because it is
// dereferenced here without a test.
void NetworkManager::DispatchPacket(int identifier)
{
    const netkit::Packet& packet = *m_CurrentPacket;
    const netkit::SystemAddress sender = packet.systemAddress;
    switch (identifier)
    {
    case netkit::kMessageInternal:
        break;
    case netkit::kMessageRemoteCall:
        if (m_KitPeer == nullptr)
            break;
        // A null result means there is nothing to report; otherwise the result is the error text.
        if (const char* error = m_KitPeer->HandleRemoteCallPacket(packet.data, packet.length, sender))
            NetLogError(m_DebugLevel, "%s", error);
        break;
    case netkit::kMessageConnectionAccepted:
        HandleConnectionAccepted();
        break;
    case netkit::kMessageConnectionAttemptFailed:
        // The concatenated string is a temporary that lives until the end of the whole call, so
        // the pointer from c_str() stays valid while it is used.
        SendConnectionFailure(identifier, ("The connection request to " + sender.ToString() +
                                           " failed. Are you sure the server can be connected to?")
                                              .c_str());
        break;
    case netkit::kMessageAlreadyConnected:
        // Only the console text depends on the debug level. Scripts get kOnFailedToConnect at any
        // level.
        if (m_DebugLevel >= 0)
            ErrorString(("Failed to connect to " + sender.ToString() +
                         " because this system is already connected. This can occur when the network connection "
                         "is disconnected too quickly for the remote system to receive the disconnect "
                         "notification, for example when using Network.Disconnect(0).")
                            .c_str());
        SendIntMessage(kOnFailedToConnect, identifier);
        break;
    case netkit::kMessageNewIncomingConnection:
        // The tester is checked before the role, so that its probe is neither logged as a new
        // connection on a server nor closed as unwanted on a machine that is not one.
        if (sender == m_TesterEndpoint)
        {
            // The tester reached this peer from outside: the address is reachable.
            if (m_Tester != nullptr)
            {
                m_Tester->Finish(2);
                m_TesterStatus = 2;
            }
        }
        else if (m_Role == kRoleServer)
            NetLogInfo(m_DebugLevel, "New connection established (%s)", sender.ToString().c_str());
        else
        {
            if (m_KitPeer != nullptr)
                m_KitPeer->CloseConnection(sender, true, 0, netkit::kPriorityLow);
            NetLogError(m_DebugLevel, "New incoming connection but not a server.");
        }
        break;
    case netkit::kMessageNoFreeIncomingConnections:
        SendConnectionFailure(identifier, "The system we attempted to connect to is not accepting new connections.");
        break;
    case netkit::kMessageDisconnectionNotification:
    case netkit::kMessageConnectionLost:
        // The identifier is passed on because scripts receive it as the reason, which lets them
        // tell an announced disconnect from a lost connection.
        HandleDisconnection(identifier);
        break;
    case netkit::kMessagePublicKeyMismatch:
        SendConnectionFailure(identifier, "We preset an RSA public key which does not match what the system we "
                                          "connected to is using.");
        break;
    case netkit::kMessageBanned:
        SendConnectionFailure(identifier, "We are banned from the system we attempted to connect to.");
        break;
    case netkit::kMessageInvalidPassword:
        SendConnectionFailure(identifier,
                              sender == m_ProxyEndpoint
                                  ? "The proxy server is using a password and has refused our connection because "
                                    "we did not set it correctly."
                                  : "The remote system is using a password and has refused our connection "
                                    "because we did not set the correct password.");
        break;
    case netkit::kMessagePong:
        WarningString(("Received pong from " + sender.ToString()).c_str());
        // The flag makes the awaited pong start one connection, to the address that answered. It
        // is cleared before connecting, so a further pong is only logged unless the flag has been
        // set again.
        if (m_AwaitingInternalPong)
        {
            m_AwaitingInternalPong = false;
            // The local copy keeps the pointer valid even if BeginClientConnect assigns
            // m_HostPassword.
            const std::string password = m_HostPassword;
            BeginClientConnect(sender.ToString(false).c_str(), sender.port, password.c_str());
        }
        break;
    case netkit::kMessageNatTargetNotConnected:
    case netkit::kMessageNatTargetUnresponsive:
    case netkit::kMessageNatPunchthroughFailed:
    case netkit::kMessageNatPunchthroughSucceeded:
        HandleNatMessage(identifier);
        break;
    case kMessageProxyRelayRequest:
        // The proxy answers under the same identifier that HandleConnectionAccepted used for the
        // request.
        HandleProxyAnswer();
        break;
    case netkit::kMessageTamperedPacket:
        ErrorString("A packet has been tampered with in transit.");
        break;
    case kMessageStateUpdate:
    case kMessageInitialState:
        // The whole packet is handed over, first byte included, because HandleStateMessage reads
        // the identifier and a possible timestamp itself. The stream counts bits and the packet
        // bytes, hence the factor 8.
        m_WorkStream = NetworkBitStream(packet.data, packet.length * 8);
        HandleStateMessage(sender);
        m_WorkStream.Reset();
        break;
    case kMessageServerWelcome:
        ApplyHostWelcome();
        break;
    case kMessagePurgeRequest:
        HandlePurgeRequest();
        break;
    case kMessageClientInitialization:
    {
        NetworkBitStream received(packet.data, packet.length * 8);
        int32_t version = 0;
        // One identifier byte precedes the version, as HandleConnectionAccepted writes it for a
        // direct connection.
        received.SkipBits(8);
        received.ReadInt32(version);
        NetLogFull(m_DebugLevel, "Network protocol version %d connected", version);
        RegisterJoiningClient(sender, packet.guid, false);
        break;
    }
    case kMessageProxyRelayed:
        HandleRelayedMessage();
        break;
    default:
        NetLogError(m_DebugLevel, "Unhandled message %d from %s", identifier, sender.ToString().c_str());
        break;
    }
}

// What an acceptance means depends on who accepted and on this machine's role. The special
// endpoints return early; whatever is left is treated as a client that has reached its host or its
// proxy, and sends the init request.
void NetworkManager::HandleConnectionAccepted()
{
    const netkit::SystemAddress sender = m_CurrentPacket->systemAddress;
    const bool facilitator = sender == m_FacilitatorEndpoint;
    const bool proxy = sender == m_ProxyEndpoint;
    // For this client the facilitator is only a stop on the way, so no init request goes out yet.
    // The result of the punch-through arrives in HandleNatMessage, which connects to the host, and
    // that acceptance comes back here with the host as sender.
    if (facilitator && m_UseNatPunchthrough && m_Role != kRoleServer)
    {
        NetLogInfo(m_DebugLevel, "Connected to facilitator at %s\n", sender.ToString().c_str());
        NetLogInfo(m_DebugLevel, "Doing NAT punch through to %s using %s\n", m_PunchTarget.ToString().c_str(),
                   sender.ToString().substr(0, 32).c_str());
        // If the request was not sent, no result can be expected for it, so the failure is
        // reported here under the identifier a failed attempt would have had.
        if (m_PunchPlugin.OpenNat(m_PunchTarget, m_FacilitatorEndpoint) != netkit::RequestResult::kSent)
            SendConnectionFailure(netkit::kMessageNatPunchthroughFailed,
                                  "The NAT punch-through could not be requested: the network kit has no NAT "
                                  "punch-through client.");
        return;
    }
    if (facilitator && m_Role == kRoleServer)
    {
        NetLogInfo(m_DebugLevel, "Connected to facilitator at %s\n", sender.ToString().c_str());
        return;
    }
    if (proxy && m_Role == kRoleServer)
    {
        if (!m_RelayViaProxy)
        {
            ErrorString("Connected to proxy server but proxy support not enabled.");
            return;
        }
        m_WorkStream.Reset();
        m_WorkStream.WriteUInt8(kMessageProxyRelayRequest);
        m_WorkStream.WriteInt32(kProxyProtocolVersion);
        if (!SendWorkStream(sender))
            ErrorString("Failed to send server init to proxy server.");
        else
            NetLogInfo(m_DebugLevel, "Sending init req. to proxy server at %s", sender.ToString().c_str());
        return;
    }
    m_WorkStream.Reset();
    netkit::SystemAddress destination = sender;
    // A relayed connection ends at the proxy, so the request has to name the real host and carry
    // its password along with the protocol versions.
    if (m_RelayViaProxy)
    {
        m_WorkStream.WriteUInt8(kMessageProxyClientInitialization);
        m_WorkStream.WriteInt32(kProxyProtocolVersion);
        // The address travels with all its bits inverted, the form HandleRelayedMessage also
        // undoes for client addresses: 0x0100007F goes out as 0xFEFFFF80.
        const uint32_t inverted = ~m_HostAddress.binaryAddress;
        m_WorkStream.WriteBytes(reinterpret_cast<const uint8_t*>(&inverted), sizeof(inverted));
        m_WorkStream.WriteUInt16(m_HostAddress.port);
        // This bit tells the reader whether a length and the password bytes follow, so an empty
        // password takes up one bit only.
        m_WorkStream.WriteBit(!m_HostPassword.empty());
        if (!m_HostPassword.empty())
        {
            m_WorkStream.WriteUInt64(m_HostPassword.size());
            m_WorkStream.WriteBytes(reinterpret_cast<const uint8_t*>(m_HostPassword.data()),
                                    static_cast<uint32_t>(m_HostPassword.size()));
        }
        m_WorkStream.WriteBit(m_UseNatPunchthrough);
        m_WorkStream.WriteInt32(kNetworkProtocolVersion);
        NetLogInfo(m_DebugLevel, "Sending init req. to %s, relayed through proxy", m_HostAddress.ToString().c_str());
        destination = m_ProxyEndpoint;
    }
    else
    {
        m_WorkStream.WriteUInt8(kMessageClientInitialization);
        m_WorkStream.WriteInt32(kNetworkProtocolVersion);
        // State updates and view ID batches are accepted only from m_HostAddress, so a direct
        // connection records the address that accepted it.
        m_HostAddress = sender;
    }
    if (!SendWorkStream(destination))
        ErrorString("Failed to send client init to server.");
    NetLogInfo(m_DebugLevel, "Connected to %s\n", sender.ToString().c_str());
}

void NetworkManager::HandleNatMessage(int identifier)
{
    const netkit::Packet& packet = *m_CurrentPacket;
    const netkit::SystemAddress sender = packet.systemAddress;
    NetworkBitStream stream(packet.data, packet.length * 8);
    uint8_t skipped = 0;
    // Reading the identifier byte first leaves the stream at the payload for the failure cases.
    // The success case looks at the raw bytes instead.
    stream.ReadUInt8(skipped);
    switch (identifier)
    {
    case netkit::kMessageNatTargetNotConnected:
    case netkit::kMessageNatTargetUnresponsive:
    {
        netkit::PeerGuid target;
        // A packet too short to hold the GUID is still reported, with the unassigned GUID in the
        // text.
        if (!stream.ReadUInt64(target.value))
            target = netkit::kUnassignedPeerGuid;
        const std::string text =
            identifier == netkit::kMessageNatTargetNotConnected
                ? "NAT target " + target.ToString() + " not connected to NAT facilitator " + sender.ToString() + "\n"
                : "Connection to target " + target.ToString() + " lost\n";
        SendConnectionFailure(identifier, text.c_str());
        break;
    }
    case netkit::kMessageNatPunchthroughFailed:
    {
        bool initiated = false;
        // The bit tells which side began the attempt. Only that side was trying to connect, so
        // only there do scripts get kOnFailedToConnect; the other side logs an error. A missing
        // bit counts as the receiving side.
        if (!stream.ReadBit(initiated))
            initiated = false;
        if (initiated)
            SendConnectionFailure(
                identifier,
                ("Initiating NAT punchthrough attempt to target " + packet.guid.ToString() + " failed\n").c_str());
        else
            ErrorString(
                ("Receiving NAT punchthrough attempt from target " + packet.guid.ToString() + " failed\n").c_str());
        break;
    }
    default:
        // A nonzero second byte marks the side that has to open the connection; the other side
        // just logs and waits for it. A packet of one byte counts as the waiting side.
        if (packet.length > 1 && packet.data[1] != 0)
        {
            NetLogInfo(m_DebugLevel, "Successfully performed NAT punchthrough to %s\n", sender.ToString().c_str());
            m_HostAddress = sender;
            if (m_KitPeer == nullptr ||
                !m_KitPeer->Connect(sender.ToString(false).c_str(), sender.port, m_HostPassword.data(),
                                    static_cast<int>(m_HostPassword.size()), 0, 12, 500, 0))
                ErrorString("Failed to connect. This is caused by an incorrect parameters, internal error or too "
                            "many existing connections.");
        }
        else
            NetLogInfo(m_DebugLevel, "Successfully accepted NAT punchthrough connection from %s\n",
                       sender.ToString().c_str());
        break;
    }
}

// Bytes 1 to 4 hold the client's inverted address, bytes 5 and 6 its port with the high byte
// first, and the client's own message begins at byte 7.
void NetworkManager::HandleRelayedMessage()
{
    const netkit::Packet& packet = *m_CurrentPacket;
    // The identifier, the client's address, and at least the inner message's identifier.
    constexpr uint32_t kInner = 7;
    // A packet of exactly 7 bytes has the full header but no inner identifier, so it is refused
    // too and data[kInner] can be read below.
    if (packet.length <= kInner)
    {
        NetLogError(m_DebugLevel, "Unhandled message %d from %s", kMessageProxyRelayed,
                    packet.systemAddress.ToString().c_str());
        return;
    }
    netkit::SystemAddress client;
    uint32_t inverted = 0;
    // Copied with memcpy because an address one byte into the packet need not be aligned for a
    // 32-bit read.
    std::memcpy(&inverted, packet.data + 1, sizeof(inverted));
    client.binaryAddress = ~inverted;
    // Bytes 0x1F and 0x90 give 0x1F90, which is port 8080.
    client.port = static_cast<uint16_t>(packet.data[5] << 8 | packet.data[6]);
    m_ProxyEndpoint = packet.systemAddress;
    uint32_t at = kInner;
    // With a timestamp in front, the real identifier lies behind the prefix, and the length test
    // makes sure that byte exists. The remote call and state cases still start at kInner, so their
    // handlers see the timestamp as well.
    if (packet.data[kInner] == netkit::kMessageTimestamp && packet.length > kInner + netkit::kTimestampPrefixBytes)
        at = kInner + netkit::kTimestampPrefixBytes;
    const uint8_t inner = packet.data[at];
    switch (inner)
    {
    case netkit::kMessageRemoteCall:
        if (m_KitPeer != nullptr)
        {
            // Passing the client's address instead of the packet's makes the call count as the
            // client's and not the proxy's.
            if (const char* error =
                    m_KitPeer->HandleRemoteCallPacket(packet.data + kInner, packet.length - kInner, client))
                NetLogError(m_DebugLevel, "Error receiving proxy RPC: %s", error);
        }
        break;
    case netkit::kMessageDisconnectionNotification:
        NetLogInfo(m_DebugLevel, "A proxied client has disconnected from this server. Player ID %d, IP %s",
                   PlayerIndexOf(client), client.ToString().c_str());
        HandleClientLeft(client);
        break;
    case kMessageStateUpdate:
    case kMessageInitialState:
        NetLogFull(m_DebugLevel, "State update from client %s, through proxy", client.ToString().c_str());
        m_WorkStream = NetworkBitStream(packet.data, packet.length * 8);
        // Skipping 56 bits puts the stream where a direct packet would begin, at the timestamp or
        // the identifier.
        m_WorkStream.SkipBits(kInner * 8);
        HandleStateMessage(client);
        m_WorkStream.Reset();
        break;
    case kMessageClientInitialization:
    {
        NetworkBitStream received(packet.data + at, (packet.length - at) * 8);
        int32_t version = 0;
        received.SkipBits(8);
        received.ReadInt32(version);
        NetLogFull(m_DebugLevel, "Proxy version %d", version);
        RegisterJoiningClient(client, netkit::kUnassignedPeerGuid, true);
        break;
    }
    default:
        NetLogError(m_DebugLevel, "Unhandled relayed message %d from %s", inner,
                    packet.systemAddress.ToString().c_str());
        break;
    }
}

// Ends the relay setup that HandleConnectionAccepted began on the server. Port 0 means the proxy
// had none to offer. Scripts get kOnServerInitialized either way, with -2 for a working relay and
// -1 for a failed one.
void NetworkManager::HandleProxyAnswer()
{
    const netkit::Packet& packet = *m_CurrentPacket;
    NetworkBitStream stream(packet.data, packet.length * 8);
    uint8_t skipped = 0;
    int32_t version = 0;
    uint16_t port = 0;
    // The reads run in the order of the layout and stop at the first that fails. A short answer
    // therefore leaves m_ProxyRelayPort as it was and sends no message.
    if (!stream.ReadUInt8(skipped) || !stream.ReadInt32(version) || !stream.ReadUInt16(port))
    {
        NetLogError(m_DebugLevel, "Unhandled message %d from %s", kMessageProxyRelayRequest,
                    packet.systemAddress.ToString().c_str());
        return;
    }
    NetLogFull(m_DebugLevel, "Proxy version %d", version);
    if (port != 0)
    {
        m_ProxyRelayPort = port;
        NetLogFull(m_DebugLevel, "Successfully initialized relay service from proxy server. Using port %u.", port);
        SendIntMessage(kOnServerInitialized, -2);
    }
    else
    {
        NetLogFull(m_DebugLevel, "Failed to initialize relay service from proxy server. No available ports reported.");
        SendIntMessage(kOnServerInitialized, -1);
    }
}

// The order of steps matters: the player enters the table first, the welcome goes out before the
// stored calls because it gives the client its index and view ID batches, and kOnPlayerConnected
// comes last so that receivers find the player registered.
void NetworkManager::RegisterJoiningClient(const netkit::SystemAddress& address, const netkit::PeerGuid& guid,
                                           bool relayed)
{
    // The index comes from a counter that only goes up here, so a returning player gets a new one.
    // The slot, by contrast, is given back in HandleClientLeft.
    const int32_t player = ++m_LastIssuedPlayerIndex;

    m_WorkStream.Reset();
    PlayerEntry entry;
    entry.playerIndex = player;
    entry.slot = ClaimPlayerSlot();
    entry.address = address;
    entry.relayed = relayed;
    entry.guidText = guid.ToString();
    m_PlayerTable.push_back(entry);

    const uint32_t batchSize = m_BatchPool.GetBatchSize();
    // Rounds up to whole batches: 120 IDs in batches of 50 give 119 / 50 + 1 = 3, and 100 give 99
    // / 50 + 1 = 2. A count of 0 or less is treated as 1, and a batch size of 0 gives one batch
    // without dividing by zero.
    const uint32_t batchCount =
        batchSize > 0 ? static_cast<uint32_t>(std::max(m_InitialViewIDCount, 1) - 1) / batchSize + 1 : 1;
    // ApplyHostWelcome reads these fields in the same order, so both methods have to change
    // together.
    m_WorkStream.WriteUInt8(kMessageServerWelcome);
    m_WorkStream.WriteInt32(kNetworkProtocolVersion);
    m_WorkStream.WriteInt32(m_OwnPlayerIndex);
    m_WorkStream.WriteInt32(player);
    m_WorkStream.WriteUInt32(batchSize);
    m_WorkStream.WriteUInt32(batchCount);
    for (uint32_t i = 0; i < batchCount; ++i)
        m_WorkStream.WriteUInt32(m_BatchPool.GrantBatch(player));
    NetLogFull(m_DebugLevel, "Allocated %u batches of size %u for player %d", batchCount, batchSize, player);
    if (SendWorkStream(address))
        NetLogInfo(m_DebugLevel, "Sent initalization to player %d", player);
    else
        ErrorString("Failed to send initialization message to new client");
    ReplayStoredCalls(m_PlayerTable.back());
    SendIntMessage(kOnPlayerConnected, player);
}

// Player index, view ID pool, server entry, role and host address are all set before
// kOnConnectedToServer goes out, so its receivers find the client fully joined.
void NetworkManager::ApplyHostWelcome()
{
    const netkit::Packet& packet = *m_CurrentPacket;
    NetworkBitStream received(packet.data, packet.length * 8);
    received.SkipBits(8);
    int32_t version = 0;
    int32_t server = 0;
    int32_t own = 0;
    uint32_t batchSize = 0;
    uint32_t batchCount = 0;
    // A field that cannot be read counts as 0.
    received.ReadInt32(version);
    received.ReadInt32(server);
    received.ReadInt32(own);
    received.ReadUInt32(batchSize);
    received.ReadUInt32(batchCount);
    m_OwnPlayerIndex = own;
    m_BatchPool.Reset(batchSize, static_cast<uint32_t>(m_InitialViewIDCount), server, own);
    uint32_t batch = 0;
    // Stops at the announced count or at the first batch that cannot be read, so a shortened
    // packet yields fewer batches and no repeats.
    for (uint32_t i = 0; i < batchCount && received.ReadUInt32(batch); ++i)
        m_BatchPool.AcceptBatch(batch);

    PlayerEntry entry;
    entry.playerIndex = server;
    entry.slot = 0;
    entry.address = packet.systemAddress;
    m_PlayerTable.push_back(entry);
    m_Role = kRoleClient;
    m_SendGroupMask = ~0u;
    // Through a relay the server's messages arrive from the proxy. The sender checks compare with
    // m_HostAddress, so the proxy's address has to take the host's place.
    if (m_RelayViaProxy)
        m_HostAddress = m_ProxyEndpoint;
    SendMessageToEverything(kOnConnectedToServer, MessageData());
    NetLogInfo(m_DebugLevel, "Set player ID to %d\n", own);
}

// Game connections and helper services share one peer, so the sender decides what was lost. The
// services are tested first; otherwise a lost tester or proxy would be handled as a departed
// player or as the lost host.
void NetworkManager::HandleDisconnection(int identifier)
{
    const netkit::SystemAddress sender = m_CurrentPacket->systemAddress;
    if (m_Role == kRoleServer && (sender == m_RetiredMasterEndpoint || sender == m_RetiredFacilitatorEndpoint))
        return;
    if (sender == m_TesterEndpoint)
        return;
    if (m_Role == kRoleServer && sender == m_FacilitatorEndpoint)
    {
        // A true result only means that the new attempt has begun; the facilitator's acceptance
        // arrives later as a packet of its own.
        if (m_KitPeer != nullptr &&
            m_KitPeer->Connect(sender.ToString(false).c_str(), sender.port, "", 0, 0, 12, 500, 0))
            WarningString("Connection lost to NAT facilitator, reconnecting.\n");
        else
            ErrorString(("Failed to reconnect to NAT facilitator at " + sender.ToString() + "\n").c_str());
        return;
    }
    if (sender == m_ProxyEndpoint)
    {
        NetLogFull(m_DebugLevel, "Lost connection to proxy server at %s", sender.ToString().c_str());
        // A client reaches its server through the proxy, so losing the proxy means losing the
        // server. In other roles the loss is only logged.
        if (m_Role == kRoleClient)
            SendIntMessage(kOnDisconnectedFromServer, identifier);
        return;
    }
    if (m_Role == kRoleServer)
    {
        // Logged before HandleClientLeft, since the player's index can be looked up only while the
        // entry is in the table.
        NetLogInfo(m_DebugLevel, "A client has disconnected from this server. Player ID %d, IP %s",
                   PlayerIndexOf(sender), sender.ToString().c_str());
        HandleClientLeft(sender);
        return;
    }
    WarningString("The server has disconnected from the client. Most likely the server has shut down.");
    HandleHostLost(identifier);
}

// The entry stays in the table, marked as left, while kOnPlayerDisconnected is sent, so that
// receivers can still look the player up. The slot and the entry go afterwards.
void NetworkManager::HandleClientLeft(const netkit::SystemAddress& address)
{
    const int32_t player = PlayerIndexOf(address);
    // -1 stands for an address that is not in the table. Returning here also keeps the line that
    // sets the mark from using an entry that does not exist.
    if (player == -1)
    {
        ErrorString("A client which was not in the connected player list disconnected. ???");
        return;
    }
    PlayerEntryOf(address)->left = true;
    SendIntMessage(kOnPlayerDisconnected, player);
    // A receiver may have changed the table.
    auto entry = std::find_if(m_PlayerTable.begin(), m_PlayerTable.end(),
                              [&](const PlayerEntry& each) { return each.address == address; });
    if (entry == m_PlayerTable.end())
        return;
    // The slot is released before the erase, which invalidates the iterator it is read from.
    ReleasePlayerSlot(entry->slot);
    m_PlayerTable.erase(entry);
}

// Scripts are told first, while the role and the player table still show the lost session.
void NetworkManager::HandleHostLost(int reason)
{
    SendIntMessage(kOnDisconnectedFromServer, reason);
    m_Role = kRoleNone;
    m_PlayerTable.clear();
}
