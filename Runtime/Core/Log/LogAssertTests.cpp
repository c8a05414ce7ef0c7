/*
 * Drives the log reporter through its public functions and checks what comes out at its three
 * exits: the log-message callbacks, the console and the observer hook. Recorder functions
 * installed as hooks copy what they receive into file-level vectors, which the tests compare with
 * expected texts, channels and modes. The fixture saves the hooks and the trace table, installs
 * the recorders and empties the vectors before a test, then puts the saved state back. Some
 * callbacks report again or start a thread, to exercise the rule that drops nested reports per
 * thread. The hook that takes user data is tested at the end, without the fixture.
 */
#include "Runtime/Core/Log/LogAssert.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Core/Callbacks/EngineCallbacks.h"
#include "Runtime/Core/Log/StackTraceProvider.h"
#include "Testing/LogCapture.h"

namespace
{
// LogType names five values, but the trace table has a sixth entry that SetStackTraceTypeForAll
// also writes. Saving and restoring must cover all six, or a test that calls it would leave index
// 5 changed for later tests.
constexpr int kStackTraceTypeCount = 6;
constexpr char kNotSupported[] = "Stacktrace is not supported on this platform.";

struct ConsolePrint
{
    int channel;
    std::string format;
    std::string text;
};

// The override, observer and provider are plain function pointers without user data, so the
// recorders hand over their results through file-level variables. These have no lock: tests that
// report from a second thread join it before they read.
std::vector<ConsolePrint> s_Prints;
bool s_PassPrintsOn = false;

// Keeps the raw format beside the formatted text, so that a test can check which console form was
// chosen as well as what it produced.
bool RecordConsolePrint(int channel, const char* format, va_list args)
{
    // Holds the longest text printed here, a 5000-character message with its file line. vsnprintf
    // cuts at 8191 characters, so a longer test message would look truncated even if the reporter
    // had passed it whole.
    char text[8192];
    std::vsnprintf(text, sizeof(text), format, args);
    s_Prints.push_back({channel, format, text});
    return s_PassPrintsOn;
}

struct ObservedReport
{
    std::string text;
    int errorNum;
    std::string file;
    int line;
    int mode;
    int instanceID;
    int identifier;
    int64_t extra;
};

std::vector<ObservedReport> s_Observed;

// Copies the texts into strings, because the reporter lends them just for the duration of the
// report and the tests read them afterwards.
void RecordObserved(const char* text, int errorNum, const char* file, int line, int mode, int instanceID,
                    int identifier, int64_t extra)
{
    s_Observed.push_back({text, errorNum, file, line, mode, instanceID, identifier, extra});
}

struct LogCallbackCall
{
    std::string message;
    std::string strippedStackTrace;
    LogType type;
    bool isMainThread;
};

std::vector<LogCallbackCall> s_CallbackCalls;

void RecordLogCallback(const char* message, const char* strippedStackTrace, LogType type, bool isMainThread)
{
    s_CallbackCalls.push_back({message, strippedStackTrace, type, isMainThread});
}

// Puts the user data in front of the message, so "second " and "Careful" give "second Careful":
// one string shows both that this callback ran and that its pointer arrived. The type and thread
// flag stored here are fixed fillers, not the values received.
void SecondLogCallback(void* userData, const char* message, const char*, LogType, bool)
{
    s_CallbackCalls.push_back({std::string(static_cast<const char*>(userData)) + message, "", LogType::Log, false});
}

// Records first and then reports from inside the callback. Were the nested report not dropped, it
// would call this function again and recurse without end.
void ReportingLogCallback(const char* message, const char*, LogType, bool)
{
    s_CallbackCalls.push_back({message, "", LogType::Log, false});
    ReportLogMessage("inner", 0, "", 1, kLogModeError, 0, 0, 0);
}

void ReportingObserver(const char* text, int, const char*, int, int, int, int, int64_t)
{
    s_Observed.push_back({text, 0, "", 0, 0, 0, 0, 0});
    ReportLogMessage("inner", 0, "", 1, kLogModeError, 0, 0, 0);
}

int s_ProviderCalls = 0;

// Gives the two traces different texts, so a test can tell where each one lands. It also
// overwrites the file and line, which replaces the position that was passed to ReportLogMessage.
void ScriptStackTraceProvider(const char* message, EngineString& strippedStackTrace, EngineString& stackTrace, int,
                              EngineString& file, int* line, int, int)
{
    ++s_ProviderCalls;
    strippedStackTrace = "Game.Update ()";
    stackTrace = std::string("Game.Update () for ").append(message).c_str();
    file = "Assets/Game.cs";
    *line = 42;
}

// Leaves its output parameters untouched, so the outer report continues with empty traces and its
// own position. The counter shows whether the nested report reached the provider a second time.
void ReportingStackTraceProvider(const char*, EngineString&, EngineString&, int, EngineString&, int*, int, int)
{
    ++s_ProviderCalls;
    ReportLogMessage("inner", 0, "", 1, kLogModeError, 0, 0, 0);
}

// Starts a thread that reports while the main thread is still inside this callback, and waits for
// it. A reporter that kept other threads out during its callbacks would hang at the join. The
// worker's report calls this function too; the isMainThread test stops it from starting yet
// another thread.
void WorkerReportsWhileMainIsInside(const char* message, const char*, LogType, bool isMainThread)
{
    s_CallbackCalls.push_back({message, "", LogType::Log, isMainThread});
    if (isMainThread)
    {
        std::thread worker([] { ReportLogMessage("from worker", 0, "", 2, kLogModeLog, 0, 0, 0); });
        worker.join();
    }
}

// Every hook and the trace table are put back after each test; the console override
// records the prints and keeps them off standard output unless a test passes them on.
class LogAssertTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Saves the trace table without resetting it, so a test starts with whatever values the
        // process holds at that point.
        for (int i = 0; i < kStackTraceTypeCount; ++i)
            m_SavedStackTraceTypes[i] = GetStackTraceType(static_cast<LogType>(i));
        // The setters return the hook they replace, so one call both installs the recorder and
        // yields the value that TearDown needs. With a null provider, script-only traces stay
        // empty until a test installs its own.
        m_SavedOverride = SetConsolePrintOverride(&RecordConsolePrint);
        m_SavedProvider = SetStackTraceProvider(nullptr);
        m_SavedObserver = SetLogObserver(&RecordObserved);
        s_Prints.clear();
        s_Observed.clear();
        s_CallbackCalls.clear();
        s_PassPrintsOn = false;
        s_ProviderCalls = 0;
    }

    void TearDown() override
    {
        // Runs for all of these callbacks whether or not the test registered them. Tests therefore
        // need no clean-up of their own, even when a failed ASSERT leaves the body early.
        for (CallbackArray<const char*, const char*, LogType, bool>::Callback callback :
             {&RecordLogCallback, &ReportingLogCallback, &WorkerReportsWhileMainIsInside})
            GetEngineCallbacks().logMessage.Unregister(callback);
        // This registration carries a pointer into the fixture object, so it has to go before the
        // fixture is destroyed. It is removed by function and pointer together, as it was
        // registered.
        GetEngineCallbacks().logMessage.Unregister(&SecondLogCallback, m_SecondCallbackUserData);
        SetLogObserver(m_SavedObserver);
        SetStackTraceProvider(m_SavedProvider);
        SetConsolePrintOverride(m_SavedOverride);
        for (int i = 0; i < kStackTraceTypeCount; ++i)
            SetStackTraceType(static_cast<LogType>(i), m_SavedStackTraceTypes[i]);
    }

    // Not const, because the user data is later cast from void*. The eight bytes hold the seven
    // characters and the terminator.
    char m_SecondCallbackUserData[8] = "second ";

private:
    std::array<StackTraceLogType, kStackTraceTypeCount> m_SavedStackTraceTypes{};
    ConsolePrintOverride m_SavedOverride = nullptr;
    StackTraceProvider m_SavedProvider = nullptr;
    LogObserver m_SavedObserver = nullptr;
};

// Reads the start-up values, which holds as long as earlier tests in the process have put the
// table back. Index 5 has no LogType name and starts as ScriptOnly too.
TEST_F(LogAssertTest, StackTraceTypesStartAsScriptOnlyExceptForLogs)
{
    EXPECT_EQ(GetStackTraceType(LogType::Error), kStackTraceLogScriptOnly);
    EXPECT_EQ(GetStackTraceType(LogType::Assert), kStackTraceLogScriptOnly);
    EXPECT_EQ(GetStackTraceType(LogType::Warning), kStackTraceLogScriptOnly);
    EXPECT_EQ(GetStackTraceType(LogType::Log), kStackTraceLogNone);
    EXPECT_EQ(GetStackTraceType(LogType::Exception), kStackTraceLogScriptOnly);
    EXPECT_EQ(GetStackTraceType(static_cast<LogType>(5)), kStackTraceLogScriptOnly);
}

struct LogTypeCase
{
    int mode;
    LogType expected;
};

TEST_F(LogAssertTest, LogTypeFollowsThePrecedenceOfTheModeBits)
{
    // Single bits show the type each one selects, and combinations show which type wins: Exception
    // over Error (0x20001), Error over Warning (0x201), Assert over Warning (0x282 is 0x2, 0x80
    // and 0x200). Modes without a deciding bit, such as 0x8000, 0x40000 and 0, fall back to Log.
    const LogTypeCase cases[] = {
        {0x20000, LogType::Exception},
        {0x20001, LogType::Exception},
        {0x1, LogType::Error},
        {0x10, LogType::Error},
        {0x40, LogType::Error},
        {0x100, LogType::Error},
        {0x800, LogType::Error},
        {0x2000, LogType::Error},
        {0x100000, LogType::Error},
        {0x11, LogType::Error},
        {0x8011, LogType::Error},
        {0x804, LogType::Error},
        {0x201, LogType::Error},
        {0x2, LogType::Assert},
        {0x200000, LogType::Assert},
        {0x282, LogType::Assert},
        {0x80, LogType::Warning},
        {0x200, LogType::Warning},
        {0x1000, LogType::Warning},
        {0x4, LogType::Log},
        {0x8000, LogType::Log},
        {0x40000, LogType::Log},
        {0, LogType::Log},
    };
    for (const LogTypeCase& c : cases)
        EXPECT_EQ(LogTypeFromMode(c.mode), c.expected) << std::hex << c.mode;
}

struct ConsoleCase
{
    const char* name;
    int mode;
    int errorNum;
    const char* file;
    int line;
    int traceTypeForAll; // -1 keeps the initial table
    int channel;
    const char* printed;
};

TEST_F(LogAssertTest, ReportsPrintOnTheModesChannelInTheLongOrShortForm)
{
    // The channel does not simply follow the log type: 0x804 counts as an Error but prints on
    // channel 3, like a log line. Nor does turning traces off shorten all reports: mode 0x1 then
    // prints just "Boom", while 0x200 and 0x100 keep the file line. In the last case the mode bit
    // overrides the Full setting, so the trace stays empty but the long form remains.
    const ConsoleCase cases[] = {
        {"error", kLogModeError, 0, "", 12, -1, 0, "Boom\n \n(Filename:  Line: 12)\n\n"},
        {"error number", kLogModeError, 7, "", 12, -1, 0, "Boom\n \n(Error: 7 Filename:  Line: 12)\n\n"},
        {"file text", kLogModeError, 0, "Game.cpp", 3, -1, 0, "Boom\n \n(Filename: Game.cpp Line: 3)\n\n"},
        {"allocator error", kLogModeAllocatorError, 0, "", 1081, -1, 0, "Boom\n \n(Filename:  Line: 1081)\n\n"},
        {"out of memory", kLogModeOutOfMemory, 0, "", 996, -1, 0, "Boom\n \n(Filename:  Line: 996)\n\n"},
        {"error on log channel", kLogModeErrorOnLogChannel, 0, "", 5, -1, 3, "Boom\n \n(Filename:  Line: 5)\n\n"},
        {"assert", kLogModeAssert, 0, "", 8, -1, 1, "Boom\n \n(Filename:  Line: 8)\n\n"},
        {"warning", kLogModeWarning, 0, "", 9, -1, 2, "Boom\n \n(Filename:  Line: 9)\n\n"},
        {"warning without traces", kLogModeWarning, 0, "", 9, kStackTraceLogNone, 2,
         "Boom\n \n(Filename:  Line: 9)\n\n"},
        {"exception", kLogModeException, 0, "", 4, -1, 0, "Boom\n \n(Filename:  Line: 4)\n\n"},
        {"log", kLogModeLog, 0, "", 4, -1, 3, "Boom\n"},
        {"error without traces", kLogModeError, 0, "", 12, kStackTraceLogNone, 0, "Boom\n"},
        {"0x100 without traces", 0x100, 0, "", 6, kStackTraceLogNone, 0, "Boom\n \n(Filename:  Line: 6)\n\n"},
        {"log with traces", kLogModeLog, 0, "", 4, kStackTraceLogScriptOnly, 3, "Boom\n \n(Filename:  Line: 4)\n\n"},
        {"suppressed trace", kLogModeError | kLogModeDontExtractStacktrace, 0, "", 2, kStackTraceLogFull, 0,
         "Boom\n \n(Filename:  Line: 2)\n\n"},
    };
    for (const ConsoleCase& c : cases)
    {
        if (c.traceTypeForAll >= 0)
            SetStackTraceTypeForAll(static_cast<StackTraceLogType>(c.traceTypeForAll));
        s_Prints.clear();

        ReportLogMessage("Boom", c.errorNum, c.file, c.line, c.mode, 0, 0, 0);

        ASSERT_EQ(s_Prints.size(), 1u) << c.name;
        EXPECT_EQ(s_Prints[0].channel, c.channel) << c.name;
        EXPECT_EQ(s_Prints[0].text, c.printed) << c.name;
        // Puts back the start-up table, in which index 3 (Log) has no trace and the rest are
        // ScriptOnly. Without it, a case that changed the table would alter the form expected by
        // the cases after it.
        for (int i = 0; i < kStackTraceTypeCount; ++i)
            SetStackTraceType(static_cast<LogType>(i), i == 3 ? kStackTraceLogNone : kStackTraceLogScriptOnly);
    }
}

// In the long form the first argument ends with the line break after the message and the second is
// a line break itself. "Boom" without a trace thus becomes "Boom", a line with a single space,
// then the bracketed position. The third argument is empty, or "Error: 7 " for a non-zero error
// number.
TEST_F(LogAssertTest, LongFormUsesTheConsoleFormatWithItsArguments)
{
    ReportLogMessage("Boom", 0, "", 12, kLogModeError, 0, 0, 0);
    ReportLogMessage("Note", 0, "", 13, kLogModeLog, 0, 0, 0);

    ASSERT_EQ(s_Prints.size(), 2u);
    EXPECT_EQ(s_Prints[0].format, "%s %s(%sFilename: %s Line: %i)%s");
    EXPECT_EQ(s_Prints[1].format, "%s\n");
}

TEST_F(LogAssertTest, ConsoleOutputGoesToStandardOutput)
{
    // Removes the recorder that SetUp installed, since it would keep the text off standard output.
    // TearDown restores the saved override.
    SetConsolePrintOverride(nullptr);
    testing::internal::CaptureStdout();

    ReportLogMessage("Boom", 0, "", 12, kLogModeError, 0, 0, 0);
    ReportLogMessage("Note", 0, "", 13, kLogModeLog, 0, 0, 0);
    PrintfConsole("%d apples\n", 3);

    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Boom\n \n(Filename:  Line: 12)\n\nNote\n3 apples\n");
}

// The recorder sees both prints, but just the second is captured, because s_PassPrintsOn changes
// the override's result between them.
TEST_F(LogAssertTest, OverrideDecidesWhetherTheTextAlsoReachesStandardOutput)
{
    testing::internal::CaptureStdout();
    PrintfConsole("kept %s\n", "off");
    s_PassPrintsOn = true;
    PrintfConsole("passed %s\n", "on");
    const std::string out = testing::internal::GetCapturedStdout();

    EXPECT_EQ(out, "passed on\n");
    ASSERT_EQ(s_Prints.size(), 2u);
    EXPECT_EQ(s_Prints[0].text, "kept off\n");
    EXPECT_EQ(s_Prints[1].text, "passed on\n");
}

TEST_F(LogAssertTest, PrintFunctionsUseTheirChannels)
{
    PrintConsoleError("e");
    PrintConsoleAssert("a");
    PrintConsoleWarning("w");
    PrintConsoleLog("l");
    PrintfConsole("p");

    ASSERT_EQ(s_Prints.size(), 5u);
    const int expected[] = {0, 1, 2, 3, 5};
    for (size_t i = 0; i < s_Prints.size(); ++i)
        EXPECT_EQ(s_Prints[i].channel, expected[i]) << s_Prints[i].text;
}

// No provider is needed in Full mode: the fixed notice takes the place of both traces, so the
// console, the observer and the callbacks all show it.
TEST_F(LogAssertTest, FullTraceModeReportsThatTracesAreUnsupported)
{
    SetStackTraceTypeForAll(kStackTraceLogFull);
    GetEngineCallbacks().logMessage.Register(&RecordLogCallback);

    ReportLogMessage("Boom", 0, "", 3, kLogModeError, 0, 0, 0);

    ASSERT_EQ(s_Prints.size(), 1u);
    EXPECT_EQ(s_Prints[0].text, std::string("Boom\n") + kNotSupported + " \n(Filename:  Line: 3)\n\n");
    ASSERT_EQ(s_Observed.size(), 1u);
    EXPECT_EQ(s_Observed[0].text, std::string("Boom\n") + kNotSupported);
    ASSERT_EQ(s_CallbackCalls.size(), 1u);
    EXPECT_EQ(s_CallbackCalls[0].strippedStackTrace, kNotSupported);
}

TEST_F(LogAssertTest, ScriptOnlyTracesComeFromTheProviderWhichMayMoveTheSourcePosition)
{
    SetStackTraceProvider(&ScriptStackTraceProvider);
    GetEngineCallbacks().logMessage.Register(&RecordLogCallback);

    ReportLogMessage("Boom", 0, "", 3, kLogModeError, 11, 0, 0);

    EXPECT_EQ(s_ProviderCalls, 1);
    ASSERT_EQ(s_Prints.size(), 1u);
    EXPECT_EQ(s_Prints[0].text, "Boom\nGame.Update () for Boom \n(Filename: Assets/Game.cs Line: 42)\n\n");
    ASSERT_EQ(s_Observed.size(), 1u);
    EXPECT_EQ(s_Observed[0].text, "Boom\nGame.Update ()");
    EXPECT_EQ(s_Observed[0].file, "Assets/Game.cs");
    EXPECT_EQ(s_Observed[0].line, 42);
    ASSERT_EQ(s_CallbackCalls.size(), 1u);
    EXPECT_EQ(s_CallbackCalls[0].strippedStackTrace, "Game.Update ()");
}

// A Log report has no trace by default, and the second report carries the suppressing bit, so the
// provider is skipped for two different reasons. The observer text keeps its line break after the
// message even when no trace follows.
TEST_F(LogAssertTest, ProviderIsNotAskedWhenTheTypeHasNoTraceOrTheModeSuppressesIt)
{
    SetStackTraceProvider(&ScriptStackTraceProvider);

    ReportLogMessage("Note", 0, "", 3, kLogModeLog, 0, 0, 0);
    ReportLogMessage("Boom", 0, "", 4, kLogModeError | kLogModeDontExtractStacktrace, 0, 0, 0);

    EXPECT_EQ(s_ProviderCalls, 0);
    ASSERT_EQ(s_Observed.size(), 2u);
    EXPECT_EQ(s_Observed[0].text, "Note\n");
    EXPECT_EQ(s_Observed[1].text, "Boom\n");
    EXPECT_EQ(s_Observed[1].line, 4);
}

TEST_F(LogAssertTest, ObserverReceivesTheReportsFields)
{
    ReportLogMessage("Boom", 3, "", 77, 0x8011, 1234, 5, 6);

    ASSERT_EQ(s_Observed.size(), 1u);
    const ObservedReport& report = s_Observed[0];
    EXPECT_EQ(report.text, "Boom\n");
    EXPECT_EQ(report.errorNum, 3);
    EXPECT_EQ(report.file, "");
    EXPECT_EQ(report.line, 77);
    EXPECT_EQ(report.mode, 0x8011);
    EXPECT_EQ(report.instanceID, 1234);
    EXPECT_EQ(report.identifier, 5);
    EXPECT_EQ(report.extra, 6);
}

// The first callback is registered without user data and the second with it; both forms share one
// calling order.
TEST_F(LogAssertTest, LogCallbacksRunInRegistrationOrderBeforeTheConsole)
{
    GetEngineCallbacks().logMessage.Register(&RecordLogCallback);
    GetEngineCallbacks().logMessage.Register(nullptr, &SecondLogCallback, m_SecondCallbackUserData);

    ReportLogMessage("Careful", 0, "", 3, kLogModeWarning, 0, 0, 0);

    ASSERT_EQ(s_CallbackCalls.size(), 2u);
    EXPECT_EQ(s_CallbackCalls[0].message, "Careful");
    EXPECT_EQ(s_CallbackCalls[0].strippedStackTrace, "");
    EXPECT_EQ(s_CallbackCalls[0].type, LogType::Warning);
    EXPECT_TRUE(s_CallbackCalls[0].isMainThread);
    EXPECT_EQ(s_CallbackCalls[1].message, "second Careful");
}

// The worker is joined before the vector is read, which makes the unlocked access well ordered.
TEST_F(LogAssertTest, LogCallbacksLearnWhenTheReportComesFromAnotherThread)
{
    GetEngineCallbacks().logMessage.Register(&RecordLogCallback);

    std::thread worker([] { ReportLogMessage("Elsewhere", 0, "", 3, kLogModeLog, 0, 0, 0); });
    worker.join();

    ASSERT_EQ(s_CallbackCalls.size(), 1u);
    EXPECT_FALSE(s_CallbackCalls[0].isMainThread);
}

TEST_F(LogAssertTest, ReportFromInsideACallbackIsDropped)
{
    GetEngineCallbacks().logMessage.Register(&ReportingLogCallback);

    // The callback's own report reaches none of the three exits, so the counts below stay at one.
    ReportLogMessage("outer", 0, "", 3, kLogModeError, 0, 0, 0);

    ASSERT_EQ(s_CallbackCalls.size(), 1u);
    EXPECT_EQ(s_CallbackCalls[0].message, "outer");
    ASSERT_EQ(s_Prints.size(), 1u);
    ASSERT_EQ(s_Observed.size(), 1u);
    EXPECT_EQ(s_Observed[0].text, "outer\n");

    // The block on nested reports must end with the outer report. If it stayed set, this second
    // report would be dropped as well and the count would remain 1.
    ReportLogMessage("next", 0, "", 3, kLogModeError, 0, 0, 0);
    EXPECT_EQ(s_Observed.size(), 2u);
}

// Covers the two other places where outside code runs during a report: the provider, before
// dispatch, and the observer, at its end. One provider call, one print and one observed text show
// that both "inner" reports were dropped.
TEST_F(LogAssertTest, ReportFromInsideTheObserverOrTheProviderIsDropped)
{
    SetLogObserver(&ReportingObserver);
    SetStackTraceProvider(&ReportingStackTraceProvider);

    ReportLogMessage("outer", 0, "", 3, kLogModeError, 0, 0, 0);

    EXPECT_EQ(s_ProviderCalls, 1);
    ASSERT_EQ(s_Observed.size(), 1u);
    EXPECT_EQ(s_Observed[0].text, "outer\n");
    EXPECT_EQ(s_Prints.size(), 1u);
}

// The nesting rule applies per thread, so the worker's report goes through while the main thread
// is inside the reporter. The main thread records its message before starting the worker, which
// fixes the order checked here.
TEST_F(LogAssertTest, AnotherThreadReportsWhileThisOneIsInsideTheReporter)
{
    GetEngineCallbacks().logMessage.Register(&WorkerReportsWhileMainIsInside);

    ReportLogMessage("from main", 0, "", 1, kLogModeLog, 0, 0, 0);

    ASSERT_EQ(s_CallbackCalls.size(), 2u);
    EXPECT_EQ(s_CallbackCalls[0].message, "from main");
    EXPECT_EQ(s_CallbackCalls[1].message, "from worker");
}

// Skips ReportLogEntry, the step that attaches traces, and so shows that dispatch alone sends the
// full trace to the console and the stripped one to the observer.
TEST_F(LogAssertTest, DispatchLogEntryPassesGivenTracesThrough)
{
    const LogEntry entry{"Boom", "stripped", "full", 0, "", 9, kLogModeError, 0, 0, 0};

    DispatchLogEntry(entry);

    ASSERT_EQ(s_Prints.size(), 1u);
    EXPECT_EQ(s_Prints[0].text, "Boom\nfull \n(Filename:  Line: 9)\n\n");
    ASSERT_EQ(s_Observed.size(), 1u);
    EXPECT_EQ(s_Observed[0].text, "Boom\nstripped");
}

TEST_F(LogAssertTest, LongMessagesArriveWhole)
{
    const std::string message(5000, 'm');

    ReportLogMessage(message.c_str(), 0, "", 1, kLogModeError, 0, 0, 0);

    ASSERT_EQ(s_Observed.size(), 1u);
    EXPECT_EQ(s_Observed[0].text, message + "\n");
    ASSERT_EQ(s_Prints.size(), 1u);
    EXPECT_EQ(s_Prints[0].text, message + "\n \n(Filename:  Line: 1)\n\n");
}

// A null message and a null file both print as empty text, leaving the line break, the space and
// the position line.
TEST_F(LogAssertTest, NullTextsReportAsEmpty)
{
    ReportLogMessage(nullptr, 0, nullptr, 1, kLogModeError, 0, 0, 0);

    ASSERT_EQ(s_Prints.size(), 1u);
    EXPECT_EQ(s_Prints[0].text, "\n \n(Filename:  Line: 1)\n\n");
}

// A quiet step inside a test's own capture: both see the step's messages, and the outer one keeps
// seeing messages once the inner one has ended.
TEST_F(LogAssertTest, NestedCapturesBothReceiveAndTheOuterKeepsReceivingAfterTheInnerEnds)
{
    LogCapture outer;
    ErrorString("before");
    {
        LogCapture inner;
        ErrorString("during");
        EXPECT_EQ(inner.Count(), 1u);
        EXPECT_TRUE(inner.Contains("during"));
    }
    ErrorString("after");
    EXPECT_EQ(outer.Count(), 3u);
    EXPECT_TRUE(outer.Contains("before"));
    EXPECT_TRUE(outer.Contains("during"));
    EXPECT_TRUE(outer.Contains("after"));
}

TEST_F(LogAssertTest, ShorthandsReportWithTheirModeAndTheCallersLine)
{
    LogCapture log;
    // The five calls below must stay on consecutive lines directly after this one, because the
    // loop expects message i to carry line + i.
    const int line = __LINE__ + 1;
    ErrorString("error");
    ErrorStringObject("error object", 17);
    WarningString("warning");
    WarningStringObject("warning object", -4);
    LogString("log");

    const std::vector<LogCapture::Message> messages = log.Messages();
    ASSERT_EQ(messages.size(), 5u);
    const struct
    {
        const char* text;
        int mode;
        int instanceID;
    } expected[] = {
        {"error", 1, 0}, {"error object", 1, 17}, {"warning", 0x200, 0}, {"warning object", 0x200, -4}, {"log", 4, 0}};
    for (size_t i = 0; i < messages.size(); ++i)
    {
        EXPECT_EQ(messages[i].text, expected[i].text);
        EXPECT_EQ(messages[i].mode, expected[i].mode) << expected[i].text;
        EXPECT_EQ(messages[i].instanceID, expected[i].instanceID) << expected[i].text;
        EXPECT_EQ(messages[i].line, line + static_cast<int>(i)) << expected[i].text;
    }
}

// The observer is gone after the clean-up, while the console override still records the print.
// TearDown sets the saved observer again.
TEST_F(LogAssertTest, CleanupLogHandlersRemovesTheObserver)
{
    CleanupLogHandlers();

    ReportLogMessage("Boom", 0, "", 1, kLogModeError, 0, 0, 0);

    EXPECT_TRUE(s_Observed.empty());
    EXPECT_EQ(s_Prints.size(), 1u);
}

TEST_F(LogAssertTest, SetStackTraceTypeChangesOneLogType)
{
    SetStackTraceType(LogType::Log, kStackTraceLogFull);

    EXPECT_EQ(GetStackTraceType(LogType::Log), kStackTraceLogFull);
    EXPECT_EQ(GetStackTraceType(LogType::Error), kStackTraceLogScriptOnly);
}

struct LinesCase
{
    const char* name;
    std::string text;
    int maxLineLength;
    std::vector<std::string> lines;
};

TEST_F(LogAssertTest, PrintConsoleLinesSplitsAtLineBreaksAndTheMaximum)
{
    // Runs of CR and LF produce no empty lines, whatever their mix. Cutting restarts after each
    // piece: with a maximum of 3, "abcdefgh" gives "abc", "def" and "gh", and a break right after
    // a full piece adds nothing. With -1, 3000 characters split into 1023, 1023 and 954. A maximum
    // of 0 also means 1023, but 2000 is used as given.
    const LinesCase cases[] = {
        {"two CRLF pairs", "alpha\r\n\r\nbeta", -1, {"alpha", "beta"}},
        {"leading breaks", "\r\n\nalpha\n", -1, {"alpha"}},
        {"lone CR", "a\rb", -1, {"a", "b"}},
        {"only breaks", "\r\n\r\n", -1, {}},
        {"empty", "", -1, {}},
        {"3000 characters",
         std::string(3000, 'x'),
         -1,
         {std::string(1023, 'x'), std::string(1023, 'x'), std::string(954, 'x')}},
        {"cut then break", "abcdefgh\nij", 3, {"abc", "def", "gh", "ij"}},
        {"exactly the maximum", "abc\r\ndef", 3, {"abc", "def"}},
        {"maximum above 1023", std::string(3000, 'y'), 2000, {std::string(2000, 'y'), std::string(1000, 'y')}},
        {"maximum 0", std::string(1100, 'z'), 0, {std::string(1023, 'z'), std::string(77, 'z')}},
    };
    for (const LinesCase& c : cases)
    {
        s_Prints.clear();

        PrintConsoleLines(c.text.c_str(), c.maxLineLength);

        std::vector<std::string> lines;
        for (const ConsolePrint& print : s_Prints)
        {
            EXPECT_EQ(print.channel, 5) << c.name;
            EXPECT_EQ(print.format, "%s\n") << c.name;
            // Drops the line break that the "%s\n" format adds, so the pieces compare directly
            // with the expected lines.
            lines.push_back(print.text.substr(0, print.text.size() - 1));
        }
        EXPECT_EQ(lines, c.lines) << c.name;
    }
}
} // namespace

namespace
{
struct ConsoleLogHookRecorder
{
    int result = 1;
    std::vector<std::string> lines;
};

// Needs no file-level state, since the recorder arrives through the user data. Its result is set
// per case.
int RecordConsoleLogLine(void* userData, const char* format, va_list args)
{
    ConsoleLogHookRecorder& recorder = *static_cast<ConsoleLogHookRecorder*>(userData);
    char line[256];
    std::vsnprintf(line, sizeof(line), format, args);
    recorder.lines.emplace_back(line);
    return recorder.result;
}

TEST(ConsoleLogHookTest, SeesEveryLineFirstAndItsLowestResultBitDecidesWhetherTheLineIsWritten)
{
    struct Case
    {
        int result;
        bool written;
    };
    // Results 2 and 3 show that the lowest bit alone decides: 2 is non-zero yet keeps the lines
    // off standard output, while 3 lets them through.
    const Case cases[] = {{0, false}, {1, true}, {2, false}, {3, true}};
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.result);
        ConsoleLogHookRecorder recorder;
        recorder.result = test.result;
        SetConsoleLogHook(&RecordConsoleLogLine, &recorder);
        ::testing::internal::CaptureStdout();
        PrintfConsole("console %d %s\n", 7, "lines");
        PrintConsoleError("error line\n");
        const std::string written = ::testing::internal::GetCapturedStdout();
        // Must happen before the recorder goes out of scope at the end of this pass, because the
        // hook holds a pointer to it.
        SetConsoleLogHook(nullptr, nullptr);
        EXPECT_EQ((std::vector<std::string>{"console 7 lines\n", "error line\n"}), recorder.lines);
        EXPECT_EQ(test.written ? "console 7 lines\nerror line\n" : "", written);
    }
    ::testing::internal::CaptureStdout();
    // With the hook removed, output returns to standard output even though earlier cases had
    // blocked it.
    PrintfConsole("unhooked\n");
    EXPECT_EQ("unhooked\n", ::testing::internal::GetCapturedStdout());
}
} // namespace
