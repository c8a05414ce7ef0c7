/*
 * Turns the handshake, ping and raw datagram structs into bytes and back. The writers append to
 * the caller's vector, except the raw one, which fills a fixed array. The readers check pointer,
 * length and leading bytes before they touch the output, so a false return leaves it as it was.
 */
#include "Shims/NetKit/Internal/PeerMessages.h"

#include <cstring>

#include "Shims/NetKit/Internal/ByteOrder.h"

namespace netkit
{
namespace
{
constexpr uint8_t kRawMagic[4] = {0xFF, 'V', 'N', 'K'};
// Adds up to 19, which is also the offset where the password begins.
constexpr size_t kHelloFixedBytes = 1 + 8 + 8 + 2;
constexpr size_t kWelcomeBytes = 1 + 1 + 8 + 8 + 4 + 2;
constexpr size_t kPingBytes = 1 + 8;
constexpr size_t kPongBytes = 1 + 8 + 8;
} // namespace

bool WriteHello(const HelloMessage& hello, std::vector<uint8_t>& out)
{
    // Two bytes would write a size of 65536 as 0, and the reader would then reject the whole
    // message.
    if (hello.password.size() > kMaxPasswordLength)
        return false;
    out.push_back(kPeerHello);
    AppendBigEndian(out, hello.guid, 8);
    AppendBigEndian(out, hello.timeMs, 8);
    AppendBigEndian(out, hello.password.size(), 2);
    out.insert(out.end(), hello.password.begin(), hello.password.end());
    return true;
}

bool ReadHello(const uint8_t* data, size_t length, HelloMessage& out)
{
    if (data == nullptr || length < kHelloFixedBytes || data[0] != kPeerHello)
        return false;
    const size_t passwordLength = ReadBigEndian(data + 17, 2);
    // Equality rejects trailing bytes as well as missing ones: a password of 5 needs exactly 24.
    if (length != kHelloFixedBytes + passwordLength)
        return false;
    out.guid = ReadBigEndian(data + 1, 8);
    out.timeMs = ReadBigEndian(data + 9, 8);
    out.password.assign(reinterpret_cast<const char*>(data + kHelloFixedBytes), passwordLength);
    return true;
}

void WriteWelcome(const WelcomeMessage& welcome, std::vector<uint8_t>& out)
{
    out.push_back(kPeerWelcome);
    out.push_back(welcome.result);
    AppendBigEndian(out, welcome.guid, 8);
    AppendBigEndian(out, welcome.timeMs, 8);
    // The address is copied as it lies in memory and ReadWelcome copies it back the same way; a
    // swap on one side alone would garble it.
    const auto* observed = reinterpret_cast<const uint8_t*>(&welcome.observedAddress);
    out.insert(out.end(), observed, observed + 4);
    AppendBigEndian(out, welcome.observedPort, 2);
}

bool ReadWelcome(const uint8_t* data, size_t length, WelcomeMessage& out)
{
    if (data == nullptr || length != kWelcomeBytes || data[0] != kPeerWelcome)
        return false;
    out.result = data[1];
    out.guid = ReadBigEndian(data + 2, 8);
    out.timeMs = ReadBigEndian(data + 10, 8);
    std::memcpy(&out.observedAddress, data + 18, 4);
    out.observedPort = static_cast<uint16_t>(ReadBigEndian(data + 22, 2));
    return true;
}

void WritePing(uint64_t timeUs, std::vector<uint8_t>& out)
{
    out.push_back(kPeerPing);
    AppendBigEndian(out, timeUs, 8);
}

bool ReadPing(const uint8_t* data, size_t length, uint64_t& timeUs)
{
    if (data == nullptr || length != kPingBytes || data[0] != kPeerPing)
        return false;
    timeUs = ReadBigEndian(data + 1, 8);
    return true;
}

void WritePong(const PongMessage& pong, std::vector<uint8_t>& out)
{
    out.push_back(kPeerPong);
    AppendBigEndian(out, pong.echoedUs, 8);
    AppendBigEndian(out, pong.timeMs, 8);
}

bool ReadPong(const uint8_t* data, size_t length, PongMessage& out)
{
    if (data == nullptr || length != kPongBytes || data[0] != kPeerPong)
        return false;
    out.echoedUs = ReadBigEndian(data + 1, 8);
    out.timeMs = ReadBigEndian(data + 9, 8);
    return true;
}

void WriteRawDatagram(const RawDatagram& datagram, uint8_t (&out)[kRawDatagramBytes])
{
    // Magic at 0 to 3, kind at 4, flag at 5, time at 6 to 13.
    std::memcpy(out, kRawMagic, sizeof(kRawMagic));
    out[4] = datagram.kind;
    out[5] = datagram.flag;
    WriteBigEndian(out + 6, datagram.timeMs, 8);
}

bool ReadRawDatagram(const uint8_t* data, size_t length, RawDatagram& out)
{
    // The length is tested before the magic, so a datagram of fewer than four bytes is not read
    // past its end.
    if (data == nullptr || length != kRawDatagramBytes || std::memcmp(data, kRawMagic, sizeof(kRawMagic)) != 0)
        return false;
    out.kind = data[4];
    out.flag = data[5];
    out.timeMs = ReadBigEndian(data + 6, 8);
    return true;
}
} // namespace netkit
