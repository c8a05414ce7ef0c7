// The headless game's options, read from the process arguments after "--", and its hash line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Model/Session/HeadlessPlay.h"

namespace headlessplaytests
{
using Game::HeadlessPlay;
using Game::HeadlessPlayOptions;

// Each case passes a whole process argument list to ParseOptions and compares the outcome, the
// error text and, for accepted lists, the parsed fields. The upper bound is tried on both sides:
// 2147483647 is accepted and 2147483648, one more, is refused.
TEST(HeadlessPlay, OptionsAfterTheSeparatorAreTheGamesAndBadOnesAreRefused)
{
    // The expected options are filled by position, in the order HeadlessPlayOptions declares its
    // fields: headless, days, hashEvery, consolePort, debugCheats, logDays, census, debugEvents.
    // Fields left out keep their defaults, so {true, 3, 1, 0, false, false, true} means three days
    // with the census on. A field inserted in the middle of the struct would shift the meaning of
    // these rows.
    struct Case
    {
        std::vector<std::string> arguments;
        bool accepted;
        HeadlessPlayOptions expected;
        std::string error;
    };
    const std::vector<Case> cases = {
        {{"vanto", "bundle", "--frames", "5"}, true, {false, 0, 1}, ""},
        {{"vanto", "--days", "9"}, true, {false, 0, 1}, ""}, // the shell's side, not the game's
        {{"vanto", "--", "--days", "30"}, true, {true, 30, 1}, ""},
        {{"vanto", "--seed", "7", "--", "--hash-every", "10", "--days", "365"}, true, {true, 365, 10}, ""},
        {{"vanto", "--", "--hash-every", "10"}, true, {false, 0, 10}, ""},
        {{"vanto", "--", "--days", "2147483647"}, true, {true, 2147483647, 1}, ""},
        {{"vanto", "--", "--days"}, false, {}, "--days needs a whole number from 1 to 2147483647"},
        {{"vanto", "--", "--days", "0"}, false, {}, "--days needs a whole number from 1 to 2147483647"},
        {{"vanto", "--", "--days", "-3"}, false, {}, "--days needs a whole number from 1 to 2147483647"},
        {{"vanto", "--", "--days", "+3"}, false, {}, "--days needs a whole number from 1 to 2147483647"},
        {{"vanto", "--", "--days", "12x"}, false, {}, "--days needs a whole number from 1 to 2147483647"},
        {{"vanto", "--", "--days", "2147483648"}, false, {}, "--days needs a whole number from 1 to 2147483647"},
        {{"vanto", "--", "--hash-every", ""}, false, {}, "--hash-every needs a whole number from 1 to 2147483647"},
        {{"vanto", "--", "--weeks", "3"}, false, {}, "unknown game option \"--weeks\""},
        {{"vanto", "--", "--debug-cheats", "--days", "3"}, true, {true, 3, 1, 0, true}, ""},
        {{"vanto", "--", "--days", "3", "--census"}, true, {true, 3, 1, 0, false, false, true}, ""},
        {{"vanto", "--", "--debug-events"}, true, {false, 0, 1, 0, false, false, false, true}, ""},
        {{"vanto", "--", "--console-port", "8123", "--debug-cheats"}, true, {false, 0, 1, 8123, true}, ""},
        {{"vanto", "--", "--console-port", "65536"}, false, {}, "--console-port needs a port from 1 to 65535"},
        {{"vanto", "--", "--console-port", "0"}, false, {}, "--console-port needs a port from 1 to 65535"},
    };
    for (const Case& entry : cases)
    {
        // The joined arguments name the failing case, since the rows share the same assertions.
        std::string joined;
        for (const std::string& argument : entry.arguments)
            joined += argument + " ";
        SCOPED_TRACE(joined);
        HeadlessPlayOptions options;
        std::string error;
        ASSERT_EQ(entry.accepted, HeadlessPlay::ParseOptions(entry.arguments, options, error));
        // Compared for accepted lists too, so parsing must leave the text empty when it succeeds.
        EXPECT_EQ(entry.error, error);
        // After a refusal the content of the options is not part of what is checked.
        if (!entry.accepted)
            continue;
        EXPECT_EQ(entry.expected.headless, options.headless);
        EXPECT_EQ(entry.expected.days, options.days);
        EXPECT_EQ(entry.expected.hashEvery, options.hashEvery);
        EXPECT_EQ(entry.expected.consolePort, options.consolePort);
        EXPECT_EQ(entry.expected.debugCheats, options.debugCheats);
        EXPECT_EQ(entry.expected.census, options.census);
        EXPECT_EQ(entry.expected.debugEvents, options.debugEvents);
    }
}

// The three hashes cover the padding: zero still prints sixteen digits, all bits set fills them
// with f, and 0xDEADBEEF has eight digits of its own, so eight zeros come before it.
TEST(HeadlessPlay, TheHashLineHasTheDayAndSixteenHexadecimalDigits)
{
    EXPECT_EQ("day 1 hash 0000000000000000", HeadlessPlay::FormatHashLine(1, 0));
    EXPECT_EQ("day 365 hash ffffffffffffffff", HeadlessPlay::FormatHashLine(365, ~0ull));
    EXPECT_EQ("day 30 hash 00000000deadbeef", HeadlessPlay::FormatHashLine(30, 0xDEADBEEFull));
}
} // namespace headlessplaytests
