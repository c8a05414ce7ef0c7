// A loaded game ranks and measures its nations as the game that carried on: the registry's ranking, the
// world cycle's ranking and every distance between capitals, right after the load and on the days after,
// when on the day saved a capital changed hands, a province broke away as a nation of its own and a
// nation gave all it had.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Game/Data/DescribedGameTestSupport.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSessionTestSupport.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "ScriptingAPI/Math/Random.h"

namespace loadedworldmeasurestests
{
// What the rankings and the distances are, by nation index.
struct WorldMeasures
{
    std::vector<int32_t> registryRanking;
    // Stays empty when the session has no world cycle, so a cycle lost in loading shows up as a
    // difference.
    std::vector<int32_t> cycleRanking;
    std::map<int32_t, int32_t> ranks;
    // Keyed by ordered pair, each nation with itself included: 4 nations give 16 entries, and 1-2
    // and 2-1 are checked separately.
    std::map<std::pair<int32_t, int32_t>, float> distances;

    // Member by member and without tolerance: a distance that differs in its last bit already
    // makes two measures unequal.
    bool operator==(const WorldMeasures&) const = default;
};

// Text for the failure message only. Distances are printed with six decimals, so two texts can
// read alike although the measures differ.
std::string Describe(const WorldMeasures& measures)
{
    std::string text = "registry ranking";
    for (const int32_t index : measures.registryRanking)
        text += " " + std::to_string(index);
    text += "; cycle ranking";
    for (const int32_t index : measures.cycleRanking)
        text += " " + std::to_string(index);
    text += "; ranks";
    for (const auto& [index, rank] : measures.ranks)
        text += " " + std::to_string(index) + ":" + std::to_string(rank);
    text += "; distances";
    for (const auto& [pair, distance] : measures.distances)
        text += " " + std::to_string(pair.first) + "-" + std::to_string(pair.second) + ":" + std::to_string(distance);
    return text;
}

class LoadedWorldMeasuresTest : public describedgametestsupport::DescribedGameTest
{
protected:
    // Fetches the registry and the cycle from the session at each call, so it works before and
    // after a load. The two rankings keep living nations only, in ranked order; ranks and
    // distances cover whatever the registry lists.
    WorldMeasures Measure() const
    {
        WorldMeasures measures;
        const Game::WorldRegistry& registry = *m_Session->GetWorldRegistry();
        for (const Game::Nation* nation : registry.GetRankedNations())
            if (Game::Nation::IsAlive(nation))
                measures.registryRanking.push_back(nation->GetIndex());
        if (const Game::WorldCycleManager* cycle = m_Session->GetWorldCycle())
            for (const Game::Nation* nation : cycle->GetRankedNations())
                if (Game::Nation::IsAlive(nation))
                    measures.cycleRanking.push_back(nation->GetIndex());
        for (const Game::Nation* nation : registry.GetNations())
        {
            measures.ranks[nation->GetIndex()] = nation->GetRank();
            for (const Game::Nation* other : registry.GetNations())
                measures.distances[{nation->GetIndex(), other->GetIndex()}] = nation->GetDistanceTo(other);
        }
        return measures;
    }

    // The game that carries on and the loaded one both advance through here, so a day takes the
    // same steps in each.
    void PlayDay()
    {
        Frame();
        PlayDays(1);
    }
};

// How the world changes on the day saved.
struct WorldChange
{
    // Becomes the ending of the test's name, so it must be unique among the cases and hold only
    // characters gtest accepts there.
    const char* name;
    bool refreshWorld;
    bool breakAway;
    bool loseNation;
};

class LoadedWorldMeasuresTableTest : public LoadedWorldMeasuresTest, public ::testing::WithParamInterface<WorldChange>
{
};

// Measures one game day by day after a save, then loads that save into the same session and
// replays the days against the recorded measures.
TEST_P(LoadedWorldMeasuresTableTest, TheLoadedGameRanksAndMeasuresAsTheGameThatCarriedOn)
{
    const WorldChange change = GetParam();
    LogCapture quiet;
    ASSERT_EQ("",
              StartGame(describedgametestsupport::SampleDescription(), describedgametestsupport::SampleFolder(), 7));
    for (int32_t day = 0; day < 20; ++day)
        PlayDay();
    Game::WorldRegistry* registry = m_Session->GetWorldRegistry();
    // Held by value, so positions 0 to 3 still name the same nations after the break-away adds one
    // to the registry.
    const Game::GameList<Game::Nation*> nations = registry->GetNations();
    ASSERT_GE(nations.size(), 4u);
    // The first province that is not a capital, or null when the nation has none; the caller must
    // check.
    const auto outlying = [](Game::Nation* nation) -> Game::Province*
    {
        for (Game::Province* province : nation->GetProvinces())
            if (!province->IsCapital())
                return province;
        return nullptr;
    };
    // A province changes hands between the first two nations (its capital with it, so the giver's moves).
    Game::Province* handed = nations[0]->GetCapitalView()->GetProvince();
    ASSERT_NE(nullptr, handed);
    nations[0]->TakeProvince(nations[1], handed, change.refreshWorld, false, false, true);
    if (change.breakAway)
    {
        Game::Province* breaking = outlying(nations[2]);
        ASSERT_NE(nullptr, breaking);
        Game::Nation* brokenAway =
            registry->CreateNationFromProvince(breaking, nations[2], nations[2], nullptr, false, false, false, false);
        ASSERT_TRUE(Game::Nation::IsAlive(brokenAway));
        // A distance of zero would leave the later comparison with nothing to tell for this pair.
        ASSERT_GT(nations[2]->GetDistanceTo(brokenAway), 0.0f);
    }
    if (change.loseNation)
        nations[3]->GiveAllProvincesTo(nations[1]);

    // Saved before another day is played, so the load has to reproduce the measures as the changes
    // left them, not as a later day would settle them.
    const std::vector<uint8_t> saved = gamesessiontests::SessionTestSave(*m_Session);
    // The save and the random state belong to the same moment; the days played next may move the
    // generator on.
    const VantoEngine::Random::State draws = VantoEngine::Random::get_state();
    // Entry 0 is the moment of the save and entry n the state n days later, 41 entries in the end.
    std::vector<WorldMeasures> carriedOn{Measure()};
    for (int32_t day = 0; day < 40; ++day)
    {
        PlayDay();
        carriedOn.push_back(Measure());
    }

    ASSERT_EQ("", gamesessiontests::SessionTestLoad(*m_Session, saved));
    // Set after the load, so that draws made while loading cannot shift the replayed days.
    VantoEngine::Random::set_state(draws);
    for (size_t day = 0; day < carriedOn.size(); ++day)
    {
        // Day 0 is compared before anything is played, which catches a fault of the load itself
        // that a day's update could hide.
        if (day > 0)
            PlayDay();
        const WorldMeasures loaded = Measure();
        // Stops at the first day that differs, since later differences may merely follow from it.
        ASSERT_EQ(carriedOn[day], loaded)
            << "day " << day << " after the load\ncarried on: " << Describe(carriedOn[day])
            << "\nloaded:     " << Describe(loaded);
    }
}

// The flags stand in the order refreshWorld, breakAway, loseNation: the last case skips the
// refresh, splits a nation off and empties another.
INSTANTIATE_TEST_SUITE_P(Changes, LoadedWorldMeasuresTableTest,
                         ::testing::Values(WorldChange{"HandOver", true, false, false},
                                           WorldChange{"HandOverUnrefreshed", false, false, false},
                                           WorldChange{"BreakAway", true, true, false},
                                           WorldChange{"BreakAwayAndALostNation", false, true, true}),
                         [](const ::testing::TestParamInfo<WorldChange>& info)
                         { return std::string(info.param.name); });
} // namespace loadedworldmeasurestests
