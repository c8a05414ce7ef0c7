// Saved games of a played session: save, load and save again give the same bytes for every record;
// what a load rebuilds and what it refuses; the bloc scoring, goals and map focus of a played game.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <sstream>

#include "Game/Data/Achievements/AchievementManager.h"
#include "Game/Data/GameAnalytics.h"
#include "Game/Data/GameAnalyticsTestSupport.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Session/GameSessionTestSupport.h"
#include "Game/Modules/NationScriptModule.h"
#include "Game/Rules/Items/SecondaryRegistryEntry.h"
#include "Game/UI/Testing/SoundTestSupport.h"

namespace gamesessiontests
{
SCRIPTRT_CLASS(SessionTestSavingProbe, "Game.dll", "GameTests", "SessionTestSavingProbe", VantoEngine::NovaBehaviour)
{
    c.AddMethod<&SessionTestSavingProbe::Awake>("Awake");
}

std::vector<uint8_t> SessionTestReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Counts the ticks of the nations' daily group.
class SaveSessionTestDayCounter final : public scriptrt::ManagedObject, public Game::TimedObject
{
    SCRIPTRT_MANAGED_CLASS(SaveSessionTestDayCounter)
public:
    int32_t ticks = 0;
    static SaveSessionTestDayCounter* New()
    {
        return static_cast<SaveSessionTestDayCounter*>(scriptrt::ObjectNew(StaticClass()));
    }
    void Tick() override { ++ticks; }
};
SCRIPTRT_CLASS(SaveSessionTestDayCounter, "Game.dll", "GameTests", "SaveSessionTestDayCounter", scriptrt::ManagedObject)
{
}

TEST_F(SaveGameSessionTest, SaveLoadSaveIsByteIdenticalWithEventsRunningPendingAndCountingDown)
{
    m_WithEvents = true;
    GameSession* session = PlayNewGame(30);
    Game::ScenarioEventManager* events = session->GetEventManager();
    ASSERT_NE(nullptr, events);
    events->StartEventByKey(StringNew("event0"), 5, false);
    EXPECT_FALSE(events->GetRunningEvents().empty());
    EXPECT_FALSE(events->GetPendingStarts().empty());
    const std::vector<uint8_t> saved = SessionTestSave(*session);
    Game::StateHash before;
    events->AddToStateHash(before);
    {
        LogCapture quiet;
        ASSERT_EQ("", SessionTestLoad(*session, saved));
    }
    events = session->GetEventManager();
    Game::StateHash after;
    events->AddToStateHash(after);
    EXPECT_EQ(before.Value(), after.Value());
    const std::vector<uint8_t> again = SessionTestSave(*session);
    const auto differs = std::mismatch(saved.begin(), saved.end(), again.begin(), again.end());
    EXPECT_EQ(saved, again) << "first difference at byte " << (differs.first - saved.begin());
    PlayDays(30); // the loaded events run on
}

// The player attacks and opens the front from the defender's side, as the declare button does: a load
// gives each side back to the nation it was saved for, with its own forces.
TEST_F(SaveGameSessionTest, AFrontThePlayerOpenedAsAttackerLoadsWithEachSideOnItsOwnNation)
{
    m_WithRebellions = true; // the scenario's war manager comes with them
    GameSession* session = PlayNewGame(1);
    Game::WarManager* wars = session->GetWarManager();
    ASSERT_NE(nullptr, wars);
    wars->alwaysAllowWar = true;
    Game::Nation* player = session->GetPlayerNation();
    Game::Nation* target = session->GetWorldRegistry()->GetNationByIndex(3);
    ASSERT_NE(player, target);
    Game::War* war = wars->StartWar(player, target, false, true);
    ASSERT_NE(nullptr, war);
    Game::WarFront* front = war->CreateLink(1);
    front->Start();
    for (int32_t day = 0; day < 400 && front->GetState() == Game::FrontState::Mobilising; ++day)
        PlayDays(1);
    ASSERT_EQ(front->GetState(), Game::FrontState::Fighting);
    ASSERT_EQ(front->GetFirstSide()->GetOwner(), target);
    std::vector<std::pair<Game::UnitType*, int32_t>> firstForces;
    int32_t count = 100;
    for (const auto [type, entry] : front->GetFirstSide()->GetForces()->entries)
    {
        entry->count = ++count;
        firstForces.emplace_back(type, entry->count);
    }
    ASSERT_FALSE(firstForces.empty());
    for (const auto [type, entry] : front->GetSecondSide()->GetForces()->entries)
        entry->count = 7;
    const std::vector<uint8_t> saved = SessionTestSave(*session);
    {
        LogCapture quiet;
        ASSERT_EQ("", SessionTestLoad(*session, saved));
    }
    ASSERT_EQ(session->GetWarManager()->GetWars().size(), 1u);
    const Game::WarFront* loaded = session->GetWarManager()->GetWars()[0]->GetLink();
    ASSERT_NE(nullptr, loaded);
    ASSERT_NE(nullptr, loaded->GetFirstSide()->GetOwner());
    EXPECT_EQ(loaded->GetFirstSide()->GetOwner()->GetIndex(), target->GetIndex());
    EXPECT_EQ(loaded->GetSecondSide()->GetOwner(), session->GetPlayerNation());
    for (const auto& [type, saved] : firstForces)
    {
        const Game::ForceEntry* entry = loaded->GetFirstSide()->GetForces()->FindEntryByKey(type->key);
        ASSERT_NE(nullptr, entry);
        EXPECT_EQ(entry->count, saved);
    }
    for (const auto& [type, entry] : loaded->GetSecondSide()->GetForces()->entries)
        EXPECT_EQ(entry->count, 7);
    SessionTestExpectReloadSavesTheSameBytes(*session, saved);
}

TEST_F(SaveGameSessionTest, ConstructionsBuildingsAndArmyOrdersLoadBackAndSaveToTheSameBytes)
{
    GameSession* session = PlayNewGame(5);
    Game::DefinitionDatabase* database = session->GetDefinitionDatabase();
    auto* mill = static_cast<Game::BuildingDefinition*>(scriptrt::ObjectNew(Game::BuildingDefinition::StaticClass()));
    mill->key = StringNew("mill");
    mill->buildDays = 10;
    auto* dock = static_cast<Game::BuildingDefinition*>(scriptrt::ObjectNew(Game::BuildingDefinition::StaticClass()));
    dock->key = StringNew("dock");
    database->buildings = scriptrt::List<Game::BuildingDefinition*>::New();
    database->buildings->Add(mill);
    database->buildings->Add(dock);
    // A load copies the scenario's database afresh.
    session->GetCurrentScenario()->GetDefinitionDatabasePrefab()->buildings = database->buildings;
    Game::Nation* n0 = session->GetWorldRegistry()->GetNationByIndex(0);
    ASSERT_NE(nullptr, n0);
    ASSERT_GT(n0->GetProvinces().size(), 1u);
    Game::Province* first = n0->GetProvinces()[0];
    Game::Province* second = n0->GetProvinces()[1];
    auto* constructions = Game::ConstructionModule::Of(n0->GetKind27Module());
    ASSERT_NE(nullptr, constructions->StartConstruction(mill, first));
    constructions->GrantBuilding(second->GetInfo()->key, dock);
    auto* army = Game::ArmyModule::Of(n0->GetKind24Module());
    army->unitBudget = 1;
    army->orderDays = 20;
    auto* budget = Game::BudgetModule::Of(n0->GetStateSet()->GetBudget());
    // The order needs a budget to afford. Through the saved value, not the fixed amount: a save does not
    // carry that, and the leader whose bloc n0 is in recalculates its share from n0's total on loading.
    budget->SetValue(budget->GetValue() + 100);
    budget->Recalculate();
    army->Order(3);
    ASSERT_EQ(1u, army->orders.size());
    PlayDays(2);
    const std::vector<uint8_t> saved = SessionTestSave(*session);
    {
        LogCapture quiet;
        ASSERT_EQ("", SessionTestLoad(*session, saved));
    }
    n0 = session->GetWorldRegistry()->GetNationByIndex(0);
    ASSERT_NE(nullptr, n0);
    first = n0->FindProvince(first->GetInfo()->key);
    ASSERT_NE(nullptr, first);
    ASSERT_EQ(1u, first->GetConstructions().size());
    EXPECT_EQ(8, first->GetConstructions()[0]->daysLeft);
    EXPECT_TRUE(n0->FindProvince(second->GetInfo()->key)->HasBuilding(scriptrt::StringNew("dock")));
    army = Game::ArmyModule::Of(n0->GetKind24Module());
    ASSERT_EQ(1u, army->orders.size());
    EXPECT_EQ(18, army->orders[0]->daysLeft);
    const std::vector<uint8_t> again = SessionTestSave(*session);
    const auto differs = std::mismatch(saved.begin(), saved.end(), again.begin(), again.end());
    EXPECT_EQ(saved, again) << "first difference at byte " << (differs.first - saved.begin()) << " of " << saved.size();
}

TEST_F(SaveGameSessionTest, ASavedGameKeepsTheProvincesConstructionsAndBuildings)
{
    GameSession* session = PlayNewGame(5);
    // The catalogue of the scenario's database, which a load makes again from its prefab.
    Game::DefinitionDatabase* database = m_Database;
    database->buildings = Game::DefinitionDatabase::RecordList<Game::BuildingDefinition>::New();
    const auto building = [](const char* buildingKey)
    {
        auto* record =
            static_cast<Game::BuildingDefinition*>(scriptrt::ObjectNew(Game::BuildingDefinition::StaticClass()));
        record->key = StringNew(buildingKey);
        return record;
    };
    Game::BuildingDefinition* mill = building("mill");
    mill->buildDays = 10;
    Game::BuildingDefinition* dock = building("dock");
    database->buildings->Add(mill);
    database->buildings->Add(dock);
    session->GetDefinitionDatabase()->buildings = database->buildings;
    Game::Nation* nation = session->GetWorldRegistry()->GetNationByIndex(0);
    ASSERT_NE(nullptr, nation);
    ASSERT_FALSE(nation->GetProvinces().empty());
    scriptrt::String* key = nation->GetProvinces().front()->GetInfo()->key;
    Game::Province* province = nation->FindProvince(key);
    Game::Construction* running = Game::Construction::New(*mill, province);
    running->daysLeft = 7;
    province->AddConstruction(running);
    province->AddBuilding(dock->key);
    const std::vector<uint8_t> saved = SessionTestSave(*session);
    {
        LogCapture quiet;
        ASSERT_EQ("", SessionTestLoad(*session, saved));
    }
    Game::Nation* loaded = session->GetWorldRegistry()->GetNationByIndex(0);
    ASSERT_NE(nullptr, loaded);
    Game::Province* restored = loaded->FindProvince(key);
    ASSERT_NE(nullptr, restored);
    ASSERT_EQ(1u, restored->GetConstructions().size());
    EXPECT_EQ("mill", scriptrt::StringToUTF8(restored->GetConstructions()[0]->definition->key));
    EXPECT_EQ(7, restored->GetConstructions()[0]->daysLeft);
    EXPECT_EQ(restored, restored->GetConstructions()[0]->province);
    EXPECT_TRUE(restored->HasBuilding(StringNew("dock")));
    EXPECT_EQ(saved, SessionTestSave(*session));

    // In the running game the owner's penalties are recomputed: none are charged yet.
    restored->penaltyTotal = 0.4f;
    restored->civilisationPenalty = 0.1f;
    restored->RecomputePenalties();
    EXPECT_EQ(0.0f, restored->GetPenaltyTotal());
    EXPECT_EQ(0.0f, restored->GetCivilisationPenalty());
}

TEST_F(SaveGameSessionTest, ABlocLeadersRatesComeBackFromASaveAndYieldTheSameIncomeAndFee)
{
    GameSession* session = PlayNewGame(5);
    Game::WorldRegistry* registry = session->GetWorldRegistry();
    // The pact's leader is n1, with n0; both drawn wholly to n1's leadership.
    const auto leadershipOf = [&](int32_t index)
    { return Game::BlocLeadership::OfNation(registry->GetNationByIndex(index)); };
    const auto drawToTheLeader = [&]
    {
        Game::BlocManager* blocs = session->GetBlocManager();
        blocs->contributionFactor = 0.5f;
        blocs->leadershipFee = 25;
        for (int32_t index : {0, 1})
            leadershipOf(index)->SetAttraction(leadershipOf(1), 1.0f);
    };
    drawToTheLeader();
    ASSERT_TRUE(leadershipOf(1)->IsActive());
    leadershipOf(1)->strengthRate = 0.5f;
    leadershipOf(1)->extraStrengthRate = 0.25f;
    const auto linesOfTheLeader = [&]
    {
        Game::Nation* leader = registry->GetNationByIndex(1);
        Game::ValueBreakdown income;
        Game::TreasuryModule::Of(leader->GetStateSet()->GetTreasury())->GetIncome(&income);
        Game::ValueBreakdown expenses;
        Game::PrimaryModule::Of(leader->GetPrimaryModule())->ComputeExpenses(&expenses);
        return std::vector<float>{income.lines[1], income.lines[2], expenses.lines[4]};
    };
    const std::vector<float> before = linesOfTheLeader();
    EXPECT_GT(before[0], 0.0f);
    EXPECT_EQ(-25.0f, before[2]);
    const std::vector<uint8_t> saved = SessionTestSave(*session);
    const uint64_t savedHash = SavedStateHashOf(*session);
    {
        LogCapture quiet;
        ASSERT_EQ("", SessionTestLoad(*session, saved));
    }
    EXPECT_EQ(0.5f, leadershipOf(1)->strengthRate);
    EXPECT_EQ(0.25f, leadershipOf(1)->extraStrengthRate);
    EXPECT_EQ(savedHash, SavedStateHashOf(*session));
    // Attractions are scored afresh, not saved.
    drawToTheLeader();
    EXPECT_EQ(before, linesOfTheLeader());
    const std::vector<uint8_t> again = SessionTestSave(*session);
    const auto differs = std::mismatch(saved.begin(), saved.end(), again.begin(), again.end());
    EXPECT_EQ(saved, again) << "first difference at byte " << (differs.first - saved.begin());
}

TEST_F(SaveGameSessionTest, SaveLoadSaveGivesTheSameBytesAndTheSameStateAlsoAfterHandOversAndALostNation)
{
    GameSession* session = PlayNewGame(90);
    Game::WorldRegistry* registry = session->GetWorldRegistry();
    const std::vector<uint8_t> plain = SessionTestSave(*session);
    const uint64_t plainHash = SavedStateHashOf(*session);
    {
        LogCapture quiet;
        ASSERT_EQ("", SessionTestLoad(*session, plain));
    }
    const std::vector<uint8_t> again = SessionTestSave(*session);
    const auto differs = std::mismatch(plain.begin(), plain.end(), again.begin(), again.end());
    EXPECT_EQ(plain, again) << "a plain game; first difference at byte " << (differs.first - plain.begin()) << " of "
                            << plain.size() << " and " << again.size();

    EXPECT_EQ(plainHash, SavedStateHashOf(*session));

    // A capital handed over, and a nation that gave all it had.
    Game::Nation* n0 = registry->GetNationByIndex(0);
    Game::Nation* n2 = registry->GetNationByIndex(2);
    Game::Nation* n3 = registry->GetNationByIndex(3);
    ASSERT_NE(nullptr, n0);
    ASSERT_NE(nullptr, n3);
    ASSERT_GT(n0->GetProvinces().size(), 1u);
    {
        LogCapture quiet;
        n0->TakeProvince(n3, n0->GetCapitalView()->GetProvince(), true, false, false, true);
        n2->GiveAllProvincesTo(n3);
    }
    ASSERT_EQ(nullptr, registry->GetNationByIndex(2));
    PlayDays(10);
    const std::vector<uint8_t> changed = SessionTestSave(*session);
    const uint64_t changedHash = SavedStateHashOf(*session);
    std::vector<std::string> ownersBefore;
    for (Game::Nation* nation : registry->GetNations())
        ownersBefore.push_back(std::to_string(nation->GetIndex()) + ":" + SessionTestProvinceKeys(nation));
    {
        LogCapture quiet;
        ASSERT_EQ("", SessionTestLoad(*session, changed));
    }
    ASSERT_EQ(nullptr, registry->GetNationByIndex(2)) << "the lost nation stays lost";
    std::vector<std::string> ownersAfter;
    for (Game::Nation* nation : registry->GetNations())
        ownersAfter.push_back(std::to_string(nation->GetIndex()) + ":" + SessionTestProvinceKeys(nation));
    EXPECT_EQ(ownersBefore, ownersAfter);
    EXPECT_EQ(changed, SessionTestSave(*session)) << "after hand-overs";
    EXPECT_EQ(changedHash, SavedStateHashOf(*session));

    // Nothing of the state before a load leaks into the game after it: the same save loaded again,
    // with the same draws, plays on to the same whole state.
    const auto playLoaded = [&]
    {
        {
            LogCapture quiet;
            EXPECT_EQ("", SessionTestLoad(*session, changed));
        }
        gametestsupport::SeedEngineRandom(11);
        PlayDays(45);
        return HashOf(*session);
    };
    const uint64_t firstRun = playLoaded();
    PlayDays(17);
    EXPECT_EQ(firstRun, playLoaded());
}

TEST_F(SaveGameSessionTest, RebelNationsAreNumberedApartAndComeBackFromASave)
{
    GameSession* session = PlayNewGame(5);
    Game::WorldRegistry* registry = session->GetWorldRegistry();
    Game::Nation* first = registry->AddRebelNation(StringNew("rebels.north"));
    Game::Nation* second = registry->AddRebelNation(StringNew("rebels.south"));
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(0, first->GetIndex()) << "rebels count from 0 beside main nation 0";
    EXPECT_EQ(1, second->GetIndex());
    EXPECT_TRUE(first->IsRebel());
    EXPECT_EQ("Rebel Nation rebels.north", gametestsupport::Utf8(first->get_name()));
    EXPECT_EQ(first, first->GetDefinition()->GetNation());
    EXPECT_NE(first, registry->GetNationByIndex(0)) << "main nation 0 is found, not the rebel";
    EXPECT_EQ(first, registry->FindRebelNationByIndex(0));
    EXPECT_EQ(nullptr, registry->FindDefinition(StringNew("rebels.north"))) << "rebel definitions stay apart";
    for (Game::Nation* ranked : registry->GetRankedNations())
        EXPECT_FALSE(ranked->IsRebel()) << "rebels are not ranked";

    const std::vector<uint8_t> saved = SessionTestSave(*session);
    registry->RemoveRebelNation(first);
    registry->RemoveRebelNation(second);
    Frame();
    {
        LogCapture quiet;
        ASSERT_EQ("", SessionTestLoad(*session, saved));
    }
    Game::Nation* loaded = registry->FindRebelNationByIndex(0);
    ASSERT_NE(nullptr, loaded) << "a saved rebel nation is made again";
    EXPECT_EQ("rebels.north", gametestsupport::Utf8(loaded->GetDefinition()->key));
    ASSERT_NE(nullptr, registry->FindRebelNationByIndex(1));
    EXPECT_EQ(saved, SessionTestSave(*session));
    EXPECT_EQ(2, registry->AddRebelNation(StringNew("rebels.east"))->GetIndex()) << "no index is used twice";
}

TEST_F(SaveGameSessionTest, ANationOutsideTheScenarioIsMadeAgainByALoadWithItsSavedRelations)
{
    GameSession* session = PlayNewGame(30);
    Game::WorldRegistry* registry = session->GetWorldRegistry();
    Game::NationRelations* relations = session->GetRelations();
    Game::Nation* n0 = registry->GetNationByIndex(0);
    // A nation the scenario does not list (as a released one is, with the next index), with a province of
    // nation 0.
    Game::NationDefinition* definition = Game::NationDefinition::New();
    definition->CopyFrom(*registry->GetNationByIndex(2)->GetDefinition(), nullptr);
    definition->key = StringNew("n9");
    ASSERT_EQ(4, registry->GetNextNationIndex());
    Game::Nation* released = registry->CreateNationFromDefinition(4, definition);
    ASSERT_NE(nullptr, released);
    EXPECT_EQ("Restored Nation n9", gametestsupport::Utf8(released->get_name()));
    EXPECT_EQ(5, registry->GetNextNationIndex()) << "the counter moves past the index";
    {
        LogCapture quiet;
        n0->TakeProvince(released, n0->GetProvinces().back(), true, false, false, true);
    }
    ASSERT_NE(nullptr, relations->FindPairRecord(n0, released)) << "the new nation has its pairs";
    relations->AddAccumulated(n0, released, 42.0f);
    relations->ProcessPairs(true);
    const float saved = relations->GetRelation(n0, released);
    const std::vector<uint8_t> bytes = SessionTestSave(*session);
    {
        LogCapture quiet;
        ASSERT_EQ("", SessionTestLoad(*session, bytes));
    }
    Game::Nation* remade = registry->GetNationByIndex(4);
    ASSERT_NE(nullptr, remade) << "the load makes the nation the scenario does not list";
    EXPECT_EQ(saved, relations->GetRelation(registry->GetNationByIndex(0), remade));
    EXPECT_EQ(bytes, SessionTestSave(*session));
}

// Main nations are numbered by the counter: the scenario's at the new game, then one for each nation
// made from a province, which hands that province over. A save whose counter (here after a nation
// made with an index far past the others) is past both is forged and refused, naming the counter:
// every table the nations fill by index would be stretched by it.
TEST_F(SaveGameSessionTest, ASaveWhoseNationCounterIsPastWhatTheGameCanHaveMadeIsRefused)
{
    GameSession* session = PlayNewGame(10);
    Game::WorldRegistry* registry = session->GetWorldRegistry();
    Game::Nation* n0 = registry->GetNationByIndex(0);
    constexpr int32_t kHuge = (1 << 30) - 1;
    Game::NationDefinition* definition = Game::NationDefinition::New();
    definition->CopyFrom(*registry->GetNationByIndex(2)->GetDefinition(), nullptr);
    definition->key = StringNew("far");
    Game::Nation* far = registry->CreateNationFromDefinition(kHuge, definition);
    ASSERT_NE(nullptr, far);
    {
        LogCapture quiet;
        n0->TakeProvince(far, n0->GetProvinces().back(), true, false, false, true);
    }
    const std::vector<uint8_t> bytes = SessionTestSave(*session);
    const uint64_t hash = HashOf(*session);
    {
        LogCapture quiet;
        EXPECT_EQ("record 2 (WorldRegistry): its nation counter 1073741824 is past the nations the scenario and "
                  "the hand-overs can have made",
                  SessionTestLoad(*session, bytes));
    }
    EXPECT_EQ(hash, HashOf(*session));
}

TEST_F(SaveGameSessionTest, ThePlayerHearsOfABlocPartnersStageChangeAndOfNoOtherNations)
{
    m_WithStages = true;
    GameSession* session = PlayNewGame(2);
    Game::WorldRegistry* registry = session->GetWorldRegistry();
    Game::Nation* partner = registry->GetNationByIndex(0); // in the player's bloc "pact"
    Game::Nation* stranger = registry->GetNationByIndex(2);
    ASSERT_NE(nullptr, partner->GetBloc());
    ASSERT_EQ(partner->GetBloc(), session->GetPlayerNation()->GetBloc());
    ASSERT_EQ(nullptr, stranger->GetBloc());
    Game::NotificationManager* notifications = session->GetNotifications();
    const auto notices = [&]
    {
        std::vector<std::string> texts;
        for (Game::Notification* notification : notifications->GetList(Game::kNotificationReport))
        {
            const std::string title = gametestsupport::Utf8(notification->GetTitle());
            if (title.find(" -> ") != std::string::npos)
                texts.push_back(title);
        }
        return texts;
    };
    ASSERT_TRUE(notices().empty());
    for (Game::Nation* nation : {partner, stranger})
        for (Game::NationModule* component :
             {nation->GetKind13Module(), nation->GetKind14Module(), nation->GetKind15Module()})
            Game::IntValueModule::Of(component)->SetValue(Game::Nation::ComponentMaximum);
    PlayDays(1);
    EXPECT_EQ(2, partner->GetTierIndex());
    EXPECT_EQ(2, stranger->GetTierIndex());
    const std::vector<std::string> heard = notices();
    ASSERT_EQ(1u, heard.size()) << "the partner only";
    EXPECT_EQ(gametestsupport::Utf8(partner->GetDefinition()->displayName) + ": stage.0 -> stage.2", heard[0]);
    PlayDays(1);
    EXPECT_EQ(1u, notices().size()) << "an unchanged stage is not announced again";

    // A load brings back the stage the save knew: it is no change the next day.
    const std::vector<uint8_t> saved = SessionTestSave(*session);
    for (Game::NationModule* component :
         {partner->GetKind13Module(), partner->GetKind14Module(), partner->GetKind15Module()})
        Game::IntValueModule::Of(component)->SetValue(0);
    PlayDays(1);
    ASSERT_EQ(0, partner->GetTierIndex());
    ASSERT_EQ(2u, notices().size()) << "the fall is announced";
    {
        LogCapture quiet;
        ASSERT_EQ("", SessionTestLoad(*session, saved));
    }
    const size_t afterLoad = notices().size();
    PlayDays(1);
    EXPECT_EQ(2, registry->GetNationByIndex(0)->GetTierIndex());
    EXPECT_EQ(afterLoad, notices().size()) << "the loaded stage is not announced as a change";
}

TEST_F(SaveGameSessionTest, AComputerNationsRatioEventIsChosenAndAnnouncedOnTheDayItsRatioCrosses)
{
    m_WithEvents = true;
    m_WithRatioEvent = true;
    GameSession* session = PlayNewGame(2);
    Game::Nation* computer = session->GetWorldRegistry()->GetNationByIndex(0);
    ASSERT_FALSE(computer->IsPlayer());
    Game::NationStateSet* set = computer->GetStateSet();
    Game::NotificationManager* notifications = session->GetNotifications();
    const std::string expected = gametestsupport::Utf8(computer->GetDisplayName()) + " is deep in debt";
    const auto heard = [&]
    {
        size_t count = 0;
        for (Game::Notification* notification : notifications->GetList(Game::kNotificationReport))
            count += gametestsupport::Utf8(notification->GetTitle()) == expected ? 1 : 0;
        return count;
    };
    Game::IntValueModule::Of(set->GetDebt())->SetValue(0);
    PlayDays(1);
    ASSERT_LE(set->GetLastRatio(), 1.0f);
    const auto ratioEvents = [&]
    {
        size_t count = 0;
        for (const Game::RunningEvent* event : session->GetEventManager()->GetRunningEvents())
            count += event->nation == computer && event->definition != nullptr &&
                             gametestsupport::Utf8(event->definition->titleKey) == "ratio.title"
                         ? 1
                         : 0;
        return count;
    };
    ASSERT_EQ(0u, ratioEvents());
    Game::IntValueModule::Of(set->GetDebt())
        ->SetValue(100 * std::max(1, Game::IntValueModule::Of(set->GetEconomyModule())->GetValue()));
    PlayDays(1);
    EXPECT_GT(set->GetLastRatio(), 1.0f);
    EXPECT_EQ(1u, heard()) << "announced on the day the ratio crosses";
    EXPECT_EQ(1u, ratioEvents()) << "its first stage chosen";
    PlayDays(1);
    EXPECT_EQ(1u, heard()) << "staying above starts nothing again";
}

TEST_F(SaveGameSessionTest, AClaimAddedOrDroppedReachesTheRelationsOfItsHolder)
{
    GameSession* session = PlayNewGame(1);
    Game::WorldRegistry* registry = session->GetWorldRegistry();
    Game::NationRelations* relations = session->GetRelations();
    relations->claimAmount = -7.0f;
    Game::Nation* claimant = registry->GetNationByIndex(0);
    Game::Nation* holder = registry->GetNationByIndex(3);
    const float before = relations->FindPairRecord(claimant, holder)->GetFactor(Game::RelationFactor::Claims);
    Game::Province* province = nullptr;
    for (Game::Province* owned : holder->GetProvinces())
        if (!claimant->GetDefinition()->Contains(owned->GetInfo()->key))
            province = owned;
    ASSERT_NE(nullptr, province) << "a province of the holder that nation 0 does not claim yet";
    claimant->GetDefinition()->AddClaim(province, holder);
    EXPECT_EQ(before - 7.0f, relations->FindPairRecord(claimant, holder)->GetFactor(Game::RelationFactor::Claims));
    claimant->GetDefinition()->DropClaim(province, holder);
    EXPECT_EQ(before, relations->FindPairRecord(claimant, holder)->GetFactor(Game::RelationFactor::Claims));
}

TEST_F(SaveGameSessionTest, EveryTruncationAndAForgedCountIsRefusedAndTheSessionIsUntouched)
{
    GameSession* session = PlayNewGame(30);
    const std::vector<uint8_t> bytes = SessionTestSave(*session);
    const uint64_t hash = HashOf(*session);
    LogCapture quiet;
    for (size_t cut = 0; cut < bytes.size(); ++cut)
    {
        const std::vector<uint8_t> truncated(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        ASSERT_NE("", SessionTestLoad(*session, truncated)) << "cut at " << cut << " of " << bytes.size();
    }
    std::vector<uint8_t> longer = bytes;
    longer.push_back(0);
    EXPECT_EQ("it is damaged: its checksum does not match its bytes", SessionTestLoad(*session, longer));
    ASSERT_TRUE(Game::SaveGameFile::Seal(longer));
    EXPECT_EQ("1 bytes follow the last record", SessionTestLoad(*session, longer));

    // Counts whose top byte is flipped: more entries than the bytes can hold, or fewer than none.
    const SessionTestCountOffsets offsets = SessionTestOffsetsOf(bytes, session->GetWorldIndex());
    for (const auto& [offset, record] : {std::pair{offsets.nations, std::string("record 2 (WorldRegistry)")},
                                         std::pair{offsets.blocs, std::string("record 3 (BlocManager)")},
                                         std::pair{offsets.relations, std::string("record 16 (NationRelations)")},
                                         std::pair{offsets.projects, std::string("record 17 (NationProjects)")},
                                         std::pair{offsets.programTasks, std::string("record 19 (ProgramTasks)")}})
    {
        for (uint8_t flipped : {uint8_t{0x7F}, uint8_t{0xFF}})
        {
            std::vector<uint8_t> forged = bytes;
            forged[offset + 3] = flipped;
            ASSERT_TRUE(Game::SaveGameFile::Seal(forged));
            EXPECT_EQ(record + " cannot be read", SessionTestLoad(*session, forged));
        }
    }
    EXPECT_EQ(hash, HashOf(*session)) << "no refusal touched the session";
}

// Nation indices the registry record may not hold: below zero, at or past the counter, and two snapshots
// of one nation (each would be applied over the same live nation).
TEST_F(SaveGameSessionTest, ASaveWhoseNationIndicesAreForgedIsRefused)
{
    GameSession* session = PlayNewGame(10);
    const std::vector<uint8_t> bytes = SessionTestSave(*session);
    const uint64_t hash = HashOf(*session);
    const SessionTestCountOffsets offsets = SessionTestOffsetsOf(bytes, session->GetWorldIndex());
    const size_t firstNation = offsets.nations + 8;
    const auto put = [](std::vector<uint8_t>& into, size_t at, int32_t value)
    {
        for (int32_t i = 0; i < 4; ++i)
            into[at + static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
    };
    struct Case
    {
        const char* what;
        size_t offset;
        int32_t value;
    };
    const Case cases[] = {
        {"a nation index below zero", firstNation, -5},
        {"a nation index past the counter", firstNation, 0x7FFFFFFF},
        {"two snapshots of nation 1", firstNation, 1},
        {"a counter past what any game reaches", offsets.nations + 4, (1 << 30) + 1},
    };
    LogCapture quiet;
    for (const Case& forged : cases)
    {
        std::vector<uint8_t> changed = bytes;
        put(changed, forged.offset, forged.value);
        ASSERT_TRUE(Game::SaveGameFile::Seal(changed));
        EXPECT_EQ("record 2 (WorldRegistry) cannot be read", SessionTestLoad(*session, changed)) << forged.what;
    }
    EXPECT_EQ(hash, HashOf(*session)) << "no refusal touched the session";
}

// A stage index the stage table does not have is refused while the file is parsed, naming the nation:
// applied, it raised the index error after the session had been set up again.
TEST_F(SaveGameSessionTest, AStageIndexOutsideTheStageTableIsRefusedBeforeAnythingChanges)
{
    m_WithStages = true;
    GameSession* session = PlayNewGame(10);
    const std::vector<uint8_t> bytes = SessionTestSave(*session);
    const uint64_t hash = HashOf(*session);
    // Nation 0's stage index follows its index and its modules of kinds 1 to 3.
    Game::Nation* first = session->GetWorldRegistry()->GetNations()[0];
    Game::BinaryWriter modules;
    for (int32_t kind : {1, 2, 3})
        first->GetModuleOfKind(kind)->WriteBinary(modules);
    const SessionTestCountOffsets offsets = SessionTestOffsetsOf(bytes, session->GetWorldIndex());
    const size_t stageAt = offsets.nations + 8 + 4 + modules.Size();
    Game::BinaryReader saved(std::span<const uint8_t>(bytes).subspan(stageAt));
    ASSERT_EQ(first->GetTierIndex(), saved.ReadInt32());
    LogCapture quiet;
    for (const int32_t forged : {3, -1, 1 << 22})
    {
        std::vector<uint8_t> changed = bytes;
        for (int32_t i = 0; i < 4; ++i)
            changed[stageAt + static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint32_t>(forged) >> (8 * i));
        ASSERT_TRUE(Game::SaveGameFile::Seal(changed));
        EXPECT_EQ("record 2 (WorldRegistry): nation " + std::to_string(first->GetIndex()) + ": stage " +
                      std::to_string(forged) + " is not in the stage table",
                  SessionTestLoad(*session, changed));
        EXPECT_FALSE(session->GetSaveGames()->IsLoading());
    }
    EXPECT_EQ(hash, HashOf(*session)) << "no refusal touched the session";
}

// A load that fails while it is applied (here a raised index error after the registry was applied)
// puts the game that ran before it back and leaves the manager free to save and load; when that game
// cannot be put back either, a new game of the scenario is set up instead of a half-applied world.
TEST_F(SaveGameSessionTest, ALoadThatFailsWhileItIsAppliedPutsTheGameBeforeItBack)
{
    GameSession* session = PlayNewGame(20);
    const std::vector<uint8_t> older = SessionTestSave(*session);
    PlayDays(7);
    const uint64_t before = SavedStateHashOf(*session);
    const std::vector<uint8_t> current = SessionTestSave(*session);
    static int32_t s_FailingRecord = 0;
    static int32_t s_Raised = 0;
    s_Raised = 0;
    s_FailingRecord = 6;
    Game::SaveGameFile::SetApplyHook(
        [](int32_t record)
        {
            if (record == s_FailingRecord && s_Raised++ == 0)
                Game::Checked::RaiseIndexOutOfRange(9, 3);
        });
    Game::SaveGameManager* saves = session->GetSaveGames();
    Game::SaveResult failed{};
    {
        LogCapture quiet;
        failed = saves->LoadBytes(older, "older");
    }
    EXPECT_FALSE(failed.ok);
    EXPECT_NE(std::string::npos, failed.message.find("applying it failed (IndexOutOfRangeException")) << failed.message;
    EXPECT_NE(std::string::npos, failed.message.find("the game before the load is back")) << failed.message;
    EXPECT_FALSE(saves->IsLoading());
    EXPECT_EQ(before, SavedStateHashOf(*session));
    EXPECT_EQ(current, SessionTestSave(*session));

    // Nothing can be applied at all: a new game of the scenario, and still no load running.
    s_Raised = -1000;
    s_FailingRecord = 2;
    Game::SaveGameFile::SetApplyHook(
        [](int32_t record)
        {
            if (record == s_FailingRecord)
                Game::Checked::RaiseNullReference("a record");
        });
    {
        LogCapture quiet;
        failed = saves->LoadBytes(older, "older");
    }
    Game::SaveGameFile::SetApplyHook(nullptr);
    EXPECT_FALSE(failed.ok);
    EXPECT_NE(std::string::npos, failed.message.find("a new game of the scenario is set up instead")) << failed.message;
    EXPECT_FALSE(saves->IsLoading());
    EXPECT_EQ(0, session->GetClock()->GetDay());
    EXPECT_EQ(4u, session->GetWorldRegistry()->GetNations().size());
    {
        LogCapture quiet;
        EXPECT_TRUE(saves->LoadBytes(current, "current").ok);
    }
    EXPECT_EQ(before, SavedStateHashOf(*session));
}

// Every manager the set-up replaces leaves the clock at once: before, the old scenario events, relations,
// council and war manager were ticked beside their successors until the end of the frame.
TEST_F(SaveGameSessionTest, ManagersASetUpReplacesLeaveTheClockAtOnce)
{
    m_WithEvents = true;
    m_WithRebellions = true;
    GameSession* session = PlayNewGame(5);
    Game::GameClock* clock = session->GetClock();
    const std::vector<std::pair<scriptrt::ManagedObject*, int32_t>> old = {
        {session->GetEventManager(), Game::ScenarioEventManager::TimeGroupId},
        {session->GetRelations(), Game::NationRelations::kTimeGroup},
        {session->GetBlocManager(), Game::BlocManager::kTimeGroup},
        {session->GetWarManager()->GetAgreements(), Game::WarManager::kTimeGroupId},
    };
    for (const auto& [member, group] : old)
        ASSERT_TRUE(clock->FindGroup(group)->Contains(member));
    {
        LogCapture quiet;
        ASSERT_EQ("", SessionTestLoad(*session, SessionTestSave(*session)));
    }
    for (const auto& [member, group] : old)
        EXPECT_FALSE(clock->FindGroup(group)->Contains(member)) << member->GetClass()->name;
    EXPECT_TRUE(clock->FindGroup(Game::ScenarioEventManager::TimeGroupId)->Contains(session->GetEventManager()));
}

// A computer nation's war on the player, played without any screen: the popup's pause is answered by
// the day driver as the player's link panel would start the front, so that every day is counted and
// every daily group ticks; the front fights, and the same year played again from the same save repeats
// hash for hash. The attacker leaving play ends the war.
TEST_F(SaveGameSessionTest, AComputersWarOnThePlayerPlayedHeadlessForAYearGoesOnDayByDayAndRepeats)
{
    m_WithRebellions = true; // and with them the war manager
    GameSession* session = PlayNewGame(5);
    Game::WarManager::Screens = {};
    const std::vector<uint8_t> start = SessionTestSave(*session);
    const auto playYear = [&](std::vector<uint64_t>& hashes)
    {
        {
            LogCapture quiet;
            ASSERT_EQ("", SessionTestLoad(*session, start));
        }
        Frame();
        gametestsupport::SeedEngineRandom(17);
        Game::WorldRegistry* registry = session->GetWorldRegistry();
        Game::Nation* player = session->GetPlayerNation();
        Game::Nation* attacker = registry->GetNationByIndex(3);
        ASSERT_NE(player, attacker);
        SaveSessionTestDayCounter* counter = SaveSessionTestDayCounter::New();
        session->GetClock()->AddToTimeGroup(counter, Game::Nation::TimeGroupId);
        Game::War* war = session->GetWarManager()->StartWar(attacker, player, true, false);
        ASSERT_NE(nullptr, war);
        ASSERT_TRUE(session->GetClock()->IsPaused()) << "the declaration pauses for the player";
        const int32_t firstDay = session->GetClock()->GetDay();
        for (int32_t day = 1; day <= 365; ++day)
        {
            PlayDays(1);
            ASSERT_FALSE(session->GetClock()->IsPaused()) << "day " << day;
            ASSERT_EQ(day, counter->ticks) << "every daily group ticks every day";
            if (day % 30 == 0)
                hashes.push_back(HashOf(*session));
        }
        EXPECT_EQ(firstDay + 365, session->GetClock()->GetDay());
        ASSERT_NE(nullptr, war->GetLink());
        EXPECT_NE(Game::FrontState::Created, war->GetLink()->GetState()) << "the front was started";
        // The war's attacker leaves play: the war leaves the list on the next day, without a frame.
        if (!war->GetLink()->IsEnded())
        {
            {
                LogCapture quiet;
                attacker->GiveAllProvincesTo(registry->GetNationByIndex(0));
            }
            PlayDays(1);
            EXPECT_TRUE(session->GetWarManager()->GetWars().empty());
        }
        session->GetClock()->RemoveFromTimeGroup(counter, Game::Nation::TimeGroupId);
    };
    std::vector<uint64_t> first;
    std::vector<uint64_t> second;
    playYear(first);
    playYear(second);
    EXPECT_EQ(12u, first.size());
    EXPECT_EQ(first, second);
}

// A played game with every manager the fixture can give it: scenario events, rebellions, the stage
// table, a computer nation's ratio event and a council; the war screens are those of headless play.
class SaveGameFullSessionTest : public SaveGameSessionTest
{
protected:
    GameSession* PlayFullGame(int32_t days)
    {
        m_WithEvents = true;
        m_WithRebellions = true;
        m_WithStages = true;
        m_WithRatioEvent = true;
        m_WithCouncil = true;
        GameSession* session = PlayNewGame(days);
        Game::WarManager::Screens = {};
        return session;
    }
};

// A game with two wars (one on the player, answered by the day driver), a rebellion, a nation that left
// play, a computer nation's ratio event, running and pending scenario events and a council is saved;
// loaded, it plays on day by day as the game that carried on: the same saved state every day for a
// hundred days, and the same bytes saved again right after the load. Each day is a frame of its own,
// as in play (the managers a load makes start, and join the clock, before the next day).
TEST_F(SaveGameFullSessionTest, ALoadedGamePlaysOnDayByDayAsTheGameThatCarriedOn)
{
    GameSession* session = PlayFullGame(10);
    Game::WorldRegistry* registry = session->GetWorldRegistry();
    const auto playDays = [&](int32_t days)
    {
        for (int32_t day = 0; day < days; ++day)
        {
            Frame();
            PlayDays(1);
        }
    };
    Game::Nation* n0 = registry->GetNationByIndex(0);
    Game::Nation* n2 = registry->GetNationByIndex(2);
    Game::Nation* n3 = registry->GetNationByIndex(3);
    Game::War* fought = session->GetWarManager()->StartWar(n3, n2, true, false);
    ASSERT_NE(nullptr, fought);
    fought->CreateLink(1)->Start();
    ASSERT_NE(nullptr, session->GetWarManager()->StartWar(n2, session->GetPlayerNation(), true, false));
    for (Game::Province* province : n0->GetProvinces())
        if (!province->IsCapital())
        {
            province->SetUnhappiness(0.75f);
            break;
        }
    playDays(15);
    {
        LogCapture quiet;
        n3->GiveAllProvincesTo(n0);
    }
    playDays(15);
    // The debt crosses the ratio today: its event is chosen and runs over the save.
    Game::NationStateSet* indebted = n2->GetStateSet();
    Game::IntValueModule::Of(indebted->GetDebt())->SetValue(0);
    playDays(1);
    Game::IntValueModule::Of(indebted->GetDebt())
        ->SetValue(100 * std::max(1, Game::IntValueModule::Of(indebted->GetEconomyModule())->GetValue()));
    playDays(1);
    ASSERT_EQ(3u, registry->GetNations().size());
    ASSERT_EQ(1u, registry->GetRebelNations().size());
    ASSERT_FALSE(session->GetWarManager()->GetWars().empty());
    // Among the running events, the ratio event, which the game made and registered under no key.
    Game::ScenarioEventManager* events = session->GetEventManager();

    ASSERT_TRUE(std::ranges::any_of(events->GetRunningEvents(),
                                    [events](const Game::RunningEvent* running) {
                                        return running->definition != nullptr &&
                                               events->LookupDefinition(running->definition->eventKey) == nullptr;
                                    }));
    ASSERT_FALSE(session->GetResolutionManager()->Members.empty());

    const std::vector<uint8_t> saved = SessionTestSave(*session);
    // A save leaves the generator out: the loaded game is given the draws the first run had.
    const VantoEngine::Random::State draws = VantoEngine::Random::get_state();
    std::vector<uint64_t> carriedOn;
    for (int32_t day = 0; day < 100; ++day)
    {
        playDays(1);
        carriedOn.push_back(SavedStateHashOf(*session));
    }
    SessionTestExpectReloadSavesTheSameBytes(*session, saved);
    VantoEngine::Random::set_state(draws);
    for (int32_t day = 0; day < 100; ++day)
    {
        playDays(1);
        ASSERT_EQ(carriedOn[static_cast<size_t>(day)], SavedStateHashOf(*session))
            << "day " << day + 1 << " after the load";
    }
}

// Damaged saves of a played game (wars, a rebellion, running events, a council): each of a few hundred
// files has one bit flipped. As they are, the checksum refuses every one. Sealed again with their own
// checksum, as a forger would, each is either refused while it is parsed, the session's whole state as
// it was and no load left running, or it loads whole, and the loaded game saves a file that loads again.
TEST_F(SaveGameFullSessionTest, DamagedSavesAreRefusedWithTheSessionUntouchedOrLoadWhole)
{
    GameSession* session = PlayFullGame(10);
    Game::WorldRegistry* registry = session->GetWorldRegistry();
    Game::War* war =
        session->GetWarManager()->StartWar(registry->GetNationByIndex(3), registry->GetNationByIndex(2), true, false);
    ASSERT_NE(nullptr, war);
    war->CreateLink(1)->Start();
    registry->GetNationByIndex(0)->GetProvinces().back()->SetUnhappiness(0.75f);
    PlayDays(30);
    const std::vector<uint8_t> bytes = SessionTestSave(*session);
    Game::SaveGameManager* saves = session->GetSaveGames();
    std::mt19937 draws(20240611);
    int32_t refused = 0;
    int32_t loaded = 0;
    LogCapture quiet;
    for (int32_t variant = 0; variant < 300; ++variant)
    {
        std::vector<uint8_t> damaged = bytes;
        const size_t bit = std::uniform_int_distribution<size_t>(0, bytes.size() * 8 - 1)(draws);
        damaged[bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
        SCOPED_TRACE("bit " + std::to_string(bit) + " of " + std::to_string(bytes.size() * 8));
        const uint64_t before = HashOf(*session);
        ASSERT_FALSE(saves->LoadBytes(damaged, "damaged").ok) << "the checksum refuses it";
        ASSERT_EQ(before, HashOf(*session));
        Game::SaveGameFile::Seal(damaged);
        const Game::SaveResult result = saves->LoadBytes(damaged, "damaged");
        ASSERT_FALSE(saves->IsLoading());
        if (!result.ok)
        {
            ASSERT_EQ(std::string::npos, result.message.find("applying it failed")) << result.message;
            ASSERT_EQ(before, HashOf(*session)) << result.message;
            ++refused;
            continue;
        }
        ++loaded;
        const std::vector<uint8_t> again = SessionTestSave(*session);
        ASSERT_EQ("", SessionTestLoad(*session, again)) << "the loaded game's own save";
        ASSERT_EQ("", SessionTestLoad(*session, bytes));
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(loaded, 0);
}

// A game saved into its slot without end by another process, killed at a random moment two hundred
// times: each time the slot holds the game before or the game after whole and loads, and the temporary
// file the killed save left behind is removed when the slots are listed.
TEST_F(SaveGameSessionTest, ASaveKilledWhileWritingLeavesAWholeSlotThatLoadsAndNoTemporaryFile)
{
    GameSession* session = PlayNewGame(5);
    const std::vector<uint8_t> first = SessionTestSave(*session);
    PlayDays(20);
    const std::vector<uint8_t> second = SessionTestSave(*session);
    TemporaryFolder folder;
    ASSERT_TRUE(folder.Create("killed"));
    Game::SaveGameManager* saves = Game::SaveGameManager::New(folder.GetPath(), "autosave");
    session->SetSaveGames(saves);
    const std::string path = saves->MakePath("slot");
    std::string error;
    ASSERT_TRUE(Game::SaveGameManager::WriteFileAtomically(path, first, error)) << error;
    const auto temporaryFiles = [&]
    {
        int32_t count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder.GetPath()))
            count += entry.path().filename().string().find(Game::SaveGameManager::kTemporarySuffix) != std::string::npos
                         ? 1
                         : 0;
        return count;
    };
    std::mt19937 draws(11);
    int32_t leftBehind = 0;
    LogCapture quiet;
    for (int32_t run = 0; run < 200; ++run)
    {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            // Saves in turn, without end, until killed.
            std::string ignored;
            for (int32_t i = 0;; ++i)
                Game::SaveGameManager::WriteFileAtomically(path, i % 2 == 0 ? second : first, ignored);
        }
        usleep(std::uniform_int_distribution<useconds_t>(200, 4000)(draws));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        leftBehind += temporaryFiles();
        saves->ScanSlots();
        ASSERT_EQ(0, temporaryFiles()) << "run " << run;
        const std::vector<uint8_t> left = SessionTestReadFile(path);
        ASSERT_TRUE(left == first || left == second) << "run " << run << ": " << left.size() << " bytes";
        ASSERT_TRUE(saves->SlotExists("slot"));
        const Game::SaveResult loaded = saves->LoadSlot(saves->FindSlot("slot"));
        ASSERT_TRUE(loaded.ok) << "run " << run << ": " << loaded.message;
    }
    EXPECT_GT(leftBehind, 0) << "some saves were killed with their temporary file written";
}

// The first save of a new slot killed at any moment, or failing at any step: the slot's file is either
// absent or a whole save, never empty, and a slot whose first save failed is no slot.
TEST_F(SaveGameSessionTest, AFirstSaveOfASlotKilledOrFailingLeavesNoFileOrAWholeOne)
{
    GameSession* session = PlayNewGame(6);
    TemporaryFolder folder;
    ASSERT_TRUE(folder.Create("first"));
    Game::SaveGameManager* saves = Game::SaveGameManager::New(folder.GetPath(), "autosave");
    session->SetSaveGames(saves);
    const std::string path = saves->MakePath("first");
    std::mt19937 draws(5);
    LogCapture quiet;
    const auto saveInChild = [&]
    {
        const pid_t child = fork();
        if (child == 0)
        {
            const Game::SaveResult saved = saves->SaveToSlot(saves->GetOrCreateSlot("first"));
            _exit(saved.ok ? 0 : 1);
        }
        return child;
    };
    // The kills fall within twice the time of a whole first save on this machine (and build), so that
    // some land mid-write and some after.
    const auto started = std::chrono::steady_clock::now();
    const pid_t timed = saveInChild();
    ASSERT_GE(timed, 0);
    int timedStatus = 0;
    waitpid(timed, &timedStatus, 0);
    ASSERT_TRUE(WIFEXITED(timedStatus) && WEXITSTATUS(timedStatus) == 0);
    const auto saveMicroseconds =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
    const useconds_t killWindow = static_cast<useconds_t>(std::max<int64_t>(2 * saveMicroseconds.count(), 1000));
    int32_t whole = 0;
    for (int32_t run = 0; run < 40; ++run)
    {
        std::filesystem::remove(path);
        const pid_t child = saveInChild();
        ASSERT_GE(child, 0);
        usleep(std::uniform_int_distribution<useconds_t>(0, killWindow)(draws));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        saves->ScanSlots();
        if (!std::filesystem::exists(path))
        {
            ASSERT_FALSE(saves->SlotExists("first")) << "run " << run;
            continue;
        }
        ASSERT_GT(std::filesystem::file_size(path), 0u) << "run " << run;
        ASSERT_TRUE(saves->SlotExists("first")) << "run " << run;
        ASSERT_TRUE(saves->LoadSlot(saves->FindSlot("first")).ok) << "run " << run;
        ++whole;
    }
    EXPECT_GT(whole, 0) << "some first saves ended before the kill";

    static Game::SaveGameManager::FaultHook hooks[] = {
        [](Game::SaveWriteStep step) { return step == Game::SaveWriteStep::Write; },
        [](Game::SaveWriteStep step) { return step == Game::SaveWriteStep::Sync; },
        [](Game::SaveWriteStep step) { return step == Game::SaveWriteStep::Rename; },
    };
    for (Game::SaveGameManager::FaultHook hook : hooks)
    {
        std::filesystem::remove(path);
        saves->ScanSlots();
        Game::SaveGameManager::SetFaultHook(hook);
        const Game::SaveResult failed = saves->SaveToSlot(saves->GetOrCreateSlot("first"));
        Game::SaveGameManager::SetFaultHook(nullptr);
        EXPECT_FALSE(failed.ok);
        EXPECT_FALSE(std::filesystem::exists(path));
        EXPECT_FALSE(saves->SlotExists("first")) << "the name is free again: no overwrite question";
        EXPECT_EQ(std::vector<std::filesystem::directory_entry>{},
                  std::vector<std::filesystem::directory_entry>(std::filesystem::directory_iterator(folder.GetPath()),
                                                                std::filesystem::directory_iterator()));
    }
    ASSERT_TRUE(saves->SaveToSlot(saves->GetOrCreateSlot("first")).ok);
    EXPECT_TRUE(saves->SlotExists("first"));
    EXPECT_NE(nullptr, Game::SaveGameManager::ReadSlotHeader(path));
}

// A year of play at the sample's size and at a large world, relations moved on a scattering of pairs and
// a pair critical: the save loads and saves again to the same bytes, with only the pairs whose saved
// values moved in the relations record.
class SaveGameSessionSizeTest : public SaveGameSessionTest, public ::testing::WithParamInterface<int32_t>
{
};

TEST_P(SaveGameSessionSizeTest, AYearsGameLoadsAndSavesAgainToTheSameBytes)
{
    m_Nations = GetParam();
    GameSession* session = PlayNewGame(365);
    Game::NationRelations* relations = session->GetRelations();
    ASSERT_NE(nullptr, relations);
    const Game::GameList<Game::Nation*>& nations = session->GetWorldRegistry()->GetNations();
    ASSERT_EQ(static_cast<size_t>(GetParam()), nations.size());
    for (size_t i = 0; i < nations.size(); i += 3)
        relations->AddAccumulated(nations[i], nations[(i * 7 + 1) % nations.size()], 0.25f * static_cast<float>(i));
    relations->AddBlocEffect(nations[0], nations[nations.size() - 1], -1.5f);
    PlayDays(2);
    const std::vector<uint8_t> saved = SessionTestSave(*session);
    const uint64_t hash = SavedStateHashOf(*session);
    SessionTestExpectReloadSavesTheSameBytes(*session, saved);
    EXPECT_EQ(hash, SavedStateHashOf(*session));
    EXPECT_LT(relations->GetSaveData()->records.size(), static_cast<size_t>(relations->GetPairs().Count()));
}

INSTANTIATE_TEST_SUITE_P(Nations, SaveGameSessionSizeTest, ::testing::Values(8, 200));

// Two saves of one new slot queued before either runs (the save window saves two frames later): the
// first fails and takes the slot out, the second writes the file, and the slot is listed again, found
// by its name and not made a second time.
TEST_F(SaveGameSessionTest, ASecondSaveOfANewSlotAfterItsFirstFailedListsTheSlotAgain)
{
    GameSession* session = PlayNewGame(6);
    TemporaryFolder folder;
    ASSERT_TRUE(folder.Create("twice"));
    Game::SaveGameManager* saves = Game::SaveGameManager::New(folder.GetPath(), "autosave");
    session->SetSaveGames(saves);
    LogCapture quiet;
    Game::SaveSlot* slot = saves->GetOrCreateSlot("twice");
    ASSERT_NE(nullptr, slot);
    Game::SaveGameManager::SetFaultHook([](Game::SaveWriteStep step) { return step == Game::SaveWriteStep::Rename; });
    const Game::SaveResult failed = saves->SaveToSlot(slot);
    Game::SaveGameManager::SetFaultHook(nullptr);
    ASSERT_FALSE(failed.ok);
    EXPECT_FALSE(saves->SlotExists("twice"));
    ASSERT_TRUE(saves->SaveToSlot(slot).ok);
    EXPECT_EQ(slot, saves->FindSlot("twice"));
    EXPECT_EQ(slot, saves->GetOrCreateSlot("twice"));
    EXPECT_EQ(1u, saves->GetSlots().size());
    EXPECT_NE(nullptr, Game::SaveGameManager::ReadSlotHeader(saves->MakePath("twice")));
    EXPECT_TRUE(saves->SaveToSlot(saves->GetOrCreateSlot("twice")).ok) << "and again, over the whole file";
    EXPECT_EQ(1u, saves->GetSlots().size());
}

TEST_F(SaveGameSessionTest, TheAutoSaveRunsEveryThreeMonthsKeepsABackupAndLoadsBackWhileACorruptSlotIsRefused)
{
    TemporaryFolder folder;
    ASSERT_TRUE(folder.Create("autosave"));
    GameSession* session = PlayNewGame(0);
    session->autosaveEnabled = true;
    session->autosaveIntervalMonths = 3;
    Game::SaveGameManager* saves = Game::SaveGameManager::New(folder.GetPath(), "autosave");
    session->SetSaveGames(saves);
    const std::string autosave = folder.GetPath() + "/autosave.sav";
    const std::string backup = folder.GetPath() + "/backup_autosave.sav";
    Game::GameClock* clock = session->GetClock();
    std::vector<int32_t> savedOnMonths;
    // A save is told by the file's bytes (each holds its game date): two saves may share a time stamp,
    // whose resolution is the kernel's tick.
    std::vector<uint8_t> last;
    for (int32_t day = 0; day < 400 && savedOnMonths.size() < 2; ++day)
    {
        PlayDays(1);
        std::vector<uint8_t> now = SessionTestReadFile(autosave);
        if (!now.empty() && now != last)
        {
            last = std::move(now);
            EXPECT_TRUE(clock->HasMonthChanged()) << "on the first day of a month only";
            savedOnMonths.push_back(clock->GetMonthCount());
        }
    }
    EXPECT_EQ((std::vector<int32_t>{3, 6}), savedOnMonths);
    EXPECT_TRUE(std::filesystem::exists(backup)) << "the second auto-save keeps the first as backup";
    saves->ScanSlots();
    ASSERT_TRUE(saves->SlotExists("autosave"));
    ASSERT_TRUE(saves->SlotExists("backup_autosave"));
    EXPECT_EQ("autosave", scriptrt::StringToUTF8(saves->GetSlots()[0]->name)) << "newest first";

    // Load the auto-save: the clock and the nations come back as saved.
    const std::vector<uint8_t> saved = [&]
    {
        std::ifstream file(autosave, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }();
    PlayDays(20);
    Game::SaveResult loaded{};
    {
        LogCapture quiet;
        loaded = saves->LoadSlot(saves->FindSlot("autosave"));
    }
    EXPECT_TRUE(loaded.ok) << loaded.message;
    EXPECT_EQ(6, clock->GetMonthCount());
    EXPECT_NE(nullptr, session->GetPlayerNation());

    // A slot whose file is cut short is refused by name as damaged, and nothing changes.
    std::vector<uint8_t> cut(saved.begin(), saved.begin() + static_cast<std::ptrdiff_t>(saved.size() / 3));
    std::ofstream(folder.GetPath() + "/broken.sav", std::ios::binary)
        .write(reinterpret_cast<const char*>(cut.data()), static_cast<std::streamsize>(cut.size()));
    saves->ScanSlots();
    ASSERT_TRUE(saves->SlotExists("broken"));
    const uint64_t hash = HashOf(*session);
    Game::SaveResult refused{};
    {
        LogCapture quiet;
        refused = saves->LoadSlot(saves->FindSlot("broken"));
    }
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ("the save \"broken\" is refused: it is damaged: its checksum does not match its bytes", refused.message);
    EXPECT_EQ(hash, HashOf(*session));
}

// The backup holds the last good auto-save: a broken auto-save file is not copied over it.
TEST_F(SaveGameSessionTest, ABrokenAutoSaveIsNotCopiedOverTheBackup)
{
    TemporaryFolder folder;
    ASSERT_TRUE(folder.Create("backup"));
    GameSession* session = PlayNewGame(2);
    Game::SaveGameManager* saves = Game::SaveGameManager::New(folder.GetPath(), "autosave");
    session->SetSaveGames(saves);
    const std::string autosave = folder.GetPath() + "/autosave.sav";
    const std::string backup = folder.GetPath() + "/backup_autosave.sav";
    ASSERT_TRUE(saves->AutoSave().ok);
    ASSERT_TRUE(saves->AutoSave().ok);
    const std::vector<uint8_t> good = SessionTestReadFile(backup);
    ASSERT_FALSE(good.empty());

    std::vector<uint8_t> broken = SessionTestReadFile(autosave);
    broken.resize(broken.size() / 2);
    std::ofstream(autosave, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(broken.data()), static_cast<std::streamsize>(broken.size()));
    LogCapture log;
    EXPECT_TRUE(saves->AutoSave().ok);
    EXPECT_EQ(good, SessionTestReadFile(backup));
    EXPECT_TRUE(
        log.Contains("SaveGameManager: the auto-save \"autosave\" cannot be read; the backup is kept as it is"));
    EXPECT_EQ("", SessionTestLoad(*session, SessionTestReadFile(autosave))) << "the new auto-save is whole";
}

// Saved nations the set-up does not make come from the nation prefab; without it the load is refused
// before anything changes instead of leaving them out and reporting success.
TEST_F(SaveGameSessionTest, ALoadThatCannotMakeItsNationsIsRefusedAndNothingChanges)
{
    TemporaryFolder folder;
    ASSERT_TRUE(folder.Create("noprefab"));
    GameSession* session = PlayNewGame(4);
    Game::SaveGameManager* saves = Game::SaveGameManager::New(folder.GetPath(), "autosave");
    session->SetSaveGames(saves);
    ASSERT_TRUE(saves->SaveToSlot(saves->GetOrCreateSlot("game")).ok);
    PlayDays(2);
    const uint64_t hash = HashOf(*session);
    Game::Nation* prefab = session->nationPrefab;
    session->nationPrefab = nullptr;
    Game::SaveResult refused{};
    {
        LogCapture quiet;
        refused = saves->LoadSlot(saves->FindSlot("game"));
    }
    session->nationPrefab = prefab;
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ("the save \"game\" is refused: the game has no nation prefab to make its nations", refused.message);
    EXPECT_EQ(hash, HashOf(*session));
}

// A save naming a scenario the game does not offer is refused before the session is set up again:
// otherwise its nations would be laid over the current scenario's world.
TEST_F(SaveGameSessionTest, ASaveOfAScenarioNotInTheGameIsRefusedAndNothingChanges)
{
    TemporaryFolder folder;
    ASSERT_TRUE(folder.Create("elsewhere"));
    GameSession* session = PlayNewGame(5);
    Game::SaveGameManager* saves = Game::SaveGameManager::New(folder.GetPath(), "autosave");
    session->SetSaveGames(saves);
    const Game::SaveResult saved = saves->SaveToSlot(saves->GetOrCreateSlot("elsewhere"));
    ASSERT_TRUE(saved.ok) << saved.message;
    const std::string path = folder.GetPath() + "/elsewhere.sav";
    std::vector<uint8_t> bytes = [&]
    {
        std::ifstream file(path, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }();
    const std::string scenario = scriptrt::StringToUTF8(session->GetCurrentScenario()->GetKey());
    ASSERT_FALSE(scenario.empty());
    ASSERT_LT(scenario.size(), 128u);
    ASSERT_EQ(scenario,
              std::string(bytes.begin() + 2, bytes.begin() + 2 + static_cast<std::ptrdiff_t>(scenario.size())));
    bytes[2] = '#'; // the header's scenario id, after the missions flag and the text's length
    ASSERT_TRUE(Game::SaveGameFile::Seal(bytes));
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    saves->ScanSlots();
    ASSERT_TRUE(saves->SlotExists("elsewhere"));
    PlayDays(3);
    const uint64_t hash = HashOf(*session);
    Game::SaveResult refused{};
    {
        LogCapture quiet;
        refused = saves->LoadSlot(saves->FindSlot("elsewhere"));
    }
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ("the save \"elsewhere\" is refused: its scenario \"#" + scenario.substr(1) + "\" is not in this game",
              refused.message);
    EXPECT_EQ(hash, HashOf(*session));
}

// A save asked for while a load runs (here by an object the load makes) does nothing: the slot's file
// keeps its bytes, and saving works again once the load is over.
TEST_F(SaveGameSessionTest, ASaveRequestedDuringALoadDoesNothing)
{
    m_WithSavingProbe = true;
    SessionTestSavingProbe::s_Requests.clear();
    GameSession* session = PlayNewGame(6);
    Game::SaveGameManager* saves = session->GetSaveGames();
    ASSERT_EQ(GetSaveFolder(), saves->GetSaveFolder()) << "the session made its manager in the test's folder";
    ASSERT_TRUE(saves->SaveToSlot(saves->GetOrCreateSlot("game")).ok);
    PlayDays(40);
    ASSERT_TRUE(saves->SaveToSlot(saves->GetOrCreateSlot("other")).ok);
    const std::string other = GetSaveFolder() + "/other.sav";
    const std::vector<uint8_t> otherBytes = SessionTestReadFile(other);

    SessionTestSavingProbe::s_Slot = "other";
    Game::SaveResult loaded{};
    {
        LogCapture quiet;
        loaded = saves->LoadSlot(saves->FindSlot("game"));
    }
    SessionTestSavingProbe::s_Slot.clear();
    EXPECT_TRUE(loaded.ok) << loaded.message;
    ASSERT_EQ(1u, SessionTestSavingProbe::s_Requests.size());
    const SessionTestSavingProbe::Request& request = SessionTestSavingProbe::s_Requests[0];
    EXPECT_TRUE(request.duringLoad);
    EXPECT_FALSE(request.result.ok);
    EXPECT_EQ("a load is running", request.result.message);
    EXPECT_EQ(otherBytes, SessionTestReadFile(other)) << "the save during the load wrote nothing";

    EXPECT_FALSE(saves->IsLoading());
    EXPECT_TRUE(saves->SaveToSlot(saves->FindSlot("other")).ok);
    EXPECT_NE(otherBytes, SessionTestReadFile(other));
    SessionTestSavingProbe::s_Requests.clear();
}

// A new game hands its player to the map, which paints itself again half a second of real time after
// the game scene's preparation (the frames of the test loop are a tenth of a second each).
TEST_F(SaveGameSessionTest, ANewGameHandsThePlayerToTheMapAndRepaintsItHalfASecondLater)
{
    GameSession* session = PlayNewGame(0);
    Game::MapModeController* map = session->GetWorldIndex()->GetMapModeController();
    ASSERT_NE(nullptr, session->GetPlayerNation());
    EXPECT_EQ(session->GetPlayerNation(), map->GetPlayerNation());
    for (int frame = 0; frame < 6; ++frame)
        Frame();
    {
        LogCapture quiet;
        session->PrepareForScene(1, nullptr, nullptr);
    }
    EXPECT_EQ(session->GetPlayerNation(), map->GetPlayerNation()) << "the new game's player";
    map->mode = Game::MapModeController::Weight;
    Game::ProvinceView* view = map->GetViews()[0];
    const VantoEngine::Color unpainted{0.1f, 0.2f, 0.3f, 1.0f};
    view->baseColour = unpainted;
    for (int frame = 0; frame < 4; ++frame)
        Frame();
    EXPECT_EQ(unpainted, view->GetBaseColor()) << "not before half a second";
    Frame();
    Frame();
    EXPECT_NE(unpainted, view->GetBaseColor());
}

// A save through the scene flow waits two rendered frames; two in a row write twice, and each caller
// hears its outcome.
std::vector<std::string> s_SessionTestSavesDone;

void SessionTestSaveDone(Game::SaveSlot* slot, const Game::SaveResult& result)
{
    s_SessionTestSavesDone.push_back((slot != nullptr ? gametestsupport::Utf8(slot->name) : std::string("no slot")) +
                                     (result.ok ? " saved" : " refused: " + result.message));
}

TEST_F(SaveGameSessionTest, TheSceneFlowSavesAfterTwoRenderedFrames)
{
    GameSession* session = PlayNewGame(3);
    Game::SceneFlow* flow = Game::SceneFlow::GetInstance();
    Game::SaveGameManager* saves = session->GetSaveGames();
    Game::SaveSlot* slot = saves->GetOrCreateSlot("quick");
    const std::string path = saves->MakePath("quick");
    s_SessionTestSavesDone.clear();
    flow->SaveWithScreenshot(slot, &SessionTestSaveDone);
    flow->SaveWithScreenshot(slot, &SessionTestSaveDone);
    Frame();
    EXPECT_TRUE(s_SessionTestSavesDone.empty()) << "one frame is not enough";
    EXPECT_FALSE(std::filesystem::exists(path)) << "the slot has no file before its first save";
    Frame();
    EXPECT_EQ((std::vector<std::string>{"quick saved", "quick saved"}), s_SessionTestSavesDone);
    EXPECT_EQ(SessionTestSave(*session).size(), std::filesystem::file_size(path));

    // A refusal reaches the caller too.
    flow->SaveWithScreenshot(nullptr, &SessionTestSaveDone);
    Frame();
    Frame();
    ASSERT_EQ(3u, s_SessionTestSavesDone.size());
    EXPECT_EQ("no slot refused: no slot", s_SessionTestSavesDone[2]);

    // The session destroyed between the two frames: nothing saved, the caller told.
    flow->SaveWithScreenshot(slot, &SessionTestSaveDone);
    Frame();
    VantoEngine::Object::DestroyImmediate(session->get_gameObject());
    LogCapture log;
    Frame();
    ASSERT_EQ(4u, s_SessionTestSavesDone.size());
    EXPECT_EQ("quick refused: no game session", s_SessionTestSavesDone[3]);
    EXPECT_TRUE(std::ranges::any_of(log.Messages(), [](const LogCapture::Message& message)
                                    { return message.text.starts_with("SceneFlow: no game session"); }));
    s_SessionTestSavesDone.clear();
}

// The scenario's start actions reach the player's nation when a new game starts to play, and not
// again when a saved game does (its modules hold what the actions wrote).
TEST_F(SaveGameSessionTest, StartActionsAreStartedOnTheNewGamesPlayerOnly)
{
    GameSession* session = PlayNewGame(0);
    Game::NationActionDefinition* action = Game::NationActionDefinition::New();
    action->kind = 7;
    action->operation = Game::kModifierAdd;
    action->amount = 3.0f;
    action->key = StringNew("Value");
    session->GetCurrentScenario()->startActions->Add(action);
    Game::Nation* player = session->GetPlayerNation();
    ASSERT_NE(nullptr, player);
    Game::IntValueModule* value = Game::IntValueModule::Of(player->GetModuleOfKind(7));
    ASSERT_NE(nullptr, value);
    const int32_t before = value->GetValue();
    LogCapture quiet;
    session->StartPlay(false);
    EXPECT_EQ(before + 3, value->GetValue());
    session->StartPlay(true);
    EXPECT_EQ(before + 3, value->GetValue()) << "a loaded game";
}

// The relations mode blends red to green by the session's relations toward the player's nation.
TEST_F(SaveGameSessionTest, TheRelationsModeReadsTheSessionsRelations)
{
    GameSession* session = PlayNewGame(2);
    Game::MapModeController* map = session->GetWorldIndex()->GetMapModeController();
    Game::Nation* player = session->GetPlayerNation();
    map->SetMode(Game::MapModeController::Relations);
    int checked = 0;
    for (Game::ProvinceView* view : map->GetViews())
    {
        Game::Nation* owner = view->GetProvince() != nullptr ? view->GetProvince()->GetOwner() : nullptr;
        if (owner == nullptr || owner == player)
            continue;
        const float relation = session->GetRelations()->GetRelation(player, owner);
        const VantoEngine::Color expected =
            VantoEngine::Color::Lerp(Game::MapModeController::kRed, Game::MapModeController::kGreen, relation * 0.01f);
        EXPECT_NEAR(expected.r, view->GetBaseColor().r, 1e-5f);
        EXPECT_NEAR(expected.g, view->GetBaseColor().g, 1e-5f);
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

// What each province view shows in the political mode: its fill, its stripe and the owner its marker
// shows.
std::vector<std::string> SessionTestPoliticalPicture(Game::MapModeController& map)
{
    std::vector<std::string> picture;
    for (Game::ProvinceView* view : map.GetViews())
    {
        const VantoEngine::Color fill = view->GetBaseColor();
        const VantoEngine::Color stripe = view->GetRequestedSecondaryColor();
        const Game::ProvinceMarker* marker = view->GetMarker();
        const Game::Nation* shown = marker != nullptr ? marker->GetShownOwner() : nullptr;
        std::ostringstream line;
        line << gametestsupport::Utf8(view->GetKey()) << ' ' << fill.r << ',' << fill.g << ',' << fill.b << ','
             << fill.a << " / " << stripe.r << ',' << stripe.g << ',' << stripe.b << ',' << stripe.a << " / "
             << (shown != nullptr ? shown->GetIndex() : -1);
        picture.push_back(line.str());
    }
    return picture;
}

// The daily repaint skips the views whose inputs are as its last paint left them: after a load gives the
// provinces handed over since the save back to their saved owners, the next day shows what a full repaint
// of the loaded game shows.
TEST_F(SaveGameSessionTest, AfterALoadTheDailyRepaintShowsWhatAFullRepaintShows)
{
    GameSession* session = PlayNewGame(5);
    Game::MapModeController* map = session->GetWorldIndex()->GetMapModeController();
    Game::WorldRegistry* registry = session->GetWorldRegistry();
    map->SetMode(Game::MapModeController::Political);
    const std::vector<uint8_t> saved = SessionTestSave(*session);
    const std::vector<std::string> beforeHandOvers = SessionTestPoliticalPicture(*map);
    Game::Nation* n0 = registry->GetNationByIndex(0);
    Game::Nation* n2 = registry->GetNationByIndex(2);
    Game::Nation* n3 = registry->GetNationByIndex(3);
    ASSERT_NE(nullptr, n0);
    ASSERT_NE(nullptr, n2);
    ASSERT_NE(nullptr, n3);
    {
        LogCapture quiet;
        n0->TakeProvince(n3, n0->GetCapitalView()->GetProvince(), true, false, false, true);
        n2->GiveAllProvincesTo(n3);
    }
    PlayDays(1);
    ASSERT_NE(beforeHandOvers, SessionTestPoliticalPicture(*map)) << "the hand-overs show";
    {
        LogCapture quiet;
        ASSERT_EQ("", SessionTestLoad(*session, saved));
    }
    PlayDays(1);
    const std::vector<std::string> daily = SessionTestPoliticalPicture(*map);
    map->SetMode(Game::MapModeController::Weight);
    map->SetMode(Game::MapModeController::Political);
    EXPECT_EQ(SessionTestPoliticalPicture(*map), daily);
}

// The game scene's camera wakes with the map, before the scene's session is current: the session's start
// gives it the input mode it plays by, so a window's double click is a double tap on the map.
TEST_F(SaveGameSessionTest, AMapCameraThatWokeBeforeTheSessionTakesItsTouchInputAtTheStart)
{
    auto* camera =
        Instance<Game::MapCameraController>(MakeBehaviour(Game::MapCameraController::StaticClass(), "Camera"));
    ASSERT_FALSE(camera->IsTouchMode()) << "no session told it at wake";
    GameSession* session = PlayNewGame(0);
    ASSERT_TRUE(session->UsesTouchInput());
    EXPECT_EQ(camera, session->GetMapCamera());
    EXPECT_TRUE(camera->IsTouchMode());
}

// The map camera wakes into the session and selects the player's capital at the start of play; the
// view it selects names the reference of the relations mode, the labels' focused nation, and is shown
// as selected again after every repaint. The mode reaches the event markers.
TEST_F(SaveGameSessionTest, TheMapCamerasSelectionIsTheReferenceOfTheRelationsMode)
{
    m_WithEvents = true;
    GameSession* session = PlayNewGame(2);
    Game::MapModeController* map = session->GetWorldIndex()->GetMapModeController();
    Game::Nation* player = session->GetPlayerNation();
    auto* camera =
        Instance<Game::MapCameraController>(MakeBehaviour(Game::MapCameraController::StaticClass(), "Camera"));
    EXPECT_EQ(camera, session->GetMapCamera());
    // The start of play glides to the player's capital and selects it half a second later.
    Game::ProvinceView* capital = player->GetCapitalView();
    ASSERT_NE(nullptr, capital);
    {
        LogCapture quiet;
        session->StartPlay(false);
    }
    EXPECT_TRUE(camera->IsGliding());
    EXPECT_EQ(capital->GetAnchorPosition().x, camera->GetDestination().x);
    EXPECT_EQ(nullptr, camera->GetSelectedView()) << "not at once";
    for (int i = 0; i < 6; ++i)
        Frame();
    EXPECT_EQ(capital, camera->GetSelectedView());
    EXPECT_EQ(player, camera->GetFocusedNation());
    Game::Nation* other = nullptr;
    for (Game::Nation* nation : session->GetWorldRegistry()->GetNations())
    {
        if (nation != player && nation->GetCapitalView() != nullptr)
            other = nation;
    }
    ASSERT_NE(nullptr, other);
    Game::ProvinceView* selected = other->GetCapitalView();
    camera->SelectProvinceView(selected);
    Game::EventMarkerManager* markers = session->GetEventManager()->GetMarkerManager();
    ASSERT_NE(nullptr, markers);
    markers->GetModes()->Add(Game::MapModeController::Relations);

    selected->Deselect();
    map->SetMode(Game::MapModeController::Relations);
    EXPECT_TRUE(markers->IsVisible());
    EXPECT_TRUE(selected->IsSelected()) << "shown as selected again";
    int checked = 0;
    for (Game::ProvinceView* view : map->GetViews())
    {
        Game::Nation* owner = view->GetProvince() != nullptr ? view->GetProvince()->GetOwner() : nullptr;
        if (owner == other)
            EXPECT_EQ(Game::MapModeController::kBlue, view->GetBaseColor());
        else if (owner == player)
        {
            const VantoEngine::Color expected =
                VantoEngine::Color::Lerp(Game::MapModeController::kRed, Game::MapModeController::kGreen,
                                         session->GetRelations()->GetRelation(other, player) * 0.01f);
            EXPECT_NEAR(expected.g, view->GetBaseColor().g, 1e-5f);
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
    map->UpdateLabels(true);
    EXPECT_EQ(other, selected->GetMarker()->GetFocusedNation());
    map->SetMode(Game::MapModeController::Political);
    EXPECT_FALSE(markers->IsVisible());
}

// Modes 7 and 9 paint the stored war's terms from the player's side: the giving nation's provinces
// that may be handed over are open (green, blue once in the term's list, striped when the receiver
// claims them); the capital, provinces a term of the other kind holds, provinces the giver's item
// orders protect and every other nation's are red.
TEST_F(SaveGameSessionTest, TheWarTermModesPaintWhatTheGivingSideMayHandOver)
{
    GameSession* session = PlayNewGame(2);
    Game::MapModeController* map = session->GetWorldIndex()->GetMapModeController();
    Game::Nation* player = session->GetPlayerNation();
    Game::Nation* enemy = nullptr;
    for (Game::Nation* nation : session->GetWorldRegistry()->GetNations())
    {
        if (nation != player && nation->GetBloc() == nullptr)
            enemy = nation;
    }
    ASSERT_NE(nullptr, enemy);
    std::vector<Game::Province*> own;
    for (Game::Province* province : player->GetProvinces())
    {
        if (!province->IsCapital())
            own.push_back(province);
    }
    ASSERT_GE(own.size(), 3u);
    const auto viewOf = [](const Game::Province* province) { return province->GetView(); };
    const auto key = [](const Game::Province* province) { return province->GetInfo()->key; };

    Game::War* war = Game::War::New();
    war->SetAttacker(enemy);
    war->SetDefender(player);
    war->Begin();
    map->SetWar(war);
    Game::WarSideRecord* side = war->GetSideRecordFor(player);
    ASSERT_EQ(war->GetDefenderSideRecord(), side);
    EXPECT_EQ(war->GetAttackerSideRecord(), war->GetSideRecordFor(enemy));
    const VantoEngine::Color before = viewOf(own[0])->GetBaseColor();
    map->SetMode(Game::MapModeController::CessionTerms);
    EXPECT_EQ(before, viewOf(own[0])->GetBaseColor()) << "no peace state: nothing painted";

    side->SetState(2); // the player gives
    map->Refresh();
    EXPECT_EQ(Game::MapModeController::kRed, viewOf(own[0])->GetBaseColor()) << "a cession needs the claim";
    for (size_t i = 0; i < 3; ++i)
        enemy->GetDefinition()->claimKeys->Add(Game::ProvinceKeyEntry::New(key(own[i])));
    side->GetTermList(2, false)->push_back(own[1]);
    // A protecting order of the player's: registry kind 31, its first kind-22 action on own[2].
    Game::NationItemModule* items = Game::NationItemModule::Of(player->GetItemModule());
    ASSERT_NE(nullptr, items);
    Game::ItemOrder* order = Game::ItemOrder::New();
    order->entry = Game::ItemRegistryEntry::New();
    order->entry->kind = Game::MapModeController::kProtectingEntryKind;
    order->actions = scriptrt::List<Game::NationActionDefinition*>::New();
    for (const auto& [kind, target] : {std::pair{21, own[0]}, std::pair{22, own[2]}, std::pair{22, own[1]}})
    {
        Game::NationActionDefinition* action = Game::NationActionDefinition::New();
        action->kind = kind;
        action->targetText = key(target);
        order->actions->Add(action);
    }
    items->orders.push_back(order);
    EXPECT_TRUE(Game::MapModeController::IsProtectedForPlayer(own[2]));
    EXPECT_FALSE(Game::MapModeController::IsProtectedForPlayer(own[1])) << "only the first kind-22 action";
    EXPECT_FALSE(Game::MapModeController::IsProtectedForPlayer(own[0])) << "not an action of kind 22";
    EXPECT_TRUE(Game::MapModeController::IsProtected(nullptr, own[0]));

    map->Refresh();
    EXPECT_EQ(Game::MapModeController::kGreen, viewOf(own[0])->GetBaseColor()) << "claimed, not yet taken";
    EXPECT_TRUE(viewOf(own[0])->secondaryShown);
    EXPECT_EQ(Game::MapModeController::kBlue, viewOf(own[1])->GetBaseColor()) << "in the cession list";
    EXPECT_EQ(Game::MapModeController::kRed, viewOf(own[2])->GetBaseColor()) << "protected";
    EXPECT_FALSE(viewOf(own[2])->secondaryShown);
    EXPECT_EQ(Game::MapModeController::kRed, player->GetCapitalView()->GetBaseColor());
    EXPECT_EQ(Game::MapModeController::kRed, enemy->GetCapitalView()->GetBaseColor());

    map->SetMode(Game::MapModeController::ReleaseTerms);
    EXPECT_EQ(Game::MapModeController::kRed, viewOf(own[1])->GetBaseColor()) << "held by the cession term";
    EXPECT_EQ(Game::MapModeController::kGreen, viewOf(own[0])->GetBaseColor());
    side->GetTermList(2, true)->push_back(own[0]);
    map->Refresh();
    EXPECT_EQ(Game::MapModeController::kBlue, viewOf(own[0])->GetBaseColor());

    side->SetState(1); // the enemy gives: none of the player's provinces is open
    map->Refresh();
    EXPECT_EQ(Game::MapModeController::kRed, viewOf(own[0])->GetBaseColor());
    EXPECT_FALSE(side->IsInReleaseList(own[0], 1));
    EXPECT_TRUE(side->IsInReleaseList(own[0], 2));
    EXPECT_EQ(nullptr, side->GetTermList(0, true));
}

// The influence mode paints the members of the player's bloc as its own.
TEST_F(SaveGameSessionTest, TheInfluenceModePaintsThePlayersBlocMembersBlue)
{
    GameSession* session = PlayNewGame(0);
    Game::MapModeController* map = session->GetWorldIndex()->GetMapModeController();
    Game::Nation* player = session->GetPlayerNation();
    ASSERT_NE(nullptr, player->GetBloc());
    ASSERT_TRUE(player->GetBloc()->IsLedBy(player));
    map->SetPlayerNation(player);
    map->SetMode(Game::MapModeController::Influence);
    int members = 0;
    for (Game::ProvinceView* view : map->GetViews())
    {
        const Game::Nation* owner = view->GetProvince()->GetOwner();
        const bool inBloc = owner != nullptr && owner->GetBloc() == player->GetBloc();
        members += inBloc && owner != player ? 1 : 0;
        EXPECT_EQ(inBloc, view->GetBaseColor() == Game::MapModeController::kBlue)
            << scriptrt::StringToUTF8(view->GetKey());
    }
    EXPECT_GT(members, 0);
}

// A province's new culture has its owner recompute the penalties of all its provinces, and no other
// nation's.
TEST_F(SaveGameSessionTest, ANewCultureRefreshesEveryProvinceOfTheOwner)
{
    GameSession* session = PlayNewGame(0);
    Game::Nation* player = session->GetPlayerNation();
    std::vector<Game::Province*> all;
    for (Game::Nation* nation : session->GetWorldRegistry()->GetNations())
        all.insert(all.end(), nation->GetProvinces().begin(), nation->GetProvinces().end());
    for (Game::Province* province : all)
        province->penaltyTotal = 5.0f;
    Game::Province* changed = player->GetProvinces().back();
    Game::NamedDefinition* culture = session->GetWorldIndex()->FindByName(changed->GetInfo()->cultureKey);
    ASSERT_NE(nullptr, culture);
    changed->SetCulture(culture);
    for (Game::Province* province : all)
        EXPECT_EQ(province->GetOwner() == player ? 0.0f : 5.0f, province->GetPenaltyTotal());
}

// The template alerts still showing travel with the save; those of the game running when it loads go.
TEST_F(SaveGameSessionTest, TheTemplateAlertsShowingComeBackWithTheLoadedGame)
{
    GameSession* session = PlayNewGame(4);
    Game::NotificationManager* notifications = session->GetNotifications();
    ASSERT_NE(nullptr, notifications);
    for (const char* id : {"war", "famine"})
        notifications->GetTemplates()->Add(Game::NotificationTemplate::New(id, 2, id, id));
    notifications->PostFromTemplate(StringNew("famine"));
    notifications->PostFromTemplate(StringNew("war"));
    const std::vector<uint8_t> saved = SessionTestSave(*session);
    ASSERT_TRUE(notifications->DismissTemplate(StringNew("famine")));
    notifications->PostFromTemplate(StringNew("famine"));
    notifications->PostFromTemplate(StringNew("war"));
    {
        LogCapture quiet;
        ASSERT_EQ("", SessionTestLoad(*session, saved));
    }
    std::string ids;
    for (const Game::TemplateNotification* active : notifications->GetActiveTemplates())
        ids += gametestsupport::Utf8(active->GetTemplateId()) + " ";
    EXPECT_EQ("famine war ", ids);
    EXPECT_EQ(saved, SessionTestSave(*session));
}

// An object the load instantiates asks for a load of another slot: refused, since it would set the
// session up again under the load still applying; the first load ends as a load of its slot alone.
TEST_F(SaveGameSessionTest, ALoadRequestedDuringALoadIsRefused)
{
    m_WithSavingProbe = true;
    SessionTestSavingProbe::s_Requests.clear();
    GameSession* session = PlayNewGame(6);
    Game::SaveGameManager* saves = session->GetSaveGames();
    ASSERT_TRUE(saves->SaveToSlot(saves->GetOrCreateSlot("game")).ok);
    const uint64_t savedHash = SavedStateHashOf(*session);
    PlayDays(40);
    ASSERT_TRUE(saves->SaveToSlot(saves->GetOrCreateSlot("other")).ok);

    SessionTestSavingProbe::s_Slot = "other";
    SessionTestSavingProbe::s_AsksForALoad = true;
    Game::SaveResult loaded{};
    {
        LogCapture quiet;
        loaded = saves->LoadSlot(saves->FindSlot("game"));
    }
    SessionTestSavingProbe::s_Slot.clear();
    SessionTestSavingProbe::s_AsksForALoad = false;
    EXPECT_TRUE(loaded.ok) << loaded.message;
    ASSERT_EQ(1u, SessionTestSavingProbe::s_Requests.size());
    EXPECT_TRUE(SessionTestSavingProbe::s_Requests[0].duringLoad);
    EXPECT_FALSE(SessionTestSavingProbe::s_Requests[0].result.ok);
    EXPECT_EQ("a load is running", SessionTestSavingProbe::s_Requests[0].result.message);
    EXPECT_FALSE(saves->IsLoading());
    EXPECT_EQ(savedHash, SavedStateHashOf(*session)) << "the game is the first slot's, whole";
    EXPECT_EQ("game", gametestsupport::Utf8(saves->GetCurrentSlot()->name));
    SessionTestSavingProbe::s_Requests.clear();
}

// The save folder named by the environment cannot be made (a file stands in its path): the game
// starts and plays on, and its saves are refused with the reason, naming the slot.
TEST_F(SaveGameSessionTest, ASaveFolderThatCannotBeMadeRefusesSavesAndTheGamePlaysOn)
{
    const std::string blocked = GetSaveFolder() + "/a-file/saves";
    {
        std::ofstream(GetSaveFolder() + "/a-file") << "in the way";
    }
    ScopedEnvironment folder(Game::SaveGameManager::kSaveFolderVariable, blocked.c_str());
    GameSession* session = nullptr;
    {
        LogCapture quiet;
        session = PlayNewGame(3);
    }
    Game::SaveGameManager* saves = session->GetSaveGames();
    ASSERT_NE(nullptr, saves);
    EXPECT_EQ(blocked, saves->GetSaveFolder());
    EXPECT_TRUE(saves->GetSlots().empty());
    Game::SaveResult saved{};
    {
        LogCapture quiet;
        saved = saves->SaveToSlot(saves->GetOrCreateSlot("game"));
    }
    EXPECT_FALSE(saved.ok);
    EXPECT_NE(std::string::npos, saved.message.find("\"game\"")) << saved.message;
    EXPECT_FALSE(std::filesystem::exists(blocked));
    const int32_t day = session->GetClock()->GetDay();
    PlayDays(2);
    EXPECT_EQ(day + 2, session->GetClock()->GetDay()) << "the game plays on";
    EXPECT_FALSE(saves->IsLoading());
}

// The scene flow's saved-game road: through the transition scene while a game runs, then the game
// scene, whose session start loads a copy of the slot and starts play. A refused slot goes back to the
// menu and changes nothing.
TEST_F(SaveGameSessionTest, TheSceneFlowLoadsASavedGameThroughTheTransitionScene)
{
    GameSession* session = PlayNewGame(12);
    Game::SceneFlow* flow = Game::SceneFlow::GetInstance();
    ASSERT_NE(nullptr, flow);
    Game::SaveGameManager* saves = session->GetSaveGames();
    ASSERT_TRUE(saves->SaveToSlot(saves->GetOrCreateSlot("game")).ok);
    const uint64_t savedHash = SavedStateHashOf(*session);
    const int32_t savedDay = session->GetClock()->GetDay();
    PlayDays(25);
    ASSERT_NE(savedHash, SavedStateHashOf(*session));
    saves->ScanSlots();

    VantoEngine::SceneManagement::Scene active = VantoEngine::SceneManagement::SceneManager::GetActiveScene();
    const auto loaded = [&](scriptrt::String* Game::SceneFlow::*scene)
    {
        // Each scene in turn is the active one, so that no scene load starts.
        flow->menuScene = StringNew("Menu");
        flow->gameScene = StringNew("Game");
        flow->transitionScene = StringNew("Transition");
        flow->*scene = active.get_name();
        flow->OnSceneLoaded(active, VantoEngine::SceneManagement::LoadSceneMode::Single);
        Frame();
    };
    {
        LogCapture quiet;
        flow->transitionScene = active.get_name();
        flow->LoadSavedGameViaTransition(saves->FindSlot("game"));
        EXPECT_TRUE(flow->IsLoadingFromSave());
        EXPECT_EQ("game", scriptrt::StringToUTF8(flow->GetPendingSave()->name));
        loaded(&Game::SceneFlow::transitionScene); // on to the game scene, with the slot
        EXPECT_TRUE(flow->IsLoadingFromSave());
        loaded(&Game::SceneFlow::gameScene);
    }
    EXPECT_EQ(GameSession::kStatePlaying, session->GetGameState());
    EXPECT_EQ(savedDay, session->GetClock()->GetDay());
    EXPECT_EQ(savedHash, SavedStateHashOf(*session));
    ASSERT_NE(nullptr, session->GetPlayerNation());
    EXPECT_TRUE(session->GetPlayerNation()->IsPlayer());

    // A slot whose file is cut short: refused by name, back to the menu, nothing changed.
    std::vector<uint8_t> cut = SessionTestReadFile(GetSaveFolder() + "/game.sav");
    cut.resize(cut.size() / 2);
    std::ofstream(GetSaveFolder() + "/broken.sav", std::ios::binary)
        .write(reinterpret_cast<const char*>(cut.data()), static_cast<std::streamsize>(cut.size()));
    saves->ScanSlots();
    ASSERT_TRUE(saves->SlotExists("broken"));
    PlayDays(3);
    const uint64_t hash = SavedStateHashOf(*session); // the session's mode changes: it is loading
    LogCapture log;
    flow->gameScene = active.get_name();
    flow->LoadSavedGame(saves->FindSlot("broken"));
    loaded(&Game::SceneFlow::gameScene);
    // From the scene flow's routine: the line carries the routine's trace after it.
    EXPECT_TRUE(std::ranges::any_of(log.Messages(),
                                    [](const LogCapture::Message& message)
                                    {
                                        return message.text.starts_with(
                                            "GameSession \"Session\": the save \"broken\" "
                                            "is refused: it is damaged: its checksum does not match its bytes");
                                    }));
    EXPECT_EQ(GameSession::kStateLoading, session->GetGameState()) << "play did not start; the menu is on its way";
    EXPECT_EQ(hash, SavedStateHashOf(*session));
    EXPECT_TRUE(flow->TakeLoadRefusal().starts_with("the save \"broken\" is refused")) << "the title tells why";
}

// The player (n1) leads the scenario's bloc with n0.
class BlocScoringSessionTest : public SaveGameSessionTest
{
protected:
    void SetUp() override
    {
        SaveGameSessionTest::SetUp();
        m_WithScoring = true;
    }
};

TEST_F(BlocScoringSessionTest, TheScenariosScoringJoinsTheClockAndStartPlayDrawsTheBlocTowardItsLeader)
{
    GameSession* session = PlayNewGame(0);
    Game::BlocScoring* scoring = session->GetBlocScoring();
    ASSERT_NE(nullptr, scoring);
    EXPECT_EQ(scoring, Game::BlocScoring::GetInstance());
    EXPECT_EQ(session->GetClock(), scoring->GetClock());
    EXPECT_FALSE(scoring->IsStarted());
    Game::Nation* player = session->GetPlayerNation();
    Game::Nation* member = session->GetWorldRegistry()->GetNationByIndex(0);
    ASSERT_NE(nullptr, member->GetBloc());
    EXPECT_EQ(0, Game::MapModeController::ComputeInfluence(player, member)) << "nothing scored yet";
    {
        LogCapture quiet;
        session->StartPlay(false);
    }
    EXPECT_TRUE(scoring->IsStarted());
    ASSERT_EQ(1u, scoring->GetLeaderships().size());
    EXPECT_EQ(Game::BlocLeadership::OfNation(player), scoring->GetLeaderships()[0]);
    const int32_t economy = Game::Nation::GetEconomicValue(member->GetStateSet()->GetEconomyModule());
    ASSERT_GT(economy, 0);
    // The member is drawn only to the player's leadership: its whole economy, by the factor 0.5.
    EXPECT_EQ(economy / 2, Game::MapModeController::ComputeInfluence(player, member));
    EXPECT_GT(scoring->GetTotalEconomy(), economy);
}

TEST_F(BlocScoringSessionTest, TheScoringRecomputesOnTheFirstDayOfEachMonthOnly)
{
    GameSession* session = PlayNewGame(0);
    {
        LogCapture quiet;
        session->StartPlay(false);
    }
    Game::GameClock* clock = session->GetClock();
    PlayDays(1);
    ASSERT_NE(1, clock->GetDayOfMonth());
    // A nation that joins the player's bloc mid-month is drawn to it from the next month on.
    Game::Nation* player = session->GetPlayerNation();
    Game::Nation* joining = session->GetWorldRegistry()->GetNationByIndex(2);
    ASSERT_EQ(nullptr, joining->GetBloc());
    player->GetBloc()->AddMember(joining, true);
    const Game::BlocLeadership* leadership = Game::BlocLeadership::OfNation(player);
    const Game::BlocLeadership* own = Game::BlocLeadership::OfNation(joining);
    const float before = own->GetAttractionToward(leadership);
    while (clock->GetDayOfMonth() != 1)
    {
        ASSERT_EQ(before, own->GetAttractionToward(leadership)) << "day " << clock->GetDayOfMonth();
        PlayDays(1);
    }
    EXPECT_FLOAT_EQ(before + 1.0f, own->GetAttractionToward(leadership)) << "the new month added the bloc's points";
}

TEST_F(BlocScoringSessionTest, ASecondSetUpDetachesTheOldScoringBeforeItMakesTheNew)
{
    GameSession* session = PlayNewGame(0);
    Game::BlocScoring* first = session->GetBlocScoring();
    ASSERT_NE(nullptr, first);
    first->Recompute();
    ASSERT_FALSE(first->GetLeaderships().empty());
    {
        LogCapture quiet;
        session->SetUp();
    }
    Frame();
    Game::BlocScoring* second = session->GetBlocScoring();
    ASSERT_NE(nullptr, second);
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->GetLeaderships().empty()) << "the old scoring forgot its leaderships";
    EXPECT_EQ(second, Game::BlocScoring::GetInstance());
    EXPECT_EQ(session->GetClock(), second->GetClock());
}

TEST_F(BlocScoringSessionTest, APlayerLedBlocThatGainsAMemberOrCompletesAProjectChecksTheAchievements)
{
    NovaBehaviour& native = Make(Game::AchievementManager::StaticClass(), false, "Achievements");
    native.GetGameObject().Activate();
    auto* achievements = Instance<Game::AchievementManager>(native);
    GameSession* session = PlayNewGame(0);
    {
        LogCapture quiet;
        session->StartPlay(false);
    }
    EXPECT_TRUE(achievements->GetReported().empty()) << "the scenario's blocs are built silently";
    Game::Nation* player = session->GetPlayerNation();
    Game::Bloc* bloc = player->GetBloc();
    ASSERT_NE(nullptr, bloc);
    Game::Nation* joining = session->GetWorldRegistry()->GetNationByIndex(2);
    ASSERT_EQ(nullptr, joining->GetBloc());
    {
        LogCapture quiet;
        bloc->AddMember(joining, true);
    }
    EXPECT_TRUE(achievements->GetReported().empty()) << "a silent join checks nothing";
    bloc->RemoveMember(joining, false);
    {
        LogCapture quiet;
        bloc->AddMember(joining, false);
    }
    EXPECT_EQ(achievements->GetAll().size(), achievements->GetReported().size());

    // A project completed: every achievement checked again (a fresh one is earned).
    achievements->conquest->unlocked = false;
    const size_t before = achievements->GetReported().size();
    Game::BlocProject* project = Game::BlocProject::New();
    project->bloc = bloc;
    project->itemKey = StringNew("none");
    project->Complete(false);
    ASSERT_EQ(before + 1, achievements->GetReported().size());
    EXPECT_EQ(achievements->conquest, achievements->GetReported().back());
}

TEST_F(SaveGameSessionTest, AnItemResultFocusesTheMapOnTheTargetsCapitalOrTheProjectsProvince)
{
    GameSession* session = PlayNewGame(0);
    Game::ItemRegistryEntry::FocusCapital(session->GetPlayerNation()); // no camera: nothing
    auto* camera =
        Instance<Game::MapCameraController>(MakeBehaviour(Game::MapCameraController::StaticClass(), "Camera"));
    ASSERT_EQ(camera, session->GetMapCamera());
    Game::Nation* target = session->GetWorldRegistry()->GetNationByIndex(2);
    ASSERT_NE(nullptr, target->GetCapitalView());
    Game::Province* province = session->GetWorldRegistry()->GetNationByIndex(3)->GetProvinces().front();
    ASSERT_NE(target->GetCapitalView(), province->GetView());

    Game::ItemRegistryEntry* entry = Game::ItemRegistryEntry::New();
    Game::ItemOrder* order = Game::ItemOrder::New(entry, session->GetPlayerNation(), target, province);
    Game::ItemRegistryEntry::FocusResult(order);
    EXPECT_TRUE(camera->IsGliding());
    EXPECT_EQ(target->GetCapitalView()->GetAnchorPosition().x, camera->GetDestination().x);
    EXPECT_EQ(target->GetCapitalView()->GetAnchorPosition().z, camera->GetDestination().z);

    entry->kind = Game::ItemRegistryEntry::kBlocProjectKind;
    Game::ItemRegistryEntry::FocusResult(order);
    EXPECT_EQ(province->GetView()->GetAnchorPosition().x, camera->GetDestination().x);
    EXPECT_EQ(province->GetView()->GetAnchorPosition().z, camera->GetDestination().z);

    // A request opened now records the province the camera has selected.
    camera->SelectProvinceView(province->GetView());
    auto* items = Instance<Game::ItemRegistry>(MakeBehaviour(Game::ItemRegistry::StaticClass(), "Items"));
    Game::ItemRegistryEntry* secondary = Game::ItemRegistryEntry::New();
    secondary->kind = 14;
    items->secondaryEntries->Add(secondary);
    Game::ItemRequest* request = items->OpenForNationById(session->GetPlayerNation(), target, 14);
    ASSERT_NE(nullptr, request);
    EXPECT_EQ(province, request->GetProvince());

    // A gone target or no order leaves the camera where it was going.
    const VantoEngine::Vector3 before = camera->GetDestination();
    order->entry = nullptr;
    Game::ItemRegistryEntry::FocusResult(order);
    Game::ItemRegistryEntry::FocusResult(nullptr);
    Game::ItemRegistryEntry::FocusCapital(nullptr);
    Game::ItemRegistryEntry::FocusProvince(nullptr);
    EXPECT_EQ(before.x, camera->GetDestination().x);
}

// A secondary action of the player's nation that succeeds earns its achievement once; one of another
// nation earns nothing; with no counter action among the effects the counter
// achievement stays.
TEST_F(SaveGameSessionTest, ASecondaryActionOfThePlayerThatSucceedsIsItsAchievement)
{
    GameSession* session = PlayNewGame(0);
    {
        LogCapture quiet;
        session->StartPlay(false);
    }
    auto* achievements =
        Instance<Game::AchievementManager>(MakeBehaviour(Game::AchievementManager::StaticClass(), "Achievements"));
    ASSERT_EQ(achievements, Game::AchievementManager::GetInstance());
    MakeBehaviour(Game::ItemRegistry::StaticClass(), "Items");
    Game::Nation* player = session->GetPlayerNation();
    Game::Nation* other = session->GetWorldRegistry()->GetNationByIndex(2);
    Game::SecondaryRegistryEntry* entry = Game::SecondaryRegistryEntry::New();
    entry->kind = 14;
    const auto resolve = [entry](Game::Nation* source, Game::Nation* target, int32_t risk)
    {
        entry->riskPercent = risk;
        Game::ItemOrder* order = Game::ItemOrder::New(entry, source, target, nullptr);
        entry->OnOperationStarted(order, false);
        LogCapture quiet;
        return entry->Resolve(order, false, false);
    };
    EXPECT_TRUE(resolve(other, player, 0));
    EXPECT_TRUE(achievements->GetReported().empty());
    EXPECT_TRUE(resolve(player, other, 0));
    EXPECT_TRUE(resolve(player, other, 0));
    ASSERT_EQ(1u, achievements->GetReported().size());
    EXPECT_EQ(achievements->secondaryAction, achievements->GetReported()[0]);
    EXPECT_FALSE(achievements->counterSucceeded->unlocked);
}

TEST_F(SaveGameSessionTest, EveryProposalThatIsPaidForRepaintsTheMap)
{
    GameSession* session = PlayNewGame(0);
    Game::MapModeController* map = session->GetWorldIndex()->GetMapModeController();
    ASSERT_FALSE(map->GetViews().empty());
    Game::ProvinceView* view = map->GetViews().front();
    Game::Nation* player = session->GetPlayerNation();
    Game::Nation* other = session->GetWorldRegistry()->GetNationByIndex(2);
    Game::BlocManager* blocs = session->GetBlocManager();
    for (const Game::ProposalKind kind : {Game::ProposalKind::Unrelated, Game::ProposalKind::InviteToBloc})
    {
        view->SetBaseColor(0.125f, 0.25f, 0.375f);
        {
            LogCapture quiet;
            blocs->ExecuteProposal(player, other, kind, true);
        }
        EXPECT_NE(0.125f, view->GetBaseColor().r) << static_cast<int32_t>(kind);
    }
    // A proposal the proposer cannot pay for stops before the repaint.
    blocs->proposalPrimaryCost = std::numeric_limits<int32_t>::max();
    view->SetBaseColor(0.125f, 0.25f, 0.375f);
    blocs->ExecuteProposal(session->GetWorldRegistry()->GetNationByIndex(3), other, Game::ProposalKind::FormBloc, true);
    EXPECT_EQ(0.125f, view->GetBaseColor().r);
}

class GoalSessionTest : public SaveGameSessionTest
{
protected:
    // A goal condition on the treasury (module kind 6): greater than the threshold.
    static Game::NationCondition* TreasuryAbove(int32_t threshold)
    {
        Game::NationCondition* condition = Game::NationCondition::New();
        condition->kind = 4;
        condition->comparison = 2;
        condition->intThreshold = threshold;
        return condition;
    }

    static Game::ScenarioGoal* Goal(const char* key, Game::NationCondition* complete)
    {
        Game::ScenarioGoal* goal = Game::ScenarioGoal::New();
        goal->key = StringNew(key);
        goal->titleKey = StringNew(key);
        if (complete != nullptr)
            goal->completeConditions->Add(complete);
        return goal;
    }

    // A new game whose player pursues the goal set, started.
    void Start(Game::ScenarioGoals* set)
    {
        session = PlayNewGame(0);
        player = session->GetPlayerNation();
        set->key = StringNew("main");
        player->GetDefinition()->goalSets->Add(set);
        player->GetDefinition()->goalSetKey = StringNew("main");
        LogCapture quiet;
        session->StartPlay(false);
        goals = session->GetGoals()->GetActiveGoals();
    }

    Game::ScenarioGoals* NewSet()
    {
        goalsPrefab = Instance<Game::ScenarioGoals>(MakePrefab(Game::ScenarioGoals::StaticClass(), "Goal Set"));
        return goalsPrefab;
    }

    void SetTreasury(int32_t value) { Game::IntValueModule::Of(player->GetStateSet()->GetTreasury())->SetValue(value); }

    // The goal manager joins the scenario before the game is made.
    void SetUp() override
    {
        SaveGameSessionTest::SetUp();
        m_WithGoals = true;
    }

    GameSession* session = nullptr;
    Game::Nation* player = nullptr;
    Game::ScenarioGoals* goals = nullptr;
    Game::ScenarioGoals* goalsPrefab = nullptr;
};

// A loaded game whose save holds no goal state (it had no set) makes the player's set again with every
// goal available: it goes on where a new game would, without the start values, and is not won on its
// first day.
TEST_F(GoalSessionTest, ALoadedGameRestoresTheSetWithEveryGoalAvailableAndGrantsNoStartValues)
{
    Game::ScenarioGoals* set = NewSet();
    set->goals->Add(Goal("first", TreasuryAbove(1000000)));
    set->goals->Add(Goal("second", TreasuryAbove(5000000)));
    set->goals->Add(Goal("first", TreasuryAbove(5000000)));
    set->grantStartSlot1 = true;
    set->startSlot1Value = 777;
    session = PlayNewGame(0);
    player = session->GetPlayerNation();
    set->key = StringNew("main");
    player->GetDefinition()->goalSets->Add(set);
    player->GetDefinition()->goalSetKey = StringNew("main");
    SetTreasury(5);
    {
        LogCapture quiet;
        session->StartPlay(true);
    }
    goals = session->GetGoals()->GetActiveGoals();
    ASSERT_NE(nullptr, goals);
    EXPECT_EQ(3u, goals->GetAvailable().size());
    EXPECT_EQ((*goals->goals)[0], goals->FindGoal(StringNew("first"))) << "the first of a key, without a warning";
    EXPECT_EQ(5, Game::IntValueModule::Of(player->GetStateSet()->GetTreasury())->GetValue());
    EXPECT_GT(goals->GetDeadlineDay(), session->GetClock()->GetDay());

    PlayDays(1);
    EXPECT_EQ(0, goals->GetResult());
    EXPECT_FALSE(player->IsGameOver());
    ASSERT_EQ(1u, goals->GetCurrent().size());
    EXPECT_EQ(goals->FindGoal(StringNew("first")), goals->GetCurrent()[0]);
}

TEST_F(GoalSessionTest, GoalsOpenOneAtATimeAndTheSetIsWonWhenEveryGoalIsCompleted)
{
    Game::ScenarioGoals* set = NewSet();
    set->goals->Add(Goal("first", TreasuryAbove(1000000)));
    set->goals->Add(Goal("second", TreasuryAbove(5000000)));
    set->goals->Add(Goal("first", TreasuryAbove(5000000))); // a repeated key: kept, not found by key
    Start(set);
    ASSERT_NE(nullptr, goals);
    ASSERT_NE(set, goals) << "the manager's own copy";
    EXPECT_EQ(3u, goals->GetAvailable().size());
    const Game::ScenarioGoal* first = goals->FindGoal(StringNew("first"));
    const Game::ScenarioGoal* second = goals->FindGoal(StringNew("second"));
    ASSERT_NE(nullptr, first);
    EXPECT_EQ((*goals->goals)[0], first);

    PlayDays(1);
    ASSERT_EQ(1u, goals->GetCurrent().size());
    EXPECT_EQ(first, goals->GetCurrent()[0]);
    EXPECT_TRUE(first->active);

    SetTreasury(2000000);
    PlayDays(1);
    EXPECT_TRUE(goals->IsGoalCompleted(StringNew("first")));
    EXPECT_FALSE(first->active);
    ASSERT_EQ(1u, goals->GetCurrent().size());
    EXPECT_EQ(second, goals->GetCurrent()[0]) << "the next goal opens in the pass that completed one";
    EXPECT_EQ(0, goals->GetResult());
    EXPECT_FALSE(player->IsGameOver());

    // The third goal is already met when it would open: it is marked completed, not opened.
    SetTreasury(9000000);
    PlayDays(1);
    EXPECT_TRUE(second->completed);
    EXPECT_TRUE((*goals->goals)[2]->completed);
    EXPECT_TRUE(goals->GetCurrent().empty());
    PlayDays(1);
    EXPECT_EQ(1, goals->GetResult()) << "won once every goal is completed";
    EXPECT_TRUE(player->IsGameOver());
}

// A won set of a campaign scenario is reported once, by its key, to the analytics service's local
// ring; the same win outside a campaign, or a lost campaign, reports nothing.
struct ScenarioWonCase
{
    const char* what;
    bool campaign;
    int32_t treasury;
    size_t reports;
};

class ScenarioWonSessionTest : public GoalSessionTest, public ::testing::WithParamInterface<ScenarioWonCase>
{
};

TEST_P(ScenarioWonSessionTest, AWonCampaignReportsItsGoalSetToTheAnalyticsService)
{
    const ScenarioWonCase& test = GetParam();
    gametestsupport::AnalyticsCapture analytics;
    Game::ScenarioGoals* set = NewSet();
    set->goals->Add(Goal("only", TreasuryAbove(1000000)));
    Start(set);
    ASSERT_NE(nullptr, goals);
    session->GetCurrentScenario()->campaign = test.campaign;
    SetTreasury(test.treasury);
    PlayDays(3);
    EXPECT_EQ(test.reports, analytics.CountNamed(Game::GameAnalytics::kScenarioWonEvent)) << test.what;
    for (const VantoEngine::Analytics::UserCustomEvent* event : analytics.Accepted())
    {
        if (event->GetName() != Game::GameAnalytics::kScenarioWonEvent)
            continue;
        const VantoEngine::Analytics::UserCustomEvent::Parameter* parameter =
            event->Find(Game::GameAnalytics::kNationScenarioKey);
        ASSERT_NE(nullptr, parameter);
        EXPECT_STREQ("main", parameter->text.c_str());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ScenarioWonSessionTest,
                         ::testing::Values(ScenarioWonCase{"a won campaign", true, 2000000, 1},
                                           ScenarioWonCase{"a won scenario outside a campaign", false, 2000000, 0},
                                           ScenarioWonCase{"a campaign not yet won", true, 5, 0}));

TEST_F(GoalSessionTest, TheSetsDeadlineIsTheScenariosEndDayAndPassingItLosesTheGame)
{
    Game::ScenarioGoals* set = NewSet();
    set->goals->Add(Goal("never", TreasuryAbove(2000000000)));
    Start(set);
    ASSERT_NE(nullptr, goals);
    const Game::GameClock* clock = session->GetClock();
    goals->endYear = clock->GetYear();
    goals->endMonth = clock->GetMonth();
    goals->endDayOfMonth = clock->GetDayOfMonth();
    goals->Initialise(true);
    session->GetWorldRegistry()->ComputeEndDay();
    EXPECT_EQ(static_cast<float>(goals->GetDeadlineDay()), session->GetWorldRegistry()->GetEndDay());
    PlayDays(1);
    EXPECT_EQ(-1, goals->GetResult());
    EXPECT_TRUE(player->IsGameOver());
}

TEST_F(GoalSessionTest, AGoalsOwnDeadlineLosesTheGameWhenItPassesAndMalformedDeadlinesAreTold)
{
    struct Case
    {
        const char* text;
        bool deadline;
    };
    Game::ScenarioGoals* set = NewSet();
    for (const Case& c : {Case{"date-1-1-1900", true}, Case{"date-1-1", false}, Case{"when-1-1-1900", false},
                          Case{"date-x-1-1900", false}})
    {
        Game::ScenarioGoal* goal = Goal(c.text, TreasuryAbove(2000000000));
        Game::NationCondition* deadline = Game::NationCondition::New();
        deadline->kind = Game::ScenarioGoal::kDeadlineConditionKind;
        deadline->key = StringNew(Game::ScenarioGoal::kDeadlineConditionName);
        deadline->textValue = StringNew(c.text);
        goal->completeConditions->Add(deadline);
        set->goals->Add(goal);
    }
    Start(set);
    ASSERT_NE(nullptr, goals);
    LogCapture log;
    goals->Initialise(true); // the deadlines once more, heard here
    for (int32_t i = 0; i < goals->goals->Count(); ++i)
        EXPECT_EQ(i == 0, (*goals->goals)[i]->hasDeadline) << gametestsupport::Utf8((*goals->goals)[i]->key);
    bool told = false;
    for (const LogCapture::Message& message : log.Messages())
        told = told || message.text.find("\"date-x-1-1900\" is not a date") != std::string::npos;
    EXPECT_TRUE(told);
    PlayDays(1); // the first goal opens
    EXPECT_EQ(0, goals->GetResult());
    PlayDays(1);
    EXPECT_EQ(-1, goals->GetResult()) << "its deadline lies in the past";
}
// Completing a goal takes it out of the open list, so the one that moves into its place is looked at a
// day later, even when both were met on the same day.
TEST_F(GoalSessionTest, TwoOpenGoalsMetOnOneDayCompleteADayApart)
{
    Game::ScenarioGoals* set = NewSet();
    set->openLimit = 2;
    set->goals->Add(Goal("first", TreasuryAbove(1000000)));
    set->goals->Add(Goal("second", TreasuryAbove(1000000)));
    set->goals->Add(Goal("never", TreasuryAbove(2000000000)));
    Start(set);
    ASSERT_NE(nullptr, goals);
    PlayDays(2); // one goal opens per day
    ASSERT_EQ(2u, goals->GetCurrent().size());
    const Game::ScenarioGoal* first = goals->FindGoal(StringNew("first"));
    const Game::ScenarioGoal* second = goals->FindGoal(StringNew("second"));

    SetTreasury(2000000);
    PlayDays(1);
    EXPECT_TRUE(first->completed);
    EXPECT_FALSE(second->completed);
    PlayDays(1);
    EXPECT_TRUE(second->completed);
    EXPECT_EQ(0, goals->GetResult());
}

// The set's default deadline, 3000-01-01, lies centuries ahead; it is also the date of the set's ending.
TEST_F(GoalSessionTest, TheDefaultDeadlineLiesCenturiesAheadAndIsTheEndingsDate)
{
    Game::ScenarioGoals* set = NewSet();
    set->goals->Add(Goal("never", TreasuryAbove(2000000000)));
    Start(set);
    ASSERT_NE(nullptr, goals);
    EXPECT_GT(goals->GetDeadlineDay(), session->GetClock()->GetDay() + 500 * 365);
    EXPECT_EQ(3000, goals->ending->endYear);
    EXPECT_EQ(1, goals->ending->endMonth);
    EXPECT_EQ(1, goals->ending->endDayOfMonth);
    PlayDays(40);
    EXPECT_EQ(0, goals->GetResult());
    EXPECT_FALSE(player->IsGameOver());
}

// A randomised set draws twenty numbers 0..99 on its first check and hands the same list to every goal;
// later checks, and a loaded game, draw nothing more.
TEST_F(GoalSessionTest, ARandomisedSetDrawsTwentyNumbersOnceForEveryGoal)
{
    Game::ScenarioGoals* set = NewSet();
    set->randomiseGoals = true;
    set->goals->Add(Goal("first", TreasuryAbove(2000000000)));
    set->goals->Add(Goal("second", TreasuryAbove(2000000000)));
    Start(set);
    ASSERT_NE(nullptr, goals);
    PlayDays(1);
    const Game::ScenarioGoal* first = goals->FindGoal(StringNew("first"));
    const Game::ScenarioGoal* second = goals->FindGoal(StringNew("second"));
    ASSERT_EQ(static_cast<size_t>(Game::ScenarioGoals::kRandomNumberCount), first->randomNumbers.size());
    std::vector<std::string> drawn;
    for (size_t i = 0; i < first->randomNumbers.size(); ++i)
    {
        drawn.push_back(gametestsupport::Utf8(first->randomNumbers[i]));
        EXPECT_EQ(drawn.back(), gametestsupport::Utf8(second->randomNumbers[i]));
        const int number = std::stoi(drawn.back());
        EXPECT_TRUE(number >= 0 && number <= 99) << number;
    }
    PlayDays(3);
    for (size_t i = 0; i < drawn.size(); ++i)
        EXPECT_EQ(drawn[i], gametestsupport::Utf8(first->randomNumbers[i]));

    // A loaded game keeps the numbers and draws none again.
    const std::vector<uint8_t> saved = SessionTestSave(*session);
    // The load starts the loaded game's play.
    SessionTestExpectReloadSavesTheSameBytes(*session, saved);
    goals = session->GetGoals()->GetActiveGoals();
    ASSERT_NE(nullptr, goals);
    EXPECT_TRUE(goals->IsRandomised());
    PlayDays(1);
    const Game::ScenarioGoal* loaded = goals->FindGoal(StringNew("second"));
    ASSERT_EQ(drawn.size(), loaded->randomNumbers.size());
    for (size_t i = 0; i < drawn.size(); ++i)
        EXPECT_EQ(drawn[i], gametestsupport::Utf8(loaded->randomNumbers[i]));
}

// A malformed goal deadline is reported when the scenario's nation data is checked, before any game.
TEST_F(GoalSessionTest, AMalformedDeadlineIsReportedAsTheNationDataIsChecked)
{
    Game::ScenarioGoals* set = NewSet();
    for (const char* text : {"date-x-1-1900", "date-1-1-1900", "date-1-1"})
    {
        Game::ScenarioGoal* goal = Goal(text, TreasuryAbove(1));
        Game::NationCondition* deadline = Game::NationCondition::New();
        deadline->kind = Game::ScenarioGoal::kDeadlineConditionKind;
        deadline->key = StringNew(Game::ScenarioGoal::kDeadlineConditionName);
        deadline->textValue = StringNew(text);
        goal->completeConditions->Add(deadline);
        set->goals->Add(goal);
    }
    session = PlayNewGame(0);
    Game::NationDefinition* definition = session->GetPlayerNation()->GetDefinition();
    definition->goalSets->Add(set);
    LogCapture log;
    definition->Validate();
    int32_t told = 0;
    for (const LogCapture::Message& message : log.Messages())
        if (message.text.find("is not a date") != std::string::npos)
        {
            ++told;
            EXPECT_NE(std::string::npos, message.text.find("goal \"date-x-1-1900\"")) << message.text;
        }
    EXPECT_EQ(1, told);
}

// The goal set travels in record 8: a game saved with goals open (one measured from the day it opened)
// loads back to the same bytes, and, its play started by the load, it opens and completes the same
// goals on the same days as the game that carried on, and is won on the same day.
TEST_F(GoalSessionTest, ALoadedGameCompletesTheSameGoalsOnTheSameDaysAsTheGameThatCarriedOn)
{
    Game::ScenarioGoals* set = NewSet();
    set->openLimit = 2;
    Game::NationCondition* doubled = TreasuryAbove(0);
    doubled->relative = true;
    doubled->factor = 2.0f;
    set->goals->Add(Goal("rich", TreasuryAbove(1000000)));
    set->goals->Add(Goal("doubled", doubled));
    set->goals->Add(Goal("richer", TreasuryAbove(3000000)));
    Start(set);
    ASSERT_NE(nullptr, goals);
    SetTreasury(600000);
    PlayDays(3);
    ASSERT_EQ(2u, goals->GetCurrent().size());

    // The treasury the test sets on each day, and the goals' states after it.
    const std::vector<int32_t> treasury = {700000, 1100000, 1150000, 1200000, 1300000, 2500000, 3500000, 3500000};
    const auto playOn = [this, &treasury]()
    {
        std::vector<std::string> days;
        for (int32_t value : treasury)
        {
            SetTreasury(value);
            PlayDays(1);
            std::string day;
            for (int32_t i = 0; i < goals->goals->Count(); ++i)
            {
                const Game::ScenarioGoal* goal = (*goals->goals)[i];
                day += std::string(goal->completed ? "C" : goal->active ? "O" : "-");
            }
            days.push_back(day + std::to_string(goals->GetResult()));
        }
        return days;
    };
    const std::vector<uint8_t> saved = SessionTestSave(*session);
    const std::vector<std::string> carriedOn = playOn();
    EXPECT_EQ("CCC1", carriedOn.back());

    // The load starts the loaded game's play.
    SessionTestExpectReloadSavesTheSameBytes(*session, saved);
    player = session->GetPlayerNation();
    goals = session->GetGoals()->GetActiveGoals();
    ASSERT_NE(nullptr, goals);
    ASSERT_EQ(2u, goals->GetCurrent().size());
    EXPECT_TRUE(goals->HasOpenedGoal());
    EXPECT_EQ(saved, SessionTestSave(*session)) << "the restored set saves as it was loaded";
    EXPECT_EQ(carriedOn, playOn());
}

// The script module's goal condition answers from the player's set: a completed goal is reached.
TEST_F(GoalSessionTest, TheScriptGoalConditionAnswersFromTheSet)
{
    Game::ScenarioGoals* set = NewSet();
    set->goals->Add(Goal("first", TreasuryAbove(1000000)));
    set->goals->Add(Goal("never", TreasuryAbove(2000000000)));
    Start(set);
    PlayDays(1);
    EXPECT_FALSE(Game::NationScriptModule::IsGoalReached(StringNew("first"), true));
    EXPECT_TRUE(Game::NationScriptModule::IsGoalReached(StringNew("first"), false));
    SetTreasury(2000000);
    PlayDays(1);
    EXPECT_TRUE(Game::NationScriptModule::IsGoalReached(StringNew("first"), true));
    EXPECT_FALSE(Game::NationScriptModule::IsGoalReached(StringNew("first"), false));
    EXPECT_FALSE(Game::NationScriptModule::IsGoalReached(StringNew("unknown"), true));
}
// The start of a loaded game plays the game's music, unless the player fights: then the war's that its
// loaded fronts started stays.
TEST_F(SaveGameSessionTest, ALoadedGameAtWarKeepsTheWarsPlaylistAndOneAtPeacePlaysTheGames)
{
    m_WithRebellions = true; // the scenario's war manager comes with them
    GameSession* session = PlayNewGame(1);
    Game::WarManager* wars = session->GetWarManager();
    ASSERT_NE(nullptr, wars);
    wars->alwaysAllowWar = true;
    soundtestsupport::SoundRig sounds;
    session->SetFloatSettings(sounds.Wake());
    const std::vector<uint8_t> atPeace = SessionTestSave(*session);
    Game::War* war =
        wars->StartWar(session->GetPlayerNation(), session->GetWorldRegistry()->GetNationByIndex(3), false, true);
    ASSERT_NE(nullptr, war);
    war->CreateLink(1)->Start();
    PlayDays(2);
    const std::vector<uint8_t> atWar = SessionTestSave(*session);
    session->SetGameState(GameSession::kStatePlaying); // the game menu's load
    for (const bool fighting : {true, false})
    {
        session->GetFloatSettings()->PlayFirstPlaylist();
        {
            LogCapture quiet;
            ASSERT_EQ("", SessionTestLoad(*session, fighting ? atWar : atPeace));
        }
        EXPECT_EQ(fighting ? soundtestsupport::kWarPlaylist : soundtestsupport::kGamePlaylist, sounds.CurrentPlaylist())
            << fighting;
    }
    session->SetFloatSettings(nullptr);
    soundtestsupport::ForgetVolumes();
}

// The set chosen before play is the one a load plays on with, even where the definition names another (a
// start from the title takes it from the scenario): its goals go on and the game saves as it was loaded.
TEST_F(GoalSessionTest, ALoadedGamePlaysOnWithTheSetItWasSavedWithNotTheOneTheDefinitionNames)
{
    Game::ScenarioGoals* set = NewSet();
    set->goals->Add(Goal("first", TreasuryAbove(1000000)));
    set->goals->Add(Goal("never", TreasuryAbove(2000000000)));
    session = PlayNewGame(0);
    player = session->GetPlayerNation();
    set->key = StringNew("main");
    Game::ScenarioGoals* second =
        Instance<Game::ScenarioGoals>(MakePrefab(Game::ScenarioGoals::StaticClass(), "Second Set"));
    second->key = StringNew("second");
    second->goals->Add(Goal("other", TreasuryAbove(1000000)));
    second->goals->Add(Goal("never", TreasuryAbove(2000000000)));
    player->GetDefinition()->goalSets->Add(set);
    player->GetDefinition()->goalSets->Add(second);
    player->GetDefinition()->goalSetKey = StringNew("second");
    {
        LogCapture quiet;
        session->StartPlay(false);
    }
    SetTreasury(2000000);
    PlayDays(2);
    goals = session->GetGoals()->GetActiveGoals();
    ASSERT_NE(nullptr, goals);
    ASSERT_EQ("second", gametestsupport::Utf8(goals->key));
    ASSERT_TRUE(goals->FindGoal(StringNew("other"))->completed);
    const std::vector<uint8_t> saved = SessionTestSave(*session);
    session->SetGameState(GameSession::kStatePlaying);
    // A fresh start from the title: the definition names the set its data gives.
    player->GetDefinition()->goalSetKey = StringNew("main");
    LogCapture log;
    ASSERT_EQ("", SessionTestLoad(*session, saved));
    for (const LogCapture::Message& message : log.Messages())
        EXPECT_EQ(std::string::npos, message.text.find("goal manager")) << message.text;
    goals = session->GetGoals()->GetActiveGoals();
    ASSERT_NE(nullptr, goals);
    EXPECT_EQ("second", gametestsupport::Utf8(goals->key));
    EXPECT_TRUE(goals->FindGoal(StringNew("other"))->completed);
    EXPECT_EQ(saved, SessionTestSave(*session));
}
} // namespace gamesessiontests

namespace gamesessiontests
{
// A thousand loads of one save, a frame after each and no day between (the paused clock behind the
// title): the managers each load replaces are gone, and the clock's groups keep no slot of them, which
// would hold all they held for as long as the clock lives.
TEST_F(SaveGameSessionTest, AThousandLoadsOfOneSaveKeepNoObjectsAndNoTimeGroupSlots)
{
    GameSession* session = PlayNewGame(7);
    const std::vector<uint8_t> bytes = SessionTestSave(*session);
    LogCapture quiet;
    const auto load = [&]
    {
        ASSERT_EQ("", SessionTestLoad(*session, bytes));
        Frame();
    };
    const auto slots = [&]
    {
        size_t count = 0;
        for (const Game::TimeGroup* group : session->GetClock()->GetGroups())
            count += group->GetMembers().size();
        return count;
    };
    for (int32_t i = 0; i < 20; ++i)
        load();
    const size_t objects = VantoEngine::Object::FindObjectsOfType<VantoEngine::GameObject>()->Length();
    const size_t slotsBefore = slots();
    for (int32_t i = 0; i < 1000; ++i)
        load();
    EXPECT_EQ(objects, VantoEngine::Object::FindObjectsOfType<VantoEngine::GameObject>()->Length());
    EXPECT_EQ(slotsBefore, slots());
}
} // namespace gamesessiontests
