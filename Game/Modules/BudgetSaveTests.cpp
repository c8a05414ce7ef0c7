// A bloc leader's budget in a saved game: its members' contributions and the rate behind them come back
// from the save's own bytes, so the free budget is the saved game's and saving again writes the same.
// The lines a recalculation rebuilds are what a loaded game shows, even when the live ones were behind.

#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Session/GameSessionTestSupport.h"
#include "Game/Modules/BudgetModule.h"

namespace budgetsavetests
{
class BudgetSaveTest : public gamesessiontests::SaveGameSessionTest
{
protected:
    static Game::BudgetModule* BudgetOf(Game::Nation* nation)
    {
        return Game::BudgetModule::Of(nation->GetStateSet()->GetBudget());
    }
};

TEST_F(BudgetSaveTest, ALeadersMemberContributionsLoadWithTheFreeBudgetItWasSavedWith)
{
    Game::GameSession* session = PlayNewGame(1);
    Game::Nation* leader = session->GetPlayerNation();
    ASSERT_NE(nullptr, leader->GetBloc());
    ASSERT_TRUE(leader->GetBloc()->IsLedBy(leader)) << "the scenario's pact is the player's";
    BudgetOf(leader)->SetMemberRate(0.5f);
    PlayDays(2);
    const int32_t contributions = BudgetOf(leader)->GetMemberContributions();
    ASSERT_GT(contributions, 0) << "the member's budget has a total to share";
    const int32_t free = BudgetOf(leader)->GetFree();
    const std::vector<uint8_t> saved = gamesessiontests::SessionTestSave(*session);
    // What the save holds, not what the live game has since.
    BudgetOf(leader)->SetMemberRate(0.0f);

    gamesessiontests::SessionTestExpectReloadSavesTheSameBytes(*session, saved);
    Game::BudgetModule* loaded = BudgetOf(session->GetPlayerNation());
    EXPECT_FLOAT_EQ(0.5f, loaded->memberRate);
    EXPECT_EQ(contributions, loaded->GetMemberContributions());
    EXPECT_EQ(free, loaded->GetFree());
}

TEST_F(BudgetSaveTest, ALoadShowsTheRecalculatedLinesAndSavingAgainWritesTheSameBytes)
{
    Game::GameSession* session = PlayNewGame(1);
    Game::BudgetModule* live = BudgetOf(session->GetPlayerNation());
    live->SetMemberRate(0.5f);
    PlayDays(1);
    // Mid-day the value moved and two lines were left behind; the next day's step would rebuild them.
    live->SetValue(live->GetValue() + 40);
    live->baseIncome = 3.0f;
    live->armyBudgetUse = 999;
    const std::vector<uint8_t> saved = gamesessiontests::SessionTestSave(*session);
    live->Recalculate();
    const float baseIncome = live->baseIncome;
    const int32_t armyBudgetUse = live->armyBudgetUse;
    const int32_t leaderShare = live->GetLeaderShare();
    const int32_t free = live->GetFree();
    ASSERT_NE(3.0f, baseIncome);
    ASSERT_NE(999, armyBudgetUse);

    gamesessiontests::SessionTestExpectReloadSavesTheSameBytes(*session, saved);
    Game::BudgetModule* loaded = BudgetOf(session->GetPlayerNation());
    EXPECT_EQ(baseIncome, loaded->baseIncome);
    EXPECT_EQ(armyBudgetUse, loaded->armyBudgetUse);
    EXPECT_EQ(leaderShare, loaded->GetLeaderShare());
    EXPECT_EQ(free, loaded->GetFree());
}

// The leader's share reads its members' totals: saved over a member's stale line, it would not be what
// the leader's recalculation reads after the load, where the member's line is the recalculated one.
TEST_F(BudgetSaveTest, AMembersLinesLeftBehindAtTheSaveGiveTheLeaderTheShareItsLoadReads)
{
    Game::GameSession* session = PlayNewGame(1);
    Game::Nation* leader = session->GetPlayerNation();
    PlayDays(1);
    Game::Nation* member = nullptr;
    for (Game::Nation* nation : leader->GetBloc()->GetMembers())
        if (nation != leader)
            member = nation;
    ASSERT_NE(nullptr, member);
    Game::BudgetModule* memberBudget = BudgetOf(member);
    memberBudget->SetValue(memberBudget->GetValue() + 400);
    memberBudget->baseIncome = 3.0f;
    const std::vector<uint8_t> saved = gamesessiontests::SessionTestSave(*session);
    memberBudget->Recalculate();
    const int32_t share = leader->GetBloc()->GetMemberIncomeShare();
    ASSERT_GT(share, 0) << "the member's total gives the leader a share";

    gamesessiontests::SessionTestExpectReloadSavesTheSameBytes(*session, saved);
    EXPECT_EQ(share, BudgetOf(session->GetPlayerNation())->GetLeaderShare());
}
} // namespace budgetsavetests
