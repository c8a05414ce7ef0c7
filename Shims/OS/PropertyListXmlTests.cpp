#include "Shims/OS/PropertyListXml.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace
{
using osshim::ParseXmlPropertyList;
using osshim::PlistValue;

std::string InPlist(const std::string& body)
{
    return "<plist version=\"1.0\">" + body + "</plist>";
}

TEST(PropertyListXml, ReadsADocumentWithEveryKindOfValue)
{
    const std::string document =
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!-- written by hand -->\n"
        "<!DOCTYPE plist PUBLIC \"-//Vanto//DTD PLIST 1.0//EN\" \"http://example.com/a>b.dtd\" "
        "[ <!ENTITY unused \"x>y\"> ]>\n"
        "<plist version=\"1.0\">\n"
        "<dict>\n"
        "\t<key>Name</key>\n"
        "\t<string>Caf\xC3\xA9 &amp; Bar</string>\n"
        "\t<key>ProvisionedDevices</key>\n"
        "\t<array>\n"
        "\t\t<string>00008030-001A</string>\n"
        "\t\t<string/>\n"
        "\t</array>\n"
        "\t<key>Entitlements</key>\n"
        "\t<dict>\n"
        "\t\t<key>get-task-allow</key>\n"
        "\t\t<true/>\n"
        "\t\t<key>beta</key>\n"
        "\t\t<false></false>\n"
        "\t</dict>\n"
        "\t<key>DeveloperCertificates</key>\n"
        "\t<array>\n"
        "\t\t<data>\n\t\tAP8Q\n\t\t</data>\n"
        "\t</array>\n"
        "\t<key>CreationDate</key>\n"
        "\t<date>2024-02-29T12:30:15Z</date>\n"
        "\t<key>TimeToLive</key>\n"
        "\t<integer>365</integer>\n"
        "\t<key>Ratio</key>\n"
        "\t<real>0.25</real>\n"
        "\t<key>Empty</key>\n"
        "\t<dict/>\n"
        "</dict>\n"
        "</plist>\n"
        "<!-- trailing -->\n";

    PlistValue entitlements = PlistValue::Dictionary();
    entitlements.Set("get-task-allow", PlistValue::Bool(true));
    entitlements.Set("beta", PlistValue::Bool(false));
    PlistValue expected = PlistValue::Dictionary();
    expected.Set("Name", PlistValue::String("Caf\xC3\xA9 & Bar"));
    expected.Set("ProvisionedDevices",
                 PlistValue::Array({PlistValue::String("00008030-001A"), PlistValue::String("")}));
    expected.Set("Entitlements", entitlements);
    expected.Set("DeveloperCertificates", PlistValue::Array({PlistValue::Data({0x00, 0xFF, 0x10})}));
    expected.Set("CreationDate", PlistValue::Date(730902615.0));
    expected.Set("TimeToLive", PlistValue::Int64(365));
    expected.Set("Ratio", PlistValue::Double(0.25));
    expected.Set("Empty", PlistValue::Dictionary());

    const std::optional<PlistValue> parsed = ParseXmlPropertyList(document);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(*parsed, expected);
}

TEST(PropertyListXml, ReadsTheTextOfEachElementAsTheFormatDefines)
{
    const double infinity = std::numeric_limits<double>::infinity();
    const struct
    {
        const char* name;
        std::string body;
        PlistValue expected;
    } cases[] = {
        {"string keeps its whitespace", "<string>  a\tb \n</string>", PlistValue::String("  a\tb \n")},
        {"line ends read as LF", "<string>one\r\ntwo\rthree</string>", PlistValue::String("one\ntwo\nthree")},
        {"named entities", "<string>&lt;a&gt; &amp; &quot;b&quot; &apos;c&apos;</string>",
         PlistValue::String("<a> & \"b\" 'c'")},
        {"character references", "<string>&#65;&#x42;&#x20AC;&#x1F600;&#13;</string>",
         PlistValue::String("AB\xE2\x82\xAC\xF0\x9F\x98\x80\r")},
        {"CDATA", "<string>x<![CDATA[<key> & </string>]]>y</string>", PlistValue::String("x<key> & </string>y")},
        {"comments and instructions inside text", "<string>a<!-- <b/> -->b<?pi c?>c</string>",
         PlistValue::String("abc")},
        {"empty string", "<string></string>", PlistValue::String("")},
        {"base64 with whitespace", "<data>SGVs\n  bG8=</data>", PlistValue::Data({'H', 'e', 'l', 'l', 'o'})},
        {"base64 without padding", "<data>SGVsbG8</data>", PlistValue::Data({'H', 'e', 'l', 'l', 'o'})},
        {"empty data", "<data/>", PlistValue::Data({})},
        {"integer with whitespace and sign", "<integer>\n -42 \n</integer>", PlistValue::Int64(-42)},
        {"hexadecimal integer", "<integer>0x7fffffffffffffff</integer>",
         PlistValue::Int64(std::numeric_limits<int64_t>::max())},
        {"smallest integer", "<integer>-9223372036854775808</integer>",
         PlistValue::Int64(std::numeric_limits<int64_t>::min())},
        {"real with exponent", "<real>-1.5e3</real>", PlistValue::Double(-1500.0)},
        {"real with plus sign", "<real>+.5</real>", PlistValue::Double(0.5)},
        {"infinite real", "<real>-inf</real>", PlistValue::Double(-infinity)},
        {"reference date", "<date>2001-01-01T00:00:00Z</date>", PlistValue::Date(0.0)},
        {"date before the reference date", "<date>1970-01-01T00:00:00Z</date>", PlistValue::Date(-978307200.0)},
        {"true", "<true/>", PlistValue::Bool(true)},
        {"false with an end tag", "<false> </false>", PlistValue::Bool(false)},
        {"empty array", "<array></array>", PlistValue::Array()},
        {"array in order", "<array><integer>1</integer><integer>2</integer></array>",
         PlistValue::Array({PlistValue::Int64(1), PlistValue::Int64(2)})},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::optional<PlistValue> inPlist = ParseXmlPropertyList(InPlist(c.body));
        ASSERT_TRUE(inPlist.has_value());
        EXPECT_EQ(*inPlist, c.expected);
        // A document may also be its one value without the plist element.
        const std::optional<PlistValue> bare = ParseXmlPropertyList(c.body);
        ASSERT_TRUE(bare.has_value());
        EXPECT_EQ(*bare, c.expected);
    }

    const std::optional<PlistValue> nan = ParseXmlPropertyList("<real>nan</real>");
    ASSERT_TRUE(nan.has_value());
    EXPECT_TRUE(std::isnan(nan->real));
}

TEST(PropertyListXml, ALaterDuplicateKeyReplacesTheValueInItsPlace)
{
    const std::optional<PlistValue> parsed =
        ParseXmlPropertyList(InPlist("<dict><key>a</key><integer>1</integer><key>b</key><integer>2</integer>"
                                     "<key>a</key><integer>3</integer><key/><string>empty key</string></dict>"));
    ASSERT_TRUE(parsed.has_value());
    PlistValue expected = PlistValue::Dictionary();
    expected.Set("a", PlistValue::Int64(3));
    expected.Set("b", PlistValue::Int64(2));
    expected.Set("", PlistValue::String("empty key"));
    EXPECT_EQ(*parsed, expected);
}

TEST(PropertyListXml, MalformedOrOutOfRangeDocumentsGiveNothing)
{
    const struct
    {
        const char* name;
        std::string document;
    } cases[] = {
        {"empty input", ""},
        {"whitespace only", " \n\t"},
        {"plist without a value", "<plist version=\"1.0\"></plist>"},
        {"empty plist element", "<plist/>"},
        {"two values in the plist", InPlist("<true/><false/>")},
        {"two bare values", "<true/><false/>"},
        {"a value after the plist", InPlist("<true/>") + "<true/>"},
        {"cut short in a dictionary", "<plist><dict><key>a</key><string>b</string>"},
        {"cut short in a string", "<plist><string>abc"},
        {"cut short in a tag", "<plist><dict"},
        {"cut short in a key", "<plist><dict><key>a"},
        {"mismatched end tag", InPlist("<array></dict>")},
        {"end tag without a start", "</plist>"},
        {"key without a value", InPlist("<dict><key>a</key></dict>")},
        {"value without a key", InPlist("<dict><string>a</string></dict>")},
        {"two keys in a row", InPlist("<dict><key>a</key><key>b</key><true/></dict>")},
        {"key in an array", InPlist("<array><key>a</key></array>")},
        {"key at the top", InPlist("<key>a</key>")},
        {"unknown element", InPlist("<foo/>")},
        {"element names are case-sensitive", InPlist("<String>a</String>")},
        {"plist inside a value", InPlist("<array><plist><true/></plist></array>")},
        {"text between elements", InPlist("<array>x</array>")},
        {"text before the plist", "x" + InPlist("<true/>")},
        {"element inside a string", InPlist("<string>a<b/></string>")},
        {"attribute without a value", "<plist version><true/></plist>"},
        {"attribute without quotes", "<plist version=1.0><true/></plist>"},
        {"attribute value cut short", "<plist version=\"1.0><true/></plist>"},
        {"unknown entity", InPlist("<string>&nbsp;</string>")},
        {"entity without its semicolon", InPlist("<string>&lt</string>")},
        {"bare ampersand", InPlist("<string>a & b</string>")},
        {"reference to NUL", InPlist("<string>&#0;</string>")},
        {"reference to a surrogate", InPlist("<string>&#xD800;</string>")},
        {"reference beyond Unicode", InPlist("<string>&#x110000;</string>")},
        {"reference without digits", InPlist("<string>&#x;</string>")},
        {"invalid UTF-8", InPlist("<string>\xC3\x28</string>")},
        {"overlong UTF-8", InPlist("<string>\xC0\xAF</string>")},
        {"UTF-8 cut short", InPlist("<key>\xE2\x82</key>")},
        {"base64 outside the alphabet", InPlist("<data>SGV$</data>")},
        {"base64 group of one digit", InPlist("<data>SGVsb</data>")},
        {"base64 after the padding", InPlist("<data>SG==SG==</data>")},
        {"base64 with too much padding", InPlist("<data>SGVsb===</data>")},
        {"base64 of padding only", InPlist("<data>=</data>")},
        {"integer above 64 bits", InPlist("<integer>9223372036854775808</integer>")},
        {"integer below 64 bits", InPlist("<integer>-9223372036854775809</integer>")},
        {"huge integer", InPlist("<integer>" + std::string(400, '9') + "</integer>")},
        {"hexadecimal integer above 64 bits", InPlist("<integer>0x10000000000000000</integer>")},
        {"fraction in an integer", InPlist("<integer>1.5</integer>")},
        {"empty integer", InPlist("<integer></integer>")},
        {"two signs", InPlist("<integer>+-1</integer>")},
        {"hexadecimal prefix alone", InPlist("<integer>0x</integer>")},
        {"real beyond a double", InPlist("<real>1e400</real>")},
        {"real below a double", InPlist("<real>1e-400</real>")},
        {"huge real", InPlist("<real>" + std::string(400, '9') + "e9</real>")},
        {"real that is no number", InPlist("<real>abc</real>")},
        {"empty real", InPlist("<real/>")},
        {"hexadecimal real", InPlist("<real>0x10</real>")},
        {"no leap day", InPlist("<date>2023-02-29T00:00:00Z</date>")},
        {"month 13", InPlist("<date>2024-13-01T00:00:00Z</date>")},
        {"hour 24", InPlist("<date>2024-01-01T24:00:00Z</date>")},
        {"date without a time", InPlist("<date>2024-01-01</date>")},
        {"date with an offset", InPlist("<date>2024-01-01T00:00:00+01:00</date>")},
        {"text in true", InPlist("<true>yes</true>")},
        {"comment cut short", InPlist("<!-- <true/>")},
        {"instruction cut short", "<?xml version=\"1.0\"" + InPlist("<true/>")},
        {"CDATA cut short", InPlist("<string><![CDATA[abc</string>")},
        {"DOCTYPE cut short", "<!DOCTYPE plist [ <!ENTITY a \"b\"> " + InPlist("<true/>")},
        {"DOCTYPE after the root", InPlist("<true/>") + "<!DOCTYPE plist>"},
        {"CDATA between elements", InPlist("<![CDATA[x]]><true/>")},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(ParseXmlPropertyList(c.document).has_value()) << c.name;
}

size_t NestedArrayDepth(const PlistValue& value)
{
    size_t depth = 0;
    for (const PlistValue* inner = &value; inner->kind == PlistValue::Kind::Array; ++depth)
    {
        if (inner->elements.empty())
            return depth + 1;
        inner = &inner->elements.front();
    }
    return depth;
}

TEST(PropertyListXml, NestingIsCappedWithoutUsingTheNativeStack)
{
    const auto nested = [](size_t depth, bool closed)
    {
        std::string document;
        for (size_t i = 0; i < depth; ++i)
            document += "<array>";
        if (closed)
        {
            for (size_t i = 0; i < depth; ++i)
                document += "</array>";
        }
        return document;
    };
    const std::optional<PlistValue> deepest = ParseXmlPropertyList(nested(osshim::kMaxXmlPropertyListDepth, true));
    ASSERT_TRUE(deepest.has_value());
    EXPECT_EQ(NestedArrayDepth(*deepest), osshim::kMaxXmlPropertyListDepth);
    EXPECT_FALSE(ParseXmlPropertyList(nested(osshim::kMaxXmlPropertyListDepth + 1, true)).has_value());
    // A hostile document far deeper than any stack, closed or cut short.
    EXPECT_FALSE(ParseXmlPropertyList(nested(200'000, true)).has_value());
    EXPECT_FALSE(ParseXmlPropertyList(nested(200'000, false)).has_value());
    // Empty containers do not nest.
    std::string wide = "<array>";
    for (int i = 0; i < 20'000; ++i)
        wide += "<dict/>";
    wide += "</array>";
    const std::optional<PlistValue> parsed = ParseXmlPropertyList(wide);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->elements.size(), 20'000u);
}
} // namespace
