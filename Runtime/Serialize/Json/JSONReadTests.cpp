#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Serialize/AllowNameConversionTable.h"
#include "Runtime/Serialize/Json/JSONRead.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Testing/LogCapture.h"

namespace
{
template <typename T> struct Field
{
    T value;
    uint32_t metaFlags = 0;
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(value, "v", metaFlags);
    }
};

// Reads {"v": member} into a field that starts at initial.
template <typename T> T ReadMember(const std::string& member, T initial = T(), uint32_t metaFlags = 0)
{
    const std::string text = "{\"v\":" + member + "}";
    JSONRead reader(text.c_str(), 0, kMemTest);
    EXPECT_EQ(0, reader.GetParseErrorCode()) << text;
    Field<T> field{initial, metaFlags};
    field.Transfer(reader);
    return field.value;
}

template <typename T> struct ConversionCase
{
    const char* member;
    T expected;
    uint32_t metaFlags = 0;
};

template <typename T> void ExpectConversions(const std::vector<ConversionCase<T>>& cases)
{
    for (const ConversionCase<T>& c : cases)
        EXPECT_EQ(c.expected, ReadMember<T>(c.member, T(99), c.metaFlags)) << "member " << c.member;
}

TEST(JSONReadConversion, SignedIntegers)
{
    ExpectConversions<int32_t>({{"7", 7},
                                {"-7", -7},
                                {"7.9", 7},
                                {"-7.9", 0},
                                {"1e10", -1},
                                {"4294967295", -1},
                                {"3000000000", static_cast<int32_t>(3000000000u)},
                                {"-3000000000", 0},
                                {"\"12abc\"", 12},
                                {"\" 42\"", 42},
                                {"\"-5\"", -5},
                                {"\"abc\"", 0},
                                {"true", 0},
                                {"null", 0},
                                {"[1]", 0},
                                {"{\"a\":1}", 0},
                                {"NaN", 0}});
    ExpectConversions<int8_t>({{"-128", -128}, {"-129", 127}, {"200", -56}, {"\"300\"", 44}});
    ExpectConversions<int16_t>({{"-32768", -32768}, {"70000", 4464}, {"1e10", -1}});
}

TEST(JSONReadConversion, UnsignedIntegers)
{
    ExpectConversions<uint8_t>({{"300", 44},
                                {"255", 255},
                                {"-1", 0},
                                {"2.9", 2},
                                {"\"260\"", 4},
                                {"true", 0},
                                {"true", 1, JSONRead::kMetaFlagBooleanByte},
                                {"false", 0, JSONRead::kMetaFlagBooleanByte},
                                {"7", 7, JSONRead::kMetaFlagBooleanByte}});
    ExpectConversions<uint16_t>({{"65537", 1}, {"-3", 0}, {"1e10", 65535}});
    ExpectConversions<uint32_t>({{"4294967295", 4294967295u},
                                 {"4294967296", 4294967295u},
                                 {"-5", 0},
                                 {"1e10", 4294967295u},
                                 {"12.5", 12},
                                 {"\"77x\"", 77},
                                 {"false", 0}});
}

TEST(JSONReadConversion, SixtyFourBitIntegers)
{
    ExpectConversions<int64_t>({{"9007199254740993", 9007199254740993ll},
                                {"-9223372036854775808", std::numeric_limits<int64_t>::min()},
                                {"9223372036854775807", std::numeric_limits<int64_t>::max()},
                                {"-7", -7},
                                {"1.5", 1},
                                {"-1e30", std::numeric_limits<int64_t>::min()},
                                {"\"-123\"", -123},
                                {"true", 0},
                                {"null", 0}});
    ExpectConversions<uint64_t>({{"18446744073709551615", std::numeric_limits<uint64_t>::max()},
                                 {"12", 12},
                                 {"1e30", std::numeric_limits<uint64_t>::max()},
                                 {"-1.5", 0},
                                 {"\"18446744073709551614\"", 18446744073709551614ull},
                                 {"[]", 0}});
    // Sixteen hexadecimal digits in memory order, either case; a short text fills only what it spells.
    const uint32_t hex = JSONRead::kMetaFlagHex64;
    ExpectConversions<uint64_t>({{"\"0100000000000000\"", 1, hex},
                                 {"\"ffffffffffffffff\"", std::numeric_limits<uint64_t>::max(), hex},
                                 {"\"FFFFFFFFFFFFFFFF\"", std::numeric_limits<uint64_t>::max(), hex},
                                 {"\"efcdab8967452301\"", 0x0123456789ABCDEFull, hex},
                                 {"\"0201\"", 0x0102, hex},
                                 {"\"\"", 0, hex},
                                 {"5", 5, hex}});
    ExpectConversions<int64_t>({{"\"ffffffffffffffff\"", -1, hex}});
}

TEST(JSONReadConversion, FloatingPoint)
{
    ExpectConversions<float>({{"\"1.5e3\"", 1.5f},
                              {"\"-.5\"", -0.5f},
                              {"\"+2.25x\"", 2.25f},
                              {"\"abc\"", 0.0f},
                              {"\" 1\"", 0.0f},
                              {"2", 2.0f},
                              {"-3.5", -3.5f},
                              {"1e-3", 0.001f},
                              {"true", 0.0f},
                              {"null", 0.0f},
                              {"{}", 0.0f}});
    ExpectConversions<double>({{"0.1", 0.1},
                               {"18446744073709551615", 18446744073709551615.0},
                               {"\"2.5\"", 2.5},
                               {"\"0.1\"", static_cast<double>(0.1f)},
                               {"false", 0.0},
                               {"[0.5]", 0.0}});
    EXPECT_TRUE(std::isnan(ReadMember<double>("NaN")));
    EXPECT_EQ(-std::numeric_limits<float>::infinity(), ReadMember<float>("-Infinity"));
}

TEST(JSONReadConversion, Booleans)
{
    ExpectConversions<bool>({{"true", true},
                             {"false", false},
                             {"\"true\"", true},
                             {"\"TRUE\"", true},
                             {"\"tRuE\"", true},
                             {"\"1\"", false},
                             {"\"yes\"", false},
                             {"0.0", false},
                             {"2", true},
                             {"-0.5", true},
                             {"null", false},
                             {"{}", false},
                             {"[true]", false}});
}

TEST(JSONReadConversion, Strings)
{
    struct Case
    {
        const char* member;
        const char* expected;
    };
    const Case cases[] = {
        {"\"text\"", "text"},
        {"12", "12"},
        {"-12", "-12"},
        {"3000000000", "3000000000"},
        {"-3000000000", "-3000000000"},
        {"18446744073709551615", "18446744073709551615"},
        {"1.5", "1.500000"},
        {"false", "false"},
        {"true", "true"},
        {"null", ""},
        {"{}", ""},
        {"[\"x\"]", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EngineString(c.expected), ReadMember<EngineString>(c.member, EngineString("old"))) << c.member;
    // The text is taken whole, zero bytes included.
    EXPECT_EQ(EngineString("a\0b", 3), ReadMember<EngineString>("\"a\\u0000b\""));
}

struct Inner
{
    int32_t a = 1;
    float b = 2.0f;
    static const char* GetTypeString() { return "JSONTestInner"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(a, "a");
        transfer.Transfer(b, "b");
    }
};

struct Outer
{
    int32_t number = 5;
    EngineString name{"name"};
    Inner inner;
    bool innerRead = false;
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(number, "number");
        transfer.Transfer(name, "name");
        transfer.Transfer(inner, "inner");
        innerRead = transfer.DidReadLastProperty();
    }
};

Outer ReadOuter(const char* text)
{
    JSONRead reader(text, 0, kMemTest);
    EXPECT_EQ(0, reader.GetParseErrorCode());
    Outer outer;
    outer.Transfer(reader);
    return outer;
}

TEST(JSONRead, MissingMembersKeepTheirValues)
{
    const Outer outer = ReadOuter("{}");
    EXPECT_EQ(5, outer.number);
    EXPECT_EQ("name", outer.name);
    EXPECT_EQ(1, outer.inner.a);
    EXPECT_EQ(2.0f, outer.inner.b);
    EXPECT_FALSE(outer.innerRead);
}

TEST(JSONRead, MembersAreFoundByNameInAnyOrderAndTheFirstDuplicateWins)
{
    const Outer outer =
        ReadOuter("{\"extra\":[1,2],\"inner\":{\"b\":7.5,\"a\":3},\"number\":8,\"number\":9,\"name\":\"n\"}");
    EXPECT_EQ(8, outer.number);
    EXPECT_EQ("n", outer.name);
    EXPECT_EQ(3, outer.inner.a);
    EXPECT_EQ(7.5f, outer.inner.b);
    EXPECT_TRUE(outer.innerRead);
}

TEST(JSONRead, AStructureThatIsNotAnObjectKeepsItsFieldsButCountsAsRead)
{
    const Outer outer = ReadOuter("{\"inner\":17,\"number\":\"x\"}");
    EXPECT_EQ(0, outer.number);
    EXPECT_EQ(1, outer.inner.a);
    EXPECT_TRUE(outer.innerRead);
}

TEST(JSONRead, FlaggedFieldsAreSkippedOnlyUnderTheOption)
{
    for (const uint32_t options : {0u, JSONRead::kSkipFlaggedFields})
    {
        JSONRead reader("{\"v\":3}", options, kMemTest);
        Field<int32_t> field{1, JSONRead::kMetaFlagSkippable};
        field.Transfer(reader);
        EXPECT_EQ(options == 0 ? 3 : 1, field.value);
    }
}

TEST(JSONRead, InPlaceParsingReadsFromTheCallersBuffer)
{
    char text[] = "{\"number\":4,\"name\":\"in \\\"place\\\"\"}";
    JSONRead reader(text, 0, kMemTest, true);
    ASSERT_EQ(0, reader.GetParseErrorCode());
    Outer outer;
    outer.Transfer(reader);
    EXPECT_EQ(4, outer.number);
    EXPECT_EQ("in \"place\"", outer.name);
}

struct Version
{
    int dataVersion = 0;
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(3);
        dataVersion = transfer.GetDataVersion();
    }
};

TEST(JSONRead, DataVersionComesFromTheObjectsSerializedVersion)
{
    struct Case
    {
        const char* text;
        int expected;
    };
    const Case cases[] = {
        {"{\"s\":{\"serializedVersion\":\"2\"}}", 2},
        {"{\"s\":{\"serializedVersion\":2}}", 2},
        {"{\"s\":{}}", 1},
        {"{\"serializedVersion\":5,\"s\":{}}", 1},
        {"{\"s\":{\"serializedVersion\":\"2a\"}}", 1},
        {"{\"s\":{\"serializedVersion\":true}}", 1},
    };
    for (const Case& c : cases)
    {
        JSONRead reader(c.text, 0, kMemTest);
        Version version;
        reader.Transfer(version, "s");
        EXPECT_EQ(c.expected, version.dataVersion) << c.text;
    }
}

struct Renamed
{
    int32_t value = 0;
    static const char* GetTypeString() { return "JSONTestRenamed"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(value, "m_NewName");
    }
};

TEST(JSONRead, OldFieldNamesAreFoundThroughTheReadersTableBeforeTheGlobalOne)
{
    RegisterAllowNameConversion("JSONTestRenamed", "m_GlobalName", "m_NewName");
    const char* text = "{\"r\":{\"m_GlobalName\":1,\"m_OwnName\":2}}";
    {
        JSONRead reader(text, 0, kMemTest);
        Renamed renamed;
        reader.Transfer(renamed, "r");
        EXPECT_EQ(1, renamed.value);
    }
    {
        AllowNameConversionTable own;
        own.Add("JSONTestRenamed", "m_OwnName", "m_NewName");
        JSONRead reader(text, 0, kMemTest);
        reader.SetNameConversionTable(&own);
        Renamed renamed;
        reader.Transfer(renamed, "r");
        EXPECT_EQ(2, renamed.value);
    }
    {
        // The new name wins over any old one.
        JSONRead reader("{\"r\":{\"m_GlobalName\":1,\"m_NewName\":3}}", 0, kMemTest);
        Renamed renamed;
        reader.Transfer(renamed, "r");
        EXPECT_EQ(3, renamed.value);
    }
}

template <typename Container> struct ArrayField
{
    Container values;
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(values, "values");
    }
};

TEST(JSONRead, ContainerMembers)
{
    struct Case
    {
        const char* text;
        std::vector<int32_t> expected;
        size_t errors;
    };
    const Case cases[] = {
        {"{\"values\":[4,5,6,7]}", {4, 5, 6, 7}, 0},
        {"{\"values\":[\"8\",1.5,true]}", {8, 1, 0}, 0},
        {"{\"values\":[]}", {}, 0},
        {"{\"values\":null}", {}, 0},
        {"{\"values\":5}", {1, 2}, 1},
        {"{\"values\":{\"a\":1}}", {1, 2}, 1},
        {"{}", {1, 2}, 0},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        JSONRead reader(c.text, 0, kMemTest);
        ArrayField<dynamic_array<int32_t>> field{dynamic_array<int32_t>(kMemDefault)};
        field.values.push_back(1);
        field.values.push_back(2);
        field.Transfer(reader);
        EXPECT_EQ(c.expected, std::vector<int32_t>(field.values.begin(), field.values.end())) << c.text;
        EXPECT_EQ(c.errors, log.CountOf("Unexpected node type.")) << c.text;
        EXPECT_EQ(c.errors, log.Count()) << c.text;
        for (const LogCapture::Message& message : log.Messages())
            EXPECT_EQ(1, message.mode);
    }
}

TEST(JSONRead, AnEmptyDynamicArrayTakesTheReadersLabel)
{
    JSONRead reader("{\"values\":[1]}", 0, kMemSerialization);
    ArrayField<dynamic_array<int32_t>> field{dynamic_array<int32_t>(kMemDefault)};
    field.Transfer(reader);
    ASSERT_EQ(1u, field.values.size());
    EXPECT_EQ(kMemSerialization, field.values.get_label());

    ArrayField<dynamic_array<int32_t>> filled{dynamic_array<int32_t>(kMemDefault)};
    filled.values.push_back(0);
    filled.Transfer(reader);
    EXPECT_EQ(kMemDefault, filled.values.get_label());
}

TEST(JSONRead, AVectorThatChangesSizeEndsWithExactCapacity)
{
    for (const char* text : {"{\"values\":[\"a\",\"b\",\"c\"]}", "{\"values\":[\"a\"]}"})
    {
        JSONRead reader(text, 0, kMemTest);
        ArrayField<std::vector<EngineString>> field;
        field.values = {"x", "y"};
        field.values.reserve(10);
        field.Transfer(reader);
        EXPECT_EQ(field.values.size(), field.values.capacity()) << text;
        EXPECT_EQ("a", field.values[0]);
    }
}

TEST(JSONRead, ElementsReadInPlaceKeepWhatTheirObjectLacks)
{
    JSONRead reader("{\"values\":[{\"x\":1,\"y\":2,\"z\":3},{\"x\":4,\"y\":5},{\"x\":7,\"y\":8}]}", 0, kMemTest);
    ArrayField<dynamic_array<Vector3f>> field{dynamic_array<Vector3f>(kMemTest)};
    field.values.push_back(Vector3f(0, 0, 10));
    field.values.push_back(Vector3f(0, 0, 20));
    field.Transfer(reader);
    ASSERT_EQ(3u, field.values.size());
    EXPECT_EQ(Vector3f(1, 2, 3), field.values[0]);
    EXPECT_EQ(Vector3f(4, 5, 20), field.values[1]);
    EXPECT_EQ(Vector3f(7, 8, 0), field.values[2]);
}

TEST(JSONRead, HasNodeAndTheLastReadFlag)
{
    JSONRead reader("{\"a\":1}", 0, kMemTest);
    EXPECT_NE(nullptr, reader.HasNode("a"));
    EXPECT_EQ(nullptr, reader.HasNode("b"));
    int32_t value = 0;
    reader.Transfer(value, "a");
    EXPECT_TRUE(reader.DidReadLastProperty());
    reader.Transfer(value, "b");
    EXPECT_FALSE(reader.DidReadLastProperty());
    EXPECT_EQ(1, value);
}

TEST(CreateJSONReaderForScripting, RefusesTextThatIsNotOneObject)
{
    struct Case
    {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"", "JSON parse error: The document is empty."},
        {" \t\n ", "JSON parse error: The document is empty."},
        {"{} {}", "JSON parse error: The document root must not follow by other values."},
        {"{\"a\":}", "JSON parse error: Invalid value."},
        {"{\"a\" 1}", "JSON parse error: Missing a colon after a name of object member."},
        {"[1,2", "JSON parse error: Missing a comma or ']' after an array element."},
        {"{\"a\":\"\\x\"}", "JSON parse error: Invalid escape character in string."},
        {"[1]", "JSON must represent an object type."},
        {"42", "JSON must represent an object type."},
        {"\"text\"", "JSON must represent an object type."},
        {"null", "JSON must represent an object type."},
        {"true", "JSON must represent an object type."},
    };
    LogCapture log;
    for (const Case& c : cases)
    {
        std::string text = c.text;
        EngineString error;
        JSONRead* reader = CreateJSONReaderForScripting(text.data(), error, 0);
        EXPECT_EQ(nullptr, reader) << c.text;
        EXPECT_EQ(c.error, error) << c.text;
    }
    EXPECT_EQ(0u, log.Count());
}

TEST(CreateJSONReaderForScripting, DeepNestingNeitherCrashesNorLosesTheError)
{
    constexpr size_t kDepth = 300000;
    std::string unclosed(kDepth, '[');
    EngineString error;
    EXPECT_EQ(nullptr, CreateJSONReaderForScripting(unclosed.data(), error, 0));
    EXPECT_EQ("JSON parse error: Invalid value.", error);

    std::string closed = "{\"values\":[" + std::string(kDepth, '[') + std::string(kDepth, ']') + ",7]}";
    JSONRead* reader = CreateJSONReaderForScripting(closed.data(), error, 0);
    ASSERT_NE(nullptr, reader);
    ArrayField<dynamic_array<int32_t>> field{dynamic_array<int32_t>(kMemTest)};
    field.Transfer(*reader);
    EXPECT_EQ((std::vector<int32_t>{0, 7}), std::vector<int32_t>(field.values.begin(), field.values.end()));
    DestroyJSONReader(reader);
}

TEST(CreateJSONReaderForScripting, ReadsAnObjectWithTheGameObjectLinkLeftOut)
{
    std::string text = "{\"number\":12}";
    EngineString error;
    JSONRead* reader = CreateJSONReaderForScripting(text.data(), error, 0x1);
    ASSERT_NE(nullptr, reader);
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(0x4001u, reader->GetFlags());
    EXPECT_EQ(kMemDefault, reader->GetMemLabel());
    Outer outer;
    outer.Transfer(*reader);
    EXPECT_EQ(12, outer.number);
    DestroyJSONReader(reader);
}
} // namespace
