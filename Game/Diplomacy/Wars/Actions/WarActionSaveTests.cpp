// A war action in preparation in a played session: save, load and save again give the same bytes, and
// the loaded army finds its pending action again in the loaded war and resolves it on time.

#include "Game/Diplomacy/Wars/Actions/WarAction.h"
#include "Game/Diplomacy/Wars/Actions/WarActionKinds.h"
#include "Game/Diplomacy/Wars/Actions/WarActionState.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Model/Session/GameSessionTestSupport.h"
#include "Game/Modules/ArmyModule.h"
#include "Game/Modules/ArmySettings.h"

namespace gamesessiontests
{
// Covers the full round trip: an action three days into preparation is saved, loaded and saved
// again, both before and after the army looks it up.
TEST_F(SaveGameSessionTest, AWarActionInPreparationLoadsBackAndSavesToTheSameBytes)
{
    m_WithRebellions = true; // the scenario's war manager comes with them
    GameSession* session = PlayNewGame(2);
    Game::WarManager::Screens = {};
    Game::ArmySettings* settings = Game::ArmySettings::New();
    Game::UnitLossAction* raid = Game::UnitLossAction::New();
    raid->preparationDays = 10;
    // Added before the army is first asked for its state in the war, because the state's action
    // instances are made from these settings at that moment.
    settings->warActions->Add(raid);
    session->GetCurrentScenario()->armySettings = settings;
    Game::Nation* attacker = session->GetWorldRegistry()->GetNationByIndex(2);
    Game::Nation* defender = session->GetWorldRegistry()->GetNationByIndex(3);
    ASSERT_NE(nullptr, attacker);
    ASSERT_NE(nullptr, defender);
    Game::War* war = session->GetWarManager()->StartWar(attacker, defender, false, true);
    ASSERT_NE(nullptr, war);
    Game::WarFront* front = war->CreateLink(0);
    front->SetTransferDelay(1);
    front->Start();
    // One day at a time, so play stops as soon as the front fights; the limit of 60 turns a front
    // that never gets there into a failed assertion instead of an endless loop.
    for (int32_t day = 0; day < 60 && front->GetState() != Game::FrontState::Fighting; ++day)
        PlayDays(1);
    ASSERT_EQ(Game::FrontState::Fighting, front->GetState());
    auto* army = Game::ArmyModule::Of(attacker->GetKind24Module());
    army->settings = settings;
    army->SetActive(true);
    army->SetUnitCount(20);
    Game::WarActionState* state = army->GetWarState(war);
    ASSERT_NE(nullptr, state);
    state->GetActions()[0]->TryExecute();
    ASSERT_NE(nullptr, army->GetPendingAction());
    PlayDays(3);
    // 10 preparation days less the 3 played: the save is taken mid-countdown.
    ASSERT_EQ(7, army->GetPendingAction()->GetDaysUntilResolution());

    const std::vector<uint8_t> saved = SessionTestSave(*session);
    {
        LogCapture quiet;
        ASSERT_EQ("", SessionTestLoad(*session, saved));
    }
    // Saved before anything asks for the pending action, so these bytes come from the army as it
    // was read.
    const std::vector<uint8_t> again = SessionTestSave(*session);
    // Stops at the end of the shorter buffer and only feeds the message; the comparison below also
    // catches a difference in length.
    const auto differs = std::mismatch(saved.begin(), saved.end(), again.begin(), again.end());
    EXPECT_EQ(saved, again) << "first difference at byte " << (differs.first - saved.begin()) << " of " << saved.size();

    // Looked up again, since pointers taken before the load need not belong to the loaded world.
    attacker = session->GetWorldRegistry()->GetNationByIndex(2);
    army = Game::ArmyModule::Of(attacker->GetKind24Module());
    ASSERT_NE(nullptr, army);
    Game::WarAction* pending = army->GetPendingAction();
    ASSERT_NE(nullptr, pending);
    EXPECT_EQ(7, pending->GetDaysUntilResolution());
    EXPECT_EQ(5, pending->GetCommittedCost());
    ASSERT_EQ(1u, attacker->GetWars().size());
    EXPECT_EQ(attacker->GetWars()[0], pending->GetWar());
    EXPECT_EQ(session->GetWorldRegistry()->GetNationByIndex(3), pending->GetTarget());
    EXPECT_EQ(saved, SessionTestSave(*session)) << "found again, it saves the same";
    // Seven days bring the counter from 7 to 0, and the eighth resolves the action.
    PlayDays(8);
    EXPECT_EQ(nullptr, army->GetPendingAction()) << "resolved on the day after its counter ran out";
}
} // namespace gamesessiontests
