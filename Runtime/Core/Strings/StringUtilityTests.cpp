#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string_view>

#include "Runtime/Core/Strings/StringUtility.h"

namespace
{
int Sign(int value)
{
    return (value > 0) - (value < 0);
}

EngineStringVector Pieces(std::initializer_list<const char*> pieces)
{
    EngineStringVector result;
    for (const char* piece : pieces)
        result.emplace_back(piece);
    return result;
}
} // namespace

TEST(StringUtility, Comparisons)
{
    struct Case
    {
        const char* a;
        const char* b;
        int strCmp;
        int strICmp;
    };
    const Case cases[] = {
        {"abc", "abc", 0, 0},
        {"ABC", "abc", 'A' - 'a', 0},
        // '[' (91) lies between 'Z' and 'a' and is not folded.
        {"[", "a", '[' - 'a', '[' - 'a'},
        {"[", "A", '[' - 'A', '[' - 'a'},
        {"ab", "abc", -'c', -'c'},
        {"abc", "ab", 'c', 'c'},
        {"\xff", "a", 0xff - 'a', 0xff - 'a'},
        {"", "", 0, 0},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(StrCmp(c.a, c.b), c.strCmp) << c.a << " " << c.b;
        EXPECT_EQ(StrICmp(c.a, c.b), c.strICmp) << c.a << " " << c.b;
    }
}

TEST(StringUtility, StrNICmpComparesAtMostCountBytes)
{
    EXPECT_EQ(StrNICmp("HELLOworld", "helloWORLD", 5), 0);
    EXPECT_EQ(StrNICmp("HELLOworld", "helloWORLD", 10), 0);
    EXPECT_EQ(StrNICmp("abcX", "ABCy", 3), 0);
    EXPECT_EQ(Sign(StrNICmp("abcX", "ABCy", 4)), -1);
    EXPECT_EQ(StrNICmp("ab", "ab", 10), 0);
    EXPECT_EQ(StrNICmp("x", "y", 0), 0);
}

TEST(StringUtility, EndsWith)
{
    struct Case
    {
        const char* text;
        const char* suffix;
        bool exact;
        bool ignoringCase;
    };
    const Case cases[] = {
        {"file.PNG", ".png", false, true},
        {"file.png", ".png", true, true},
        {"png", ".png", false, false},
        {"file.png", "", true, true},
        {"", "", true, true},
        {"a.pnx", ".png", false, false},
    };
    for (const Case& c : cases)
    {
        const size_t textLength = std::strlen(c.text);
        const size_t suffixLength = std::strlen(c.suffix);
        EXPECT_EQ(EndsWith(c.text, textLength, c.suffix, suffixLength), c.exact) << c.text << " " << c.suffix;
        EXPECT_EQ(EndsWithCaseInsensitive(c.text, textLength, c.suffix, suffixLength), c.ignoringCase)
            << c.text << " " << c.suffix;
    }
}

TEST(StringUtility, BeginsWith)
{
    struct Case
    {
        std::string_view text, prefix;
        bool exact, ignoringCase;
    };
    const Case cases[] = {
        {"MeshCollider", "Mesh", true, true},
        {"MeshCollider", "", true, true},
        {"", "", true, true},
        {"", "a", false, false},
        {"Mesh", "MeshCollider", false, false},
        {"MeshCollider", "mESH", false, true},
        {"Mesh", "Mesi", false, false},
        {"[x", "{x", false, false}, // '[' and '{' are not a case pair
        {"\xC4"
         "b",
         "\xE4"
         "b",
         false, false}, // only ASCII letters fold
        {std::string_view("a\0b", 3), std::string_view("a\0", 2), true, true},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(BeginsWith(c.text, c.prefix), c.exact) << c.text << " / " << c.prefix;
        EXPECT_EQ(BeginsWithIgnoreCase(c.text, c.prefix), c.ignoringCase) << c.text << " / " << c.prefix;
    }
}

TEST(StringUtility, Concatenation)
{
    EXPECT_EQ(ConcatCStrings("ab", "cd"), "abcd");
    EXPECT_EQ(ConcatCStrings("", ""), "");
    EXPECT_EQ(AppendCString(EngineString("base"), ".ext"), "base.ext");
    const EngineString longPart(40, 'q');
    EXPECT_EQ(ConcatCStrings(longPart.c_str(), "!"), longPart + "!");
}

TEST(StringUtility, JoinWithSeparator)
{
    struct Case
    {
        const char* a;
        const char* separator;
        const char* b;
        const char* expected;
    };
    const Case cases[] = {
        {"", " ", "b", "b"}, {"a", " ", "", "a"}, {"a", " ", "b", "a b"}, {"Object", ".", "name", "Object.name"},
        {"", ".", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JoinWithSeparator(c.a, c.separator, c.b), c.expected);
}

TEST(StringUtility, Trim)
{
    struct Case
    {
        const char* text;
        const char* characters;
        const char* expected;
    };
    const Case cases[] = {
        {"  ab c  ", " ", "ab c"},      {"   ", " ", ""},        {"", " ", ""},         {" x ", "", " x "},
        {"\t\n x\r\n", " \t\r\n", "x"}, {"--a-b--", "-", "a-b"}, {"abc", "xyz", "abc"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Trim(c.text, c.characters), c.expected) << "[" << c.text << "]";
}

TEST(StringUtility, SplitString)
{
    struct Case
    {
        const char* text;
        int maxCount;
        EngineStringVector expected;
    };
    const Case cases[] = {
        {",a,,b,", 0, Pieces({"a", "b"})},
        {",a,,b,", -3, Pieces({"a", "b"})},
        {",a,,b,", 2, Pieces({"a", ",b,"})},
        {",a,,b,", 1, Pieces({",a,,b,"})},
        {",a,,b,", 3, Pieces({"a", "b"})},
        {"a,b,c,d", 3, Pieces({"a", "b", "c,d"})},
        {"abc", 0, Pieces({"abc"})},
        {"", 0, Pieces({})},
        {"", 1, Pieces({})},
        {",,,", 0, Pieces({})},
    };
    for (const Case& c : cases)
    {
        EngineStringVector out;
        SplitString(c.text, ',', out, c.maxCount);
        EXPECT_EQ(out, c.expected) << "[" << c.text << "] max " << c.maxCount;
    }
}

TEST(StringUtility, SplitStringAppendsToTheOutVector)
{
    EngineStringVector out = Pieces({"kept"});
    SplitString("x;y", ';', out);
    EXPECT_EQ(out, Pieces({"kept", "x", "y"}));
}

TEST(StringUtility, SplitByCharacter)
{
    struct Case
    {
        const char* text;
        EngineStringVector expected;
    };
    const Case cases[] = {
        {"a b", Pieces({"a", "b"})}, {"  a   bc ", Pieces({"a", "bc"})}, {"", Pieces({})},
        {"   ", Pieces({})},         {"abc", Pieces({"abc"})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitByCharacter(c.text, std::strlen(c.text), ' '), c.expected) << "[" << c.text << "]";
}

TEST(StringUtility, SplitByCharacterHonoursTheLength)
{
    const char text[] = "a|b|c|d";
    EXPECT_EQ(SplitByCharacter(text, 3, '|'), Pieces({"a", "b"}));
}
