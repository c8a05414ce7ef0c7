#pragma once

#include <cstddef>
#include <string>

// This machine's own IPv4 addresses, from its interfaces only: nothing is sent and no outside host is asked.

inline constexpr size_t kMaxInterfaceAddresses = 10;
inline constexpr size_t kInterfaceAddressBytes = 16;

// Fills up to 10 slots of 16 bytes (zeroed first) with the dotted text of every interface that is up and has
// an IPv4 address, the loopback address left out; the count.
size_t ListInterfaceAddresses(char (&slots)[kMaxInterfaceAddresses][kInterfaceAddressBytes]);
// The first listed address, or "0.0.0.0" when there is none.
std::string GetLocalIP();
