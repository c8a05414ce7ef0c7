// The tools' writer of stored event listeners: its JSON is read back by a plain parser member by member,
// texts that need escaping included, and a float argument JSON cannot hold is refused instead of
// leaving a key without its value.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include <rapidjson/document.h>

#include "Tools/Serialize/ListenerWriter.h"

namespace storedlistenerwritertests
{
// Two records go through one call, so the test also pins that the calls array keeps their order:
// the filled record is read at index 0, the bare one at index 1.
TEST(StoredListenerWriterTest, EveryMemberReadsBackFromTheJson)
{
    StoredListenerRecord record;
    // Holds both a quote and a backslash; written raw, the quote would end the JSON string early.
    record.targetObject = "Panel \"A\"\\";
    record.targetComponent = "Game.Button";
    record.methodName = "OnPress";
    record.mode = StoredListenerMode::Float;
    record.callState = StoredListenerCallState::EditorAndRuntime;
    record.intArgument = -7;
    record.floatArgument = std::numeric_limits<float>::max();
    record.stringArgument = "line\nbreak";
    record.boolArgument = true;
    // Sets no target, which must come back as a null "target" rather than an object with empty
    // texts.
    StoredListenerRecord bare;
    bare.methodName = "Quit";
    // The smallest positive float: output with a fixed number of decimals would round it to 0.
    bare.floatArgument = std::numeric_limits<float>::denorm_min();

    rapidjson::Document document;
    document.Parse(WriteStoredListeners({record, bare}).c_str());
    // Fatal, because the lookups below need a parsed document; the size check likewise guards
    // calls[0] and calls[1].
    ASSERT_FALSE(document.HasParseError());
    const rapidjson::Value& calls = document["listenerGroup"]["calls"];
    ASSERT_EQ(2u, calls.Size());
    const rapidjson::Value& first = calls[0];
    EXPECT_STREQ("Panel \"A\"\\", first["target"]["gameObject"].GetString());
    EXPECT_STREQ("Game.Button", first["target"]["component"].GetString());
    EXPECT_STREQ("OnPress", first["methodName"].GetString());
    // The enums are stored as numbers, so renumbering them breaks this: Float is 4 and
    // EditorAndRuntime is 1.
    EXPECT_EQ(4, first["mode"].GetInt());
    EXPECT_EQ(1, first["callState"].GetInt());
    const rapidjson::Value& arguments = first["arguments"];
    EXPECT_TRUE(arguments["objectArgument"].IsNull());
    EXPECT_EQ(-7, arguments["intArgument"].GetInt());
    // The parser yields a double; narrowing it must give back the identical float, hence exact
    // equality without a tolerance.
    EXPECT_EQ(std::numeric_limits<float>::max(), static_cast<float>(arguments["floatArgument"].GetDouble()));
    EXPECT_STREQ("line\nbreak", arguments["stringArgument"].GetString());
    EXPECT_TRUE(arguments["boolArgument"].GetBool());
    EXPECT_TRUE(calls[1]["target"].IsNull());
    EXPECT_EQ(std::numeric_limits<float>::denorm_min(),
              static_cast<float>(calls[1]["arguments"]["floatArgument"].GetDouble()));
}

TEST(StoredListenerWriterTest, AFloatArgumentThatIsNotFiniteIsRefused)
{
    for (const float value : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity()})
    {
        StoredListenerRecord record;
        record.methodName = "SetVolume";
        record.mode = StoredListenerMode::Float;
        record.floatArgument = value;
        try
        {
            WriteStoredListeners({record});
            // Reached only when nothing was thrown; the failure is recorded without leaving the
            // loop, so the remaining values are still tried.
            ADD_FAILURE() << value << " was written";
        }
        catch (const std::invalid_argument& error)
        {
            // The message must name the method in quotes, so that the offending listener can be
            // found.
            EXPECT_NE(std::string::npos, std::string(error.what()).find("\"SetVolume\"")) << error.what();
        }
    }
}
} // namespace storedlistenerwritertests
