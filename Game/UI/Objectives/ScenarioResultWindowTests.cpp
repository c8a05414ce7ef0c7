// The scenario result window over the played sample: opened by the day the scenario ends, its ranking
// rows (the first places, the player's own row after them when the player is not among them) and its
// buttons tapped through the real event system.

#include <gtest/gtest.h>

#include <string>

#include "Game/Data/ScenarioDefinition.h"
#include "Game/Data/ScenarioEnding.h"
#include "Game/Model/Goals/GoalManager.h"
#include "Game/Model/Goals/ScenarioGoal.h"
#include "Game/Model/Goals/ScenarioGoals.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/UI/Objectives/ObjectivesTestSupport.h"
#include "Game/UI/Objectives/RankingRow.h"
#include "Game/UI/Objectives/ScenarioResultWindow.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace scenarioresultwindowtests
{
constexpr const char* kContinue = "MainCanvas(Clone)/ScenarioResultWindow/Root/Panel/Continue";
constexpr const char* kLeave = "MainCanvas(Clone)/ScenarioResultWindow/Root/Panel/Leave";

std::string Utf8(scriptrt::String* text)
{
    return text != nullptr ? scriptrt::StringToUTF8(text) : std::string();
}

class ScenarioResultWindowTest : public objectivestestsupport::ObjectivesSampleTest
{
protected:
    Game::ScenarioResultWindow* Window() const { return Game::ScenarioResultWindow::Registered(); }
    Game::ScenarioEnding* Ending() const { return Session()->GetCurrentScenario()->ending; }

    // The player last of the ranking: every other nation's kind-1 value above the player's.
    void PutThePlayerLast()
    {
        int32_t value = 5000;
        for (Game::Nation* nation : Session()->GetWorldRegistry()->GetNations())
            if (Game::IntValueModule* module = Game::IntValueModule::Of(nation->GetKind1Module()))
                module->SetValue(nation == Player() ? 0 : value--);
        Session()->GetWorldRegistry()->SortRanking();
    }
};

// The ranking for lengths and flags: the first `length` places, then the player's own
// row when the player is not among them; nothing at all while the ranking is not shown.
TEST_F(ScenarioResultWindowTest, TheRankingListsTheFirstPlacesThenThePlayersOwnRow)
{
    StartSample();
    PutThePlayerLast();
    const int32_t nations = static_cast<int32_t>(Session()->GetWorldRegistry()->GetRankedNations().size());
    ASSERT_EQ(8, nations) << "the sample plays eight nations";
    ASSERT_EQ(8, Player()->GetRank());
    struct Case
    {
        int32_t length;
        bool shown;
        int32_t rows;
    };
    for (const Case& each :
         {Case{5, true, 6}, Case{0, true, 1}, Case{8, true, 8}, Case{20, true, 8}, Case{5, false, 0}})
    {
        SCOPED_TRACE("length " + std::to_string(each.length) + (each.shown ? " shown" : " hidden"));
        Ending()->endValue = each.length;
        Ending()->showsResult = each.shown;
        Window()->Show(Ending(), false, false);
        m_Driver->Frame();
        ASSERT_TRUE(Window()->IsShown());
        EXPECT_EQ(each.shown, Active(Window()->rankingContainer));
        ASSERT_EQ(each.rows, Window()->GetShownRowCount());
        for (int32_t i = 0; i < each.rows; ++i)
        {
            Game::RankingRow* row = Window()->GetRow(i);
            Game::Nation* nation = row->GetShownNation();
            ASSERT_NE(nullptr, nation);
            EXPECT_EQ(std::to_string(nation->GetRank()) + ".", Utf8(row->placeText->get_text()));
            EXPECT_EQ(Utf8(nation->GetDefinition()->displayName), Utf8(row->nameText->get_text()));
            EXPECT_EQ(nation == Player() ? row->playerColour : row->otherColour, row->highlightGraphic->get_color());
            if (i < each.length)
            {
                EXPECT_EQ(i + 1, nation->GetRank()) << "row " << i << " holds place " << i + 1;
            }
        }
        if (each.rows > 0)
        {
            EXPECT_EQ(Player(), Window()->GetRow(each.rows - 1)->GetShownNation()) << "the player's row comes last";
        }
        EXPECT_EQ(Utf8(Ending()->loseHeading), Utf8(Window()->titleText->get_text()));
        Window()->Hide();
        m_Driver->Frame();
    }
}

// The day the game ends opens the window once with the defeat texts of the ending that decided it over
// the ranking; Continue, tapped, returns to the running game. The sample's goals decide its end: a goal
// whose deadline passes loses the game, and the result shows the goal set's own ending.
TEST_F(ScenarioResultWindowTest, AMissedGoalDeadlineOpensTheWindowOnceAndContinueClosesIt)
{
    StartSample();
    Game::ScenarioGoals* goals = Session()->GetGoals()->GetActiveGoals();
    ASSERT_NE(nullptr, goals) << "the sample plays with goals";
    PlayDays(1);
    ASSERT_FALSE(goals->GetCurrent().empty()) << "the first day opens the first goal";
    Game::ScenarioEnding* ending = goals->ending;
    ASSERT_NE(nullptr, ending);
    ending->loseHeading = scriptrt::StringNew("Defeated");
    ending->loseText = scriptrt::StringNew("The deadline has passed.");
    ending->endValue = 3;
    ending->showsResult = true;
    Game::ScenarioGoal* goal = goals->GetCurrent().front();
    goal->hasDeadline = true;
    goal->deadlineDay = Clock()->GetDay() + 1;
    PlayDays(1);
    EXPECT_FALSE(Window()->IsShown()) << "on the deadline's own day the goal may still be met";
    PlayDays(1);
    ASSERT_EQ(-1, goals->GetResult());
    ASSERT_TRUE(Window()->IsShown());
    EXPECT_EQ("Defeated", Utf8(Window()->titleText->get_text()));
    EXPECT_EQ("The deadline has passed.", Utf8(Window()->bodyText->get_text()));
    EXPECT_FALSE(Active(Window()->imageObject)) << "an ending without pictures shows none";
    EXPECT_EQ(Player()->GetRank() <= 3 ? 3 : 4, Window()->GetShownRowCount());
    ASSERT_TRUE(Active(Window()->continueObject)) << "the sample's scenario is not in the special mode";
    ASSERT_NE(nullptr, Game::Testing::ScreenDriver::Find(kLeave));
    m_Driver->Tap(kContinue);
    Until([&] { return !Window()->IsShown(); }, "Continue closes the window");
    PlayDays(2);
    EXPECT_FALSE(Window()->IsShown()) << "the game ends once";
}
} // namespace scenarioresultwindowtests
