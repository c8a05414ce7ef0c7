// The contest standings over the played sample: the fair's contest, started with its panel, opens the
// window through the registry's panel request; its rows are the rewarded places and the player's own
// row after them, its reward icons come from the modules, and the objectives window's contest button
// asks for the running contest.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Game/Rules/Contests/Contest.h"
#include "Game/Rules/Contests/ContestRegistry.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Objectives/ObjectivesTestSupport.h"
#include "Game/UI/Objectives/RankingRow.h"
#include "Game/UI/Objectives/RankingWindow.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace rankingwindowtests
{
using screentestsupport::Utf8;

constexpr const char* kObjectivesButton = "HudCanvas/ObjectivesButton";
constexpr const char* kContestButton = "MainCanvas(Clone)/ObjectivesWindow/Root/Panel/Contest";

class RankingWindowTest : public objectivestestsupport::ObjectivesSampleTest
{
protected:
    Game::RankingWindow* Window() const { return Game::RankingWindow::Registered(); }
    Game::ContestRegistry* Contests() const { return Session()->GetContestRegistry(); }
    // The other nations of the world, in registry order.
    std::vector<Game::Nation*> Others() const
    {
        std::vector<Game::Nation*> others;
        for (Game::Nation* nation : Session()->GetWorldRegistry()->GetNations())
            if (nation != Player())
                others.push_back(nation);
        return others;
    }
    // The fair's contest running, with its panel asked for.
    Game::Contest* StartFair()
    {
        Game::Contest* contest = Contests()->StartContest(scriptrt::StringNew("contest.fair"), true);
        m_Driver->Frame();
        return contest;
    }
    static void Enter(Game::Contest* contest, Game::Nation* nation, int32_t contributions)
    {
        contest->GetOrCreateEntry(nation)->contributions = contributions;
    }
    // Each shown row's nation and place text.
    std::vector<std::pair<Game::Nation*, std::string>> Rows() const
    {
        std::vector<std::pair<Game::Nation*, std::string>> shown;
        for (int32_t i = 0; i < Window()->GetShownRowCount(); ++i)
            shown.emplace_back(Window()->GetRow(i)->GetShownNation(), Utf8(Window()->GetRow(i)->placeText->get_text()));
        return shown;
    }
};

// The rows for the places the contest rewards and the player's standing: among the rewarded places the
// player has no row of its own; below them (or without an entry, after every entry) it comes last.
TEST_F(RankingWindowTest, TheRowsAreTheRewardedPlacesThenThePlayersOwn)
{
    StartSample();
    ASSERT_NE(nullptr, Contests());
    ASSERT_NE(nullptr, Window());
    Game::Contest* contest = StartFair();
    ASSERT_NE(nullptr, contest);
    ASSERT_TRUE(Window()->IsShown()) << "a contest started with its panel shows its standings";
    EXPECT_EQ(contest, Window()->GetContest());
    EXPECT_EQ(Utf8(contest->titleText), Utf8(Window()->titleText->get_text()));
    const std::vector<Game::Nation*> others = Others();
    ASSERT_GE(others.size(), 4u);
    Game::Nation* a = others[0];
    Game::Nation* b = others[1];
    Game::Nation* c = others[2];
    using Shown = std::vector<std::pair<Game::Nation*, std::string>>;
    struct Case
    {
        const char* what;
        int32_t rewardedPlaces;
        int32_t playerContributions; // -1: no entry
        Shown rows;
        bool entered;
    };
    const Case cases[] = {
        {"first of one reward", 1, 9, {{Player(), "1."}}, true},
        {"third of one reward", 1, 4, {{a, "1."}, {Player(), "3."}}, true},
        {"not entered", 1, -1, {{a, "1."}, {Player(), "4."}}, false},
        {"third of three rewards", 3, 4, {{a, "1."}, {b, "2."}, {Player(), "3."}}, true},
        {"fourth of three rewards", 3, 1, {{a, "1."}, {b, "2."}, {c, "3."}, {Player(), "4."}}, true},
        {"more rewards than entries", 6, -1, {{a, "1."}, {b, "2."}, {c, "3."}, {Player(), "4."}}, false},
    };
    scriptrt::List<Game::ContestReward*>* rewards = contest->rewards;
    ASSERT_NE(nullptr, rewards);
    ASSERT_EQ(1, rewards->Count()) << "the sample's fair rewards its first place";
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.what);
        contest->participants.clear();
        contest->entryByNation.Clear();
        Enter(contest, a, 8);
        Enter(contest, b, 5);
        Enter(contest, c, 2);
        if (each.playerContributions >= 0)
            Enter(contest, Player(), each.playerContributions);
        auto* places = scriptrt::List<Game::ContestReward*>::New();
        for (int32_t i = 0; i < each.rewardedPlaces; ++i)
            places->Add((*rewards)[0]);
        contest->rewards = places;
        Window()->Show(contest, contest->titleText, false);
        m_Driver->Frame();
        EXPECT_EQ(each.rows, Rows());
        EXPECT_EQ(each.entered, Active(Window()->entryObject));
        EXPECT_EQ(!each.entered, Active(Window()->notEntryObject));
        const int32_t rewarded =
            std::min<int32_t>(each.rewardedPlaces, static_cast<int32_t>(contest->participants.size()));
        for (int32_t i = 0; i < rewarded; ++i)
            EXPECT_EQ(1, Window()->GetActionRow(i)->GetShownCount())
                << "the place's one reward action, place " << i + 1;
        EXPECT_EQ(nullptr, Window()->GetActionRow(rewarded)) << "no reward row for the player's own place";
    }
    contest->rewards = rewards;
}

// The bar and the days left follow the contest's days while the window is up.
TEST_F(RankingWindowTest, TheProgressFollowsTheContestsDays)
{
    StartSample();
    Game::Contest* contest = StartFair();
    ASSERT_TRUE(Window()->IsShown());
    Game::CompetitionProgressLabel* progress = Window()->progressLabel;
    EXPECT_FLOAT_EQ(0.0f, progress->bar->get_fillAmount());
    const std::string before = Utf8(progress->label->get_text());
    EXPECT_NE(std::string::npos, before.find(std::to_string(contest->daysLeft))) << before;
    Session()->GetClock()->SetSpeed(1);
    PlayDays(6);
    Session()->GetClock()->SetSpeed(0);
    m_Driver->Frame();
    EXPECT_NEAR(static_cast<float>(contest->durationDays - contest->daysLeft) / contest->durationDays,
                progress->bar->get_fillAmount(), 1e-5f);
    EXPECT_GT(progress->bar->get_fillAmount(), 0.0f);
    EXPECT_NE(before, Utf8(progress->label->get_text()));
    EXPECT_NE(std::string::npos, Utf8(progress->label->get_text()).find(std::to_string(contest->daysLeft)));
}

// The objectives window's contest button asks for the running contest's standings; without a running
// contest it does nothing.
TEST_F(RankingWindowTest, TheContestButtonShowsTheRunningContest)
{
    StartSample();
    ASSERT_TRUE(Contests()->GetRunning().empty());
    m_Driver->Tap(kObjectivesButton);
    Until(
        [&]
        {
            VantoEngine::GameObject* button = Game::Testing::ScreenDriver::Find(kContestButton);
            return button != nullptr && button->get_activeInHierarchy();
        },
        "the objectives window shown");
    m_Driver->Frame();
    m_Driver->Tap(kContestButton);
    m_Driver->Frames(2);
    EXPECT_FALSE(Window()->IsShown()) << "no contest runs";
    Game::Contest* contest = Contests()->StartContest(scriptrt::StringNew("contest.fair"), false);
    ASSERT_NE(nullptr, contest);
    m_Driver->Frame();
    ASSERT_FALSE(Window()->IsShown()) << "started without its panel";
    m_Driver->Tap(kContestButton);
    Until([&] { return Window()->IsShown(); }, "the contest's standings shown");
    EXPECT_EQ(contest, Window()->GetContest());
    ASSERT_EQ(1, Window()->GetShownRowCount()) << "no entries yet: only the player's row";
    EXPECT_EQ(Player(), Window()->GetRow(0)->GetShownNation());
}
// A nation leaving the world while the standings are up: its place goes to the next entrant at once,
// without waiting for the day's refresh (the clock stands still here).
TEST_F(RankingWindowTest, TheStandingsFollowANationRemovedFromTheWorld)
{
    StartSample();
    Game::Contest* contest = StartFair();
    ASSERT_TRUE(Window()->IsShown());
    const std::vector<Game::Nation*> others = Others();
    ASSERT_GE(others.size(), 3u);
    Game::Nation* a = others[0];
    Game::Nation* b = others[1];
    Game::Nation* c = others[2];
    Enter(contest, a, 8);
    Enter(contest, b, 5);
    Enter(contest, c, 2);
    Enter(contest, Player(), 1);
    scriptrt::List<Game::ContestReward*>* rewards = contest->rewards;
    auto* places = scriptrt::List<Game::ContestReward*>::New();
    for (int i = 0; i < 2; ++i)
        places->Add((*rewards)[0]);
    contest->rewards = places;
    Window()->Show(contest, contest->titleText, false);
    m_Driver->Frame();
    using Shown = std::vector<std::pair<Game::Nation*, std::string>>;
    ASSERT_EQ((Shown{{a, "1."}, {b, "2."}, {Player(), "4."}}), Rows());
    Session()->GetWorldRegistry()->RemoveNation(a);
    m_Driver->Frame();
    EXPECT_EQ((Shown{{b, "1."}, {c, "2."}, {Player(), "3."}}), Rows());
    // A hidden window is left hidden.
    Window()->Hide();
    m_Driver->Frame();
    Session()->GetWorldRegistry()->RemoveNation(b);
    m_Driver->Frame();
    EXPECT_FALSE(Window()->IsShown());
    contest->rewards = rewards;
}

// The icons stop at the first hidden action: neither it nor anything after it is shown.
TEST_F(RankingWindowTest, AnActionListStopsAtItsFirstHiddenAction)
{
    StartSample();
    Game::Contest* contest = StartFair();
    ASSERT_TRUE(Window()->IsShown());
    ASSERT_EQ(1, contest->rewards->Count());
    scriptrt::List<Game::NationActionDefinition*>* reward = (*contest->rewards)[0]->actions;
    ASSERT_EQ(1, reward->Count());
    Game::NationActionDefinition* shown = (*reward)[0];
    Game::NationActionDefinition* hidden = Game::NationActionDefinition::New();
    hidden->kind = Game::NationActionDefinition::kListedKind;
    hidden->key = scriptrt::StringNew("Hidden");
    struct Case
    {
        const char* what;
        std::vector<Game::NationActionDefinition*> actions;
        int32_t icons;
    };
    const Case cases[] = {
        {"shown only", {shown, shown}, 2},
        {"hidden between", {shown, hidden, shown}, 1},
        {"hidden first", {hidden, shown}, 0},
    };
    Game::ActionIconList* list = Window()->entryActions;
    for (const Case& each : cases)
    {
        auto* actions = scriptrt::List<Game::NationActionDefinition*>::New();
        for (Game::NationActionDefinition* action : each.actions)
            actions->Add(action);
        list->Show(actions, Player());
        EXPECT_EQ(each.icons, list->GetShownCount()) << each.what;
    }
}

// The contest button puts the item tree away before it asks for the standings.
TEST_F(RankingWindowTest, TheContestButtonHidesTheItemTree)
{
    StartSample();
    Game::GameWindowBase* tree = Panels()->GetItemMapWindow();
    ASSERT_NE(nullptr, tree);
    ASSERT_NE(nullptr, Contests()->StartContest(scriptrt::StringNew("contest.fair"), false));
    m_Driver->Tap(kObjectivesButton);
    Until(
        [&]
        {
            VantoEngine::GameObject* button = Game::Testing::ScreenDriver::Find(kContestButton);
            return button != nullptr && button->get_activeInHierarchy();
        },
        "the objectives window shown");
    tree->Show();
    Until([&] { return tree->IsShown(); }, "the item tree shown");
    auto* button = Game::Testing::ScreenDriver::Find(kContestButton)->GetComponent<Game::RankButton>();
    ASSERT_NE(nullptr, button);
    m_Driver->Frames(2);
    button->OnClick();
    m_Driver->Frame();
    EXPECT_FALSE(tree->IsShown());
    Until([&] { return Window()->IsShown(); }, "the contest's standings shown");
}
} // namespace rankingwindowtests
