#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Shims/NetKit/Types.h"

// Named remote calls: a call name and its argument bits, carried in one packet with identifier 11.
//   [27][time, 64 bits]         optional time stamp, most significant byte first
//   [11][name length, 8 bits][name][argument bit length, 32 bits][argument bytes, (bits + 7) / 8]
namespace netkit
{
class Peer;

struct RemoteCallParameters
{
    const uint8_t* input = nullptr; // the argument bytes, valid during the handler only
    uint32_t numberOfBitsOfData = 0;
    SystemAddress sender;
    uint64_t remoteTimestamp = 0; // milliseconds on this peer's clock; 0 without a time stamp
    const char* functionName = nullptr;
    Peer* recipient = nullptr;
};

using RemoteCallHandler = void (*)(const RemoteCallParameters* parameters);

inline constexpr size_t kMaxRemoteCallNameLength = 255;

// Appends a remote-call packet to `out`. False (and nothing appended) for an empty or over-long name.
bool EncodeRemoteCall(const char* name, const uint8_t* data, uint32_t bitLength, bool withTimestamp, uint64_t timestamp,
                      std::vector<uint8_t>& out);

struct DecodedRemoteCall
{
    std::string name;
    const uint8_t* input = nullptr; // points into the decoded packet
    uint32_t numberOfBits = 0;
    bool hasTimestamp = false;
    uint64_t timestamp = 0;
};

// Reads a remote-call packet. Returns null on success, else why the bytes are no remote call.
const char* DecodeRemoteCall(const uint8_t* data, size_t length, DecodedRemoteCall& out);

// The handlers a peer knows by name.
class RemoteCallRegistry
{
public:
    void Register(const char* name, RemoteCallHandler handler);
    void Unregister(const char* name);
    RemoteCallHandler Find(const std::string& name) const;

    // Decodes the packet and calls its handler. Null on success, else an error text that stays valid
    // until the next call.
    const char* Dispatch(const uint8_t* data, size_t length, const SystemAddress& sender, Peer* recipient);

private:
    std::map<std::string, RemoteCallHandler, std::less<>> m_Handlers;
    std::string m_LastError;
};
} // namespace netkit
