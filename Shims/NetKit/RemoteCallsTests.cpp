#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Shims/NetKit/Address.h"
#include "Shims/NetKit/Internal/ByteOrder.h"
#include "Shims/NetKit/RemoteCalls.h"

namespace netkit
{
TEST(NetKitRemoteCalls, EncodedCallsDecodeToTheirNameBitsAndTimeStamp)
{
    const uint8_t arguments[3] = {1, 2, 0xE0};
    for (const bool stamped : {false, true})
    {
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(EncodeRemoteCall("Fire", arguments, 19, stamped, 0x0102030405060708ull, bytes));
        DecodedRemoteCall call;
        ASSERT_EQ(DecodeRemoteCall(bytes.data(), bytes.size(), call), nullptr);
        EXPECT_EQ(call.name, "Fire");
        EXPECT_EQ(call.numberOfBits, 19u);
        EXPECT_EQ(std::vector<uint8_t>(call.input, call.input + 3), std::vector<uint8_t>(arguments, arguments + 3));
        EXPECT_EQ(call.hasTimestamp, stamped);
        EXPECT_EQ(call.timestamp, stamped ? 0x0102030405060708ull : 0u);
        if (stamped)
        {
            EXPECT_EQ(bytes[1], 0x01); // most significant byte first
        }
    }
    std::vector<uint8_t> empty;
    ASSERT_TRUE(EncodeRemoteCall("None", nullptr, 0, false, 0, empty));
    DecodedRemoteCall call;
    EXPECT_EQ(DecodeRemoteCall(empty.data(), empty.size(), call), nullptr);
    EXPECT_EQ(call.numberOfBits, 0u);
}

TEST(NetKitRemoteCalls, NamesMustBeOneTo255Bytes)
{
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(EncodeRemoteCall("", nullptr, 0, false, 0, bytes));
    EXPECT_FALSE(EncodeRemoteCall(nullptr, nullptr, 0, false, 0, bytes));
    EXPECT_FALSE(EncodeRemoteCall(std::string(256, 'n').c_str(), nullptr, 0, false, 0, bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_TRUE(EncodeRemoteCall(std::string(255, 'n').c_str(), nullptr, 0, false, 0, bytes));
}

TEST(NetKitRemoteCalls, DamagedPacketsAreRefusedWithAReason)
{
    std::vector<uint8_t> good;
    const uint8_t arguments[2] = {7, 9};
    ASSERT_TRUE(EncodeRemoteCall("Call", arguments, 16, true, 5, good));
    std::vector<uint8_t> hugeBits = good;
    WriteBigEndian(hugeBits.data() + 9 + 2 + 4, 0xFFFFFFFFu, 4);
    std::vector<uint8_t> noName{kMessageRemoteCall, 0, 0, 0, 0, 0};
    std::vector<uint8_t> notACall{kFirstUserMessage, 1, 2};
    // A name is text: a zero byte inside could never be registered nor sent again.
    std::vector<uint8_t> zeroInName{kMessageRemoteCall, 3, 'a', 0, 'b', 0, 0, 0, 0};
    const std::vector<std::vector<uint8_t>> damaged = {
        {},
        {kMessageTimestamp},
        std::vector<uint8_t>(good.begin(), good.begin() + 9),
        std::vector<uint8_t>(good.begin(), good.begin() + 10),
        std::vector<uint8_t>(good.begin(), good.end() - 1),
        [&]
        {
            auto longer = good;
            longer.push_back(0);
            return longer;
        }(),
        hugeBits,
        noName,
        notACall,
        zeroInName,
    };
    for (const std::vector<uint8_t>& bytes : damaged)
    {
        DecodedRemoteCall call;
        EXPECT_NE(DecodeRemoteCall(bytes.data(), bytes.size(), call), nullptr) << bytes.size();
    }
}

TEST(NetKitRemoteCalls, TheRegistryCallsByNameAndReportsUnknownNames)
{
    static int calls;
    calls = 0;
    RemoteCallRegistry registry;
    registry.Register("Known", [](const RemoteCallParameters*) { ++calls; });
    std::vector<uint8_t> known;
    std::vector<uint8_t> unknown;
    ASSERT_TRUE(EncodeRemoteCall("Known", nullptr, 0, false, 0, known));
    ASSERT_TRUE(EncodeRemoteCall("Unknown", nullptr, 0, false, 0, unknown));
    EXPECT_EQ(registry.Dispatch(known.data(), known.size(), kUnassignedSystemAddress, nullptr), nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_STREQ(registry.Dispatch(unknown.data(), unknown.size(), kUnassignedSystemAddress, nullptr),
                 "Remote call 'Unknown' is not registered");
    registry.Unregister("Known");
    EXPECT_NE(registry.Dispatch(known.data(), known.size(), kUnassignedSystemAddress, nullptr), nullptr);
    EXPECT_EQ(calls, 1);
}

TEST(NetKitAddress, AddressesPrintParseAndResolve)
{
    SystemAddress parsed;
    ASSERT_TRUE(ParseNumericAddress("10.1.2.3|8080", parsed));
    EXPECT_EQ(parsed.port, 8080);
    EXPECT_EQ(parsed.ToString(), "10.1.2.3|8080");
    EXPECT_EQ(parsed.ToString(false), "10.1.2.3");
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&parsed.binaryAddress);
    EXPECT_EQ(bytes[0], 10); // network byte order
    for (const char* bad : {"", "10.1.2", "10.1.2.3|", "10.1.2.3|70000", "10.1.2.3|8x", "host"})
        EXPECT_FALSE(ParseNumericAddress(bad, parsed)) << bad;

    SystemAddress local;
    ASSERT_TRUE(ResolveAddress("localhost", 99, local));
    EXPECT_EQ(local.ToString(), "127.0.0.1|99");
    EXPECT_FALSE(ResolveAddress("", 1, local));
    EXPECT_EQ(kUnassignedSystemAddress.ToString(), "UNASSIGNED_SYSTEM_ADDRESS");
    EXPECT_TRUE(kUnassignedSystemAddress.IsUnassigned());

    SystemAddress otherIndex = local;
    otherIndex.systemIndex = 3;
    EXPECT_EQ(otherIndex, local);
    PeerGuid guid;
    guid.value = 1234567890123ull;
    EXPECT_EQ(guid.ToString(), "1234567890123");
    EXPECT_EQ(kUnassignedPeerGuid.ToString(), "UNASSIGNED_PEER_GUID");
}
} // namespace netkit
