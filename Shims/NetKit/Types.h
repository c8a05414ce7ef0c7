#pragma once

#include <cstdint>
#include <string>

// Values the network kit's callers hold: addresses, peer identifiers, packets and the kit's numbering of
// message identifiers, priorities and reliabilities (the engine's network layer depends on these numbers).
namespace netkit
{
// An IPv4 address in network byte order, a port and the kit's connection slot index. Unassigned has every
// bit set; two addresses are equal when address and port are (the index is only a hint).
struct SystemAddress
{
    uint32_t binaryAddress = 0xFFFFFFFFu;
    uint16_t port = 0xFFFF;
    uint16_t systemIndex = 0xFFFF;

    bool IsUnassigned() const { return binaryAddress == 0xFFFFFFFFu && port == 0xFFFF; }
    bool operator==(const SystemAddress& other) const
    {
        return binaryAddress == other.binaryAddress && port == other.port;
    }
    bool operator!=(const SystemAddress& other) const { return !(*this == other); }

    // "a.b.c.d" or "a.b.c.d|port" (the kit's separator); unassigned gives "UNASSIGNED_SYSTEM_ADDRESS".
    std::string ToString(bool withPort = true) const;
};

inline constexpr SystemAddress kUnassignedSystemAddress{};

// A peer's 64-bit identifier, chosen at random when the peer starts, with the connection slot index.
struct PeerGuid
{
    uint64_t value = 0xFFFFFFFFFFFFFFFFull;
    uint16_t systemIndex = 0xFFFF;

    bool IsUnassigned() const { return value == 0xFFFFFFFFFFFFFFFFull; }
    bool operator==(const PeerGuid& other) const { return value == other.value; }
    bool operator!=(const PeerGuid& other) const { return value != other.value; }

    // Decimal digits of the 64-bit value; unassigned gives "UNASSIGNED_PEER_GUID".
    std::string ToString() const;
};

inline constexpr PeerGuid kUnassignedPeerGuid{};

// Message identifiers: the first byte of a packet. The connection events are the kit's; the engine's own
// messages start at kFirstUserMessage.
enum MessageId : uint8_t
{
    kMessageInternal = 1,
    kMessageRemoteCall = 11,
    kMessageConnectionAccepted = 14,
    kMessageConnectionAttemptFailed = 15,
    kMessageAlreadyConnected = 16,
    kMessageNewIncomingConnection = 17,
    kMessageNoFreeIncomingConnections = 18,
    kMessageDisconnectionNotification = 19,
    kMessageConnectionLost = 20,
    kMessagePublicKeyMismatch = 21,
    kMessageBanned = 22,
    kMessageInvalidPassword = 23,
    kMessageTamperedPacket = 26,
    kMessageTimestamp = 27,
    kMessagePong = 28,
    kMessageNatTargetNotConnected = 69,
    kMessageNatTargetUnresponsive = 71,
    kMessageNatPunchthroughFailed = 73,
    kMessageNatPunchthroughSucceeded = 74,
    kMessageDatabaseQueryRequest = 75,
    kMessageDatabaseUpdateRow = 76,
    kMessageDatabaseRemoveRow = 77,
    kMessageDatabaseQueryReply = 78,
    kMessageDatabaseUnknownTable = 79,
    kMessageDatabaseIncorrectPassword = 80,
    kFirstUserMessage = 127,
};

// Bytes of a time-stamp prefix: the marker and a 64-bit millisecond time, most significant byte first.
inline constexpr uint32_t kTimestampPrefixBytes = 9;

enum Priority : int
{
    kPriorityImmediate = 0,
    kPriorityHigh = 1,
    kPriorityMedium = 2,
    kPriorityLow = 3,
};

enum Reliability : int
{
    kUnreliable = 0,
    kUnreliableSequenced = 1,
    kReliable = 2,
    kReliableOrdered = 3,
    kReliableSequenced = 4,
};

// Ordering channels per reliability stream: sequenced and ordered messages order only within their channel.
inline constexpr uint8_t kOrderingChannels = 32;

// A received message. `data` holds `length` bytes; a time-stamped packet's time has been turned into this
// peer's clock.
struct Packet
{
    SystemAddress systemAddress;
    PeerGuid guid;
    uint32_t length = 0;
    uint32_t bitSize = 0;
    uint8_t* data = nullptr;
};

// Milliseconds of the machine's monotonic clock: the time base of time stamps and pings.
uint64_t GetTimeMs();
// Microseconds of the same clock.
uint64_t GetTimeUs();
} // namespace netkit
