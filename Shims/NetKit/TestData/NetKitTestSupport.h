#pragma once

// Peers on loopback for the kit's tests: a started peer that keeps what it received, a pump that services
// peers until a condition holds, and a plain ENet host that plays a peer speaking ENet but not the kit.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <vector>

#include <enet/enet.h>

#include "Shims/NetKit/Internal/ByteOrder.h"
#include "Shims/NetKit/Peer.h"

namespace netkit
{
struct Received
{
    uint8_t identifier = 0;
    SystemAddress sender;
    PeerGuid guid;
    std::vector<uint8_t> bytes;
};

// A peer started on loopback, with everything it received.
struct TestPeer
{
    Peer* peer = Peer::Create();
    std::vector<Received> received;

    explicit TestPeer(uint16_t maxIncoming = 0, uint16_t maxConnections = 8)
    {
        SocketDescriptor descriptor;
        descriptor.hostAddress = "127.0.0.1";
        EXPECT_EQ(peer->Startup(maxConnections, 0, &descriptor, 1), StartupResult::kStarted);
        peer->SetMaximumIncomingConnections(maxIncoming);
    }
    ~TestPeer() { Peer::Destroy(peer); }

    uint16_t Port() const { return peer->GetInternalId().port; }
    SystemAddress Address() const { return peer->GetInternalId(); }

    void Drain()
    {
        while (Packet* packet = peer->Receive())
        {
            Received entry;
            entry.identifier = packet->data[0];
            entry.sender = packet->systemAddress;
            entry.guid = packet->guid;
            entry.bytes.assign(packet->data, packet->data + packet->length);
            received.push_back(entry);
            peer->DeallocatePacket(packet);
        }
    }

    const Received* Find(uint8_t identifier) const
    {
        for (const Received& entry : received)
            if (entry.identifier == identifier)
                return &entry;
        return nullptr;
    }
    size_t Count(uint8_t identifier) const
    {
        size_t count = 0;
        for (const Received& entry : received)
            count += entry.identifier == identifier;
        return count;
    }
};

// Services every peer until the condition holds. The limit only ends a broken test; nothing waits on it.
inline bool PumpUntil(std::initializer_list<TestPeer*> peers, const std::function<bool()>& done, int limitMs = 20000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (!done())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        for (TestPeer* peer : peers)
            peer->Drain();
        peers.begin()[0]->peer->Sleep(1);
    }
    return true;
}

inline void Connect(TestPeer& client, TestPeer& server, const char* password = nullptr)
{
    const int length = password != nullptr ? static_cast<int>(std::strlen(password)) : 0;
    ASSERT_TRUE(client.peer->Connect("127.0.0.1", server.Port(), password, length));
}

inline void ConnectAndWait(TestPeer& client, TestPeer& server)
{
    Connect(client, server);
    ASSERT_TRUE(
        PumpUntil({&client, &server}, [&]
                  { return client.Find(kMessageConnectionAccepted) && server.Find(kMessageNewIncomingConnection); }));
}

inline std::vector<uint8_t> Numbered(uint8_t identifier, uint32_t number, size_t size = 8)
{
    std::vector<uint8_t> bytes{identifier};
    AppendBigEndian(bytes, number, 4);
    bytes.resize(std::max<size_t>(size, 5), 0xAB);
    return bytes;
}

inline uint32_t NumberOf(const Received& entry)
{
    return static_cast<uint32_t>(ReadBigEndian(entry.bytes.data() + 1, 4));
}

// A bare ENet host on loopback with the kit's channel count: it connects or accepts, sends raw bytes on any
// channel and keeps what it received, but never speaks the kit's handshake unless a test writes it.
struct RawEnetHost
{
    static constexpr uint8_t kInternalChannel = 64;
    static constexpr size_t kChannels = 65;

    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;
    bool connected = false;
    std::vector<std::vector<uint8_t>> received;

    // Listening on a free loopback port when `listening`, else only connecting out.
    explicit RawEnetHost(bool listening)
    {
        ENetAddress address{};
        enet_address_set_host_ip(&address, "127.0.0.1");
        host = enet_host_create(listening ? &address : nullptr, 4, kChannels, 0, 0);
        EXPECT_NE(host, nullptr);
    }
    ~RawEnetHost() { enet_host_destroy(host); }
    RawEnetHost(const RawEnetHost&) = delete;
    RawEnetHost& operator=(const RawEnetHost&) = delete;

    uint16_t Port() const
    {
        ENetAddress own{};
        enet_socket_get_address(host->socket, &own);
        return own.port;
    }
    void ConnectTo(uint16_t port)
    {
        ENetAddress address{};
        enet_address_set_host_ip(&address, "127.0.0.1");
        address.port = port;
        peer = enet_host_connect(host, &address, kChannels, 0);
        ASSERT_NE(peer, nullptr);
    }
    void Service()
    {
        ENetEvent event;
        while (enet_host_service(host, &event, 0) > 0)
        {
            if (event.type == ENET_EVENT_TYPE_CONNECT)
            {
                peer = event.peer;
                connected = true;
            }
            else if (event.type == ENET_EVENT_TYPE_RECEIVE)
            {
                received.emplace_back(event.packet->data, event.packet->data + event.packet->dataLength);
                enet_packet_destroy(event.packet);
            }
            else if (event.type == ENET_EVENT_TYPE_DISCONNECT)
                connected = false;
        }
    }
    void Send(const std::vector<uint8_t>& bytes, uint8_t channel = kInternalChannel)
    {
        enet_peer_send(peer, channel, enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
        enet_host_flush(host);
    }
};
} // namespace netkit
