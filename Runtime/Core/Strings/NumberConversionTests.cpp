#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "Runtime/Core/Strings/NumberConversion.h"

TEST(NumberConversion, NumbersToText)
{
    EXPECT_EQ(IntToString(std::numeric_limits<int32_t>::min()), "-2147483648");
    EXPECT_EQ(UIntToString(std::numeric_limits<uint32_t>::max()), "4294967295");
    EXPECT_EQ(Int64ToString(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(UInt64ToString(std::numeric_limits<uint64_t>::max()), "18446744073709551615");
    EXPECT_EQ(DoubleToString(-0.5), "-0.500000");
}

TEST(NumberConversion, DoubleToStringIsCutTo254Characters)
{
    EXPECT_EQ(DoubleToString(1e300).size(), 254u);
}

TEST(NumberConversion, StringToIntReadsLikeAtol)
{
    struct Case
    {
        const char* text;
        int64_t expected;
    };
    const Case cases[] = {
        {"42", 42}, {"  -17xyz", -17}, {"+8", 8}, {"abc", 0}, {"", 0}, {"9000000000", 9000000000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringToInt(c.text), c.expected) << c.text;
}

TEST(NumberConversion, StringToUInt64ReadsDecimal)
{
    EXPECT_EQ(StringToUInt64("18446744073709551615"), std::numeric_limits<uint64_t>::max());
    EXPECT_EQ(StringToUInt64("0x10"), 0u);
    EXPECT_EQ(StringToUInt64("123abc"), 123u);
}

TEST(NumberConversion, StringToFloatTable)
{
    struct Case
    {
        const char* text;
        float expected;
        int32_t count;
    };
    const Case cases[] = {
        {"-12.5x", -12.5f, 5}, {"3.", 3.0f, 2},    {"+", 0.0f, 1},  {"1e5", 1.0f, 1}, {"", 0.0f, 0},
        {" 1", 0.0f, 0},       {"0.25", 0.25f, 4}, {".5", 0.5f, 2}, {"-0", -0.0f, 2}, {"123456", 123456.0f, 6},
    };
    for (const Case& c : cases)
    {
        int32_t count = -1;
        EXPECT_FLOAT_EQ(StringToFloat(c.text, &count), c.expected) << c.text;
        EXPECT_EQ(count, c.count) << c.text;
    }
    EXPECT_FLOAT_EQ(StringToFloat("7.75"), 7.75f);
}
