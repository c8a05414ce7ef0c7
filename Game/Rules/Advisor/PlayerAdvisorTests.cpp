// The player's advisor: an alert kept in step with its condition (posted once, withdrawn, posted anew,
// silenced by the settings), the bloc members at risk of leaving, and the debt ratio warning with its
// factor of 0.

#include <gtest/gtest.h>

#include <utility>

#include "Game/Data/ScenarioDefinition.h"
#include "Game/Diplomacy/Blocs/BlocManager.h"
#include "Game/Diplomacy/DiplomacyTestSupport.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/BlocLeadership.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Rules/Advisor/AdvisorNotifications.h"
#include "Game/Rules/Advisor/PlayerAdvisor.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/Rules/Notifications/NotificationSettingsTable.h"
#include "Game/Rules/Notifications/NotificationThresholds.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace advisortests
{
using diplomacytestsupport::DiplomacyWorldTest;

// A source's refresh as the alert monitor runs it, alone in its pass.
void RefreshAlone(Game::NotificationSource* source)
{
    Game::NotificationSource::SettingsLookup alone;
    source->RefreshWithSettings(alone);
}

class PlayerAdvisorTest : public DiplomacyWorldTest
{
protected:
    // Nations n0..n3 in the bloc "west" led by n1; the player n0.
    void SetUp() override
    {
        DiplomacyWorldTest::SetUp();
        MakeWorld(4);
        relations->Rebuild();
        NovaBehaviour& native = Make(Game::ScenarioDefinition::StaticClass(), false, "Scenario");
        auto* scenario = static_cast<Game::ScenarioDefinition*>(native.GetInstance());
        native.GetGameObject().Activate();
        scenario->blocSetups->Add(Game::ScenarioBlocSetup::New("west", "West", "n1", {"n1", "n0", "n2", "n3"}));
        blocs = MakeBlocManager();
        blocs->acceptanceCurve = VantoEngine::AnimationCurve::Linear(-1.0f, -1.0f, 1.0f, 1.0f);
        blocs->CreateScenarioBlocs(scenario);
        west = blocs->GetBlocs()[0];
        west->SetRequiredRelation(40.0f);
        notifications = static_cast<Game::NotificationManager*>(
            MakeBehaviour(Game::NotificationManager::StaticClass(), "Notifications").GetInstance());
        Game::SessionlessModuleWorld world{nullptr, nullptr, registry, N(0), nullptr, relations, blocs};
        world.notifications = notifications;
        Game::SetSessionlessModuleWorld(world);
        ASSERT_TRUE(notifications->SetUpSources(3, N(0), registry));
        notifications->GetThresholds()->blocRiskThreshold = 0.5f;
        advisor = notifications->GetAdvisor();
        ASSERT_NE(nullptr, advisor);
    }

    void TearDown() override
    {
        Game::SetSessionlessModuleWorld({});
        DiplomacyWorldTest::TearDown();
    }

    // Leave risk 1 - (relation - 40) / 100: at a relation of 90 exactly the threshold.
    void SetRelationToLeader(int32_t member, float relation)
    {
        relations->AddAccumulated(N(member), N(1), relation - relations->GetRelation(N(member), N(1)));
    }

    // A settings table on the notification manager by which the scenario switches off the type.
    Game::NotificationSettingsTable* RestrictType(int32_t type)
    {
        Game::NotificationSettingsTable* settings =
            notifications->get_gameObject()->AddComponent<Game::NotificationSettingsTable>();
        settings->entries = scriptrt::List<Game::NotificationSettingsEntry*>::New();
        settings->entries->Add(Game::NotificationSettingsEntry::New(type, true));
        settings->Awake();
        settings->SetScenarioRestrictsNotifications(true);
        return settings;
    }

    Game::BlocManager* blocs = nullptr;
    Game::Bloc* west = nullptr;
    Game::NotificationManager* notifications = nullptr;
    Game::PlayerAdvisor* advisor = nullptr;
};

TEST_F(PlayerAdvisorTest, AnAlertIsPostedWhenItsConditionTurnsTrueKeptWhileTrueAndWithdrawnWhenFalse)
{
    bool holds = false;
    int32_t evaluated = 0;
    auto check = [&]
    {
        advisor->CheckCondition(3, 8,
                                [&]
                                {
                                    ++evaluated;
                                    return holds;
                                });
    };
    check();
    EXPECT_EQ(nullptr, advisor->FindActive(8));
    holds = true;
    check();
    Game::Notification* first = advisor->FindActive(8);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(3, first->GetCategory());
    check();
    EXPECT_EQ(first, advisor->FindActive(8)) << "one alert while the condition stays true";
    holds = false;
    check();
    EXPECT_TRUE(first->IsDone());
    EXPECT_EQ(nullptr, advisor->FindActive(8));
    holds = true;
    check();
    ASSERT_NE(nullptr, advisor->FindActive(8));
    EXPECT_NE(first, advisor->FindActive(8)) << "true again: a new alert";

    // A type the scenario switches off withdraws its alert without testing the condition.
    RestrictType(8);
    Game::Notification* second = advisor->FindActive(8);
    evaluated = 0;
    check();
    EXPECT_EQ(0, evaluated);
    EXPECT_TRUE(second->IsDone());
    EXPECT_EQ(nullptr, advisor->FindActive(8));
}

// Every type id, low or high, keeps its alert alike: one while true, done once false, and a withdrawn
// advisor (a new game) posts anew on the next true check.
TEST_F(PlayerAdvisorTest, EveryTypeIdKeepsItsAlertInStepAlsoAfterTheAdvisorWasWithdrawn)
{
    for (const int32_t typeId : {0, 8, 63, 64, 200, -1})
    {
        SCOPED_TRACE(typeId);
        bool holds = true;
        auto check = [&] { advisor->CheckCondition(3, typeId, [&] { return holds; }); };
        check();
        Game::Notification* first = advisor->FindActive(typeId);
        ASSERT_NE(nullptr, first);
        check();
        EXPECT_EQ(first, advisor->FindActive(typeId));
        advisor->Withdraw();
        EXPECT_TRUE(first->IsDismissed());
        EXPECT_EQ(nullptr, advisor->FindActive(typeId));
        check();
        Game::Notification* second = advisor->FindActive(typeId);
        ASSERT_NE(nullptr, second) << "posted anew after the withdrawal";
        EXPECT_NE(first, second);
        holds = false;
        check();
        EXPECT_TRUE(second->IsDone());
        EXPECT_EQ(nullptr, advisor->FindActive(typeId));
        check();
        EXPECT_EQ(nullptr, advisor->FindActive(typeId));
    }
}

// The stalling-economy alert (type 9) is due while the economy's total growth is at or below the
// low-value threshold: a threshold above any growth posts it, one below any withdraws it.
TEST_F(PlayerAdvisorTest, TheEconomyAlertFollowsTheLowValueThreshold)
{
    ASSERT_NE(nullptr, N(0)->GetStateSet()->GetEconomyModule());
    Game::NotificationThresholds* limits = notifications->GetThresholds();
    const struct
    {
        float threshold;
        bool posted;
    } cases[] = {{1.0e9f, true}, {-1.0e9f, false}, {1.0e9f, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.threshold);
        limits->lowValueThreshold = c.threshold;
        RefreshAlone(advisor);
        EXPECT_EQ(c.posted, advisor->FindActive(9) != nullptr);
    }
}

// An advisor whose refresh checks the types 8 and 9, both true: what the monitor's refresh finds of the
// settings table is all that decides which alerts it keeps.
class TwoTypeAdvisor : public Game::AdvisorBase
{
    SCRIPTRT_MANAGED_CLASS(TwoTypeAdvisor)
public:
    static TwoTypeAdvisor* New(Game::NotificationManager* manager)
    {
        auto* made = static_cast<TwoTypeAdvisor*>(scriptrt::ObjectNew(StaticClass()));
        made->Bind(manager, nullptr, nullptr);
        return made;
    }
    void Refresh() override
    {
        CheckCondition(3, 8, [] { return true; });
        CheckCondition(3, 9, [] { return true; });
    }
};
SCRIPTRT_CLASS(TwoTypeAdvisor, "GameTests.dll", "GameTests", "TwoTypeAdvisor", Game::AdvisorBase) {}

// The monitor's refresh finds the table once for its checks and keeps nothing after: a table added since
// is what the next refresh, or a check outside any, goes by.
TEST_F(PlayerAdvisorTest, EachRefreshFindsTheSettingsTableAsItIsThen)
{
    TwoTypeAdvisor* source = TwoTypeAdvisor::New(notifications);
    RefreshAlone(source);
    Game::Notification* first = source->FindActive(8);
    ASSERT_NE(nullptr, first) << "no table: every type is on";
    ASSERT_NE(nullptr, source->FindActive(9));

    Game::NotificationSettingsTable* settings = RestrictType(8);
    source->Refresh();
    EXPECT_TRUE(first->IsDone()) << "a check outside the monitor's refresh finds the table added since";
    EXPECT_EQ(nullptr, source->FindActive(8));

    RefreshAlone(source);
    EXPECT_EQ(nullptr, source->FindActive(8));
    Game::Notification* nine = source->FindActive(9);
    EXPECT_NE(nullptr, nine) << "type 9 is not listed: still on";

    settings->SetScenarioRestrictsNotifications(false);
    RefreshAlone(source);
    EXPECT_NE(nullptr, source->FindActive(8)) << "the table no longer restricts: type 8 is on again";
    EXPECT_EQ(nine, source->FindActive(9));
}

// A handler of the added alert of type 8 that gives the notifications a table switching type 9 off,
// first destroying the table they have (if any): code the refresh's own post runs.
Game::NotificationManager* s_TableSwapTarget = nullptr;
void SwapInTableSilencingNine(Game::Notification* added)
{
    if (added->GetTypeId() != 8)
        return;
    VantoEngine::GameObject* owner = s_TableSwapTarget->get_gameObject();
    if (auto* old = s_TableSwapTarget->GetComponent<Game::NotificationSettingsTable>())
        VantoEngine::Object::DestroyImmediate(old);
    auto* table = owner->AddComponent<Game::NotificationSettingsTable>();
    table->entries = scriptrt::List<Game::NotificationSettingsEntry*>::New();
    table->entries->Add(Game::NotificationSettingsEntry::New(9, true));
    table->Awake();
    table->SetScenarioRestrictsNotifications(true);
}

// A table put in (or swapped) by a handler of the refresh's own post decides the checks after it, as a
// check outside any refresh would find it.
TEST_F(PlayerAdvisorTest, ATableAHandlerPutsInDuringTheRefreshDecidesTheChecksAfter)
{
    s_TableSwapTarget = notifications;
    notifications->AddAdded(static_cast<Game::NotificationHandler*>(
        scriptrt::DelegateFromFunction<&SwapInTableSilencingNine>(Game::NotificationHandler::StaticClass())));
    for (const bool hadTable : {false, true})
    {
        SCOPED_TRACE(hadTable ? "a table replaced" : "a table added where none was");
        if (hadTable)
        {
            auto* table = notifications->get_gameObject()->AddComponent<Game::NotificationSettingsTable>();
            table->entries = scriptrt::List<Game::NotificationSettingsEntry*>::New();
            table->Awake();
        }
        TwoTypeAdvisor* source = TwoTypeAdvisor::New(notifications);
        RefreshAlone(source);
        EXPECT_NE(nullptr, source->FindActive(8));
        EXPECT_EQ(nullptr, source->FindActive(9)) << "the table the handler put in switches type 9 off";
        if (auto* table = notifications->GetComponent<Game::NotificationSettingsTable>())
            VantoEngine::Object::DestroyImmediate(table);
    }
    s_TableSwapTarget = nullptr;
}

// An advisor whose refresh checks one type, true, and then raises while told to.
class OneTypeAdvisor : public Game::AdvisorBase
{
    SCRIPTRT_MANAGED_CLASS(OneTypeAdvisor)
public:
    static OneTypeAdvisor* New(Game::NotificationManager* manager, int32_t type)
    {
        auto* made = static_cast<OneTypeAdvisor*>(scriptrt::ObjectNew(StaticClass()));
        made->Bind(manager, nullptr, nullptr);
        made->typeId = type;
        return made;
    }
    void Refresh() override
    {
        CheckCondition(3, typeId, [] { return true; });
        if (raises)
            Game::Checked::RaiseNullReference("the probe's subject");
    }
    int32_t typeId = 0;
    bool raises = false;
};
SCRIPTRT_CLASS(OneTypeAdvisor, "GameTests.dll", "GameTests", "OneTypeAdvisor", Game::AdvisorBase) {}

// Sources refreshed one after another in one pass hand on the table they found: a later source goes by
// the table a post of an earlier one had its handlers put in, not by what was found before that post.
TEST_F(PlayerAdvisorTest, ASourceLaterInThePassGoesByTheTableAnEarlierSourcesPostPutIn)
{
    s_TableSwapTarget = notifications;
    notifications->AddAdded(static_cast<Game::NotificationHandler*>(
        scriptrt::DelegateFromFunction<&SwapInTableSilencingNine>(Game::NotificationHandler::StaticClass())));
    OneTypeAdvisor* before = OneTypeAdvisor::New(notifications, 9);
    OneTypeAdvisor* swapping = OneTypeAdvisor::New(notifications, 8);
    OneTypeAdvisor* after = OneTypeAdvisor::New(notifications, 9);
    Game::NotificationSource::SettingsLookup pass;
    for (OneTypeAdvisor* source : {before, swapping, after})
        source->RefreshWithSettings(pass);
    EXPECT_NE(nullptr, before->FindActive(9)) << "no table yet: type 9 is on";
    EXPECT_NE(nullptr, swapping->FindActive(8));
    EXPECT_EQ(nullptr, after->FindActive(9)) << "the table the handler put in switches type 9 off";
    EXPECT_EQ(notifications->GetComponent<Game::NotificationSettingsTable>(), pass.settings)
        << "the pass hands on the table found last";

    OneTypeAdvisor* nextPass = OneTypeAdvisor::New(notifications, 9);
    if (auto* table = notifications->GetComponent<Game::NotificationSettingsTable>())
        VantoEngine::Object::DestroyImmediate(table);
    RefreshAlone(nextPass);
    EXPECT_NE(nullptr, nextPass->FindActive(9)) << "a new pass finds the table gone";
    s_TableSwapTarget = nullptr;
}

// The sources of the probe pass below, and whether a pass hands the table from source to source (as the
// monitor does) or has each source find it itself. Static storage and the collector's heap, so the
// sources stay reachable.
Game::GameList<OneTypeAdvisor*> s_PassSources;
bool s_PassHandsTableOn = false;

void RunProbePass()
{
    Game::NotificationSource::SettingsLookup pass;
    for (OneTypeAdvisor* source : Game::GameList<OneTypeAdvisor*>(s_PassSources))
    {
        if (s_PassHandsTableOn)
            source->RefreshWithSettings(pass);
        else
            RefreshAlone(source);
    }
}

void TakeTableOnEight(Game::Notification* added)
{
    if (added->GetTypeId() != 8)
        return;
    if (auto* table = s_TableSwapTarget->GetComponent<Game::NotificationSettingsTable>())
        VantoEngine::Object::DestroyImmediate(table);
}

void SwapTableAndPassAgainOnEight(Game::Notification* added)
{
    if (added->GetTypeId() != 8)
        return;
    SwapInTableSilencingNine(added);
    RunProbePass();
}

template <auto Function> Game::NotificationHandler* MakeHandler()
{
    return static_cast<Game::NotificationHandler*>(
        scriptrt::DelegateFromFunction<Function>(Game::NotificationHandler::StaticClass()));
}

// A pass that hands the table on leaves every source's alerts as a pass whose sources each find the table
// would: whatever a post's handlers do to the table (put one in, take it away, run a pass of their own)
// and when a source raises mid-pass, the table changed before the next pass.
TEST_F(PlayerAdvisorTest, APassHandingTheTableOnLeavesTheAlertsOfSourcesThatEachFindIt)
{
    using Handler = Game::NotificationHandler* (*)();
    struct Case
    {
        const char* name;
        Handler makeOnPost;
        bool tableSilencingNine; // at the start
        bool sourceThreeRaises;  // in the first pass, after its check; type 9 is silenced before the second
        const char* expected;    // per source (types 9, 8, 9, 9) whether it has its alert, after each pass
    };
    const Case cases[] = {
        {"a post's handler swaps the table in", &MakeHandler<&SwapInTableSilencingNine>, false, false, "xx--/-x--"},
        {"a post's handler takes the table away", &MakeHandler<&TakeTableOnEight>, true, false, "-xxx/xxxx"},
        {"a post's handler swaps it and passes again", &MakeHandler<&SwapTableAndPassAgainOnEight>, false, false,
         "-x--/-x--"},
        {"a source raises mid-pass", nullptr, false, true, "xxx-/-x--"},
    };
    s_TableSwapTarget = notifications;
    for (const Case& c : cases)
    {
        for (const bool handsOn : {false, true})
        {
            SCOPED_TRACE(std::string(c.name) + (handsOn ? ", handed on" : ", each source finds it"));
            Game::NotificationHandler* handler = c.makeOnPost != nullptr ? c.makeOnPost() : nullptr;
            if (handler != nullptr)
                notifications->AddAdded(handler);
            if (c.tableSilencingNine)
                RestrictType(9);
            s_PassHandsTableOn = handsOn;
            s_PassSources.clear();
            for (const int32_t type : {9, 8, 9, 9})
                s_PassSources.push_back(OneTypeAdvisor::New(notifications, type));
            s_PassSources[2]->raises = c.sourceThreeRaises;
            std::string outcome;
            for (const int pass : {1, 2})
            {
                try
                {
                    RunProbePass();
                }
                catch (const scriptrt::ManagedException&)
                {
                    EXPECT_EQ(1, pass) << "only the raising source's pass raises";
                }
                s_PassSources[2]->raises = false;
                if (c.sourceThreeRaises && pass == 1)
                    RestrictType(9);
                if (pass == 2)
                    outcome += '/';
                for (OneTypeAdvisor* source : s_PassSources)
                    outcome += source->FindActive(source->typeId) != nullptr ? 'x' : '-';
            }
            EXPECT_EQ(c.expected, outcome);
            if (handler != nullptr)
                notifications->RemoveAdded(handler);
            while (auto* table = notifications->GetComponent<Game::NotificationSettingsTable>())
                VantoEngine::Object::DestroyImmediate(table);
        }
    }
    s_PassSources.clear();
    s_TableSwapTarget = nullptr;
}

TEST_F(PlayerAdvisorTest, MembersAtRiskAreWarnedOnceNeverThePlayerOrTheLeaderAndLeavingTheBlocForgetsThem)
{
    SetRelationToLeader(0, 0.0f);
    SetRelationToLeader(2, 90.0f); // a risk of exactly the threshold
    SetRelationToLeader(3, 95.0f);
    advisor->CheckBloc();
    EXPECT_EQ(nullptr, advisor->GetBlocWarning(N(0))) << "the player";
    EXPECT_EQ(nullptr, advisor->GetBlocWarning(N(1))) << "the leader";
    Game::Notification* warned = advisor->GetBlocWarning(N(2));
    ASSERT_NE(nullptr, warned);
    EXPECT_EQ(3, warned->GetTypeId());
    EXPECT_EQ(nullptr, advisor->GetBlocWarning(N(3))) << "below the threshold";
    advisor->CheckBloc();
    EXPECT_EQ(warned, advisor->GetBlocWarning(N(2))) << "not warned again";

    warned->Update();
    EXPECT_FALSE(warned->IsDone()) << "a risk equal to the threshold keeps the warning";
    SetRelationToLeader(2, 95.0f);
    warned->Update();
    EXPECT_TRUE(warned->IsDone());
    advisor->CheckBloc();
    EXPECT_EQ(nullptr, advisor->GetBlocWarning(N(2))) << "an expired warning may be raised again";

    SetRelationToLeader(2, 0.0f);
    advisor->CheckBloc();
    ASSERT_EQ(1, advisor->GetBlocWarningCount());
    ASSERT_TRUE(blocs->LeaveBloc(N(0), west, true));
    advisor->CheckBloc();
    EXPECT_EQ(0, advisor->GetBlocWarningCount());
}

// The monitor's passes of one run of its ticks: the next pass takes over the advisor's checks only
// when they changed none of its alerts. Dropping an expired warning is such a change: the pass after it
// warns the member again, the same day.
TEST_F(PlayerAdvisorTest, ThePassAfterAChecksChangeChecksAgain)
{
    const auto refreshIn = [this](uint64_t number, bool follows)
    {
        Game::NotificationSource::SettingsLookup pass;
        pass.pass = number;
        pass.followsLastPass = follows;
        advisor->RefreshWithSettings(pass);
    };
    SetRelationToLeader(0, 0.0f);
    SetRelationToLeader(3, 0.0f);
    SetRelationToLeader(2, 95.0f);
    refreshIn(1000, false);
    refreshIn(1001, true);
    ASSERT_EQ(nullptr, advisor->GetBlocWarning(N(2)));

    SetRelationToLeader(2, 90.0f); // the next day
    refreshIn(2000, false);
    Game::Notification* warned = advisor->GetBlocWarning(N(2));
    ASSERT_NE(nullptr, warned);
    warned->MarkDone(true); // the day after
    refreshIn(3000, false);
    EXPECT_EQ(nullptr, advisor->GetBlocWarning(N(2))) << "the expired warning is dropped";
    refreshIn(3001, true);
    ASSERT_NE(nullptr, advisor->GetBlocWarning(N(2))) << "and the next pass warns again";
    EXPECT_NE(warned, advisor->GetBlocWarning(N(2)));
}

Game::BlocManager* s_LeavingBlocs = nullptr;
// The handler of the first bloc warning: its member leaves the bloc at once.
void MemberLeavesOnItsWarning(Game::Notification* added)
{
    if (added->GetTypeId() == 3 && s_LeavingBlocs != nullptr)
    {
        Game::BlocManager* blocs = std::exchange(s_LeavingBlocs, nullptr);
        blocs->LeaveBloc(added->GetNation(), blocs->GetBlocs()[0], true);
    }
}

TEST_F(PlayerAdvisorTest, TheMemberWalkGoesOnOverTheMembersAsTheyWereWhenAWarningChangesThem)
{
    SetRelationToLeader(2, 0.0f);
    SetRelationToLeader(3, 0.0f);
    s_LeavingBlocs = blocs;
    notifications->AddAdded(static_cast<Game::NotificationHandler*>(
        scriptrt::DelegateFromFunction<&MemberLeavesOnItsWarning>(Game::NotificationHandler::StaticClass())));
    advisor->CheckBloc();
    EXPECT_EQ(nullptr, s_LeavingBlocs) << "the first warning's handler ran";
    ASSERT_EQ(2, advisor->GetBlocWarningCount());
    EXPECT_NE(nullptr, advisor->GetBlocWarning(N(2)));
    EXPECT_NE(nullptr, advisor->GetBlocWarning(N(3))) << "the member after the one that left is warned too";
    s_LeavingBlocs = nullptr;
}

TEST_F(PlayerAdvisorTest, ALeaderMemberIsNoLongerAtRisk)
{
    SetRelationToLeader(2, 0.0f);
    auto* warning = Game::BlocMemberRiskNotification::New(N(2), west);
    warning->Update();
    EXPECT_FALSE(warning->IsDone());
    west->SetLeader(N(2));
    warning->Update();
    EXPECT_TRUE(warning->IsDone());
}

TEST_F(PlayerAdvisorTest, TheDebtRatioWarningStartsAtTheThresholdAndAZeroFactorGivesNoRatio)
{
    notifications->GetThresholds()->stateRatioThreshold = 1.0f;
    Game::NationStateSet* set = N(0)->GetStateSet();
    ASSERT_NE(nullptr, set);
    set->SetLastRatio(0.5f);
    EXPECT_FALSE(advisor->CheckStateRatio());
    set->SetLastRatio(1.0f); // the event's threshold is 1 without a cycle manager or a stage
    EXPECT_TRUE(advisor->CheckStateRatio());
    Game::Notification* warning = advisor->GetStateRatioWarning();
    ASSERT_NE(nullptr, warning);
    EXPECT_EQ(6, warning->GetTypeId());
    EXPECT_TRUE(advisor->CheckStateRatio());
    EXPECT_EQ(warning, advisor->GetStateRatioWarning()) << "kept while it has not expired";
    set->SetLastRatio(0.9f);
    warning->Update();
    EXPECT_TRUE(warning->IsDone());

    float ratio = -1.0f;
    auto* cycle = static_cast<Game::WorldCycleManager*>(
        MakeBehaviour(Game::WorldCycleManager::StaticClass(), "Cycle").GetInstance());
    cycle->ratioThreshold = 0.0f;
    Game::SessionlessModuleWorld world{nullptr, cycle, registry, N(0), nullptr, relations, blocs};
    world.notifications = notifications;
    Game::SetSessionlessModuleWorld(world);
    EXPECT_FALSE(Game::TryStateRatio(N(0), ratio));
    EXPECT_FALSE(advisor->CheckStateRatio()) << "a factor of 0 is no ratio, not an infinity";
}
} // namespace advisortests

namespace advisortests
{
// The weak leadership notice (kind 0, category 3, type 34) stays up exactly while its condition holds;
// without a condition it is done at its first refresh.
TEST_F(PlayerAdvisorTest, AConditionNoticeWithoutAConditionIsDoneAtItsFirstRefresh)
{
    Game::ConditionNotification* notice =
        Game::ConditionNotification::New(3, Game::PlayerAdvisor::kLeadershipTypeId, N(0), nullptr, notifications);
    EXPECT_EQ(Game::kNotificationAlert, notice->GetKind());
    EXPECT_EQ(3, notice->GetCategory());
    EXPECT_EQ(Game::PlayerAdvisor::kLeadershipTypeId, notice->GetTypeId());
    notice->Update();
    EXPECT_TRUE(notice->IsDone());
}

// With the player's leadership active and its share at or below the threshold (no leadership holds any
// strength: a share of 0) the advisor posts one notice, and no second while that one is open; once the
// leadership ends the notice is done at its refresh, and a weak leadership later gets a new one.
TEST_F(PlayerAdvisorTest, AWeakLeadershipGetsOneNoticeWhileItIsOpenAndANewOneAfterItEnded)
{
    Game::BlocLeadership* leadership = Game::BlocLeadership::OfNation(N(0));
    ASSERT_NE(nullptr, leadership);
    advisor->RunChecks();
    EXPECT_EQ(nullptr, advisor->GetLeadershipWarning()) << "an inactive leadership is not warned about";

    leadership->SetActive(true);
    ASSERT_LE(leadership->GetStrengthRatio(), notifications->GetThresholds()->leadershipThreshold);
    advisor->RunChecks();
    Game::Notification* first = advisor->GetLeadershipWarning();
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(Game::PlayerAdvisor::kLeadershipTypeId, first->GetTypeId());
    first->Update();
    EXPECT_FALSE(first->IsDone()) << "open while the leadership stays weak";
    advisor->RunChecks();
    EXPECT_EQ(first, advisor->GetLeadershipWarning()) << "no second notice while the first is open";

    notifications->GetThresholds()->leadershipThreshold = -1.0f;
    first->Update();
    EXPECT_TRUE(first->IsDone()) << "its condition no longer holds";
    advisor->RunChecks();
    EXPECT_EQ(first, advisor->GetLeadershipWarning()) << "a strong leadership gets none";

    notifications->Update();
    EXPECT_TRUE(first->IsExpired()) << "swept away";
    notifications->GetThresholds()->leadershipThreshold = 0.1f;
    advisor->RunChecks();
    EXPECT_NE(first, advisor->GetLeadershipWarning()) << "weak again after the first ended: a new notice";
    leadership->SetActive(false);
}
} // namespace advisortests
