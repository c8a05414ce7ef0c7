#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Fuzz/FuzzEngine.h"
#include "Runtime/Networking/NetworkBitStream.h"
#include "Runtime/Networking/NetworkInstantiate.h"
#include "Runtime/Networking/RPCArguments.h"

// What a remote call for a network view carries from another peer: the header (view ID, mode, target) and
// the arguments of a declaration; the same payload is also read as a network instantiate message, up to
// its view IDs. The first two bytes choose up to four parameter kinds (a nibble each, the
// array element size from the kind), the rest is the payload.
namespace
{
class PlainSink final : public RPCArgumentSink
{
public:
    void* MakeString(const std::string* text) override
    {
        strings.push_back(text != nullptr ? *text : std::string());
        return &strings.back();
    }
    void* MakeArray(const RPCParameter& parameter, uint32_t count, uint8_t** elements) override
    {
        arrays.emplace_back(static_cast<size_t>(count) * parameter.elementSize);
        *elements = arrays.back().data();
        return &arrays.back();
    }
    std::vector<std::string> strings;
    std::vector<std::vector<uint8_t>> arrays;
};

RPCParameter ParameterOf(uint8_t nibble)
{
    constexpr uint32_t kElementSizes[] = {1, 4, 12, 16};
    RPCParameter parameter;
    if (nibble <= static_cast<uint8_t>(RPCArgumentKind::kRefused))
        parameter.kind = static_cast<RPCArgumentKind>(nibble);
    else
    {
        parameter.kind = RPCArgumentKind::kArray;
        parameter.elementSize = kElementSizes[nibble & 3];
    }
    return parameter;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    RPCParameter parameters[4];
    for (size_t i = 0; i < 4; ++i)
        parameters[i] = ParameterOf(static_cast<uint8_t>((data[i / 2] >> ((i % 2) * 4)) & 15));
    // Its own copy, so that a read past the payload lands outside the allocation.
    std::vector<uint8_t> payload(data + 2, data + size);
    {
        NetworkBitStream spawn(payload.data(), static_cast<uint32_t>(payload.size() * 8));
        InstantiateMessage message;
        if (ReadInstantiateMessage(spawn, message))
        {
            std::vector<NetworkViewID> viewIDs(static_cast<size_t>(message.viewIDCount));
            ReadInstantiateViewIDs(spawn, viewIDs.data(), message.viewIDCount);
        }
    }
    NetworkBitStream stream(payload.data(), static_cast<uint32_t>(payload.size() * 8));
    RPCHeader header;
    if (!ReadRPCHeader(stream, header))
        return 0;
    PlainSink sink;
    RPCArgumentArena arena;
    void* arguments[4] = {};
    ReadRPCArguments(stream, parameters, 4, NetworkMessageInfo{}, arena, sink, arguments);
    return 0;
}
