#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The messages two peers of the kit exchange among themselves on ENet's internal channel, and the raw
// datagrams of unconnected pings. Integers most significant byte first.
//   hello   [1][guid 8][time ms 8][password length 2][password]
//   welcome [2][result 1][guid 8][time ms 8][observed address 4, as held][observed port 2]
//   ping    [3][time us 8]
//   pong    [4][echoed time us 8][responder's time ms 8]
//   raw     [0xFF 'V' 'N' 'K'][kind 1][flag 1][time ms 8]
// Each reader takes exactly its message's bytes and nothing else.
namespace netkit
{
enum PeerMessageKind : uint8_t
{
    kPeerHello = 1,
    kPeerWelcome = 2,
    kPeerPing = 3,
    kPeerPong = 4,
};

inline constexpr size_t kMaxPasswordLength = 0xFFFF;

struct HelloMessage
{
    uint64_t guid = 0;
    uint64_t timeMs = 0;
    std::string password;
};

struct WelcomeMessage
{
    uint8_t result = 0; // 0 accepted, else the refusal's message identifier
    uint64_t guid = 0;
    uint64_t timeMs = 0;
    uint32_t observedAddress = 0;
    uint16_t observedPort = 0;
};

struct PongMessage
{
    uint64_t echoedUs = 0;
    uint64_t timeMs = 0;
};

// ENet's own datagrams never start with 0xFF without compression, which the kit never turns on.
inline constexpr uint8_t kRawPingKind = 'p';
inline constexpr uint8_t kRawPongKind = 'o';
inline constexpr size_t kRawDatagramBytes = 14;

struct RawDatagram
{
    uint8_t kind = 0;
    uint8_t flag = 0;
    uint64_t timeMs = 0;
};

// False (nothing written) for a password longer than its 16-bit length can say.
bool WriteHello(const HelloMessage& hello, std::vector<uint8_t>& out);
bool ReadHello(const uint8_t* data, size_t length, HelloMessage& out);
void WriteWelcome(const WelcomeMessage& welcome, std::vector<uint8_t>& out);
bool ReadWelcome(const uint8_t* data, size_t length, WelcomeMessage& out);
void WritePing(uint64_t timeUs, std::vector<uint8_t>& out);
bool ReadPing(const uint8_t* data, size_t length, uint64_t& timeUs);
void WritePong(const PongMessage& pong, std::vector<uint8_t>& out);
bool ReadPong(const uint8_t* data, size_t length, PongMessage& out);
void WriteRawDatagram(const RawDatagram& datagram, uint8_t (&out)[kRawDatagramBytes]);
// False for anything but a raw datagram of the kit (ENet's own datagrams among them).
bool ReadRawDatagram(const uint8_t* data, size_t length, RawDatagram& out);
} // namespace netkit
