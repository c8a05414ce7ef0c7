// The war source of the notification list: one alert per war of the player with a front (a rebellion
// war's only while its front fights, made again after it expired), the warmonger alerts at each
// nation's threshold, its own alerts in step with the player's warmonger points and the active chains;
// the secession chains' province and chain alerts; the war alert's text, its
// end and its click; the announcement of the running wars at the start of play; and a side whose
// special action is switched on showing its war's alert.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Wars/SecessionChain.h"
#include "Game/Diplomacy/Wars/SecessionRecord.h"
#include "Game/Diplomacy/Wars/WarOption.h"
#include "Game/Diplomacy/Wars/WarTestSupport.h"
#include "Game/GameTestSupport.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/FloatValueModule.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/KindTwentyOneModule.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Rules/Advisor/PlayerAdvisor.h"
#include "Game/Rules/Notifications/AlertMonitor.h"
#include "Game/Rules/Notifications/NationThresholdNotification.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/Rules/Notifications/NotificationSettingsTable.h"
#include "Game/Rules/Notifications/NotificationThresholds.h"
#include "Game/Rules/Notifications/PairRecordWatcher.h"
#include "Game/Rules/Notifications/SecessionNotifications.h"
#include "Game/Rules/Notifications/WarNotification.h"
#include "Game/Rules/Notifications/WarNotificationSource.h"
#include "Game/Rules/Notifications/WarOptionNotification.h"
#include "Runtime/Scripting/Serialization/ManagedJSONTransfer.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace wartests
{
namespace
{
using Game::WarNotification;
using Game::WarNotificationSource;

// What the alert hooks of the war screens were asked.
struct AlertScreenLog
{
    std::vector<std::string> calls;
    std::vector<const void*> objects;
    bool blocking = false;
    bool frontScreenShown = false;
};

AlertScreenLog* alertLog = nullptr;

void AlertRecord(const char* call, const void* object)
{
    alertLog->calls.emplace_back(call);
    alertLog->objects.push_back(object);
}

Game::WarScreens AlertScreens()
{
    Game::WarScreens s;
    s.showWarPanel = [](WarFront* front) { AlertRecord("showWarPanel", front); };
    s.isBlockingPanelShown = [] { return alertLog->blocking; };
    s.hideWarPanel = [] { AlertRecord("hideWarPanel", nullptr); };
    s.showPeaceTalks = [](Game::WarSideRecord* record) { AlertRecord("showPeaceTalks", record); };
    s.isFrontScreenShown = [] { return alertLog->frontScreenShown; };
    s.refreshFrontScreen = [](WarFront* front) { AlertRecord("refreshFrontScreen", front); };
    return s;
}
} // namespace

class WarNotificationSourceTest : public WarTest
{
protected:
    void SetUp() override
    {
        WarTest::SetUp();
        alertLog = &log;
    }

    void TearDown() override
    {
        Game::SetSessionlessModuleWorld({});
        WarManager::Screens = {};
        alertLog = nullptr;
        WarTest::TearDown();
    }

    // `count` nations with n0 the player's, a notification manager the wars reach, and its sources
    // set up.
    void MakeAlertWorld(int32_t count)
    {
        MakeWarWorld(count);
        N(0)->SetIsPlayer(true);
        NovaBehaviour& native = Make(Game::NotificationManager::StaticClass(), true, "Notifications");
        notificationsBehaviour = &native;
        notifications = static_cast<Game::NotificationManager*>(native.GetInstance());
        Game::SetSessionlessModuleWorld(
            {nullptr, nullptr, registry, N(0), nullptr, relations, blocs, wars, nullptr, 0, notifications});
        ASSERT_TRUE(notifications->SetUpSources(Game::GameSession::kStatePlaying, N(0), registry));
        source = notifications->GetWarSource();
        ASSERT_NE(source, nullptr);
    }

    // n3 a spawned rebel nation of n0, at war with it in a rebellion war whose front is made.
    War* RebellionWar()
    {
        N(3)->SetIsRebel(true);
        N(3)->SetIsSpawned(true);
        N(0)->SetRebelNation(N(3));
        War* war = wars->StartWar(N(0), N(3), false, false);
        war->SetRebellionWar(true);
        war->CreateLink(0);
        return war;
    }

    void Fight(WarFront* front)
    {
        front->Start();
        for (int32_t day = 0; day < 100 && front->GetState() == FrontState::Mobilising; ++day)
            NextDay();
        ASSERT_EQ(front->GetState(), FrontState::Fighting);
    }

    std::vector<WarNotification*> WarAlerts()
    {
        std::vector<WarNotification*> found;
        for (Game::Notification* n : notifications->GetList(Game::kNotificationAlert))
            if (auto* alert = dynamic_cast<WarNotification*>(n))
                found.push_back(alert);
        return found;
    }

    int32_t AlertsOfType(int32_t typeId)
    {
        int32_t count = 0;
        for (Game::Notification* n : notifications->GetList(Game::kNotificationAlert))
            count += n->GetTypeId() == typeId ? 1 : 0;
        return count;
    }

    static void SetWarmonger(Nation* nation, int32_t points)
    {
        Game::IntValueModule::Of(nation->GetKind4Module())->SetValue(points);
    }

    int32_t Calls(const char* call) const
    {
        return static_cast<int32_t>(std::count(log.calls.begin(), log.calls.end(), call));
    }

    Game::NotificationManager* notifications = nullptr;
    NovaBehaviour* notificationsBehaviour = nullptr;
    WarNotificationSource* source = nullptr;
    AlertScreenLog log;
};

// ---- Set-up ----

TEST_F(WarNotificationSourceTest, TheSourcesAreMadeOnlyInPlayWithAPlayersNation)
{
    MakeAlertWorld(3);
    source->RefreshWarmongerNotifications();
    EXPECT_TRUE(notifications->GetList(Game::kNotificationAlert).empty())
        << "the default thresholds are above 0 points";
    WarNotificationSource* first = source;
    const struct
    {
        int32_t state;
        Nation* player;
        bool made;
    } cases[] = {
        {Game::GameSession::kStatePreparing, N(0), false},
        {Game::GameSession::kStateLoading, N(0), false},
        {Game::GameSession::kStatePlaying, nullptr, false},
        {Game::GameSession::kStatePlaying, N(1), true},
    };
    for (const auto& c : cases)
    {
        WarNotificationSource* before = notifications->GetWarSource();
        EXPECT_EQ(notifications->SetUpSources(c.state, c.player, registry), c.made) << c.state;
        EXPECT_EQ(notifications->GetWarSource() != before, c.made) << c.state;
    }
    EXPECT_NE(notifications->GetWarSource(), first) << "a new game's source replaces the earlier one";
    EXPECT_EQ(notifications->GetWarSource()->GetPlayer(), N(1));
    EXPECT_EQ(notifications->GetWarSource()->GetThresholds(), notifications->GetThresholds());
}

// Another game set up in the same session: the earlier source's alerts leave with the next sweep, so
// the player's war has one alert, not two.
TEST_F(WarNotificationSourceTest, ANewSetUpWithdrawsTheEarlierSourcesAlerts)
{
    MakeAlertWorld(3);
    War* war = wars->StartWar(N(0), N(1), false, true);
    war->CreateLink(0);
    notifications->GetThresholds()->warmongerThreshold = 1;
    notifications->GetThresholds()->playerWarmongerThreshold = 0;
    SetWarmonger(N(2), 1);
    notifications->GetSettings()->CheckProducers();
    const size_t made = notifications->GetList(Game::kNotificationAlert).size();
    // Beside them the player's advisor keeps its own alerts, which a new set-up replaces as well.
    size_t advisorAlerts = 0;
    for (Game::Notification* alert : notifications->GetList(Game::kNotificationAlert))
        advisorAlerts += notifications->GetAdvisor()->FindActive(alert->GetTypeId()) == alert ? 1 : 0;
    ASSERT_EQ(made - advisorAlerts, 4u) << "the war's, n2's and the player's warmonger alerts and the source's own";

    ASSERT_TRUE(notifications->SetUpSources(Game::GameSession::kStatePlaying, N(0), registry));
    notifications->Update();
    EXPECT_TRUE(notifications->GetList(Game::kNotificationAlert).empty());
    notifications->GetSettings()->CheckProducers();
    EXPECT_EQ(notifications->GetList(Game::kNotificationAlert).size(), made);
    EXPECT_EQ(WarAlerts().size(), 1u);
}

// ---- The player's wars ----

// One alert per war of the player that has a front, of the war's type, named "attacker ... defender";
// a war without a front gets none, and refreshing again adds none.
TEST_F(WarNotificationSourceTest, EachWarOfThePlayerWithAFrontHasOneAlertOfItsType)
{
    MakeAlertWorld(5);
    War* plain = wars->StartWar(N(0), N(1), false, true);
    plain->CreateLink(0);
    // Declared on the player: its front opens at once, the clock paused.
    War* secession = wars->StartWar(N(2), N(0), false, true);
    secession->SetSecessionWar(true);
    warClock->Resume();
    War* unopened = wars->StartWar(N(0), N(4), false, true);
    ASSERT_TRUE(plain && secession && unopened);

    source->Refresh();
    source->Refresh();
    const std::vector<WarNotification*> alerts = WarAlerts();
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(source->FindWarNotification(unopened), nullptr);
    WarNotification* first = source->FindWarNotification(plain);
    WarNotification* second = source->FindWarNotification(secession);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->GetTypeId(), WarNotification::kOtherWarTypeId);
    EXPECT_EQ(second->GetTypeId(), WarNotification::kSecessionWarTypeId);
    EXPECT_EQ(first->GetKind(), Game::kNotificationAlert);
    EXPECT_EQ(first->GetCategory(), WarNotification::kCategory);
    const std::string text = gametestsupport::Utf8(first->GetTitle());
    EXPECT_EQ(text.find("n0"), 0u) << text;
    EXPECT_NE(text.find(" n1"), std::string::npos) << text;
    const std::string secessionText = gametestsupport::Utf8(second->GetTitle());
    EXPECT_EQ(secessionText.find("n2"), 0u) << secessionText;
    EXPECT_EQ(secessionText.find("n0"), std::string::npos) << "no chain names a secession war's province";
    EXPECT_EQ(source->ShowWarNotification(plain), first) << "the live alert is shown, not a second";
    EXPECT_EQ(source->ShowWarNotification(unopened), nullptr);
    EXPECT_EQ(WarAlerts().size(), 2u);
}

// The monitor's passes of one run of its ticks: the next pass takes over the source's checks only when
// they changed none of its alerts. Dropping an expired war alert is such a change, and so is the
// warmonger walk's: the pass after it makes the new alert, the same day.
TEST_F(WarNotificationSourceTest, ThePassAfterAChecksChangeChecksAgain)
{
    MakeAlertWorld(4);
    notifications->GetThresholds()->playerWarmongerThreshold = 5;
    notifications->GetThresholds()->warmongerThreshold = 5;
    const auto refreshIn = [this](uint64_t number, bool follows)
    {
        Game::NotificationSource::SettingsLookup pass;
        pass.pass = number;
        pass.followsLastPass = follows;
        source->RefreshWithSettings(pass);
    };
    War* war = wars->StartWar(N(0), N(1), false, true);
    war->CreateLink(0);
    refreshIn(1000, false);
    WarNotification* alert = source->FindWarNotification(war);
    ASSERT_NE(alert, nullptr);
    refreshIn(1001, true);
    EXPECT_EQ(source->FindWarNotification(war), alert);

    alert->SetDismissed(true); // the next day
    alert->MarkDone(true);
    refreshIn(2000, false);
    EXPECT_EQ(source->FindWarNotification(war), nullptr) << "the expired alert is dropped";
    refreshIn(2001, true);
    WarNotification* again = source->FindWarNotification(war);
    ASSERT_NE(again, nullptr) << "and the next pass makes a new one";
    EXPECT_NE(again, alert);

    SetWarmonger(N(2), 5); // the next day
    refreshIn(3000, false);
    Game::NationThresholdNotification* warmonger = source->FindWarmongerNotification(N(2));
    ASSERT_NE(warmonger, nullptr);
    SetWarmonger(N(2), 0); // the day after
    notifications->Update();
    ASSERT_TRUE(warmonger->IsExpired());
    SetWarmonger(N(2), 5);
    refreshIn(4000, false);
    EXPECT_EQ(source->FindWarmongerNotification(N(2)), nullptr) << "the expired alert is dropped";
    refreshIn(4001, true);
    ASSERT_NE(source->FindWarmongerNotification(N(2)), nullptr) << "and the next pass makes a new one";
    EXPECT_NE(source->FindWarmongerNotification(N(2)), warmonger);
}

// A rebellion war's alert is made only while its front fights; once it expired the next refresh drops
// it and the one after makes a new one; a closed rebel front gets none and its alert is done.
TEST_F(WarNotificationSourceTest, ARebellionWarsAlertOnlyWhileItsFrontFightsAndAgainAfterItExpired)
{
    MakeAlertWorld(4);
    War* war = RebellionWar();
    WarFront* front = war->GetLink();
    source->Refresh();
    EXPECT_EQ(source->FindWarNotification(war), nullptr) << "created";
    front->Start();
    source->Refresh();
    EXPECT_EQ(source->FindWarNotification(war), nullptr) << "mobilising";
    Fight(front);
    source->Refresh();
    WarNotification* alert = source->FindWarNotification(war);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->GetTypeId(), WarNotification::kRebellionWarTypeId);

    alert->SetDismissed(true);
    alert->MarkDone(true);
    notifications->Update();
    EXPECT_TRUE(WarAlerts().empty()) << "swept";
    source->Refresh();
    EXPECT_EQ(source->FindWarNotification(war), nullptr) << "the expired alert is dropped";
    source->Refresh();
    WarNotification* again = source->FindWarNotification(war);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, alert);
    EXPECT_EQ(WarAlerts().size(), 1u);

    front->Close();
    again->CheckDone();
    EXPECT_TRUE(again->IsDone()) << "a rebellion front that closed";
    source->Refresh();
    EXPECT_EQ(source->FindWarNotification(war), nullptr) << "the ended war's alert leaves the source";
    EXPECT_EQ(WarAlerts(), std::vector<WarNotification*>{again}) << "a closed rebel front gets no new alert";
}

// The alert ends without its war's front, for a war the player is not in whose defender is no spawned
// nation, for a decided secession war and a rebellion front that concluded; otherwise it stays.
TEST_F(WarNotificationSourceTest, AnAlertIsDoneWhenItsWarNoLongerConcernsThePlayer)
{
    MakeAlertWorld(7);
    War* withFront = wars->StartWar(N(0), N(1), false, true);
    withFront->CreateLink(0);
    War* computers = wars->StartWar(N(4), N(5), false, true);
    computers->CreateLink(0);
    // Declared on the player: its front opens at once, the clock paused.
    War* secession = wars->StartWar(N(2), N(0), false, true);
    secession->SetSecessionWar(true);
    warClock->Resume();
    War* rebellion = RebellionWar();
    War* noFront = wars->StartWar(N(0), N(6), false, true);
    ASSERT_TRUE(withFront && computers && secession && rebellion && noFront);

    struct Case
    {
        const char* name;
        War* war;
        std::function<void()> change;
        bool done;
    };
    const Case cases[] = {
        {"the player's war", withFront, [] {}, false},
        {"no front", noFront, [] {}, true},
        {"no war", nullptr, [] {}, true},
        {"the computers' war, defender not spawned", computers, [] {}, true},
        {"the computers' war, defender spawned", computers, [&] { N(5)->SetIsSpawned(true); }, false},
        {"a secession war not decided", secession, [] {}, false},
        {"a decided secession war", secession,
         [&] { secession->GetLink()->Conclude(secession->GetLink()->GetFirstSide()); }, true},
        {"a rebellion front fighting", rebellion, [&] { Fight(rebellion->GetLink()); }, false},
        {"a concluded rebellion front", rebellion,
         [&] { rebellion->GetLink()->Conclude(rebellion->GetLink()->GetSecondSide()); }, true},
    };
    for (const Case& c : cases)
    {
        c.change();
        WarNotification* alert = WarNotification::New(c.war, WarNotification::kOtherWarTypeId);
        alert->Update();
        EXPECT_EQ(alert->IsDone(), c.done) << c.name;
    }
}

// The click: the war panel on a fighting front; the peace talks of the player's side once the front
// concluded, unless a blocking panel is up; nothing before the front fights or with no screens.
TEST_F(WarNotificationSourceTest, TheAlertsClickOpensTheWarPanelOrThePeaceTalks)
{
    MakeAlertWorld(3);
    War* war = wars->StartWar(N(0), N(1), false, true);
    WarFront* front = war->CreateLink(0);
    WarNotification* alert = source->ShowWarNotification(war);
    ASSERT_NE(alert, nullptr);
    WarManager::Screens = AlertScreens();
    EXPECT_FALSE(alert->Activate()) << "created";
    EXPECT_TRUE(log.calls.empty());

    Fight(front);
    EXPECT_TRUE(alert->Activate());
    ASSERT_EQ(log.calls, std::vector<std::string>{"showWarPanel"});
    EXPECT_EQ(log.objects[0], front);

    front->Conclude(front->GetFirstSide());
    log = {};
    log.blocking = true;
    EXPECT_FALSE(alert->Activate()) << "a blocking panel";
    EXPECT_TRUE(log.calls.empty());
    log.blocking = false;
    EXPECT_TRUE(alert->Activate());
    EXPECT_EQ(log.calls, (std::vector<std::string>{"hideWarPanel", "showPeaceTalks"}));
    EXPECT_EQ(log.objects[1], war->GetAttackerSideRecord()) << "the player attacks";

    WarManager::Screens = {};
    war->GetLink()->Close();
    log = {};
    Fight(wars->StartWar(N(0), N(2), false, true)->CreateLink(0));
    WarNotification* unscreened = source->ShowWarNotification(wars->GetWars().back());
    EXPECT_FALSE(unscreened->Activate()) << "no war panel to open";
}

// ---- Warmongers and the source's own alert ----

// Each nation at or above its threshold (the player's own for the player) gets one alert; once it
// expired the next refresh drops it and the one after makes it again while the nation is still there.
TEST_F(WarNotificationSourceTest, WarmongersGetOneAlertAtTheirThresholdAndAgainAfterItExpired)
{
    MakeAlertWorld(4);
    notifications->GetThresholds()->playerWarmongerThreshold = 5;
    notifications->GetThresholds()->warmongerThreshold = 3;
    SetWarmonger(N(0), 4);
    SetWarmonger(N(1), 3);
    SetWarmonger(N(2), 2);
    SetWarmonger(N(3), 9);
    source->RefreshWarmongerNotifications();
    source->RefreshWarmongerNotifications();
    EXPECT_EQ(source->FindWarmongerNotification(N(0)), nullptr) << "4 is below the player's 5";
    EXPECT_NE(source->FindWarmongerNotification(N(1)), nullptr);
    EXPECT_EQ(source->FindWarmongerNotification(N(2)), nullptr);
    EXPECT_NE(source->FindWarmongerNotification(N(3)), nullptr);
    EXPECT_EQ(AlertsOfType(Game::NationThresholdNotification::kTypeId), 2);

    SetWarmonger(N(0), 5);
    source->RefreshWarmongerNotifications();
    ASSERT_NE(source->FindWarmongerNotification(N(0)), nullptr);
    EXPECT_EQ(source->FindWarmongerNotification(N(0))->GetNation(), N(0));

    Game::NationThresholdNotification* before = source->FindWarmongerNotification(N(1));
    SetWarmonger(N(1), 2);
    notifications->Update();
    EXPECT_TRUE(before->IsExpired()) << "below its threshold the alert ends itself";
    SetWarmonger(N(1), 4);
    source->RefreshWarmongerNotifications();
    EXPECT_EQ(source->FindWarmongerNotification(N(1)), nullptr) << "dropped";
    source->RefreshWarmongerNotifications();
    ASSERT_NE(source->FindWarmongerNotification(N(1)), nullptr);
    EXPECT_NE(source->FindWarmongerNotification(N(1)), before);
    EXPECT_EQ(AlertsOfType(Game::NationThresholdNotification::kTypeId), 3);
}

// A scene that leaves the thresholds unset plays with the defaults: every nation, the player's too, is
// alerted from 5 warmonger points on, not at 4.
TEST_F(WarNotificationSourceTest, UnsetThresholdsAlertFromFivePointsOn)
{
    MakeAlertWorld(4);
    const int32_t points[] = {5, 4, 5, 0};
    for (int32_t i = 0; i < 4; ++i)
        SetWarmonger(N(i), points[i]);
    source->RefreshWarmongerNotifications();
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(points[i] >= 5, source->FindWarmongerNotification(N(i)) != nullptr) << "n" << i;
    EXPECT_TRUE(source->IsPlayerWarmongerAboveThreshold());
    EXPECT_EQ(AlertsOfType(WarNotificationSource::kWarmongerAlertTypeId), 1) << "the player's own alert";
    SetWarmonger(N(0), 4);
    EXPECT_FALSE(source->IsPlayerWarmongerAboveThreshold());
}

// A handler of the first warmonger alert that takes the alert's nation out of the world: code a post of
// the walk runs.
Game::WorldRegistry* s_RemovingRegistry = nullptr;
void RemoveTheFirstWarmonger(Game::Notification* added)
{
    auto* warmonger = dynamic_cast<Game::NationThresholdNotification*>(added);
    if (warmonger == nullptr || s_RemovingRegistry == nullptr)
        return;
    Game::WorldRegistry* registry = std::exchange(s_RemovingRegistry, nullptr);
    registry->RemoveNation(warmonger->GetNation());
}

TEST_F(WarNotificationSourceTest, TheWarmongerWalkGoesOnOverTheNationsAsTheyWereWhenAPostChangesThem)
{
    MakeAlertWorld(4);
    notifications->GetThresholds()->warmongerThreshold = 3;
    for (int32_t i = 1; i < 4; ++i)
        SetWarmonger(N(i), 9);
    s_RemovingRegistry = registry;
    notifications->AddAdded(static_cast<Game::NotificationHandler*>(
        scriptrt::DelegateFromFunction<&RemoveTheFirstWarmonger>(Game::NotificationHandler::StaticClass())));
    source->RefreshWarmongerNotifications();
    EXPECT_EQ(s_RemovingRegistry, nullptr) << "the first post's handler ran";
    EXPECT_NE(source->FindWarmongerNotification(N(2)), nullptr) << "the nation after the removed one";
    EXPECT_NE(source->FindWarmongerNotification(N(3)), nullptr);
}

// The source's alert of type id 1 stands while the player's warmonger points are at the player's own
// threshold, once, and goes when they fall below it; a swept one is posted anew.
TEST_F(WarNotificationSourceTest, ItsOwnAlertFollowsThePlayersWarmongerPoints)
{
    MakeAlertWorld(3);
    notifications->GetThresholds()->playerWarmongerThreshold = 10;
    notifications->GetThresholds()->warmongerThreshold = 1;
    const int32_t id = WarNotificationSource::kWarmongerAlertTypeId;
    SetWarmonger(N(0), 9);
    source->RefreshWarmongerNotifications();
    EXPECT_EQ(AlertsOfType(id), 0) << "above every other nation's threshold, below the player's";
    EXPECT_EQ(nullptr, source->FindWarmongerNotification(N(0)));
    SetWarmonger(N(0), 10);
    EXPECT_TRUE(source->IsPlayerWarmongerAboveThreshold());
    source->RefreshWarmongerNotifications();
    EXPECT_NE(nullptr, source->FindWarmongerNotification(N(0))) << "the player's own, like any nation's";
    source->RefreshWarmongerNotifications();
    EXPECT_EQ(AlertsOfType(id), 1);
    Game::Notification* own = source->FindKindNotification(id);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->GetCategory(), WarNotificationSource::kOwnAlertCategory);

    own->SetDismissed(true);
    notifications->Update();
    EXPECT_EQ(AlertsOfType(id), 0) << "dismissed by the player";
    own->SetDismissed(false);
    own->MarkDone(true);
    source->RefreshWarmongerNotifications();
    EXPECT_EQ(AlertsOfType(id), 1) << "posted anew";
    EXPECT_NE(source->FindKindNotification(id), own);

    SetWarmonger(N(0), 3);
    source->RefreshWarmongerNotifications();
    notifications->Update();
    EXPECT_EQ(AlertsOfType(id), 0);
    EXPECT_EQ(source->FindKindNotification(id), nullptr);
}

// A scenario that restricts the type id withdraws the standing alert and posts none, without asking
// the condition; lifting the restriction posts it again.
TEST_F(WarNotificationSourceTest, ItsOwnAlertIsKeptOnlyWhileItsTypeIsEnabled)
{
    MakeAlertWorld(3);
    SetWarmonger(N(0), 1);
    notifications->GetThresholds()->playerWarmongerThreshold = 1;
    const int32_t id = WarNotificationSource::kWarmongerAlertTypeId;
    source->RefreshWarmongerNotifications();
    ASSERT_EQ(AlertsOfType(id), 1);

    NovaBehaviour& native =
        AddPrefabBehaviour(notificationsBehaviour->GetGameObject(), Game::NotificationSettingsTable::StaticClass());
    auto* settings = static_cast<Game::NotificationSettingsTable*>(native.GetInstance());
    settings->entries->Add(Game::NotificationSettingsEntry::New(id, true));
    settings->Awake();
    settings->SetScenarioRestrictsNotifications(true);
    source->RefreshWarmongerNotifications();
    notifications->Update();
    EXPECT_EQ(AlertsOfType(id), 0);
    source->RefreshWarmongerNotifications();
    EXPECT_EQ(AlertsOfType(id), 0);
    int32_t asked = 0;
    source->SyncKind(id,
                     [&asked]
                     {
                         ++asked;
                         return true;
                     });
    EXPECT_EQ(asked, 0) << "a type switched off asks no condition";
    EXPECT_EQ(AlertsOfType(id), 0);
    settings->SetScenarioRestrictsNotifications(false);
    source->RefreshWarmongerNotifications();
    EXPECT_EQ(AlertsOfType(id), 1);
}

// The alert monitor's check refreshes both: the player's war and a warmonger get their alerts.
TEST_F(WarNotificationSourceTest, TheMonitorsCheckRefreshesTheSource)
{
    MakeAlertWorld(3);
    War* war = wars->StartWar(N(0), N(1), false, true);
    war->CreateLink(0);
    notifications->GetThresholds()->warmongerThreshold = 1;
    SetWarmonger(N(2), 1);
    notifications->GetSettings()->CheckProducers();
    EXPECT_NE(source->FindWarNotification(war), nullptr);
    EXPECT_NE(source->FindWarmongerNotification(N(2)), nullptr);
}

// ---- Announcing the wars at the start of play ----

// FrontOpened for each war with a front, in order, past one without a front; the war producer gets the
// alert only of those with a reinforced side (first or second).
TEST_F(WarNotificationSourceTest, AnnounceWarsPassesOverAWarWithoutAFrontAndShowsOnlyReinforcedOnes)
{
    MakeAlertWorld(8);
    War* plain = wars->StartWar(N(1), N(2), false, true);
    plain->CreateLink(0);
    War* secondReinforced = wars->StartWar(N(3), N(4), false, true);
    secondReinforced->CreateLink(0)->GetSecondSide()->SetReinforced(true);
    War* firstReinforced = wars->StartWar(N(0), N(7), false, true);
    firstReinforced->CreateLink(0)->GetFirstSide()->SetReinforced(true);
    War* unopened = wars->StartWar(N(5), N(6), false, true);
    War* after = wars->StartWar(N(6), N(1), false, true);
    ASSERT_TRUE(unopened != nullptr && after != nullptr);
    after->CreateLink(0)->GetFirstSide()->SetReinforced(true);

    static std::vector<War*> opened;
    opened.clear();
    wars->FrontOpened.Add(nullptr, [](scriptrt::ManagedObject*, War* war) { opened.push_back(war); });
    wars->AnnounceWars();
    EXPECT_EQ(opened, (std::vector<War*>{plain, secondReinforced, firstReinforced, after}));
    EXPECT_TRUE(WarAlerts().empty()) << "the screens' announcement posts no alert";
    wars->AnnounceRunningWars();
    EXPECT_EQ(source->FindWarNotification(plain), nullptr);
    EXPECT_NE(source->FindWarNotification(secondReinforced), nullptr);
    EXPECT_NE(source->FindWarNotification(firstReinforced), nullptr);
    EXPECT_EQ(source->FindWarNotification(unopened), nullptr);
    EXPECT_NE(source->FindWarNotification(after), nullptr) << "past the war without a front";
    EXPECT_EQ(WarAlerts().size(), 3u);

    Game::SetSessionlessModuleWorld({nullptr, nullptr, registry, N(0), nullptr, relations, blocs, wars});
    wars->AnnounceRunningWars();
    EXPECT_EQ(WarAlerts().size(), 3u) << "no notification manager: nothing is announced";
}

// Screens that end every war as its front opens: the announcement walks the wars it started with
// and each is announced once; the war producer is then handed no ended war.
TEST_F(WarNotificationSourceTest, AnnouncingWarsThatTheScreensEndMeanwhile)
{
    MakeAlertWorld(6);
    for (int32_t i : {1, 3})
        wars->StartWar(N(i), N(i + 1), false, true)->CreateLink(0)->GetFirstSide()->SetReinforced(true);
    static WarManager* ending;
    static int32_t opened;
    ending = wars;
    opened = 0;
    wars->FrontOpened.Add(nullptr,
                          [](scriptrt::ManagedObject*, War* war)
                          {
                              ++opened;
                              ending->EndWar(war);
                          });
    wars->AnnounceWars();
    EXPECT_EQ(opened, 2);
    EXPECT_TRUE(wars->GetWars().empty());
    wars->AnnounceRunningWars();
    EXPECT_TRUE(WarAlerts().empty());
}

// ---- A side's special action switched on ----

// On a front, the side's war gets its alert (the live one when there is one) and a shown front screen
// shows the front again; off, or with the screen hidden, nothing of that; without sources, no alert.
TEST_F(WarNotificationSourceTest, EnablingASidesActionShowsItsWarsAlertAndRefreshesAShownFrontScreen)
{
    MakeAlertWorld(4);
    WarManager::Screens = AlertScreens();
    War* war = wars->StartWar(N(1), N(2), false, true);
    WarFront* front = war->CreateLink(0);
    front->GetSecondSide()->SetActionEnabled(false);
    EXPECT_EQ(source->FindWarNotification(war), nullptr) << "switched off";
    front->GetSecondSide()->SetActionEnabled(true);
    WarNotification* alert = source->FindWarNotification(war);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(Calls("refreshFrontScreen"), 0) << "the front screen is hidden";

    log.frontScreenShown = true;
    front->GetFirstSide()->SetActionEnabled(true);
    EXPECT_EQ(source->FindWarNotification(war), alert);
    EXPECT_EQ(WarAlerts().size(), 1u);
    ASSERT_EQ(Calls("refreshFrontScreen"), 1);
    EXPECT_EQ(log.objects.back(), front);

    Game::FrontSide* loose = Game::FrontSide::New(N(3), nullptr);
    loose->SetActionEnabled(true);
    EXPECT_EQ(Calls("refreshFrontScreen"), 1) << "a side on no front";

    Game::SetSessionlessModuleWorld({nullptr, nullptr, registry, N(0), nullptr, relations, blocs, wars});
    War* other = wars->StartWar(N(3), N(0), false, true);
    other->CreateLink(0)->GetFirstSide()->SetActionEnabled(true);
    EXPECT_EQ(source->FindWarNotification(other), nullptr) << "no notification manager";
}
} // namespace wartests

namespace wartests
{
// An alert the player dismissed or that ended is not shown again by being found: showing the war
// again (its rebels armed once more) posts a new one, for a war of computers too, which no daily
// refresh walks.
TEST_F(WarNotificationSourceTest, ShowingAWarWhoseAlertWasSweptPostsANewOne)
{
    MakeAlertWorld(4);
    N(2)->SetIsSpawned(true);
    War* war = wars->StartWar(N(1), N(2), false, true);
    WarFront* front = war->CreateLink(0);
    const struct
    {
        const char* name;
        void (*end)(WarNotification*);
    } cases[] = {
        {"dismissed", [](WarNotification* alert) { alert->SetDismissed(true); }},
        {"done", [](WarNotification* alert) { alert->MarkDone(true); }},
    };
    for (const auto& c : cases)
    {
        front->GetSecondSide()->SetActionEnabled(false);
        front->GetSecondSide()->SetActionEnabled(true);
        WarNotification* first = source->FindWarNotification(war);
        ASSERT_NE(first, nullptr) << c.name;
        ASSERT_EQ(WarAlerts().size(), 1u) << c.name;
        c.end(first);
        notifications->Update();
        ASSERT_TRUE(WarAlerts().empty()) << c.name;

        front->GetSecondSide()->SetActionEnabled(false);
        front->GetSecondSide()->SetActionEnabled(true);
        ASSERT_EQ(WarAlerts().size(), 1u) << c.name;
        EXPECT_NE(WarAlerts()[0], first) << c.name;
        EXPECT_EQ(source->ShowWarNotification(war), WarAlerts()[0]) << c.name << ": the live one is kept";
        EXPECT_EQ(WarAlerts().size(), 1u) << c.name;
        WarAlerts()[0]->SetDismissed(true);
        notifications->Update();
    }
}

// The alerts of wars that ended leave the source with their lists' sweep instead of piling up.
TEST_F(WarNotificationSourceTest, TheAlertsOfEndedWarsDoNotPileUpInTheSource)
{
    MakeAlertWorld(4);
    for (int32_t round = 0; round < 3; ++round)
    {
        War* mine = wars->StartWar(N(0), N(1), false, true);
        mine->CreateLink(0);
        War* theirs = wars->StartWar(N(2), N(3), false, true);
        theirs->CreateLink(0)->GetFirstSide()->SetActionEnabled(true);
        notifications->GetSettings()->CheckProducers();
        ASSERT_NE(source->FindWarNotification(mine), nullptr);
        ASSERT_NE(source->FindWarNotification(theirs), nullptr);
        for (War* war : {mine, theirs})
            war->GetLink()->Close();
        ASSERT_TRUE(wars->GetWars().empty());
        notifications->Update();
        notifications->GetSettings()->CheckProducers();
        EXPECT_TRUE(WarAlerts().empty()) << round;
        EXPECT_TRUE(source->GetWarNotifications().empty()) << round;
    }
}

// A nation removed while its warmonger alert is up: the alert ends, and it leaves the source.
TEST_F(WarNotificationSourceTest, ARemovedWarmongersAlertEndsAndLeavesTheSource)
{
    MakeAlertWorld(4);
    notifications->GetThresholds()->warmongerThreshold = 2;
    Nation* removed = N(2);
    Nation* staying = N(3);
    SetWarmonger(removed, 3);
    SetWarmonger(staying, 3);
    notifications->GetSettings()->CheckProducers();
    Game::NationThresholdNotification* alert = source->FindWarmongerNotification(removed);
    ASSERT_NE(alert, nullptr);
    registry->RemoveNation(removed);
    notifications->Update();
    EXPECT_TRUE(alert->IsExpired());
    notifications->GetSettings()->CheckProducers();
    EXPECT_EQ(source->GetWarmongerNotifications(),
              Game::GameList<Game::NationThresholdNotification*>{source->FindWarmongerNotification(staying)});
    EXPECT_NE(source->FindWarmongerNotification(staying), nullptr) << "the others stay";
    EXPECT_EQ(AlertsOfType(Game::NationThresholdNotification::kTypeId), 1);
}

// The thresholds are scene data: the fields the data tool writes reach them, and the alerts follow.
TEST_F(WarNotificationSourceTest, TheScenesThresholdsReachTheSource)
{
    MakeAlertWorld(3);
    EngineString error;
    ASSERT_TRUE(DeserializeJSONIntoObject(
        R"({"thresholds":{"moduleThreshold":4,"playerWarmongerThreshold":6,"warmongerThreshold":2}})",
        notifications->GetSettings(), error, 0))
        << error.c_str();
    const Game::NotificationThresholds* limits = notifications->GetThresholds();
    ASSERT_NE(limits, nullptr);
    EXPECT_EQ(limits->GetModuleThreshold(), 4);
    EXPECT_EQ(limits->GetPlayerWarmongerThreshold(), 6);
    EXPECT_EQ(limits->GetWarmongerThreshold(), 2);
    ASSERT_TRUE(notifications->SetUpSources(Game::GameSession::kStatePlaying, N(0), registry));
    source = notifications->GetWarSource();
    SetWarmonger(N(1), 2);
    notifications->GetSettings()->CheckProducers();
    EXPECT_NE(source->FindWarmongerNotification(N(1)), nullptr);
}

// The player's enemy removed while the war's alert is up: the war ends at its front's next day, its
// alert goes with the next sweep and no refresh brings it back.
TEST_F(WarNotificationSourceTest, AnEnemyRemovedWhileItsWarsAlertIsUpEndsTheAlert)
{
    MakeAlertWorld(3);
    Nation* enemy = N(1);
    War* war = wars->StartWar(N(0), enemy, false, true);
    Fight(war->CreateLink(0));
    notifications->GetSettings()->CheckProducers();
    ASSERT_NE(source->FindWarNotification(war), nullptr);
    registry->RemoveNation(enemy);
    NextDay();
    ASSERT_TRUE(wars->GetWars().empty());
    notifications->Update();
    notifications->GetSettings()->CheckProducers();
    notifications->Update();
    EXPECT_TRUE(WarAlerts().empty());
    EXPECT_TRUE(source->GetWarNotifications().empty());
}

// ---- Secession chains ----

// The chain lists live on the test's stack: a fixture member's storage would not be seen by the
// collector.
class SecessionAlertTest : public WarNotificationSourceTest
{
protected:
    using Chains = Game::GameList<Game::SecessionChain*>;

    Game::SecessionChain* MakeChain(Chains& chains, const char* key)
    {
        auto* chain =
            static_cast<Game::SecessionChain*>(Make(Game::SecessionChain::StaticClass(), true, key).GetInstance());
        chain->key = scriptrt::StringNew(key);
        chain->provinceNotificationTextKey = scriptrt::StringNew("unrest in {0}");
        chain->chainNotificationTextKey = scriptrt::StringNew("separatists stir");
        chain->warNotificationKey = scriptrt::StringNew("the separatists of {0}");
        chains.push_back(chain);
        return chain;
    }
    WarNotificationSource* ChainSource(const Chains& chains)
    {
        return WarNotificationSource::New(notifications, N(0), registry, &chains);
    }
    static Game::Province* Named(Nation* nation, size_t at, const char* name)
    {
        Game::Province* province = nation->GetProvinces()[at];
        province->GetInfo()->displayName = scriptrt::StringNew(name);
        return province;
    }
};

// Provinces a chain tracked before the source existed are announced when it is made; later ones as
// they are tracked, each with the chain's text naming the province and a click that looks at it.
TEST_F(SecessionAlertTest, TrackedProvincesAreAnnouncedAtConstructionAndAsTheyAreTracked)
{
    MakeAlertWorld(3);
    Chains chains;
    Game::SecessionChain* chain = MakeChain(chains, "north");
    chain->TrackProvince(Named(N(0), 0, "Aster Vale"), false);
    WarNotificationSource* watching = ChainSource(chains);
    ASSERT_EQ(1, watching->GetProvinceNotifications().Count());
    chain->TrackProvince(Named(N(1), 0, "Brin"), false);
    ASSERT_EQ(2, watching->GetProvinceNotifications().Count());
    EXPECT_EQ(2, AlertsOfType(Game::SecessionProvinceNotification::kTypeId));
    const Game::Notification* first = (*watching->GetProvinceNotifications().begin()).second;
    EXPECT_EQ("unrest in Aster Vale", gametestsupport::Utf8(first->GetTitle()));
    EXPECT_EQ(Game::SecessionProvinceNotification::kCategory, first->GetCategory());
    ASSERT_NE(nullptr, dynamic_cast<Game::SecessionProvinceAction*>(first->GetAction()));
}

// Active twice in a row: one alert; no longer active: the alert is done and the chain's entry goes; the
// source's own type-2 alert follows whether some chain is active.
TEST_F(SecessionAlertTest, AnActiveChainHasOneAlertUntilItIsNoLongerActive)
{
    MakeAlertWorld(3);
    Chains chains;
    Game::SecessionChain* chain = MakeChain(chains, "north");
    MakeChain(chains, "south");
    WarNotificationSource* watching = ChainSource(chains);
    EXPECT_FALSE(watching->IsAnyChainActive());
    chain->SetActive(true);
    chain->SetActive(true);
    ASSERT_EQ(1, watching->GetChainNotifications().Count());
    Game::Notification* alert = *watching->GetChainNotifications().Find(chain);
    EXPECT_EQ("separatists stir", gametestsupport::Utf8(alert->GetTitle()));
    EXPECT_EQ(Game::SecessionChainNotification::kTypeId, alert->GetTypeId());
    EXPECT_TRUE(watching->IsAnyChainActive());
    watching->RefreshWarmongerNotifications();
    EXPECT_NE(nullptr, watching->FindKindNotification(WarNotificationSource::kChainAlertTypeId));

    chain->SetActive(false);
    EXPECT_TRUE(alert->IsDone());
    EXPECT_EQ(0, watching->GetChainNotifications().Count());
    watching->RefreshWarmongerNotifications();
    EXPECT_EQ(nullptr, watching->FindKindNotification(WarNotificationSource::kChainAlertTypeId));
    chain->SetActive(true);
    EXPECT_EQ(1, watching->GetChainNotifications().Count()) << "active again: a new alert";
    EXPECT_NE(alert, *watching->GetChainNotifications().Find(chain));
}

// Unsubscribed (the notification manager goes, or a new game replaces the source), the chains' events
// reach it no more.
TEST_F(SecessionAlertTest, AfterUnsubscribeTheChainsEventsChangeNothing)
{
    MakeAlertWorld(3);
    Chains chains;
    Game::SecessionChain* chain = MakeChain(chains, "north");
    WarNotificationSource* watching = ChainSource(chains);
    watching->Unsubscribe();
    watching->Unsubscribe();
    const size_t alerts = notifications->GetList(Game::kNotificationAlert).size();
    chain->SetActive(true);
    chain->TrackProvince(N(0)->GetProvinces()[0], false);
    EXPECT_EQ(0, watching->GetChainNotifications().Count());
    EXPECT_EQ(0, watching->GetProvinceNotifications().Count());
    EXPECT_EQ(alerts, notifications->GetList(Game::kNotificationAlert).size());

    // The manager's own source, made in a session without chains, is unsubscribed when it goes.
    WarNotificationSource* held = ChainSource(chains);
    ASSERT_TRUE(notifications->SetUpSources(Game::GameSession::kStatePlaying, N(0), registry));
    held->Withdraw();
    chain->SetActive(false);
    chain->SetActive(true);
    EXPECT_EQ(0, held->GetChainNotifications().Count());
}

// Listeners of a chain that run before the source may end the source or the chain itself while the
// chain raises its event: a withdrawn source is not reached, and a chain gone mid-event gets no alert.
TEST_F(SecessionAlertTest, ASourceOrChainEndedMidEventTakesNoAlert)
{
    MakeAlertWorld(3);
    Chains chains;
    Game::SecessionChain* chain = MakeChain(chains, "north");
    static WarNotificationSource* ended = nullptr;
    chain->ActiveChanged.Add(N(1),
                             [](scriptrt::ManagedObject*, Game::SecessionChain*)
                             {
                                 if (ended != nullptr)
                                     ended->Withdraw();
                             });
    ended = ChainSource(chains);
    const size_t alerts = notifications->GetList(Game::kNotificationAlert).size();
    chain->SetActive(true);
    EXPECT_EQ(0, ended->GetChainNotifications().Count());
    EXPECT_EQ(alerts, notifications->GetList(Game::kNotificationAlert).size());

    chain->SetActive(false);
    Game::SecessionChain* doomed = MakeChain(chains, "south");
    doomed->ActiveChanged.Add(N(1), [](scriptrt::ManagedObject*, Game::SecessionChain* raised)
                              { VantoEngine::Object::DestroyImmediate(raised->get_gameObject()); });
    WarNotificationSource* watching = ChainSource(chains);
    doomed->SetActive(true);
    EXPECT_EQ(0, watching->GetChainNotifications().Count());
    EXPECT_EQ(alerts, notifications->GetList(Game::kNotificationAlert).size());
    EXPECT_FALSE(watching->IsAnyChainActive());
    watching->Unsubscribe();
    ended = nullptr;
}

// A secession war's alert names the seceded province through its chain's war text; a defender without
// provinces gives an empty name, a war without a secession record an empty second part.
TEST_F(SecessionAlertTest, ASecessionWarsAlertNamesTheDefendersFirstProvince)
{
    MakeAlertWorld(3);
    Chains chains;
    Game::SecessionChain* chain = MakeChain(chains, "north");
    const std::string join = gametestsupport::Utf8(N(0)->GetDisplayName()) + " " +
                             gametestsupport::Utf8(Game::TextTable::LookUp(Game::Keys::kWarNotificationJoinKey));
    Named(N(1), 0, "Brin");
    struct Case
    {
        Nation* defender;
        bool withRecord;
        std::string expected;
    };
    Nation* landless = MakeNation("landless");
    const Case cases[] = {
        {N(1), true, join + " the separatists of Brin"},
        {landless, true, join + " the separatists of "},
        {N(1), false, join + " "},
    };
    for (const Case& c : cases)
    {
        War* war = War::New(wars);
        war->SetAttacker(N(0));
        war->SetDefender(c.defender);
        war->SetSecessionWar(true);
        if (c.withRecord)
            war->SetSecessionRecord(Game::SecessionRecord::New(N(1)->GetProvinces()[0], false, chain, chain->key));
        WarNotification* alert = WarNotification::New(war, WarNotification::TypeIdFor(*war));
        EXPECT_EQ(c.expected, gametestsupport::Utf8(alert->GetTitle()));
    }
}

// A war-option entry's alert is done once the entry is gone, finished or its count has run out.
TEST_F(SecessionAlertTest, AWarOptionAlertIsDoneWithItsEntry)
{
    MakeAlertWorld(2);
    struct Case
    {
        int32_t count;
        bool finished;
        bool done;
    };
    for (const Case& c : {Case{3, false, false}, Case{0, false, true}, Case{-1, false, true}, Case{5, true, true}})
    {
        Game::WarOptionEntry* entry = Game::WarOptionEntry::New(N(0), c.count);
        entry->finished = c.finished;
        Game::WarOptionNotification* alert = Game::WarOptionNotification::New(entry);
        EXPECT_EQ(Game::WarOptionNotification::kTypeId, alert->GetTypeId());
        alert->Update();
        EXPECT_EQ(c.done, alert->IsDone()) << c.count << " " << c.finished;
        auto* action = dynamic_cast<Game::WarOptionAction*>(alert->GetAction());
        ASSERT_NE(nullptr, action);
        EXPECT_EQ(N(0)->GetWarOptionModule(), action->module);
    }
    Game::WarOptionNotification* orphan = Game::WarOptionNotification::New(nullptr);
    orphan->Update();
    EXPECT_TRUE(orphan->IsDone());
}

// ---- Treaties of the player ----

// A running treaty of the player is announced once however many checks run (a pact as type 36, a
// truce as 0); treaties between other nations are not the player's.
TEST_F(WarNotificationSourceTest, ARunningTreatyOfThePlayerIsAnnouncedOnce)
{
    MakeAlertWorld(4);
    Game::PairRecordWatcher* watcher = notifications->GetPairRecordWatcher();
    ASSERT_NE(nullptr, watcher);
    wars->GetAgreements()->MakeOrRenew(N(0), N(1), 1, 12);
    wars->GetAgreements()->MakeOrRenew(N(2), N(0), 0, 30);
    wars->GetAgreements()->MakeOrRenew(N(2), N(3), 1, 30);
    for (int32_t check = 0; check < 5; ++check)
        watcher->Check();
    EXPECT_EQ(2, watcher->GetShown().Count());
    EXPECT_EQ(1, AlertsOfType(Game::PairRecordNotification::kPactTypeId));
    EXPECT_EQ(1, AlertsOfType(0));
    const Game::Notification* pact = *watcher->GetShown().Find(wars->GetAgreements()->Find(N(0), N(1), 1));
    const std::string title = gametestsupport::Utf8(pact->GetTitle());
    EXPECT_EQ(Game::Keys::kPactNotificationKey, title) << "no table: the key; its slots are filled when it has them";
    notifications->GetSettings()->CheckProducers();
    EXPECT_EQ(1, AlertsOfType(Game::PairRecordNotification::kPactTypeId)) << "the daily tick checks too";
}

// The alert keeps the definition of the party that is not the player, whichever side the player is on;
// a first nation whose definition bears the player's name counts as the player.
TEST_F(WarNotificationSourceTest, ATreatyAlertKeepsTheDefinitionOfThePartyThatIsNotThePlayer)
{
    MakeAlertWorld(3);
    Game::AgreementRegistry* agreements = wars->GetAgreements();
    const auto alertFor = [&](Game::AgreementRecord* record)
    { return Game::PairRecordNotification::New(nullptr, N(0), registry, record); };
    EXPECT_EQ(N(1)->GetDefinition(), alertFor(agreements->MakeOrRenew(N(0), N(1), 1, 12))->GetDefinition());
    EXPECT_EQ(N(2)->GetDefinition(), alertFor(agreements->MakeOrRenew(N(2), N(0), 0, 30))->GetDefinition());
    N(2)->GetDefinition()->displayName = N(0)->GetDefinition()->displayName;
    EXPECT_EQ(N(1)->GetDefinition(), alertFor(agreements->MakeOrRenew(N(2), N(1), 1, 12))->GetDefinition())
        << "the first bears the player's name";
    EXPECT_EQ(nullptr, alertFor(nullptr)->GetDefinition());
}

// A record at duration 0 leaves the watcher at the next check and its alert ends; the same record
// running again is announced again. A record that ran out and left the list leaves the watcher too.
TEST_F(WarNotificationSourceTest, ATreatyThatRunsOutLeavesTheWatcherAndIsAnnouncedAgainIfItRunsAgain)
{
    MakeAlertWorld(3);
    Game::PairRecordWatcher* watcher = notifications->GetPairRecordWatcher();
    Game::AgreementRecord* record = wars->GetAgreements()->MakeOrRenew(N(0), N(1), 1, 12);
    watcher->Check();
    Game::Notification* first = *watcher->GetShown().Find(record);
    record->daysLeft = 0;
    watcher->Check();
    EXPECT_EQ(nullptr, watcher->GetShown().Find(record));
    notifications->Update();
    EXPECT_EQ(0, AlertsOfType(Game::PairRecordNotification::kPactTypeId)) << "its alert ends with it";
    record->daysLeft = 5;
    watcher->Check();
    ASSERT_NE(nullptr, watcher->GetShown().Find(record));
    EXPECT_NE(first, *watcher->GetShown().Find(record));
    EXPECT_EQ(1, AlertsOfType(Game::PairRecordNotification::kPactTypeId));

    Game::AgreementRecord* truce = wars->GetAgreements()->MakeOrRenew(N(0), N(2), 0, 1);
    watcher->Check();
    ASSERT_NE(nullptr, watcher->GetShown().Find(truce));
    {
        LogCapture quiet;
        for (int32_t day = 0; day < 3; ++day)
            wars->GetAgreements()->Tick();
    }
    ASSERT_EQ(nullptr, wars->GetAgreements()->Find(N(0), N(2), 0));
    watcher->Check();
    EXPECT_EQ(nullptr, watcher->GetShown().Find(truce));
}
// ---- The monitor's thresholds the sources read ----

// The war source's alert of type id 3 stands while the player's kind-5 value is at or above the module
// threshold, on the monitor's checks: not at one below it, posted at it, once, and withdrawn below it.
TEST_F(WarNotificationSourceTest, ItsKind5AlertFollowsTheModuleThreshold)
{
    MakeAlertWorld(3);
    Game::FloatValueModule* kind5 = Game::FloatValueModule::Of(N(0)->GetKind5Module());
    ASSERT_NE(kind5, nullptr);
    notifications->GetThresholds()->moduleThreshold = 12;
    Game::FloatValueModule::Of(N(1)->GetKind5Module())->SetValue(50.0f);
    const int32_t id = WarNotificationSource::kKind5AlertTypeId;
    const struct
    {
        float value;
        int32_t alerts;
    } cases[] = {{11.0f, 0}, {12.0f, 1}, {40.0f, 1}, {11.5f, 0}, {12.0f, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        kind5->SetValue(c.value);
        notifications->GetSettings()->CheckProducers();
        notifications->Update();
        EXPECT_EQ(AlertsOfType(id), c.alerts) << "another nation's value is not the player's";
        EXPECT_EQ(source->FindKindNotification(id) != nullptr, c.alerts == 1);
    }
}

// The advisor's treaty alert (type id 26) stands while a treaty of the player's ends within the day
// threshold of today: a treaty of two other nations does not count, and one past its end day neither.
TEST_F(WarNotificationSourceTest, TheAdvisorsTreatyAlertFollowsTheDayThreshold)
{
    MakeAlertWorld(3);
    Game::PlayerAdvisor* advisor = notifications->GetAdvisor();
    ASSERT_NE(advisor, nullptr);
    const int32_t id = Game::PlayerAdvisor::kTreatyEndingTypeId;
    notifications->GetThresholds()->dayThreshold = 3;
    auto check = [&]
    {
        notifications->GetSettings()->CheckProducers();
        return advisor->FindActive(id) != nullptr;
    };
    wars->GetAgreements()->MakeOrRenew(N(1), N(2), 0, 1);
    EXPECT_FALSE(check()) << "not the player's treaty";
    Game::AgreementRecord* truce = wars->GetAgreements()->MakeOrRenew(N(0), N(1), 1, 5);
    ASSERT_NE(truce, nullptr);
    EXPECT_FALSE(check()) << "5 days left";
    NextDay();
    EXPECT_FALSE(check()) << "4 days left";
    NextDay();
    EXPECT_TRUE(check()) << "3 days left: at the threshold";
    Game::Notification* alert = advisor->FindActive(id);
    EXPECT_EQ(alert->GetCategory(), 2);
    NextDay();
    EXPECT_TRUE(check());
    EXPECT_EQ(advisor->FindActive(id), alert) << "one alert while it holds";
    notifications->GetThresholds()->dayThreshold = 1;
    EXPECT_FALSE(check()) << "2 days left, threshold 1";
    EXPECT_TRUE(alert->IsDone());
}

// A renewed truce keeps its first end day on show but ends when its renewed days run out: the advisor's
// treaty alert follows the days it has left, not the shown end day.
TEST_F(WarNotificationSourceTest, TheAdvisorsTreatyAlertFollowsARenewedTrucesDaysLeft)
{
    MakeAlertWorld(2);
    Game::PlayerAdvisor* advisor = notifications->GetAdvisor();
    ASSERT_NE(advisor, nullptr);
    const int32_t id = Game::PlayerAdvisor::kTreatyEndingTypeId;
    notifications->GetThresholds()->dayThreshold = 3;
    auto check = [&]
    {
        notifications->GetSettings()->CheckProducers();
        return advisor->FindActive(id) != nullptr;
    };
    Game::AgreementRecord* truce = wars->GetAgreements()->MakeOrRenew(N(0), N(1), 0, 2);
    ASSERT_NE(truce, nullptr);
    EXPECT_TRUE(check()) << "2 days left";
    NextDay();
    wars->GetAgreements()->MakeOrRenew(N(0), N(1), 0, 5);
    ASSERT_EQ(truce->daysLeft, 5);
    EXPECT_FALSE(check()) << "renewed: 5 days left, though its shown end day is tomorrow";
    NextDay();
    NextDay();
    ASSERT_EQ(truce->daysLeft, 3);
    EXPECT_TRUE(check()) << "3 days left, its shown end day past";
}

// The advisor's kind-21 alert (type id 28) stands while the player's kind-21 value is at or above the
// module value threshold.
TEST_F(WarNotificationSourceTest, TheAdvisorsKind21AlertFollowsTheModuleValueThreshold)
{
    MakeAlertWorld(2);
    Game::NationStateSet* set = N(0)->GetStateSet();
    ASSERT_NE(set, nullptr);
    if (set->GetKind21Module() == nullptr)
        set->SetKind21Module(Game::KindTwentyOneModule::New(Game::KindTwentyOneModule::kKind, N(0)));
    auto* kind21 = Game::KindTwentyOneModule::Of(set->GetKind21Module());
    ASSERT_NE(kind21, nullptr);
    notifications->GetThresholds()->moduleValueThreshold = 0.25f;
    const int32_t id = Game::PlayerAdvisor::kKind21TypeId;
    const struct
    {
        float value;
        bool posted;
    } cases[] = {{0.0f, false}, {0.24f, false}, {0.25f, true}, {0.9f, true}, {0.1f, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        kind21->SetValue(c.value);
        notifications->GetSettings()->CheckProducers();
        EXPECT_EQ(notifications->GetAdvisor()->FindActive(id) != nullptr, c.posted);
    }
}
} // namespace wartests
