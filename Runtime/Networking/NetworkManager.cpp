#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Networking/NetworkViewRPC.h"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Networking/ConnectionTester.h"
#include "Runtime/Networking/MasterServerInterface.h"
#include "Runtime/Networking/NetworkClock.h"
#include "Runtime/Networking/NetworkInstantiate.h"
#include "Runtime/Networking/NetworkLog.h"
#include "Runtime/Networking/NetworkMessages.h"
#include "Runtime/Networking/NetworkView.h"
#include "Runtime/Networking/PingWorker.h"
#include "Runtime/ObjectUtility/ComponentQueries.h"
#include "Runtime/Objects/MessageData.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Time/TimeSinceStartup.h"
#include "Shims/NetKit/Address.h"
#include "Shims/NetKit/Peer.h"

#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/ReadIntegrity.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Serialize/StoredForms.h"

namespace
{
struct StoredAssetPrefab
{
    GUID first;
    PPtr<GameObject> second;

    static const char* GetTypeString() { return "pair"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(first, "first");
        transfer.Transfer(second, "second");
    }
};

using StoredAssetPrefabs = std::vector<StoredAssetPrefab, stl_allocator<StoredAssetPrefab, kMemSerialization>>;
} // namespace

const TypeRecord* NetworkManager::GetType() const
{
    return &TypeOf::NetworkManager;
}

void NetworkManager::PeerDeleter::operator()(netkit::Peer* peer) const
{
    netkit::Peer::Destroy(peer);
}

NetworkManager::NetworkManager(MemLabelIdentifier label) : GlobalGameManager(label)
{
    m_PingWorker.SetName("NetworkPing");
    m_BatchPool.Reset(50, 100, 0, -1);
    // No peer yet: it is made on the first InitializeServer or Connect.
    CloseConnections(0, true);
}

NetworkManager::~NetworkManager() = default;

void NetworkManager::CleanupBeforeDestroy()
{
    m_KitPeer.reset();
    m_Tester.reset();
    while (!m_PendingPings.empty())
    {
        m_PendingPings.back()->Release();
        m_PendingPings.pop_back();
    }
    // The worker holds its own reference to its record; it must not outlive the manager's thread object.
    m_PingWorker.WaitForExit(true);
    for (const std::vector<NetworkView*>* list : {&m_SyncedViews, &m_UnsyncedViews, &m_EveryView})
    {
        for (NetworkView* view : *list)
            view->DetachFromManager();
    }
    m_SyncedViews.clear();
    m_UnsyncedViews.clear();
    m_EveryView.clear();
    GlobalGameManager::CleanupBeforeDestroy();
}

netkit::Peer& NetworkManager::EnsurePeer()
{
    if (m_KitPeer == nullptr)
    {
        m_KitPeer.reset(netkit::Peer::Create());
        m_KitPeer->RegisterRemoteCall("__RPCReceiveViewIDBatch", &OnReceiveViewIDBatch);
        m_KitPeer->RegisterRemoteCall("__RPCRequestViewIDBatch", &OnRequestViewIDBatch);
        m_KitPeer->RegisterRemoteCall("__RPCNetworkInstantiate", &ReceiveNetworkInstantiate);
        m_KitPeer->RegisterRemoteCall("__RPCNetworkDestroy", &ReceiveNetworkDestroy);
        m_KitPeer->SetOccasionalPing(true);
        if (m_UseNatPunchthrough)
            m_KitPeer->AttachPlugin(&m_PunchPlugin);
        RegisterKnownRPCNames(*m_KitPeer);
    }
    return *m_KitPeer;
}

int NetworkManager::InitializeServer(int maxConnections, uint16_t port, const char* bindAddress)
{
    netkit::Peer& peer = EnsurePeer();
    if (peer.IsActive())
        CloseConnections(0, false);
    netkit::SocketDescriptor descriptor;
    descriptor.port = port;
    descriptor.hostAddress = bindAddress != nullptr ? bindAddress : "";
    const int connections = std::clamp(maxConnections, 1, 0xFFFF);
    if (peer.Startup(static_cast<uint16_t>(connections), 0, &descriptor, 1) != netkit::StartupResult::kStarted)
    {
        NetLogError(m_DebugLevel, "Failed to initialize network interface. Is the listen port already in use?");
        return -1;
    }
    peer.SetMaximumIncomingConnections(static_cast<uint16_t>(connections));
    m_MaxConnections = connections;
    m_Role = kRoleServer;
    m_OwnPlayerIndex = 0;
    m_SendGroupMask = ~0u;
    m_BatchPool.Reset(m_BatchPool.GetBatchSize(), static_cast<uint32_t>(m_InitialViewIDCount), 0, 0);
    NetLogInfo(m_DebugLevel, "Running as server. Player ID is 0.");
    return 0;
}

int NetworkManager::Connect(const char* host, uint16_t port, const char* password)
{
    netkit::Peer& peer = EnsurePeer();
    if (!peer.IsActive())
    {
        netkit::SocketDescriptor descriptor;
        if (peer.Startup(1, 0, &descriptor, 1) != netkit::StartupResult::kStarted)
        {
            NetLogError(m_DebugLevel, "Failed to initialize network interface. Is the listen port already in use?");
            return -1;
        }
    }
    return BeginClientConnect(host, port, password);
}

int NetworkManager::BeginClientConnect(const char* host, uint16_t port, const char* password)
{
    netkit::Peer& peer = EnsurePeer();
    SetUseNatPunchthrough(false);
    if (m_RelayViaProxy)
    {
        // No proxy is known until the game names one: the default host is empty and never resolves.
        ResolveAddressIfUnset(m_ProxyEndpoint, "",
                              "Cannot resolve proxy address, make sure you are connected to the internet before "
                              "connecting to a server.");
        if (m_ProxyEndpoint.binaryAddress == 0 ||
            !peer.Connect(m_ProxyEndpoint.ToString(false).c_str(), m_ProxyEndpoint.port, m_ProxyPasswordText.data(),
                          static_cast<int>(m_ProxyPasswordText.size()), 0, 12, 500, 0))
        {
            ErrorString(("Failed to connect to proxy server at " + m_ProxyEndpoint.ToString() + "\n").c_str());
            return -2;
        }
        NetLogInfo(m_DebugLevel, "Sent connect request to proxy at %s\n", m_ProxyEndpoint.ToString().c_str());
        netkit::SystemAddress hostAddress;
        if (netkit::ParseNumericAddress(host != nullptr ? host : "", hostAddress))
            hostAddress.port = port;
        m_HostAddress = hostAddress;
        if (password != nullptr && *password != '\0')
            m_HostPassword = password;
        NetLogInfo(m_DebugLevel, "Running as client. No player ID set yet.");
        return 0;
    }
    m_HostPassword = password != nullptr ? password : "";
    if (!peer.Connect(host, port, m_HostPassword.data(), static_cast<int>(m_HostPassword.size()), 0, 12, 500, 0))
    {
        ErrorString("Failed to connect. This is caused by an incorrect parameters, internal error or too many "
                    "existing connections.");
        return -3;
    }
    NetLogInfo(m_DebugLevel, "Running as client. No player ID set yet.");
    return 0;
}

void NetworkManager::SetUseNatPunchthrough(bool use)
{
    if (use == m_UseNatPunchthrough)
        return;
    m_UseNatPunchthrough = use;
    if (m_KitPeer == nullptr)
        return;
    if (use)
        m_KitPeer->AttachPlugin(&m_PunchPlugin);
    else
        m_KitPeer->DetachPlugin(&m_PunchPlugin);
}

void NetworkManager::AwaitInternalPong()
{
    m_AwaitingInternalPong = true;
    m_InternalPongWaitStart = GetNetworkWallClock();
}

int NetworkManager::PacketIdentifier(const netkit::Packet& packet)
{
    if (packet.length == 0 || packet.data == nullptr)
        return -1;
    if (packet.data[0] == netkit::kMessageTimestamp && packet.length >= netkit::kTimestampPrefixBytes + 1)
        return packet.data[netkit::kTimestampPrefixBytes];
    return packet.data[0];
}

void NetworkManager::DispatchReceived(netkit::Packet& packet)
{
    m_CurrentPacket = &packet;
    DispatchPacket(PacketIdentifier(packet));
    m_CurrentPacket = nullptr;
}

void NetworkManager::PollAndSync()
{
    m_CurrentPacket = nullptr;
    if (m_AwaitingInternalPong && GetNetworkWallClock() - m_InternalPongWaitStart >= 6.0)
    {
        m_AwaitingInternalPong = false;
        ErrorString("Unable to connect internally to NAT target(s), no response.");
        SendMessageToEverything(kOnFailedToConnect, MessageData(int32_t{-5}, &TypeOf::Int));
    }
    if (m_Tester != nullptr)
        m_TesterStatus = m_Tester->Poll();
    if (!m_PendingPings.empty() && !m_PingWorker.IsRunning())
    {
        m_PingWorker.WaitForExit(false);
        m_PingWorker.Launch(&PingWorkerMain, m_PendingPings.front(), 0, 2);
        m_PendingPings.pop_front();
    }
    if (m_KitPeer == nullptr)
        return; // never started: nothing to receive or send
    netkit::Peer* peer = m_KitPeer.get();
    if (m_DispatchEnabled)
        m_CurrentPacket = peer->Receive();
    while (netkit::Packet* packet = m_CurrentPacket)
    {
        MasterServerInterface* master = GetMasterServerInterfacePtr();
        if (master != nullptr && packet->systemAddress == master->GetMasterServerAddress())
            master->HandlePacket(*packet);
        else
            DispatchReceived(*packet);
        // A handler may have destroyed the peer.
        if (m_KitPeer.get() != peer)
            return;
        peer->DeallocatePacket(packet);
        m_CurrentPacket = m_DispatchEnabled ? peer->Receive() : nullptr;
    }
    m_CurrentPacket = nullptr;
    if (!peer->IsActive())
        return;

    const float now = static_cast<float>(GetTimeSinceStartup());
    if (now > m_LastSyncTime + 1.0f / m_Sendrate && !m_PlayerTable.empty())
    {
        const netkit::SystemAddress ownAddress = peer->GetInternalId();
        // By instance ID: a script serialising one view may destroy others.
        std::vector<int32_t> viewIDs;
        viewIDs.reserve(m_SyncedViews.size());
        for (const NetworkView* view : m_SyncedViews)
            viewIDs.push_back(view->GetInstanceID());
        for (const int32_t instanceID : viewIDs)
        {
            auto* view = static_cast<NetworkView*>(FindObjectInRegistry(instanceID));
            if (view == nullptr)
                continue;
            if ((m_SendGroupMask & (1u << (view->GetGroup() & 31))) == 0)
                continue;
            if (m_Role == kRoleServer)
                view->BroadcastState(view->GetOwnerAddress(), NetworkView::kAllButTarget);
            else if (m_Role == kRoleClient && view->GetOwnerAddress() == ownAddress)
                view->BroadcastState(m_HostAddress, NetworkView::kOnlyTarget);
        }
        m_LastSyncTime = now;
    }
    peer->Sleep(0);
}

void NetworkManager::CloseConnections(uint32_t blockMs, bool resetSecurity)
{
    if (MasterServerInterface* master = GetMasterServerInterfacePtr())
    {
        master->UnregisterHost();
        master->CloseQueryConnection();
    }
    if (m_KitPeer != nullptr)
        m_KitPeer->Shutdown(blockMs, 0, netkit::kPriorityLow);
    if (m_Role == kRoleServer || m_Role == kRoleClient)
        SendMessageToEverything(
            kOnDisconnectedFromServer,
            MessageData(static_cast<int32_t>(netkit::kMessageDisconnectionNotification), &TypeOf::Int));
    if (resetSecurity && m_KitPeer != nullptr)
    {
        m_KitPeer->DisableSecurity();
        m_KitPeer->SetIncomingPassword("", 0);
    }
    m_PlayerTable.clear();
    m_Role = kRoleNone;
    m_DispatchEnabled = true;
    m_SendGroupMask = 0;
    m_HostAddress = netkit::kUnassignedSystemAddress;
    m_HostPassword.clear();
    m_OwnPlayerIndex = -1;
    m_LastIssuedPlayerIndex = 0;
    m_LevelPrefix = 0;
    m_LastSyncTime = -1.0f;
    m_AwaitingInternalPong = false;
    m_CallBuffer.clear();
    m_SlotsInUse.clear();
    for (NetworkView* view : m_EveryView)
        view->ForgetSession();
}

void NetworkManager::ShutdownOnQuit()
{
    const InputManager* input = GetInputManagerPtr();
    if (input == nullptr || !(input->GetQuitRequested() || input->GetUnloadRequested()))
        return;
    CloseConnections(100, true);
    m_InitialViewIDCount = 100;
    SetUseNatPunchthrough(false);
    m_ProxyEndpoint = netkit::SystemAddress{0, 10746};
    m_RelayViaProxy = false;
    m_ProxyPasswordText.clear();
    m_FacilitatorEndpoint = netkit::SystemAddress{0, 50005};
    m_TesterEndpoint = netkit::SystemAddress{0, 10737};
    m_Tester.reset();
    m_TesterStatus = -1;
    m_MaxConnections = 0;
    m_PingWorker.WaitForExit(true);
}

int32_t NetworkManager::ClaimPlayerSlot()
{
    auto clear = std::find(m_SlotsInUse.begin(), m_SlotsInUse.end(), false);
    const auto slot = static_cast<int32_t>(clear - m_SlotsInUse.begin());
    if (clear == m_SlotsInUse.end())
        m_SlotsInUse.push_back(true);
    else
        *clear = true;
    for (NetworkView* view : m_EveryView)
        view->ClaimSlot(slot, clear != m_SlotsInUse.end());
    return slot;
}

void NetworkManager::ReleasePlayerSlot(int32_t slot)
{
    if (slot >= 0 && static_cast<size_t>(slot) < m_SlotsInUse.size())
        m_SlotsInUse[static_cast<size_t>(slot)] = false;
}

int32_t NetworkManager::PlayerIndexOf(const netkit::SystemAddress& address) const
{
    for (const PlayerEntry& entry : m_PlayerTable)
    {
        if (entry.address == address)
            return entry.playerIndex;
    }
    return -1;
}

PlayerEntry* NetworkManager::PlayerEntryOf(const netkit::SystemAddress& address)
{
    for (PlayerEntry& entry : m_PlayerTable)
    {
        if (entry.address == address)
            return &entry;
    }
    return nullptr;
}

bool NetworkManager::PlayerSendsGroup(const netkit::SystemAddress& address, int group) const
{
    for (const PlayerEntry& entry : m_PlayerTable)
    {
        if (entry.address == address)
            return (entry.sendingGroups >> (group & 31) & 1u) != 0;
    }
    NetLogInfo(m_DebugLevel, "NetworkPlayer instance not found for address %s, probably not connected",
               address.ToString().c_str());
    return false;
}

const PlayerEntry* NetworkManager::PlayerEntryWithIndex(int32_t playerIndex) const
{
    for (const PlayerEntry& entry : m_PlayerTable)
    {
        if (entry.playerIndex == playerIndex)
            return &entry;
    }
    return nullptr;
}

std::string NetworkManager::PlayerAddressText(int32_t playerIndex) const
{
    if (playerIndex == -2 && m_Role == kRoleServer && m_RelayViaProxy)
        return m_ProxyEndpoint.ToString(false);
    const PlayerEntry* entry = PlayerEntryWithIndex(playerIndex);
    if (entry == nullptr || entry->address.IsUnassigned())
        return std::string();
    return entry->address.ToString(false);
}

uint16_t NetworkManager::PlayerPort(int32_t playerIndex) const
{
    if (playerIndex == -2 && m_Role == kRoleServer && m_RelayViaProxy)
        return m_ProxyRelayPort;
    const PlayerEntry* entry = PlayerEntryWithIndex(playerIndex);
    return entry != nullptr ? entry->address.port : 0;
}

std::string NetworkManager::PlayerGuidText(int32_t playerIndex) const
{
    if (playerIndex == -2 && m_Role == kRoleServer && m_RelayViaProxy && m_KitPeer != nullptr)
        return m_KitPeer->GetGuidFromSystemAddress(m_ProxyEndpoint).ToString();
    const PlayerEntry* entry = PlayerEntryWithIndex(playerIndex);
    return entry != nullptr ? entry->guidText : std::string("0");
}

uint16_t NetworkManager::LocalPort() const
{
    return m_KitPeer != nullptr && m_KitPeer->IsActive() ? m_KitPeer->GetInternalId().port : 0;
}

int32_t NetworkManager::TestConnection(bool natTest, bool forceTest)
{
    if (m_Tester != nullptr && !forceTest)
        return m_TesterStatus;
    // No tester is known until the game names one: the default host is empty and never resolves.
    ResolveAddressIfUnset(m_TesterEndpoint, "",
                          "Cannot resolve connection tester address, you must be connected to the internet before "
                          "performing this or set the address to something accessible to you.");
    m_Tester = std::make_unique<ConnectionTestRun>(natTest ? 1 : 2, m_TesterEndpoint);
    m_Tester->Start();
    m_TesterStatus = m_Tester->GetStatus();
    return m_TesterStatus;
}

PingTime* NetworkManager::QueuePing(const char* address)
{
    auto* ping = new PingTime(address != nullptr ? address : "");
    ping->Retain(); // the worker's
    m_PendingPings.push_back(ping);
    return ping;
}

bool NetworkManager::SetTesterAddress(const char* host, uint16_t port)
{
    netkit::SystemAddress resolved;
    if (!netkit::ResolveAddress(host, port, resolved))
        return false;
    m_TesterEndpoint = resolved;
    return true;
}

void NetworkManager::ChangeFacilitator(const netkit::SystemAddress& address)
{
    const bool wasConnected = m_KitPeer != nullptr && m_KitPeer->IsConnected(m_FacilitatorEndpoint);
    if (m_KitPeer != nullptr)
        m_KitPeer->CloseConnection(m_FacilitatorEndpoint, true);
    m_RetiredFacilitatorEndpoint = m_FacilitatorEndpoint;
    m_FacilitatorEndpoint = address;
    if (!wasConnected)
        return;
    if (!m_KitPeer->Connect(address.ToString(false).c_str(), address.port, "", 0, 0, 12, 500, 0))
        ErrorString("Internal problem connecting to new facilitator address");
}

std::string NetworkManager::OwnGuidText() const
{
    if (m_KitPeer == nullptr)
        return netkit::kUnassignedPeerGuid.ToString();
    return m_KitPeer->GetGuidFromSystemAddress(netkit::kUnassignedSystemAddress).ToString();
}

std::string NetworkManager::ExternalAddressText() const
{
    if (m_KitPeer == nullptr)
        return netkit::kUnassignedSystemAddress.ToString(false);
    return m_KitPeer->GetExternalId(netkit::kUnassignedSystemAddress).ToString(false);
}

uint16_t NetworkManager::ExternalPort() const
{
    if (m_KitPeer == nullptr)
        return netkit::kUnassignedSystemAddress.port;
    return m_KitPeer->GetExternalId(netkit::kUnassignedSystemAddress).port;
}

bool NetworkManager::SendWorkStream(const netkit::SystemAddress& target)
{
    return SendTo(m_WorkStream.GetData(), m_WorkStream.GetNumberOfBytesUsed(), netkit::kReliableOrdered, target);
}

namespace
{
// The proxy's forward prefix: the identifier, then the player's address as the kit writes it (the IPv4
// address bit-inverted in its stored byte order, the port most significant byte first).
constexpr size_t kForwardPrefixBytes = 7;
void WriteForwardPrefix(uint8_t (&prefix)[kForwardPrefixBytes], const netkit::SystemAddress& address)
{
    prefix[0] = kMessageProxyForward;
    const uint32_t inverted = ~address.binaryAddress;
    std::memcpy(prefix + 1, &inverted, sizeof(inverted));
    prefix[5] = static_cast<uint8_t>(address.port >> 8);
    prefix[6] = static_cast<uint8_t>(address.port);
}
} // namespace

bool NetworkManager::IsRelayedPlayer(const netkit::SystemAddress& address) const
{
    for (const PlayerEntry& entry : m_PlayerTable)
    {
        if (entry.address == address)
            return entry.relayed;
    }
    return false;
}

bool NetworkManager::SendTo(const uint8_t* data, uint32_t length, netkit::Reliability reliability,
                            const netkit::SystemAddress& target, bool stateMessage)
{
    if (m_KitPeer == nullptr)
        return false;
    std::vector<uint8_t> relayed;
    if (m_Role == kRoleServer && IsRelayedPlayer(target))
    {
        uint8_t prefix[kForwardPrefixBytes];
        WriteForwardPrefix(prefix, target);
        relayed.assign(prefix, prefix + kForwardPrefixBytes);
    }
    else if (m_Role == kRoleClient && m_RelayViaProxy && stateMessage)
        relayed.push_back(kMessageProxyStateMarker);
    else
        return m_KitPeer->Send(data, length, netkit::kPriorityHigh, reliability, 0, target, false);
    relayed.insert(relayed.end(), data, data + length);
    const netkit::SystemAddress destination = m_Role == kRoleServer ? m_ProxyEndpoint : target;
    return m_KitPeer->Send(relayed.data(), static_cast<uint32_t>(relayed.size()), netkit::kPriorityHigh, reliability, 0,
                           destination, false);
}

bool NetworkManager::RemoteCallTo(const char* name, const uint8_t* data, uint32_t bitLength, netkit::Priority priority,
                                  const netkit::SystemAddress& target, bool withTimestamp, uint64_t timestamp)
{
    if (m_KitPeer == nullptr)
        return false;
    if (m_Role != kRoleServer || !IsRelayedPlayer(target))
        return m_KitPeer->RemoteCall(name, data, bitLength, priority, netkit::kReliableOrdered, 0, target, false,
                                     withTimestamp, timestamp);
    uint8_t prefix[kForwardPrefixBytes];
    WriteForwardPrefix(prefix, target);
    return m_KitPeer->RemoteCall(name, data, bitLength, priority, netkit::kReliableOrdered, 0, m_ProxyEndpoint, false,
                                 withTimestamp, timestamp, prefix, kForwardPrefixBytes);
}

void NetworkManager::AwakeFromLoad(int32_t awakeMode)
{
    GlobalGameManager::AwakeFromLoad(awakeMode);
    m_PrefabGuidIndex.clear();
    for (const auto& [guid, prefab] : m_AssetToPrefab)
        m_PrefabGuidIndex[prefab] = guid;
}

void NetworkManager::Reset()
{
    GlobalGameManager::Reset();
    m_DebugLevel = 0;
    m_Sendrate = 15.0f;
    m_AssetToPrefab.clear();
}

template <class TransferFunction> void NetworkManager::Transfer(TransferFunction& transfer)
{
    constexpr bool kReading = kIsReadingTransfer<TransferFunction>;
    GlobalGameManager::Transfer(transfer);
    // Read into copies, so that a read that runs out of data changes nothing; a field the stored layout lacks
    // keeps its current value.
    int32_t debugLevel = m_DebugLevel;
    float sendRate = m_Sendrate;
    transfer.Transfer(debugLevel, "m_DebugLevel");
    transfer.Transfer(sendRate, "m_Sendrate");

    StoredAssetPrefabs prefabs; // in key order when written
    if constexpr (!kReading)
    {
        for (const auto& [guid, prefab] : m_AssetToPrefab)
            prefabs.push_back(StoredAssetPrefab{guid, PPtr<GameObject>(prefab)});
    }
    StoredMap<StoredAssetPrefabs> stored{prefabs};
    transfer.Transfer(stored, "m_AssetToPrefab", TransferMetaFlags::HideInEditor);
    bool readPrefabs = DidReadLastField(transfer);

    if constexpr (kReading)
    {
        SetStoredFormDamaged(ReadRanPastData(transfer));
        if (IsStoredFormDamaged())
            return;
        m_DebugLevel = debugLevel;
        m_Sendrate = sendRate;
    }
    else if constexpr (!std::is_same_v<TransferFunction, ReferenceRemapper>)
        readPrefabs = false;
    if (readPrefabs)
    {
        // A repeated GUID keeps its first prefab.
        m_AssetToPrefab.clear();
        for (const StoredAssetPrefab& entry : prefabs)
            m_AssetToPrefab.emplace(entry.first, entry.second.GetInstanceID());
    }
}

VANTO_IMPLEMENT_TRANSFERS(NetworkManager);

NetworkManager* GetNetworkManagerPtr()
{
    return static_cast<NetworkManager*>(GetManagerByIndex(ManagerContext::kNetworkManager));
}

VANTO_REGISTER_CLASS(NetworkManager, NetworkManager);
