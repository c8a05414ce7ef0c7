#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Objects/GameManager.h"
#include "Shims/NetKit/Plugins.h"
#include "Shims/NetKit/Types.h"

namespace netkit
{
class Peer;
}

// One advertised host of a host list.
struct HostData
{
    int32_t useNat = 0;
    std::string gameType;
    std::string gameName;
    int32_t connectedPlayers = 0;
    int32_t playerLimit = 0;
    std::vector<std::string> ip;
    int32_t port = 0;
    bool passwordProtected = false;
    std::string comment;
    std::string guid;
};

// The legacy master-server client: manager 14 of the manager table. A server registers a row of the game
// type's table through the network manager's own peer (it is connected to the master server anyway) and
// keeps it up to date; a client asks for the table's rows through a second peer of this manager. No master
// server is configured by default: until SetMasterServerAddress names one, every registration and query
// fails at once, and nothing leaves the machine.
class MasterServerInterface : public GlobalGameManager
{
public:
    static constexpr uint16_t kDefaultPort = 23466;
    static constexpr int kHostRowColumns = 8;

    explicit MasterServerInterface(MemLabelIdentifier label);
    ~MasterServerInterface() override;
    const TypeRecord* GetType() const override;
    void CleanupBeforeDestroy() override;

    VANTO_DECLARE_TRANSFERS;

    void FrameUpdate() override { Poll(); }
    // Returns every field to its first value.
    void ShutdownOnQuit() override;

    // The master server to use; false (address left as it was) when the host does not resolve.
    bool SetMasterServerAddress(const char* host, uint16_t port);
    const netkit::SystemAddress& GetMasterServerAddress() const { return m_MasterAddress; }

    void RegisterHost(const char* gameType, const char* gameName, const char* comment);
    void SendHostUpdate();
    void UnregisterHost();
    // Shuts the query peer down and detaches the query client: the network connection closed.
    void CloseQueryConnection();
    void QueryHostList(const char* gameType);
    void RequeryHostList() { QueryHostList(m_GameType.c_str()); }
    // A packet from the master server, arriving on either peer.
    void HandlePacket(const netkit::Packet& packet);
    void Poll();
    // Rebuilds the registration row from the network manager's state; false when nothing changed.
    bool RebuildHostRow();

    const std::vector<HostData>& GetHostList() const { return m_HostList; }
    void ClearHostList() { m_HostList.clear(); }
    const std::vector<netkit::DatabaseCell>& GetHostRow() const { return m_HostRow; }
    int32_t GetHostIdentifier() const { return m_HostIdentifier; }
    bool IsRegistered() const { return m_Registered; }
    bool IsRegistrationPending() const { return m_RegistrationPending; }
    bool IsQueryPending() const { return m_QueryPending; }
    const std::string& GetGameType() const { return m_GameType; }
    int32_t GetUpdateRate() const { return m_UpdateRate; }
    void SetUpdateRate(int32_t seconds) { m_UpdateRate = seconds; }
    bool GetDedicatedServer() const { return m_DedicatedServer; }
    void SetDedicatedServer(bool dedicated) { m_DedicatedServer = dedicated; }
    netkit::Peer* GetQueryPeer() const { return m_QueryPeer.get(); }

private:
    struct PeerDeleter
    {
        void operator()(netkit::Peer* peer) const;
    };

    bool EnsureConnected();
    // Hands the registration row to the registration client; `identified` sends it for the stored row.
    void SendHostRow(bool identified);
    void ReadHostList(const uint8_t* data, size_t length);
    void HandleRedirect(const netkit::Packet& packet);
    void ResetFields();

    std::unique_ptr<netkit::Peer, PeerDeleter> m_QueryPeer;
    netkit::LightweightDatabaseClient m_QueryClient;
    std::unique_ptr<netkit::LightweightDatabaseClient> m_RegistrationClient;
    bool m_RegistrationPending = false;
    bool m_QueryPending = false;
    bool m_UpdatePending = false;
    std::string m_GameType;
    std::string m_GameName;
    std::string m_Comment;
    std::vector<HostData> m_HostList;
    int32_t m_HostIdentifier = -1;
    bool m_Registered = false;
    double m_LastUpdateTime = 0;
    netkit::SystemAddress m_MasterAddress{0, kDefaultPort};
    std::vector<uint8_t> m_RequestHeader;
    int32_t m_UpdateRate = 10;
    std::vector<netkit::DatabaseCell> m_HostRow;
    bool m_DedicatedServer = false;
    double m_LastQueryTime = 0;
};

// Null when the global managers file holds none.
MasterServerInterface* GetMasterServerInterfacePtr();

// Asks the kit to resolve `host` into `address` when the address is still 0 (its port kept); a host that
// does not resolve reports `errorText` and leaves the address 0.
void ResolveAddressIfUnset(netkit::SystemAddress& address, const char* host, const char* errorText);
