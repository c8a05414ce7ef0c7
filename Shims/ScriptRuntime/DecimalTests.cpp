#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "Shims/ScriptRuntime/Decimal.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace decimaltests
{
using scriptrt::Decimal;

// The class name and message of what the body raised, or "nothing raised".
std::string DecimalRaised(const std::function<void()>& body)
{
    // A C++ exception of another type is not caught here and fails the calling test. The "System."
    // prefix is a literal, not the namespace of the raised class.
    try
    {
        body();
    }
    catch (const scriptrt::ManagedException& raised)
    {
        auto* exception = static_cast<scriptrt::Exception*>(raised.Object());
        return "System." + scriptrt::ObjectGetClass(exception)->name + ": " +
               scriptrt::StringToUTF8(exception->message);
    }
    return "nothing raised";
}

TEST(DecimalTest, SinglesGoThroughTheirShortTextSoTheDoubleIsTheNearestToThatText)
{
    scriptrt::Initialize();
    struct Case
    {
        float single;
        double expected;
    };
    // 123456789.0f is stored as 123456792 and its seven digits read 123456800. 1e-30f lies below
    // half a unit of the 28th place and becomes zero, while 3.4e-28f keeps one digit, 3e-28.
    for (const Case& c :
         {Case{0.1f, 0.1}, Case{-2.5f, -2.5}, Case{1.0f / 3.0f, 0.3333333}, Case{123456789.0f, 123456800.0},
          Case{1e20f, 1e20}, Case{0.0f, 0.0}, Case{1e-30f, 0.0}, Case{3.4e-28f, 3e-28}})
        EXPECT_EQ(c.expected, Decimal::FromSingle(c.single).ToDouble()) << c.single;
}

TEST(DecimalTest, NaNInfinitiesAndMagnitudesFrom2To96RaiseOverflow)
{
    scriptrt::Initialize();
    const std::string overflow = "System.OverflowException: Value was either too large or too small for a Decimal.";
    // 2^96 is about 7.92281625e28, so its seven digits would read 7.922816E+28, which fits. The
    // range therefore has to be judged on the single itself, not on its text.
    for (float value : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                        -std::numeric_limits<float>::infinity(), 0x1p96f, -0x1p100f})
        EXPECT_EQ(overflow, DecimalRaised([&] { Decimal::FromSingle(value); })) << value;
    EXPECT_EQ(7.922816e28, Decimal::FromSingle(7.922816e28f).ToDouble()); // just under 2^96
}

TEST(DecimalTest, TextKeepsScaleSignAndRoundsPastTwentyEightPlaces)
{
    scriptrt::Initialize();
    // The trailing zero counts: the integer is 19990 with scale 3, not 1999 with scale 2. The sign
    // lives in flags, so lo holds the magnitude.
    Decimal price = Decimal::FromText("-19.990");
    EXPECT_TRUE(price.IsNegative());
    EXPECT_EQ(3, price.Scale());
    EXPECT_EQ(19990u, price.lo);
    EXPECT_EQ(-19.99, price.ToDouble());
    Decimal tiny = Decimal::FromText("0.00000000000000000000000000015"); // 29 places: half to even
    EXPECT_EQ(28, tiny.Scale());
    EXPECT_EQ(2u, tiny.lo);
    EXPECT_EQ("System.FormatException: Input string was not in a correct format.",
              DecimalRaised([] { Decimal::FromText("1.2x"); }));
    // Well-formed text whose value is past the 96-bit range of about 7.9E+28.
    EXPECT_NE("nothing raised", DecimalRaised([] { Decimal::FromText("1E+40"); }));
}

// Digits past the 28th place are rounded once: 1.4999e-28 is nearer 1e-28 than 2e-28, although a digit-by-digit
// rounding passes through 1.5e-28.
TEST(DecimalTest, PlacesPastTwentyEightRoundOnceOnEveryDroppedDigit)
{
    scriptrt::Initialize();
    struct Case
    {
        const char* text;
        uint64_t integer;
    };
    // 2.5 and 3.5 units are exact ties and go to the even neighbours 2 and 4. The trailing 1 in
    // 2.50001 breaks the tie, which gives 3.
    for (const Case& c : {Case{"0.00000000000000000000000000014999", 1}, Case{"1.4999E-28", 1},
                          Case{"0.000000000000000000000000000250001", 3}, Case{"2.5E-28", 2}, Case{"3.5E-28", 4}})
    {
        const Decimal value = Decimal::FromText(c.text);
        EXPECT_EQ(c.integer, value.lo) << c.text;
    }
    EXPECT_EQ(1e-28, Decimal::FromSingle(1.4999e-28f).ToDouble());
}

// Exponents far out of range end at once (zero or overflow); a missing or spaced exponent is a format error.
TEST(DecimalTest, ExtremeAndMalformedExponents)
{
    scriptrt::Initialize();
    // The exponent has twenty digits and exceeds a 64-bit integer, so it must not wrap into a
    // small one while it is read.
    const Decimal tiny = Decimal::FromText("1.5E-99999999999999999999");
    EXPECT_EQ(0u, tiny.lo);
    EXPECT_EQ(0u, tiny.hi);
    EXPECT_EQ(0.0, tiny.ToDouble());
    EXPECT_EQ("System.OverflowException: Value was either too large or too small for a Decimal.",
              DecimalRaised([] { Decimal::FromText("1E+99999999999999999999"); }));
    for (const char* text : {"1E", "1E+", "1E 5", "1E-x"})
        EXPECT_EQ("System.FormatException: Input string was not in a correct format.",
                  DecimalRaised([&] { Decimal::FromText(text); }))
            << text;
}
} // namespace decimaltests
