#include <algorithm>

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
        if (const char* error = m_KitPeer->HandleRemoteCallPacket(packet.data, packet.length, sender))
            NetLogError(m_DebugLevel, "%s", error);
        break;
    case netkit::kMessageConnectionAccepted:
        HandleConnectionAccepted();
        break;
    case netkit::kMessageConnectionAttemptFailed:
        SendConnectionFailure(identifier, ("The connection request to " + sender.ToString() +
                                           " failed. Are you sure the server can be connected to?")
                                              .c_str());
        break;
    case netkit::kMessageAlreadyConnected:
        if (m_DebugLevel >= 0)
            ErrorString(("Failed to connect to " + sender.ToString() +
                         " because this system is already connected. This can occur when the network connection "
                         "is disconnected too quickly for the remote system to receive the disconnect "
                         "notification, for example when using Network.Disconnect(0).")
                            .c_str());
        SendIntMessage(kOnFailedToConnect, identifier);
        break;
    case netkit::kMessageNewIncomingConnection:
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
        SendConnectionFailure(identifier, "The remote system is using a password and has refused our connection "
                                          "because we did not set the correct password.");
        break;
    case netkit::kMessageTamperedPacket:
        ErrorString("A packet has been tampered with in transit.");
        break;
    case kMessageStateUpdate:
    case kMessageInitialState:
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
        RegisterJoiningClient();
        break;
    default:
        NetLogError(m_DebugLevel, "Unhandled message %d from %s", identifier, sender.ToString().c_str());
        break;
    }
}

void NetworkManager::HandleConnectionAccepted()
{
    const netkit::SystemAddress sender = m_CurrentPacket->systemAddress;
    m_WorkStream.Reset();
    m_WorkStream.WriteUInt8(kMessageClientInitialization);
    m_WorkStream.WriteInt32(kNetworkProtocolVersion);
    m_HostAddress = sender;
    if (!SendWorkStream(sender))
        ErrorString("Failed to send client init to server.");
    NetLogInfo(m_DebugLevel, "Connected to %s\n", sender.ToString().c_str());
}

void NetworkManager::RegisterJoiningClient()
{
    const netkit::Packet& packet = *m_CurrentPacket;
    const int32_t player = ++m_LastIssuedPlayerIndex;
    NetworkBitStream received(packet.data, packet.length * 8);
    int32_t version = 0;
    received.SkipBits(8);
    received.ReadInt32(version);
    NetLogFull(m_DebugLevel, "Network protocol version %d connected", version);

    m_WorkStream.Reset();
    PlayerEntry entry;
    entry.playerIndex = player;
    entry.slot = ClaimPlayerSlot();
    entry.address = packet.systemAddress;
    entry.guidText = packet.guid.ToString();
    m_PlayerTable.push_back(entry);

    const uint32_t batchSize = m_BatchPool.GetBatchSize();
    const uint32_t batchCount =
        batchSize > 0 ? static_cast<uint32_t>(std::max(m_InitialViewIDCount, 1) - 1) / batchSize + 1 : 1;
    m_WorkStream.WriteUInt8(kMessageServerWelcome);
    m_WorkStream.WriteInt32(kNetworkProtocolVersion);
    m_WorkStream.WriteInt32(m_OwnPlayerIndex);
    m_WorkStream.WriteInt32(player);
    m_WorkStream.WriteUInt32(batchSize);
    m_WorkStream.WriteUInt32(batchCount);
    for (uint32_t i = 0; i < batchCount; ++i)
        m_WorkStream.WriteUInt32(m_BatchPool.GrantBatch(player));
    NetLogFull(m_DebugLevel, "Allocated %u batches of size %u for player %d", batchCount, batchSize, player);
    if (SendWorkStream(packet.systemAddress))
        NetLogInfo(m_DebugLevel, "Sent initalization to player %d", player);
    else
        ErrorString("Failed to send initialization message to new client");
    ReplayStoredCalls(m_PlayerTable.back());
    SendIntMessage(kOnPlayerConnected, player);
}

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
    for (uint32_t i = 0; i < batchCount && received.ReadUInt32(batch); ++i)
        m_BatchPool.AcceptBatch(batch);

    PlayerEntry entry;
    entry.playerIndex = server;
    entry.slot = 0;
    entry.address = packet.systemAddress;
    m_PlayerTable.push_back(entry);
    m_Role = kRoleClient;
    m_SendGroupMask = ~0u;
    SendMessageToEverything(kOnConnectedToServer, MessageData());
    NetLogInfo(m_DebugLevel, "Set player ID to %d\n", own);
}

void NetworkManager::HandleDisconnection(int identifier)
{
    const netkit::SystemAddress sender = m_CurrentPacket->systemAddress;
    if (m_Role == kRoleServer && (sender == m_RetiredMasterEndpoint || sender == m_RetiredFacilitatorEndpoint))
        return;
    if (sender == m_TesterEndpoint)
        return;
    if (m_Role == kRoleServer && sender == m_FacilitatorEndpoint)
    {
        if (m_KitPeer != nullptr &&
            m_KitPeer->Connect(sender.ToString(false).c_str(), sender.port, "", 0, 0, 12, 500, 0))
            WarningString("Connection lost to NAT facilitator, reconnecting.\n");
        else
            ErrorString(("Failed to reconnect to NAT facilitator at " + sender.ToString() + "\n").c_str());
        return;
    }
    if (m_Role == kRoleServer)
    {
        NetLogInfo(m_DebugLevel, "A client has disconnected from this server. Player ID %d, IP %s",
                   PlayerIndexOf(sender), sender.ToString().c_str());
        HandleClientLeft(sender);
        return;
    }
    WarningString("The server has disconnected from the client. Most likely the server has shut down.");
    HandleHostLost(identifier);
}

void NetworkManager::HandleClientLeft(const netkit::SystemAddress& address)
{
    const int32_t player = PlayerIndexOf(address);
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
    ReleasePlayerSlot(entry->slot);
    m_PlayerTable.erase(entry);
}

void NetworkManager::HandleHostLost(int reason)
{
    SendIntMessage(kOnDisconnectedFromServer, reason);
    m_Role = kRoleNone;
    m_PlayerTable.clear();
}
