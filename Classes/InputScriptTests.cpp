// The input script's lines: every step kind with its arguments, and the lines refused with their number.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/InputScript.h"

#include <SDL2/SDL_events.h>

#include <cstdio>

namespace
{
// Ten script lines give eight steps, because the comment and the blank line yield none. The input
// also mixes in a carriage return before one newline and leading spaces before wait-day, and
// neither may stop its line from being read.
TEST(InputScriptTest, EveryStepKindIsReadWithItsArgumentsAndCommentsAreSkipped)
{
    std::vector<InputScript::Step> steps;
    std::string error;
    ASSERT_TRUE(InputScript::Parse("# a comment\n\ntap HudCanvas/TimeBar/Fast\r\ndrag Map -40 12.5 6\nkey F1\n"
                                   "key Space\nwait-frames 0\nwait-shown MainCanvas/PopupWindow/Root 30\n"
                                   "  wait-day 30 900\nscreenshot end.png\n",
                                   steps, error))
        << error;
    ASSERT_EQ(8u, steps.size());
    EXPECT_EQ(InputScript::Kind::Tap, steps[0].kind);
    EXPECT_EQ("HudCanvas/TimeBar/Fast", steps[0].argument);
    EXPECT_EQ(3, steps[0].line);
    // The stored text is the source line without its carriage return, so it can be quoted in a
    // message as it stands.
    EXPECT_EQ("tap HudCanvas/TimeBar/Fast", steps[0].text);
    EXPECT_EQ(InputScript::Kind::Drag, steps[1].kind);
    EXPECT_EQ(-40.0f, steps[1].dx);
    EXPECT_EQ(12.5f, steps[1].dy);
    EXPECT_EQ(6, steps[1].frames);
    EXPECT_EQ(InputScript::Kind::Key, steps[2].kind);
    // The two keys are only compared with each other, which shows that the name is looked up
    // without tying the test to particular key codes.
    EXPECT_NE(steps[2].key, steps[3].key);
    EXPECT_EQ(InputScript::Kind::WaitFrames, steps[4].kind);
    // Zero frames is a valid wait, while the refusal test below rejects -1.
    EXPECT_EQ(0, steps[4].count);
    EXPECT_EQ(InputScript::Kind::WaitShown, steps[5].kind);
    // A wait's limit goes in frames and its target in count: wait-shown fills only the first here,
    // and wait-day 30 900 fills count with 30 and frames with 900.
    EXPECT_EQ(30, steps[5].frames);
    EXPECT_EQ(InputScript::Kind::WaitDay, steps[6].kind);
    EXPECT_EQ(30, steps[6].count);
    EXPECT_EQ(900, steps[6].frames);
    EXPECT_EQ(InputScript::Kind::Screenshot, steps[7].kind);
    EXPECT_EQ("end.png", steps[7].argument);
}

// Quotes group words into one argument and are dropped from it, so numbers after the closing quote
// still parse as separate arguments. Without quotes, a path with a space counts as too many
// arguments and is refused, as "tap View p18" is below.
TEST(InputScriptTest, AQuotedPathKeepsItsSpacesAndTapRightTapsWithTheRightButton)
{
    std::vector<InputScript::Step> steps;
    std::string error;
    ASSERT_TRUE(InputScript::Parse("tap-right \"Scene Flow/Map(Clone)/View p18\"\ntap \"Hud Canvas/Fast\"\n"
                                   "drag \"World/View p1\" 4 0 2\nwait-shown \"A B/C\" 5\n",
                                   steps, error))
        << error;
    ASSERT_EQ(4u, steps.size());
    EXPECT_EQ(InputScript::Kind::Tap, steps[0].kind);
    EXPECT_EQ("Scene Flow/Map(Clone)/View p18", steps[0].argument);
    EXPECT_NE(steps[0].button, steps[1].button) << "tap-right and tap press different buttons";
    EXPECT_EQ("Hud Canvas/Fast", steps[1].argument);
    EXPECT_EQ(steps[1].button, steps[2].button) << "a drag presses the tap's button";
    EXPECT_EQ("World/View p1", steps[2].argument);
    EXPECT_EQ("A B/C", steps[3].argument);
}

// Parsing keeps a double tap as one step of its own kind: two lines give two steps, not three.
TEST(InputScriptTest, ADoubleTapIsTwoLeftTapsAtOnePath)
{
    std::vector<InputScript::Step> steps;
    std::string error;
    ASSERT_TRUE(InputScript::Parse("double-tap \"Title Canvas/English\"\ntap A\n", steps, error)) << error;
    ASSERT_EQ(2u, steps.size());
    EXPECT_EQ(InputScript::Kind::DoubleTap, steps[0].kind);
    EXPECT_EQ("Title Canvas/English", steps[0].argument);
    EXPECT_EQ(steps[1].button, steps[0].button) << "the left button, as a tap's";
    for (const char* line : {"double-tap", "double-tap A B"})
        EXPECT_FALSE(InputScript::Parse(line, steps, error)) << line;
}

// The sink is a plain function with no state of its own, so it collects events in this shared
// vector, which has to be cleared before a script starts.
std::vector<SDL_Event> s_InputScriptTestEvents;
void InputScriptTestSink(const SDL_Event& event)
{
    s_InputScriptTestEvents.push_back(event);
}

// A wheel step is one wheel event of its notches, in its own frame; the step after it waits for the next.
TEST(InputScriptTest, AWheelStepTurnsTheWheelByItsNotchesInOneFrame)
{
    InputScript script;
    std::string error;
    const std::string path = ::testing::TempDir() + "/inputscript_wheel.txt";
    std::FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(nullptr, file);
    std::fputs("wheel 3\nwheel -2\n", file);
    std::fclose(file);
    ASSERT_TRUE(InputScript::Load(path, script, error)) << error;
    // The file is deleted before Start, so the run cannot go back to the path for its steps.
    std::remove(path.c_str());
    s_InputScriptTestEvents.clear();
    script.Start(&InputScriptTestSink);
    std::vector<int32_t> frames;
    // The count is taken only after a call that returns true. The first such call leaves one
    // event, giving {1}; the call that returns false skips the body, so the second event shows
    // only in the final total of 2.
    while (script.Advance())
        frames.push_back(static_cast<int32_t>(s_InputScriptTestEvents.size()));
    script.Stop();
    EXPECT_TRUE(script.IsDone()) << script.GetFailure();
    ASSERT_EQ(2u, s_InputScriptTestEvents.size());
    EXPECT_EQ((std::vector<int32_t>{1}), frames) << "one event a frame: the second comes as the script ends";
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(SDL_MOUSEWHEEL, s_InputScriptTestEvents[i].type);
    EXPECT_EQ(3, s_InputScriptTestEvents[0].wheel.y);
    EXPECT_EQ(-2, s_InputScriptTestEvents[1].wheel.y);
}

TEST(InputScriptTest, ALineThatIsNoStepIsRefusedNamingItsNumber)
{
    // Besides missing, extra and unknown words, the list covers numeric limits. Drag distances
    // must be finite and within a range that excludes 1e30 and -2000000, and a drag needs at least
    // one frame. Wheel notches must be whole, not zero, and no further from zero than a bound
    // below 1001. A quote left open is refused even when a number follows it.
    for (const char* line : {"tap",
                             "tap A B",
                             "press Fast",
                             "drag A 1 2",
                             "drag A 1 2 0",
                             "drag A x 2 3",
                             "drag A nan 2 3",
                             "drag A 1 inf 3",
                             "drag A 1e30 0 3",
                             "drag A 0 -2000000 3",
                             "key",
                             "key NoSuchKey",
                             "wait-frames -1",
                             "wait-frames 2x",
                             "wait-shown A",
                             "wait-day 3",
                             "wait-day -1 10",
                             "wait-day 3 -10",
                             "screenshot",
                             "tap-right",
                             "tap View p18",
                             "tap \"View p18",
                             "tap-right \"A\" \"B\"",
                             "wait-shown \"A B 5",
                             "wheel",
                             "wheel 0",
                             "wheel 1.5",
                             "wheel 1001",
                             "wheel -1001",
                             "wheel 1 2"})
    {
        std::vector<InputScript::Step> steps;
        std::string error;
        EXPECT_FALSE(InputScript::Parse(std::string("wait-frames 1\n") + line + "\n", steps, error)) << line;
        EXPECT_EQ("line 2: \"" + std::string(line) + "\" is not a step", error);
    }
}
} // namespace
