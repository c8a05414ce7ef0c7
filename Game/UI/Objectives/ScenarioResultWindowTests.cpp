// The scenario result window over the played sample: opened by the day the scenario ends, its ranking
// rows (the first places, the player's own row after them when the player is not among them) and its
// buttons tapped through the real event system.

#include <gtest/gtest.h>

#include <string>

#include "Game/Data/ScenarioDefinition.h"
#include "Game/Data/ScenarioEnding.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Goals/GoalManager.h"
#include "Game/Model/Goals/ScenarioGoal.h"
#include "Game/Model/Goals/ScenarioGoals.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/UI/Foundation/ModalBackdrop.h"
#include "Game/UI/Foundation/PanelManager.h"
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
constexpr const char* kObjectivesButton = "HudCanvas/ObjectivesButton";
constexpr const char* kStandings = "MainCanvas(Clone)/ObjectivesWindow/Root/Panel/Standings";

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
// the ranking. The sample's goals decide its end: a goal
// whose deadline passes loses the game, and the result shows the goal set's own ending; Leave closes it.
TEST_F(ScenarioResultWindowTest, AMissedGoalDeadlineOpensTheWindowOnceAndLeaveClosesIt)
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
    m_Driver->Tap(kLeave);
    Until([&] { return !Window()->IsShown(); }, "Leave closes the window");
    PlayDays(2);
    EXPECT_FALSE(Window()->IsShown()) << "the game ends once";
    EXPECT_EQ(0, Window()->GetShownRowCount()) << "a hidden window hides its rows";
}

// Continue hands over to the province list over the backdrop; the list's closing brings the window back
// with the rows it had, and leaving it gives the backdrop back as it was before the window opened.
TEST_F(ScenarioResultWindowTest, ContinueShowsTheProvinceListWhoseClosingBringsTheWindowBack)
{
    StartSample();
    Game::ModalBackdrop* backdrop = Panels()->GetModalBackdrop();
    Game::GameWindowBase* list = Panels()->GetProvinceListWindow();
    ASSERT_NE(nullptr, backdrop);
    ASSERT_NE(nullptr, list);
    const int32_t before = backdrop->GetOpenCount();
    Ending()->endValue = 3;
    Ending()->showsResult = true;
    Window()->Show(Ending(), true, false);
    m_Driver->Frame();
    ASSERT_TRUE(Window()->IsShown());
    EXPECT_EQ(before + 1, backdrop->GetOpenCount());
    const int32_t rows = Window()->GetShownRowCount();
    ASSERT_GE(rows, 3);
    m_Driver->Tap(kContinue);
    Until([&] { return !Window()->IsShown() && list->IsShown(); }, "Continue hands over to the province list");
    EXPECT_EQ(before + 1, backdrop->GetOpenCount()) << "the list keeps the backdrop up";
    EXPECT_TRUE(backdrop->IsShown());
    list->Hide();
    m_Driver->Frame();
    ASSERT_TRUE(Window()->IsShown()) << "the list's closing opens the window again";
    EXPECT_FALSE(list->IsShown());
    EXPECT_EQ(rows, Window()->GetShownRowCount());
    EXPECT_EQ(before + 1, backdrop->GetOpenCount());
    list->Show();
    list->Hide();
    m_Driver->Frame();
    EXPECT_TRUE(Window()->IsShown()) << "the callback ran once: a later closing of the list changes nothing";
    m_Driver->Tap(kLeave);
    Until([&] { return !Window()->IsShown(); }, "Leave closes the window");
    EXPECT_EQ(before, backdrop->GetOpenCount());
}

// Continue run twice before the list closes (two clicks delivered together) hands over once: the
// backdrop is held once for the list and given back when the window is left.
TEST_F(ScenarioResultWindowTest, ContinueTwiceHoldsTheBackdropOnce)
{
    StartSample();
    Game::ModalBackdrop* backdrop = Panels()->GetModalBackdrop();
    Game::GameWindowBase* list = Panels()->GetProvinceListWindow();
    ASSERT_NE(nullptr, backdrop);
    ASSERT_NE(nullptr, list);
    const int32_t before = backdrop->GetOpenCount();
    Ending()->showsResult = false;
    Window()->Show(Ending(), true, false);
    m_Driver->Frame();
    Window()->Continue();
    Window()->Continue();
    m_Driver->Frame();
    ASSERT_TRUE(list->IsShown());
    EXPECT_EQ(before + 1, backdrop->GetOpenCount());
    list->Hide();
    m_Driver->Frame();
    ASSERT_TRUE(Window()->IsShown());
    Window()->Leave();
    m_Driver->Frame();
    EXPECT_FALSE(Window()->IsShown());
    EXPECT_EQ(before, backdrop->GetOpenCount()) << "every hold given back";
}

// The objectives window's standings button shows the ending's standings texts over the ranking while
// the game runs: no picture, no Continue, the player's row after the first places.
TEST_F(ScenarioResultWindowTest, TheStandingsButtonShowsTheRankingWithoutVictoryOrDefeat)
{
    StartSample();
    PutThePlayerLast();
    Ending()->title = scriptrt::StringNew("Standings");
    Ending()->message = scriptrt::StringNew("The year so far.");
    Ending()->winHeading = scriptrt::StringNew("Won");
    Ending()->endValue = 2;
    Ending()->showsResult = true;
    m_Driver->Tap(kObjectivesButton);
    Until(
        [&]
        {
            return Game::Testing::ScreenDriver::Find(kStandings) != nullptr &&
                   Game::Testing::ScreenDriver::Find(kStandings)->get_activeInHierarchy();
        },
        "the objectives window shown");
    m_Driver->Frame();
    m_Driver->Tap(kStandings);
    Until([&] { return Window()->IsShown(); }, "the standings shown");
    EXPECT_EQ("Standings", Utf8(Window()->titleText->get_text()));
    EXPECT_EQ("The year so far.", Utf8(Window()->bodyText->get_text()));
    EXPECT_FALSE(Active(Window()->imageObject));
    EXPECT_FALSE(Active(Window()->continueObject));
    EXPECT_TRUE(Active(Window()->leaveObject));
    ASSERT_EQ(3, Window()->GetShownRowCount());
    EXPECT_EQ(Player(), Window()->GetRow(2)->GetShownNation());
    m_Driver->Tap(kLeave);
    Until([&] { return !Window()->IsShown(); }, "Leave closes the standings");
}

// The played sample's own texts, none set by the test: the standings from the objectives window, the
// goal set's defeat when a deadline passes, and the scenario's victory and defeat at its end.
TEST_F(ScenarioResultWindowTest, ThePlayedSamplesEndingsShowTheirTitlesAndBodies)
{
    StartSample();
    const auto text = [](const char* key) { return Utf8(Game::TextTable::LookUp(key)); };
    const auto expectShown = [&](const char* titleKey, const char* bodyKey)
    {
        SCOPED_TRACE(titleKey);
        ASSERT_TRUE(Window()->IsShown());
        ASSERT_NE(titleKey, text(titleKey)) << "the sample's table has the text";
        ASSERT_NE(bodyKey, text(bodyKey)) << "the sample's table has the text";
        EXPECT_EQ(text(titleKey), Utf8(Window()->titleText->get_text()));
        EXPECT_EQ(text(bodyKey), Utf8(Window()->bodyText->get_text()));
        m_Driver->Tap(kLeave);
        Until([&] { return !Window()->IsShown(); }, "Leave closes the window");
    };

    m_Driver->Tap(kObjectivesButton);
    Until(
        [&]
        {
            return Game::Testing::ScreenDriver::Find(kStandings) != nullptr &&
                   Game::Testing::ScreenDriver::Find(kStandings)->get_activeInHierarchy();
        },
        "the objectives window shown");
    m_Driver->Frame();
    m_Driver->Tap(kStandings);
    Until([&] { return Window()->IsShown(); }, "the standings shown");
    expectShown("ending.standings.title", "ending.standings.text");

    // The scenario's end as its daily test reports it, won and lost.
    ASSERT_NE(nullptr, Game::ScenarioEnding::Screens.showResult);
    Game::ScenarioEnding::Screens.showResult(Ending(), true, false);
    expectShown("ending.won.title", "ending.won.text");
    Game::ScenarioEnding::Screens.showResult(Ending(), false, false);
    expectShown("ending.lost.title", "ending.lost.text");

    Game::ScenarioGoals* goals = Session()->GetGoals()->GetActiveGoals();
    ASSERT_NE(nullptr, goals);
    PlayDays(1);
    ASSERT_FALSE(goals->GetCurrent().empty());
    Game::ScenarioGoal* goal = goals->GetCurrent().front();
    goal->hasDeadline = true;
    goal->deadlineDay = Clock()->GetDay() + 1;
    PlayDays(2);
    ASSERT_EQ(-1, goals->GetResult());
    expectShown("goals.aster.lost.title", "goals.aster.lost.text");
}
} // namespace scenarioresultwindowtests
