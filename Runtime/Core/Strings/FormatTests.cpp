#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Runtime/Core/Strings/Format.h"

TEST(Format, FormatsLikePrintf)
{
    EXPECT_EQ(Format("%s=%d (%.2f)", "x", -7, 1.5), "x=-7 (1.50)");
    EXPECT_EQ(Format("plain"), "plain");
    EXPECT_EQ(Format("%s", ""), "");
}

TEST(Format, OutputOfExactlyTheBufferLimitIsKept)
{
    const std::string text(kFormatBufferSize - 1, 'a');
    EXPECT_EQ(Format("%s", text.c_str()).size(), kFormatBufferSize - 1);
}

TEST(Format, LongerOutputIsCutTo10239Characters)
{
    std::string text;
    for (int i = 0; text.size() < 20000; ++i)
        text += std::to_string(i) + ",";
    const EngineString formatted = Format("%s", text.c_str());
    ASSERT_EQ(formatted.size(), 10239u);
    EXPECT_EQ(std::string(formatted.c_str()), text.substr(0, 10239));
}

TEST(Format, FormatLabelledCarriesTempAllocAndIsCutAlike)
{
    const LabelledString small = FormatLabelled("%d-%s", 42, "ok");
    EXPECT_STREQ(small.CStr(), "42-ok");
    EXPECT_EQ(small.GetLabel(), kMemTempAlloc);

    const std::string text(kFormatBufferSize + 100, 'z');
    const LabelledString cut = FormatLabelled("%s", text.c_str());
    EXPECT_EQ(cut.Size(), 10239u);
    EXPECT_EQ(cut.GetLabel(), kMemTempAlloc);
}

TEST(Format, FormatToBufferReturnsTheFullLengthAndCutsToTheBuffer)
{
    char buffer[8];
    std::memset(buffer, 'x', sizeof(buffer));
    EXPECT_EQ(FormatToBuffer(buffer, sizeof(buffer), "%s", "0123456789"), 10);
    EXPECT_STREQ(buffer, "0123456");

    EXPECT_EQ(FormatToBuffer(buffer, sizeof(buffer), "%d", 12), 2);
    EXPECT_STREQ(buffer, "12");
}
