#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Shims/NetKit/DataTable.h"
#include "Shims/NetKit/RemoteCalls.h"

// What the network kit reads from other peers: remote-call packets (first byte 0) and database tables (first
// byte 1). The readers must refuse every damaged input and read nothing outside the bytes given; what they
// accept must write back to the same bytes.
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
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    if (data[0] == 0)
        CheckRemoteCall(data + 1, size - 1);
    else if (data[0] == 1)
        CheckTable(data + 1, size - 1);
    return 0;
}
