// Contests over a played game of four nations: contributions and their costs, the ranking and its
// places, the registry's days (rewards in force, then ended), the computer nations' chance to join, and
// running and finished contests through save and load.

#include "Game/Model/Session/GameSessionTestSupport.h"
#include "Game/Modules/PrimaryModule.h"
#include "Game/Rules/Actions/ActionTestSupport.h"
#include "Game/Rules/Computer/ContestAutoJoin.h"
#include "Game/Rules/Computer/NationController.h"
#include "Game/Rules/Contests/Contest.h"
#include "Game/Rules/Contests/ContestNotification.h"
#include "Game/Rules/Contests/ContestRegistry.h"

namespace contesttests
{
using actiontestsupport::Actions;
using actiontestsupport::Debt;
using actiontestsupport::DebtAction;
using Game::Contest;
using Game::ContestEntry;
using Game::ContestRegistry;
using Game::ContestReward;
using Game::GameSession;
using Game::Nation;
using Game::ScenarioDefinition;

int32_t Money(const Nation* nation)
{
    return Game::IntValueModule::Of(nation->GetPrimaryModule())->GetValue();
}

int32_t Cash(const Nation* nation)
{
    return Game::IntValueModule::Of(nation->GetStateSet()->GetTreasury())->GetValue();
}

void SetMoney(Nation* nation, int32_t value)
{
    Game::IntValueModule::Of(nation->GetPrimaryModule())->SetValue(value);
}

class ContestTest : public gamesessiontests::SaveGameSessionTest
{
protected:
    // A template "fair": 10 money and 3 cash a contribution, a day's cooldown, 5 running days, 4 effect
    // days; place 1 adds 100 to the debt, place 2 adds 10 (and 1 that stays).
    static Contest* Fair(bool strict = false)
    {
        Contest* fair = Contest::New();
        fair->id = scriptrt::StringNew("fair");
        fair->titleKey = scriptrt::StringNew("contest.fair");
        fair->moneyCost = 10;
        fair->resourceCost = 3;
        fair->cooldownDays = 1;
        fair->durationDays = 5;
        fair->effectDays = 4;
        fair->strictRanking = strict;
        for (auto* actions :
             {Actions({DebtAction(100.0f)}),
              Actions({DebtAction(10.0f), DebtAction(1.0f, Game::NationActionDefinition::kTrackingNone)})})
        {
            ContestReward* reward = ContestReward::New();
            reward->actions = actions;
            fair->rewards->Add(reward);
        }
        return fair;
    }

    void AddScenarioPrefabs(ScenarioDefinition& scenario) override
    {
        auto* registry = Instance<ContestRegistry>(MakePrefab(ContestRegistry::StaticClass(), "Contest Prefab"));
        registry->templates->Add(Fair());
        scenario.contestRegistryPrefab = registry->get_gameObject();
    }

    // The registry's nations with enough money for every contribution of a test.
    std::vector<Nation*> Nations(GameSession& session)
    {
        std::vector<Nation*> nations(session.GetWorldRegistry()->GetNations().begin(),
                                     session.GetWorldRegistry()->GetNations().end());
        for (Nation* nation : nations)
            SetMoney(nation, 1000);
        return nations;
    }

    static void Contribute(Contest& contest, Nation* nation, int32_t times)
    {
        ContestEntry* entry = contest.GetOrCreateEntry(nation);
        for (int32_t i = 0; i < times; ++i)
        {
            entry->cooldownDays = 0;
            ASSERT_TRUE(entry->Contribute());
        }
    }
};

// 5, 5 and 3 contributions and two rewards: shared, the two with 5 both take place 1 and the third place
// 2; strict, the tie goes to the player's nation (place 1, the other place 2), the third gets nothing. A nation with no
// contribution never gets a reward.
TEST_F(ContestTest, PlacesFollowTheContributionsAndTheTieRule)
{
    GameSession* session = PlayNewGame(0);
    std::vector<Nation*> nations = Nations(*session);
    Nation* player = session->GetPlayerNation();
    std::vector<Nation*> others;
    for (Nation* nation : nations)
        if (nation != player)
            others.push_back(nation);
    struct Case
    {
        bool strict;
        std::vector<int32_t> places; // of the player, the first other, the second other, the third other
    };
    for (const Case& row : {Case{false, {1, 1, 2, 0}}, Case{true, {1, 2, 0, 0}}})
    {
        Contest* contest = Contest::New(nullptr, Fair(row.strict));
        // The first other nation ties with the player; in strict ranking the player comes first.
        Contribute(*contest, others[0], 5);
        Contribute(*contest, player, 5);
        Contribute(*contest, others[1], 3);
        contest->GetOrCreateEntry(others[2]);
        contest->Finish();
        EXPECT_TRUE(contest->isFinished);
        EXPECT_EQ(13, contest->totalContributions);
        EXPECT_EQ(4, contest->daysLeft) << "the effect days";
        const Nation* order[] = {player, others[0], others[1], others[2]};
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(row.places[i], contest->GetOrCreateEntry(const_cast<Nation*>(order[i]))->place)
                << (row.strict ? "strict" : "shared") << ", nation " << i;
        EXPECT_EQ(row.strict ? player : others[0], contest->participants.front()->nation)
            << "shared places keep the nation index order";
        contest->EndEffects();
        contest->Unlisten();
    }
}

// A contribution charges the money and the cash; on cooldown it fails, and the contest's day step brings
// a one-day cooldown to 0 for the next day. Without the money it fails and the cash is not touched.
TEST_F(ContestTest, AContributionPaysWaitsItsCooldownAndNeedsTheMoney)
{
    GameSession* session = PlayNewGame(0);
    Nation* nation = Nations(*session)[0];
    Contest* contest = Contest::New(nullptr, Fair());
    ContestEntry* entry = contest->GetOrCreateEntry(nation);
    const int32_t cash = Cash(nation);
    ASSERT_TRUE(entry->Contribute());
    EXPECT_EQ(990, Money(nation));
    EXPECT_EQ(cash - 3, Cash(nation));
    EXPECT_FALSE(entry->Contribute()) << "on cooldown";
    contest->Tick();
    EXPECT_TRUE(entry->Contribute()) << "the next day";
    EXPECT_EQ(2, entry->contributions);
    EXPECT_FLOAT_EQ(1.0f, entry->GetShare());
    contest->Tick();
    SetMoney(nation, 9);
    EXPECT_FALSE(entry->CanAfford());
    EXPECT_FALSE(entry->Contribute());
    EXPECT_EQ(cash - 6, Cash(nation));
    EXPECT_EQ(2, contest->totalContributions);
    contest->Unlisten();
}

// Started twice, a template runs two contests with their own entries; an unknown id starts nothing. A
// contest with 5 running days is ranked on its sixth day step and its rewards end on the fifth day
// after (effect days 4); one without contributions is ranked and dropped the same day. Each running
// contest is announced, and its notice is done once it is ranked.
TEST_F(ContestTest, TheRegistryRunsRanksRewardsAndEndsContests)
{
    GameSession* session = PlayNewGame(0);
    std::vector<Nation*> nations = Nations(*session);
    ContestRegistry* registry = session->GetContestRegistry();
    ASSERT_NE(nullptr, registry);
    EXPECT_EQ(nullptr, registry->StartContest(scriptrt::StringNew("fete"), false));
    Contest* rewarding = registry->StartContest(scriptrt::StringNew("fair"), false);
    Contest* empty = registry->StartContest(scriptrt::StringNew("fair"), false);
    ASSERT_NE(nullptr, rewarding);
    ASSERT_NE(rewarding, empty);
    Contribute(*rewarding, nations[2], 2);
    EXPECT_TRUE(empty->participants.empty()) << "entries are the contest's own";
    const Game::NotificationRecordList& alerts = session->GetNotifications()->GetNotifications(0);
    const auto notices = [&alerts]
    {
        return std::count_if(alerts.begin(), alerts.end(),
                             [](Game::Notification* notification)
                             { return notification->GetTypeId() == Game::ContestNotification::kTypeId; });
    };
    EXPECT_EQ(2, notices());
    for (Game::Notification* notification : alerts)
    {
        notification->Update();
        EXPECT_FALSE(notification->IsDone()) << "its contest runs";
    }
    const int32_t debt = Debt(nations[2]);
    PlayDays(5);
    EXPECT_EQ(2u, registry->GetRunning().size());
    PlayDays(1);
    EXPECT_TRUE(registry->GetRunning().empty());
    ASSERT_EQ(1u, registry->GetFinished().size()) << "the contest without contributions is dropped";
    EXPECT_EQ(rewarding, registry->GetFinished()[0]);
    EXPECT_EQ(debt + 100, Debt(nations[2]));
    PlayDays(4);
    EXPECT_EQ(debt + 100, Debt(nations[2]));
    PlayDays(1);
    EXPECT_TRUE(registry->GetFinished().empty());
    EXPECT_EQ(debt, Debt(nations[2]));
    for (Game::Notification* notification : alerts)
        if (notification->GetTypeId() == Game::ContestNotification::kTypeId)
        {
            notification->Update();
            EXPECT_TRUE(notification->IsDone()) << "its contest is ranked";
        }
}

// The computer rule draws one chance per contest from its bounds clamped to 0..100: 120 and 150 make it
// 100, and every due day it joins; 0 and 0 make it 0, and it joins only on a draw of 0. Only nations
// among the top of the ranking join, and only on due days.
TEST_F(ContestTest, ComputerNationsJoinByTheirChanceOnDueDaysWhenRankedHighEnough)
{
    m_WithRatioEvent = true; // the world cycle's ranking
    GameSession* session = PlayNewGame(0);
    Nations(*session);
    ContestRegistry* registry = session->GetContestRegistry();
    Contest* contest = registry->StartContest(scriptrt::StringNew("fair"), false);
    const auto rule = [&](Nation* nation, int32_t low, int32_t high, int32_t top)
    {
        auto* join = Instance<Game::ContestAutoJoin>(MakeBehaviour(Game::ContestAutoJoin::StaticClass(), "Join"));
        join->minChance = low;
        join->maxChance = high;
        join->topCount = top;
        join->intervalDays = 1;
        auto* controller = Instance<Game::NationController>(MakeBehaviour(Game::NationController::StaticClass(), "C"));
        controller->SetNation(nation);
        join->Init(controller);
        return join;
    };
    Game::WorldCycleManager* cycle = Game::WorldCycleManager::GetCurrent();
    ASSERT_NE(nullptr, cycle);
    cycle->RebuildRanking(true);
    const Game::GameList<Nation*>& ranked = cycle->GetRankedNations();
    Game::ContestAutoJoin* sure = rule(ranked[0], 120, 150, 1);
    sure->OnDay();
    EXPECT_EQ(100, sure->minChance);
    EXPECT_EQ(100, sure->maxChance);
    EXPECT_EQ(100, sure->GetChance());
    EXPECT_EQ(1, contest->GetOrCreateEntry(ranked[0])->contributions);
    Game::ContestAutoJoin* outside = rule(ranked[1], 120, 150, 1);
    outside->OnDay();
    EXPECT_FALSE(outside->IsAmongTopNations());
    EXPECT_EQ(0, contest->GetOrCreateEntry(ranked[1])->contributions);
    // With a chance of 0, the rule joins exactly on the days the draw of 0..100 is 0.
    Game::ContestAutoJoin* unlikely = rule(ranked[2], 0, 0, 4);
    ContestEntry* entry = contest->GetOrCreateEntry(ranked[2]);
    unlikely->OnDay(); // the contest seen, its chance drawn
    entry->contributions = 0;
    bool sawJoin = false;
    bool sawSkip = false;
    for (int32_t seed = 0; seed < 5000 && !(sawJoin && sawSkip); ++seed)
    {
        gametestsupport::SeedEngineRandom(seed);
        const bool zero = VantoEngine::Random::Range(0, 101) == 0;
        gametestsupport::SeedEngineRandom(seed);
        entry->cooldownDays = 0;
        const int32_t before = entry->contributions;
        unlikely->OnDay();
        EXPECT_EQ(zero, entry->contributions > before) << "seed " << seed;
        (zero ? sawJoin : sawSkip) = true;
    }
    EXPECT_TRUE(sawJoin && sawSkip);
    EXPECT_EQ(0, unlikely->GetChance());
}

// Running and finished contests save, load and save to the same bytes; a loaded reward is not written
// again (the saved values hold it) and ends on its day; loading twice stacks nothing; the loaded game
// plays on as the game that carried on.
TEST_F(ContestTest, RunningAndFinishedContestsSaveAndLoadWithoutStacking)
{
    GameSession* session = PlayNewGame(0);
    std::vector<Nation*> nations = Nations(*session);
    ContestRegistry* registry = session->GetContestRegistry();
    Contribute(*registry->StartContest(scriptrt::StringNew("fair"), false), nations[1], 3);
    PlayDays(3);
    Contest* running = registry->StartContest(scriptrt::StringNew("fair"), false);
    Contribute(*running, nations[0], 1);
    Contribute(*running, nations[3], 2);
    PlayDays(4);
    ASSERT_EQ(1u, registry->GetRunning().size());
    ASSERT_EQ(1u, registry->GetFinished().size());
    std::vector<int32_t> debts;
    for (const Nation* nation : nations)
        debts.push_back(Debt(nation));
    const std::vector<uint8_t> saved = gamesessiontests::SessionTestSave(*session);
    const VantoEngine::Random::State draws = VantoEngine::Random::get_state();
    std::vector<uint64_t> carriedOn;
    for (int32_t day = 0; day < 12; ++day)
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
    registry = session->GetContestRegistry();
    ASSERT_EQ(1u, registry->GetRunning().size());
    ASSERT_EQ(1u, registry->GetFinished().size());
    EXPECT_EQ(3, registry->GetRunning()[0]->totalContributions);
    EXPECT_EQ(1, registry->GetFinished()[0]->rewarded.size());
    const Game::GameList<Nation*>& loaded = session->GetWorldRegistry()->GetNations();
    for (size_t i = 0; i < loaded.size(); ++i)
        EXPECT_EQ(debts[i], Debt(loaded[i])) << "nation " << i;
    gamesessiontests::SessionTestExpectReloadSavesTheSameBytes(*session, saved);
    {
        LogCapture quiet;
        ASSERT_EQ("", gamesessiontests::SessionTestLoad(*session, saved));
    }
    VantoEngine::Random::set_state(draws);
    for (int32_t day = 0; day < 12; ++day)
    {
        Frame();
        PlayDays(1);
        EXPECT_EQ(carriedOn[static_cast<size_t>(day)], SavedStateHashOf(*session)) << "day " << day + 1;
    }
}

// A load replaces the game: the contests of the game before it leave the notices with it, and each
// loaded running contest has one notice, however often the save is loaded.
TEST_F(ContestTest, ALoadLeavesOneNoticePerLoadedRunningContest)
{
    GameSession* session = PlayNewGame(0);
    std::vector<Nation*> nations = Nations(*session);
    Contribute(*session->GetContestRegistry()->StartContest(scriptrt::StringNew("fair"), false), nations[0], 1);
    const std::vector<uint8_t> saved = gamesessiontests::SessionTestSave(*session);
    for (int32_t load = 0; load < 2; ++load)
    {
        LogCapture quiet;
        ASSERT_EQ("", gamesessiontests::SessionTestLoad(*session, saved));
    }
    int32_t open = 0;
    for (Game::Notification* notification : session->GetNotifications()->GetNotifications(0))
        if (notification->GetTypeId() == Game::ContestNotification::kTypeId)
        {
            notification->Update();
            open += notification->IsDone() ? 0 : 1;
        }
    EXPECT_EQ(1, open);
}

// Every cut of a saved contest record fails the read; a count past the bytes left fails before
// anything is made.
TEST_F(ContestTest, ATruncatedOrForgedContestRecordFailsItsRead)
{
    GameSession* session = PlayNewGame(0);
    std::vector<Nation*> nations = Nations(*session);
    ContestRegistry* registry = session->GetContestRegistry();
    Contribute(*registry->StartContest(scriptrt::StringNew("fair"), false), nations[1], 3);
    Game::BinaryWriter writer;
    registry->WriteSaveState(writer);
    const std::vector<uint8_t> bytes(writer.Bytes().begin(), writer.Bytes().end());
    for (size_t size = 0; size < bytes.size(); ++size)
    {
        Game::BinaryReader reader(std::span<const uint8_t>(bytes.data(), size));
        EXPECT_EQ(nullptr, ContestRegistry::ReadSaveState(reader)) << "cut at " << size;
    }
    std::vector<uint8_t> forged = bytes;
    forged[0] = 0xff;
    forged[1] = 0xff;
    forged[2] = 0xff;
    forged[3] = 0x0f;
    Game::BinaryReader reader(forged);
    EXPECT_EQ(nullptr, ContestRegistry::ReadSaveState(reader));
    Game::BinaryReader whole(bytes);
    Game::ContestSaveState* state = ContestRegistry::ReadSaveState(whole);
    ASSERT_NE(nullptr, state);
    ASSERT_EQ(1u, state->running.size());
    EXPECT_EQ(3, state->running[0]->participants[0]->contributions);
}
} // namespace contesttests
