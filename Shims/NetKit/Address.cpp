/*
 * Converts IPv4 addresses and peer identifiers to text, parses or resolves addresses, and reads a
 * monotonic clock. The binary address stays in network byte order throughout, while the port is an
 * ordinary host-order number. ResolveAddress tries localhost and numeric text first and turns to
 * the system resolver last, a call that can block.
 */
#include "Shims/NetKit/Address.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <netdb.h>
#include <string>

namespace netkit
{
std::string SystemAddress::ToString(bool withPort) const
{
    if (IsUnassigned())
        return "UNASSIGNED_SYSTEM_ADDRESS";
    in_addr address{};
    address.s_addr = binaryAddress;
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address, text, sizeof(text));
    std::string result = text;
    if (withPort)
        result += "|" + std::to_string(port);
    return result;
}

std::string PeerGuid::ToString() const
{
    return IsUnassigned() ? std::string("UNASSIGNED_PEER_GUID") : std::to_string(value);
}

bool ParseNumericAddress(const char* text, SystemAddress& out)
{
    if (text == nullptr)
        return false;
    std::string host = text;
    uint16_t port = 0;
    if (const size_t bar = host.find('|'); bar != std::string::npos)
    {
        const std::string portText = host.substr(bar + 1);
        char* end = nullptr;
        const unsigned long value = std::strtoul(portText.c_str(), &end, 10);
        // strtoul stops at the first character it cannot use, so "80x" leaves an x behind and
        // fails. 65535 is accepted and 65536 is not.
        if (portText.empty() || *end != '\0' || value > 0xFFFF)
            return false;
        port = static_cast<uint16_t>(value);
        host.resize(bar);
    }
    in_addr address{};
    if (inet_pton(AF_INET, host.c_str(), &address) != 1)
        return false;
    // Written only after both parts have parsed, so a refused text leaves the caller's address
    // untouched.
    out.binaryAddress = address.s_addr;
    out.port = port;
    out.systemIndex = 0xFFFF;
    return true;
}

bool ResolveAddress(const char* host, uint16_t port, SystemAddress& out)
{
    if (host == nullptr || *host == '\0')
        return false;
    SystemAddress parsed;
    if (std::strcmp(host, "localhost") == 0)
        parsed.binaryAddress = htonl(INADDR_LOOPBACK);
    else if (ParseNumericAddress(host, parsed))
        ;
    else
    {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_DGRAM;
        addrinfo* found = nullptr;
        if (getaddrinfo(host, nullptr, &hints, &found) != 0 || found == nullptr)
            return false;
        // The hints restrict results to IPv4, which makes this cast valid. The first result is
        // copied out before the list is freed.
        parsed.binaryAddress = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
        freeaddrinfo(found);
    }
    parsed.port = port;
    parsed.systemIndex = 0xFFFF;
    out = parsed;
    return true;
}

uint64_t GetTimeUs()
{
    // The steady clock does not follow wall-clock changes, so differences between readings are
    // meaningful but a reading is no date.
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

uint64_t GetTimeMs()
{
    return GetTimeUs() / 1000;
}
} // namespace netkit
