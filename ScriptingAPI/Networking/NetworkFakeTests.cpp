// The legacy networking records and the bit stream over fake natives: what is asked of the natives,
// what is not, and what crosses by address.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptingAPI/Networking/BitStream.h"
#include "ScriptingAPI/Networking/NetworkRecords.h"
#include "ScriptingAPI/ScriptingApiFakeEngine.h"

namespace networkfaketests
{
using scriptingapifakes::s_FakeEngine;
using scriptrt::String;
using VantoEngine::BitStream;
using VantoEngine::NetworkMessageInfo;
using VantoEngine::NetworkPlayer;
using VantoEngine::NetworkView;
using VantoEngine::NetworkViewID;
using VantoEngine::Quaternion;
using VantoEngine::Vector3;

// Shared state between the fakes and the tests: the fakes record what they were asked and answer
// with what the test has set. Values left alone keep these defaults.
struct NetworkFakes
{
    std::vector<std::string> calls;
    int32_t ownIndex = 0;
    // Three different numbers, so that an identifier a test builds itself, such as 1, 1, 1, does
    // not match it by accident.
    NetworkViewID unassigned{7, 8, 9};
    int32_t streamInteger = 0; // what the integer natives leave in the variable
    // Starts at a number that no test passes in, so a native that was never called can't look like
    // one that received the expected value.
    int32_t seenInteger = -99; // what they were handed
    float seenMaxDelta = 0.0f;
    NetworkView* found = nullptr;
    NetworkView* nullView = nullptr;
};
// Global because the fakes are registered as plain function addresses and can't capture a fixture.
NetworkFakes s_Network;

// Appends in call order and keeps repeats, which lets tests check both how often a native was
// asked and that it was not asked at all.
void Note(const char* name)
{
    s_Network.calls.emplace_back(name);
}

String* FakeLocalIP()
{
    Note("GetLocalIP");
    return scriptrt::StringNew("10.0.0.1");
}
// Answers with a different address from FakeLocalIP, so the result alone shows which query was
// used. The two port fakes differ in the same way.
String* FakeIPAddress(int32_t)
{
    Note("GetIPAddress");
    return scriptrt::StringNew("10.0.0.2");
}
int32_t FakeLocalPort()
{
    Note("GetLocalPort");
    return 25000;
}
int32_t FakePort(int32_t)
{
    Note("GetPort");
    return 25001;
}
// Reads the index on each call, so a test can change which player is the local one partway
// through.
int32_t FakePlayerIndex()
{
    Note("GetPlayerIndex");
    return s_Network.ownIndex;
}
void FakeUnassigned(NetworkViewID* value)
{
    Note("get_unassigned");
    *value = s_Network.unassigned;
}
// Compares all three parts, as the code under test leaves the comparison of identifiers to this
// native.
bool FakeCompare(const NetworkViewID* lhs, const NetworkViewID* rhs)
{
    Note("Compare");
    return lhs->a == rhs->a && lhs->b == rhs->b && lhs->c == rhs->c;
}
NetworkView* FakeFind(const NetworkViewID*)
{
    Note("Find");
    return s_Network.found;
}
NetworkView* FakeNullNetworkView(NetworkMessageInfo*)
{
    Note("NullNetworkView");
    return s_Network.nullView;
}
// Records the incoming value before overwriting it; the other order would lose what the caller
// sent. It thus acts as a write and a read in one call.
void FakeSerializeInteger(BitStream*, int32_t* value)
{
    s_Network.seenInteger = *value;
    *value = s_Network.streamInteger;
}
// Only the tolerance is recorded. The variable itself is left untouched, as in the quaternion and
// vector fakes.
void FakeSerializeFloat(BitStream*, float*, float maxDelta)
{
    s_Network.seenMaxDelta = maxDelta;
}
void FakeSerializeQuaternion(BitStream*, Quaternion*, float maxDelta)
{
    s_Network.seenMaxDelta = maxDelta;
}
void FakeSerializeVector(BitStream*, Vector3*, float maxDelta)
{
    s_Network.seenMaxDelta = maxDelta;
}

// Adds the networking natives on top of the base fixture's fake engine and gives each test fresh
// recording state.
class NetworkFakeTest : public scriptingapifakes::ScriptingApiFakeTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up before any networking native is added.
        ScriptingApiFakeTest::SetUp();
        // Internal calls are registered as untyped addresses, so the compiler does not check a
        // fake's signature; it must match the binding's by hand.
        const auto add = [](const char* name, auto function)
        { scriptrt::AddInternalCall(name, reinterpret_cast<void*>(function)); };
        // The names leave out the parameter lists that the bindings spell out.
        add("VantoEngine.NetworkPlayer::Internal_GetLocalIP", &FakeLocalIP);
        add("VantoEngine.NetworkPlayer::Internal_GetIPAddress", &FakeIPAddress);
        add("VantoEngine.NetworkPlayer::Internal_GetLocalPort", &FakeLocalPort);
        add("VantoEngine.NetworkPlayer::Internal_GetPort", &FakePort);
        add("VantoEngine.NetworkPlayer::Internal_GetPlayerIndex", &FakePlayerIndex);
        add("VantoEngine.NetworkViewID::INTERNAL_get_unassigned", &FakeUnassigned);
        add("VantoEngine.NetworkViewID::INTERNAL_CALL_Internal_Compare", &FakeCompare);
        add("VantoEngine.NetworkView::INTERNAL_CALL_Find", &FakeFind);
        add("VantoEngine.NetworkMessageInfo::NullNetworkView", &FakeNullNetworkView);
        // Flags and integers share one fake, since both natives take an int32_t address.
        add("VantoEngine.BitStream::Serializeb", &FakeSerializeInteger);
        add("VantoEngine.BitStream::Serializei", &FakeSerializeInteger);
        add("VantoEngine.BitStream::Serializef", &FakeSerializeFloat);
        add("VantoEngine.BitStream::INTERNAL_CALL_Serializeq", &FakeSerializeQuaternion);
        add("VantoEngine.BitStream::INTERNAL_CALL_Serializev", &FakeSerializeVector);
        s_Network = NetworkFakes{};
    }
    void TearDown() override
    {
        // Cleared before the base fixture goes down, so no object pointer or call record is
        // carried into another test.
        s_Network = NetworkFakes{};
        ScriptingApiFakeTest::TearDown();
    }

    static size_t Count(const char* name)
    {
        size_t count = 0;
        for (const std::string& call : s_Network.calls)
            count += call == name ? 1 : 0;
        return count;
    }
    // Counts only entries whose log type is 0, which is how these tests recognise errors.
    static size_t ErrorLogs()
    {
        size_t count = 0;
        for (const scriptingapifakes::FakeLogEntry& entry : s_FakeEngine.logs)
            count += entry.logType == 0 ? 1 : 0;
        return count;
    }
};

// Index 3 must hash to 3 itself, and the unassigned player prints as -1.
TEST_F(NetworkFakeTest, PlayersCompareAndHashByIndexAndEqualOnlyABoxedPlayer)
{
    const NetworkPlayer a{3};
    const NetworkPlayer b{3};
    const NetworkPlayer c{4};
    EXPECT_TRUE(NetworkPlayer::op_Equality(a, b));
    EXPECT_FALSE(NetworkPlayer::op_Inequality(a, b));
    EXPECT_TRUE(NetworkPlayer::op_Inequality(a, c));
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
    EXPECT_EQ(3, a.GetHashCode());
    EXPECT_TRUE(a.Equals(scriptrt::ValueBox(NetworkPlayer::StaticClass(), &b)));
    EXPECT_FALSE(a.Equals(scriptrt::ValueBox(NetworkPlayer::StaticClass(), &c)));
    // Holds the same number as the player's index but boxed as another type, so equality must
    // check the class as well as the contents.
    const int32_t sameInteger = 3;
    EXPECT_FALSE(a.Equals(scriptrt::ValueBox(scriptrt::ClassFor<int32_t>(), &sameInteger)));
    EXPECT_FALSE(a.Equals(nullptr));
    EXPECT_EQ("-1", scriptrt::StringToUTF8(NetworkPlayer::get_unassigned().ToString()));
    // Comparing, hashing and printing a player must work without any native being called.
    EXPECT_TRUE(s_Network.calls.empty());
}

// Making a player from an address yields index 0 and exactly one error entry.
TEST_F(NetworkFakeTest, APlayerMadeFromAnAddressLogsAnErrorAndIsPlayerZero)
{
    const NetworkPlayer made = NetworkPlayer::Make(scriptrt::StringNew("127.0.0.1"), 25000);
    EXPECT_EQ(0, made.index);
    EXPECT_EQ(1u, ErrorLogs());
}

// Each address or port read asks for the own index again instead of caching it: two reads give a
// count of 2, and two more after the change bring it to 4.
TEST_F(NetworkFakeTest, ThisPeersOwnPlayerIsAnsweredByTheLocalQueriesAskingTheOwnIndexEachRead)
{
    s_Network.ownIndex = 2;
    const NetworkPlayer own{2};
    EXPECT_EQ("10.0.0.1", scriptrt::StringToUTF8(own.get_ipAddress()));
    EXPECT_EQ(25000, own.get_port());
    EXPECT_EQ(0u, Count("GetIPAddress"));
    EXPECT_EQ(0u, Count("GetPort"));
    EXPECT_EQ(2u, Count("GetPlayerIndex"));

    // The same player value now takes the remote queries, so GetLocalIP stays at one call.
    s_Network.ownIndex = 5; // the connection changed: player 2 is someone else now
    EXPECT_EQ("10.0.0.2", scriptrt::StringToUTF8(own.get_ipAddress()));
    EXPECT_EQ(25001, own.get_port());
    EXPECT_EQ(1u, Count("GetLocalIP"));
    EXPECT_EQ(4u, Count("GetPlayerIndex"));
}

TEST_F(NetworkFakeTest, ViewIdentifiersHashWithoutANativeAndCompareThroughIt)
{
    const NetworkViewID a{1, 2, 4};
    const NetworkViewID b{1, 2, 4};
    // Each part has its own bit, giving 7, so a hash that skipped a part would show.
    EXPECT_EQ(1 ^ 2 ^ 4, a.GetHashCode());
    EXPECT_TRUE(s_Network.calls.empty());

    EXPECT_TRUE(NetworkViewID::op_Equality(a, b));
    EXPECT_FALSE(NetworkViewID::op_Inequality(a, b));
    EXPECT_TRUE(a.Equals(scriptrt::ValueBox(NetworkViewID::StaticClass(), &b)));
    // Equality, inequality and Equals on a boxed identifier ask the native once each, which makes
    // three.
    EXPECT_EQ(3u, Count("Compare"));
    // Not a boxed identifier: false without asking.
    const NetworkPlayer player{1};
    EXPECT_FALSE(a.Equals(scriptrt::ValueBox(NetworkPlayer::StaticClass(), &player)));
    EXPECT_EQ(3u, Count("Compare"));
}

// With the view identifier unassigned, every read logs one error and asks for the null view;
// nothing is remembered from the first read.
TEST_F(NetworkFakeTest, AMessageWithoutAViewLogsOnEveryReadAndAnswersTheNullView)
{
    NetworkMessageInfo info{};
    // Matches what the fake get_unassigned reports, which is what sends the read down the
    // null-view path.
    info.m_ViewID = s_Network.unassigned;
    for (size_t read = 1; read <= 2; ++read)
    {
        EXPECT_EQ(nullptr, info.get_networkView());
        EXPECT_EQ(read, ErrorLogs());
        EXPECT_EQ(read, Count("NullNetworkView"));
    }
    EXPECT_EQ(0u, Count("Find"));

    info.m_ViewID = NetworkViewID{1, 1, 1};
    // The result is ignored because only the choice of native matters here: Find is asked once and
    // no further error is logged.
    info.get_networkView();
    EXPECT_EQ(1u, Count("Find"));
    EXPECT_EQ(2u, ErrorLogs());
}

// Covers the default and explicit tolerances first, then the two types that are carried as
// integers.
TEST_F(NetworkFakeTest, StreamDefaultsToleranceAndCarriesFlagsAndPlayersThroughAnInteger)
{
    auto* stream = static_cast<BitStream*>(scriptrt::ObjectNew(BitStream::StaticClass()));
    float value = 1.0f;
    stream->Serialize(&value);
    EXPECT_EQ(9.99999975e-06f, s_Network.seenMaxDelta);
    // An explicit tolerance replaces the recorded default, so the next default check can't pass on
    // a stale value.
    stream->Serialize(&value, 0.5f);
    EXPECT_EQ(0.5f, s_Network.seenMaxDelta);
    Quaternion rotation{};
    stream->Serialize(&rotation);
    EXPECT_EQ(9.99999975e-06f, s_Network.seenMaxDelta);
    Vector3 position{};
    stream->Serialize(&position, 2.0f);
    EXPECT_EQ(2.0f, s_Network.seenMaxDelta);
    stream->Serialize(&position);
    EXPECT_EQ(9.99999975e-06f, s_Network.seenMaxDelta);

    bool flag = true;
    // The fake always writes this back, so 1 stands for a stream that leaves a true flag
    // unchanged.
    s_Network.streamInteger = 1;
    stream->Serialize(&flag);
    EXPECT_EQ(1, s_Network.seenInteger);
    EXPECT_TRUE(flag);
    s_Network.streamInteger = 0; // a read of false
    stream->Serialize(&flag);
    EXPECT_FALSE(flag);
    s_Network.streamInteger = 7; // any non-zero integer reads as true
    stream->Serialize(&flag);
    // The flag was false from the step before, so 0 was passed in; the 7 left by the native then
    // turns it true.
    EXPECT_EQ(0, s_Network.seenInteger);
    EXPECT_TRUE(flag);

    NetworkPlayer player{4};
    s_Network.streamInteger = 9;
    stream->Serialize(&player);
    // The index passed in is the player's old one, 4, and the 9 left behind must end up in the
    // player.
    EXPECT_EQ(4, s_Network.seenInteger);
    EXPECT_EQ(9, player.index);
}
} // namespace networkfaketests
