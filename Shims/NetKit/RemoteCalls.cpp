#include "Shims/NetKit/RemoteCalls.h"

#include <cstring>

#include "Shims/NetKit/Internal/ByteOrder.h"

namespace netkit
{
bool EncodeRemoteCall(const char* name, const uint8_t* data, uint32_t bitLength, bool withTimestamp, uint64_t timestamp,
                      std::vector<uint8_t>& out)
{
    const size_t nameLength = name != nullptr ? std::strlen(name) : 0;
    if (nameLength == 0 || nameLength > kMaxRemoteCallNameLength)
        return false;
    if (withTimestamp)
    {
        out.push_back(kMessageTimestamp);
        AppendBigEndian(out, timestamp, 8);
    }
    out.push_back(kMessageRemoteCall);
    out.push_back(static_cast<uint8_t>(nameLength));
    out.insert(out.end(), name, name + nameLength);
    AppendBigEndian(out, bitLength, 4);
    const size_t bytes = (static_cast<size_t>(bitLength) + 7) / 8;
    if (bytes > 0)
        out.insert(out.end(), data, data + bytes);
    return true;
}

const char* DecodeRemoteCall(const uint8_t* data, size_t length, DecodedRemoteCall& out)
{
    out = DecodedRemoteCall{};
    size_t at = 0;
    if (length > 0 && data[0] == kMessageTimestamp)
    {
        if (length < kTimestampPrefixBytes)
            return "Remote call time stamp is cut short";
        out.hasTimestamp = true;
        out.timestamp = ReadBigEndian(data + 1, 8);
        at = kTimestampPrefixBytes;
    }
    if (at >= length || data[at] != kMessageRemoteCall)
        return "Packet is not a remote call";
    ++at;
    if (at >= length)
        return "Remote call has no name";
    const size_t nameLength = data[at++];
    if (nameLength == 0 || length - at < nameLength + 4)
        return "Remote call name or argument length is cut short";
    out.name.assign(reinterpret_cast<const char*>(data + at), nameLength);
    if (out.name.find('\0') != std::string::npos)
        return "Remote call name holds a zero byte";
    at += nameLength;
    out.numberOfBits = static_cast<uint32_t>(ReadBigEndian(data + at, 4));
    at += 4;
    const size_t bytes = (static_cast<size_t>(out.numberOfBits) + 7) / 8;
    if (length - at != bytes)
        return "Remote call arguments do not match their bit length";
    out.input = data + at;
    return nullptr;
}

void RemoteCallRegistry::Register(const char* name, RemoteCallHandler handler)
{
    if (name != nullptr && handler != nullptr)
        m_Handlers[name] = handler;
}

void RemoteCallRegistry::Unregister(const char* name)
{
    if (name != nullptr)
        m_Handlers.erase(std::string(name));
}

RemoteCallHandler RemoteCallRegistry::Find(const std::string& name) const
{
    const auto found = m_Handlers.find(name);
    return found != m_Handlers.end() ? found->second : nullptr;
}

const char* RemoteCallRegistry::Dispatch(const uint8_t* data, size_t length, const SystemAddress& sender,
                                         Peer* recipient)
{
    DecodedRemoteCall call;
    if (const char* error = DecodeRemoteCall(data, length, call))
        return error;
    const RemoteCallHandler handler = Find(call.name);
    if (handler == nullptr)
    {
        m_LastError = "Remote call '" + call.name + "' is not registered";
        return m_LastError.c_str();
    }
    RemoteCallParameters parameters;
    parameters.input = call.input;
    parameters.numberOfBitsOfData = call.numberOfBits;
    parameters.sender = sender;
    parameters.remoteTimestamp = call.hasTimestamp ? call.timestamp : 0;
    parameters.functionName = call.name.c_str();
    parameters.recipient = recipient;
    handler(&parameters);
    return nullptr;
}
} // namespace netkit
