#pragma once

#include <cstdint>

// The engine's own message identifiers, after the kit's (Shims/NetKit/Types.h).
enum NetworkMessage : uint8_t
{
    kMessageStateUpdate = 127,
    kMessageInitialState = 128,
    kMessageServerWelcome = 129,
    kMessagePurgeRequest = 130,
    kMessageClientInitialization = 131,
    kMessageProxyClientInitialization = 132,
    kMessageProxyStateMarker = 133,
    kMessageProxyForward = 134,
    kMessageProxyRelayed = 135,
    kMessageProxyRelayRequest = 136,
};

// The version a client or server tells the relay proxy.
inline constexpr int32_t kProxyProtocolVersion = 1;

// The version a client and a server exchange on joining.
inline constexpr int32_t kNetworkProtocolVersion = 1;
