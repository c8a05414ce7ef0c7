/*
 * Checks the byte format of the messages peers exchange, without any network. Each kind is
 * written, read back and compared field by field, then damaged copies are offered to its reader,
 * which must refuse them. The readers are given a length along with the bytes and accept only a
 * message that fills it exactly.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Shims/NetKit/Internal/PeerMessages.h"
#include "Shims/NetKit/Types.h"

namespace netkit
{
TEST(NetKitPeerMessages, EachMessageReadsBackWhatWasWritten)
{
    std::vector<uint8_t> bytes;
    // The explicit length of 5 keeps the zero byte inside the password; built from the literal
    // alone, the string would end after "pa".
    ASSERT_TRUE(WriteHello({0x0102030405060708ull, 99, std::string("pa\0ss", 5)}, bytes));
    HelloMessage hello;
    ASSERT_TRUE(ReadHello(bytes.data(), bytes.size(), hello));
    EXPECT_EQ(hello.guid, 0x0102030405060708ull);
    EXPECT_EQ(hello.timeMs, 99u);
    EXPECT_EQ(hello.password, std::string("pa\0ss", 5));
    EXPECT_EQ(bytes[1], 0x01); // most significant byte first

    // Emptying the shared buffer leaves each reader exactly one message, since trailing bytes are
    // refused.
    bytes.clear();
    WriteWelcome({kMessageInvalidPassword, 7, 8, 0x0100007Fu, 25000}, bytes);
    WelcomeMessage welcome;
    ASSERT_TRUE(ReadWelcome(bytes.data(), bytes.size(), welcome));
    EXPECT_EQ(welcome.result, kMessageInvalidPassword);
    EXPECT_EQ(welcome.guid, 7u);
    EXPECT_EQ(welcome.timeMs, 8u);
    EXPECT_EQ(welcome.observedAddress, 0x0100007Fu);
    EXPECT_EQ(welcome.observedPort, 25000);

    bytes.clear();
    // This value needs 40 bits, so a field cut to 32 bits would not read back equal.
    WritePong({0xFFFFFFFFFFull, 3}, bytes);
    PongMessage pong;
    ASSERT_TRUE(ReadPong(bytes.data(), bytes.size(), pong));
    EXPECT_EQ(pong.echoedUs, 0xFFFFFFFFFFull);
    EXPECT_EQ(pong.timeMs, 3u);

    uint8_t raw[kRawDatagramBytes];
    WriteRawDatagram({kRawPongKind, 1, 12345}, raw);
    RawDatagram datagram;
    ASSERT_TRUE(ReadRawDatagram(raw, sizeof(raw), datagram));
    EXPECT_EQ(datagram.kind, kRawPongKind);
    EXPECT_EQ(datagram.flag, 1);
    EXPECT_EQ(datagram.timeMs, 12345u);
}

TEST(NetKitPeerMessages, APasswordLongerThanItsLengthFieldIsNotWritten)
{
    std::vector<uint8_t> bytes;
    // One byte over the limit must fail and leave the output empty, while a password of exactly
    // the limit is still written.
    EXPECT_FALSE(WriteHello({1, 2, std::string(kMaxPasswordLength + 1, 'p')}, bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_TRUE(WriteHello({1, 2, std::string(kMaxPasswordLength, 'p')}, bytes));
}

TEST(NetKitPeerMessages, CutPaddedOrMislabelledMessagesAreRefused)
{
    std::vector<uint8_t> hello;
    ASSERT_TRUE(WriteHello({1, 2, "pw"}, hello));
    std::vector<uint8_t> welcome;
    WriteWelcome({0, 1, 2, 3, 4}, welcome);
    std::vector<uint8_t> ping;
    WritePing(5, ping);
    std::vector<uint8_t> pong;
    WritePong({6, 7}, pong);
    uint8_t raw[kRawDatagramBytes];
    WriteRawDatagram({kRawPingKind, 0, 8}, raw);
    const std::vector<uint8_t> rawBytes(raw, raw + sizeof(raw));

    // Builds four bad copies: empty, one byte short, one zero byte too long, and the right size
    // with a changed first byte. The input must not be empty, because its last byte is cut off.
    // The empty copy may hand a reader a null pointer with length 0, so the length has to be
    // checked before any byte is read.
    const auto variants = [](const std::vector<uint8_t>& good)
    {
        std::vector<std::vector<uint8_t>> bad{{}, std::vector<uint8_t>(good.begin(), good.end() - 1), good, good};
        bad[2].push_back(0);
        bad[3][0] ^= 0x40; // another kind's label
        return bad;
    };
    // The size printed on failure tells the copies apart; the mislabelled one has the size of the
    // good message.
    for (const std::vector<uint8_t>& bytes : variants(hello))
    {
        HelloMessage out;
        EXPECT_FALSE(ReadHello(bytes.data(), bytes.size(), out)) << bytes.size();
    }
    for (const std::vector<uint8_t>& bytes : variants(welcome))
    {
        WelcomeMessage out;
        EXPECT_FALSE(ReadWelcome(bytes.data(), bytes.size(), out)) << bytes.size();
    }
    for (const std::vector<uint8_t>& bytes : variants(ping))
    {
        uint64_t out = 0;
        EXPECT_FALSE(ReadPing(bytes.data(), bytes.size(), out)) << bytes.size();
    }
    for (const std::vector<uint8_t>& bytes : variants(pong))
    {
        PongMessage out;
        EXPECT_FALSE(ReadPong(bytes.data(), bytes.size(), out)) << bytes.size();
    }
    for (const std::vector<uint8_t>& bytes : variants(rawBytes))
    {
        RawDatagram out;
        EXPECT_FALSE(ReadRawDatagram(bytes.data(), bytes.size(), out)) << bytes.size();
    }
    // A hello whose password length says more than the message holds.
    std::vector<uint8_t> lying = hello;
    // Byte 18 belongs to the password length, which is 2 for "pw". Claiming 3 while the buffer
    // keeps its size leaves the label and total length plausible, so only comparing the claimed
    // length with the bytes left can refuse it.
    lying[18] = 3;
    HelloMessage out;
    EXPECT_FALSE(ReadHello(lying.data(), lying.size(), out));
}
} // namespace netkit
