#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/Strings/UnicodeConversion.h"

namespace
{
// Runs the conversion into a buffer of exactly one unit per byte, as the contract allows.
bool Convert(const std::string& utf8, std::u16string& result)
{
    std::vector<char16_t> buffer(utf8.size() + 1, u'\xFFFF');
    size_t count = 12345;
    const bool ok = UTF8ToUTF16(utf8.data(), utf8.size(), buffer.data(), count);
    EXPECT_LE(count, utf8.size());
    result.assign(buffer.data(), count);
    return ok;
}

TEST(UnicodeConversion, ValidTextConverts)
{
    struct Case
    {
        const char* name;
        std::string utf8;
        std::u16string utf16;
    };
    const Case cases[] = {
        {"empty", "", u""},
        {"ascii", "Hello, world", u"Hello, world"},
        {"embedded nul", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"two-byte lowest", "\xC2\x80", u"\u0080"},
        {"two-byte", "caf\xC3\xA9", u"caf\u00E9"},
        {"two-byte highest", "\xDF\xBF", u"\u07FF"},
        {"three-byte lowest", "\xE0\xA0\x80", u"\u0800"},
        {"three-byte", "\xE2\x82\xAC 5", u"\u20AC 5"},
        {"below surrogates", "\xED\x9F\xBF", u"\uD7FF"},
        {"above surrogates", "\xEE\x80\x80", u"\uE000"},
        {"three-byte highest", "\xEF\xBF\xBF", u"\uFFFF"},
        {"four-byte lowest", "\xF0\x90\x80\x80", u"\U00010000"},
        {"emoji pair", "\xF0\x9F\x98\x80!", u"\U0001F600!"},
        {"four-byte highest", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        {"mixed", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z", u"a\u00E9\u20AC\U0001F600z"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::u16string result;
        EXPECT_TRUE(Convert(c.utf8, result));
        EXPECT_EQ(result, c.utf16);
    }
    // The surrogate pair of the largest code point, unit by unit.
    std::u16string highest;
    ASSERT_TRUE(Convert("\xF4\x8F\xBF\xBF", highest));
    ASSERT_EQ(highest.size(), 2u);
    EXPECT_EQ(highest[0], 0xDBFF);
    EXPECT_EQ(highest[1], 0xDFFF);
}

// Each malformed input, strict and lenient: the result code, the units written before the fault
// and where the source cursor stops. The source sits alone in a heap block of its exact size, so
// any read past it shows under AddressSanitizer.
TEST(UnicodeConversion, MalformedUTF8StopsOnTheFaultySequence)
{
    struct Case
    {
        const char* name;
        std::string utf8;
        ConversionResult strict;
        ConversionResult lenient;
        std::u16string prefix; // converted before the fault
        size_t stop;           // byte offset where the source cursor stops
    };
    const Case cases[] = {
        {"lone continuation", "ab\x80", ConversionSourceIllegal, ConversionSourceIllegal, u"ab", 2},
        {"overlong two-byte C0", "\xC0\xAF", ConversionSourceIllegal, ConversionSourceIllegal, u"", 0},
        {"overlong two-byte C1", "\xC1\xBF", ConversionSourceIllegal, ConversionSourceIllegal, u"", 0},
        {"overlong three-byte", "\xE0\x9F\xBF", ConversionSourceIllegal, ConversionSourceIllegal, u"", 0},
        {"overlong four-byte", "\xF0\x8F\xBF\xBF", ConversionSourceIllegal, ConversionSourceIllegal, u"", 0},
        {"overlong nul", "x\xC0\x80", ConversionSourceIllegal, ConversionSourceIllegal, u"x", 1},
        {"high surrogate", "\xED\xA0\x80", ConversionSourceIllegal, ConversionSourceIllegal, u"", 0},
        {"low surrogate", "\xED\xBF\xBF", ConversionSourceIllegal, ConversionSourceIllegal, u"", 0},
        {"encoded pair", "\xED\xA0\xBD\xED\xB8\x80", ConversionSourceIllegal, ConversionSourceIllegal, u"", 0},
        {"above U+10FFFF", "\xF4\x90\x80\x80", ConversionSourceIllegal, ConversionSourceIllegal, u"", 0},
        {"lead F5", "\xF5\x80\x80\x80", ConversionSourceIllegal, ConversionSourceIllegal, u"", 0},
        {"five-byte form", "\xF8\x88\x80\x80\x80", ConversionSourceIllegal, ConversionSourceIllegal, u"", 0},
        {"six-byte form", "\xFC\x84\x80\x80\x80\x80", ConversionSourceIllegal, ConversionSourceIllegal, u"", 0},
        {"missing continuation", "\xE2\x41\x41", ConversionSourceIllegal, ConversionSourceIllegal, u"", 0},
        {"nul inside sequence", std::string("\xE2\x00\xAC", 3), ConversionSourceIllegal, ConversionSourceIllegal, u"",
         0},
        {"truncated two-byte", "ok\xC3", ConversionSourceExhausted, ConversionSourceExhausted, u"ok", 2},
        {"truncated three-byte", "\xE2\x82", ConversionSourceExhausted, ConversionSourceExhausted, u"", 0},
        {"truncated four-byte", "\xC3\xA9\xF0\x9F\x98", ConversionSourceExhausted, ConversionSourceExhausted, u"\u00E9",
         2},
        {"lone FF at the end", "a\xFF", ConversionSourceExhausted, ConversionSourceExhausted, u"a", 1},
    };
    for (const Case& c : cases)
    {
        for (const bool lenient : {false, true})
        {
            SCOPED_TRACE(std::string(c.name) + (lenient ? " lenient" : " strict"));
            std::unique_ptr<uint8_t[]> source(new uint8_t[c.utf8.size()]);
            std::memcpy(source.get(), c.utf8.data(), c.utf8.size());
            std::unique_ptr<char16_t[]> target(new char16_t[c.utf8.size()]);
            const uint8_t* in = source.get();
            char16_t* out = target.get();
            const ConversionResult result =
                ConvertUTF8toUTF16(&in, in + c.utf8.size(), &out, out + c.utf8.size(), lenient);
            EXPECT_EQ(result, lenient ? c.lenient : c.strict);
            EXPECT_EQ(std::u16string(target.get(), out), c.prefix);
            EXPECT_EQ(static_cast<size_t>(in - source.get()), c.stop);

            std::u16string whole;
            EXPECT_FALSE(Convert(c.utf8, whole));
            EXPECT_EQ(whole, u"");
        }
    }
}

TEST(UnicodeConversion, MalformedUTF16IsRefusedWhenStrictAndKeptWhenLenient)
{
    struct Case
    {
        const char* name;
        std::u16string utf16;
        size_t strictStop;   // unit offset of the refused surrogate
        std::string lenient; // bytes written when lenient
    };
    const Case cases[] = {
        {"lone high at the end", u"a\xD83D", 1, "a\xED\xA0\xBD"},
        {"high then letter", u"\xD83Dz", 0, "\xED\xA0\xBDz"},
        {"high then high", u"\xD83D\xD83D\xDE00", 0, "\xED\xA0\xBD\xF0\x9F\x98\x80"},
        {"lone low", u"x\xDE00y", 1, "x\xED\xB8\x80y"},
        {"reversed pair", u"\xDE00\xD83D", 0, "\xED\xB8\x80\xED\xA0\xBD"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const size_t capacity = c.utf16.size() * 3;
        std::unique_ptr<char16_t[]> source(new char16_t[c.utf16.size()]);
        std::memcpy(source.get(), c.utf16.data(), c.utf16.size() * sizeof(char16_t));
        std::unique_ptr<uint8_t[]> target(new uint8_t[capacity]);

        const char16_t* in = source.get();
        uint8_t* out = target.get();
        EXPECT_EQ(ConvertUTF16toUTF8(&in, in + c.utf16.size(), &out, out + capacity, false), ConversionSourceIllegal);
        EXPECT_EQ(static_cast<size_t>(in - source.get()), c.strictStop);

        in = source.get();
        out = target.get();
        EXPECT_EQ(ConvertUTF16toUTF8(&in, in + c.utf16.size(), &out, out + capacity, true), ConversionOK);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(target.get()), reinterpret_cast<char*>(out)), c.lenient);
        EXPECT_EQ(in, source.get() + c.utf16.size());

        size_t bytes = 0;
        ASSERT_TRUE(UTF16ToUTF8(source.get(), c.utf16.size(), reinterpret_cast<char*>(target.get()), bytes));
        EXPECT_EQ(std::string(reinterpret_cast<char*>(target.get()), bytes), c.lenient);
    }
}

TEST(UnicodeConversion, UTF16PairGivesFourBytes)
{
    const char16_t units[] = {0xD83D, 0xDE00};
    char bytes[6];
    size_t count = 0;
    ASSERT_TRUE(UTF16ToUTF8(units, 2, bytes, count));
    EXPECT_EQ(std::string(bytes, count), "\xF0\x9F\x98\x80");
}

// A target one unit or byte too small stops before the sequence that does not fit, cursors on it.
TEST(UnicodeConversion, SmallTargetStopsBeforeTheSequence)
{
    const std::string utf8 = "a\xF0\x9F\x98\x80";
    char16_t units[2];
    const uint8_t* in = reinterpret_cast<const uint8_t*>(utf8.data());
    char16_t* out = units;
    EXPECT_EQ(ConvertUTF8toUTF16(&in, in + utf8.size(), &out, units + 2, false), ConversionTargetExhausted);
    EXPECT_EQ(out, units + 1);
    EXPECT_EQ(in, reinterpret_cast<const uint8_t*>(utf8.data()) + 1);

    const char16_t source[] = {u'a', 0x20AC};
    uint8_t bytes[3];
    const char16_t* from = source;
    uint8_t* to = bytes;
    EXPECT_EQ(ConvertUTF16toUTF8(&from, source + 2, &to, bytes + 3, false), ConversionTargetExhausted);
    EXPECT_EQ(to, bytes + 1);
    EXPECT_EQ(from, source + 1);
}

// Every scalar value, encoded by hand, converts back to itself.
TEST(UnicodeConversion, EveryScalarValueRoundTrips)
{
    for (uint32_t cp = 0; cp <= 0x10FFFF; ++cp)
    {
        if (cp >= 0xD800 && cp <= 0xDFFF)
            continue;
        std::string utf8;
        if (cp < 0x80)
        {
            utf8 += static_cast<char>(cp);
        }
        else if (cp < 0x800)
        {
            utf8 += static_cast<char>(0xC0 | (cp >> 6));
            utf8 += static_cast<char>(0x80 | (cp & 0x3F));
        }
        else if (cp < 0x10000)
        {
            utf8 += static_cast<char>(0xE0 | (cp >> 12));
            utf8 += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (cp & 0x3F));
        }
        else
        {
            utf8 += static_cast<char>(0xF0 | (cp >> 18));
            utf8 += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            utf8 += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (cp & 0x3F));
        }
        char16_t units[4];
        size_t count = 0;
        ASSERT_TRUE(UTF8ToUTF16(utf8.data(), utf8.size(), units, count)) << std::hex << cp;
        const uint32_t decoded =
            count == 1 ? units[0] : 0x10000 + ((uint32_t(units[0]) - 0xD800) << 10) + (uint32_t(units[1]) - 0xDC00);
        ASSERT_EQ(count, cp < 0x10000 ? 1u : 2u) << std::hex << cp;
        ASSERT_EQ(decoded, cp);
    }
}
} // namespace
