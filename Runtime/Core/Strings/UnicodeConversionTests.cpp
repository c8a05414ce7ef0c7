#include <gtest/gtest.h>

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
    const bool ok = ConvertUTF8ToUTF16(utf8.data(), utf8.size(), buffer.data(), count);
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

TEST(UnicodeConversion, InvalidTextFailsAfterTheValidPrefix)
{
    struct Case
    {
        const char* name;
        std::string utf8;
        std::u16string prefix; // converted before the fault
    };
    const Case cases[] = {
        {"lone continuation", "ab\x80", u"ab"},
        {"overlong two-byte C0", "\xC0\xAF", u""},
        {"overlong two-byte C1", "\xC1\xBF", u""},
        {"overlong three-byte", "\xE0\x9F\xBF", u""},
        {"overlong four-byte", "\xF0\x8F\xBF\xBF", u""},
        {"overlong nul", "x\xC0\x80", u"x"},
        {"high surrogate", "\xED\xA0\x80", u""},
        {"low surrogate", "\xED\xBF\xBF", u""},
        {"encoded surrogate pair", "\xED\xA0\xBD\xED\xB8\x80", u""},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u""},
        {"lead F5", "\xF5\x80\x80\x80", u""},
        {"lead FF", "\xFF", u""},
        {"truncated two-byte", "ok\xC3", u"ok"},
        {"truncated three-byte", "\xE2\x82", u""},
        {"truncated four-byte", "\xC3\xA9\xF0\x9F\x98", u"\u00E9"},
        {"missing continuation", "\xE2\x41\x41", u""},
        {"nul inside sequence", std::string("\xE2\x00\xAC", 3), u""},
        {"five-byte form", "\xF8\x88\x80\x80\x80", u""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::u16string result;
        EXPECT_FALSE(Convert(c.utf8, result));
        EXPECT_EQ(result, c.prefix);
    }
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
        ASSERT_TRUE(ConvertUTF8ToUTF16(utf8.data(), utf8.size(), units, count)) << std::hex << cp;
        const uint32_t decoded =
            count == 1 ? units[0] : 0x10000 + ((uint32_t(units[0]) - 0xD800) << 10) + (uint32_t(units[1]) - 0xDC00);
        ASSERT_EQ(count, cp < 0x10000 ? 1u : 2u) << std::hex << cp;
        ASSERT_EQ(decoded, cp);
    }
}
} // namespace
