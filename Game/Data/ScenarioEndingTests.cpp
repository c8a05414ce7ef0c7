// A scenario's ending: the end day from the clock, the daily test that ends the game once on that day
// (never for the default date, never with active goals), and the end screen's texts.

#include <gtest/gtest.h>

#include <string>

#include "Game/Data/ScenarioEnding.h"
#include "Game/GameTestSupport.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"

namespace scenarioendingtests
{
using Game::GameClock;
using Game::ScenarioEnding;
using gametestsupport::RaisedBy;

// The inputs are plain function pointers that cannot capture a fixture, so the switch and the
// counter live at namespace scope and SetUp resets them.
bool s_EndingTestGoalsActive = false;
int s_EndingTestRankings = 0;

bool EndingTestGoalsActive()
{
    return s_EndingTestGoalsActive;
}

void EndingTestRank()
{
    ++s_EndingTestRankings;
}

int32_t EndingTestFirst(Game::Nation*)
{
    return 1;
}

// The angle brackets show that a text came through the lookup and is not the key itself.
scriptrt::String* EndingTestLookup(scriptrt::String* key)
{
    return scriptrt::StringNew(("<" + scriptrt::StringToUTF8(key) + ">").c_str());
}

class ScenarioEndingTest : public gametestsupport::GameEngineTest
{
protected:
    void SetUp() override
    {
        GameEngineTest::SetUp();
        s_EndingTestGoalsActive = false;
        s_EndingTestRankings = 0;
        // With isGameOver and setGameOver left null, the ending falls back on its own ended mark,
        // which is what makes a call after the end return false.
        ScenarioEnding::SetInputs({&EndingTestGoalsActive, nullptr, nullptr, &EndingTestRank, &EndingTestFirst});
    }

    void TearDown() override
    {
        // The inputs are static and would otherwise carry over into tests that run later in the
        // same process.
        ScenarioEnding::SetInputs({});
        GameEngineTest::TearDown();
    }

    // A running clock on 1 January 2000.
    GameClock* MakeClock()
    {
        NovaBehaviour& native = Make(GameClock::StaticClass(), false, "Clock");
        auto* clock = static_cast<GameClock*>(native.GetInstance());
        clock->speeds = scriptrt::List<Game::SpeedEntry*>::New();
        clock->speeds->Add(Game::SpeedEntry::New("pause", 1.0f));
        clock->speeds->Add(Game::SpeedEntry::New("normal", 0.5f));
        clock->groupPrefabs = scriptrt::List<Game::TimeGroup*>::New();
        // The speeds and group prefabs are set before activation, so the clock starts up with its
        // lists in place.
        native.GetGameObject().Activate();
        const Game::ClockSaveRecord record{0, 0, 1, 1, 2000, 1};
        clock->ApplySaveRecord(&record);
        return clock;
    }
};

TEST_F(ScenarioEndingTest, TheGameEndsOnTheEndDayOnce)
{
    GameClock* clock = MakeClock();
    Game::Nation* player = MakeNation("Player");
    ScenarioEnding* ending = ScenarioEnding::New();
    ending->endYear = 2000;
    ending->endMonth = 1;
    ending->endDayOfMonth = 4;
    LogCapture log;
    // Days 0, 1 and 2 lie before the end; the last pass leaves the clock on day 3, which is 4
    // January.
    for (int day = 0; day < 3; ++day)
    {
        EXPECT_FALSE(ending->CheckEnd(clock, player)) << "day " << clock->GetDay();
        clock->AdvanceDay();
    }
    EXPECT_EQ(3, ending->GetEndDay());
    EXPECT_EQ(0, s_EndingTestRankings);
    EXPECT_TRUE(ending->CheckEnd(clock, player)) << "on the end day itself";
    EXPECT_TRUE(ending->HasPlayerWon()) << "ranked first";
    EXPECT_EQ(1, s_EndingTestRankings);
    EXPECT_TRUE(log.Contains("ScenarioEnding: the game ends on day 3 (04.01.2000); the player has won"));
    // Day 4 is past the end day as well, so the false below comes from the ended mark and not from
    // the date.
    clock->AdvanceDay();
    EXPECT_FALSE(ending->CheckEnd(clock, player)) << "once";
    EXPECT_EQ(1, s_EndingTestRankings);
}

TEST_F(ScenarioEndingTest, TheDefaultDateNeverEndsAndActiveGoalsDecide)
{
    GameClock* clock = MakeClock();
    Game::Nation* player = MakeNation("Player");
    ScenarioEnding* never = ScenarioEnding::New();
    for (int day = 0; day < 400; ++day)
    {
        ASSERT_FALSE(never->CheckEnd(clock, player));
        clock->AdvanceDay();
    }
    // The 1000 years hold 243 leap days (250 multiples of four, less 10 century years, plus 2000,
    // 2400 and 2800), which gives 365000 + 243.
    EXPECT_EQ(365243, never->GetEndDay()) << "1 January 3000 from 1 January 2000";

    ScenarioEnding* past = ScenarioEnding::New();
    past->endYear = 2000;
    s_EndingTestGoalsActive = true;
    // The clock stands on day 400, so the end day comes out as -400 + 400 = 0 and is long past.
    // The goals alone hold the end back, and the same ending can still end the game once they are
    // gone.
    EXPECT_FALSE(past->CheckEnd(clock, player)) << "goals decide the end";
    s_EndingTestGoalsActive = false;
    EXPECT_TRUE(past->CheckEnd(clock, player));

    EXPECT_EQ("NullReferenceException: the player's nation is null.",
              RaisedBy([&] { ScenarioEnding::New()->CheckEnd(clock, nullptr); }));
    EXPECT_EQ("NullReferenceException: the clock is null.",
              RaisedBy([&] { ScenarioEnding::New()->CheckEnd(nullptr, player); }));
}

TEST_F(ScenarioEndingTest, TheTextsComeFromTheirKeys)
{
    ScenarioEnding* ending = ScenarioEnding::New();
    ending->winTextKey = scriptrt::StringNew("won");
    ending->PrepareTexts(&EndingTestLookup);
    EXPECT_EQ("<ending.title>", gametestsupport::Utf8(ending->title));
    EXPECT_EQ("<ending.message>", gametestsupport::Utf8(ending->message));
    EXPECT_EQ("<won>", gametestsupport::Utf8(ending->winText));
    EXPECT_EQ(nullptr, ending->loseText) << "no key, no text";
    ending->PrepareTexts(nullptr);
    EXPECT_EQ("<won>", gametestsupport::Utf8(ending->winText)) << "without a text table the texts stay";
}
} // namespace scenarioendingtests
