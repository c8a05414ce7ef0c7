// Nations made from provinces in a played session: the player's release of chosen provinces through
// the map's selection, the hand-over and relations of a new nation, a former owner that is gone, and
// the saved game after releases.

#include <string>
#include <vector>

#include "Game/Model/Provinces/Construction.h"
#include "Game/Model/Session/GameSessionTestSupport.h"
#include "Game/Model/World/ProvinceTransfer.h"
#include "Game/Modules/BudgetModule.h"
#include "Game/Modules/ConstructionModule.h"
#include "Game/Modules/NationTieRecord.h"
#include "Game/Modules/NationTiesModule.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/ProvinceSelection.h"

namespace gamesessiontests
{
// Each test calls Play first and works on the members it fills. After a load they still point at
// the earlier game's objects, so the tests that reload fetch the registry, the player and the
// provinces again before going on.
class ProvinceReleaseSessionTest : public SaveGameSessionTest
{
protected:
    void TearDown() override
    {
        // The screen hooks and the remembered panels are static and would otherwise carry over
        // into the next test, with a hook that still records and definitions of a game that is
        // over. They are cleared before the base class takes the session down.
        Game::ProvinceSelection::Screens = {};
        s_Released.clear();
        SaveGameSessionTest::TearDown();
    }

    void Play()
    {
        session = PlayNewGame(1);
        registry = session->GetWorldRegistry();
        map = session->GetWorldIndex()->GetMapModeController();
        player = session->GetPlayerNation();
        ASSERT_NE(nullptr, player);
    }

    // Capitals are left out because a selection never accepts them.
    static std::vector<Game::Province*> NonCapitalProvinces(Game::Nation* nation)
    {
        std::vector<Game::Province*> provinces;
        for (Game::Province* province : nation->GetProvinces())
        {
            if (!province->IsCapital())
                provinces.push_back(province);
        }
        return provinces;
    }

    // Stands in for the result screen. Being static it has no fixture to write to, so it stores
    // what it is given in a static list. One entry is added per call, even for an empty list, so
    // the number of entries is the number of panels shown.
    static void RememberReleased(scriptrt::List<Game::NationDefinition*>* released)
    {
        s_Released.emplace_back();
        for (int32_t i = 0; i < released->Count(); ++i)
            s_Released.back().push_back((*released)[i]);
    }

    // The result panels shown, each with the definitions it listed.
    static inline std::vector<std::vector<Game::NationDefinition*>> s_Released;

    GameSession* session = nullptr;
    Game::WorldRegistry* registry = nullptr;
    Game::MapModeController* map = nullptr;
    Game::Nation* player = nullptr;
};

// Taps on the map choose and unchoose the player's own provinces but its capital; the release makes one
// nation per chosen province in the order chosen, released willingly by the player, lists them in one
// result panel and ends the selection.
TEST_F(ProvinceReleaseSessionTest, ThePlayerReleasesTheProvincesItTappedInTheOrderChosen)
{
    Play();
    // Made before the selection, which already holds the camera when New returns.
    auto* camera =
        Instance<Game::MapCameraController>(MakeBehaviour(Game::MapCameraController::StaticClass(), "Camera"));
    Game::ProvinceSelection::Screens.showReleaseResult = &RememberReleased;
    Game::NationRelations* relations = session->GetRelations();
    // At 25 per province, the three chosen below cost 75.
    relations->releaseCostPerProvince = 25;
    Game::IntValueModule* warmonger = Game::IntValueModule::Of(player->GetKind4Module());
    ASSERT_NE(nullptr, warmonger);
    // A known starting value, from which the charge for the releases is measured at the end.
    warmonger->SetValue(10);
    const std::vector<Game::Province*> own = NonCapitalProvinces(player);
    ASSERT_EQ(3u, own.size());
    Game::ProvinceView* capital = player->GetCapitalView();
    Game::ProvinceView* foreign = registry->GetNationByIndex(2)->GetCapitalView();
    // A mode other than the default one, so that going back to the earlier mode can be told apart
    // from falling back to the default.
    map->SetMode(Game::MapModeController::Culture);

    Game::ProvinceSelection* selection = Game::ProvinceSelection::New(map);
    EXPECT_EQ(camera, selection->camera);
    EXPECT_EQ(relations, selection->relations);
    selection->Begin(player);
    // If the second call added a second listener, each tap would choose and at once unchoose its
    // province, and the selection would stay empty.
    selection->Begin(player); // heard once all the same
    EXPECT_EQ(Game::MapModeController::ProvinceSelection, map->GetMode());
    // Raises the camera's own event, so the taps reach the selection only through the listener
    // that Begin added.
    const auto tap = [&](Game::ProvinceView* view) { camera->ProvinceClicked.Raise(view); };
    tap(capital);
    tap(foreign);
    tap(nullptr);
    EXPECT_TRUE(selection->GetSelected().empty()) << "the capital and other nations' provinces are never chosen";
    tap(own[2]->GetView());
    tap(own[2]->GetView());
    EXPECT_TRUE(selection->GetSelected().empty()) << "a second tap unchooses";
    // An order unlike that of the nation's list, so that the checks can tell the order of choice
    // from the order of ownership.
    for (size_t i : {1u, 0u, 2u})
        tap(own[i]->GetView());
    ASSERT_EQ((Game::GameList<Game::Province*>{own[1], own[0], own[2]}), selection->GetSelected());
    EXPECT_EQ(75, selection->GetCost());
    // A chosen province is painted blue, while the capital, which can't be chosen, is red.
    EXPECT_EQ(Game::MapModeController::kBlue, own[1]->GetView()->GetBaseColor()) << "repainted on each tap";
    EXPECT_EQ(Game::MapModeController::kRed, capital->GetBaseColor());

    // Read before the release: the three nations are expected at next, next + 1 and next + 2.
    const int32_t next = registry->GetNextNationIndex();
    const size_t nations = registry->GetNations().size();
    ASSERT_TRUE(selection->Confirm());
    ASSERT_EQ(nations + 3, registry->GetNations().size());
    EXPECT_EQ(next + 3, registry->GetNextNationIndex());
    ASSERT_EQ(1u, s_Released.size()) << "one result panel";
    ASSERT_EQ(3u, s_Released[0].size());
    for (size_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        // Maps the place in the order of choice back to the province: 0 is own[1], 1 is own[0] and
        // 2 is own[2]. The nation with index next + i must own that province and stand at place i
        // in the panel.
        Game::Province* province = own[std::vector<size_t>{1, 0, 2}[i]];
        Game::Nation* made = registry->GetNationByIndex(next + static_cast<int32_t>(i));
        ASSERT_NE(nullptr, made);
        EXPECT_EQ(made, province->GetOwner());
        EXPECT_EQ(made->GetDefinition(), s_Released[0][i]);
        EXPECT_EQ(player, made->GetOriginNation());
        EXPECT_TRUE(made->IsCreatedByOrigin());
        EXPECT_EQ(nullptr, made->GetFormerOwner()) << "released in peace";
    }
    // From the 10 set above, three nations add three times the change for one release.
    EXPECT_EQ(10 + 3 * relations->GetReleaseWarmongerChange(), warmonger->GetValue()) << "charged once per nation";
    EXPECT_EQ(Game::MapModeController::Culture, map->GetMode()) << "the selection ended";
    // The first end used up the remembered Culture mode, so ending again has only the default mode
    // to go back to.
    selection->End();
    EXPECT_EQ(Game::MapModeController::kDefaultMode, map->GetMode()) << "a second end shows the political map";
    EXPECT_EQ(nullptr, map->GetProvinceSelection());
    // Neither of the two Begin calls may leave a listener behind.
    EXPECT_FALSE(camera->ProvinceClicked.HasListeners());
    EXPECT_EQ(0, selection->GetCost());
    EXPECT_FALSE(selection->Confirm()) << "nothing chosen: refused";
    EXPECT_EQ(1u, s_Released.size());
    // A refused confirmation takes no nation index and shows no panel.
    EXPECT_EQ(next + 3, registry->GetNextNationIndex());
    // Puts the new nations through the daily work of the session.
    PlayDays(2);
}

// A province lost after it was chosen is no longer the chooser's to release.
TEST_F(ProvinceReleaseSessionTest, AChosenProvinceTheNationLostIsNotReleased)
{
    Play();
    Game::ProvinceSelection::Screens.showReleaseResult = &RememberReleased;
    const std::vector<Game::Province*> own = NonCapitalProvinces(player);
    Game::ProvinceSelection* selection = Game::ProvinceSelection::New(map);
    selection->Begin(player);
    // Called directly, as this test makes no camera whose event could be raised.
    selection->OnProvinceClicked(own[0]->GetView());
    ASSERT_EQ(1u, selection->GetSelected().size());
    Game::Nation* taker = registry->GetNationByIndex(2);
    // Moves the province to the taker behind the selection's back; it still has the province among
    // its chosen ones.
    player->TakeProvince(taker, own[0], true, false, false, true);
    const int32_t next = registry->GetNextNationIndex();
    // Ownership is looked at when confirming, not just when tapping. The only chosen province is
    // lost, so nothing is left to release and the call is refused.
    EXPECT_FALSE(selection->Confirm());
    EXPECT_EQ(taker, own[0]->GetOwner());
    // The refusal must come before an index is taken, since a used index would change the
    // numbering of later nations.
    EXPECT_EQ(next, registry->GetNextNationIndex());
    EXPECT_TRUE(s_Released.empty());
    EXPECT_EQ(Game::MapModeController::ProvinceSelection, map->GetMode()) << "left to the screens to end";
    // The refused confirmation left the map in selection mode, so the test ends it itself.
    selection->End();
}

// A province released with a construction running takes it along with the budget it holds: the
// releasing nation has its budget back, the new nation holds it until the building stands, and a save
// in between keeps both.
TEST_F(ProvinceReleaseSessionTest, AReleasedProvinceTakesItsRunningConstructionAndTheBudgetItHolds)
{
    Play();
    // A building of 10 days that holds 7 of the budget while it is built; these two numbers are
    // followed through the rest of the test.
    auto* mill = static_cast<Game::BuildingDefinition*>(scriptrt::ObjectNew(Game::BuildingDefinition::StaticClass()));
    mill->key = StringNew("mill");
    mill->buildDays = 10;
    mill->budgetRequirement = 7;
    Game::DefinitionDatabase* database = session->GetDefinitionDatabase();
    // Replaces the session's building list with one that holds just the mill.
    database->buildings = scriptrt::List<Game::BuildingDefinition*>::New();
    database->buildings->Add(mill);
    // A load copies the scenario's database afresh.
    session->GetCurrentScenario()->GetDefinitionDatabasePrefab()->buildings = database->buildings;
    // The part of a nation's budget that running actions hold, read afresh on each call.
    const auto committed = [](Game::Nation* nation)
    { return Game::BudgetModule::Of(nation->GetStateSet()->GetBudget())->actionCommitted; };
    // Ample means in all three places, so that the start of the construction is not refused for
    // lack of them.
    Game::BudgetModule::Of(player->GetStateSet()->GetBudget())->fixedAmount = 100;
    Game::IntValueModule::Of(player->GetStateSet()->GetTreasury())->SetValue(1000);
    Game::IntValueModule::Of(player->GetPrimaryModule())->SetValue(1000);
    // Taken before the construction starts; the later checks on the player are made against this
    // amount.
    const int32_t before = committed(player);
    Game::Province* province = NonCapitalProvinces(player)[0];
    ASSERT_NE(nullptr, Game::ConstructionModule::Of(player->GetKind27Module())->StartConstruction(mill, province));
    ASSERT_EQ(before + 7, committed(player));
    // Two of the 10 days pass, so 8 are left when the province changes hands.
    PlayDays(2);

    Game::ProvinceSelection* selection = Game::ProvinceSelection::New(map);
    selection->Begin(player);
    selection->OnProvinceClicked(province->GetView());
    ASSERT_TRUE(selection->Confirm());
    Game::Nation* made = province->GetOwner();
    ASSERT_NE(player, made);
    ASSERT_EQ(1u, province->GetConstructions().size());
    EXPECT_EQ(8, province->GetConstructions()[0]->daysLeft) << "the construction runs on";
    // The 7 moves as a whole: the player is back at its starting amount and the new nation holds
    // 7, so the budget is neither counted twice nor lost.
    EXPECT_EQ(before, committed(player)) << "the releasing nation has its budget back";
    EXPECT_EQ(7, committed(made));

    // Saved with the construction half-way, so the load has to restore both the days left and the
    // new nation's hold on its budget.
    const std::vector<uint8_t> saved = SessionTestSave(*session);
    SessionTestExpectReloadSavesTheSameBytes(*session, saved);
    registry = session->GetWorldRegistry();
    player = session->GetPlayerNation();
    // The loaded game has its own province objects; the key finds the one that matches.
    province = registry->FindProvince(province->GetInfo()->key);
    made = province->GetOwner();
    EXPECT_EQ(7, committed(made));
    // Exactly the 8 days that were left, so the building has to stand at the end of the last one.
    PlayDays(8);
    EXPECT_TRUE(province->HasBuilding(StringNew("mill")));
    EXPECT_TRUE(province->GetConstructions().empty());
    // A second release of the hold would leave -7 here, and one charged to the player would leave
    // it 7 below its starting amount on the next line but one.
    EXPECT_EQ(0, committed(made)) << "released once, by the nation that held it";
    EXPECT_EQ(before, committed(player));
}

// A province whose key no scenario nation carries names the new nation without a pattern; the
// hand-over is logged; the colour is unlike the origin's.
TEST_F(ProvinceReleaseSessionTest, ANewNationIsNamedAfterItsProvinceAndItsHandOverIsLogged)
{
    Play();
    Game::Nation* owner = registry->GetNationByIndex(2);
    Game::Province* province = NonCapitalProvinces(owner)[0];
    // Counted beforehand, so that exactly one new entry can be expected.
    const size_t transfers = registry->GetTransfers().size();
    Game::Nation* made =
        registry->CreateNationFromProvince(province, owner, owner, nullptr, false, false, false, false);
    ASSERT_NE(nullptr, made);
    const Game::NationDefinition& definition = *made->GetDefinition();
    // No name pattern was used: the nation's name is the province's display name as it stands.
    EXPECT_EQ(-1, definition.namePatternIndex);
    EXPECT_EQ(gametestsupport::Utf8(province->GetInfo()->displayName), gametestsupport::Utf8(definition.displayName));
    // The only province of the new nation becomes its capital.
    EXPECT_EQ(province->GetView(), made->GetCapitalView());
    ASSERT_EQ(transfers + 1, registry->GetTransfers().size());
    // An entry names the nations by index and the province by key, so the comparison is made on
    // those and not on pointers.
    const Game::ProvinceTransfer* logged = registry->GetTransfers().back();
    EXPECT_EQ(owner->GetIndex(), logged->fromIndex);
    EXPECT_EQ(made->GetIndex(), logged->toIndex);
    EXPECT_EQ(gametestsupport::Utf8(province->GetInfo()->key), gametestsupport::Utf8(logged->provinceKey));
    const VantoEngine::Color origin = owner->GetDefinition()->colour;
    EXPECT_FALSE(Game::NationColourPalette::IsCloseTo(definition.colour, origin.r, origin.g, origin.b));
    // The former owner still has other provinces and stays in play, so the two nations get a
    // relations record.
    EXPECT_NE(nullptr, session->GetRelations()->FindPairRecord(made, owner));
}

// A former owner already out of play makes nothing; one that leaves play with the province it releases
// has no claim or hostility recorded against it.
TEST_F(ProvinceReleaseSessionTest, AFormerOwnerGoneTheSameDayIsSkipped)
{
    Play();
    Game::Nation* gone = registry->GetNationByIndex(2);
    // Taken while the nation is still in play, since it is the former owner's province that is to
    // be released afterwards.
    Game::Province* province = gone->GetProvinces()[0];
    registry->RemoveNation(gone);
    const int32_t next = registry->GetNextNationIndex();
    const size_t nations = registry->GetNations().size();
    const size_t transfers = registry->GetTransfers().size();
    // Besides returning null, the refused call must leave no trace: no index used, no nation added
    // and no transfer logged.
    EXPECT_EQ(nullptr, registry->CreateNationFromProvince(province, gone, gone, nullptr, false, false, true, true));
    EXPECT_EQ(next, registry->GetNextNationIndex());
    EXPECT_EQ(nations, registry->GetNations().size());
    EXPECT_EQ(transfers, registry->GetTransfers().size());

    // Down to its last province, the owner leaves play with it.
    Game::Nation* owner = registry->GetNationByIndex(3);
    Game::Nation* taker = registry->GetNationByIndex(0);
    // Each hand-over shortens the owner's list by its last province, which is what brings the loop
    // to its end with one left.
    while (owner->GetProvinces().size() > 1)
        owner->TakeProvince(taker, owner->GetProvinces().back(), true, false, false, true);
    Game::Province* last = owner->GetProvinces()[0];
    // The same flags as in the refused call above, but this owner is still in play when the call
    // begins and drops out during it. The nation is therefore made, and what would tie it to the
    // former owner is left out.
    Game::Nation* made = registry->CreateNationFromProvince(last, owner, owner, nullptr, false, false, true, true);
    ASSERT_NE(nullptr, made);
    EXPECT_TRUE(owner->IsRemoved());
    EXPECT_EQ(made, last->GetOwner());
    EXPECT_EQ(nullptr, made->GetFormerOwner()) << "no hostility toward a nation out of play";
    EXPECT_FALSE(owner->GetDefinition()->Contains(last->GetInfo()->key)) << "no claim kept by it";
    // Unlike a release from an owner that lives on, this one leaves no relations record between
    // the two.
    EXPECT_EQ(nullptr, session->GetRelations()->FindPairRecord(made, owner));
    PlayDays(2);
}

// Two releases saved and loaded: the replay gives the same nations the same indices and provinces, and
// the loaded game saves the same bytes.
TEST_F(ProvinceReleaseSessionTest, ASaveAfterTwoReleasesLoadsTheSameNationsAndSavesTheSameBytes)
{
    Play();
    Game::Nation* owner = registry->GetNationByIndex(2);
    const std::vector<Game::Province*> provinces = NonCapitalProvinces(owner);
    ASSERT_GE(provinces.size(), 2u);
    // The two nations are made with different arguments: the first comes from the owner alone, the
    // second names the player as well and turns on three of the flags. The load has to bring both
    // variants back.
    Game::Nation* released =
        registry->CreateNationFromProvince(provinces[0], owner, owner, nullptr, false, false, false, false);
    Game::Nation* freed =
        registry->CreateNationFromProvince(provinces[1], owner, player, nullptr, false, true, true, true);
    ASSERT_NE(nullptr, released);
    ASSERT_NE(nullptr, freed);
    PlayDays(1);
    // Plain values copied before the save. The nations themselves are replaced by the load, so the
    // comparison can't go through their pointers.
    struct Made
    {
        int32_t index;
        std::string provinces;
        std::string name;
        VantoEngine::Color colour;
    };
    const auto describe = [](Game::Nation* nation)
    {
        return Made{nation->GetIndex(), SessionTestProvinceKeys(nation),
                    gametestsupport::Utf8(nation->GetDefinition()->displayName), nation->GetDefinition()->colour};
    };
    const Made before[] = {describe(released), describe(freed)};
    const std::string ownerKeys = SessionTestProvinceKeys(owner);
    // The next free index has to survive too, or a nation made after the load would be numbered
    // differently from one made in the game that played on.
    const int32_t next = registry->GetNextNationIndex();
    const std::vector<uint8_t> saved = SessionTestSave(*session);

    SessionTestExpectReloadSavesTheSameBytes(*session, saved);
    registry = session->GetWorldRegistry();
    EXPECT_EQ(next, registry->GetNextNationIndex());
    // The owner must still be without the two provinces it gave up.
    EXPECT_EQ(ownerKeys, SessionTestProvinceKeys(registry->GetNationByIndex(2)));
    for (const Made& made : before)
    {
        Game::Nation* loaded = registry->GetNationByIndex(made.index);
        ASSERT_NE(nullptr, loaded) << made.index;
        EXPECT_EQ(made.provinces, SessionTestProvinceKeys(loaded));
        EXPECT_EQ(made.name, gametestsupport::Utf8(loaded->GetDefinition()->displayName));
        EXPECT_EQ(made.colour, loaded->GetDefinition()->colour);
    }
    // The loaded nations also have to get through a day of play.
    PlayDays(1);
}

// What events gave the player's ties comes back from a save, and a nation released after the load is
// tied to as a later load of that game ties to it, so the game that plays on and the one loaded agree.
TEST_F(ProvinceReleaseSessionTest, TiesEventsGaveComeBackAndANationReleasedLaterIsTiedToAsAfterALoad)
{
    Play();
    Game::Nation* owner = registry->GetNationByIndex(2);
    Game::NationTiesModule* ties = player->GetStateSet()->GetTiesModule();
    // Two separate things are given to the ties, a flag on nation 2 and an event on nation 3, so
    // that each can be checked on its own after the load.
    ties->SetTieFlag(owner, true);
    ties->AddTieEvent(registry->GetNationByIndex(3), 0.5f);
    // Read back from the tie and not assumed to be 0.5. The check that it is not zero keeps the
    // later comparison from passing on a value that was never set.
    const float eventValue = ties->GetTie(registry->GetNationByIndex(3))->eventValue;
    ASSERT_NE(0.0f, eventValue);

    SessionTestExpectReloadSavesTheSameBytes(*session, SessionTestSave(*session));
    // From here on the test plays the loaded game, so everything is fetched from the session once
    // more.
    registry = session->GetWorldRegistry();
    player = session->GetPlayerNation();
    owner = registry->GetNationByIndex(2);
    ties = player->GetStateSet()->GetTiesModule();
    EXPECT_TRUE(ties->HasTieFlag(owner));
    ASSERT_NE(nullptr, ties->GetTie(registry->GetNationByIndex(3)));
    EXPECT_EQ(eventValue, ties->GetTie(registry->GetNationByIndex(3))->eventValue);

    const std::vector<Game::Province*> provinces = NonCapitalProvinces(owner);
    ASSERT_FALSE(provinces.empty());
    Game::Nation* released =
        registry->CreateNationFromProvince(provinces[0], owner, owner, nullptr, false, false, false, false);
    ASSERT_NE(nullptr, released);
    // Longer than any calendar month, so a month's turn falls within these days whatever day the
    // game is on.
    PlayDays(32);
    // Kept as a number, with which the nation is found again after the second load.
    const int32_t index = released->GetIndex();
    const int32_t records = ties->GetTies().Count();
    ASSERT_NE(nullptr, ties->GetTie(released)) << "the monthly recomputation ties to the new nation";
    // The loaded game recomputes its ties with the world of the day it was saved on.
    ties->RecomputeTies();
    // Read after the recomputation above, so these are the figures a load should arrive at. They
    // are floats compared for exact equality below, so the load has to repeat the same sums and
    // not just come close.
    const float total = ties->GetTotal();
    const float share = ties->GetTie(released)->GetShare();

    SessionTestExpectReloadSavesTheSameBytes(*session, SessionTestSave(*session));
    registry = session->GetWorldRegistry();
    ties = session->GetPlayerNation()->GetStateSet()->GetTiesModule();
    // No tie may be lost or added by the load, the one to the released nation included.
    EXPECT_EQ(records, ties->GetTies().Count());
    ASSERT_NE(nullptr, ties->GetTie(registry->GetNationByIndex(index)));
    EXPECT_EQ(share, ties->GetTie(registry->GetNationByIndex(index))->GetShare());
    EXPECT_EQ(total, ties->GetTotal());
}
} // namespace gamesessiontests
