// A bloc leader's budget in a saved game: its members' contributions and the rate behind them come back
// from the save's own bytes, so the free budget is the saved game's and saving again writes the same.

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
} // namespace budgetsavetests
