// The ranking periods over a played game of four nations: when sets are announced and come into force,
// the draw of the sets, the rewards by ranking position and their end, the rank bonus and the monthly
// score's share of it.

#include <set>

#include "Game/Model/Session/GameSessionTestSupport.h"
#include "Game/Rules/Actions/ActionTestSupport.h"
#include "Game/Rules/Ranking/RankingManager.h"
#include "Game/Rules/Ranking/RankingRewardSet.h"
#include "Game/Rules/Ranking/RankingSaveData.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"

namespace rankingmanagertests
{
using actiontestsupport::Actions;
using actiontestsupport::Debt;
using actiontestsupport::DebtAction;
using Game::GameSession;
using Game::RankingManager;
using Game::RankingReward;
using Game::RankingRewardSet;
using Game::ScenarioDefinition;

struct RankingWindowCall
{
    int32_t tick;
    std::string set;
    bool started;
    bool operator==(const RankingWindowCall&) const = default;
};

class RankingManagerTest : public gamesessiontests::SaveGameSessionTest
{
protected:
    // A manager outside the session's clock, ticked by the test.
    RankingManager* MakeManager(int32_t periodDays, int32_t interval, std::initializer_list<RankingRewardSet*> sets)
    {
        auto* ranking = Instance<RankingManager>(MakeBehaviour(RankingManager::StaticClass(), "Ranking"));
        ranking->periodDays = periodDays;
        ranking->announcementInterval = interval;
        for (RankingRewardSet* set : sets)
            ranking->rewardSets->Add(set);
        ranking->WindowRequested.Add(ranking, &RankingManagerTest::Record);
        return ranking;
    }

    static RankingRewardSet*
    Set(const char* name, std::initializer_list<scriptrt::List<Game::NationActionDefinition*>*> rewardActions = {})
    {
        RankingRewardSet* set = RankingRewardSet::New();
        set->name = scriptrt::StringNew(name);
        for (scriptrt::List<Game::NationActionDefinition*>* actions : rewardActions)
        {
            RankingReward* reward = RankingReward::New();
            reward->actions = actions;
            set->rewards->Add(reward);
        }
        return set;
    }

    void Tick(RankingManager& ranking, int32_t ticks)
    {
        for (int32_t i = 0; i < ticks; ++i)
        {
            ++s_Tick;
            ranking.OnDay();
        }
    }

    static void Record(scriptrt::ManagedObject*, RankingRewardSet* set, scriptrt::String*, bool started)
    {
        s_Calls.push_back({s_Tick, gametestsupport::Utf8(set->GetName()), started});
    }

    void SetUp() override
    {
        SaveGameSessionTest::SetUp();
        s_Calls.clear();
        s_Tick = 0;
    }

    static inline std::vector<RankingWindowCall> s_Calls;
    static inline int32_t s_Tick = 0;
};

// Period 300, interval 60: the first drawn set is announced on ticks 1, 61, 121, 181 and 241, comes into
// force on tick 300 (its window opens for the start) and the next set is announced on tick 301. With a
// period of 121 the start falls on an announcement's tick: only the start is shown, and the countdown
// restarts from the interval all the same.
TEST_F(RankingManagerTest, SetsAreAnnouncedEveryIntervalAndComeIntoForceOnThePeriodsLastTick)
{
    PlayNewGame(0);
    struct Case
    {
        int32_t period;
        int32_t interval;
        int32_t ticks;
        std::vector<std::pair<int32_t, bool>> calls;
    };
    for (const Case& row :
         {Case{300,
               60,
               301,
               {{1, false}, {61, false}, {121, false}, {181, false}, {241, false}, {300, true}, {301, false}}},
          Case{121, 60, 181, {{1, false}, {61, false}, {121, true}, {181, false}}}})
    {
        s_Calls.clear();
        s_Tick = 0;
        RankingManager* ranking = MakeManager(row.period, row.interval, {Set("a"), Set("b")});
        ranking->Start(false);
        const std::string first = gametestsupport::Utf8(ranking->GetNextSet()->GetName());
        Tick(*ranking, row.ticks);
        ASSERT_EQ(row.calls.size(), s_Calls.size()) << "period " << row.period;
        for (size_t i = 0; i < s_Calls.size(); ++i)
        {
            EXPECT_EQ(row.calls[i].first, s_Calls[i].tick) << "call " << i;
            EXPECT_EQ(row.calls[i].second, s_Calls[i].started) << "call " << i;
            // The set in force is the one announced; the announcement after the start is of the other.
            const bool afterStart = s_Calls[i].tick > row.period;
            EXPECT_EQ(afterStart, s_Calls[i].set != first) << "call " << i;
        }
        EXPECT_EQ(first, gametestsupport::Utf8(ranking->GetCurrentSet()->GetName()));
        EXPECT_EQ(row.period - (row.ticks - row.period), ranking->GetDaysToPeriodEnd());
    }
}

// Three sets are each drawn once before any repeats; the fourth draw comes from all three again, and
// the same seed draws the same order.
TEST_F(RankingManagerTest, EachSetIsDrawnOncePerCycleInTheSeedsOrder)
{
    PlayNewGame(0);
    std::set<std::vector<std::string>> orders;
    for (int32_t seed : {1, 2, 3, 4, 5, 6, 7, 8})
    {
        std::vector<std::string> drawn[2];
        for (std::vector<std::string>& order : drawn)
        {
            gametestsupport::SeedEngineRandom(seed);
            RankingManager* ranking = MakeManager(300, 60, {Set("a"), Set("b"), Set("c")});
            ranking->Start(false);
            order.push_back(gametestsupport::Utf8(ranking->GetNextSet()->GetName()));
            for (int32_t i = 0; i < 2; ++i)
            {
                ranking->DrawNextSet();
                order.push_back(gametestsupport::Utf8(ranking->GetNextSet()->GetName()));
            }
            EXPECT_TRUE(ranking->GetRemainingSets().empty());
            ranking->DrawNextSet();
            EXPECT_EQ(2u, ranking->GetRemainingSets().size()) << "the cycle starts again from all three";
            EXPECT_EQ(1u, ranking->GetUsedSets().size());
        }
        EXPECT_EQ(drawn[0], drawn[1]) << "seed " << seed;
        EXPECT_EQ((std::set<std::string>{"a", "b", "c"}), std::set<std::string>(drawn[0].begin(), drawn[0].end()));
        orders.insert(drawn[0]);
    }
    EXPECT_GT(orders.size(), 1u) << "the order is drawn";
}

// Reward i goes to the nation ranked i for the period: the temporary actions end when the period ends
// and the set starts again on the ranking of that tick, so the temporary part never doubles while the
// permanent part stays with each start. Surplus nations get nothing; a set without a ranking window
// changes nothing else.
TEST_F(RankingManagerTest, RewardsGoByRankingPositionForThePeriodAndEndWithIt)
{
    GameSession* session = PlayNewGame(0);
    Game::WorldRegistry* registry = session->GetWorldRegistry();
    registry->SortRanking();
    const Game::GameList<Game::Nation*> ranked = registry->GetRankedNations();
    ASSERT_EQ(4u, ranked.size());
    std::vector<int32_t> before;
    for (const Game::Nation* nation : ranked)
        before.push_back(Debt(nation));
    RankingManager* ranking = MakeManager(
        5, 60,
        {Set("rewards", {Actions({DebtAction(100.0f), DebtAction(1.0f, Game::NationActionDefinition::kTrackingNone)}),
                         Actions({DebtAction(10.0f)})})});
    ranking->Start(false);
    Tick(*ranking, 4);
    EXPECT_EQ(nullptr, ranking->GetCurrentSet());
    EXPECT_EQ(before[0], Debt(ranked[0]));
    Tick(*ranking, 1);
    RankingRewardSet* current = ranking->GetCurrentSet();
    ASSERT_NE(nullptr, current);
    EXPECT_EQ(5, current->GetDaysLeft() + 1) << "the tick that starts the set counts as its first day";
    const std::vector<int32_t> inForce = {before[0] + 101, before[1] + 10, before[2], before[3]};
    for (size_t i = 0; i < ranked.size(); ++i)
        EXPECT_EQ(inForce[i], Debt(ranked[i])) << "rank " << i + 1;
    EXPECT_EQ(0, current->GetRewardOf(ranked[0])->GetPosition());
    EXPECT_EQ(nullptr, current->GetRewardOf(ranked[2]));
    Tick(*ranking, 5);
    EXPECT_EQ(before[0] + 102, Debt(ranked[0])) << "the temporary reward ended before it started again";
    EXPECT_EQ(before[1] + 10, Debt(ranked[1]));
    ranking->EndCurrent();
    EXPECT_EQ(before[0] + 2, Debt(ranked[0])) << "only the permanent part stays";
    EXPECT_EQ(before[1], Debt(ranked[1]));
    EXPECT_EQ(nullptr, ranking->GetCurrentSet());
}

// The bonus over the rank: 0 until the registry has ranked since the game began; then the progress
// factor times the curve, times the total unless flat (a total of 0 or below is 0 then).
TEST_F(RankingManagerTest, TheRankBonusFollowsTheCurveTheModeAndTheRankingState)
{
    GameSession* session = PlayNewGame(0);
    Game::WorldRegistry* registry = session->GetWorldRegistry();
    RankingManager* ranking = MakeManager(300, 60, {});
    ranking->rankCurve = VantoEngine::AnimationCurve::Linear(1.0f, 1.0f, 4.0f, 0.25f);
    registry->SetProgressFactor(6.0f);
    EXPECT_FALSE(registry->HasRankingChanged());
    EXPECT_EQ(0, ranking->GetRankBonus(1, 200)) << "no ranking since the game began";
    for (int32_t i = 0; i < 2; ++i)
    {
        registry->MarkRankingDirty();
        registry->RefreshIfDirty();
    }
    registry->SetProgressFactor(6.0f);
    ASSERT_TRUE(registry->HasRankingChanged());
    struct Case
    {
        bool flat;
        int32_t rank;
        int32_t total;
        int32_t bonus;
    };
    for (const Case& row : {Case{false, 1, 200, 1200}, Case{false, 4, 200, 300}, Case{false, 1, 0, 0},
                            Case{false, 1, -5, 0}, Case{true, 1, 0, 6}, Case{true, 1, -5, 6}, Case{true, 4, 200, 2}})
    {
        ranking->flatBonus = row.flat;
        EXPECT_EQ(row.bonus, ranking->GetRankBonus(row.rank, row.total))
            << (row.flat ? "flat" : "proportional") << " rank " << row.rank << " total " << row.total;
    }
    ranking->periodDays = 0;
    EXPECT_EQ(0.0f, ranking->GetProgress());
}

class RankingSessionTest : public RankingManagerTest
{
protected:
    void AddScenarioPrefabs(ScenarioDefinition& scenario) override
    {
        auto* ranking = Instance<RankingManager>(MakePrefab(RankingManager::StaticClass(), "Ranking Prefab"));
        ranking->rankCurve = VantoEngine::AnimationCurve::Linear(1.0f, 0.5f, 4.0f, 0.125f);
        ranking->periodDays = 20;
        ranking->rewardSets->Add(
            Set("gold", {Actions({DebtAction(100.0f), DebtAction(1.0f, Game::NationActionDefinition::kTrackingNone)}),
                         Actions({DebtAction(10.0f)})}));
        ranking->rewardSets->Add(Set("silver", {Actions({DebtAction(50.0f)})}));
        scenario.rankingManagerPrefab = ranking->get_gameObject();
    }
};

// The monthly score's rank bonus: the curve at the nation's rank (1 and last) times its total, and 0
// while the registry has no fresh ranking.
TEST_F(RankingSessionTest, TheMonthlyScoreAddsTheRankBonusOfTheNationsPosition)
{
    GameSession* session = PlayNewGame(0);
    Game::WorldRegistry* registry = session->GetWorldRegistry();
    ASSERT_NE(nullptr, session->GetRankingManager());
    const auto bonusLine = [](Game::Nation* nation)
    {
        Game::MonthlyScoreBreakdown breakdown;
        nation->ComputeMonthlyScore(&breakdown);
        int64_t total = 0;
        for (int32_t i = 0; i < 5; ++i)
            total += breakdown.lines[i];
        return std::pair{breakdown.lines[5], total};
    };
    EXPECT_FALSE(registry->HasRankingChanged());
    for (Game::Nation* nation : registry->GetNations())
        EXPECT_EQ(0, bonusLine(nation).first);
    for (int32_t i = 0; i < 2; ++i)
    {
        registry->MarkRankingDirty();
        registry->RefreshIfDirty();
    }
    ASSERT_TRUE(registry->HasRankingChanged());
    // A game well into its length: the provinces count in full.
    registry->SetProgressFactor(1.0f);
    const Game::GameList<Game::Nation*>& ranked = registry->GetRankedNations();
    const float progress = registry->GetProgressFactor();
    for (const auto& [nation, curve] : {std::pair{ranked.front(), 0.5f}, std::pair{ranked.back(), 0.125f}})
    {
        const auto [bonus, total] = bonusLine(nation);
        ASSERT_GT(total, 0);
        EXPECT_EQ(VantoEngine::Mathf::RoundToInt(progress * curve * static_cast<float>(total)), bonus)
            << "rank " << nation->GetRank();
    }
}

// A save right after a period change holds the current set and one holder per rewarded nation; save,
// load and save give the same bytes; the loaded rewards are not written a second time (the saved values
// hold them) and loading twice stacks nothing; the loaded game plays through the period's end and the
// next set's start as the game that carried on.
TEST_F(RankingSessionTest, AcurrentSetSavesLoadsAndEndsWithoutStacking)
{
    GameSession* session = PlayNewGame(20);
    RankingManager* ranking = session->GetRankingManager();
    ASSERT_NE(nullptr, ranking->GetCurrentSet());
    const std::string current = gametestsupport::Utf8(ranking->GetCurrentSet()->GetName());
    const int32_t holders = ranking->GetCurrentSet()->GetHolders().Count();
    EXPECT_EQ(current == "gold" ? 2 : 1, holders);
    PlayDays(5);
    std::vector<int32_t> debts;
    for (const Game::Nation* nation : session->GetWorldRegistry()->GetNations())
        debts.push_back(Debt(nation));
    const std::vector<uint8_t> saved = gamesessiontests::SessionTestSave(*session);
    // A save leaves the generator out: the loaded game is given the draws the first run had.
    const VantoEngine::Random::State draws = VantoEngine::Random::get_state();
    std::vector<uint64_t> carriedOn;
    for (int32_t day = 0; day < 20; ++day)
    {
        Frame();
        PlayDays(1);
        carriedOn.push_back(SavedStateHashOf(*session));
    }
    for (int32_t load = 0; load < 2; ++load)
    {
        LogCapture quiet;
        ASSERT_EQ("", gamesessiontests::SessionTestLoad(*session, saved));
    }
    ranking = session->GetRankingManager();
    ASSERT_NE(nullptr, ranking->GetCurrentSet());
    EXPECT_EQ(current, gametestsupport::Utf8(ranking->GetCurrentSet()->GetName()));
    EXPECT_EQ(holders, ranking->GetCurrentSet()->GetHolders().Count());
    EXPECT_EQ(14, ranking->GetCurrentSet()->GetDaysLeft()) << "the days left as saved";
    const Game::GameList<Game::Nation*>& nations = session->GetWorldRegistry()->GetNations();
    for (size_t i = 0; i < nations.size(); ++i)
        EXPECT_EQ(debts[i], Debt(nations[i])) << "nation " << i;
    gamesessiontests::SessionTestExpectReloadSavesTheSameBytes(*session, saved);
    {
        LogCapture quiet;
        ASSERT_EQ("", gamesessiontests::SessionTestLoad(*session, saved));
    }
    VantoEngine::Random::set_state(draws);
    for (int32_t day = 0; day < 20; ++day)
    {
        Frame();
        PlayDays(1);
        EXPECT_EQ(carriedOn[static_cast<size_t>(day)], SavedStateHashOf(*session)) << "day " << day + 1;
    }
}
} // namespace rankingmanagertests

namespace rankingmanagertests
{
class RankingSaveDataTest : public gametestsupport::GameEngineTest
{
};

// A record with a set in force and its holders reads back to the same bytes; a record before any set
// came into force has no holder count; every cut fails the read, and so does a count past the bytes left
// or a holder list a game cannot write.
TEST_F(RankingSaveDataTest, TheRecordReadsBackWholeAndRefusesCutsForgedCountsAndRepeatedHolders)
{
    Game::RankingSaveData* data = Game::RankingSaveData::New();
    data->daysToPeriodEnd = 120;
    data->nextSet = RankingRewardSet::Reference(scriptrt::StringNew("silver"), 0);
    data->currentSet = RankingRewardSet::Reference(scriptrt::StringNew("gold"), 180);
    data->holders = {{0, 0}, {3, 1}};
    data->remaining.push_back(RankingRewardSet::Reference(scriptrt::StringNew("bronze"), 0));
    data->used.push_back(data->currentSet);
    data->used.push_back(data->nextSet);
    Game::BinaryWriter writer;
    data->Write(writer);
    const std::vector<uint8_t> bytes(writer.Bytes().begin(), writer.Bytes().end());
    Game::BinaryReader reader(bytes);
    const Game::RankingSaveData* read = Game::RankingSaveData::FromReader(reader);
    ASSERT_NE(nullptr, read);
    EXPECT_EQ(0u, reader.Remaining());
    EXPECT_EQ(180, read->currentSet->GetDaysLeft());
    ASSERT_EQ(2u, read->holders.size());
    EXPECT_EQ(3, read->holders[1].nationIndex);
    EXPECT_EQ(1, read->holders[1].position);
    Game::BinaryWriter again;
    read->Write(again);
    EXPECT_TRUE(std::ranges::equal(writer.Bytes(), again.Bytes()));
    for (size_t size = 0; size < bytes.size(); ++size)
    {
        Game::BinaryReader cut(std::span<const uint8_t>(bytes.data(), size));
        EXPECT_EQ(nullptr, Game::RankingSaveData::FromReader(cut)) << "cut at " << size;
    }
    // The holder count, after the two countdown values and both sets, claims more pairs than follow.
    std::vector<uint8_t> forged = bytes;
    const size_t holderCount = 8 + 1 + 1 + 6 + 4 + 1 + 1 + 4 + 4;
    forged[holderCount] = 0x40;
    Game::BinaryReader forgedReader(forged);
    EXPECT_EQ(nullptr, Game::RankingSaveData::FromReader(forgedReader));

    // A holder list naming one position or one nation twice was never written: applying it would leave
    // the first reward in force with nothing to remove it.
    for (const auto& forgedHolders :
         {std::vector<Game::RankingHolderEntry>{{0, 1}, {3, 1}}, std::vector<Game::RankingHolderEntry>{{3, 0}, {3, 1}}})
    {
        data->holders.assign(forgedHolders.begin(), forgedHolders.end());
        Game::BinaryWriter twice;
        data->Write(twice);
        Game::BinaryReader twiceReader(twice.Bytes());
        EXPECT_EQ(nullptr, Game::RankingSaveData::FromReader(twiceReader))
            << "nation " << forgedHolders[0].nationIndex << " at " << forgedHolders[0].position;
    }

    Game::BinaryWriter empty;
    Game::RankingSaveData::WriteEmpty(empty);
    EXPECT_EQ(4u + 4u + 1u + 1u + 4u + 4u, empty.Size()) << "no holder count without a current set";
}
} // namespace rankingmanagertests
