// The war source of the notification list: one alert per war of the player with a front (a rebellion
// war's only while its front fights, made again after it expired), the warmonger alerts at each
// nation's threshold, its own alert in step with the player's kind-5 value; the war alert's text, its
// end and its click; the announcement of the running wars at the start of play; and a side whose
// special action is switched on showing its war's alert.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Game/Diplomacy/Wars/WarTestSupport.h"
#include "Game/GameTestSupport.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/FloatValueModule.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Rules/Notifications/NationThresholdNotification.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/Rules/Notifications/NotificationSettingsTable.h"
#include "Game/Rules/Notifications/NotificationThresholds.h"
#include "Game/Rules/Notifications/WarNotification.h"
#include "Game/Rules/Notifications/WarNotificationSource.h"
#include "Runtime/Scripting/Serialization/ManagedJSONTransfer.h"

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
    EXPECT_TRUE(notifications->GetList(Game::kNotificationAlert).empty()) << "unset thresholds are never reached";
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
    notifications->GetThresholds()->moduleThreshold = 0;
    SetWarmonger(N(2), 1);
    notifications->OnTick();
    const size_t made = notifications->GetList(Game::kNotificationAlert).size();
    ASSERT_EQ(made, 3u) << "the war's, n2's warmonger alert and the source's own";

    ASSERT_TRUE(notifications->SetUpSources(Game::GameSession::kStatePlaying, N(0), registry));
    notifications->Update();
    EXPECT_TRUE(notifications->GetList(Game::kNotificationAlert).empty());
    notifications->OnTick();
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

// The source's alert of type id 1 stands while the player's kind-5 value is at the threshold, once,
// and goes when the value falls below it; a swept one is posted anew.
TEST_F(WarNotificationSourceTest, ItsOwnAlertFollowsThePlayersKindFiveValue)
{
    MakeAlertWorld(3);
    Game::FloatValueModule* value = Game::FloatValueModule::Of(N(0)->GetKind5Module());
    ASSERT_NE(value, nullptr);
    notifications->GetThresholds()->moduleThreshold = 10;
    const int32_t id = WarNotificationSource::kModuleAlertTypeId;
    value->SetValue(9.5f);
    source->RefreshWarmongerNotifications();
    EXPECT_EQ(AlertsOfType(id), 0);
    value->SetValue(10.0f);
    source->RefreshWarmongerNotifications();
    source->RefreshWarmongerNotifications();
    EXPECT_EQ(AlertsOfType(id), 1);
    Game::Notification* own = source->FindKindNotification(id);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->GetCategory(), WarNotificationSource::kModuleAlertCategory);

    own->SetDismissed(true);
    notifications->Update();
    EXPECT_EQ(AlertsOfType(id), 0) << "dismissed by the player";
    own->SetDismissed(false);
    own->MarkDone(true);
    source->RefreshWarmongerNotifications();
    EXPECT_EQ(AlertsOfType(id), 1) << "posted anew";
    EXPECT_NE(source->FindKindNotification(id), own);

    value->SetValue(3.0f);
    source->RefreshWarmongerNotifications();
    notifications->Update();
    EXPECT_EQ(AlertsOfType(id), 0);
    EXPECT_EQ(source->FindKindNotification(id), nullptr);
}

// A scenario that restricts the type id withdraws the standing alert and posts none; lifting the
// restriction posts it again.
TEST_F(WarNotificationSourceTest, ItsOwnAlertIsKeptOnlyWhileItsTypeIsEnabled)
{
    MakeAlertWorld(3);
    Game::FloatValueModule::Of(N(0)->GetKind5Module())->SetValue(1.0f);
    notifications->GetThresholds()->moduleThreshold = 1;
    const int32_t id = WarNotificationSource::kModuleAlertTypeId;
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
    settings->SetScenarioRestrictsNotifications(false);
    source->RefreshWarmongerNotifications();
    EXPECT_EQ(AlertsOfType(id), 1);
}

// The manager's daily tick refreshes both: the player's war and a warmonger get their alerts.
TEST_F(WarNotificationSourceTest, TheDailyTickRefreshesTheSource)
{
    MakeAlertWorld(3);
    War* war = wars->StartWar(N(0), N(1), false, true);
    war->CreateLink(0);
    notifications->GetThresholds()->warmongerThreshold = 1;
    SetWarmonger(N(2), 1);
    notifications->OnTick();
    EXPECT_NE(source->FindWarNotification(war), nullptr);
    EXPECT_NE(source->FindWarmongerNotification(N(2)), nullptr);
}

// ---- Announcing the wars at the start of play ----

// FrontOpened for each war with a front, in order, past one without a front; the alert only of those
// with a reinforced side (first or second).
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
    EXPECT_EQ(source->FindWarNotification(plain), nullptr);
    EXPECT_NE(source->FindWarNotification(secondReinforced), nullptr);
    EXPECT_NE(source->FindWarNotification(firstReinforced), nullptr);
    EXPECT_EQ(source->FindWarNotification(unopened), nullptr);
    EXPECT_NE(source->FindWarNotification(after), nullptr) << "past the war without a front";
    EXPECT_EQ(WarAlerts().size(), 3u);

    opened.clear();
    Game::SetSessionlessModuleWorld({nullptr, nullptr, registry, N(0), nullptr, relations, blocs, wars});
    wars->AnnounceWars();
    EXPECT_TRUE(opened.empty()) << "no notification manager: nothing is announced";
}

// Screens that end every war as its front opens: the announcement walks the wars it started with
// and each is announced once.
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
    EXPECT_EQ(WarAlerts().size(), 2u);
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
        notifications->OnTick();
        ASSERT_NE(source->FindWarNotification(mine), nullptr);
        ASSERT_NE(source->FindWarNotification(theirs), nullptr);
        for (War* war : {mine, theirs})
            war->GetLink()->Close();
        ASSERT_TRUE(wars->GetWars().empty());
        notifications->Update();
        notifications->OnTick();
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
    notifications->OnTick();
    Game::NationThresholdNotification* alert = source->FindWarmongerNotification(removed);
    ASSERT_NE(alert, nullptr);
    registry->RemoveNation(removed);
    notifications->Update();
    EXPECT_TRUE(alert->IsExpired());
    notifications->OnTick();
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
        R"({"thresholds":{"moduleThreshold":4,"playerWarmongerThreshold":6,"warmongerThreshold":2}})", notifications,
        error, 0))
        << error.c_str();
    const Game::NotificationThresholds* limits = notifications->GetThresholds();
    ASSERT_NE(limits, nullptr);
    EXPECT_EQ(limits->GetModuleThreshold(), 4);
    EXPECT_EQ(limits->GetPlayerWarmongerThreshold(), 6);
    EXPECT_EQ(limits->GetWarmongerThreshold(), 2);
    ASSERT_TRUE(notifications->SetUpSources(Game::GameSession::kStatePlaying, N(0), registry));
    source = notifications->GetWarSource();
    SetWarmonger(N(1), 2);
    notifications->OnTick();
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
    notifications->OnTick();
    ASSERT_NE(source->FindWarNotification(war), nullptr);
    registry->RemoveNation(enemy);
    NextDay();
    ASSERT_TRUE(wars->GetWars().empty());
    notifications->Update();
    notifications->OnTick();
    notifications->Update();
    EXPECT_TRUE(WarAlerts().empty());
    EXPECT_TRUE(source->GetWarNotifications().empty());
}
} // namespace wartests
