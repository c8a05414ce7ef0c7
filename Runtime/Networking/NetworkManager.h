#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/Containers/StlAllocator.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/GUID.h"
#include "Runtime/Networking/NetworkBitStream.h"
#include "Runtime/Networking/ViewIDBatchPool.h"
#include "Runtime/Objects/GameManager.h"
#include "Shims/NetKit/Plugins.h"
#include "Shims/NetKit/Types.h"

class ConnectionTestRun;
class PingTime;
class NetworkView;
namespace netkit
{
class Peer;
struct RemoteCallParameters;
} // namespace netkit

enum NetworkRole : int32_t
{
    kRoleNone = 0,
    kRoleServer = 1,
    kRoleClient = 2,
};

// One connected player; on a client the table holds the server only.
struct PlayerEntry
{
    int32_t playerIndex = -1;
    // The player's bit in every view's scope and initial-state bit arrays; 0 for the server on a client.
    int32_t slot = 0;
    netkit::SystemAddress address;
    uint32_t receivingGroups = ~0u; // groups whose messages from this player are accepted
    uint32_t sendingGroups = ~0u;   // groups whose messages are sent to this player
    bool left = false;              // its departure is being announced: nothing more goes to it
    bool relayed = false;
    std::string guidText;
};

// A buffered remote call the server replays to every player that joins later.
struct StoredCall
{
    std::string name;
    NetworkViewID viewID; // all zero for calls addressed to no view
    int32_t playerIndex = -1;
    int32_t group = 0;
    std::vector<uint8_t> data; // the argument bytes
    uint32_t bitLength = 0;
};

// A remote call's audience in the low two bits of its mode; kCallBuffered added keeps it for late joiners.
enum CallMode : int32_t
{
    kCallServer = 0,
    kCallOthers = 1,
    kCallAll = 2,
    kCallPlayer = 3,
    kCallBuffered = 4,
};

// Asset GUIDs ordered word by word from word 0, each word unsigned.
struct GUIDWordOrder
{
    bool operator()(const GUID& a, const GUID& b) const
    {
        for (int word = 0; word < 4; ++word)
        {
            if (a.data[word] != b.data[word])
                return a.data[word] < b.data[word];
        }
        return false;
    }
};

// The legacy networking manager: manager 13 of the manager table. It owns one kit peer, plays no role, a
// server's or a client's, keeps the connected players, dispatches what arrives once a frame and runs the
// periodic state synchronisation. The peer is made on the first InitializeServer or Connect, so a player that
// never plays on a network opens no socket. A read that runs out of stored data keeps the settings held
// before and marks the manager damaged, so that the loader leaves its slot empty.
class NetworkManager : public GlobalGameManager
{
public:
    // Asset GUID to prefab game object (by instance identifier), for network instantiation.
    using AssetToPrefab =
        std::map<GUID, int32_t, GUIDWordOrder, stl_allocator<std::pair<const GUID, int32_t>, kMemManager>>;
    // The reverse: prefab instance identifier to asset GUID.
    using PrefabGuidIndex =
        std::map<int32_t, GUID, std::less<int32_t>, stl_allocator<std::pair<const int32_t, GUID>, kMemManager>>;

    explicit NetworkManager(MemLabelIdentifier label);
    ~NetworkManager() override;
    const TypeRecord* GetType() const override;
    // Destroys the peer and unlinks every view.
    void CleanupBeforeDestroy() override;
    // Rebuilds the reverse prefab index from the stored map.
    void AwakeFromLoad(int32_t awakeMode) override;
    // Debug level 0, 15 sends a second, no prefabs.
    void Reset() override;

    VANTO_DECLARE_TRANSFERS;

    // Only when the application really quits: closes the connections and restores the connection options.
    void ShutdownOnQuit() override;
    void FrameUpdate() override { PollAndSync(); }
    // The frame's network work: dispatches the packets at hand, then runs a synchronisation pass when one is
    // due.
    void PollAndSync();
    // Closes every connection (waiting up to `blockMs` for the notices to leave) and forgets the session.
    void CloseConnections(uint32_t blockMs, bool resetSecurity);

    // Starts the peer as a server on `port` (0: any free port) of `bindAddress` (empty: every interface).
    // 0 on success, else -1.
    int InitializeServer(int maxConnections, uint16_t port, const char* bindAddress = "");
    // Starts the peer when it is not started yet and asks the host for a connection. 0 when the request is
    // on its way, -3 when the kit refused it; the role becomes client once the server's welcome arrives.
    int Connect(const char* host, uint16_t port, const char* password);
    int BeginClientConnect(const char* host, uint16_t port, const char* password);
    // Reacts to a received packet: it is the packet at hand while its identifier is dispatched.
    void DispatchReceived(netkit::Packet& packet);
    void DispatchPacket(int identifier);

    int32_t PlayerIndexOf(const netkit::SystemAddress& address) const;
    PlayerEntry* PlayerEntryOf(const netkit::SystemAddress& address);
    bool PlayerSendsGroup(const netkit::SystemAddress& address, int group) const;
    int32_t OwnPlayerIndex() const { return m_OwnPlayerIndex; }
    std::string PlayerAddressText(int32_t playerIndex) const;
    uint16_t PlayerPort(int32_t playerIndex) const;
    std::string PlayerGuidText(int32_t playerIndex) const;
    std::string OwnGuidText() const;
    std::string ExternalAddressText() const;
    uint16_t ExternalPort() const;

    // Sends bytes to a connection. A player relayed through the proxy gets them through the proxy, behind the
    // forward prefix and its address; a relayed client's state messages carry the proxy's state marker.
    bool SendTo(const uint8_t* data, uint32_t length, netkit::Reliability reliability,
                const netkit::SystemAddress& target, bool stateMessage = false);
    // A named remote call to a connection, relayed like SendTo.
    bool RemoteCallTo(const char* name, const uint8_t* data, uint32_t bitLength, netkit::Priority priority,
                      const netkit::SystemAddress& target, bool withTimestamp, uint64_t timestamp);
    bool IsRelayedPlayer(const netkit::SystemAddress& address) const;

    // The view with this ID among the linked views, or null (logged).
    NetworkView* LookupView(const NetworkViewID& viewID) const;
    // One past the largest scene ID in use.
    NetworkViewID NextSceneViewID() const;
    // The scene ID a loaded view keeps: its own when usable, else a fresh one (logged).
    NetworkViewID RepairSceneViewID(const NetworkView& view, const NetworkViewID& viewID) const;
    // A view links itself into the synchronised or the unsynchronised list while it is active, and into the
    // list of every view while it exists.
    void AddView(NetworkView& view, bool synchronised);
    void RemoveView(NetworkView& view);
    void AddToEveryView(NetworkView& view);
    void RemoveFromEveryView(NetworkView& view);
    // Checks a state message standing in the work stream and hands it to its view.
    void HandleStateMessage(const netkit::SystemAddress& sender);
    size_t GetSlotCount() const { return m_SlotsInUse.size(); }
    int32_t ViewIDOwner(const NetworkViewID& viewID) const { return m_BatchPool.OwnerOf(viewID); }
    bool OwnsViewID(const NetworkViewID& viewID) const { return m_BatchPool.OwnerOf(viewID) == m_OwnPlayerIndex; }

    // The server's routing of a received call: relayed to the others for audiences 1 and 2, kept when
    // buffered. The whole argument stream is taken, whatever was read of it.
    void RouteIncomingCall(const char* name, int32_t mode, const NetworkViewID& viewID, int32_t group,
                           uint64_t timestamp, const netkit::SystemAddress& sender, const NetworkBitStream& arguments);
    // To every player but `excluded` whose sending mask holds `group`; `withTimestamp` false sends the call
    // without a time stamp (`timestamp` unused).
    void SendCallToOthers(const char* name, const NetworkBitStream& arguments, netkit::Priority priority,
                          const netkit::SystemAddress& excluded, uint64_t timestamp, int32_t group,
                          bool withTimestamp = true);
    void StoreCall(const char* name, int32_t playerIndex, const NetworkViewID& viewID, int32_t group,
                   const NetworkBitStream& arguments);
    void SendCallToPlayer(const char* name, const NetworkBitStream& arguments, int32_t playerIndex);
    void ReplayStoredCalls(const PlayerEntry& player);
    // Removes the buffered calls of player `playerIndex` (-1 any), for `viewID` (all zero any) and a group in
    // `groupMask`; a client asks its server to.
    void PurgeStoredCalls(int32_t playerIndex, const NetworkViewID& viewID, uint32_t groupMask);
    const std::vector<StoredCall>& GetCallBuffer() const { return m_CallBuffer; }

    // Clones the prefab a network instantiate call names, from its arguments (the group first), gives its
    // views the received IDs, awakes it and tells its scripts. Null when it fails (logged).
    Object* SpawnFromMessage(NetworkBitStream& stream, const netkit::SystemAddress& sender, uint64_t timestamp);

    // Null until a server or a connection was started.
    netkit::Peer* GetPeer() const { return m_KitPeer.get(); }
    NetworkRole GetRole() const { return m_Role; }
    bool IsServer() const { return m_Role == kRoleServer; }
    bool IsClient() const { return m_Role == kRoleClient; }
    const std::vector<PlayerEntry>& GetPlayers() const { return m_PlayerTable; }
    bool GetDispatchEnabled() const { return m_DispatchEnabled; }
    void SetDispatchEnabled(bool enabled) { m_DispatchEnabled = enabled; }
    float GetLastSyncTime() const { return m_LastSyncTime; }
    uint32_t GetSendGroupMask() const { return m_SendGroupMask; }
    int32_t GetInitialViewIDCount() const { return m_InitialViewIDCount; }
    void SetInitialViewIDCount(int32_t count) { m_InitialViewIDCount = count; }
    uint32_t GetLevelPrefix() const { return m_LevelPrefix; }
    void SetLevelPrefix(uint32_t prefix) { m_LevelPrefix = prefix; }
    const netkit::SystemAddress& GetHostAddress() const { return m_HostAddress; }
    int32_t GetMaxConnections() const { return m_MaxConnections; }
    // The port of the peer's own address while it runs, else 0.
    uint16_t LocalPort() const;
    bool GetUseNatPunchthrough() const { return m_UseNatPunchthrough; }
    // Punch-through is used while set: the plug-in is attached to the peer.
    void SetUseNatPunchthrough(bool use);
    const netkit::PeerGuid& GetPunchTarget() const { return m_PunchTarget; }
    void SetPunchTarget(const netkit::PeerGuid& target) { m_PunchTarget = target; }
    // The first unconnected pong then connects to its sender; -5 to the scripts after 6 s without one.
    void AwaitInternalPong();
    bool IsAwaitingInternalPong() const { return m_AwaitingInternalPong; }
    void SetFacilitatorEndpoint(const netkit::SystemAddress& address) { m_FacilitatorEndpoint = address; }
    const netkit::SystemAddress& GetProxyEndpoint() const { return m_ProxyEndpoint; }
    void SetProxyEndpoint(const netkit::SystemAddress& address) { m_ProxyEndpoint = address; }
    bool GetRelayViaProxy() const { return m_RelayViaProxy; }
    void SetRelayViaProxy(bool relay) { m_RelayViaProxy = relay; }
    uint16_t GetProxyRelayPort() const { return m_ProxyRelayPort; }
    const netkit::SystemAddress& GetFacilitatorEndpoint() const { return m_FacilitatorEndpoint; }
    const netkit::SystemAddress& GetRetiredFacilitatorEndpoint() const { return m_RetiredFacilitatorEndpoint; }
    const netkit::SystemAddress& GetRetiredMasterEndpoint() const { return m_RetiredMasterEndpoint; }
    void SetRetiredMasterEndpoint(const netkit::SystemAddress& address) { m_RetiredMasterEndpoint = address; }
    // Starts a connection test unless one runs (`forceTest` replaces it; `natTest` tests punch-through) and
    // answers the status: -1 not determined yet, -2 failed, else the tester's verdict.
    int32_t TestConnection(bool natTest, bool forceTest);
    int32_t GetTesterStatus() const { return m_TesterStatus; }
    const ConnectionTestRun* GetTester() const { return m_Tester.get(); }
    // The connection tester to ask; false (unchanged) when the host does not resolve.
    bool SetTesterAddress(const char* host, uint16_t port);
    // Queues an echo measurement of `address` for the ping worker, which takes one at a time from the frame's
    // update. The caller holds the returned record's one reference and releases it.
    PingTime* QueuePing(const char* address);
    size_t GetPendingPingCount() const { return m_PendingPings.size(); }
    // Leaves the current NAT facilitator for `address`, connecting to it when the old one was connected.
    void ChangeFacilitator(const netkit::SystemAddress& address);
    ViewIDBatchPool& GetBatchPool() { return m_BatchPool; }
    const std::vector<NetworkView*>& GetSyncedViews() const { return m_SyncedViews; }
    const std::vector<NetworkView*>& GetUnsyncedViews() const { return m_UnsyncedViews; }
    const std::vector<NetworkView*>& GetEveryView() const { return m_EveryView; }
    // The packet being dispatched; null between frames.
    const netkit::Packet* GetCurrentPacket() const { return m_CurrentPacket; }
    NetworkBitStream& GetWorkStream() { return m_WorkStream; }

    // The packet's identifier: byte 9 behind a whole time stamp, else the first byte (-1 for none).
    static int PacketIdentifier(const netkit::Packet& packet);

    int32_t GetDebugLevel() const { return m_DebugLevel; }
    void SetDebugLevel(int32_t level) { m_DebugLevel = level; }
    float GetSendRate() const { return m_Sendrate; }
    void SetSendRate(float rate) { m_Sendrate = rate; }
    const AssetToPrefab& GetAssetToPrefab() const { return m_AssetToPrefab; }
    AssetToPrefab& GetAssetToPrefab() { return m_AssetToPrefab; }
    const PrefabGuidIndex& GetPrefabGuidIndex() const { return m_PrefabGuidIndex; }

private:
    struct PeerDeleter
    {
        void operator()(netkit::Peer* peer) const;
    };

    netkit::Peer& EnsurePeer();
    // Sends `m_WorkStream` to `target`: high priority, reliable ordered, channel 0.
    bool SendWorkStream(const netkit::SystemAddress& target);
    void RegisterJoiningClient(const netkit::SystemAddress& address, const netkit::PeerGuid& guid, bool relayed);
    void HandleRelayedMessage();
    void ApplyHostWelcome();
    void HandleClientLeft(const netkit::SystemAddress& address);
    void HandleHostLost(int reason);
    void SendConnectionFailure(int error, const char* text) const;
    void HandleConnectionAccepted();
    void HandleNatMessage(int identifier);
    void HandleProxyAnswer();
    void HandleDisconnection(int identifier);
    void HandlePurgeRequest();
    int32_t ClaimPlayerSlot();
    void ReleasePlayerSlot(int32_t slot);
    const PlayerEntry* PlayerEntryWithIndex(int32_t playerIndex) const;

    static void OnRequestViewIDBatch(const netkit::RemoteCallParameters* parameters);
    static void OnReceiveViewIDBatch(const netkit::RemoteCallParameters* parameters);

    bool m_DispatchEnabled = true;
    float m_Sendrate = 15.0f;
    float m_LastSyncTime = -1.0f;
    NetworkRole m_Role = kRoleNone;
    int32_t m_OwnPlayerIndex = -1;
    int32_t m_LastIssuedPlayerIndex = 0;
    int32_t m_InitialViewIDCount = 100;
    std::unique_ptr<netkit::Peer, PeerDeleter> m_KitPeer;
    netkit::Packet* m_CurrentPacket = nullptr;
    uint32_t m_LevelPrefix = 0;
    NetworkBitStream m_WorkStream;
    netkit::SystemAddress m_HostAddress;
    std::string m_HostPassword;
    std::vector<StoredCall> m_CallBuffer;
    std::vector<NetworkView*> m_SyncedViews;
    std::vector<NetworkView*> m_UnsyncedViews;
    std::vector<NetworkView*> m_EveryView;
    std::vector<PlayerEntry> m_PlayerTable;
    int32_t m_DebugLevel = 0;
    ViewIDBatchPool m_BatchPool;
    uint32_t m_SendGroupMask = 0;
    std::vector<bool> m_SlotsInUse;
    int32_t m_MaxConnections = 0;
    AssetToPrefab m_AssetToPrefab;
    PrefabGuidIndex m_PrefabGuidIndex;
    bool m_UseNatPunchthrough = false;
    netkit::SystemAddress m_FacilitatorEndpoint{0, 50005};
    netkit::SystemAddress m_RetiredMasterEndpoint;
    netkit::SystemAddress m_RetiredFacilitatorEndpoint;
    netkit::NatPunchthroughClient m_PunchPlugin;
    netkit::PeerGuid m_PunchTarget;
    bool m_AwaitingInternalPong = false;
    double m_InternalPongWaitStart = 0;
    netkit::SystemAddress m_ProxyEndpoint{0, 10746};
    bool m_RelayViaProxy = false;
    std::string m_ProxyPasswordText;
    uint16_t m_ProxyRelayPort = 0;
    std::unique_ptr<ConnectionTestRun> m_Tester;
    int32_t m_TesterStatus = -1;
    netkit::SystemAddress m_TesterEndpoint{0, 10737};
    Thread m_PingWorker;
    std::deque<PingTime*> m_PendingPings;
};

// Null when the global managers file holds none.
NetworkManager* GetNetworkManagerPtr();
