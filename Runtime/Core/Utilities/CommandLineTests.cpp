/*
 * Feeds made-up argument lists to ParseCommandLine and checks option lookup, value lists, run
 * modes and the stack trace setting. All of that state is process-wide, so the fixture saves it
 * before each test and restores it afterwards. The table-driven tests parse again for each row,
 * relying on a parse to replace the previous arguments and flags completely.
 */
#include "Runtime/Core/Utilities/CommandLine.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Log/LogAssert.h"

namespace
{
using Arguments = std::vector<const char*>;
using Values = std::vector<std::string>;

// The helpers below cast 0 to 5 to LogType; a type outside that range would be neither saved nor
// restored.
constexpr int kStackTraceTypeCount = 6;

std::array<StackTraceLogType, kStackTraceTypeCount> StackTraceTypes()
{
    std::array<StackTraceLogType, kStackTraceTypeCount> types;
    for (int i = 0; i < kStackTraceTypeCount; ++i)
        types[i] = GetStackTraceType(static_cast<LogType>(i));
    return types;
}

void SetStackTraceTypes(const std::array<StackTraceLogType, kStackTraceTypeCount>& types)
{
    for (int i = 0; i < kStackTraceTypeCount; ++i)
        SetStackTraceType(static_cast<LogType>(i), types[i]);
}

void Parse(const Arguments& arguments)
{
    // The pointers need to live only for this call, as the parser copies the text. An empty list
    // passes a count of 0, so the array pointer is not read.
    ParseCommandLine(static_cast<int>(arguments.size()), arguments.data());
}

Values ToValues(const CommandLineValues& values)
{
    return Values(values.begin(), values.end());
}

// The test program's own command line, the batch flag and the trace table come back after each test.
class CommandLineTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The text is copied because the first parse in a test replaces the list this reference
        // shows.
        for (const EngineString& argument : GetCommandLineArguments())
            m_SavedArguments.emplace_back(argument.c_str());
        // Saved apart from the arguments, since SetBatchMode can make the flag differ from what
        // they say.
        m_SavedBatchMode = IsBatchMode();
        m_SavedStackTraceTypes = StackTraceTypes();
    }

    void TearDown() override
    {
        Arguments arguments;
        for (const std::string& argument : m_SavedArguments)
            arguments.push_back(argument.c_str());
        // This must come before the two calls below: parsing sets the batch flag from the
        // arguments and may change the trace types, which would undo restored values.
        Parse(arguments);
        SetBatchMode(m_SavedBatchMode);
        SetStackTraceTypes(m_SavedStackTraceTypes);
    }

private:
    std::vector<std::string> m_SavedArguments;
    bool m_SavedBatchMode = false;
    std::array<StackTraceLogType, kStackTraceTypeCount> m_SavedStackTraceTypes{};
};

struct HasArgumentCase
{
    Arguments arguments;
    const char* name;
    bool expected;
};

TEST_F(CommandLineTest, HasCommandLineArgumentMatchesOneDashAndIgnoresCase)
{
    // "--batchmode" fails because its second dash is compared with the "b". The "-app" row shows
    // that argument 0 is searched like the others.
    const HasArgumentCase cases[] = {
        {{"app", "-batchmode"}, "batchmode", true},       {{"app", "-BatchMode"}, "batchmode", true},
        {{"app", "-BATCHMODE"}, "bAtChMoDe", true},       {{"app", "--batchmode"}, "batchmode", false},
        {{"app", "batchmode"}, "batchmode", false},       {{"app", "-batch"}, "batchmode", false},
        {{"app", "-batchmodes"}, "batchmode", false},     {{"-app"}, "app", true},
        {{"app", "-x", "-batchmode"}, "batchmode", true}, {{}, "batchmode", false},
    };
    for (const HasArgumentCase& c : cases)
    {
        Parse(c.arguments);
        EXPECT_EQ(HasCommandLineArgument(c.name), c.expected) << c.name << ", " << c.arguments.size() << " arguments";
    }
}

struct ValuesCase
{
    Arguments arguments;
    const char* name;
    Values expected;
};

TEST_F(CommandLineTest, ValuesRunToTheNextOption)
{
    // "--" has two characters and starts with a dash, so it ends the list before "v", while a lone
    // "-" is kept. An empty string is a value too, and a repeated option yields only the values of
    // its first use.
    const ValuesCase cases[] = {
        {{"app", "-vrmode", "a", "b", "-other", "c"}, "vrmode", {"a", "b"}},
        {{"app", "-vrmode", "-", "x"}, "vrmode", {"-", "x"}},
        {{"app", "-opt", "1", "-opt", "2"}, "opt", {"1"}},
        {{"app", "-OPT", "v"}, "opt", {"v"}},
        {{"app", "-opt", "", "v"}, "opt", {"", "v"}},
        {{"app", "-opt", "--", "v"}, "opt", {}},
        {{"app", "-opt"}, "opt", {}},
        {{"app", "-opt", "-x"}, "opt", {}},
        {{"app", "v"}, "opt", {}},
    };
    for (const ValuesCase& c : cases)
    {
        Parse(c.arguments);
        EXPECT_EQ(ToValues(GetValuesForCommandLineArgument(c.name)), c.expected) << c.name;
        // An option without values and one whose first value is empty both give "" here; only the
        // full list tells them apart.
        const std::string first = c.expected.empty() ? std::string() : c.expected.front();
        EXPECT_EQ(GetFirstValueForCommandLineArgument(c.name).c_str(), first) << c.name;
    }
}

TEST_F(CommandLineTest, KeepsItsOwnCopyOfTheArguments)
{
    // Writable arrays, so that the text can be changed in place after the parse. Each replacement
    // below is as long as the original and fits: six characters for the option, four for the
    // value.
    char option[] = "-level";
    char value[] = "five";
    const Arguments arguments = {"app", option, value};
    Parse(arguments);
    std::strcpy(option, "-xxxxx");
    std::strcpy(value, "xxxx");

    // Had the parser kept the pointers, the option would now read "-xxxxx" and the lookup of
    // "level" would find nothing.
    EXPECT_EQ(GetCommandLineArguments().size(), 3u);
    EXPECT_EQ(GetFirstValueForCommandLineArgument("level"), "five");
}

struct ModeCase
{
    Arguments arguments;
    bool batchMode;
    bool testRun;
    bool interactive;
};

TEST_F(CommandLineTest, ParseSetsTheRunModes)
{
    // A test run alone stays interactive, and "-automated" ends interactivity without turning on
    // batch mode. The rows after "-BATCHMODE" also show that a new parse clears the flag left by
    // the one before.
    const ModeCase cases[] = {
        {{"app"}, false, false, true},
        {{"app", "-batchmode"}, true, false, false},
        {{"app", "-BATCHMODE"}, true, false, false},
        {{"app", "--batchmode"}, false, false, true},
        {{"app", "-runTests"}, false, true, true},
        {{"app", "-runEditorTests"}, false, true, true},
        {{"app", "-automated"}, false, false, false},
    };
    for (const ModeCase& c : cases)
    {
        Parse(c.arguments);
        const char* option = c.arguments.size() > 1 ? c.arguments[1] : "(none)";
        EXPECT_EQ(IsBatchMode(), c.batchMode) << option;
        EXPECT_EQ(IsTestRun(), c.testRun) << option;
        EXPECT_EQ(IsInteractiveRun(), c.interactive) << option;
    }
}

TEST_F(CommandLineTest, SetBatchModeOverridesTheParsedValue)
{
    Parse({"app", "-batchmode"});

    // Has to follow the parse, which writes the same flag. IsInteractiveRun works out its answer
    // on each call, so it changes along with it.
    SetBatchMode(false);

    EXPECT_FALSE(IsBatchMode());
    EXPECT_TRUE(IsInteractiveRun());
}

struct StackTraceCase
{
    Arguments arguments;
    StackTraceLogType expected; // for every log type; -1 means the table is unchanged
};

TEST_F(CommandLineTest, StackTraceLogTypeSetsEveryLogTypeOnAnExactValue)
{
    const auto unchanged = static_cast<StackTraceLogType>(-1);
    // The option's name matches in any case, but "full" is not accepted for "Full". "-Full" starts
    // with a dash, so it is taken as the next option and the value is empty.
    const StackTraceCase cases[] = {
        {{"app", "-stackTraceLogType", "None"}, kStackTraceLogNone},
        {{"app", "-stackTraceLogType", "ScriptOnly"}, kStackTraceLogScriptOnly},
        {{"app", "-stacktracelogtype", "Full"}, kStackTraceLogFull},
        {{"app", "-stackTraceLogType", "full"}, unchanged},
        {{"app", "-stackTraceLogType", "Bogus"}, unchanged},
        {{"app", "-stackTraceLogType"}, unchanged},
        {{"app", "-stackTraceLogType", "-Full"}, unchanged},
    };
    // A mixture, so that no row expecting one setting throughout could pass without the parse
    // changing anything, and a change in an "unchanged" row would show.
    const std::array<StackTraceLogType, kStackTraceTypeCount> mixed = {kStackTraceLogFull, kStackTraceLogScriptOnly,
                                                                       kStackTraceLogNone, kStackTraceLogNone,
                                                                       kStackTraceLogFull, kStackTraceLogScriptOnly};
    for (const StackTraceCase& c : cases)
    {
        // Set again for each row, because a parse without a recognised value leaves whatever the
        // previous row had set.
        SetStackTraceTypes(mixed);
        Parse(c.arguments);
        std::array<StackTraceLogType, kStackTraceTypeCount> expected = mixed;
        if (c.expected != unchanged)
            expected.fill(c.expected);
        EXPECT_EQ(StackTraceTypes(), expected) << (c.arguments.size() > 2 ? c.arguments[2] : "(no value)");
    }
}
} // namespace
