#include "Runtime/Networking/PingWorker.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include "Runtime/Core/Log/LogAssert.h"
#include "Shims/NetKit/Types.h"

void PingTime::Release()
{
    if (m_References.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

std::string PingTime::CopyAddress()
{
    Mutex::AutoLock lock(m_Lock);
    return m_Address;
}

int32_t PingTime::GetTime()
{
    Mutex::AutoLock lock(m_Lock);
    return m_Time;
}

bool PingTime::IsDone()
{
    Mutex::AutoLock lock(m_Lock);
    return m_Done;
}

void PingTime::Finish(int32_t time)
{
    Mutex::AutoLock lock(m_Lock);
    m_Time = time;
    m_Done = true;
}

void PingTime::Restart()
{
    Mutex::AutoLock lock(m_Lock);
    m_Time = -1;
    m_Done = false;
}

uint16_t IcmpChecksum(const uint8_t* bytes, size_t length)
{
    uint32_t sum = 0;
    size_t at = 0;
    for (; at + 1 < length; at += 2)
    {
        uint16_t word = 0;
        std::memcpy(&word, bytes + at, sizeof(word));
        sum += word;
    }
    if (at < length)
        sum += bytes[at];
    sum = (sum >> 16) + (sum & 0xFFFF);
    sum += sum >> 16;
    return static_cast<uint16_t>(~sum);
}

namespace
{
void PrintSystemError(const char* what)
{
    ErrorString((std::string(what) + ": " + std::strerror(errno)).c_str());
}

// Sends one echo request on a connected socket and waits up to a second for the answer; -1 when none came.
int32_t MeasureEcho(int descriptor, bool ipv6)
{
    uint8_t request[64];
    std::memset(request, 'X', sizeof(request));
    request[0] = ipv6 ? 128 : 8;
    std::memset(request + 1, 0, 7);
    if (!ipv6)
    {
        const uint16_t checksum = IcmpChecksum(request, sizeof(request));
        std::memcpy(request + 2, &checksum, sizeof(checksum));
    }
    const uint64_t start = netkit::GetTimeMs();
    if (send(descriptor, request, sizeof(request), 0) != static_cast<ssize_t>(sizeof(request)))
    {
        PrintSystemError("Ping: Error sending ICMP packet");
        return -1;
    }
    uint8_t answer[64];
    const ssize_t received = recv(descriptor, answer, sizeof(answer), 0);
    if (received < 0)
    {
        PrintSystemError("Ping: Error receiving ICMP packet response. Possibly a timeout.");
        return -1;
    }
    if (received == 0)
    {
        ErrorString("Ping: Nothing to receive");
        return -1;
    }
    return static_cast<int32_t>(netkit::GetTimeMs() - start);
}

// The whole measurement; -1 on every failure.
int32_t Ping(const std::string& address)
{
    if (address.empty())
    {
        ErrorString("No IP present in PingTime structure.");
        return -1;
    }
    addrinfo hints{};
    hints.ai_flags = AI_CANONNAME;
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(address.c_str(), nullptr, &hints, &found) != 0 || found == nullptr)
    {
        ErrorString("Incorrectly formatted IP address.");
        return -1;
    }
    const bool ipv6 = found->ai_family == AF_INET6;
    if (ipv6 && IN6_IS_ADDR_V4MAPPED(&reinterpret_cast<const sockaddr_in6*>(found->ai_addr)->sin6_addr))
    {
        freeaddrinfo(found);
        ErrorString("Ping address is IPv4 mapped to IPv6, but we do not handle mapped addresses.");
        return -1;
    }
    const int descriptor = socket(found->ai_family, SOCK_DGRAM, ipv6 ? int{IPPROTO_ICMPV6} : int{IPPROTO_ICMP});
    if (descriptor < 0)
    {
        freeaddrinfo(found);
        ErrorString("Cannot open socket");
        return -1;
    }
    int32_t time = -1;
    const int bufferSize = 61440;
    timeval timeout{1, 0};
    setsockopt(descriptor, SOL_SOCKET, SO_RCVBUF, &bufferSize, sizeof(bufferSize));
    if (setsockopt(descriptor, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout)) != 0)
        ErrorString("Ping: Error setting socket options");
    else if (connect(descriptor, found->ai_addr, found->ai_addrlen) != 0)
        PrintSystemError("Ping: Error during connect");
    else
        time = MeasureEcho(descriptor, ipv6);
    freeaddrinfo(found);
    if (close(descriptor) != 0)
        PrintSystemError("Ping: Error closing socket");
    return time;
}
} // namespace

void* PingWorkerMain(void* record)
{
    auto* ping = static_cast<PingTime*>(record);
    ping->Restart();
    // Every path ends the record, a failure with -1, so that no one waits for a ping that gave up.
    ping->Finish(Ping(ping->CopyAddress()));
    ping->Release();
    return nullptr;
}
