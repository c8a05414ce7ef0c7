/*
 * Times an echo between two endpoints in one process, once through the network kit and once
 * through bare sockets. The kit version first starts both peers and polls them until each has
 * reported the connection, then sends a message, echoes it from the server and waits for the
 * reply. The socket version only binds two sockets and needs no connection. In both, one iteration
 * is one full round trip.
 */
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "Shims/NetKit/Peer.h"

// The round trip of a 64-byte reliable message between two loopback peers of the network kit, against the
// same 64 bytes sent and received on a pair of plain UDP sockets (no reliability, no ordering), one thread
// driving both ends in each.
namespace
{
constexpr uint32_t kMessageBytes = 64;

// Polls without sleeping and without a time limit until a user message arrives. Packets with a
// lower first byte are the kit's own notices; they are freed and skipped. The caller owns the
// returned packet and must deallocate it on the same peer.
netkit::Packet* WaitFor(netkit::Peer& peer)
{
    for (;;)
        if (netkit::Packet* packet = peer.Receive())
        {
            if (packet->data[0] >= netkit::kFirstUserMessage)
                return packet;
            peer.DeallocatePacket(packet);
        }
}

void BM_NetKitReliableRoundTrip(benchmark::State& state)
{
    netkit::Peer* server = netkit::Peer::Create();
    netkit::Peer* client = netkit::Peer::Create();
    netkit::SocketDescriptor descriptor;
    descriptor.hostAddress = "127.0.0.1";
    server->Startup(4, 0, &descriptor, 1);
    server->SetMaximumIncomingConnections(4);
    client->Startup(4, 0, &descriptor, 1);
    // Read after Startup, because the descriptor names no port here and the client needs the one
    // the server got.
    const netkit::SystemAddress serverAddress = server->GetInternalId();
    client->Connect("127.0.0.1", serverAddress.port, nullptr, 0);
    netkit::SystemAddress clientAddress;
    bool accepted = false;
    bool incoming = false;
    // Both peers are polled in turn, since one thread drives them and the two notices can arrive
    // in either order.
    while (!accepted || !incoming)
    {
        if (netkit::Packet* packet = client->Receive())
        {
            accepted |= packet->data[0] == netkit::kMessageConnectionAccepted;
            client->DeallocatePacket(packet);
        }
        if (netkit::Packet* packet = server->Receive())
        {
            if (packet->data[0] == netkit::kMessageNewIncomingConnection)
            {
                incoming = true;
                // Copied before the packet is freed; the server addresses its replies with it.
                clientAddress = packet->systemAddress;
            }
            server->DeallocatePacket(packet);
        }
    }
    uint8_t message[kMessageBytes];
    std::memset(message, 0x5A, sizeof(message));
    // The first byte is the message identifier. WaitFor discards anything below kFirstUserMessage,
    // so the fill value must not stay here.
    message[0] = netkit::kFirstUserMessage;
    for (auto _ : state)
    {
        client->Send(message, kMessageBytes, netkit::kPriorityHigh, netkit::kReliableOrdered, 0, serverAddress, false);
        netkit::Packet* request = WaitFor(*server);
        // The reply is sent straight from the request's memory, so the request is freed only after
        // Send.
        server->Send(request->data, request->length, netkit::kPriorityHigh, netkit::kReliableOrdered, 0, clientAddress,
                     false);
        server->DeallocatePacket(request);
        netkit::Packet* reply = WaitFor(*client);
        benchmark::DoNotOptimize(reply->data[kMessageBytes - 1]);
        client->DeallocatePacket(reply);
    }
    netkit::Peer::Destroy(client);
    netkit::Peer::Destroy(server);
}
BENCHMARK(BM_NetKitReliableRoundTrip)->Unit(benchmark::kMicrosecond);

// Binds to port 0, which lets the system choose a free port, then reads the chosen port back into
// address so that the other socket can send to it. The caller closes the socket.
int BoundLoopbackSocket(sockaddr_in& address)
{
    const int socket = ::socket(AF_INET, SOCK_DGRAM, 0);
    address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
    return socket;
}

void BM_PlainUdpRoundTrip(benchmark::State& state)
{
    sockaddr_in clientAddress;
    sockaddr_in serverAddress;
    const int client = BoundLoopbackSocket(clientAddress);
    const int server = BoundLoopbackSocket(serverAddress);
    uint8_t message[kMessageBytes];
    std::memset(message, 0x5A, sizeof(message));
    uint8_t buffer[kMessageBytes];
    for (auto _ : state)
    {
        sendto(client, message, kMessageBytes, 0, reinterpret_cast<const sockaddr*>(&serverAddress),
               sizeof(serverAddress));
        // Blocks until a datagram is there. The matching sendto has already run on this thread, so
        // the four calls must keep this order.
        const ssize_t request = recv(server, buffer, sizeof(buffer), 0);
        sendto(server, buffer, static_cast<size_t>(request), 0, reinterpret_cast<const sockaddr*>(&clientAddress),
               sizeof(clientAddress));
        recv(client, buffer, sizeof(buffer), 0);
        benchmark::DoNotOptimize(buffer[kMessageBytes - 1]);
    }
    close(client);
    close(server);
}
BENCHMARK(BM_PlainUdpRoundTrip)->Unit(benchmark::kMicrosecond);
} // namespace
