/*
 * Collects the machine's IPv4 addresses from getifaddrs into fixed text slots; GetLocalIP answers
 * from the first slot of that same list.
 */
#include "Runtime/Networking/LocalAddress.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cstdio>
#include <cstring>

size_t ListInterfaceAddresses(char (&slots)[kMaxInterfaceAddresses][kInterfaceAddressBytes])
{
    std::memset(slots, 0, sizeof(slots));
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0)
    {
        std::perror("Error getting interface addresses");
        return 0;
    }
    size_t count = 0;
    // Interfaces are taken in the order getifaddrs gives them, and the walk ends once ten are
    // kept.
    for (const ifaddrs* entry = interfaces; entry != nullptr && count < kMaxInterfaceAddresses; entry = entry->ifa_next)
    {
        if ((entry->ifa_flags & IFF_UP) == 0 || entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET)
            continue;
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        if (inet_ntop(AF_INET, &address->sin_addr, slots[count], kInterfaceAddressBytes) == nullptr)
        {
            std::printf("%s: inet_ntop failed!\n", entry->ifa_name);
            continue;
        }
        if (std::strcmp(slots[count], "127.0.0.1") == 0)
        {
            // The text is already in the slot when it is compared, so it is wiped. The count stays
            // put and the next interface reuses the slot; otherwise a loopback entry could remain
            // past the returned count.
            std::memset(slots[count], 0, kInterfaceAddressBytes);
            continue;
        }
        ++count;
    }
    freeifaddrs(interfaces);
    return count;
}

// No outside address is configured to find the routed interface: the interfaces alone answer.
std::string GetLocalIP()
{
    char slots[kMaxInterfaceAddresses][kInterfaceAddressBytes];
    return ListInterfaceAddresses(slots) > 0 ? std::string(slots[0]) : std::string("0.0.0.0");
}
