// The world cycle manager: the cyclic value, the ranking by economy (a stable order with dead nations
// last), the ranking tiers, the curves and entries, and the scene-data check.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "Game/GameTestSupport.h"
#include "Game/Rules/Ranking/RankingTestInputs.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"

namespace worldcyclemanagertests
{
using Game::Nation;
using Game::WorldCycleManager;
using Ranking = gametestsupport::RankingTestInputs;
using gametestsupport::RaisedBy;

// Each test starts from a fresh fixture, as gtest constructs one per test. The tests build a bare
// manager, set its public fields by hand and then call one method at a time, so no frame or day
// step has to run first.
class WorldCycleManagerTest : public gametestsupport::GameEngineTest
{
protected:
    // Lives as long as one test. The tests reach its tables through static members (Add, index,
    // economies), so this object is never used by name.
    Ranking m_RankingInputs;

    WorldCycleManager* MakeManager()
    {
        return static_cast<WorldCycleManager*>(MakeBehaviour(WorldCycleManager::StaticClass(), "Cycle").GetInstance());
    }

    // Returns the nation so that a test can use it both as the expected value and as a key into
    // the ranking inputs.
    Nation* AddNation(const char* name, float economy)
    {
        Nation* nation = MakeNation(name);
        Ranking::Add(nation, economy);
        return nation;
    }

    // Appends and never clears. A test that wants other values in a filled list must therefore
    // assign a new List first, as the tests below do before their second Fill.
    static void Fill(scriptrt::List<float>* list, const std::vector<float>& values)
    {
        for (float value : values)
            list->Add(value);
    }
};

TEST_F(WorldCycleManagerTest, TheCycleValueIsTheBasePlusTheScaledSineSum)
{
    WorldCycleManager* manager = MakeManager();
    manager->cycleBase = 2.0f;
    EXPECT_FLOAT_EQ(2.0f, manager->CycleValueAt(123.0f)) << "empty arrays give the base";

    // The two frequencies turn x = 1.3 into sin(1.3) and sin(0.65), weighted 3 and 4. The sum is
    // about 5.311, the factor 0.5 x 2 is 1, and the base 2 brings the result to about 7.311.
    Fill(manager->cycleFrequencies, {1.0f, 0.5f});
    Fill(manager->cycleAmplitudes, {3.0f, 4.0f, 99.0f}); // extra amplitudes are not read
    manager->cycleScale = 0.5f;
    manager->cycleNormal = 2.0f;
    const float x = 1.3f;
    const double expected = 2.0 + (std::sin(1.3) * 3.0 + std::sin(0.65) * 4.0) * (0.5 * 2.0);
    EXPECT_NEAR(expected, manager->CycleValueAt(x), 1e-5);

    // With one amplitude left for two frequencies, the second term reads index 1 and the list
    // throws. The message is compared in full, so a change to its wording fails here.
    manager->cycleAmplitudes = scriptrt::List<float>::New();
    Fill(manager->cycleAmplitudes, {3.0f});
    EXPECT_EQ("IndexOutOfRangeException: Index 1 is outside a list of 1 items.",
              RaisedBy([&] { manager->CycleValueAt(x); }));
}

TEST_F(WorldCycleManagerTest, TheRankingPutsLargerEconomiesFirstTiesByIndexAndDeadNationsLast)
{
    WorldCycleManager* manager = MakeManager();
    // The nations are added out of rank order, so a ranking that merely kept the order of creation
    // would fail. "Tied late" is created before "Tied early" and can only come second because of
    // the index set below.
    Nation* small = AddNation("Small", 10.0f);
    Nation* tiedLate = AddNation("Tied late", 50.0f);
    // The largest economy of all goes to the nation that is destroyed, which proves that being
    // dead outweighs any value.
    Nation* dead = AddNation("Dead", 1000.0f);
    Nation* large = AddNation("Large", 90.0f);
    Nation* tiedEarly = AddNation("Tied early", 50.0f);
    // NaN compares false with every number, so an ordering by plain comparison would be
    // inconsistent. The expected place is after every living nation with a real number, yet still
    // ahead of the dead one.
    Nation* unknown = AddNation("Not a number", std::numeric_limits<float>::quiet_NaN());
    Ranking::index[tiedEarly] = -1; // a lower index than the tie's other nation
    VantoEngine::Object::DestroyImmediate(dead->get_gameObject());

    manager->RebuildRanking(true);
    const Game::GameList<Nation*> expected = {large, tiedEarly, tiedLate, small, unknown, dead};
    EXPECT_EQ(expected, manager->GetRankedNations());

    // A nation joining the registry refills the list in the registry's order before the sort.
    Nation* newcomer = AddNation("Newcomer", 70.0f);
    manager->RebuildRanking(false);
    const Game::GameList<Nation*> refilled = {large, newcomer, tiedEarly, tiedLate, small, unknown, dead};
    EXPECT_EQ(refilled, manager->GetRankedNations());

    // The literal stands first, so EXPECT_GT(0, r) asks for a negative r, meaning the left nation
    // ranks ahead. Dead against null gives 0, because neither is alive, and a nation equals
    // itself, as a sort comparison requires.
    EXPECT_GT(0, WorldCycleManager::CompareByEconomicValue(large, dead));
    EXPECT_LT(0, WorldCycleManager::CompareByEconomicValue(dead, small));
    EXPECT_EQ(0, WorldCycleManager::CompareByEconomicValue(dead, nullptr));
    EXPECT_EQ(0, WorldCycleManager::CompareByEconomicValue(large, large));
}

TEST_F(WorldCycleManagerTest, RankTiersFollowTheRankingFraction)
{
    WorldCycleManager* manager = MakeManager();
    Fill(manager->rankThresholds, {0.1f, 0.5f, 1.0f});
    // Economies run from 100 down to 91 without ties, so nations[i] holds position i and its
    // fraction f is i / 10.
    std::vector<Nation*> nations;
    for (int i = 0; i < 10; ++i)
        nations.push_back(AddNation("Nation", static_cast<float>(100 - i)));
    manager->RebuildRanking(true);
    EXPECT_EQ(3, manager->GetTierCount());
    // The tier is the threshold count less the index of the first threshold strictly above f. For
    // f = 0 that is 3 - 0 = 3, for f = 0.1 it is 3 - 1 = 2, and for f = 0.5 and 0.9 it is 3 - 2 =
    // 1.
    EXPECT_EQ(3, manager->GetRankTier(nations[0])) << "f = 0";
    EXPECT_EQ(2, manager->GetRankTier(nations[1])) << "f = 0.1 is not below 0.1";
    EXPECT_EQ(1, manager->GetRankTier(nations[5])) << "f = 0.5 is not below 0.5; 1.0 is the first above";
    EXPECT_EQ(1, manager->GetRankTier(nations[9]));
    EXPECT_EQ(3, manager->GetRankTier(nullptr)) << "a nation not in the list";

    // Here f = 0.9 lies above both thresholds, so no index is found and the lowest tier, 1, is the
    // answer.
    manager->rankThresholds = scriptrt::List<float>::New();
    Fill(manager->rankThresholds, {0.1f, 0.5f});
    EXPECT_EQ(1, manager->GetRankTier(nations[9])) << "no threshold above f";
}

TEST_F(WorldCycleManagerTest, RatioCurvesAndEntries)
{
    WorldCycleManager* manager = MakeManager();
    manager->cycleBase = 6.0f;
    manager->cycleNormal = 0.0f;
    EXPECT_FLOAT_EQ(0.0f, manager->GetCycleRatio()) << "before the first update";
    // The line rises from 0 to 2, so its value at 0.5 is 1. Curve 1 multiplies that by its scale
    // of 3, while curve 5 returns it as it is. curve2 stays unset to show the error for a missing
    // curve.
    manager->curve1 = VantoEngine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 2.0f);
    manager->curve1Scale = 3.0f;
    manager->curve5 = VantoEngine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 2.0f);
    EXPECT_FLOAT_EQ(3.0f, manager->EvaluateCurve1(0.5f));
    EXPECT_FLOAT_EQ(1.0f, manager->EvaluateCurve5(0.5f)) << "curve 5 is unscaled";
    EXPECT_EQ("NullReferenceException: curve2 is null.", RaisedBy([&] { manager->EvaluateCurve2(0.5f); }));

    manager->entries->Add(Game::KeyedEntry::New("a", 1));
    // Two entries share the key "b" so that the lookup has to show which one wins: the first in
    // list order, with id 2.
    manager->entries->Add(Game::KeyedEntry::New("b", 2));
    manager->entries->Add(Game::KeyedEntry::New("b", 3));
    EXPECT_EQ(2, manager->FindEntryByKey(scriptrt::StringNew("b"))->id);
    EXPECT_EQ(nullptr, manager->FindEntryByKey(scriptrt::StringNew("c")));
    EXPECT_EQ((*manager->entries)[2], manager->FindEntryById(3));
    // The first argument is a position in the list, not an id, and true asks for the entry before
    // it. Both ends give null instead of wrapping round.
    EXPECT_EQ(nullptr, manager->GetNeighbourEntry(0, true));
    EXPECT_EQ(nullptr, manager->GetNeighbourEntry(2, false));
    EXPECT_EQ((*manager->entries)[1], manager->GetNeighbourEntry(0, false));
    EXPECT_EQ((*manager->entries)[1], manager->GetNeighbourEntry(2, true));

    // The null nation is given an economy of its own in the test table, so the scaling can be
    // checked without making a nation: 12.3 becomes 13.
    Ranking::economies[nullptr] = 123.0f;
    EXPECT_EQ(13, manager->GetScaledEconomicValue(nullptr)) << "123 x 0.1 rounded up";
}

TEST_F(WorldCycleManagerTest, TheSceneDataCheckRefusesFewerAmplitudesThanFrequencies)
{
    WorldCycleManager* manager = MakeManager();
    std::vector<std::string> problems;
    // A manager with default fields must pass. That also leaves the vector empty, so the messages
    // compared below come from the second call alone.
    manager->CheckSceneData(problems);
    EXPECT_TRUE(problems.empty());

    Fill(manager->cycleFrequencies, {1.0f, 2.0f});
    Fill(manager->cycleAmplitudes, {std::numeric_limits<float>::infinity()});
    // Equal neighbours are enough to be refused, since thresholds have to rise strictly.
    Fill(manager->rankThresholds, {0.5f, 0.5f});
    manager->rankingPeriodDays = -2;
    manager->CheckSceneData(problems);
    // The vectors are compared whole, so the order of the checks and the exact wording are both
    // part of what is tested.
    const std::vector<std::string> expected = {
        "WorldCycleManager \"Cycle\": cycleAmplitudes: has 1 entries for 2 cycleFrequencies",
        "WorldCycleManager \"Cycle\": cycleAmplitudes: entry 0 is not a finite number",
        "WorldCycleManager \"Cycle\": rankThresholds: entry 1 does not rise above entry 0",
        "WorldCycleManager \"Cycle\": rankingPeriodDays: -2 is not a period (-1: every day, 0: day 0 only, else a "
        "number of days)",
    };
    EXPECT_EQ(expected, problems);
}
} // namespace worldcyclemanagertests
