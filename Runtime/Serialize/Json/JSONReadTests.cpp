/*
 * Pins down how JSONRead turns JSON text into C++ fields: which conversions it applies, what it
 * leaves alone, which texts it refuses and how exactly it rounds decimals. Most tests follow one
 * path: a text is parsed by a JSONRead, a small struct's Transfer method asks the reader for
 * members by name, and the resulting field values are compared. The starting values of those
 * structs matter, because they show whether the reader wrote a field or left it untouched. Number
 * tests compare bit patterns against the library parser, the compiler's literals or
 * std::from_chars, and some round trips go through JSONWrite first. The reference tests at the end
 * also depend on the process-wide persistent manager, whose active namespaces they set and put
 * back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Serialize/AllowNameConversionTable.h"
#include "Runtime/Serialize/Json/JSONDocument.h"
#include "Runtime/Serialize/Json/JSONRead.h"
#include "Runtime/Serialize/Json/JSONWrite.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Testing/LogCapture.h"

namespace
{
// The smallest struct that can be transferred: one value stored under the name "v". The same
// Transfer serves a whole struct as T, in which case the reader descends into the member and calls
// that struct's own Transfer.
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
    // The member is spliced in raw, so it must be a complete JSON value: a string case carries its
    // own quotes, as in "\"12abc\"", which gives {"v":"12abc"}.
    const std::string text = "{\"v\":" + member + "}";
    JSONRead reader(text.c_str(), 0, kMemTest);
    EXPECT_EQ(0, reader.GetParseErrorCode()) << text;
    Field<T> field{initial, metaFlags};
    field.Transfer(reader);
    return field.value;
}

// metaFlags comes last and has a default, so a plain case needs just the text and the expected
// value, while cases for flagged fields add a third item.
template <typename T> struct JsonConversionCase
{
    const char* member;
    T expected;
    uint32_t metaFlags = 0;
};

template <typename T> void ExpectConversions(const std::vector<JsonConversionCase<T>>& cases)
{
    // Each field starts at 99, a number that no integer or floating-point case expects. An
    // expected 0 therefore shows that the reader wrote a zero and did not merely skip the member.
    // For bool, T(99) is true, so the cases expecting false give the same proof.
    for (const JsonConversionCase<T>& c : cases)
        EXPECT_EQ(c.expected, ReadMember<T>(c.member, T(99), c.metaFlags)) << "member " << c.member;
}

TEST(JSONReadConversion, SignedIntegers)
{
    // Integers in range are taken as they are, but fractions and larger numbers behave like a
    // double clamped to the unsigned 32-bit range and then reinterpreted as signed. So 7.9
    // truncates to 7, -7.9 and -3000000000 become 0, and 1e10 clamps to 4294967295, which is -1 as
    // an int32_t. Strings are read up to the first character that does not belong to the number.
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
    // Narrow types keep the low bits of the 32-bit result and do not clamp to their own range:
    // -129 ends in the byte 0x7F, which is 127; 200 is 0xC8, which is -56; 300 is 0x12C, whose low
    // byte 0x2C is 44.
    ExpectConversions<int8_t>({{"-128", -128}, {"-129", 127}, {"200", -56}, {"\"300\"", 44}});
    // 70000 - 65536 leaves 4464. 1e10 first clamps to 32 one bits, and the low sixteen of them are
    // -1.
    ExpectConversions<int16_t>({{"-32768", -32768}, {"70000", 4464}, {"1e10", -1}});
}

TEST(JSONReadConversion, UnsignedIntegers)
{
    // Too large a number wraps (300 - 256 = 44), but -1 gives 0 and not 255, so negatives are cut
    // off before the narrowing. The boolean-byte flag changes how true is read, from 0 to 1; a
    // number under that flag still reads as a number.
    ExpectConversions<uint8_t>({{"300", 44},
                                {"255", 255},
                                {"-1", 0},
                                {"2.9", 2},
                                {"\"260\"", 4},
                                {"true", 0},
                                {"true", 1, JSONRead::kMetaFlagBooleanByte},
                                {"false", 0, JSONRead::kMetaFlagBooleanByte},
                                {"7", 7, JSONRead::kMetaFlagBooleanByte}});
    // The two ways of being too large differ: 65537 still fits 32 bits and wraps to 1, whereas
    // 1e10 is clamped to 4294967295 first and leaves 65535 in the low half.
    ExpectConversions<uint16_t>({{"65537", 1}, {"-3", 0}, {"1e10", 65535}});
    // With 32 bits there is nothing left to narrow, so the clamp itself is visible: 4294967296 is
    // one past the maximum and reads as the maximum, not as 0.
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
    // 9007199254740993 is 2^53 + 1, which no double can hold, so a reader that passed integers
    // through a double would return ...992 here. Unlike the 32-bit case, a large negative such as
    // -1e30 clamps to the minimum and not to 0.
    ExpectConversions<int64_t>({{"9007199254740993", 9007199254740993ll},
                                {"-9223372036854775808", std::numeric_limits<int64_t>::min()},
                                {"9223372036854775807", std::numeric_limits<int64_t>::max()},
                                {"-7", -7},
                                {"1.5", 1},
                                {"-1e30", std::numeric_limits<int64_t>::min()},
                                {"\"-123\"", -123},
                                {"true", 0},
                                {"null", 0}});
    // The unsigned maximum must survive exactly, as a number and, less one, as a string. Negative
    // fractions become 0, and what lies above the range clamps to the maximum.
    ExpectConversions<uint64_t>({{"18446744073709551615", std::numeric_limits<uint64_t>::max()},
                                 {"12", 12},
                                 {"1e30", std::numeric_limits<uint64_t>::max()},
                                 {"-1.5", 0},
                                 {"\"18446744073709551614\"", 18446744073709551614ull},
                                 {"[]", 0}});
    // Sixteen hexadecimal digits in memory order, either case; a short text fills only what it spells.
    const uint32_t hex = JSONRead::kMetaFlagHex64;
    // The first pair of digits is the lowest byte: "0201" stores 0x02 and then 0x01, which is
    // 0x0102 on a little-endian machine, with the bytes the text does not reach cleared. The
    // figures for letters past f fit a value of distance from 'a' plus ten: g is 16, so "0g" gives
    // 0x10; z is 35 (0x23), and (0x23 << 4) | 0x23 keeps 0x33 in its byte. A plain number under
    // the flag is read as usual.
    ExpectConversions<uint64_t>({{"\"0100000000000000\"", 1, hex},
                                 {"\"ffffffffffffffff\"", std::numeric_limits<uint64_t>::max(), hex},
                                 {"\"FFFFFFFFFFFFFFFF\"", std::numeric_limits<uint64_t>::max(), hex},
                                 {"\"efcdab8967452301\"", 0x0123456789ABCDEFull, hex},
                                 {"\"0201\"", 0x0102, hex},
                                 {"\"\"", 0, hex},
                                 {"5", 5, hex}});
    // A signed field receives the same bits, so sixteen f digits become -1.
    ExpectConversions<int64_t>({{"\"ffffffffffffffff\"", -1, hex}});
    // Characters that are not hexadecimal digits still map to nibbles, as stored texts expect.
    ExpectConversions<uint64_t>({{"\"0g00000000000000\"", 0x10, hex},
                                 {"\"zz00000000000001\"", 0x0100000000000033ull, hex},
                                 {"\"0g0\"", 0x10, hex}});
}

TEST(JSONReadConversion, FloatingPoint)
{
    // Strings go through a simpler number reader than bare numbers do. It stops at an exponent, so
    // "1.5e3" is 1.5, and it does not skip a leading blank, so " 1" is 0, although the integer
    // cases read " 42" as 42. It does accept a plus sign and a missing integer part, which JSON
    // numbers may not have.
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
    // A string read into a double has just float precision: "0.1" must equal 0.1f widened, which
    // differs from the 0.1 that the bare number gives. "2.5" cannot show this, since it is exact
    // in both types.
    ExpectConversions<double>({{"0.1", 0.1},
                               {"18446744073709551615", 18446744073709551615.0},
                               {"\"2.5\"", 2.5},
                               {"\"0.1\"", static_cast<double>(0.1f)},
                               {"false", 0.0},
                               {"[0.5]", 0.0}});
    // NaN compares unequal to itself, so EXPECT_EQ could not be used for these two.
    EXPECT_TRUE(std::isnan(ReadMember<double>("NaN")));
    // The parser accepts a fraction and an exponent after the bare words. They must not disturb
    // the value: NaN.5e3 is still NaN, and Inf.25 is still infinite.
    EXPECT_TRUE(std::isnan(ReadMember<double>("NaN.5e3")));
    EXPECT_EQ(-std::numeric_limits<float>::infinity(), ReadMember<float>("-Infinity"));
    EXPECT_EQ(std::numeric_limits<double>::infinity(), ReadMember<double>("Inf.25"));
}

// The library's own reader over a copy of text, with the reader's options and a handler that takes
// everything.
template <unsigned kExtraFlags> int LibraryParseErrorCode(const std::string& text)
{
    // Parsing in situ writes into its buffer, so the library gets a private copy and the caller's
    // text remains intact for the next comparison.
    std::string copy = text;
    rapidjson::InsituStringStream stream(copy.data());
    rapidjson::BaseReaderHandler<> handler;
    rapidjson::Reader reader;
    // The flags are a template argument of Parse and so must be constants, which is why the extra
    // ones arrive as a template parameter. With numbers passed on as strings, the library checks
    // their syntax but hands the handler raw text.
    constexpr unsigned kFlags = rapidjson::kParseNanAndInfFlag | rapidjson::kParseInsituFlag |
                                rapidjson::kParseNumbersAsStringsFlag | kExtraFlags;
    return static_cast<int>(reader.Parse<kFlags>(stream, handler).Code());
}

TEST(JSONRead, NumbersAreAcceptedAndRefusedAsTheLibraryDoes)
{
    // 400 digits are well beyond the roughly 309 that the largest double has, so these strings
    // exercise the bounds on long runs of digits, before and after the decimal point.
    const std::string nines(400, '9');
    const std::string zeros(400, '0');
    const std::string numbers[] = {
        "0", "-0", "7", "-7", "0.5", "1.25e3", "1E+5", "1e-5", "18446744073709551615", "18446744073709551616",
        "-9223372036854775808", "-9223372036854775809", "0.12345678901234567890123", "123.45678901234567e-2",
        // Malformed: no digits, no fraction digits, no exponent digits.
        "-", "-x", "+1", ".5", "-.5", "1.", "1.e5", "1.x", "1e", "1e+", "1e-", "1e+-5", "1ex", "01", "1.5.5", "1e5e5",
        "0x10", "- 1",
        // The non-finite forms and their misspellings.
        "NaN", "-NaN", "Infinity", "-Infinity", "Inf", "Infinit", "Infx", "Na", "N", "I", "NInf", "NaInf", "NaN.5",
        "NaN.", "NaNe", "NaNe5", "NaNe999", "Infinity.5e3", "Infinitye309", "-Infinity.0e309",
        // The bound on a positive exponent, which counts the fraction's digits.
        "1e308", "1e309", "1.5e308", "1.5e309", "0.001e310", "0.001e311", "0.00000000000000000001e327",
        "0.00000000000000000001e329", "1.12345678901234567890123e308", "1.12345678901234567890123e309",
        "123456789012345678901234567890e300", "123456789012345678901234567890.5e308", "9007199254740993.5e308",
        "0." + zeros + "1e700", "0." + zeros + "1e709", "0." + zeros + "1e710", "1e99999999999", "1e-99999999999",
        "1" + zeros, "-1" + zeros, "1" + zeros + ".5", "1" + zeros + "e5", nines, nines + nines, "-" + nines + nines,
        "0." + nines + "e400", "9." + nines + "e308", "9." + nines + "e309"};
    // Each number is tried in four surroundings, because what follows a number decides which error
    // is reported: a closing brace, a comma or bracket, the end of the text, or the end of a deep
    // nesting.
    for (const std::string& number : numbers)
    {
        // In an object, as the last thing in the text, and deeper than the recursive parse goes.
        const std::string texts[] = {"{\"v\":" + number + "}", "{\"v\":[" + number + "," + number + "]}", number,
                                     "[" + std::string(200, '[') + number + std::string(201, ']')};
        for (const std::string& text : texts)
        {
            // The expected code comes from the library at run time and is not written down, so the
            // reader has to agree on the kind of error and not just on whether there is one.
            EXPECT_EQ(LibraryParseErrorCode<0>(text), JSONRead(text.c_str(), 0, kMemTest).GetParseErrorCode())
                << text.substr(0, 80);
            // The in-place reader parses in a buffer of its own because text is still needed
            // afterwards, both for the library's run and for the failure message. Its codes are
            // compared with those of the iterative parse, while the copying reader above is held
            // to those of the recursive one.
            std::string buffer = text;
            EXPECT_EQ(LibraryParseErrorCode<rapidjson::kParseIterativeFlag>(text),
                      JSONRead(buffer.data(), 0, kMemTest, true).GetParseErrorCode())
                << text.substr(0, 80);
        }
    }
}

// Comparing bits is stricter than ==: it tells -0.0 from 0.0, and a NaN can equal itself.
uint64_t BitsOf(double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

TEST(JSONReadConversion, DoublesAreCorrectlyRounded)
{
    // These inputs sit on awkward boundaries.
    // 1.00000000000000011102230246251565404236316680908203125 is exactly 1 + 2^-53, halfway
    // between two doubles, and goes to the even 1.0; raising its last digit by one must give the
    // next double. 10e308 has an exponent the parser accepts, so it is no parse error, but its
    // value exceeds the largest double and reads as infinity. Too small a number becomes a zero
    // that keeps its sign.
    const struct
    {
        const char* member;
        double expected;
    } cases[] = {
        {"2.2250738585072011e-308", 2.2250738585072011e-308},
        {"2.4703282292062327e-324", 0.0}, // just below half the smallest subnormal
        {"2.4703282292062328e-324", 4.9406564584124654e-324},
        {"1.00000000000000011102230246251565404236316680908203125", 1.0},
        {"1.00000000000000011102230246251565404236316680908203126", 1.0000000000000002},
        {"7.3177701707893310e+15", 7.3177701707893310e+15},
        {"0.1", 0.1},
        {"-0.0", -0.0},
        {"123456789012345678901234567890", 123456789012345678901234567890.0},
        {"-18446744073709551616", -18446744073709551616.0},
        {"1e-400", 0.0},
        {"-1e-400", -0.0},
        {"10e308", std::numeric_limits<double>::infinity()},
        {"-99e307", -std::numeric_limits<double>::infinity()},
        // Negative, past 2^63 and within 2^64: no longer an integer kind.
        {"-10000000000000000000e-5", -1e14},
        {"-12345678901234567890.5", -12345678901234567890.5},
        {"12345678901234567890123.25e-3", 12345678901234567890.12325},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BitsOf(c.expected), BitsOf(ReadMember<double>(c.member))) << c.member;
}

// Two parallel arrays: decimal numbers, and 64-bit patterns written as hexadecimal strings. Texts
// without a "bits" member leave that array empty, so the same struct also serves the tests that
// read values alone.
template <typename T> struct Values
{
    dynamic_array<T> values{kMemTest};
    dynamic_array<uint64_t> bits{kMemTest};
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(values, "values");
        transfer.TransferSTLStyleArray(bits, "bits", JSONRead::kMetaFlagHex64);
    }
};

TEST(JSONRead, RandomDoublesReadBackBitExact)
{
    // The fixed seed gives the same sequence in every run, so a failure can be repeated.
    std::mt19937_64 random(17);
    Values<double> written;
    for (int i = 0; i < 20000; ++i)
    {
        // Random bit patterns, every fourth one subnormal; the non-finite ones are left out.
        uint64_t bits = random();
        // The mask clears the eleven exponent bits and keeps the sign and the 52 fraction bits,
        // which makes the value subnormal, or zero if no fraction bit is set. Random patterns
        // alone would hit that range about once in 2048 draws.
        if (i % 4 == 0)
            bits &= 0x800FFFFFFFFFFFFFull;
        double value;
        std::memcpy(&value, &bits, sizeof(value));
        // An exponent of all ones means infinity or NaN. NaN payloads could not survive being
        // written as a word, so neither kind belongs in a bit-exact round trip.
        if (std::isfinite(value))
            written.values.push_back(value);
    }
    JSONWrite writer;
    written.Transfer(writer);
    EngineString text;
    writer.OutputToString(text);

    JSONRead reader(text.c_str(), 0, kMemTest);
    ASSERT_EQ(0, reader.GetParseErrorCode());
    Values<double> read;
    read.Transfer(reader);
    // The loop below indexes both arrays by the same counter, so unequal sizes have to end the
    // test here.
    ASSERT_EQ(written.values.size(), read.values.size());
    size_t wrong = 0;
    for (size_t i = 0; i < written.values.size(); ++i)
    {
        // The counter is raised only on a mismatch, because && skips its right side otherwise.
        // Just the first five are printed, yet the count goes on, so the final check reports the
        // full number.
        if (BitsOf(written.values[i]) != BitsOf(read.values[i]) && ++wrong <= 5)
            ADD_FAILURE() << "wrote " << written.values[i] << " read " << read.values[i];
    }
    EXPECT_EQ(0u, wrong);
}

TEST(JSONReadConversion, DecimalsOfUpToNineteenDigitsAreCorrectlyRounded)
{
    // 9007199254740993 is 2^53 + 1, midway between ...992 and ...994; the ".0" makes it a decimal
    // and not an integer, and the tie goes to the even neighbour. The group around
    // 1844674407370955161.5 straddles the largest 64-bit significand: without the point its digits
    // are 18446744073709551615, exactly 2^64 - 1, while those of ...161.6 are one more and no
    // longer fit.
    const struct
    {
        const char* member;
        double expected;
    } cases[] = {
        {"0.10000000149011612", static_cast<double>(0.1f)},
        {"-0.30000001192092896", static_cast<double>(-0.3f)},
        {"0.9273617863655090", static_cast<double>(0.9273618f)},
        {"1e23", 1e23},
        {"9999999999999999999e27", 9999999999999999999e27},
        {"1234567890123456789e-27", 1234567890123456789e-27},
        {"1234567890123456789e-28", 1234567890123456789e-28},
        // Exactly halfway between two doubles: to the even one.
        {"9007199254740993.0", 9007199254740992.0},
        {"9007199254740995.0", 9007199254740996.0},
        {"4503599627370497.5", 4503599627370498.0},
        {"-9007199254740993.0", -9007199254740992.0},
        // A product rounded to 64 bits would fall on a halfway point the exact one lies below.
        {"5.032246e31", 5.032246e31},
        // Just beside the halfway point, on either side.
        {"9007199254740993.1", 9007199254740994.0},
        {"9007199254740992.9", 9007199254740992.0},
        {"9007199254740993.00000000000000000001", 9007199254740994.0},
        // Nineteen digits and one too many.
        {"1844674407370955160.5", 1844674407370955160.5},
        {"1844674407370955161.5", 1844674407370955161.5},
        {"1844674407370955161.6", 1844674407370955161.6},
        {"18446744073709551615.5", 18446744073709551615.5},
        {"0.0e-30", 0.0},
        {"-0.0e-30", -0.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BitsOf(c.expected), BitsOf(ReadMember<double>(c.member))) << c.member;
}

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
// The x87 at double precision for as long as it lives, as a library of the host may leave it.
class X87AtDoublePrecision
{
public:
    // The old control word is saved before it is changed and written back by the destructor, so
    // the lowered precision ends with the scope even if that is left early. Copying is deleted
    // because each copy would restore the word at a time of its own.
    X87AtDoublePrecision()
    {
        asm volatile("fnstcw %0" : "=m"(m_Saved));
        // Bits 8 and 9 of the x87 control word select the precision. Both are cleared and then set
        // to binary 10, which means a 53-bit significand; the remaining bits, such as the rounding
        // mode and exception masks, stay as they were.
        const uint16_t lowered = static_cast<uint16_t>((m_Saved & ~0x300) | 0x200);
        asm volatile("fldcw %0" : : "m"(lowered));
    }
    ~X87AtDoublePrecision() { asm volatile("fldcw %0" : : "m"(m_Saved)); }
    X87AtDoublePrecision(const X87AtDoublePrecision&) = delete;
    X87AtDoublePrecision& operator=(const X87AtDoublePrecision&) = delete;

private:
    uint16_t m_Saved = 0;
};
#endif

// The texts read as the elements of one array.
dynamic_array<double> ReadAsArray(const std::vector<std::string>& texts)
{
    // Putting the texts into one document means one parse for tens of thousands of numbers. The
    // texts must be valid JSON numbers, since a single malformed one would make the whole parse
    // fail.
    std::string text = "{\"values\":[";
    for (size_t i = 0; i < texts.size(); ++i)
        text += (i == 0 ? "" : ",") + texts[i];
    text += "]}";
    JSONRead reader(text.c_str(), 0, kMemTest);
    EXPECT_EQ(0, reader.GetParseErrorCode());
    Values<double> read;
    read.Transfer(reader);
    // The move is needed: read.values is a member of a local and not a local itself, so a plain
    // return would copy the array.
    return std::move(read.values);
}

// Expects each text to have read as the C++ library's correctly rounded conversion gives it.
void ExpectCorrectlyRounded(const std::vector<std::string>& texts, const dynamic_array<double>& read)
{
    // An ASSERT returns from the function it stands in, which therefore has to return void. It
    // ends just this helper and not the calling test.
    ASSERT_EQ(texts.size(), read.size());
    size_t wrong = 0;
    for (size_t i = 0; i < texts.size(); ++i)
    {
        double expected = 0.0;
        // std::from_chars accepts a leading minus but no plus, and the generated texts keep to
        // that. It does not depend on the locale, which makes it a stable reference.
        std::from_chars(texts[i].data(), texts[i].data() + texts[i].size(), expected);
        if (BitsOf(expected) != BitsOf(read[i]) && ++wrong <= 5)
            ADD_FAILURE() << texts[i] << " read as " << read[i] << " not " << expected;
    }
    EXPECT_EQ(0u, wrong);
}

// Decimals of 1 to 19 digits nearest the halfway point between two neighbouring doubles, on both sides of
// it, at every power of ten the 128-bit product path takes: where a product short of its exact value by
// the last bits of the power may fall on the wrong side of the halfway point.
std::vector<std::string> DecimalsBesideHalfwayPoints()
{
    // One decimal is made per round from a random double, then widened to the three integers
    // around it. Rounds may yield fewer than three texts, so callers must take the size from the
    // result.
    std::mt19937_64 random(31);
    std::vector<std::string> texts;
    for (int i = 0; i < 20000; ++i)
    {
        // Every third round draws from the full 1 to 19 digits and the others from 15 to 19,
        // because only long decimals come really close to a halfway point.
        const int digits = (i % 3 == 0) ? 1 + static_cast<int>(random() % 19) : 15 + static_cast<int>(random() % 5);
        const int exponent = static_cast<int>(random() % 55) - 27;
        // A double whose digits-digit decimals have the power of ten 10^exponent.
        const double low = std::pow(10.0, digits - 1 + exponent);
        // With 3 digits and exponent 2, low is 10^4, so the value lies between 10^4 and 10^5 and
        // its three-digit decimals are of the form ddd * 10^2. Choosing the logarithm uniformly
        // spreads the values evenly over that decade.
        const double value = low * std::pow(10.0, std::uniform_real_distribution<double>(0.0, 1.0)(random));
        // The midpoint of two neighbouring doubles needs 54 significant bits. A long double with
        // 64 of them, as the x87 has, holds it exactly; at double precision it would collapse onto
        // one of the two neighbours.
        const long double halfway = (static_cast<long double>(value) + std::nextafter(value, INFINITY)) / 2;
        char buffer[64];
        std::snprintf(buffer, sizeof(buffer), "%.*Le", digits - 1, halfway);
        std::string significand(buffer, std::strchr(buffer, 'e'));
        significand.erase(std::remove(significand.begin(), significand.end(), '.'), significand.end());
        // Dropping the point multiplies the printed number by 10^(digits - 1), and the exponent
        // makes up for it: 1.23e+04 with 3 digits becomes 123 and 4 - 2 = 2, hence 123e2. The
        // exponent is taken from the printed text because rounding may have carried into the next
        // power of ten.
        const int written = std::atoi(std::strchr(buffer, 'e') + 1) - (digits - 1);
        for (int step = -1; step <= 1; ++step)
        {
            // The step of -1 is converted to unsigned and the addition wraps, which subtracts one.
            // The significand starts with a nonzero digit, so it is at least 1 and cannot fall
            // below zero; nineteen nines plus one still fit in 64 bits.
            const std::string neighbour = std::to_string(std::stoull(significand) + step);
            // A step across a power of ten changes the length, as from 999 to 1000 or from 100 to
            // 99. Such a neighbour is dropped, so each text keeps the number of digits chosen for
            // its round.
            if (static_cast<int>(neighbour.size()) == digits)
                texts.push_back((i % 2 ? "-" : "") + neighbour + "e" + std::to_string(written));
        }
    }
    return texts;
}

TEST(JSONRead, DecimalsBesideHalfwayPointsReadCorrectlyRounded)
{
    const std::vector<std::string> texts = DecimalsBesideHalfwayPoints();
    ExpectCorrectlyRounded(texts, ReadAsArray(texts));
}

// Decimals exactly halfway between two doubles, and their neighbours one unit of the last digit away,
// at every power of ten where such a tie exists (10^-4 to 10^23), with significands up to the largest
// 64-bit one: the tie rounds to even, each neighbour to the double nearer to it.
TEST(JSONRead, ExactHalfwayDecimalsRoundToEven)
{
    std::mt19937_64 random(43);
    std::vector<std::string> texts;
    // The sign follows the parity of the list's length, so signs alternate from text to text and
    // ties are met on both sides of zero.
    const auto addWithNeighbours = [&](uint64_t significand, int exponent)
    {
        for (const uint64_t neighbour : {significand - 1, significand, significand + 1})
            texts.push_back((texts.size() % 2 ? "-" : "") + std::to_string(neighbour) + "e" + std::to_string(exponent));
    };
    // 10^e is 5^e * 2^e, and the factor of two merely moves the binary exponent. Whether a product
    // needs exactly 54 bits thus depends on the power of five alone.
    uint64_t powerOfFive = 1;
    // 23 is the last exponent that works, since 5^23 is still below 2^54 and 5^24 is not. There
    // lowest and count are both 1, which leaves the single tie 1e23 and its doublings.
    for (int exponent = 0; exponent <= 23; ++exponent, powerOfFive *= 5)
    {
        // significand * 5^exponent must be an odd number of 54 bits times a power of two.
        const uint64_t lowest = (uint64_t(1) << 53) / powerOfFive + 1;
        const uint64_t count = (uint64_t(1) << 54) / powerOfFive - lowest + 1;
        for (int i = 0; i < 50; ++i)
        {
            // Forcing the last bit makes the product odd, as every power of five is odd; an even
            // product would be representable and so no tie. The forced bit can lift the draw just
            // past the upper end, which the next check catches by looking for a 55th bit.
            const uint64_t odd = (lowest + random() % count) | 1;
            if (odd * powerOfFive >> 54 != 0)
                continue;
            // Doubling the significand moves the value into the next binade and keeps it a tie.
            // Going on until the top bit is set covers significands of every length up to 64 bits.
            for (int shift = 0; shift <= std::countl_zero(odd); ++shift)
                addWithNeighbours(odd << shift, exponent);
        }
    }
    powerOfFive = 1;
    // Here the significand has to contain 5^k, so that dividing by 10^k leaves odd / 2^k. A 54-bit
    // number times 5^4 = 625 stays below 2^64, but even the smallest one times 3125 exceeds it, so
    // -4 is the last exponent.
    for (int exponent = -1; exponent >= -4; --exponent)
    {
        // significand / 10^-exponent must be an odd number of 54 bits times a power of two, which may be
        // as small as 2^exponent.
        powerOfFive *= 5;
        for (int i = 0; i < 50; ++i)
        {
            // The shift leaves 53 random bits, the fixed bit 53 above them makes the number
            // exactly 54 bits long, and the final 1 makes it odd.
            const uint64_t odd = ((uint64_t(1) << 53) | (random() >> 11)) | 1;
            const uint64_t scaled = odd * powerOfFive;
            for (int shift = 0; shift <= std::countl_zero(scaled); ++shift)
                addWithNeighbours(scaled << shift, exponent);
        }
    }
    ExpectCorrectlyRounded(texts, ReadAsArray(texts));
}

// The conversion must not depend on the x87's state: at double precision, significands from 2^63 up would
// already round on their way into it, and a second rounding would follow.
TEST(JSONRead, DecimalsReadCorrectlyRoundedWithTheX87AtDoublePrecision)
{
#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
    // The texts are built before the precision is lowered, because their halfway points are
    // computed in long double and would be rounded at 53 bits.
    const std::vector<std::string> texts = DecimalsBesideHalfwayPoints();
    dynamic_array<double> read{kMemTest};
    {
        // The scope covers the reading alone. The reference conversions below run again with the
        // original control word, so a mismatch can be put down to the reader.
        X87AtDoublePrecision lowered;
        read = ReadAsArray(texts);
    }
    ExpectCorrectlyRounded(texts, read);
#else
    GTEST_SKIP() << "no x87 here";
#endif
}

// Every text of a sweep reads as the C++ library's correctly rounded conversion gives it: decimals of 1
// to 21 digits with the point anywhere and exponents far beyond the powers of ten that are exact, and
// the halfway points between neighbouring doubles of the binades where they take up to 19 digits.
TEST(JSONRead, DecimalsReadAsTheLibrarysCorrectlyRoundedConversion)
{
    std::mt19937_64 random(29);
    std::vector<std::string> texts;
    for (int i = 0; i < 100000; ++i)
    {
        const int digits = 1 + static_cast<int>(random() % 21);
        std::string text = (random() % 4 == 0) ? "-" : "";
        // A position of 0 stands for no point at all, since the loop places one only after the
        // first digit. A one-digit text thus gets none here.
        const int point = static_cast<int>(random() % static_cast<uint64_t>(digits));
        for (int d = 0; d < digits; ++d)
        {
            if (d == point && d != 0)
                text += '.';
            // JSON forbids a leading zero before further integer digits, so the first digit is
            // drawn from 1 to 9. It may be 0 if the point follows at once, as in 0.25, or if it is
            // the only digit.
            text += static_cast<char>('0' + ((d == 0 && digits > 1 && point != 1) ? 1 + random() % 9 : random() % 10));
        }
        // Without a point or an exponent the text would be parsed as an integer, and the decimal
        // conversion would be passed by.
        if (text.find('.') == std::string::npos)
            text += ".0";
        if (random() % 2 == 0)
            text += "e" + std::to_string(static_cast<int>(random() % 81) - 40);
        texts.push_back(text);
    }
    // Midpoints in binade b are multiples of 2^(b - 53). They are whole numbers from b = 53 up,
    // and below that they need 53 - b decimals to be exact.
    for (int binade = 40; binade <= 60; ++binade)
    {
        for (int i = 0; i < 500; ++i)
        {
            // 52 random bits fill the fraction of a number from 1 up to 2, which ldexp then moves
            // into the binade without rounding.
            const double low = std::ldexp(1.0 + static_cast<double>(random() >> 12) * 0x1p-52, binade);
            const long double halfway = (static_cast<long double>(low) + std::nextafter(low, INFINITY)) / 2;
            char buffer[64];
            // One decimal more than necessary is printed: in binade 50 a midpoint ends in at most
            // three decimals, such as .125, and four are written. From 53 on, the single ".0"
            // keeps the text from being read as an integer.
            std::snprintf(buffer, sizeof(buffer), "%.*Lf", binade >= 53 ? 1 : 53 - binade + 1, halfway);
            texts.push_back(buffer);
        }
    }

    ExpectCorrectlyRounded(texts, ReadAsArray(texts));
}

// The folder of this source file. A compiler cache may have made __FILE__ relative to the build folder
// the compiler ran in, which is an ancestor of the test executable's folder.
std::filesystem::path SourceFolder()
{
    const std::filesystem::path file(__FILE__);
    if (file.is_absolute())
        return file.parent_path();
    std::error_code error;
    // With the error argument, canonical returns an empty path on failure and does not throw. The
    // loop is then skipped and the relative folder is returned as it stands.
    std::filesystem::path folder = std::filesystem::canonical("/proc/self/exe", error).parent_path();
    for (; !folder.empty(); folder = folder.parent_path())
    {
        const std::filesystem::path candidate = folder / file.parent_path();
        // The TestData folder has to be there too, so that an unrelated ancestor that merely
        // contains the same relative path is passed over.
        if (std::filesystem::exists(candidate / "TestData", error))
            return candidate;
        // The parent of the root is the root itself, so without this the climb would never end.
        if (folder == folder.root_path())
            break;
    }
    return file.parent_path();
}

std::string ReadTestData(const char* name)
{
    // A file that cannot be opened yields an empty string and no error, so callers have to check
    // for that. Binary mode keeps the bytes untranslated.
    std::ifstream file(SourceFolder() / "TestData" / name, std::ios::binary);
    std::ostringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

TEST(JSONRead, NumbersWrittenByPythonReadBackBitExact)
{
    // Made by TestData/make-python-doubles.py: each number as Python's json module writes it, beside
    // its bits in memory order.
    const std::string text = ReadTestData("python-doubles.json");
    ASSERT_FALSE(text.empty());
    JSONRead reader(text.c_str(), 0, kMemTest);
    ASSERT_EQ(0, reader.GetParseErrorCode());
    Values<double> read;
    read.Transfer(reader);
    // The lower bound keeps the test from passing on a nearly empty file, and equal sizes allow
    // the loop to walk both arrays together.
    ASSERT_GT(read.values.size(), 2000u);
    ASSERT_EQ(read.bits.size(), read.values.size());
    size_t wrong = 0;
    for (size_t i = 0; i < read.values.size(); ++i)
    {
        if (BitsOf(read.values[i]) != read.bits[i] && ++wrong <= 5)
            ADD_FAILURE() << "value " << i << " read as " << read.values[i];
    }
    EXPECT_EQ(0u, wrong);

    // Python writes non-finite numbers as the same bare words as the engine.
    dynamic_array<double> nonFinite(kMemTest);
    // These two arrays are read straight from the reader, which still stands at the root object
    // after the struct's transfer. The comparison by bits demands the same NaN pattern that Python
    // stored, and the same sign on the infinities.
    dynamic_array<uint64_t> nonFiniteBits(kMemTest);
    reader.TransferSTLStyleArray(nonFinite, "nonFinite");
    reader.TransferSTLStyleArray(nonFiniteBits, "nonFiniteBits", JSONRead::kMetaFlagHex64);
    ASSERT_EQ(3u, nonFinite.size());
    ASSERT_EQ(3u, nonFiniteBits.size());
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(nonFiniteBits[i], BitsOf(nonFinite[i])) << i;
}

TEST(JSONReadConversion, Booleans)
{
    // A string counts as true only if it spells "true", in either case, so "1" and "yes" are
    // false. A number is true if it is not zero, fractions included. Null, objects and arrays are
    // false whatever they hold: [true] is not unwrapped.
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
    // Every member that is present replaces the starting text "old", even where the outcome is
    // empty. Fractions are written with six decimals, and null, objects and arrays give an empty
    // string.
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

// The defaults are nonzero so that a field that was kept can be told from one that was overwritten
// with a converted zero.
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
        // This has to follow the transfer of inner directly, since the next transfer would replace
        // the flag. It speaks of the member "inner" itself, even though the fields a and b were
        // transferred in between and may have been missing.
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
    // The inner fields come in reverse and "inner" precedes "number", so reading in the order of
    // the text would fail. The unknown "extra" is passed over, and of the two "number" members the
    // one with 8 counts.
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
    // The two members show the difference between a scalar and a structure. The string "x" is
    // converted to 0 and overwrites the default 5, while 17 has no members to offer, so a keeps
    // its 1 although "inner" was present.
    const Outer outer = ReadOuter("{\"inner\":17,\"number\":\"x\"}");
    EXPECT_EQ(0, outer.number);
    EXPECT_EQ(1, outer.inner.a);
    EXPECT_TRUE(outer.innerRead);
}

TEST(JSONRead, FlaggedFieldsAreSkippedOnlyUnderTheOption)
{
    // The field carries the flag in both rounds and only the reader's options change: without the
    // option it reads 3, with it the starting 1 remains.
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
    // A writable array is used, and it is declared before the reader so that it outlives it. The
    // escaped quotes check that decoding within the buffer, which shortens the text, gives the
    // right string.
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
        // The struct declares its current version and then asks for the one the data was stored
        // with. Since dataVersion starts at 0, which no case expects, a 0 would mean that the
        // object was never entered.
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
    // The version may be a number or a string of digits. If it is missing or is anything else,
    // "2a" or true for instance, the data counts as version 1. The fourth case puts a version on
    // the root, which must not carry over to the object inside it.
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
    // Name conversions are looked up by this type name, so it has to match the one passed at
    // registration.
    static const char* GetTypeString() { return "JSONTestRenamed"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(value, "m_NewName");
    }
};

TEST(JSONRead, OldFieldNamesAreFoundThroughTheReadersTableBeforeTheGlobalOne)
{
    // The test does not take this registration back, so it stays in force for later readers. It is
    // tied to a type name that no other struct here uses.
    RegisterAllowNameConversion("JSONTestRenamed", "m_GlobalName", "m_NewName");
    const char* text = "{\"r\":{\"m_GlobalName\":1,\"m_OwnName\":2}}";
    {
        JSONRead reader(text, 0, kMemTest);
        Renamed renamed;
        reader.Transfer(renamed, "r");
        EXPECT_EQ(1, renamed.value);
    }
    {
        // The table is declared before the reader because the reader is given a pointer to it and
        // must not outlive it. Both old names are in the text, so the result of 2 shows that the
        // reader's own table is consulted first.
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

// The container is a parameter because dynamic_array and std::vector are held to different
// expectations below. A dynamic_array is passed in on construction, which lets each test choose
// its memory label.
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
    // The array starts as {1, 2}, which separates three outcomes. An array or null replaces it,
    // null leaving it empty; a number or an object leaves it alone and logs one error; a missing
    // member leaves it alone silently. Elements follow the scalar conversions, so "8", 1.5 and
    // true become 8, 1 and 0.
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
        // Together with the count above, this shows that nothing but the expected message was
        // logged.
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

    // An array that already holds elements keeps its label. The same reader is used again, as
    // looking up a member by name does not use it up.
    ArrayField<dynamic_array<int32_t>> filled{dynamic_array<int32_t>(kMemDefault)};
    filled.values.push_back(0);
    filled.Transfer(reader);
    EXPECT_EQ(kMemDefault, filled.values.get_label());
}

TEST(JSONRead, AVectorThatChangesSizeEndsWithExactCapacity)
{
    // The starting size is 2, so one text makes the vector grow and the other makes it shrink.
    for (const char* text : {"{\"values\":[\"a\",\"b\",\"c\"]}", "{\"values\":[\"a\"]}"})
    {
        JSONRead reader(text, 0, kMemTest);
        ArrayField<std::vector<EngineString>> field;
        field.values = {"x", "y"};
        // The spare room makes the check meaningful: without it, capacity could match the size by
        // chance, notably when shrinking.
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
    // The z values 10 and 20 mark the existing elements. The second object has no z, so 20
    // survives there, while the third element is created during the read and starts with a z of 0.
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
    // A missing member leaves the value alone and clears the flag that the previous read had set.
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
    // Syntax errors carry the prefix and the parser's own text. Text that is valid JSON but has
    // another root, such as an array, a number or null, gets a separate message without the
    // prefix.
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
    // One capture spans the whole list: failures are reported through the error string alone, and
    // nothing may reach the log.
    LogCapture log;
    for (const Case& c : cases)
    {
        // The function takes a writable buffer, so the literal is copied into a string first.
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
    // At this depth, a parser that recursed once per bracket could be expected to exhaust the
    // stack.
    constexpr size_t kDepth = 300000;
    std::string unclosed(kDepth, '[');
    EngineString error;
    EXPECT_EQ(nullptr, CreateJSONReaderForScripting(unclosed.data(), error, 0));
    EXPECT_EQ("JSON parse error: Invalid value.", error);

    // The nested arrays are the first element of "values". An array read into an integer gives 0,
    // so the outcome is {0, 7}, and the 7 shows that parsing went on correctly after the deep
    // part.
    std::string closed = "{\"values\":[" + std::string(kDepth, '[') + std::string(kDepth, ']') + ",7]}";
    JSONRead* reader = CreateJSONReaderForScripting(closed.data(), error, 0);
    ASSERT_NE(nullptr, reader);
    ArrayField<dynamic_array<int32_t>> field{dynamic_array<int32_t>(kMemTest)};
    field.Transfer(*reader);
    EXPECT_EQ((std::vector<int32_t>{0, 7}), std::vector<int32_t>(field.values.begin(), field.values.end()));
    DestroyJSONReader(reader);
}

TEST(JSONRead, DeepNestingReadsTheSameFromACopy)
{
    // Deeper than the recursive parser goes: parsed again from the caller's text, which the first
    // attempt must not have changed (its escapes were already decoded in the copy).
    for (const size_t depth : {size_t(100), size_t(129), size_t(300000)})
    {
        const std::string text = "{\"s\":\"a\\\"b\\u00e9\",\"values\":[" + std::string(depth, '[') +
                                 std::string(depth, ']') + ",7],\"n\":\"x\\ty\"}";
        JSONRead reader(text.c_str(), 0, kMemTest);
        ASSERT_EQ(0, reader.GetParseErrorCode()) << depth;
        EngineString s;
        EngineString n;
        reader.Transfer(s, "s");
        reader.Transfer(n, "n");
        EXPECT_EQ("a\"b\xc3\xa9", s) << depth;
        EXPECT_EQ("x\ty", n) << depth;
        ArrayField<dynamic_array<int32_t>> field{dynamic_array<int32_t>(kMemTest)};
        field.Transfer(reader);
        EXPECT_EQ((std::vector<int32_t>{0, 7}), std::vector<int32_t>(field.values.begin(), field.values.end()));

        // An error past the deep part is still found.
        const std::string broken = "{\"values\":[" + std::string(depth, '[') + std::string(depth, ']') + ",}";
        // Code 3 is the library's error for an invalid value: after the comma another element is
        // due, and a brace cannot start one.
        EXPECT_EQ(3, JSONRead(broken.c_str(), 0, kMemTest).GetParseErrorCode()) << depth;
    }
}

TEST(CreateJSONReaderForScripting, ReadsAnObjectWithTheGameObjectLinkLeftOut)
{
    std::string text = "{\"number\":12}";
    EngineString error;
    // The caller passes 0x1 and the reader ends up with 0x4001, so the function keeps the given
    // flags and adds one of its own. The reader it returns belongs to the caller, who has to
    // release it with DestroyJSONReader.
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
// Reads its fields as the successive elements of an array.
struct Positional
{
    // No text below contains -1, so a field that still holds it was not reached.
    int32_t a = -1;
    int32_t b = -1;
    int32_t c = -1;
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // Without a name, the order of the calls decides which element each field gets, so
        // reordering these lines would change how the data is read.
        transfer.Transfer(a, nullptr);
        transfer.Transfer(b, nullptr);
        transfer.Transfer(c, nullptr);
    }
};

// The field after the two nested arrays checks that the outer position resumes where it stood once
// each inner array has been left.
struct PositionalPair
{
    Positional first;
    Positional second;
    int32_t after = -1;
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(first, nullptr);
        transfer.Transfer(second, nullptr);
        transfer.Transfer(after, nullptr);
    }
};

TEST(JSONRead, ANullNameReadsTheNextElementOfAnArray)
{
    // Running out of elements is no error: the remaining fields keep their values, as c does for
    // [5,"6"]. Elements are converted like named members, so "6" reads as 6.
    const struct
    {
        const char* text;
        int32_t a, b, c;
    } cases[] = {
        {"{\"v\":[1,2,3,4]}", 1, 2, 3}, {"{\"v\":[5,\"6\"]}", 5, 6, -1},           // nothing once the array is used up
        {"{\"v\":[]}", -1, -1, -1},     {"{\"v\":{\"a\":1,\"b\":2}}", -1, -1, -1}, // an object has no next element
        {"{\"v\":7}", -1, -1, -1},
    };
    for (const auto& c : cases)
    {
        JSONRead reader(c.text, 0, kMemTest);
        Field<Positional> field{};
        field.Transfer(reader);
        EXPECT_EQ(c.a, field.value.a) << c.text;
        EXPECT_EQ(c.b, field.value.b) << c.text;
        EXPECT_EQ(c.c, field.value.c) << c.text;
    }
    // At the root, an object, a null name finds nothing.
    JSONRead reader("{\"a\":1}", 0, kMemTest);
    int32_t value = 9;
    reader.Transfer(value, nullptr);
    EXPECT_EQ(9, value);
    EXPECT_FALSE(reader.DidReadLastProperty());
}

TEST(JSONRead, EachArrayEnteredKeepsItsOwnPosition)
{
    // The second inner array has just two elements. Its third field must stay at -1 and must not
    // run on into the outer 6, which belongs to the field after it.
    JSONRead reader("{\"v\":[[1,2,3],[4,5],6,7]}", 0, kMemTest);
    Field<PositionalPair> field{};
    field.Transfer(reader);
    EXPECT_EQ(1, field.value.first.a);
    EXPECT_EQ(3, field.value.first.c);
    EXPECT_EQ(4, field.value.second.a);
    EXPECT_EQ(5, field.value.second.b);
    EXPECT_EQ(-1, field.value.second.c);
    EXPECT_EQ(6, field.value.after);

    // Container elements that are arrays are read the same way, each from its start.
    JSONRead list("{\"values\":[[1,2,3],[4],[]]}", 0, kMemTest);
    ArrayField<std::vector<Positional>> elements;
    elements.Transfer(list);
    ASSERT_EQ(3u, elements.values.size());
    EXPECT_EQ(3, elements.values[0].c);
    EXPECT_EQ(4, elements.values[1].a);
    EXPECT_EQ(-1, elements.values[1].b);
    EXPECT_EQ(-1, elements.values[2].a);

    // HasNode on an array gives the next element too, and moves past it.
    JSONRead nodes("{\"v\":[10,20]}", 0, kMemTest);
    // A local struct cannot have member templates, so this Transfer takes a JSONRead directly.
    struct Probe
    {
        std::vector<int> seen;
        void Transfer(JSONRead& reader)
        {
            // Each call moves on by one element and the call after the last returns null, which
            // ends the loop. Calling HasNode twice for the same element would skip one.
            while (const JSONValue* node = reader.HasNode(nullptr))
                seen.push_back(node->GetInt());
        }
    } probe;
    nodes.Transfer(probe, "v");
    EXPECT_EQ((std::vector<int>{10, 20}), probe.seen);
}

struct StyleReference
{
    PPtr<Object> font;
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.TransferInstanceIDReference(font, "m_Font");
    }
};

TEST(JSONRead, InstanceIDReferencesInsideValueTypes)
{
    // The reference starts at 77. An object without "instanceID", or a value that is not an
    // object, resets it to 0; only a missing m_Font keeps 77.
    const struct
    {
        const char* text;
        int32_t expected;
    } cases[] = {
        {"{\"m_Font\":{\"instanceID\":1234}}", 1234},
        {"{\"m_Font\":{\"instanceID\":-12,\"other\":3}}", -12},
        {"{\"m_Font\":{\"instanceID\":\"42\"}}", 42},
        {"{\"m_Font\":1234}", 0},
        {"{\"m_Font\":{\"m_FileID\":5}}", 0},
        {"{\"m_Font\":null}", 0},
        {"{}", 77}, // absent: kept
    };
    for (const auto& c : cases)
    {
        // The file identifier flag is set on purpose: the number must come through unchanged, with
        // no mapping between files.
        JSONRead reader(c.text, TransferFlags::FileIdentifiers, kMemTest);
        StyleReference style;
        style.font.SetInstanceID(77);
        style.Transfer(reader);
        EXPECT_EQ(c.expected, style.font.GetInstanceID()) << c.text;
    }

    // Written in the same form whatever the flags, and read back.
    for (const uint32_t flags : {0u, static_cast<uint32_t>(TransferFlags::FileIdentifiers)})
    {
        StyleReference style;
        style.font.SetInstanceID(-40);
        JSONWrite writer(flags);
        style.Transfer(writer);
        EngineString text;
        writer.OutputToString(text);
        EXPECT_EQ("{\"m_Font\":{\"instanceID\":-40}}", text);
        JSONRead reader(text.c_str(), flags, kMemTest);
        StyleReference read;
        read.Transfer(reader);
        EXPECT_EQ(-40, read.font.GetInstanceID());
    }
}

struct ManagedReference
{
    PPtr<Object> reference;
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // An ordinary transfer of the reference, unlike TransferInstanceIDReference above, uses
        // "m_FileID" and "m_PathID", and the reader's flags decide what they mean.
        transfer.Transfer(reference, "m_Reference");
    }
};

class JSONReadReferences : public testing::Test
{
protected:
    void SetUp() override
    {
        EnsureAllTypesInitialized();
        // The path contains the name of the running test, so each test registers a file of its own
        // and does not see identifiers left by another.
        m_Path = "json-read-tests/" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name());
        m_FileIndex = GetPersistentManager().InsertPathName(m_Path, true);
        // This file becomes the one that a file identifier of 0 refers to while reading. The
        // previous one is remembered, as the setting belongs to the shared manager.
        m_Previous = GetPersistentManager().SetActiveReadingNameSpace(m_FileIndex);
    }
    void TearDown() override
    {
        // The previous namespace is put back before the path is removed, so the manager does not
        // go on using the index of a file that is gone.
        GetPersistentManager().SetActiveReadingNameSpace(m_Previous);
        static_cast<void>(GetPersistentManager().RemoveFileFromRemapper(m_Path));
    }

    static int32_t Read(const char* text, uint32_t flags)
    {
        JSONRead reader(text, flags, kMemTest);
        ManagedReference holder;
        // 12345 stands for an untouched reference: getting it back means that the reader did not
        // assign anything.
        holder.reference.SetInstanceID(12345);
        holder.Transfer(reader);
        return holder.reference.GetInstanceID();
    }

    std::string m_Path;
    int32_t m_FileIndex = -1;
    int32_t m_Previous = -1;
};

TEST_F(JSONReadReferences, WithoutFileIdentifiersTheFileIDIsTheInstanceID)
{
    // Without the flag the number in m_FileID is taken as the instance ID itself, negative values
    // included, and no file is consulted.
    EXPECT_EQ(42, Read("{\"m_Reference\":{\"m_FileID\":42,\"m_PathID\":0}}", 0));
    // The path identifier is read and ignored.
    EXPECT_EQ(-40, Read("{\"m_Reference\":{\"m_FileID\":-40,\"m_PathID\":9}}", 0));
    EXPECT_EQ(0, Read("{\"m_Reference\":{\"m_FileID\":0,\"m_PathID\":5}}", 0));
    // A missing "m_FileID", or a missing reference, keeps the value.
    EXPECT_EQ(12345, Read("{\"m_Reference\":{\"m_PathID\":5}}", 0));
    EXPECT_EQ(12345, Read("{}", 0));
}

TEST_F(JSONReadReferences, WithFileIdentifiersThePairGoesThroughTheFileMapping)
{
    const int32_t local5 = GetPersistentManager().GetInstanceIDFromPathAndFileID(m_Path, 5);
    // 0 is the null reference, so if the manager returned it here, the comparisons below could
    // hold without any mapping having taken place.
    ASSERT_NE(0, local5);
    const uint32_t flags = TransferFlags::FileIdentifiers;
    EXPECT_EQ(local5, Read("{\"m_Reference\":{\"m_FileID\":0,\"m_PathID\":5}}", flags));
    // The order of the two members does not matter, and the path identifier may be a string of
    // digits.
    EXPECT_EQ(local5, Read("{\"m_Reference\":{\"m_PathID\":\"5\",\"m_FileID\":0}}", flags));
    // Path identifier 0 is the null reference; a file identifier the file does not list gives 0.
    EXPECT_EQ(0, Read("{\"m_Reference\":{\"m_FileID\":0,\"m_PathID\":0}}", flags));
    EXPECT_EQ(0, Read("{\"m_Reference\":{\"m_FileID\":3,\"m_PathID\":5}}", flags));

    // What the writer maps from the file being written reads back to the same object.
    const int32_t previous = GetPersistentManager().SetActiveWritingNameSpace(m_FileIndex);
    ManagedReference holder;
    holder.reference.SetInstanceID(local5);
    JSONWrite writer(flags);
    holder.Transfer(writer);
    GetPersistentManager().SetActiveWritingNameSpace(previous);
    EngineString text;
    writer.OutputToString(text);
    EXPECT_EQ("{\"m_Reference\":{\"m_FileID\":0,\"m_PathID\":5}}", text);
    // Reading resolves file 0 through the reading namespace that SetUp chose. It is the same file,
    // so the pair leads back to the same instance ID.
    EXPECT_EQ(local5, Read(text.c_str(), flags));
}
} // namespace
