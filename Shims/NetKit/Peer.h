#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "Shims/NetKit/Plugins.h"
#include "Shims/NetKit/RemoteCalls.h"
#include "Shims/NetKit/Types.h"

// One endpoint of the network kit over ENet: it starts on a UDP socket, connects to and accepts other peers,
// sends with the kit's priorities, reliabilities and ordering channels, and hands back what arrives as
// packets with the kit's message identifiers. Work happens on the calling thread, in `Receive`, `Send` and
// `Shutdown`; one thread uses a peer at a time.
namespace netkit
{
struct SocketDescriptor
{
    uint16_t port = 0;       // 0: any free port
    std::string hostAddress; // numeric address to bind; empty: every interface
};

enum class StartupResult
{
    kStarted,
    kAlreadyStarted,
    kInvalidSocketDescriptors,
    kInvalidMaxConnections,
    kSocketFailedToBind,
};

enum class ConnectionState
{
    kNotConnected,
    kPending,
    kConnected,
    kDisconnecting,
};

struct PeerStatistics
{
    uint64_t datagramsSent = 0;
    uint64_t bytesSent = 0;
    uint64_t datagramsReceived = 0;
};

class Peer
{
public:
    // The kit's factory: peers are made and destroyed through it.
    static Peer* Create();
    static void Destroy(Peer* peer);

    StartupResult Startup(uint16_t maxConnections, int threadSleepMs, const SocketDescriptor* descriptors,
                          unsigned descriptorCount);
    bool IsActive() const;
    // Closes every connection, sending each a disconnection notice and waiting up to `blockMs` for them to
    // be received; queued packets are dropped.
    void Shutdown(uint32_t blockMs, uint8_t orderingChannel = 0, Priority priority = kPriorityLow);

    void SetMaximumIncomingConnections(uint16_t count) { m_MaxIncoming = count; }
    uint16_t GetMaximumIncomingConnections() const { return m_MaxIncoming; }
    uint16_t NumberOfConnections() const;
    // The connections the peer was started for (0 when not started).
    uint16_t GetMaximumNumberOfPeers() const;
    void SetIncomingPassword(const char* password, int length);
    bool HasIncomingPassword() const;
    void DisableSecurity() {}
    // Milliseconds without an answer after which a connection counts as lost; an incoming connection that has
    // not introduced itself within this time is dropped.
    void SetTimeoutTime(uint32_t milliseconds, const SystemAddress& target);

    // Starts connecting; the outcome arrives as a packet (accepted, failed, already connected, no free
    // connections or invalid password). False when the peer is not started, the host does not resolve or
    // every one of the peer's connections is taken.
    bool Connect(const char* host, uint16_t port, const char* password, int passwordLength, unsigned socketIndex = 0,
                 unsigned attemptCount = 12, unsigned timeBetweenAttemptsMs = 500, uint32_t timeoutMs = 0);
    void CloseConnection(const SystemAddress& target, bool sendNotification, uint8_t orderingChannel = 0,
                         Priority priority = kPriorityLow);
    ConnectionState GetConnectionState(const SystemAddress& target) const;
    bool IsConnected(const SystemAddress& target) const
    {
        return GetConnectionState(target) == ConnectionState::kConnected;
    }

    // Queues the bytes for `target` (or every connection but `target` when broadcasting). False when the
    // peer is not started, the target is not connected, or the arguments are out of range.
    bool Send(const uint8_t* data, uint32_t length, Priority priority, Reliability reliability, uint8_t orderingChannel,
              const SystemAddress& target, bool broadcast);
    // The next packet, or null. Remote-call packets are handed back like any other.
    Packet* Receive();
    // As Receive, but remote-call packets go to their handlers here and are not returned. A handler may
    // destroy the peer; the call then returns null.
    Packet* ReceiveDispatchingRemoteCalls();
    void DeallocatePacket(Packet* packet);

    void RegisterRemoteCall(const char* name, RemoteCallHandler handler) { m_RemoteCalls.Register(name, handler); }
    void UnregisterRemoteCall(const char* name) { m_RemoteCalls.Unregister(name); }
    // Sends a named remote call; `prefix` bytes (a relay header) are written in front of the packet.
    bool RemoteCall(const char* name, const uint8_t* data, uint32_t bitLength, Priority priority,
                    Reliability reliability, uint8_t orderingChannel, const SystemAddress& target, bool broadcast,
                    bool includeTimestamp, uint64_t timestamp, const uint8_t* prefix = nullptr,
                    uint32_t prefixLength = 0);
    // Runs the handler of a received remote-call packet. Null on success, else an error text.
    const char* HandleRemoteCallPacket(const uint8_t* data, uint32_t length, const SystemAddress& sender);

    // This peer's own address (for the unassigned target), as bound.
    SystemAddress GetInternalId(const SystemAddress& target = kUnassignedSystemAddress, int index = 0) const;
    // This peer's address as a remote peer saw it; unassigned until a connection has told it.
    SystemAddress GetExternalId(const SystemAddress& target) const;
    PeerGuid GetGuidFromSystemAddress(const SystemAddress& address) const;
    SystemAddress GetSystemAddressFromGuid(const PeerGuid& guid) const;

    void SetOccasionalPing(bool on) { m_OccasionalPing = on; }
    void Ping(const SystemAddress& target);
    // Asks the peer at host:port for a pong without connecting; its answer arrives as packet 28 carrying
    // the time the ping was sent.
    bool PingUnconnected(const char* host, uint16_t port, bool onlyReplyOnAcceptingConnections);
    // Average of the recent round trips in milliseconds, rounded up; -1 before the first answer.
    int GetAveragePing(const SystemAddress& target) const;
    int GetLastPing(const SystemAddress& target) const;

    bool AttachPlugin(Plugin* plugin);
    void DetachPlugin(Plugin* plugin);

    PeerStatistics GetStatistics() const;
    // The kit's sleep: yields the thread for `milliseconds` (0: once).
    void Sleep(uint32_t milliseconds);

    ~Peer();
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    struct Impl;

private:
    Peer();
    std::unique_ptr<Impl> m_Impl;
    RemoteCallRegistry m_RemoteCalls;
    std::vector<Plugin*> m_Plugins;
    // Cleared when the peer is destroyed, so that a remote-call handler that destroys it ends the loop
    // that called the handler.
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
    uint16_t m_MaxIncoming = 0;
    bool m_OccasionalPing = false;
};
} // namespace netkit
