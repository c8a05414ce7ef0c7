#include <cstddef>
#include <cstdint>
#include <vector>

#include "Shims/NetKit/RemoteCalls.h"

// Remote-call packets arrive from other peers: the decoder must refuse every damaged one and read nothing
// outside the bytes it was given; what it accepts must encode back to the same bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    netkit::DecodedRemoteCall call;
    if (netkit::DecodeRemoteCall(data, size, call) != nullptr)
        return 0;
    std::vector<uint8_t> again;
    if (!netkit::EncodeRemoteCall(call.name.c_str(), call.input, call.numberOfBits, call.hasTimestamp, call.timestamp,
                                  again))
        __builtin_trap();
    if (again.size() != size || !std::equal(again.begin(), again.end(), data))
        __builtin_trap();
    return 0;
}
