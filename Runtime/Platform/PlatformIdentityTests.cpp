/*
 * Pins the reported platform values and the language table, including the inputs just outside
 * their ranges.
 */
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Platform/PlatformIdentity.h"

TEST(PlatformIdentity, AnswersAsThePhonePlatform)
{
    EXPECT_EQ(GetRuntimePlatform(), 8);
    EXPECT_STREQ(GetPlatformName(), "iPhonePlayer");
    EXPECT_EQ(GetOperatingSystemFamily(), 0);
    EXPECT_TRUE(SystemInfo::SupportsAccelerometer());
    EXPECT_TRUE(SystemInfo::SupportsLocationService());
    // Indexed by platform number; both ends of the range, 3 and 5, count as inside.
    const bool expected[] = {false, false, false, true, true, true, false, false, false};
    for (int32_t platform = 0; platform < 9; ++platform)
        EXPECT_EQ(IsRuntimePlatform3To5(platform), expected[platform]) << platform;
    EXPECT_FALSE(IsRuntimePlatform3To5(-3));
}

TEST(PlatformIdentity, LanguageCodes)
{
    // A code and its space take three characters, so value 10 starts at offset 30, "en". The space
    // ending the first piece keeps that step intact.
    const std::string table = "af ar eu be bg ca zh cs da nl en et fo fi fr de el he hu is "
                              "id it ja ko lv lt no pl pt ro ru hr sk sl es sv th tr uk vi";
    for (int32_t value = 0; value < 40; ++value)
        EXPECT_EQ(GetSystemLanguageCode(value), table.substr(static_cast<size_t>(value) * 3, 2)) << value;
    for (int32_t value : {40, 41, 1000, -1, INT32_MIN})
        EXPECT_STREQ(GetSystemLanguageCode(value), "") << value;
}
