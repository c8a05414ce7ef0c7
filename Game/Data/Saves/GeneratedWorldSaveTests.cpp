// Saved games of generated worlds of the sample's scenario: saved after two months, a game loads back
// to the same bytes (its blocs led as set up, its registry ranked as it was), and a game whose computer
// nations are at war plays on from the load day by day as the game that carried on did.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "Game/Data/DescribedGameTestSupport.h"
#include "Game/Data/Saves/SaveGameManager.h"
#include "Game/Data/SceneFlow.h"
#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Blocs/BlocManager.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Diplomacy/Wars/WarOperation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Session/GameSessionTestSupport.h"
#include "Game/Model/World/WorldIndex.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Rules/Computer/NationController.h"
#include "Game/Rules/Map/MapModeController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/UI/Map/ProvinceMarker.h"
#include "ScriptingAPI/Math/Random.h"
#include "Testing/ScopedEnvironment.h"
#include "Testing/TemporaryFolder.h"

namespace generatedworldsavetests
{
class GeneratedWorldSaveTest : public describedgametestsupport::DescribedGameTest
{
protected:
    void PlayFrames(int32_t days)
    {
        for (int32_t day = 0; day < days; ++day)
        {
            Frame();
            PlayDays(1);
        }
    }

    // Up to six wars between pairs of computer-led nations, each with its front begun, as the war
    // planner starts them.
    void StartComputerWars()
    {
        Game::WarManager* wars = m_Session->GetWarManager();
        const Game::GameList<Game::Nation*> nations = m_Session->GetWorldRegistry()->GetNations();
        size_t started = 0;
        for (size_t i = 0; i + 1 < nations.size() && started < 6; i += 2)
        {
            Game::Nation* attacker = nations[i];
            Game::Nation* defender = nations[i + 1];
            if (!ComputerLed(attacker) || !ComputerLed(defender) || wars->FindWar(attacker, defender) != nullptr)
                continue;
            if (Game::War* war = wars->StartWar(attacker, defender, true, false))
            {
                war->CreateLink(1)->Start();
                ++started;
            }
        }
        ASSERT_GT(started, 0u);
    }

    static bool ComputerLed(const Game::Nation* nation)
    {
        const Game::Nation* side = Game::War::GetBlocLeaderOrSelf(const_cast<Game::Nation*>(nation));
        return side != nullptr && !side->IsPlayer() && side->GetController() != nullptr;
    }

    // Each nation's claim lookup answers as its claim list reads, for every province; the number of
    // claims counted on the way.
    int32_t ExpectClaimLookupsMatchTheLists(int32_t day)
    {
        int32_t claims = 0;
        const Game::WorldIndex* index = m_Session->GetWorldIndex();
        for (const Game::Nation* nation : m_Session->GetWorldRegistry()->GetNations())
        {
            const Game::NationDefinition* definition = nation->GetDefinition();
            Game::NationDefinition::KeyList* list = definition->claimKeys;
            for (const auto& [key, info] : index->GetProvinceDefinitions())
            {
                bool listed = false;
                for (int32_t i = 0; list != nullptr && i < list->Count() && !listed; ++i)
                    listed = (*list)[i] != nullptr && scriptrt::StringEquals((*list)[i]->key, key);
                claims += listed ? 1 : 0;
                EXPECT_EQ(listed, definition->Contains(key)) << "day " << day << ": " << scriptrt::StringToUTF8(key);
            }
        }
        return claims;
    }

    // The day's political repaint left every view, its stripe and its marker as a repaint from scratch
    // leaves them.
    void ExpectTheRepaintMatchesAFreshOne(int32_t day)
    {
        struct Painted
        {
            VantoEngine::Color fill, stripe;
            const Game::Nation* owner;
            bool capital;
        };
        const auto painted = [](const Game::ProvinceView* view)
        {
            const Game::ProvinceMarker* marker = view->GetMarker();
            return Painted{view->GetBaseColor(), view->GetRequestedSecondaryColor(),
                           marker != nullptr ? marker->GetShownOwner() : nullptr,
                           marker != nullptr && marker->IsCapitalShown()};
        };
        Game::MapModeController* map = m_Session->GetWorldIndex()->GetMapModeController();
        std::vector<Painted> daily;
        for (const Game::ProvinceView* view : map->GetViews())
            daily.push_back(painted(view));
        for (Game::ProvinceView* view : map->GetViews())
            view->ForgetPaint();
        map->Refresh();
        for (size_t i = 0; i < daily.size(); ++i)
        {
            const Painted fresh = painted(map->GetViews()[i]);
            EXPECT_TRUE(daily[i].fill == fresh.fill && daily[i].stripe == fresh.stripe &&
                        daily[i].owner == fresh.owner && daily[i].capital == fresh.capital)
                << "day " << day << ": view " << i;
        }
    }

    // The hashes of `days` days played on from here; with `launched`, also the number of operations the
    // fronts' sides launched meanwhile.
    std::vector<uint64_t> PlayOnHashes(int32_t days, int32_t* launched = nullptr)
    {
        std::map<const Game::FrontSide*, const Game::WarOperation*> running = RunningOperations();
        std::vector<uint64_t> hashes;
        for (int32_t day = 0; day < days; ++day)
        {
            PlayFrames(1);
            hashes.push_back(gamesessiontests::SessionTestSavedStateHash(*m_Session));
            const std::map<const Game::FrontSide*, const Game::WarOperation*> now = RunningOperations();
            for (const auto& [side, operation] : now)
                if (launched != nullptr && operation != nullptr && running[side] != operation)
                    ++*launched;
            running = now;
        }
        return hashes;
    }

    // The operation each side of a front runs now (null when none).
    std::map<const Game::FrontSide*, const Game::WarOperation*> RunningOperations() const
    {
        std::map<const Game::FrontSide*, const Game::WarOperation*> running;
        for (const Game::War* war : m_Session->GetWarManager()->GetWars())
            if (const Game::WarFront* front = war->GetLink())
                for (const Game::FrontSide* side : {front->GetFirstSide(), front->GetSecondSide()})
                    running[side] = side->GetActiveOperation();
        return running;
    }

    // Saved here, `days` days played on; loaded again (saving the same bytes), the draws as they were,
    // and the same days played: the same state, day by day. With `launched`, the operations the fronts'
    // sides launched after the load.
    void ExpectTheLoadPlaysOnAsTheGameThatCarriedOn(int32_t days, int32_t* launched = nullptr)
    {
        const std::vector<uint8_t> saved = gamesessiontests::SessionTestSave(*m_Session);
        const VantoEngine::Random::State draws = VantoEngine::Random::get_state();
        const std::vector<uint64_t> carriedOn = PlayOnHashes(days);
        gamesessiontests::SessionTestExpectReloadSavesTheSameBytes(*m_Session, saved);
        VantoEngine::Random::set_state(draws);
        const std::vector<uint64_t> loaded = PlayOnHashes(days, launched);
        for (size_t day = 0; day < carriedOn.size(); ++day)
            ASSERT_EQ(carriedOn[day], loaded[day]) << "day " << day + 1 << " after the load";
    }
};

TEST_F(GeneratedWorldSaveTest, TwoMonthsOfAGeneratedWorldSaveLoadAndSaveTheSameBytes)
{
    LogCapture quiet;
    ASSERT_EQ("", StartGame(describedgametestsupport::GeneratedDescription(20, 5, 7),
                            describedgametestsupport::SampleFolder(), 7));
    const Game::GameList<Game::Bloc*>& blocs = m_Session->GetBlocManager()->GetBlocs();
    ASSERT_FALSE(blocs.empty());
    for (const Game::Bloc* bloc : blocs)
    {
        ASSERT_NE(nullptr, bloc->GetLeader()) << "every generated bloc is led";
        EXPECT_TRUE(bloc->IsLedBy(bloc->GetMembers().front()));
    }
    PlayFrames(60);
    const std::vector<uint8_t> saved = gamesessiontests::SessionTestSave(*m_Session);
    std::vector<int32_t> ranks;
    for (const Game::Nation* nation : m_Session->GetWorldRegistry()->GetRankedNations())
        ranks.push_back(nation->GetIndex());
    gamesessiontests::SessionTestExpectReloadSavesTheSameBytes(*m_Session, saved);
    std::vector<int32_t> loadedRanks;
    for (const Game::Nation* nation : m_Session->GetWorldRegistry()->GetRankedNations())
        loadedRanks.push_back(nation->GetIndex());
    EXPECT_EQ(ranks, loadedRanks);
}

// Wars between computer nations, started as the war planner starts them, a month under way: the load
// goes on as the game that carried on, fronts and all, through the operations the sides choose next.
TEST_F(GeneratedWorldSaveTest, ALoadedGameWithComputerWarsPlaysOnAsTheGameThatCarriedOn)
{
    LogCapture quiet;
    ASSERT_EQ("", StartGame(describedgametestsupport::GeneratedDescription(40, 3, 11),
                            describedgametestsupport::SampleFolder(), 7));
    StartComputerWars();
    PlayFrames(30);
    ASSERT_FALSE(m_Session->GetWarManager()->GetWars().empty()) << "wars under way when the game is saved";
    int32_t launched = 0;
    ExpectTheLoadPlaysOnAsTheGameThatCarriedOn(40, &launched);
    EXPECT_GT(launched, 0) << "sides chose operations after the load";
}

// The same, loaded as the player loads a slot: the scene flow enters the game scene with it, the save
// manager applies the file and play starts again over the loaded game.
TEST_F(GeneratedWorldSaveTest, ASlotWithComputerWarsLoadedThroughTheSceneFlowPlaysOnAsTheGameThatCarriedOn)
{
    TemporaryFolder folder;
    ASSERT_TRUE(folder.Create("generatedworldsave"));
    ScopedEnvironment savesFolder(Game::SaveGameManager::kSaveFolderVariable);
    savesFolder.Set((folder.GetPath() + "/saves").c_str());
    LogCapture quiet;
    ASSERT_EQ("", StartGame(describedgametestsupport::GeneratedDescription(40, 3, 11),
                            describedgametestsupport::SampleFolder(), 7));
    StartComputerWars();
    PlayFrames(30);
    Game::SaveGameManager* saves = m_Session->GetSaveGames();
    ASSERT_TRUE(saves->SaveToSlot(saves->GetOrCreateSlot("wars")).ok);
    const int32_t savedDay = m_Session->GetClock()->GetDay();
    const uint64_t savedHash = gamesessiontests::SessionTestSavedStateHash(*m_Session);
    const VantoEngine::Random::State draws = VantoEngine::Random::get_state();
    const std::vector<uint64_t> carriedOn = PlayOnHashes(30);
    saves->ScanSlots();

    Game::SceneFlow* flow = Game::SceneFlow::GetInstance();
    ASSERT_NE(nullptr, flow);
    VantoEngine::SceneManagement::Scene active = VantoEngine::SceneManagement::SceneManager::GetActiveScene();
    flow->gameScene = active.get_name();
    flow->LoadSavedGame(saves->FindSlot("wars"));
    flow->OnSceneLoaded(active, VantoEngine::SceneManagement::LoadSceneMode::Single);
    // The flow waits a frame or two for the scene before it hands the slot to the session.
    for (int frame = 0; frame < 10 && m_Session->GetClock()->GetDay() != savedDay; ++frame)
        Frame();
    ASSERT_EQ(savedDay, m_Session->GetClock()->GetDay()) << "the slot was loaded";
    ASSERT_EQ(Game::GameSession::kStatePlaying, m_Session->GetGameState());
    EXPECT_EQ(savedHash, gamesessiontests::SessionTestSavedStateHash(*m_Session)) << "play starts on the saved state";
    VantoEngine::Random::set_state(draws);
    const std::vector<uint64_t> loaded = PlayOnHashes(30);
    for (size_t day = 0; day < carriedOn.size(); ++day)
        ASSERT_EQ(carriedOn[day], loaded[day]) << "day " << day + 1 << " after the load";
}

// A slot of a generated world names that world, not the sample it was generated into: its own game loads
// it back to the saved state and plays on alike, and the sample's game refuses it instead of laying it
// over the sample's world.
TEST_F(GeneratedWorldSaveTest, AGeneratedWorldsSlotNamesItsOwnWorldWhichAloneLoadsIt)
{
    TemporaryFolder folder;
    ASSERT_TRUE(folder.Create("generatedworldsave"));
    ScopedEnvironment savesFolder(Game::SaveGameManager::kSaveFolderVariable);
    savesFolder.Set((folder.GetPath() + "/saves").c_str());
    LogCapture quiet;
    ASSERT_EQ("", StartGame(describedgametestsupport::GeneratedDescription(20, 5, 7),
                            describedgametestsupport::SampleFolder(), 7));
    PlayFrames(45);
    Game::SaveGameManager* saves = m_Session->GetSaveGames();
    ASSERT_TRUE(saves->SaveToSlot(saves->GetOrCreateSlot("generated")).ok);
    saves->ScanSlots();
    const Game::SaveSlot* slot = saves->FindSlot("generated");
    ASSERT_NE(nullptr, slot);
    EXPECT_EQ("sample-world-20-5-7", scriptrt::StringToUTF8(slot->scenarioId)) << "the header read back from the file";

    const std::vector<uint8_t> saved = gamesessiontests::SessionTestSave(*m_Session);
    const uint64_t savedHash = gamesessiontests::SessionTestSavedStateHash(*m_Session);
    const VantoEngine::Random::State draws = VantoEngine::Random::get_state();
    const std::vector<uint64_t> carriedOn = PlayOnHashes(20);
    ASSERT_EQ("", gamesessiontests::SessionTestLoad(*m_Session, saved));
    EXPECT_EQ(savedHash, gamesessiontests::SessionTestSavedStateHash(*m_Session));
    VantoEngine::Random::set_state(draws);
    EXPECT_EQ(carriedOn, PlayOnHashes(20));

    StopGame();
    ASSERT_EQ("",
              StartGame(describedgametestsupport::SampleDescription(), describedgametestsupport::SampleFolder(), 7));
    const uint64_t sampleHash = gamesessiontests::SessionTestSavedStateHash(*m_Session);
    EXPECT_EQ("its scenario \"sample-world-20-5-7\" is not in this game",
              gamesessiontests::SessionTestLoad(*m_Session, saved));
    EXPECT_EQ(sampleHash, gamesessiontests::SessionTestSavedStateHash(*m_Session)) << "the sample's game is untouched";
}

// In this world a rebel nation's item planner reaches, on day 430, a unique item another nation
// completed long before: the step finds it taken and the next one, on day 440, drops it from the lists.
// Saved on day 300, the load must know who owns the item (the registry's owners are not in the file).
TEST_F(GeneratedWorldSaveTest, ALoadedGameKnowsTheOwnersOfTheUniqueItemsThePlannersReach)
{
    LogCapture quiet;
    ASSERT_EQ("", StartGame(describedgametestsupport::GeneratedDescription(50, 5, 7),
                            describedgametestsupport::SampleFolder(), 7));
    PlayFrames(300);
    ExpectTheLoadPlaysOnAsTheGameThatCarriedOn(150);
}

// Saved on day 436, between the step that found the item taken and the one that drops it.
TEST_F(GeneratedWorldSaveTest, ALoadedGameDropsTheCandidateTheLastPlannerStepFoundTaken)
{
    LogCapture quiet;
    ASSERT_EQ("", StartGame(describedgametestsupport::GeneratedDescription(50, 5, 7),
                            describedgametestsupport::SampleFolder(), 7));
    PlayFrames(436);
    ExpectTheLoadPlaysOnAsTheGameThatCarriedOn(30);
}

// A nation computes its provinces' capital links once, at its set-up, and keeps them through hand-overs;
// the fronts measure their distance by them. A load keeps the saved links, a stale one too, where the
// set-up it settles would have computed them again.
TEST_F(GeneratedWorldSaveTest, ALoadKeepsTheSavedCapitalLinksWhichTheSetUpWouldComputeAgain)
{
    LogCapture quiet;
    ASSERT_EQ("", StartGame(describedgametestsupport::GeneratedDescription(20, 5, 7),
                            describedgametestsupport::SampleFolder(), 7));
    PlayFrames(5);
    Game::ProvinceView* stale = nullptr;
    for (Game::Nation* nation : m_Session->GetWorldRegistry()->GetNations())
        for (Game::ProvinceView* view : nation->GetProvinceViews())
            if (stale == nullptr && view != nullptr && view != nation->GetCapitalView() && view->IsLinkedToCapital())
                stale = view;
    ASSERT_NE(nullptr, stale) << "a linked province that is not a capital";
    stale->SetLinkedToCapital(false);
    const std::vector<uint8_t> saved = gamesessiontests::SessionTestSave(*m_Session);
    PlayFrames(1);
    ASSERT_FALSE(stale->IsLinkedToCapital()) << "the game that carried on keeps it";
    gamesessiontests::SessionTestExpectReloadSavesTheSameBytes(*m_Session, saved);
    PlayFrames(1);
    const Game::MapModeController* map = m_Session->GetWorldIndex()->GetMapModeController();
    const auto found = std::find_if(map->GetViews().begin(), map->GetViews().end(),
                                    [stale](const Game::ProvinceView* v)
                                    { return scriptrt::StringEquals(v->GetKey(), stale->GetKey()); });
    ASSERT_NE(map->GetViews().end(), found);
    EXPECT_FALSE((*found)->IsLinkedToCapital()) << "the loaded game settled its set-ups with the saved link";
}

// The caches the daily rules keep (claim lookups, the political repaint's skip) through what a game does
// to their inputs: wars under way, a claim made and dropped, a province taken, a nation annexed whole, a
// nation released, and a load.
TEST_F(GeneratedWorldSaveTest, TheDailyCachesFollowWhatAGameDoesToTheirInputs)
{
    LogCapture quiet;
    ASSERT_EQ("", StartGame(describedgametestsupport::GeneratedDescription(40, 3, 11),
                            describedgametestsupport::SampleFolder(), 7));
    Game::MapModeController* map = m_Session->GetWorldIndex()->GetMapModeController();
    ASSERT_FALSE(map->GetViews().empty());
    map->SetMode(Game::MapModeController::Political);
    StartComputerWars();
    // Nations the wars leave alone: each loses its last province first, so its capital stays.
    const Game::GameList<Game::Nation*> nations = m_Session->GetWorldRegistry()->GetNations();
    Game::Nation* claimant = nations[20];
    Game::Nation* holder = nations[21];
    ASSERT_GE(holder->GetProvinces().size(), 2u);
    Game::Province* claimed = holder->GetProvinces().back();
    const std::vector<std::pair<int32_t, std::function<void()>>> changes = {
        {10, [&] { claimant->ClaimProvince(claimed); }},
        {20, [&] { claimant->GetDefinition()->DropClaim(claimed, holder); }},
        {30,
         [&] { nations[22]->TakeProvince(nations[23], nations[22]->GetProvinces().back(), true, false, false, true); }},
        {40, [&] { nations[24]->GiveAllProvincesTo(nations[25]); }},
        {50,
         [&]
         {
             Game::Province* released = nations[26]->GetProvinces().back();
             nations[26]->ClaimProvince(released);
             m_Session->GetWorldRegistry()->CreateNationFromProvince(released, nations[26], nations[27], nullptr, false,
                                                                     true, true, true);
         }},
    };
    std::vector<int32_t> claims{ExpectClaimLookupsMatchTheLists(0)};
    std::vector<uint8_t> saved;
    for (int32_t day = 1; day <= 120; ++day)
    {
        for (const auto& [on, change] : changes)
            if (on == day)
                change();
        PlayFrames(1);
        claims.push_back(ExpectClaimLookupsMatchTheLists(day));
        ExpectTheRepaintMatchesAFreshOne(day);
        if (day == 60)
            saved = gamesessiontests::SessionTestSave(*m_Session);
    }
    EXPECT_EQ(claims[0] + 1, claims[10]) << "the claim made";
    EXPECT_EQ(claims[0], claims[20]) << "the claim dropped";
    EXPECT_FALSE(Game::Nation::IsAlive(nations[24])) << "annexed whole";
    ASSERT_EQ("", gamesessiontests::SessionTestLoad(*m_Session, saved));
    for (int32_t day = 61; day <= 90; ++day)
    {
        PlayFrames(1);
        ExpectClaimLookupsMatchTheLists(day);
        ExpectTheRepaintMatchesAFreshOne(day);
    }
}
} // namespace generatedworldsavetests
