/*
 * Checks a registry of four one-province nations: removal, the ranking run by a tick, the progress
 * factor and the order in which two nations compare. The fixture builds on the nation test world,
 * and each test calls MakeFourNations itself before it touches the registry. The two handlers
 * record removals and rankings in file-level variables that the tests read back, so a test must
 * add its handler before the call it wants recorded.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Game/Model/Nations/NationTestSupport.h"
#include "Testing/LogCapture.h"

namespace worldregistrytests
{
using namespace nationtestsupport;
using Game::Nation;

// The handlers are plain functions and can't capture a fixture, so they record here. These
// variables outlive a single test, which is why SetUp resets both.
std::vector<Nation*> s_WorldRegistryRemoved;
int32_t s_WorldRegistryRankings = 0;

void WorldRegistryOnRemoved(scriptrt::ManagedObject*, Nation* nation)
{
    s_WorldRegistryRemoved.push_back(nation);
}

void WorldRegistryOnRanked(scriptrt::ManagedObject*)
{
    ++s_WorldRegistryRankings;
}

class WorldRegistryTest : public NationWorldTest
{
protected:
    void SetUp() override
    {
        NationWorldTest::SetUp();
        s_WorldRegistryRemoved.clear();
        s_WorldRegistryRankings = 0;
    }

    void MakeFourNations()
    {
        // The nations get indices 0 to 3 in this order; the index lookups and the final tie-break
        // below count on it.
        BuildMap({{"p1", 0.0f}, {"p2", 1.0f}, {"p3", 2.0f}, {"p4", 3.0f}});
        MakeNations({{"a", {"p1"}, ""}, {"b", {"p2"}, ""}, {"c", {"p3"}, ""}, {"d", {"p4"}, ""}});
    }
};

TEST_F(WorldRegistryTest, ARemovedNationLeavesBothListsOnceAndLookupsGoByTheStoredIndex)
{
    MakeFourNations();
    registry->NationRemoved.Add(registry, &WorldRegistryOnRemoved);
    Nation* c = NationOf("c");
    Nation* d = NationOf("d");
    {
        // The inner scope ends this capture before the one for the player's nation is made.
        LogCapture capture;
        registry->RemoveNation(c);
        for (const LogCapture::Message& message : capture.Messages())
            EXPECT_EQ(std::string::npos, message.text.find("is lost")) << "not the player's nation";
    }
    EXPECT_EQ((std::vector<Nation*>{c}), s_WorldRegistryRemoved);
    EXPECT_TRUE(c->IsRemoved());
    // With c gone, d stands at position 2 but still answers to index 3. A lookup by position would
    // find d under 2 and nothing under 3.
    EXPECT_EQ(d, registry->GetNationByIndex(3)) << "index 3, not the fourth entry";
    EXPECT_EQ(nullptr, registry->GetNationByIndex(2));
    EXPECT_EQ(3u, registry->GetNations().size());
    EXPECT_EQ(3u, registry->GetRankedNations().size());

    registry->RemoveNation(c);
    registry->RemoveNation(nullptr);
    registry->RemoveRebelNation(d); // a main nation is not a rebel
    EXPECT_EQ(1u, s_WorldRegistryRemoved.size()) << "a nation not listed is ignored";
    EXPECT_FALSE(d->IsRemoved());

    Nation* a = NationOf("a");
    a->SetIsPlayer(true);
    LogCapture capture;
    registry->RemoveNation(a);
    EXPECT_TRUE(
        capture.Contains("WorldRegistry: the player's nation \"a\" is lost (nation.lost.title, nation.lost.text)"));
}

TEST_F(WorldRegistryTest, ADueRankingRunsOnTheNextTickOnlyAndGivesEveryNationItsPosition)
{
    MakeFourNations();
    registry->RankingUpdated.Add(registry, &WorldRegistryOnRanked);
    // Only c and b get a score here, so they lead with 30 and 20; a and d follow in index order.
    SetIntValue(NationOf("c")->GetKind1Module(), 30);
    SetIntValue(NationOf("b")->GetKind1Module(), 20);
    // Changed scores alone don't make a ranking due: without MarkRankingDirty this tick must leave
    // the count at 0.
    registry->Tick();
    EXPECT_EQ(0, s_WorldRegistryRankings) << "no ranking is due";

    registry->MarkRankingDirty();
    registry->Tick();
    EXPECT_EQ(1, s_WorldRegistryRankings);
    EXPECT_FALSE(registry->IsRankingDirty());
    EXPECT_TRUE(registry->HasRankingChanged()) << "not the first ranking of a new game";
    const std::vector<Nation*> ranked(registry->GetRankedNations().begin(), registry->GetRankedNations().end());
    EXPECT_EQ((std::vector<Nation*>{NationOf("c"), NationOf("b"), NationOf("a"), NationOf("d")}), ranked);
    for (size_t i = 0; i < ranked.size(); ++i)
        EXPECT_EQ(static_cast<int32_t>(i) + 1, ranked[i]->GetRank());
    registry->Tick();
    EXPECT_EQ(1, s_WorldRegistryRankings);
}

TEST_F(WorldRegistryTest, AnEndDayOfZeroMakesTheProgressFactorOne)
{
    MakeFourNations();
    // The 0.25 is planted so that the 1 below can't be a value left from before the update.
    registry->SetEndDay(0.0f);
    registry->SetProgressFactor(0.25f);
    registry->UpdateProgressFactor();
    EXPECT_EQ(1.0f, registry->GetProgressFactor());
}
TEST_F(WorldRegistryTest, NationsCompareByScoreThenEconomyThenThePlayerThenTheIndex)
{
    MakeFourNations();
    Nation* a = NationOf("a"); // index 0
    Nation* b = NationOf("b"); // index 1
    struct Row
    {
        int32_t scoreA, economyA;
        bool playerA;
        int32_t scoreB, economyB;
        bool playerB;
        int32_t expected; // of CompareNations(a, b): a first is -1
    };
    // Rows 1 and 2: the score decides, even against an economy of 99 and the player flag. Rows 3
    // and 4: scores tie at 5 and the economy decides. Row 5: only the player flag differs, so b
    // goes first. Row 6: all tie, and index 0 goes before 1.
    for (const Row& row :
         {Row{5, 0, false, 4, 99, true, -1}, Row{4, 99, true, 5, 0, false, 1}, Row{5, 7, false, 5, 6, true, -1},
          Row{5, 6, false, 5, 7, false, 1}, Row{5, 7, false, 5, 7, true, 1}, Row{5, 7, false, 5, 7, false, -1}})
    {
        SetIntValue(a->GetKind1Module(), row.scoreA);
        SetIntValue(a->GetStateSet()->GetEconomyModule(), row.economyA);
        a->SetIsPlayer(row.playerA);
        SetIntValue(b->GetKind1Module(), row.scoreB);
        SetIntValue(b->GetStateSet()->GetEconomyModule(), row.economyB);
        b->SetIsPlayer(row.playerB);
        EXPECT_EQ(row.expected, Game::WorldRegistry::CompareNations(a, b))
            << row.scoreA << "/" << row.economyA << "/" << row.playerA << " vs " << row.scoreB << "/" << row.economyB
            << "/" << row.playerB;
        // Swapped arguments must give the opposite sign, or a sort by this comparison would have
        // no consistent order.
        EXPECT_EQ(-row.expected, Game::WorldRegistry::CompareNations(b, a)) << "antisymmetric";
    }
    EXPECT_EQ(0, Game::WorldRegistry::CompareNations(a, a));
}
} // namespace worldregistrytests
