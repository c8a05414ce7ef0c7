// The relations action's offer in the played sample, where the session's war manager, scenario and the
// player's preferences hold what it reads besides the two nations: a pact already in force, the
// scenario's mode flag and the special mode each keep it out, the special mode only toward a bloc's
// leader.

#include <gtest/gtest.h>

#include "Game/Data/DescribedGameTestSupport.h"
#include "Game/Data/Keys.h"
#include "Game/Data/ScenarioDefinition.h"
#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Rules/Items/ItemRegistry.h"
#include "Game/Rules/Items/ItemRegistryEntry.h"
#include "ScriptingAPI/Settings/PlayerPrefs.h"

namespace itemoffergametests
{
using Game::ItemOfferRefusal;
using Game::Nation;

// Runs against a started session: both helpers read the nations' wars, and FindTarget also reads
// m_Session, so a test has to call StartGame before using them.
class ItemOfferGameTest : public describedgametestsupport::DescribedGameTest
{
protected:
    // PlayerPrefs is reached statically and is not part of the session, so a value left behind
    // could reach later tests. Google Test runs TearDown even after a failed ASSERT has ended the
    // test body, which makes this the place to delete the key.
    void TearDown() override
    {
        VantoEngine::PlayerPrefs::DeleteKey(scriptrt::StringNew(Game::Keys::kSpecialModePreference));
        DescribedGameTest::TearDown();
    }

    static bool AtWar(Nation* a, Nation* b)
    {
        // Sharing a war is not enough, since allies on one side share it too; the two have to be
        // opponents in it.
        for (const Game::War* war : a->GetWars())
            if (Game::War::AreOpponents(war, a, b))
                return true;
        return false;
    }

    // The first nation other than the player, at peace with it, that the test accepts.
    template <class Accept> Nation* FindTarget(Accept accept) const
    {
        Nation* player = m_Session->GetPlayerNation();
        // The first match in registry order wins. The test's condition is checked last, so it sees
        // only living nations at peace with the player.
        for (Nation* nation : m_Session->GetWorldRegistry()->GetNations())
            if (Nation::IsAlive(nation) && nation != player && !AtWar(player, nation) && accept(*nation))
                return nation;
        return nullptr;
    }
};

TEST_F(ItemOfferGameTest, APactInForceTheScenariosModeFlagAndTheSpecialModeKeepTheRelationsActionOut)
{
    LogCapture quiet;
    ASSERT_EQ("",
              StartGame(describedgametestsupport::SampleDescription(), describedgametestsupport::SampleFolder(), 7));
    Nation* player = m_Session->GetPlayerNation();
    ASSERT_NE(nullptr, player);
    Game::ItemRegistryEntry* pact = m_Session->GetItemRegistry()->FindByKind(Game::ItemRegistryEntry::kPactKind);
    ASSERT_NE(nullptr, pact) << "the sample's relations action";
    Nation* unaligned = FindTarget([](const Nation& nation) { return nation.GetBloc() == nullptr; });
    Nation* leader = FindTarget(
        [player](const Nation& nation)
        {
            // Each condition keeps out another refusal: a member of the player's own bloc would
            // give OwnBloc, and a plain member or the leader of a bloc of one would give
            // TargetInBloc even with nothing set.
            const Game::Bloc* bloc = nation.GetBloc();
            return bloc != nullptr && bloc != player->GetBloc() && bloc->GetLeader() == &nation &&
                   bloc->GetMembers().size() >= 2;
        });
    ASSERT_NE(nullptr, unaligned) << "the sample has an unaligned nation at peace with the player";
    ASSERT_NE(nullptr, leader) << "and the leader of another bloc of several";
    Game::AgreementRegistry* agreements = m_Session->GetWarManager()->GetAgreements();
    Game::ScenarioDefinition* scenario = m_Session->GetCurrentScenario();
    scriptrt::String* specialKey = scriptrt::StringNew(Game::Keys::kSpecialModePreference);

    struct Case
    {
        const char* what;
        bool pactWithUnaligned;
        bool scenarioMode;
        bool specialMode;
        ItemOfferRefusal towardUnaligned;
        ItemOfferRefusal towardLeader;
    };
    // The pact row expects None toward the leader because a pact counts only between the two
    // nations that made it.
    const Case cases[] = {
        {"nothing set", false, false, false, ItemOfferRefusal::None, ItemOfferRefusal::None},
        {"a pact with the unaligned nation", true, false, false, ItemOfferRefusal::PactInForce, ItemOfferRefusal::None},
        {"the scenario's mode", false, true, false, ItemOfferRefusal::ScenarioMode, ItemOfferRefusal::ScenarioMode},
        {"the special mode", false, false, true, ItemOfferRefusal::None, ItemOfferRefusal::TargetInBloc},
    };
    for (const Case& c : cases)
    {
        if (c.pactWithUnaligned)
            agreements->MakeOrRenew(player, unaligned, 1, 30);
        scenario->flagA = c.scenarioMode;
        // Written in every row, 0 included, so no row inherits the preference from the one before
        // it.
        VantoEngine::PlayerPrefs::SetInt(specialKey, c.specialMode ? 1 : 0);
        EXPECT_EQ(c.towardUnaligned, pact->GetOfferToward(player, unaligned).refusal) << c.what;
        EXPECT_EQ(c.towardLeader, pact->GetOfferToward(player, leader).refusal) << c.what;
        // The pact and the mode flag are undone after each row; a pact left standing would turn
        // the later rows' answers toward the unaligned nation into PactInForce.
        agreements->Remove(player, unaligned, 1);
        scenario->flagA = false;
    }
    // A truce is no pact.
    agreements->MakeOrRenew(player, unaligned, 0, 30);
    // The special mode is still on from the last row, but that row shows it leaves an unaligned
    // target offered, so None here depends on the agreement's type alone: 0 instead of 1.
    EXPECT_EQ(ItemOfferRefusal::None, pact->GetOfferToward(player, unaligned).refusal);
}
} // namespace itemoffergametests
