// Peace in a played session: an accepted proposal that cedes one province and releases another, a
// peace offer to the player with a running truce through the save file, and the headless run's answer
// to such an offer.

#include "Game/Model/Session/GameSessionTestSupport.h"

namespace gamesessiontests
{
// Each test calls Prepare first. The members point into the game as it was started, so a test that
// loads a save fetches the manager, the registry and the nations from the session again.
class PeaceSessionTest : public SaveGameSessionTest
{
protected:
    void Prepare()
    {
        m_WithRebellions = true; // the scenario's war manager comes with them
        session = PlayNewGame(1);
        registry = session->GetWorldRegistry();
        wars = session->GetWarManager();
        ASSERT_NE(nullptr, wars);
        cede = Game::PeaceTerm::New(Game::PeaceTerm::kCession, 0);
        release = Game::PeaceTerm::New(Game::PeaceTerm::kRelease, 0);
        // The terms are designer data: a load's manager, made from the scenario's, lists them too.
        auto* authored = session->GetCurrentScenario()->warManagerPrefab->GetComponent<Game::WarManager>();
        // The played manager and the scenario's prefab may share one list object. The played one
        // comes first, so when the prefab's turn comes and its list is the same, the terms are
        // already in it; adding them again would list each twice. With separate or missing lists
        // each manager gets its own entries, holding the same two term objects.
        for (Game::WarManager* manager : {wars, authored})
        {
            if (manager->peaceTerms == nullptr)
                manager->peaceTerms = scriptrt::List<Game::PeaceTerm*>::New();
            if (manager != wars && manager->peaceTerms == wars->peaceTerms)
                continue;
            manager->peaceTerms->Add(cede);
            manager->peaceTerms->Add(release);
        }
    }

    // The first two provinces of the nation that are not its capital.
    std::vector<Game::Province*> TwoProvincesOf(Game::Nation* nation) const
    {
        // May come back with fewer than two provinces, so the callers check the size before
        // indexing.
        std::vector<Game::Province*> found;
        for (Game::Province* province : nation->GetProvinces())
            if (!province->IsCapital() && found.size() < 2)
                found.push_back(province);
        return found;
    }

    GameSession* session = nullptr;
    Game::WorldRegistry* registry = nullptr;
    Game::WarManager* wars = nullptr;
    Game::PeaceTerm* cede = nullptr;
    Game::PeaceTerm* release = nullptr;
};

TEST_F(PeaceSessionTest, AnAcceptedPeaceCedesOneProvinceReleasesAnotherAndLeavesATruce)
{
    Prepare();
    wars->alwaysAllowWar = true; // the winner needs no claim on what it takes
    Game::Nation* winner = registry->GetNationByIndex(3);
    Game::Nation* loser = registry->GetNationByIndex(2);
    // The winner is the attacker here, which is why its terms are written on the attacker's side
    // record below.
    Game::War* war = wars->StartWar(winner, loser, false, true);
    ASSERT_NE(nullptr, war);
    const std::vector<Game::Province*> provinces = TwoProvincesOf(loser);
    ASSERT_EQ(2u, provinces.size());
    const size_t nations = registry->GetNations().size();

    Game::WarSideRecord* record = war->GetAttackerSideRecord();
    // The side that gives is set before the terms are chosen: the loser gives up both provinces.
    record->SetState(Game::WarSideRecord::kOpponentGives);
    record->ToggleCession(provinces[0], cede);
    record->ToggleRelease(provinces[1], release);
    // One entry for the cession and one for the release.
    ASSERT_EQ(2u, record->GetTerms(1).size());
    record->Propose();
    record->Accept();

    EXPECT_EQ(winner, provinces[0]->GetOwner());
    Game::Nation* released = provinces[1]->GetOwner();
    ASSERT_NE(nullptr, released);
    EXPECT_NE(loser, released);
    // Only the release adds a nation; the ceded province just changes its owner.
    EXPECT_EQ(nations + 1, registry->GetNations().size());
    EXPECT_TRUE(record->HasReleasedNations());
    // Accepting ends the war at once, without a day being played, and leaves an agreement of kind
    // 0 between the two sides.
    EXPECT_EQ(nullptr, wars->FindWar(winner, loser));
    EXPECT_NE(nullptr, wars->GetAgreements()->Find(loser, winner, 0));
}

TEST_F(PeaceSessionTest, AReleaseMakesOneNationOnlyFromTheLosersOwnProvinces)
{
    Prepare();
    Game::Nation* winner = registry->GetNationByIndex(3);
    Game::Nation* loser = registry->GetNationByIndex(2);
    Game::Nation* bystander = registry->GetNationByIndex(1);
    const std::vector<Game::Province*> provinces = TwoProvincesOf(loser);
    ASSERT_EQ(2u, provinces.size());
    // Apply takes two province lists. The release reads its provinces from the second, so the
    // first stays empty throughout.
    const Game::GameList<Game::Province*> none;
    const Game::GameList<Game::Province*> first{provinces[0]};
    const size_t nations = registry->GetNations().size();

    release->Apply(Game::PeaceTerm::kRelease, winner, loser, none, first, wars);
    ASSERT_EQ(nations + 1, registry->GetNations().size());
    Game::Nation* released = provinces[0]->GetOwner();
    // By now the province belongs to the released nation and no longer to the loser, so the second
    // application finds nothing to release.
    release->Apply(Game::PeaceTerm::kRelease, winner, loser, none, first, wars);
    EXPECT_EQ(nations + 1, registry->GetNations().size()) << "applied twice, one nation";
    EXPECT_EQ(released, provinces[0]->GetOwner());

    // A province that went to another nation (or to the winner) since the terms were chosen stays there.
    for (Game::Nation* holder : {bystander, winner})
    {
        // Despite its name, the call hands the loser's province over to the holder, as the owner
        // checked below shows. The opposite call at the end of the loop gives it back, so that the
        // second round starts from the same ownership as the first.
        loser->TakeProvince(holder, provinces[1], false, false, false, false);
        release->Apply(Game::PeaceTerm::kRelease, winner, loser, none, {provinces[1]}, wars);
        EXPECT_EQ(holder, provinces[1]->GetOwner());
        // The one extra nation is that of the first release, further up.
        EXPECT_EQ(nations + 1, registry->GetNations().size());
        holder->TakeProvince(loser, provinces[1], false, false, false, false);
    }
}

TEST_F(PeaceSessionTest, AnOfferToThePlayerAndARunningTruceComeBackFromTheSaveFile)
{
    Prepare();
    Game::Nation* player = session->GetPlayerNation();
    Game::Nation* enemy = registry->GetNationByIndex(2);
    Game::War* war = wars->StartWar(player, enemy, false, true);
    ASSERT_NE(nullptr, war);
    // A truce of 6 days between two nations that are not fighting each other, so that it runs
    // beside the war and its offer.
    wars->GetAgreements()->MakeOrRenew(enemy, registry->GetNationByIndex(3), 0, 6);
    Game::WarSideRecord* offer = war->GetDefenderSideRecord();
    offer->SetState(Game::WarSideRecord::kOpponentGives);
    // The enemy's record asks for the player's last listed province.
    offer->ToggleCession(player->GetProvinces().back(), cede);
    offer->Propose();
    // An offer to the player is not settled when it is proposed; it waits among the agreements,
    // which is the state the save has to carry.
    ASSERT_EQ(1u, wars->GetAgreements()->GetOffers().size());

    const std::vector<uint8_t> saved = SessionTestSave(*session);
    {
        LogCapture quiet;
        ASSERT_EQ("", SessionTestLoad(*session, saved));
    }
    // The load replaces the manager and the nations, so they are fetched from the session again
    // and compared by index.
    Game::WarManager* loaded = session->GetWarManager();
    Game::WorldRegistry* world = session->GetWorldRegistry();
    ASSERT_EQ(1u, loaded->GetAgreements()->GetOffers().size());
    Game::WarSideRecord* back = loaded->GetAgreements()->GetOffers().front();
    EXPECT_EQ(Game::WarSideRecord::kProposed, back->GetProposalState());
    EXPECT_EQ(1u, back->GetTermList(1, false)->size());
    EXPECT_EQ(world->GetNationByIndex(2), back->GetOwnNation()) << "the offer keeps its war";
    // The truce was made with nation 2 first and is looked up with nation 3 first, so the order of
    // the pair must not matter.
    const Game::AgreementRecord* truce =
        loaded->GetAgreements()->Find(world->GetNationByIndex(3), world->GetNationByIndex(2), 0);
    ASSERT_NE(nullptr, truce);
    // No day was played between making the truce and saving it, so all 6 days are left.
    EXPECT_EQ(6, truce->daysLeft);
    SessionTestExpectReloadSavesTheSameBytes(*session, saved);
}

TEST_F(PeaceSessionTest, TheHeadlessRunTurnsDownAnOfferToThePlayerTheNextDay)
{
    Prepare();
    Game::Nation* enemy = registry->GetNationByIndex(2);
    Game::War* war = wars->StartWar(session->GetPlayerNation(), enemy, false, true);
    ASSERT_NE(nullptr, war);
    // The enemy is the defender in this war, so its offer goes out from the defender's record. It
    // carries no terms; only the answer matters here.
    Game::WarSideRecord* offer = war->GetDefenderSideRecord();
    offer->Propose();
    ASSERT_EQ(1u, wars->GetAgreements()->GetOffers().size());
    PlayDays(1);
    EXPECT_TRUE(wars->GetAgreements()->GetOffers().empty());
    // Turning the offer down puts the record back to editing, so the same side could propose
    // again.
    EXPECT_EQ(Game::WarSideRecord::kEditing, offer->GetProposalState());
    EXPECT_FALSE(offer->WasAccepted());
    EXPECT_EQ(war, wars->FindWar(enemy, session->GetPlayerNation())) << "the war goes on";
}
} // namespace gamesessiontests
