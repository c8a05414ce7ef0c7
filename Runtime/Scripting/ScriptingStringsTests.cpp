/*
 * Checks conversion between managed UTF-16 and engine UTF-8 in both directions, directly and
 * through ICallString. The cases cover null, lengths around the switch from stack to heap buffer,
 * embedded NULs, lone surrogates and malformed input.
 */
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Scripting/ScriptingStrings.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace
{
class ScriptingStrings : public testing::Test
{
protected:
    void SetUp() override { scriptrt::Initialize(); }
};

std::string Repeat(const std::string& text, int count)
{
    std::string result;
    for (int i = 0; i < count; ++i)
        result += text;
    return result;
}

TEST_F(ScriptingStrings, NullGivesTheEmptyString)
{
    EXPECT_EQ(ScriptingStringToUTF8(nullptr), "");
    EXPECT_EQ(ICallString().ToUTF8(), "");
    EXPECT_TRUE(ICallString().IsNull());
    EXPECT_EQ(ICallString().Length(), 0);
    EXPECT_EQ(ICallString().GetChars(), nullptr);
    EXPECT_EQ(CreateScriptingStringFromCString(nullptr), nullptr);
}

// Round trips on both sides of the stack buffer's 499 units, with characters of every UTF-8 width
// (a pair of surrogates counts two units).
TEST_F(ScriptingStrings, RoundTripAcrossTheStackBufferBoundary)
{
    struct Case
    {
        std::string unit; // one repetition
        int unitsEach;
    };
    const Case cases[] = {{"a", 1}, {"é", 1}, {"€", 1}, {"🎲", 2}};
    for (const Case& test : cases)
    {
        for (int units : {1, 498, 499, 500, 501, 2000})
        {
            const int count = units / test.unitsEach;
            // Pads with one ASCII "x" when the length does not divide evenly: 499 units of a
            // two-unit character give 249 repetitions plus "x", 249 * 2 + 1 = 499.
            const std::string text = Repeat(test.unit, count) + (units % test.unitsEach != 0 ? "x" : "");
            ScriptingString* string = ScriptingStringNewLen(text.data(), text.size());
            ASSERT_NE(string, nullptr);
            EXPECT_EQ(string->Length(), count * test.unitsEach + (units % test.unitsEach != 0 ? 1 : 0));
            EXPECT_EQ(ScriptingStringToUTF8(string), text.c_str()) << test.unit << " x " << count;
            EXPECT_EQ(ICallString(string).ToUTF8(), text.c_str());
        }
    }
}

TEST_F(ScriptingStrings, EmbeddedNulAndLoneSurrogatesSurvive)
{
    const char16_t units[] = {u'a', 0, u'b', 0xD800, u'c'};
    ScriptingString* string = scriptrt::StringNewUTF16(units, 5);
    const EngineString text = ScriptingStringToUTF8(string);
    // One byte each for a, NUL, b and c, and three for the lone surrogate, which is encoded as it
    // stands: 4 + 3 = 7.
    EXPECT_EQ(text.size(), 7u);
    // The literal is split because "c" is a hex digit and would otherwise join the escape before
    // it; the length 7 is needed because of the NUL inside.
    EXPECT_EQ(std::string(text.data(), text.size()), std::string("a\0b\xED\xA0\x80"
                                                                 "c",
                                                                 7));
    ICallString argument(string);
    EXPECT_EQ(argument.Length(), 5);
    // Index 2 lies behind the NUL, so the units are reachable past it.
    EXPECT_EQ(argument.GetChars()[2], u'b');
}

TEST_F(ScriptingStrings, MalformedBytesBecomeReplacementCharacters)
{
    // 0xFF can't occur in valid UTF-8. It alone is replaced, and the letters on both sides stay.
    ScriptingString* string = ScriptingStringNewLen("a\xFF"
                                                    "b",
                                                    3);
    EXPECT_EQ(ScriptingStringToUTF8(string), "a\xEF\xBF\xBD"
                                             "b");
}
} // namespace
