#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Shims/NetKit/DataTable.h"
#include "Shims/NetKit/Internal/PeerMessages.h"
#include "Shims/NetKit/Plugins.h"
#include "Shims/NetKit/RemoteCalls.h"

// What the network kit reads from other peers: remote-call packets (first byte 0), database tables (1), the
// peers' own handshake and ping messages (2), raw unconnected-ping datagrams (3) and database requests with a
// header as long as the input's second byte says, up to 7 (4). The readers must refuse
// every damaged input and read nothing outside the bytes given; what they accept must write back to the same
// bytes.
namespace
{
void CheckRemoteCall(const uint8_t* data, size_t size)
{
    netkit::DecodedRemoteCall call;
    if (netkit::DecodeRemoteCall(data, size, call) != nullptr)
        return;
    std::vector<uint8_t> again;
    if (!netkit::EncodeRemoteCall(call.name.c_str(), call.input, call.numberOfBits, call.hasTimestamp, call.timestamp,
                                  again) ||
        again.size() != size || !std::equal(again.begin(), again.end(), data))
        __builtin_trap();
}

void CheckTable(const uint8_t* data, size_t size)
{
    netkit::DataTable table;
    if (!netkit::DeserializeTable(data, size, table))
        return;
    std::vector<uint8_t> again;
    if (!netkit::SerializeTable(table, again) || again.size() != size || !std::equal(again.begin(), again.end(), data))
        __builtin_trap();
}

void CheckPeerMessage(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> again;
    netkit::HelloMessage hello;
    netkit::WelcomeMessage welcome;
    netkit::PongMessage pong;
    uint64_t pingUs = 0;
    if (netkit::ReadHello(data, size, hello))
    {
        if (!netkit::WriteHello(hello, again))
            __builtin_trap();
    }
    else if (netkit::ReadWelcome(data, size, welcome))
        netkit::WriteWelcome(welcome, again);
    else if (netkit::ReadPing(data, size, pingUs))
        netkit::WritePing(pingUs, again);
    else if (netkit::ReadPong(data, size, pong))
        netkit::WritePong(pong, again);
    else
        return;
    if (again.size() != size || !std::equal(again.begin(), again.end(), data))
        __builtin_trap();
}

void CheckRawDatagram(const uint8_t* data, size_t size)
{
    netkit::RawDatagram datagram;
    if (!netkit::ReadRawDatagram(data, size, datagram))
        return;
    uint8_t again[netkit::kRawDatagramBytes];
    netkit::WriteRawDatagram(datagram, again);
    if (size != sizeof(again) || !std::equal(again, again + sizeof(again), data))
        __builtin_trap();
}

void CheckDatabaseRequest(const uint8_t* data, size_t size)
{
    if (size == 0)
        return;
    netkit::DatabaseRequest request;
    if (!netkit::DecodeDatabaseRequest(data + 1, size - 1, data[0] % 8, request))
        return;
    std::vector<uint8_t> again;
    if (!netkit::EncodeDatabaseRequest(request, again) || again.size() != size - 1 ||
        !std::equal(again.begin(), again.end(), data + 1))
        __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    if (data[0] == 0)
        CheckRemoteCall(data + 1, size - 1);
    else if (data[0] == 1)
        CheckTable(data + 1, size - 1);
    else if (data[0] == 2)
        CheckPeerMessage(data + 1, size - 1);
    else if (data[0] == 3)
        CheckRawDatagram(data + 1, size - 1);
    else if (data[0] == 4)
        CheckDatabaseRequest(data + 1, size - 1);
    return 0;
}
