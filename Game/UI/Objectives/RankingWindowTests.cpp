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
} // namespace rankingwindowtests
