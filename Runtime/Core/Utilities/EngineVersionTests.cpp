/*
 * Drives the version parser from a table of texts with their expected fields and log report, then
 * checks the ordering along a chain of ascending versions. A LogCapture around the parse tells
 * silent success from a report with the exact text. The last test puts the engine's own version
 * text through the same parser.
 */
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Utilities/EngineVersion.h"
#include "Testing/LogCapture.h"

namespace
{
struct ParseCase
{
    const char* text;
    // Major, minor, patch, release type and build, in the order the test compares them.
    int32_t fields[5];
    const char* error; // the whole report, or null when none
};

const ParseCase kParseCases[] = {
    {"5.0.0a1", {5, 0, 0, 0, 1}, nullptr},
    {"5.0.0b1", {5, 0, 0, 1, 1}, nullptr},
    {"2017.4.12p3", {2017, 4, 12, 3, 3}, nullptr},
    {"5.6.1F2", {5, 6, 1, 2, 2}, nullptr},
    {"5.5", {5, 5, 0, 2, 0}, nullptr},
    {"5", {5, 0, 0, 2, 0}, nullptr},
    {"", {0, 0, 0, 2, 0}, nullptr},
    {"5.6.1", {5, 6, 1, 2, 0}, nullptr},
    {"5.6.1a", {5, 6, 1, 0, 0}, nullptr},
    {"5.6.1X", {5, 6, 1, 4, 0}, nullptr},
    {"5.6.1x7.junk", {5, 6, 1, 4, 0}, nullptr},
    {"5.6.1f3junk", {5, 6, 1, 2, 3}, nullptr},
    {"5.6.1f3 (0123456789ab)", {5, 6, 1, 2, 3}, nullptr},
    {"5.", {5, 0, 0, 2, 0}, nullptr},
    {"99999999999.1", {2147483647, 1, 0, 2, 0}, nullptr},
    {"5x", {5, 0, 0, 0, 0}, "Invalid version provided - separator (.) or end of string expected, got x"},
    {"5..1", {5, 0, 0, 0, 0}, "Invalid version provided - number digit(0 - 9) or end of string expected, got ."},
    {"5.6.1 f1",
     {5, 6, 1, 0, 0},
     "Invalid version provided - release type(a|b|f|p|x) or end of string expected, got  "},
    {"5.6.1c1", {5, 6, 1, 0, 0}, "Invalid version provided - release type(a|b|f|p|x) or end of string expected, got c"},
    {"5.6.1fz", {5, 6, 1, 2, 0}, "Invalid version provided - number digit(0 - 9) or end of string expected, got z"},
    {"v5", {0, 0, 0, 0, 0}, "Invalid version provided - number digit(0 - 9) or end of string expected, got v"},
    {"5.6-1", {5, 6, 0, 0, 0}, "Invalid version provided - separator (.) or end of string expected, got -"},
};

TEST(EngineVersion, ParsesFieldsAndReportsMalformedText)
{
    for (const ParseCase& c : kParseCases)
    {
        SCOPED_TRACE(c.text);
        LogCapture capture;
        // The capture must exist before this line, because the constructor itself does the
        // reporting.
        const EngineVersion version(c.text);
        EXPECT_EQ(version.m_Major, c.fields[0]);
        EXPECT_EQ(version.m_Minor, c.fields[1]);
        EXPECT_EQ(version.m_Patch, c.fields[2]);
        EXPECT_EQ(version.m_ReleaseType, c.fields[3]);
        EXPECT_EQ(version.m_Build, c.fields[4]);
        if (c.error == nullptr)
        {
            EXPECT_EQ(capture.Count(), 0u);
            continue;
        }
        // ASSERT rather than EXPECT, since the lines below index the first message and need it to
        // exist.
        ASSERT_EQ(capture.Count(), 1u);
        EXPECT_EQ(capture.Messages()[0].text, c.error);
        EXPECT_EQ(capture.Messages()[0].mode, kLogModeError);
    }
}

TEST(EngineVersion, OrdersFieldByField)
{
    // Each text is older than the next.
    const char* ascending[] = {"",        "4.9.9",   "5.0.0a1", "5.0.0a2", "5.0.0b1", "5.0.0",
                               "5.0.0f1", "5.0.0p1", "5.0.0x",  "5.0.1a1", "5.1",     "6"};
    // Neighbours are enough to check the chain. "5.0.0" sits below "5.0.0f1" because both are
    // final releases and the builds are 0 and 1.
    for (size_t i = 0; i + 1 < std::size(ascending); ++i)
    {
        SCOPED_TRACE(std::string(ascending[i]) + " < " + ascending[i + 1]);
        const EngineVersion older(ascending[i]);
        const EngineVersion newer(ascending[i + 1]);
        EXPECT_TRUE(older < newer);
        // The reverse comparison catches an operator that answers true both ways.
        EXPECT_FALSE(newer < older);
    }
    const EngineVersion a("5.0.0a1");
    const EngineVersion b("5.0.0a1");
    EXPECT_FALSE(a < b);
    EXPECT_FALSE(b < a);
    // A default version has release type 0, the alpha value, so build 0 against 1 decides here;
    // parsing an empty text would give a final release instead.
    EXPECT_TRUE(EngineVersion() < EngineVersion("0.0.0a1"));
}

TEST(EngineVersion, OwnVersionParsesCleanlyAndIsAccepted)
{
    LogCapture capture;
    // Parsed afresh, because the object behind GetEngineVersion is built only once and may predate
    // the capture.
    const EngineVersion parsed(GetEngineVersionText());
    EXPECT_EQ(capture.Count(), 0u);
    EXPECT_EQ(parsed, GetEngineVersion());
    EXPECT_FALSE(GetEngineVersion() < EngineVersion("5.0.0a1"));
}
} // namespace
