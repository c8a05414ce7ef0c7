#pragma once

#include <cstdint>

#include "Shims/NetKit/Types.h"

namespace netkit
{
// Numeric text ("127.0.0.1"), "localhost", or a host name through the system's resolver, with the port
// given. False when the text names no IPv4 host.
bool ResolveAddress(const char* host, uint16_t port, SystemAddress& out);

// Numeric text only ("a.b.c.d" or "a.b.c.d|port"); never asks a resolver.
bool ParseNumericAddress(const char* text, SystemAddress& out);
} // namespace netkit
