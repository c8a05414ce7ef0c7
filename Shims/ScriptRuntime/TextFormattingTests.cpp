// Composite formatting: items, alignment, escapes, the standard numeric formats in the invariant
// culture, and the errors of a malformed format.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Shims/ScriptRuntime/TextFormatting.h"

namespace textformattingtests
{
using scriptrt::ManagedObject;

// The bodies stay empty because the tests cast plain numbers to these types and the member names
// come from the registrations below. The fixed underlying type makes every int32_t a valid value,
// so -1 or 9 may be cast even though no member has it.
enum class TextFormattingFlags : int32_t
{
};
enum class TextFormattingPlain : int32_t
{
};
} // namespace textformattingtests

SCRIPTRT_ENUM_CLASS_OF(textformattingtests::TextFormattingFlags)
SCRIPTRT_ENUM_CLASS_OF(textformattingtests::TextFormattingPlain)

SCRIPTRT_ENUM(textformattingtests::TextFormattingFlags, TextFormattingFlags, "Game.dll", "Game", "TextFormattingFlags")
{
    // This attribute is what lets a value be split into several names. The plain enum below lacks
    // it, so there 3 prints as "3" although One and Two add up to it.
    c.Attribute(scriptrt::FlagsAttribute::StaticClass());
    c.EnumValue("None", 0);
    c.EnumValue("Shift", 1);
    c.EnumValue("Control", 2);
    c.EnumValue("Alt", 4);
    // Both covers the bits of Control and Alt (2 + 4), so the tests can tell whether a combined
    // member is preferred to its parts: 6 must print as "Both", not "Control, Alt".
    c.EnumValue("Both", 6);
}
SCRIPTRT_ENUM(textformattingtests::TextFormattingPlain, TextFormattingPlain, "Game.dll", "Game", "TextFormattingPlain")
{
    // There is no member for zero here, so 0 has to print as "0", while the flags enum has None
    // for it.
    c.EnumValue("One", 1);
    c.EnumValue("Two", 2);
}

namespace textformattingtests
{

// The static type T picks the class of the box, and the formatter works from that class.
// Box<int8_t>(-2) therefore gives "FE" under X, where an int32_t would give eight digits. Callers
// name T wherever a literal would deduce something else.
template <class T> ManagedObject* Box(T value)
{
    return scriptrt::ValueBox(scriptrt::ClassFor<T>(), &value);
}

// Builds the managed argument array from the first `count` values and returns the result as UTF-8,
// so that expectations can be narrow literals. A count of zero passes an empty array, not a null
// one.
std::string Format(const char* format, ManagedObject* const* values, size_t count)
{
    auto* args = scriptrt::NewArray<ManagedObject*>(count);
    for (size_t i = 0; i < count; ++i)
        (*args)[i] = values[i];
    return scriptrt::StringToUTF8(scriptrt::FormatComposite(scriptrt::StringNew(format), args));
}
// Treats the address of the parameter as an array of one, so a null value here is one null
// argument and not a null array.
std::string Format(const char* format, ManagedObject* value)
{
    return Format(format, &value, 1);
}

// "Class: message" of what the call raised, or "nothing".
template <class Call> std::string RaisedBy(Call&& call)
{
    // Only managed exceptions are turned into text. Any other C++ exception passes through and
    // fails the test by itself.
    try
    {
        call();
    }
    catch (const scriptrt::ManagedException& raised)
    {
        // The cast is unchecked and relies on the raised object being an Exception. The class name
        // is used without its namespace, which is why expectations start with "FormatException: ".
        const auto* exception = static_cast<const scriptrt::Exception*>(raised.Object());
        return scriptrt::ObjectGetClass(raised.Object())->name + ": " + scriptrt::StringToUTF8(exception->message);
    }
    return "nothing";
}

class TextFormattingTest : public ::testing::Test
{
protected:
    // Runs before each test body, since the bodies box values and allocate strings from their
    // first lines on. Initialize is thus called once per test, repeatedly in one process.
    void SetUp() override { scriptrt::Initialize(); }
};

TEST_F(TextFormattingTest, ItemsAlignmentAndEscapes)
{
    // Arguments inline, on the stack, where the collector sees them.
    struct Case
    {
        const char* format;
        std::array<ManagedObject*, 3> args;
        // Tells a null argument from an unused slot, as both are null in `args`: the "[{0}]" row
        // passes one null argument, the "no items" row passes none.
        size_t count;
        const char* expected;
    };
    // In "{{{0}}}" the first two braces give "{", then {0} gives 7 and the last two give "}". In
    // "[{0 , -4 :F1}]" the spaces around the alignment are skipped, and "1.0" is padded on the
    // right to four characters.
    const Case cases[] = {
        {"{0}", {Box<int32_t>(42)}, 1, "42"},
        {"[{0,5}]", {Box<int32_t>(42)}, 1, "[   42]"},
        {"[{0,-5}]", {Box<int32_t>(42)}, 1, "[42   ]"},
        {"[{0,2}]", {Box<int32_t>(12345)}, 1, "[12345]"}, // alignment never cuts
        {"[{0 , -4 :F1}]", {Box<float>(1.0f)}, 1, "[1.0 ]"},
        {"{{{0}}}", {Box<int32_t>(7)}, 1, "{7}"},
        {"{{0}}", {Box<int32_t>(7)}, 1, "{0}"},
        {"{1}{0}{1}", {Box<int32_t>(1), Box<int32_t>(2)}, 2, "212"},
        {"[{0}]", {nullptr}, 1, "[]"},
        {"{0}|{1}|{2}", {scriptrt::StringNew("text"), Box<bool>(true), Box<char16_t>(u'x')}, 3, "text|True|x"},
        {"no items", {}, 0, "no items"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(std::string(test.expected), Format(test.format, test.args.data(), test.count)) << test.format;
}

TEST_F(TextFormattingTest, StandardNumericFormats)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* format;
        ManagedObject* value;
        const char* expected;
    };
    // The boxed type matters as much as the value, because digits are cut before the format
    // rounds. 123456789.0f becomes 1.234568E+08 at 7 digits, so F2 prints 123456800.00.
    // 9007199254740993.0 keeps 15 digits, so N0 ends in 990. 2.25f is exact, so "2.3" shows that
    // halves go away from zero and not to even. 999.95 under N1 carries into a fourth digit, which
    // must then get a group separator. G3 turns 12345 scientific because its exponent 4 is not
    // below the precision 3.
    const Case cases[] = {
        // Fixed: floats keep 7 significant digits, then round half away from zero.
        {"{0:F1}", Box<float>(1.45f), "1.5"},
        {"{0:F1}", Box<float>(2.25f), "2.3"},
        {"{0:F1}", Box<float>(-3.0f), "-3.0"},
        {"{0:F1}", Box<float>(-0.04f), "0.0"}, // a value that rounds to zero has no sign
        {"{0:F}", Box<double>(0.125), "0.13"},
        {"{0:F0}", Box<double>(0.5), "1"},
        {"{0:F3}", Box<int32_t>(-12), "-12.000"},
        {"{0:F2}", Box<float>(123456789.0f), "123456800.00"},
        // General (the default): 7 digits for floats, 15 for doubles; scientific below 1e-4 and from 1e precision.
        {"{0}", Box<float>(0.1f), "0.1"},
        {"{0}", Box<float>(1e-5f), "1E-05"},
        {"{0}", Box<float>(0.0001f), "0.0001"},
        {"{0}", Box<float>(12345678.0f), "1.234568E+07"},
        {"{0}", Box<float>(1234567.0f), "1234567"},
        {"{0}", Box<double>(1.0 / 3.0), "0.333333333333333"},
        {"{0}", Box<float>(-0.0f), "0"},
        {"{0:G3}", Box<double>(12345.0), "1.23E+04"},
        {"{0:g2}", Box<double>(0.000001234), "1.2e-06"},
        {"{0}", Box<int64_t>(std::numeric_limits<int64_t>::min()), "-9223372036854775808"},
        {"{0}", Box<uint64_t>(std::numeric_limits<uint64_t>::max()), "18446744073709551615"},
        // Scientific, number, percent, currency.
        {"{0:E2}", Box<double>(12345.678), "1.23E+004"},
        {"{0:e}", Box<double>(-0.00012345), "-1.234500e-004"},
        {"{0:E0}", Box<double>(0.0), "0E+000"},
        {"{0:N2}", Box<double>(1234567.891), "1,234,567.89"},
        {"{0:N0}", Box<int32_t>(-1000), "-1,000"},
        {"{0:N1}", Box<double>(999.95), "1,000.0"},
        {"{0:P1}", Box<double>(0.256), "25.6 %"},
        {"{0:C}", Box<double>(-1.5), "(\u00A41.50)"},
        {"{0:C0}", Box<int32_t>(1234), "\u00A41,234"},
        // Whole numbers held as doubles and floats, up to the precision's digits and past it.
        {"{0:N0}", Box<double>(1234567.0), "1,234,567"},
        {"{0:N2}", Box<double>(-2147483648.0), "-2,147,483,648.00"},
        {"{0}", Box<double>(999999999999999.0), "999999999999999"},
        {"{0}", Box<double>(1e15), "1E+15"},
        {"{0}", Box<double>(1234567890123456.0), "1.23456789012346E+15"},
        {"{0:F0}", Box<float>(12345678.0f), "12345680"},
        {"{0}", Box<float>(9999999.0f), "9999999"},
        {"{0}", Box<float>(10000000.0f), "1E+07"},
        {"{0:N0}", Box<double>(9007199254740993.0), "9,007,199,254,740,990"},
        {"{0:F2}", Box<double>(100.0), "100.00"},
        {"{0:E2}", Box<double>(-300.0), "-3.00E+002"},
        {"{0:P0}", Box<double>(12.0), "1,200 %"},
        {"{0:N0}", Box<double>(-0.0), "0"},
        {"{0:N1}", Box<double>(0.0), "0.0"},
        // Integers only.
        {"{0:D5}", Box<int32_t>(-42), "-00042"},
        {"{0:X}", Box<int32_t>(-1), "FFFFFFFF"},
        {"{0:x4}", Box<int32_t>(255), "00ff"},
        {"{0:X}", Box<int8_t>(-2), "FE"},
        {"{0:X}", Box<int64_t>(-1), "FFFFFFFFFFFFFFFF"},
        // Round trip, and the values without digits.
        {"{0:R}", Box<float>(0.1f), "0.1"},
        {"{0:R}", Box<double>(0.1), "0.1"},
        {"{0:R}", Box<float>(16777216.0f), "16777216"},
        {"{0}", Box<float>(nan), "NaN"},
        {"{0:F2}", Box<double>(-inf), "-Infinity"},
        {"{0:N}", Box<double>(inf), "Infinity"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(std::string(test.expected), Format(test.format, test.value)) << test.format;
}

TEST_F(TextFormattingTest, MalformedFormatsRaiseFormatException)
{
    // The prefix matches the "Class: message" text that RaisedBy builds.
    const std::string badInput = std::string("FormatException: ") + scriptrt::kFormatBadInput;
    const std::string badIndex = std::string("FormatException: ") + scriptrt::kFormatBadIndex;
    const std::string badSpecifier = std::string("FormatException: ") + scriptrt::kFormatBadSpecifier;
    struct Case
    {
        const char* format;
        ManagedObject* value;
        // A reference to one of the three strings above, which outlive the table.
        const std::string& expected;
    };
    // "{-1}" counts as bad input and not as a bad index, because the minus sign is no digit.
    // "{0:F123}" fails for having three precision digits where two are the limit.
    const Case cases[] = {
        {"{1}", Box<int32_t>(1), badIndex},        // one argument only
        {"{0} and {", Box<int32_t>(1), badInput},  // cut short
        {"{0", Box<int32_t>(1), badInput},         // no closing brace
        {"a } b", Box<int32_t>(1), badInput},      // lone closing brace
        {"{x}", Box<int32_t>(1), badInput},        // no index
        {"{-1}", Box<int32_t>(1), badInput},       // negative index
        {"{0,}", Box<int32_t>(1), badInput},       // alignment without digits
        {"{0:F1", Box<int32_t>(1), badInput},      // format section never closed
        {"{0:Q}", Box<int32_t>(1), badSpecifier},  // unknown format
        {"{0:D}", Box<float>(1.0f), badSpecifier}, // integers only
        {"{0:X}", Box<double>(1.0), badSpecifier},
        {"{0:R}", Box<int32_t>(1), badSpecifier},
        {"{0:F123}", Box<float>(1.0f), badSpecifier},
        {"{0:0.00}", Box<float>(1.0f), badSpecifier}, // custom formats are not taken
    };
    // If nothing is raised, RaisedBy returns "nothing" and the comparison fails with that text.
    for (const Case& test : cases)
        EXPECT_EQ(test.expected, RaisedBy([&] { Format(test.format, test.value); })) << test.format;

    // An empty but valid array, so that the null format is the only fault. FormatComposite is
    // called directly because the Format helper always supplies both a string and an array.
    auto* none = scriptrt::NewArray<ManagedObject*>(0);
    EXPECT_EQ("ArgumentNullException: Value cannot be null.",
              RaisedBy([&] { scriptrt::FormatComposite(nullptr, none); }));
    EXPECT_EQ("ArgumentNullException: Value cannot be null.",
              RaisedBy([&] { scriptrt::FormatComposite(scriptrt::StringNew("{0}"), nullptr); }));
}

TEST_F(TextFormattingTest, StringFormatIsRegisteredWithTheRuntime)
{
    // The lookup goes by name and parameter count; the two parameters are the format and the
    // argument array.
    const scriptrt::Method* format =
        scriptrt::ClassGetMethodFromName(scriptrt::ClassFor<scriptrt::String*>(), "Format", 2);
    // Stops the test here, since the method is used by the invoke below.
    ASSERT_NE(nullptr, format);
    auto* args = scriptrt::NewArray<ManagedObject*>(2);
    (*args)[0] = Box<int32_t>(3);
    (*args)[1] = scriptrt::StringNew("four");
    // Reference arguments are passed as the object pointers themselves, not as addresses of
    // variables holding them. The receiver in the invoke is null because Format is static.
    void* arguments[] = {scriptrt::StringNew("{0}-{1,5}"), args};
    ManagedObject* exception = nullptr;
    ManagedObject* result = scriptrt::RuntimeInvoke(format, nullptr, arguments, &exception);
    // Checked before the result is cast and read, as a raised exception would leave no string to
    // compare.
    ASSERT_EQ(nullptr, exception);
    EXPECT_EQ("3- four", scriptrt::StringToUTF8(static_cast<scriptrt::String*>(result)));
}
// An enum value prints as its member's name; a flags value as the members it is made of, and a value
// with no name as its number.
TEST_F(TextFormattingTest, EnumValuesPrintAsTheirMembers)
{
    struct Row
    {
        int32_t value;
        const char* flags;
        const char* plain;
    };
    // 7 is Shift plus Both, listed from the lowest value up. 9 contains Shift, but bit 8 has no
    // name, so the whole value prints as a number and no partial list appears. The same holds for
    // -1, which has every bit set.
    const Row rows[] = {
        {0, "None", "0"}, {1, "Shift", "One"}, {3, "Shift, Control", "3"}, {6, "Both", "6"}, {7, "Shift, Both", "7"},
        {8, "8", "8"},    {9, "9", "9"},       {-1, "-1", "-1"},
    };
    for (const Row& row : rows)
    {
        auto flags = static_cast<TextFormattingFlags>(row.value);
        auto plain = static_cast<TextFormattingPlain>(row.value);
        // Box deduces the enum type from the variable. Boxing row.value itself would print a plain
        // integer.
        EXPECT_EQ(row.flags, Format("{0}", Box(flags))) << row.value;
        EXPECT_EQ(row.plain, Format("{0}", Box(plain))) << row.value;
    }
    // A numeric format bypasses the member names: 3 gives "00003", not "Shift, Control".
    EXPECT_EQ("00003", Format("{0:D5}", Box(static_cast<TextFormattingFlags>(3))));
}
} // namespace textformattingtests
