/*
 * Checks the writer's output by comparing it with literals, with text built up alongside the
 * calls, and with what rapidjson, the engine's reader and Python make of it. Tests fill a writer
 * through Transfer and print it, mostly through Compact; single values go through WriteOne, which
 * stores them as member "v". The sample structs have a templated Transfer, so one field list
 * drives both JSONWrite and JSONRead in the round trips. Writers are local to a test, so what one
 * test records cannot reach another.
 */
#include <gtest/gtest.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Serialize/Json/JSONDocument.h"
#include "Runtime/Serialize/Json/JSONRead.h"
#include "Runtime/Serialize/Json/JSONWrite.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Testing/TemporaryFolder.h"

namespace
{
// Printing is const on the writer, so a test may call this midway and go on adding members.
EngineString Compact(const JSONWrite& writer)
{
    EngineString text;
    writer.OutputToString(text, false);
    return text;
}

// Takes the value by copy because Transfer wants an lvalue, which a literal is not. The argument's
// type picks the number form: 0.1f and 0.1 give different text, and uint8_t(2) must be cast or it
// would be written as an int.
template <typename T> EngineString WriteOne(T value, uint32_t metaFlags = 0)
{
    JSONWrite writer;
    writer.Transfer(value, "v", metaFlags);
    return Compact(writer);
}

// With no transfer at all the root is still an object, and the pretty form puts no line break
// between its braces.
TEST(JSONWrite, AFreshWriterPrintsAnEmptyObject)
{
    JSONWrite writer;
    EngineString pretty;
    writer.OutputToString(pretty, true);
    EXPECT_EQ("{}", Compact(writer));
    EXPECT_EQ("{}", pretty);
}

TEST(JSONWrite, NumberForms)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    // A float is printed with the digits of the double it widens to, so 0.1f shows its rounding
    // error while the double 0.1 below stays short.
    EXPECT_EQ("{\"v\":0.10000000149011612}", WriteOne(0.1f));
    EXPECT_EQ("{\"v\":0.1}", WriteOne(0.1));
    // A whole number of floating type keeps ".0", which tells it apart from an integer in the
    // text.
    EXPECT_EQ("{\"v\":0.0}", WriteOne(0.0f));
    EXPECT_EQ("{\"v\":-2.5}", WriteOne(-2.5));
    EXPECT_EQ("{\"v\":1e-7}", WriteOne(1e-7));
    EXPECT_EQ("{\"v\":NaN}", WriteOne(nan));
    EXPECT_EQ("{\"v\":Infinity}", WriteOne(infinity));
    EXPECT_EQ("{\"v\":-Infinity}", WriteOne(-infinity));
    // An 8-bit integer is printed as a number, not as a character.
    EXPECT_EQ("{\"v\":-128}", WriteOne(int8_t(-128)));
    EXPECT_EQ("{\"v\":65535}", WriteOne(uint16_t(65535)));
    EXPECT_EQ("{\"v\":-2147483648}", WriteOne(std::numeric_limits<int32_t>::min()));
    EXPECT_EQ("{\"v\":4294967295}", WriteOne(std::numeric_limits<uint32_t>::max()));
    EXPECT_EQ("{\"v\":-9223372036854775808}", WriteOne(std::numeric_limits<int64_t>::min()));
    // The 64-bit limits show that integers do not pass through a double, which would round this
    // one up to 18446744073709551616.
    EXPECT_EQ("{\"v\":18446744073709551615}", WriteOne(std::numeric_limits<uint64_t>::max()));
    EXPECT_EQ("{\"v\":true}", WriteOne(true));
}

TEST(JSONWrite, MetaFlagForms)
{
    // The value 2 shows that the flag does not merely compare with 1; without the flag the same
    // byte prints as 2.
    EXPECT_EQ("{\"v\":true}", WriteOne(uint8_t(2), JSONWrite::kMetaFlagBooleanByte));
    EXPECT_EQ("{\"v\":false}", WriteOne(uint8_t(0), JSONWrite::kMetaFlagBooleanByte));
    EXPECT_EQ("{\"v\":2}", WriteOne(uint8_t(2)));
    // Memory order puts the lowest byte first on a little-endian machine: 1 is 01 followed by
    // seven 00 bytes, and 0x0123456789ABCDEF below starts with ef.
    EXPECT_EQ("{\"v\":\"0100000000000000\"}", WriteOne(uint64_t(1), JSONWrite::kMetaFlagHex64));
    EXPECT_EQ("{\"v\":\"efcdab8967452301\"}", WriteOne(int64_t(0x0123456789ABCDEF), JSONWrite::kMetaFlagHex64));
    EXPECT_EQ("{\"v\":1}", WriteOne(uint64_t(1)));
}

TEST(JSONWrite, StringsAreCutAtZeroAndEscaped)
{
    // The explicit length of 5 puts the zero inside the string; a plain literal would already end
    // there.
    EXPECT_EQ("{\"v\":\"ab\"}", WriteOne(EngineString("ab\0cd", 5)));
    const EngineString text("\"\\/\b\f\n\r\t\x01\x0b\x1f\x7f\xc3\xa9");
    EXPECT_EQ("{\"v\":\"\\\"\\\\/\\b\\f\\n\\r\\t\\u0001\\u000B\\u001F\x7f\xc3\xa9\"}", WriteOne(text));
}

// The compact and the pretty form escape keys and strings alike, for every character below 0x80.
TEST(JSONWrite, BothFormsEscapeEveryCharacterAlike)
{
    // Starts at 1 because the text also serves as a name, and a name ends at its first zero.
    EngineString text;
    for (int c = 1; c < 0x80; ++c)
        text += static_cast<char>(c);
    JSONWrite writer;
    writer.Transfer(text, text.c_str());
    EngineString pretty;
    writer.OutputToString(pretty, true);
    // Looks for the closing quote of the key, the colon, the space and the opening quote of the
    // value. It cannot match earlier: the quote inside the key is followed by #, not by a colon.
    const size_t colon = pretty.find("\": \"");
    ASSERT_NE(EngineString::npos, colon);
    // The key starts at 6, after the brace, the line break and four spaces, and the length takes
    // in both of its quotes. The value starts three characters after the key's closing quote and
    // stops before the final line break and brace.
    const EngineString key = pretty.substr(2 + 4, colon + 1 - 6);
    const EngineString value = pretty.substr(colon + 3, pretty.size() - 2 - (colon + 3));
    EXPECT_EQ(key, value);
    EXPECT_EQ("{" + key + ":" + value + "}", Compact(writer));
    // Equal key and value could still be equally wrong, so this looks for the real escapes: U+001F
    // and the quote escaped, the space, ! and # plain.
    EXPECT_NE(EngineString::npos, key.find("\\u001F !\\\"#"));
}

// The compact text is exactly what the library's writer prints for the same document, for keys and strings
// that are empty, all control characters, broken UTF-8 or long enough to make the output grow many times.
TEST(JSONWrite, CompactTextEqualsTheLibraryWritersText)
{
    // Cycles through 1 to 0x1F and never gives zero, which would cut the text short.
    std::string controls;
    for (int i = 0; i < 4096; ++i)
        controls += static_cast<char>(1 + i % 0x1F);
    // Repeats a ten-byte pattern up to 1 MiB: plain, escaped and two-byte characters, with one
    // invalid byte, 0xff, in each round.
    std::string mixed;
    for (int i = 0; i < (1 << 20); ++i)
        mixed += "a\"\\\x01\n\x7f\xc3\xa9\xff/"[i % 10];
    const std::string cases[] = {"", "k", controls, "\xe2\x82(\xc0\xaf\x1f\xed\xa0\x80", mixed};
    for (const std::string& key : cases)
    {
        JSONWrite writer;
        EngineString value(key.c_str(), key.size());
        writer.Transfer(value, key.c_str());
        // A second member after the long key shows whether writing goes on at the right place.
        writer.Transfer(value, "after");
        const EngineString text = Compact(writer);

        // Parsing and printing again with the library gives the reference text. The invalid bytes
        // are already U+FFFD in the text by then, so the library sees valid UTF-8.
        rapidjson::Document document;
        document.Parse(text.c_str(), text.size());
        ASSERT_FALSE(document.HasParseError()) << key.size();
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> library(buffer);
        document.Accept(library);
        EXPECT_EQ(std::string(buffer.GetString(), buffer.GetSize()), std::string(text.c_str(), text.size()))
            << key.size();
        // Well-formed text comes back unchanged.
        if (key.find('\xff') == std::string::npos && key.find('\xc0') == std::string::npos)
        {
            ASSERT_TRUE(document.IsObject() && document.MemberCount() == 2) << key.size();
            const rapidjson::Value& first = document.MemberBegin()->value;
            EXPECT_EQ(key, std::string(first.GetString(), first.GetStringLength()));
        }
    }
}

TEST(JSONWrite, InvalidUTF8IsWrittenAsOneReplacementCharacterPerInvalidSequence)
{
    // Each maximal start of a broken sequence, and each byte that cannot start one, becomes U+FFFD
    // (EF BF BD), as decoders that replace do; well-formed text passes unchanged.
    const std::string r = "\xef\xbf\xbd";
    // In the input f1 80 80 e1 80 c2, f1 lacks its last byte, e1 its last and c2 its only
    // continuation byte, so three broken starts give three replacements. In e0 80 80 the first 80
    // may not follow e0, so each byte counts alone. The first literal is split after \xff because
    // the b would be read as another hexadecimal digit of the escape.
    const struct
    {
        std::string in;
        std::string out;
    } cases[] = {
        {"a\xff"
         "b",
         "a" + r + "b"},
        {"\xc3", r},        // cut off at the end
        {"\xc3(", r + "("}, // a missing continuation byte
        {"\xe2\x82", r},    // one replacement for the whole broken start
        {"\xe2\x82(", r + "("},
        {"\xf0\x9f\x98", r},
        {"\xc0\xaf", r + r},                 // overlong: C0 never starts a sequence
        {"\xe0\x80\x80", r + r + r},         // overlong three-byte form
        {"\xed\xa0\x80", r + r + r},         // a surrogate
        {"\xf4\x90\x80\x80", r + r + r + r}, // above U+10FFFF
        {"\xf8\x88\x80\x80\x80", r + r + r + r + r},
        {"\x80", r},
        {"\xf1\x80\x80\xe1\x80\xc2", r + r + r},
        {"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"},
    };
    for (const auto& c : cases)
    {
        const EngineString value(c.in.c_str(), c.in.size());
        EXPECT_EQ("{\"v\":\"" + c.out + "\"}", std::string(WriteOne(value).c_str())) << c.in;
    }
    // Names are written the same way.
    JSONWrite writer;
    int32_t value = 1;
    writer.Transfer(value, "n\xff");
    EXPECT_EQ("{\"n" + r + "\":1}", std::string(Compact(writer).c_str()));
}

// Names of every length around the short ones copied in one pass, plain, with a two-byte character or
// a broken byte at each position, many in one writer so that the text store grows between them.
TEST(JSONWrite, NamesOfEveryLengthAreWrittenWhole)
{
    const std::string r = "\xef\xbf\xbd";
    JSONWrite writer;
    std::string expected = "{";
    int32_t value = 0;
    // Each length gives 1 + 2 * length names: 3 at length 1, 141 at length 70 and 5040 in all.
    for (size_t length = 1; length <= 70; ++length)
    {
        std::vector<std::pair<std::string, std::string>> names = {{std::string(length, 'a'), std::string(length, 'a')}};
        for (size_t at = 0; at < length; ++at)
        {
            std::string accented(length, 'b');
            // Two bytes replace one, so these names are one byte longer than length, up to 71.
            accented.replace(at, 1, "\xc3\xa9");
            names.push_back({accented, accented});
            std::string broken(length, 'c');
            broken[at] = '\xff';
            // The expected name is changed in a copy; it is two bytes longer than the name passed
            // in, since one bad byte becomes the three of U+FFFD.
            names.push_back({broken, std::string(broken).replace(at, 1, r)});
        }
        for (const auto& [name, written] : names)
        {
            ++value;
            writer.Transfer(value, name.c_str());
            // The running number doubles as the member's value, so a mismatch shows which name
            // went wrong, and 1 marks the only member without a comma before it.
            expected += (value == 1 ? "\"" : ",\"") + written + "\":" + std::to_string(value);
        }
    }
    expected += "}";
    EXPECT_EQ(expected, std::string(Compact(writer).c_str()));
}

struct NonFinite
{
    double values[3] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                        -std::numeric_limits<double>::infinity()};
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(values[0], "nan");
        transfer.Transfer(values[1], "up");
        transfer.Transfer(values[2], "down");
    }
};

TEST(JSONWrite, NonFiniteNumbersAreBareWordsThatOnlyTolerantParsersAccept)
{
    NonFinite written;
    JSONWrite writer;
    // Calling the struct's own Transfer makes its fields members of the root; writer.Transfer
    // would nest them under a name.
    written.Transfer(writer);
    const EngineString text = Compact(writer);
    EXPECT_EQ("{\"nan\":NaN,\"up\":Infinity,\"down\":-Infinity}", text);

    // The words are no JSON tokens: a strict parser stops at the first one.
    rapidjson::Document strict;
    strict.Parse(text.c_str());
    EXPECT_EQ(rapidjson::kParseErrorValueInvalid, strict.GetParseError());
    // Seven characters, {"nan":, come before the first word, so the error is at the N.
    EXPECT_EQ(7u, strict.GetErrorOffset());

    // The engine's reader takes them back.
    JSONRead reader(text.c_str(), 0, kMemTest);
    ASSERT_EQ(0, reader.GetParseErrorCode());
    NonFinite read;
    // Clears the defaults, which equal the expected values; otherwise fields the reader never
    // filled would pass.
    read.values[0] = read.values[1] = read.values[2] = 0.0;
    read.Transfer(reader);
    // NaN is unequal to itself, so EXPECT_EQ cannot check it.
    EXPECT_TRUE(std::isnan(read.values[0]));
    EXPECT_EQ(written.values[1], read.values[1]);
    EXPECT_EQ(written.values[2], read.values[2]);
}

// Makes no transfer call, so its value stays the empty object that a value starts as.
struct Empty
{
    template <typename TransferFunction> void Transfer(TransferFunction&) {}
};

struct Nested
{
    float x = 0.5f;
    template <typename TransferFunction> void Transfer(TransferFunction& transfer) { transfer.Transfer(x, "x"); }
};

// Sets an empty array beside an empty object. The array prints as [] because WriteValue calls
// BeginArray before its loop, even when there is no element.
struct Document
{
    int32_t a = 1;
    dynamic_array<int32_t> empty{kMemTest};
    Empty object;
    std::vector<int16_t> list{1, 2};
    Nested inner;
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(a, "a");
        transfer.TransferSTLStyleArray(empty, "empty");
        transfer.Transfer(object, "object");
        transfer.TransferSTLStyleArray(list, "list");
        transfer.Transfer(inner, "inner");
    }
};

TEST(JSONWrite, CompactAndPrettyForms)
{
    JSONWrite writer;
    Document document;
    document.Transfer(writer);
    EXPECT_EQ("{\"a\":1,\"empty\":[],\"object\":{},\"list\":[1,2],\"inner\":{\"x\":0.5}}", Compact(writer));
    EngineString pretty;
    writer.OutputToString(pretty, true);
    // Each level adds four spaces, so the list's elements stand at eight, while empty containers
    // stay on their member's line.
    EXPECT_EQ("{\n"
              "    \"a\": 1,\n"
              "    \"empty\": [],\n"
              "    \"object\": {},\n"
              "    \"list\": [\n"
              "        1,\n"
              "        2\n"
              "    ],\n"
              "    \"inner\": {\n"
              "        \"x\": 0.5\n"
              "    }\n"
              "}",
              pretty);
}

TEST(JSONWrite, NamesRepeatInTransferOrderAndWritingGoesOnAfterPrinting)
{
    JSONWrite writer;
    int32_t first = 1;
    int32_t second = 2;
    writer.Transfer(first, "n");
    // The repeated name neither replaces nor merges with the first; both members stay.
    writer.Transfer(second, "n");
    EXPECT_EQ("{\"n\":1,\"n\":2}", Compact(writer));
    EngineString name("later");
    writer.Transfer(name, "s");
    EXPECT_EQ("{\"n\":1,\"n\":2,\"s\":\"later\"}", Compact(writer));
}

// A value that prints the writer while it is being written: what is printed ends before it.
struct PrintsWhileWritten
{
    // Points to a list owned by the test, which collects the prints of all these values.
    std::vector<std::string>* printed = nullptr;
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        int32_t inner = 7;
        transfer.Transfer(inner, "inner");
        EngineString text;
        // Both this value's member and "inner" are already recorded here, yet neither may show in
        // the text.
        transfer.OutputToString(text);
        printed->push_back(text.c_str());
    }
};

// Thousands of members of every kind, so that the record grows many times: strings and hexadecimal numbers
// (which replace their placeholder) and nested values fall on every position around each growth, and a
// print from inside a value there ends at the value's own member.
TEST(JSONWrite, LongDocumentsPrintEveryMemberInOrder)
{
    JSONWrite writer;
    std::vector<std::string> printed;
    std::vector<std::string> expectedPrints;
    std::string expected = "{";
    // Four members take eleven entries: three scalars with their keys, then a key, a start, an
    // inner key, a number and an end. Eleven is odd, so the pattern shifts against the
    // power-of-two block boundaries, and the 3000 members cross several of them.
    for (int i = 0; i < 3000; ++i)
    {
        const std::string name = "m" + std::to_string(i);
        std::string value;
        switch (i % 4)
        {
        case 0:
        {
            EngineString text(("s" + std::to_string(i)).c_str());
            writer.Transfer(text, name.c_str());
            value = "\"s" + std::to_string(i) + "\"";
            break;
        }
        case 1:
        {
            uint64_t hex = 0;
            writer.Transfer(hex, name.c_str(), JSONWrite::kMetaFlagHex64);
            value = "\"0000000000000000\"";
            break;
        }
        case 2:
        {
            int32_t number = i;
            writer.Transfer(number, name.c_str());
            value = std::to_string(i);
            break;
        }
        default:
        {
            // Taken before this member joins expected, so at i = 3 it is
            // {"m0":"s0","m1":"0000000000000000","m2":2}.
            expectedPrints.push_back(expected + "}");
            PrintsWhileWritten probe{&printed};
            writer.Transfer(probe, name.c_str());
            value = "{\"inner\":7}";
            break;
        }
        }
        expected += (i == 0 ? "\"" : ",\"") + name + "\":" + value;
    }
    expected += "}";
    EXPECT_EQ(expected, std::string(Compact(writer).c_str()));
    // Compared after the final text, which has shown that the prints on the way left the document
    // intact.
    EXPECT_EQ(expectedPrints, printed);
}

TEST(JSONWrite, FlaggedFieldsAreLeftOutOnlyUnderTheFlag)
{
    for (const uint32_t flags : {0u, JSONWrite::kSkipFlaggedFields})
    {
        JSONWrite writer(flags);
        int32_t kept = 1;
        int32_t flagged = 2;
        writer.Transfer(kept, "kept");
        writer.Transfer(flagged, "flagged", JSONWrite::kMetaFlagSkippable);
        // A skipped field leaves neither its key nor a comma behind.
        EXPECT_EQ(flags == 0 ? "{\"kept\":1,\"flagged\":2}" : "{\"kept\":1}", Compact(writer));
    }
}

TEST(JSONWrite, VersionedValuesLeadWithTheVersionAsAString)
{
    JSONWrite writer;
    Rectf rect(1, 2, 3, 4);
    writer.Transfer(rect, "r");
    // The version is a quoted string and comes before the fields, which are bare numbers.
    EXPECT_EQ("{\"r\":{\"serializedVersion\":\"2\",\"x\":1.0,\"y\":2.0,\"width\":3.0,\"height\":4.0}}",
              Compact(writer));
}

// Shared by the Python check and the round trip. The Python check relies on the defaults of count,
// big, single, precise, flag and position, so changing one means changing its expected dictionary
// too.
struct JsonWriteRecord
{
    EngineString name;
    int32_t count = -3;
    uint64_t big = std::numeric_limits<uint64_t>::max();
    float single = 0.1f;
    double precise = 1e-7;
    bool flag = true;
    Vector3f position{1.5f, -2.0f, 0.0f};
    dynamic_array<Vector3f> path{kMemTest};
    std::vector<EngineString> tags;
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "name");
        transfer.Transfer(count, "count");
        transfer.Transfer(big, "big");
        transfer.Transfer(single, "single");
        transfer.Transfer(precise, "precise");
        transfer.Transfer(flag, "flag");
        transfer.Transfer(position, "position");
        transfer.TransferSTLStyleArray(path, "path");
        transfer.TransferSTLStyleArray(tags, "tags");
    }
};

// Returns what the command prints, with error output merged in, so a Python traceback appears in
// the failed comparison. The exit status is not looked at; callers judge by the text.
std::string RunPython(const std::string& arguments)
{
    std::string output;
    const std::string command = "python3 " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return "popen failed";
    // A line longer than 255 characters comes in pieces, which the loop joins again.
    char buffer[256];
    while (std::fgets(buffer, sizeof(buffer), pipe) != nullptr)
        output += buffer;
    ::pclose(pipe);
    return output;
}

TEST(JSONWrite, StandardTextParsesWithAnotherParser)
{
    if (std::system("command -v python3 >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3 is not available";
    TemporaryFolder folder;
    ASSERT_TRUE(folder.Create("jsonwrite"));

    JsonWriteRecord record;
    record.name = "tab\t quote\" back\\ slash/ ctl\x01 \xc3\xa9";
    record.path.push_back(Vector3f(1, 2, 3));
    // -0.25 and 1e10 are exact as floats, so they equal Python's doubles; 0.1f is not, hence the
    // long digits in the script.
    record.path.push_back(Vector3f(-0.25f, 0, 1e10f));
    record.tags = {"a", ""};
    JSONWrite writer;
    record.Transfer(writer);

    // Script first, then both JSON paths, each in quotes so that a space in the folder's path does
    // not split it.
    std::string arguments = "'" + folder.GetPath() + "/check.py'";
    for (const bool pretty : {false, true})
    {
        EngineString text;
        writer.OutputToString(text, pretty);
        const std::string jsonPath = folder.GetPath() + (pretty ? "/pretty.json" : "/compact.json");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // Python opens it.
        std::ofstream(jsonPath, std::ios::binary) << text;
        arguments += " '" + jsonPath + "'";
    }
    // Python compares dictionaries without regard to order, so the script also compares the lists
    // of top-level keys. It prints one "same" for each file, or the parsed data when they differ.
    std::ofstream(folder.GetPath() + "/check.py")
        << "import json, sys\n"
           "e = {'name': 'tab\\t quote\" back\\\\ slash/ ctl\\x01 \\u00e9', 'count': -3,\n"
           "     'big': 18446744073709551615, 'single': 0.10000000149011612,\n"
           "     'precise': 1e-07, 'flag': True,\n"
           "     'position': {'x': 1.5, 'y': -2.0, 'z': 0.0},\n"
           "     'path': [{'x': 1.0, 'y': 2.0, 'z': 3.0}, {'x': -0.25, 'y': 0.0, 'z': 1e10}],\n"
           "     'tags': ['a', '']}\n"
           "for path in sys.argv[1:]:\n"
           "    d = json.load(open(path, encoding='utf-8'))\n"
           "    print('same' if d == e and list(d) == list(e) else repr(d))\n";
    EXPECT_EQ("same\nsame\n", RunPython(arguments));
}

TEST(JSONWrite, WhatIsWrittenReadsBack)
{
    JsonWriteRecord record;
    record.name = "round \"trip\"";
    record.count = 123456;
    // Above the largest int64_t and needing more digits than a double holds, so a detour through
    // either type would show.
    record.big = 0xFEDCBA9876543210ull;
    record.single = -1.25e-20f;
    record.precise = 3.141592653589793;
    record.flag = false;
    record.position = Vector3f(std::numeric_limits<float>::infinity(), 7, 8);
    record.path.push_back(Vector3f(4, 5, 6));
    record.tags = {"x", "yz"};
    JSONWrite writer;
    record.Transfer(writer);
    EngineString text;
    writer.OutputToString(text, true);

    JSONRead reader(text.c_str(), 0, kMemTest);
    ASSERT_EQ(0, reader.GetParseErrorCode());
    JsonWriteRecord read;
    // The opposite of the written false, so the value must come from the text.
    read.flag = true;
    read.Transfer(reader);
    EXPECT_EQ(record.name, read.name);
    EXPECT_EQ(record.count, read.count);
    EXPECT_EQ(record.big, read.big);
    // Exact equality holds because a float widened to a double, printed in full and narrowed again
    // gives the same float.
    EXPECT_EQ(record.single, read.single);
    EXPECT_EQ(record.precise, read.precise);
    EXPECT_EQ(record.flag, read.flag);
    EXPECT_EQ(record.position, read.position);
    // Stops here on a wrong size, since the next line reads element 0.
    ASSERT_EQ(1u, read.path.size());
    EXPECT_EQ(record.path[0], read.path[0]);
    EXPECT_EQ(record.tags, read.tags);
}
} // namespace
