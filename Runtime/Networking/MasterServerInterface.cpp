/*
 * Lists a game server with a master server and asks it for lists of other hosts. Host rows travel
 * over the NetworkManager's peer, queries over a peer owned here. When no connection exists yet,
 * the arguments stay in fields and a pending flag is set; the accepted packet in HandlePacket
 * clears the flag and calls the method again. Poll drives the periodic host updates and empties
 * the query peer. Both paths share the master address and the game type, so a query also changes
 * the type that later host updates send.
 */
#include "Runtime/Networking/MasterServerInterface.h"

#include <cmath>
#include <cstring>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Networking/LocalAddress.h"
#include "Runtime/Networking/NetworkClock.h"
#include "Runtime/Networking/NetworkLog.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/ObjectUtility/ComponentQueries.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageData.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Shims/NetKit/Address.h"
#include "Shims/NetKit/DataTable.h"
#include "Shims/NetKit/Peer.h"

namespace
{
// No master server is known until the game names one: the default host is empty, so it never resolves.
constexpr const char* kDefaultMasterServerHost = "";

// These values share one switch in HandlePacket with the kit's message ids, so a new one must
// differ from each kit id handled there.
enum MasterServerMessage : uint8_t
{
    kMessageHostIdentifier = 200,
    kMessageRedirect = 201,
    kMessageText = 202,
};

// The numbers themselves go out as the argument of kOnMasterServerEvent, so renumbering changes
// what receivers get.
enum MasterServerEvent : int32_t
{
    kEventEmptyGameType = 0,
    kEventEmptyGameName = 1,
    kEventServerNotRunning = 2,
    kEventRegistrationSucceeded = 3,
    kEventHostListReceived = 4,
};

// The order matters: RebuildHostRow and the log in RegisterHost read cells by position. In a host
// list reply the same columns start at cell 4, so "IP address", index 5 here, is cells[9] in
// ReadHostList.
const char* const kColumnNames[MasterServerInterface::kHostRowColumns] = {
    "NAT", "Game name", "Connected players", "Player limit", "Password protected", "IP address", "Port", "Comment"};

void SendIntMessage(const MessageIdentifier& message, int32_t value)
{
    SendMessageToEverything(message, MessageData(value, &TypeOf::Int));
}

// Bytes 0, 0, 1, 2 give 258. Nothing is checked here: the caller must know that four bytes are
// present.
uint32_t ReadBigEndian32(const uint8_t* bytes)
{
    return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

// The kit's wire form of an address: the IPv4 address bit-inverted in its stored byte order, then the port
// most significant byte first.
netkit::SystemAddress ReadWireAddress(const uint8_t* bytes)
{
    netkit::SystemAddress address;
    uint32_t inverted = 0;
    // The copy works at any alignment and keeps the byte order, so inversion alone restores the
    // address: 128, 255, 255, 254 becomes 127, 0, 0, 1. Port bytes 31 and 144 give 31 * 256 + 144
    // = 8080.
    std::memcpy(&inverted, bytes, sizeof(inverted));
    address.binaryAddress = ~inverted;
    address.port = static_cast<uint16_t>(bytes[4] << 8 | bytes[5]);
    return address;
}
constexpr size_t kWireAddressBytes = 6;

netkit::DatabaseCell NumberCell(const char* name, double value)
{
    netkit::DatabaseCell cell;
    cell.columnName = name;
    cell.isNumber = true;
    cell.number = value;
    return cell;
}

netkit::DatabaseCell TextCell(const char* name, std::string value)
{
    netkit::DatabaseCell cell;
    cell.columnName = name;
    cell.text = std::move(value);
    return cell;
}

// A missing, non-finite or too large cell reads as 0, because converting a double outside the int
// range is undefined. Fractions are cut off, so 4.9 gives 4.
int32_t CellInteger(const netkit::DataTableCell& cell)
{
    return cell.present && std::isfinite(cell.number) && std::fabs(cell.number) < 2147483648.0
               ? static_cast<int32_t>(cell.number)
               : 0;
}
} // namespace

// An address that is already set is kept without a lookup. Otherwise the host is resolved with the
// port the address already carries. On failure the address stays 0, which callers must test before
// connecting.
void ResolveAddressIfUnset(netkit::SystemAddress& address, const char* host, const char* errorText)
{
    if (address.binaryAddress != 0)
        return;
    netkit::SystemAddress resolved;
    if (netkit::ResolveAddress(host, address.port, resolved))
        address = resolved;
    else
        ErrorString(errorText);
}

const TypeRecord* MasterServerInterface::GetType() const
{
    return &TypeOf::MasterServerInterface;
}

// The peer comes from Peer::Create, so the owning pointer has to hand it to Peer::Destroy instead
// of deleting it.
void MasterServerInterface::PeerDeleter::operator()(netkit::Peer* peer) const
{
    netkit::Peer::Destroy(peer);
}

MasterServerInterface::MasterServerInterface(MemLabelIdentifier label)
    : GlobalGameManager(label), m_QueryPeer(netkit::Peer::Create()),
      m_RegistrationClient(std::make_unique<netkit::LightweightDatabaseClient>()), m_RequestHeader{0x02, 0x00, 0x00}
{
    // These text cells are placeholders with names only. RebuildHostRow recognises an unbuilt row
    // by the first cell not being a number.
    m_HostRow.reserve(kHostRowColumns);
    for (const char* name : kColumnNames)
        m_HostRow.push_back(TextCell(name, std::string()));
    // Starting this clock at the present means RegisterHost ignores calls during the object's
    // first two seconds.
    m_LastUpdateTime = GetNetworkWallClock();
    m_LastQueryTime = m_LastUpdateTime;
}

MasterServerInterface::~MasterServerInterface() = default;

// The query peer may still have m_QueryClient attached, so it is destroyed here while that member
// is alive. Afterwards Poll and QueryHostList return early on the null peer.
void MasterServerInterface::CleanupBeforeDestroy()
{
    m_QueryPeer.reset();
    m_RegistrationClient.reset();
    GlobalGameManager::CleanupBeforeDestroy();
}

// A failed lookup leaves the previous address in force.
bool MasterServerInterface::SetMasterServerAddress(const char* host, uint16_t port)
{
    netkit::SystemAddress resolved;
    if (!netkit::ResolveAddress(host, port, resolved))
        return false;
    m_MasterAddress = resolved;
    return true;
}

// True means the NetworkManager's peer is connected to the master server right now. False means
// either that no attempt could be started, or that one is under way with m_RegistrationPending
// set. Callers simply return on false; in the second case the accepted packet leads to
// RegisterHost, even if SendHostUpdate began the attempt.
bool MasterServerInterface::EnsureConnected()
{
    ResolveAddressIfUnset(m_MasterAddress, kDefaultMasterServerHost,
                          "Cannot resolve master server address, you must be connected to the internet before using "
                          "it or set the address to something accessible to you.");
    NetworkManager* manager = GetNetworkManagerPtr();
    netkit::Peer* peer = manager != nullptr ? manager->GetPeer() : nullptr;
    if (peer != nullptr && peer->IsActive() && peer->IsConnected(m_MasterAddress))
        return true;
    // An address still 0 names no master server: it is never connected to. A refused connection would
    // never be answered, so it leaves nothing pending that only an answer could clear.
    if (peer == nullptr || m_MasterAddress.binaryAddress == 0 ||
        !peer->Connect(m_MasterAddress.ToString(false).c_str(), m_MasterAddress.port, "", 0, 0, 12, 500, 0))
    {
        ErrorString("Internal error while attempting to connect to master server\n");
        // Failures found locally send negative codes, -5 here and -2 or -3 in QueryHostList.
        // Failures reported by a packet send its message id, which fits in a byte and is never
        // negative.
        SendIntMessage(kOnFailedToConnectToMasterServer, -5);
        return false;
    }
    NetLogInfo(CurrentNetworkDebugLevel(), "Attempting to connect to master server at %s:%d",
               m_MasterAddress.ToString(false).c_str(), m_MasterAddress.port);
    m_RegistrationPending = true;
    return false;
}

// Checks the arguments, stores them, then sends a new row if connected. Each rejected argument
// sends its own event.
void MasterServerInterface::RegisterHost(const char* gameType, const char* gameName, const char* comment)
{
    // These calls are dropped without an event or a log line: one attempt is still waiting for its
    // answer, or the last row went out less than two seconds ago.
    if (m_RegistrationPending || GetNetworkWallClock() - m_LastUpdateTime < 2.0)
        return;
    NetworkManager* manager = GetNetworkManagerPtr();
    if (gameType == nullptr || *gameType == '\0')
    {
        ErrorString("Empty game type given during host registration, aborting");
        SendIntMessage(kOnMasterServerEvent, kEventEmptyGameType);
        return;
    }
    if (gameName == nullptr || *gameName == '\0')
    {
        ErrorString("Empty game name given during host registration, aborting");
        SendIntMessage(kOnMasterServerEvent, kEventEmptyGameName);
        return;
    }
    if (manager == nullptr || manager->LocalPort() == 0)
    {
        ErrorString("It's not possible to register a host until it is running.");
        SendIntMessage(kOnMasterServerEvent, kEventServerNotRunning);
        return;
    }
    // The arguments may be the stored strings themselves (a registration resumed once connected).
    std::string type = gameType, name = gameName, text = comment != nullptr ? comment : "";
    m_GameType = std::move(type);
    m_GameName = std::move(name);
    m_Comment = std::move(text);
    // SendHostRow sends through this client, so it has to be attached to the server's peer before
    // the row goes out.
    if (manager->GetPeer() != nullptr && m_RegistrationClient != nullptr)
        manager->GetPeer()->AttachPlugin(m_RegistrationClient.get());
    // The three strings are stored by now, so the accepted packet can repeat the call from them.
    // The time is not stamped on this path; otherwise the two second limit could swallow the
    // repeated call.
    if (!EnsureConnected())
        return;
    RebuildHostRow();
    // This stamp starts both the two second limit above and the interval Poll waits before the
    // next update.
    m_LastUpdateTime = GetNetworkWallClock();
    SendHostRow(false);
    if (!m_Registered)
        return;
    if (CurrentNetworkDebugLevel() >= 2)
    {
        // Cells 2, 3 and 4 are connected players, player limit and password, in the order of
        // kColumnNames.
        const bool nat = manager->GetUseNatPunchthrough();
        LogString((std::string("Sent host registration to master server, registering a ") + (nat ? "" : "non-") +
                   "NAT assisted game as\n \"" + m_GameName + "\", " +
                   std::to_string(static_cast<int32_t>(m_HostRow[2].number)) + ", " +
                   std::to_string(static_cast<int32_t>(m_HostRow[3].number)) + ", " +
                   (m_HostRow[4].number != 0 ? "password protected" : "not password protected") + ", \"" + m_Comment +
                   "\"")
                      .c_str());
    }
}

// Sends m_HostRow as it stands and records the outcome in m_Registered, which callers test
// afterwards. Without an identifier the field holds -1, passed as 4294967295, and identified is
// then false so that the number is not taken for a real row.
void MasterServerInterface::SendHostRow(bool identified)
{
    const netkit::RequestResult result =
        m_RegistrationClient != nullptr
            ? m_RegistrationClient->UpdateRow(m_RequestHeader, m_GameType.c_str(), "", 1, identified,
                                              static_cast<uint32_t>(m_HostIdentifier), m_HostRow, m_MasterAddress,
                                              false)
            : netkit::RequestResult::kNotAttached;
    // A request the kit cannot send (its client detached, the connection gone) leaves the host unregistered.
    if (result != netkit::RequestResult::kSent)
    {
        ErrorString("The host registration could not be sent to the master server.");
        m_Registered = false;
        return;
    }
    m_Registered = true;
}

// Sends the row only if something in it changed. It has no arguments of its own and relies on the
// strings RegisterHost stored.
void MasterServerInterface::SendHostUpdate()
{
    if (m_UpdatePending)
    {
        NetLogInfo(CurrentNetworkDebugLevel(),
                   "Still waiting for a master server reponse to another host update, ignoring this update.");
        return;
    }
    // The connection is checked first, because RebuildHostRow overwrites the old row: rebuilding
    // while disconnected would make the change look already sent. An unchanged row returns without
    // stamping the time, so Poll tries again on its next call and a later change goes out
    // promptly.
    if (!EnsureConnected() || !RebuildHostRow())
        return;
    m_LastUpdateTime = GetNetworkWallClock();
    // Once the master server has given an identifier, the update refers to the existing row
    // instead of adding one.
    const bool identified = m_HostIdentifier != -1;
    SendHostRow(identified);
    if (!m_Registered)
        return;
    if (identified)
        NetLogInfo(CurrentNetworkDebugLevel(), "Sent host update to master server with identifier %d",
                   m_HostIdentifier);
    else
        NetLogInfo(CurrentNetworkDebugLevel(), "Sent new host update to master server");
}

// Gathers the current values, compares them with the last row and returns false if they are equal.
// RegisterHost ignores the result, as it sends the row either way.
bool MasterServerInterface::RebuildHostRow()
{
    char slots[kMaxInterfaceAddresses][kInterfaceAddressBytes];
    const size_t count = ListInterfaceAddresses(slots);
    if (count == 0)
        ErrorString("Could not retrieve internal IP address. Host registration failed.");
    // The block keeps the zero padding of each slot, so two addresses make 32 bytes. ReadHostList
    // cuts it apart at the same 16 byte steps.
    const std::string addresses(&slots[0][0], count * kInterfaceAddressBytes);

    const NetworkManager* manager = GetNetworkManagerPtr();
    // A server that is not dedicated has a player of its own, counted in both numbers: 3 connected
    // players and a maximum of 4 are listed as 4 of 5.
    const int32_t own = m_DedicatedServer ? 0 : 1;
    const double nat = manager != nullptr && manager->GetUseNatPunchthrough() ? 1 : 0;
    const double players = static_cast<double>((manager != nullptr ? manager->GetPlayers().size() : 0) + own);
    const double limit = (manager != nullptr ? manager->GetMaxConnections() : 0) + own;
    const netkit::Peer* peer = manager != nullptr ? manager->GetPeer() : nullptr;
    const double password = peer != nullptr && peer->HasIncomingPassword() ? 1 : 0;
    const double port = manager != nullptr ? manager->LocalPort() : 0;

    const std::vector<netkit::DatabaseCell>& row = m_HostRow;
    const bool built = row[0].isNumber; // the cells hold values once built
    // An empty address block never counts as unchanged, so the row is rebuilt each time until an
    // interface is found.
    if (built && row[0].number == nat && row[1].text == m_GameName && !addresses.empty() && row[5].text == addresses &&
        row[2].number == players && row[3].number == limit && row[4].number == password && row[6].number == port &&
        row[7].text == m_Comment)
        return false;

    m_HostRow.clear();
    m_HostRow.push_back(NumberCell(kColumnNames[0], nat));
    m_HostRow.push_back(TextCell(kColumnNames[1], m_GameName));
    m_HostRow.push_back(NumberCell(kColumnNames[2], players));
    m_HostRow.push_back(NumberCell(kColumnNames[3], limit));
    m_HostRow.push_back(NumberCell(kColumnNames[4], password));
    m_HostRow.push_back(TextCell(kColumnNames[5], addresses));
    m_HostRow.push_back(NumberCell(kColumnNames[6], port));
    m_HostRow.push_back(TextCell(kColumnNames[7], m_Comment));
    return true;
}

// The row must be removed first: the request needs the game type, the identifier and the attached
// client, all of which are given up below.
void MasterServerInterface::UnregisterHost()
{
    NetworkManager* manager = GetNetworkManagerPtr();
    netkit::Peer* peer = manager != nullptr ? manager->GetPeer() : nullptr;
    if (peer != nullptr && peer->IsConnected(m_MasterAddress) && m_RegistrationClient != nullptr)
        m_RegistrationClient->RemoveRow(m_RequestHeader, m_GameType.c_str(), "",
                                        static_cast<uint32_t>(m_HostIdentifier), m_MasterAddress, false);
    if (manager != nullptr && manager->IsServer() && peer != nullptr && m_RegistrationClient != nullptr)
        peer->DetachPlugin(m_RegistrationClient.get());
    m_HostIdentifier = -1;
    m_GameType.clear();
    m_GameName.clear();
    m_Comment.clear();
    m_Registered = false;
}

void MasterServerInterface::CloseQueryConnection()
{
    if (m_QueryPeer == nullptr)
        return;
    m_QueryPeer->Shutdown(200);
    m_QueryPeer->DetachPlugin(&m_QueryClient);
}

// Sends the query at once over an existing connection; otherwise starts the peer, begins
// connecting and leaves m_QueryPending set for the accepted packet to resume.
void MasterServerInterface::QueryHostList(const char* gameType)
{
    // Stamped even when the call is ignored below, because Poll shuts down a query peer that has
    // gone 20 seconds without a request.
    m_LastQueryTime = GetNetworkWallClock();
    if (m_QueryPending)
        return;
    if (gameType == nullptr || *gameType == '\0')
    {
        ErrorString("Empty game type given in QueryHostList(), aborting query.");
        return;
    }
    // When HandlePacket resumes a query, gameType points into m_GameType itself, so the text is
    // copied before the field is replaced.
    std::string type = gameType;
    m_GameType = std::move(type);
    ResolveAddressIfUnset(m_MasterAddress, kDefaultMasterServerHost,
                          "Cannot resolve master server address, you must be connected to the internet before using "
                          "it or set the address to something accessible to you.");
    netkit::Peer* peer = m_QueryPeer.get();
    if (peer == nullptr)
        return;
    if (peer->IsActive() && peer->IsConnected(m_MasterAddress))
    {
        if (m_QueryClient.QueryTable(m_RequestHeader, m_GameType.c_str(), "", m_MasterAddress, false) !=
            netkit::RequestResult::kSent)
            ErrorString("The host list query could not be sent to the master server.");
        return;
    }
    // No master server named: no socket is opened for it.
    if (m_MasterAddress.binaryAddress != 0 && !peer->IsActive())
    {
        netkit::SocketDescriptor descriptor;
        if (peer->Startup(1, 30, &descriptor, 1) != netkit::StartupResult::kStarted)
            SendIntMessage(kOnFailedToConnectToMasterServer, -2);
    }
    peer->AttachPlugin(&m_QueryClient);
    if (m_MasterAddress.binaryAddress == 0 ||
        !peer->Connect(m_MasterAddress.ToString(false).c_str(), m_MasterAddress.port, "", 0, 0, 12, 500, 0))
    {
        // An active peer with all its connections in use gets only a log line. Any other refusal
        // also sends -3. Both leave m_QueryPending false, so a later query can try again.
        if (peer->NumberOfConnections() < peer->GetMaximumNumberOfPeers() || !peer->IsActive())
        {
            ErrorString("Internal error while attempting to connect to master server.");
            SendIntMessage(kOnFailedToConnectToMasterServer, -3);
        }
        else
            ErrorString("Internal error while connecting to master server. Too many connected peers.");
        return;
    }
    m_QueryPending = true;
}

// Meant to be called regularly: updates, the idle shutdown and incoming packets are all handled
// only when it runs.
void MasterServerInterface::Poll()
{
    netkit::Peer* peer = m_QueryPeer.get();
    if (peer == nullptr)
        return;
    const double now = GetNetworkWallClock();
    // This comes before the activity test because host updates use the NetworkManager's peer and
    // must go out even if no query was ever made. With a rate of 10, an update is due once more
    // than 10 seconds have passed; a rate of 0 turns them off.
    if (m_UpdateRate > 0 && m_Registered && now - m_LastUpdateTime > m_UpdateRate && m_GameName.size() >= 2 &&
        !m_RegistrationPending)
        SendHostUpdate();
    if (!peer->IsActive())
        return;
    if (!m_Registered && !m_RegistrationPending && now - m_LastQueryTime > 20.0)
    {
        peer->Shutdown(50);
        return;
    }
    while (netkit::Packet* packet = peer->Receive())
    {
        HandlePacket(*packet);
        // A redirect may have shut the peer down; it still releases its packets.
        peer->DeallocatePacket(packet);
    }
}

// Returns the settings and the registration state to their defaults. The peers and m_HostRow are
// left alone.
void MasterServerInterface::ResetFields()
{
    m_HostList.clear();
    // Address 0 marks the master server as unset, while the port is kept ready for
    // ResolveAddressIfUnset to use.
    m_MasterAddress = netkit::SystemAddress{0, kDefaultPort};
    m_GameType.clear();
    m_GameName.clear();
    m_Comment.clear();
    m_RegistrationPending = false;
    m_QueryPending = false;
    m_UpdatePending = false;
    m_HostIdentifier = -1;
    m_Registered = false;
    m_UpdateRate = 10;
    m_DedicatedServer = false;
}

// Only shuts the peer down and keeps the object, unlike CleanupBeforeDestroy, so QueryHostList can
// start it again.
void MasterServerInterface::ShutdownOnQuit()
{
    if (m_QueryPeer != nullptr)
        m_QueryPeer->Shutdown(100);
    ResetFields();
}

// Turns one packet into state changes and messages, chosen by its first byte. Packets of the
// master server's own kinds have their length checked before any field is read.
void MasterServerInterface::HandlePacket(const netkit::Packet& packet)
{
    if (packet.data == nullptr || packet.length == 0)
        return;
    const std::string sender = packet.systemAddress.ToString();
    const int32_t debugLevel = CurrentNetworkDebugLevel();
    const NetworkManager* manager = GetNetworkManagerPtr();
    const bool onServer = manager != nullptr && manager->IsServer();
    switch (packet.data[0])
    {
    case netkit::kMessageConnectionAccepted:
        NetLogInfo(debugLevel, "Connected to master server at %s", sender.c_str());
        // Each flag is cleared before its method is called, because the method returns early while
        // its flag is set.
        if (m_RegistrationPending)
        {
            m_RegistrationPending = false;
            RegisterHost(m_GameType.c_str(), m_GameName.c_str(), m_Comment.c_str());
        }
        if (m_QueryPending)
        {
            m_QueryPending = false;
            QueryHostList(m_GameType.c_str());
        }
        if (m_UpdatePending)
        {
            m_UpdatePending = false;
            SendHostUpdate();
        }
        break;
    case netkit::kMessageConnectionAttemptFailed:
        ErrorString(("Failed to connect to master server at " + sender).c_str());
        SendIntMessage(kOnFailedToConnectToMasterServer, netkit::kMessageConnectionAttemptFailed);
        m_RegistrationPending = false;
        m_UpdatePending = false;
        // This also stops the periodic updates in Poll until a row is sent again.
        m_Registered = false;
        // A query that was waiting for this connection will not follow either.
        m_QueryPending = false;
        break;
    case netkit::kMessageAlreadyConnected:
        NetLogError(debugLevel, "Already connected to the master server, the server probably hasn't cleaned up "
                                "because of an abrupt disconnection.");
        SendIntMessage(kOnFailedToConnectToMasterServer, netkit::kMessageAlreadyConnected);
        m_QueryPending = false;
        break;
    case netkit::kMessageDisconnectionNotification:
        NetLogInfo(debugLevel, "Disconnected from master server");
        SendIntMessage(kOnDisconnectedFromMasterServer, netkit::kMessageDisconnectionNotification);
        m_QueryPending = false;
        break;
    case netkit::kMessageConnectionLost:
        if (onServer)
        {
            NetLogInfo(debugLevel, "Lost connection to master server, reconnecting and resending host info");
            // With the pending flag cleared, SendHostUpdate finds no connection, starts a new
            // attempt and sets the flag again. The row follows through RegisterHost once the
            // connection is accepted.
            m_RegistrationPending = false;
            m_UpdatePending = false;
            m_Registered = false;
            SendHostUpdate();
        }
        else
        {
            ErrorString("Connection with master server lost");
            SendIntMessage(kOnDisconnectedFromMasterServer, netkit::kMessageConnectionLost);
            m_QueryPending = false;
        }
        break;
    case netkit::kMessageBanned:
        ErrorString("Temporarily banned from the master server");
        SendIntMessage(kOnFailedToConnectToMasterServer, netkit::kMessageBanned);
        break;
    case netkit::kMessageDatabaseQueryReply:
        NetLogInfo(debugLevel, "Incoming host list query response from master server.");
        // The id byte is skipped, leaving only the serialized table. The event below is sent even
        // if the table could not be read, in which case the list is empty.
        ReadHostList(packet.data + 1, packet.length - 1);
        SendIntMessage(kOnMasterServerEvent, kEventHostListReceived);
        break;
    case netkit::kMessageDatabaseUnknownTable:
        ErrorString("Unkown game type");
        break;
    case netkit::kMessageDatabaseIncorrectPassword:
        ErrorString("Incorrect master server password");
        break;
    case kMessageHostIdentifier:
        if (packet.length < 5)
        {
            NetLogError(debugLevel, "Unknown message from master server (%s) %d", sender.c_str(), packet.data[0]);
            break;
        }
        {
            const uint32_t identifier = ReadBigEndian32(packet.data + 1);
            NetLogInfo(debugLevel, "Received identifier %u from master server", identifier);
            SendIntMessage(kOnMasterServerEvent, kEventRegistrationSucceeded);
            // From here on SendHostUpdate marks its rows as identified.
            m_HostIdentifier = static_cast<int32_t>(identifier);
        }
        break;
    case kMessageRedirect:
        // Two 6 byte addresses follow the id byte, so at least 13 bytes are needed.
        if (packet.length < 1 + 2 * kWireAddressBytes)
        {
            NetLogError(debugLevel, "Unknown message from master server (%s) %d", sender.c_str(), packet.data[0]);
            break;
        }
        HandleRedirect(packet);
        break;
    case kMessageText:
    {
        // A length past the packet's end is not read beyond it.
        const uint32_t length = packet.length >= 5 ? ReadBigEndian32(packet.data + 1) : 0;
        // The short packet is ruled out first, since the lengths are unsigned and the subtraction
        // would wrap around. A 10 byte packet may claim up to 5 bytes of text; a claim of 6 is
        // rejected.
        if (packet.length < 5 || length > packet.length - 5)
        {
            NetLogError(debugLevel, "Unknown message from master server (%s) %d", sender.c_str(), packet.data[0]);
            break;
        }
        if (length > 0)
            LogString(
                ("Message from master server: " + std::string(reinterpret_cast<const char*>(packet.data + 5), length))
                    .c_str());
        break;
    }
    default:
        NetLogError(debugLevel, "Unknown message from master server (%s) %d", packet.systemAddress.ToString().c_str(),
                    packet.data[0]);
        break;
    }
}

// Replaces the host list with the rows of one reply. The old list is cleared before parsing, so an
// unreadable table leaves it empty. Rows do not supply the game type; each host gets the one
// currently in m_GameType.
void MasterServerInterface::ReadHostList(const uint8_t* data, size_t length)
{
    m_HostList.clear();
    netkit::DataTable table;
    if (!netkit::DeserializeTable(data, length, table))
        return;
    for (const netkit::DataTableRow& row : table.rows)
    {
        const std::vector<netkit::DataTableCell>& cells = row.cells;
        // The size is tested first because the later tests index up to cell 12. A row lacking a
        // name, an address block, a nonzero port or a guid is skipped, and the rest are still
        // read.
        if (cells.size() < 13 || cells[5].bytes.empty() || !cells[9].present || cells[9].bytes.empty() ||
            CellInteger(cells[10]) == 0 || cells[12].bytes.empty())
        {
            ErrorString("Received malformed data in the host list from the master server\n");
            continue;
        }
        HostData host;
        host.useNat = CellInteger(cells[4]);
        host.gameType = m_GameType;
        host.gameName = cells[5].bytes;
        host.connectedPlayers = CellInteger(cells[6]);
        host.playerLimit = CellInteger(cells[7]);
        host.passwordProtected = CellInteger(cells[8]) != 0;
        host.port = CellInteger(cells[10]);
        host.comment = cells[11].bytes;
        host.guid = cells[12].bytes;
        const std::string& block = cells[9].bytes;
        // A block of 40 bytes, for example, is not whole slots of 16. The host is still listed,
        // but without addresses.
        if (block.size() % kInterfaceAddressBytes != 0)
        {
            char text[96];
            std::snprintf(text, sizeof(text), "Malformed data inside IP information packet. Size was %f",
                          static_cast<double>(block.size()));
            ErrorString(text);
        }
        else
        {
            // Reading stops at the first empty slot. The bounded length also covers a slot with no
            // terminator, which would otherwise run on into the next one.
            for (size_t offset = 0; offset < block.size() && block[offset] != '\0'; offset += kInterfaceAddressBytes)
                host.ip.push_back(
                    std::string(block.c_str() + offset, strnlen(block.c_str() + offset, kInterfaceAddressBytes)));
        }
        m_HostList.push_back(std::move(host));
    }
}

// Moves to the master server and facilitator named in the packet. A server reconnects to send its
// row again, while a client restarts its host list query. The caller has already checked the
// length.
void MasterServerInterface::HandleRedirect(const netkit::Packet& packet)
{
    const netkit::SystemAddress master = ReadWireAddress(packet.data + 1);
    const netkit::SystemAddress facilitator = ReadWireAddress(packet.data + 1 + kWireAddressBytes);
    NetworkManager* manager = GetNetworkManagerPtr();
    // Kept before the field is overwritten, since the old address is still needed to close that
    // connection and to tell the manager which endpoint was retired.
    const netkit::SystemAddress retired = m_MasterAddress;
    if (manager != nullptr)
    {
        manager->ChangeFacilitator(facilitator);
        manager->SetRetiredMasterEndpoint(retired);
    }
    // The address and flags must change before SendHostUpdate runs, so that it connects to the new
    // server and is not held back by a pending update.
    m_MasterAddress = master;
    m_RegistrationPending = false;
    m_UpdatePending = false;
    m_Registered = false;
    const int32_t debugLevel = CurrentNetworkDebugLevel();
    if (manager != nullptr && manager->IsServer())
    {
        if (manager->GetPeer() != nullptr)
            manager->GetPeer()->CloseConnection(retired, true);
        NetLogInfo(debugLevel, "Redirecting master server host updates to %s", master.ToString().c_str());
        NetLogInfo(debugLevel, "Changing facilitator location to %s", facilitator.ToString().c_str());
        SendHostUpdate();
        return;
    }
    NetLogInfo(debugLevel, "Redirecting master server host list queries to %s", master.ToString().c_str());
    NetLogInfo(debugLevel, "Changing facilitator location to %s", facilitator.ToString().c_str());
    if (m_QueryPeer != nullptr)
    {
        // The query peer still belongs to the old master server, so it is shut down and its client
        // detached before the list is requested again.
        m_QueryPeer->Shutdown(200);
        m_QueryPeer->DetachPlugin(&m_QueryClient);
    }
    RequeryHostList();
}

// Passes on the base class data only, so the address, strings and rates held here are not
// transferred.
template <class TransferFunction> void MasterServerInterface::Transfer(TransferFunction& transfer)
{
    GlobalGameManager::Transfer(transfer);
}

VANTO_IMPLEMENT_TRANSFERS(MasterServerInterface);

// The cast is unchecked: the manager registered at this index has to be a MasterServerInterface.
MasterServerInterface* GetMasterServerInterfacePtr()
{
    return static_cast<MasterServerInterface*>(GetManagerByIndex(ManagerContext::kMasterServerInterface));
}

VANTO_REGISTER_CLASS(MasterServerInterface, MasterServerInterface);
