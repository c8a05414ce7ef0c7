/*
 * Checks which reports the once-filter lets through, by counting what a LogCapture receives. The
 * seen set is shared by the whole process, so the fixture clears it before and after each test;
 * otherwise a combination left by one test could silence a report in another.
 */
#include <gtest/gtest.h>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Log/LogMessageStore.h"
#include "Testing/LogCapture.h"

namespace
{
// The test program runs the init callbacks before the first test, so the seen set exists.
class LogMessageStore : public testing::Test
{
protected:
    void SetUp() override { ClearLogMessagesOnce(); }
    void TearDown() override { ClearLogMessagesOnce(); }
};

TEST_F(LogMessageStore, RepeatsOfOneCombinationReportOnce)
{
    LogCapture capture;
    for (int i = 0; i < 3; ++i)
        ReportLogMessageOnce("Collider scale is not uniform", kLogModeWarning, 42);
    ASSERT_EQ(capture.Count(), 1u);
    const LogCapture::Message message = capture.Messages()[0];
    EXPECT_EQ(message.text, "Collider scale is not uniform");
    EXPECT_EQ(message.mode, kLogModeWarning);
    EXPECT_EQ(message.instanceID, 42);
    EXPECT_EQ(message.line, 0);
}

TEST_F(LogMessageStore, EachPartOfTheCombinationCounts)
{
    struct Case
    {
        const char* message;
        int mode;
        int instanceID;
    };
    // Every case differs from the first in exactly one part, so each reports once.
    const Case cases[] = {
        {"Missing pass", kLogModeWarning, 7},  {"Missing pass", kLogModeWarning, 8},
        {"Missing pass", kLogModeError, 7},    {"Missing pas", kLogModeWarning, 7},
        {"Missing pass!", kLogModeWarning, 7}, {"Missing pass", kLogModeWarning, 0},
        {"Missing pass", kLogModeWarning, -7}, {"", kLogModeWarning, 7},
    };
    // Two rounds make 16 calls, but the second round repeats the first, so 8 reports remain. Five
    // of them carry exactly "Missing pass": identifiers 7, 8, 0 and -7 as warnings, and 7 as an
    // error.
    LogCapture capture;
    for (int round = 0; round < 2; ++round)
    {
        for (const Case& c : cases)
            ReportLogMessageOnce(c.message, c.mode, c.instanceID);
    }
    EXPECT_EQ(capture.Count(), std::size(cases));
    EXPECT_EQ(capture.CountOf("Missing pass"), 5u);
}

TEST_F(LogMessageStore, BytesAboveSevenBitsAreDistinct)
{
    // The first two texts differ just in their last byte, 0xA9 against 0xA8, and count as two; the
    // third call repeats the first.
    LogCapture capture;
    ReportLogMessageOnce("caf\xc3\xa9", kLogModeWarning, 1);
    ReportLogMessageOnce("caf\xc3\xa8", kLogModeWarning, 1);
    ReportLogMessageOnce("caf\xc3\xa9", kLogModeWarning, 1);
    EXPECT_EQ(capture.Count(), 2u);
}

TEST_F(LogMessageStore, ClearingReportsAgain)
{
    // One report comes from each side of the clear, so four calls give two.
    LogCapture capture;
    ReportLogMessageOnce("Deprecated call", kLogModeWarning, 3);
    ReportLogMessageOnce("Deprecated call", kLogModeWarning, 3);
    ClearLogMessagesOnce();
    ReportLogMessageOnce("Deprecated call", kLogModeWarning, 3);
    ReportLogMessageOnce("Deprecated call", kLogModeWarning, 3);
    EXPECT_EQ(capture.CountOf("Deprecated call"), 2u);
}
} // namespace
