// The alert monitor in a played session: its ticks before play make nothing, the first tick in play
// makes the four producers and checks none, the next checks them in their order; without a player no
// producer is made; a new game's start of play withdraws the producers with their alerts at once.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Model/Session/GameSessionTestSupport.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Model/Time/TimedObject.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Rules/Advisor/PlayerAdvisor.h"
#include "Game/Rules/Items/ItemOrder.h"
#include "Game/Rules/Notifications/AlertMonitor.h"
#include "Game/Rules/Notifications/ItemAlertProducer.h"
#include "Game/Rules/Notifications/ItemOperationNotification.h"
#include "Game/Rules/Notifications/ModuleAlertProducer.h"
#include "Game/Rules/Notifications/NationThresholdNotification.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/Rules/Notifications/NotificationThresholds.h"
#include "Game/Rules/Notifications/WarNotification.h"
#include "Game/Rules/Notifications/WarNotificationSource.h"

namespace alertmonitortests
{
using Game::AlertMonitor;
using Game::GameSession;
using Game::Notification;

// The notifications added, in order.
std::vector<Notification*>* s_Added = nullptr;

void AlertMonitorAddedRecorder(Notification* notification)
{
    s_Added->push_back(notification);
}

class AlertMonitorTest : public gamesessiontests::SaveGameSessionTest
{
protected:
    void TearDown() override
    {
        s_Added = nullptr;
        gamesessiontests::SaveGameSessionTest::TearDown();
    }

    // A new game in play (with a war manager) whose monitor has made no producers yet.
    void StartGame()
    {
        m_WithRebellions = true;
        session = PlayNewGame(0);
        {
            LogCapture quiet;
            session->StartPlay(false);
        }
        notifications = session->GetNotifications();
        monitor = notifications->GetSettings();
        ASSERT_NE(nullptr, monitor);
        ASSERT_FALSE(monitor->HasProducers()) << "the start of play leaves the making to the monitor";
        player = session->GetPlayerNation();
        ASSERT_NE(nullptr, player);
    }

    void RecordAdded()
    {
        s_Added = &added;
        notifications->AddAdded(static_cast<Game::NotificationHandler*>(
            scriptrt::DelegateFromFunction<&AlertMonitorAddedRecorder>(Game::NotificationHandler::StaticClass())));
    }

    // The player preparing an item order, and at war on an opened front: both have an alert to post.
    void GiveThePlayerAnOrderAndAWar()
    {
        Game::ItemOrder* order = Game::ItemOrder::New();
        order->nation = player;
        order->state = Game::ItemOrderState::Preparing;
        order->entryKind = 3;
        Game::NationItemModule::Of(player->GetItemModule())->orders.push_back(order);
        Game::Nation* enemy = nullptr;
        for (Game::Nation* nation : session->GetWorldRegistry()->GetNations())
            if (nation != player && enemy == nullptr &&
                (nation->GetBloc() == nullptr || nation->GetBloc() != player->GetBloc()))
                enemy = nation;
        ASSERT_NE(nullptr, enemy);
        war = session->GetWarManager()->StartWar(player, enemy, false, true);
        ASSERT_NE(nullptr, war);
        war->CreateLink(0);
    }

    ptrdiff_t IndexOf(bool (*is)(const Notification*)) const
    {
        const auto found = std::find_if(added.begin(), added.end(), is);
        return found == added.end() ? -1 : found - added.begin();
    }

    GameSession* session = nullptr;
    Game::NotificationManager* notifications = nullptr;
    AlertMonitor* monitor = nullptr;
    Game::Nation* player = nullptr;
    Game::War* war = nullptr;
    std::vector<Notification*> added;
};

TEST_F(AlertMonitorTest, TheFirstTickInPlayMakesTheFourProducersAndTheNextChecksThemInOrder)
{
    StartGame();
    GiveThePlayerAnOrderAndAWar();
    RecordAdded();
    for (int32_t state : {GameSession::kStateMenu, GameSession::kStatePreparing, GameSession::kStateLoading})
    {
        session->SetGameState(state);
        monitor->OnTick();
        EXPECT_FALSE(monitor->HasProducers()) << "state " << state;
    }
    session->SetGameState(GameSession::kStatePlaying);
    monitor->OnTick();
    ASSERT_TRUE(monitor->HasProducers());
    const Game::GameList<Game::NotificationSource*>& producers = notifications->GetProducers();
    ASSERT_EQ(4u, producers.size());
    EXPECT_EQ(notifications->GetAdvisor(), producers[0]);
    EXPECT_EQ(notifications->GetWarSource(), producers[1]);
    EXPECT_EQ(notifications->GetItemProducer(), producers[2]);
    EXPECT_EQ(notifications->GetModuleProducer(), producers[3]);
    EXPECT_EQ(player, notifications->GetWarSource()->GetPlayer());
    EXPECT_TRUE(added.empty()) << "the tick that makes the producers checks none";
    session->SetGameState(GameSession::kStateLoading);
    monitor->OnTick();
    EXPECT_TRUE(added.empty()) << "a tick out of play checks none";
    session->SetGameState(GameSession::kStatePlaying);

    monitor->OnTick();
    const ptrdiff_t warAlert =
        IndexOf([](const Notification* n) { return dynamic_cast<const Game::WarNotification*>(n) != nullptr; });
    const ptrdiff_t itemAlert = IndexOf([](const Notification* n)
                                        { return dynamic_cast<const Game::ItemOperationNotification*>(n) != nullptr; });
    ASSERT_GE(warAlert, 0);
    ASSERT_GE(itemAlert, 0);
    EXPECT_LT(warAlert, itemAlert) << "the war producer is checked before the item producer";
    EXPECT_GT(warAlert, 0) << "the general producer's alerts come first";
    EXPECT_EQ(notifications->GetWarSource()->FindWarNotification(war), added[static_cast<size_t>(warAlert)]);

    const size_t posted = added.size();
    monitor->OnTick();
    EXPECT_EQ(posted, added.size()) << "alerts whose conditions still hold are not posted again";
}

TEST_F(AlertMonitorTest, ASessionWithoutAPlayerNeverGetsProducers)
{
    StartGame();
    session->SetPlayerNation(nullptr);
    for (int32_t tick = 0; tick < 3; ++tick)
        monitor->OnTick();
    EXPECT_FALSE(monitor->HasProducers());
    EXPECT_EQ(nullptr, notifications->GetWarSource());
}

// The monitor ticks with the clock's group 1: a played day makes the producers and checks them.
TEST_F(AlertMonitorTest, PlayedDaysReachTheMonitorThroughItsTimeGroup)
{
    StartGame();
    GiveThePlayerAnOrderAndAWar();
    Game::TimeGroup* group = session->GetClock()->FindGroup(AlertMonitor::kTimeGroupId);
    ASSERT_NE(nullptr, group);
    EXPECT_TRUE(group->Contains(monitor));
    for (int32_t day = 0; day < 2; ++day)
        m_Driver->AdvanceDay();
    ASSERT_TRUE(monitor->HasProducers());
    EXPECT_NE(nullptr, notifications->GetWarSource()->FindWarNotification(war));
    EXPECT_EQ(1, notifications->GetItemProducer()->GetAnnouncedCount());
}

// A second new game: the first game's alerts are withdrawn at its start of play, before the monitor
// makes the new producers, and the new ones post their own.
TEST_F(AlertMonitorTest, ANewGamesStartOfPlayWithdrawsTheFirstGamesAlerts)
{
    StartGame();
    GiveThePlayerAnOrderAndAWar();
    monitor->OnTick();
    monitor->OnTick();
    Game::WarNotificationSource* first = notifications->GetWarSource();
    std::vector<Notification*> firstAlerts(notifications->GetList(Game::kNotificationAlert).begin(),
                                           notifications->GetList(Game::kNotificationAlert).end());
    ASSERT_FALSE(firstAlerts.empty());
    {
        LogCapture quiet;
        session->StartPlay(false);
    }
    EXPECT_FALSE(monitor->HasProducers());
    for (Notification* alert : firstAlerts)
        EXPECT_TRUE(alert->IsDismissed() || alert->IsDone());
    notifications->Update();
    EXPECT_TRUE(notifications->GetList(Game::kNotificationAlert).empty());
    monitor->OnTick();
    monitor->OnTick();
    ASSERT_NE(nullptr, notifications->GetWarSource());
    EXPECT_NE(first, notifications->GetWarSource());
    EXPECT_NE(nullptr, notifications->GetWarSource()->FindWarNotification(war));
}

// A game loaded at war: the monitor's first ticks give the loaded war one alert, though both the
// hand-over of the running wars (its side reinforced since the load) and the war producer's check reach
// it; the alert of the war saved is gone with the game left.
TEST_F(AlertMonitorTest, AGameLoadedAtWarGetsOneAlertForItsWar)
{
    StartGame();
    GiveThePlayerAnOrderAndAWar();
    monitor->OnTick();
    monitor->OnTick();
    Game::WarNotification* before = notifications->GetWarSource()->FindWarNotification(war);
    ASSERT_NE(nullptr, before);
    const std::vector<uint8_t> saved = gamesessiontests::SessionTestSave(*session);
    {
        LogCapture quiet;
        ASSERT_EQ("", gamesessiontests::SessionTestLoad(*session, saved));
    }
    ASSERT_EQ(GameSession::kStatePlaying, session->GetGameState());
    EXPECT_TRUE(before->IsDismissed() || before->IsDone()) << "the game left takes its alerts along";
    EXPECT_FALSE(monitor->HasProducers());
    Game::War* loaded = nullptr;
    for (Game::War* running : session->GetWarManager()->GetWars())
        if (running->GetLink() != nullptr)
            loaded = running;
    ASSERT_NE(nullptr, loaded);
    loaded->GetLink()->GetFirstSide()->SetReinforced(true);
    RecordAdded();
    const auto warAlerts = [](const auto& notifications)
    {
        return std::count_if(notifications.begin(), notifications.end(),
                             [](const Notification* n)
                             { return dynamic_cast<const Game::WarNotification*>(n) != nullptr; });
    };
    monitor->OnTick();
    EXPECT_EQ(1, warAlerts(added)) << "the hand-over of the running wars";
    for (int32_t tick = 0; tick < 3; ++tick)
        monitor->OnTick();
    EXPECT_EQ(1, warAlerts(added)) << "the war producer's checks find the alert handed over";
    EXPECT_NE(nullptr, notifications->GetWarSource()->FindWarNotification(loaded));
    notifications->Update();
    EXPECT_EQ(1, warAlerts(notifications->GetList(Game::kNotificationAlert)));
}

// Two computer nations at war, one side reinforced: only the hand-over at the monitor's first tick
// announces such a war, so a game saved and loaded must announce it as the game played on does.
TEST_F(AlertMonitorTest, AComputerNationsReinforcedWarIsAnnouncedAfterALoad)
{
    StartGame();
    std::vector<Game::Nation*> others;
    for (Game::Nation* nation : session->GetWorldRegistry()->GetNations())
        if (nation != player && nation->GetBloc() == nullptr)
            others.push_back(nation);
    ASSERT_GE(others.size(), 2u);
    Game::War* theirs = session->GetWarManager()->StartWar(others[0], others[1], false, true);
    ASSERT_NE(nullptr, theirs);
    theirs->CreateLink(0)->GetSecondSide()->SetReinforced(true);
    const int32_t attacker = others[0]->GetIndex();
    const int32_t defender = others[1]->GetIndex();
    const std::vector<uint8_t> saved = gamesessiontests::SessionTestSave(*session);
    {
        LogCapture quiet;
        ASSERT_EQ("", gamesessiontests::SessionTestLoad(*session, saved));
    }
    Game::War* loaded = nullptr;
    for (Game::War* running : session->GetWarManager()->GetWars())
        if (running->GetAttacker() != nullptr && running->GetAttacker()->GetIndex() == attacker &&
            running->GetDefender() != nullptr && running->GetDefender()->GetIndex() == defender)
            loaded = running;
    ASSERT_NE(nullptr, loaded);
    monitor->OnTick();
    ASSERT_NE(nullptr, notifications->GetWarSource());
    EXPECT_NE(nullptr, notifications->GetWarSource()->FindWarNotification(loaded));
}

// A cut-short save is refused before anything is replaced: the game goes on with its producers and
// the alerts they posted, and the next tick checks them as before.
TEST_F(AlertMonitorTest, ARefusedLoadOfACutShortSaveKeepsTheProducersAndTheirAlerts)
{
    StartGame();
    GiveThePlayerAnOrderAndAWar();
    monitor->OnTick();
    monitor->OnTick();
    Game::WarNotificationSource* source = notifications->GetWarSource();
    Game::WarNotification* alert = source->FindWarNotification(war);
    ASSERT_NE(nullptr, alert);
    std::vector<uint8_t> saved = gamesessiontests::SessionTestSave(*session);
    saved.resize(saved.size() / 2);
    {
        LogCapture quiet;
        EXPECT_NE("", gamesessiontests::SessionTestLoad(*session, saved));
    }
    EXPECT_EQ(GameSession::kStatePlaying, session->GetGameState());
    EXPECT_EQ(source, notifications->GetWarSource());
    EXPECT_FALSE(alert->IsDismissed() || alert->IsDone());
    monitor->OnTick();
    EXPECT_EQ(alert, notifications->GetWarSource()->FindWarNotification(war));
}

// Where within a day the checks run cannot change how the game plays: making the producers and
// checking them, with alerts posted, leaves the whole hashed state as it was.
TEST_F(AlertMonitorTest, ChecksThatPostAlertsLeaveTheStateHashAsItWas)
{
    StartGame();
    GiveThePlayerAnOrderAndAWar();
    war->GetLink()->GetFirstSide()->SetReinforced(true);
    RecordAdded();
    const uint64_t before = HashOf(*session);
    for (int32_t tick = 0; tick < 4; ++tick)
        monitor->OnTick();
    ASSERT_FALSE(added.empty());
    EXPECT_EQ(before, HashOf(*session));
}

// A new game with another nation: the monitor's next tick binds all four producers to the new player,
// none to the nation played before.
TEST_F(AlertMonitorTest, ANewGameWithAnotherNationBindsTheProducersToIt)
{
    StartGame();
    monitor->OnTick();
    Game::Nation* other = nullptr;
    for (Game::Nation* nation : session->GetWorldRegistry()->GetNations())
        if (nation != player && other == nullptr)
            other = nation;
    ASSERT_NE(nullptr, other);
    session->SetPlayerNation(other);
    {
        LogCapture quiet;
        session->StartPlay(false);
    }
    monitor->OnTick();
    ASSERT_EQ(4u, notifications->GetProducers().size());
    for (const Game::NotificationSource* producer : notifications->GetProducers())
        EXPECT_EQ(other, producer->GetPlayer());
}

// ---- A day's later checks take over only what nothing could have changed ----

// What raises a nation's warmonger points between two of the monitor's checks in the tests below.
Game::Nation* s_Warmonger = nullptr;
AlertMonitor* s_CheckingMonitor = nullptr;
Game::NotificationManager* s_CheckedManager = nullptr;
int32_t s_MemberTicks = 0;
int32_t s_RaiseAtTick = 0;
bool s_AlertedWithinTheTick = false;

void RaiseTheWarmonger()
{
    Game::IntValueModule::Of(s_Warmonger->GetKind4Module())->SetValue(5);
}

bool IsWarmongerAlerted(const Game::NotificationManager& notifications)
{
    const Game::WarNotificationSource* source = notifications.GetWarSource();
    return source != nullptr && source->FindWarmongerNotification(s_Warmonger) != nullptr;
}

// A member of the monitor's group, ticking before it (it joins later): on its tick `s_RaiseAtTick` it
// raises the points, and has the monitor check at once within its own tick when there is a monitor.
class AlertMonitorTestMember final : public VantoEngine::NovaBehaviour, public Game::TimedObject
{
    SCRIPTRT_MANAGED_CLASS(AlertMonitorTestMember)
public:
    void Tick() override
    {
        if (++s_MemberTicks != s_RaiseAtTick)
            return;
        RaiseTheWarmonger();
        if (s_CheckingMonitor == nullptr)
            return;
        s_CheckingMonitor->OnTick();
        s_AlertedWithinTheTick = IsWarmongerAlerted(*s_CheckedManager);
    }
};

// A handler that raises the points once the item producer, checked after the war source, posts.
void RaiseTheWarmongerOnAnItemAlert(Notification* notification)
{
    if (dynamic_cast<Game::ItemOperationNotification*>(notification) != nullptr)
        RaiseTheWarmonger();
}

// A handler that, on the item producer's post, has the monitor check again and only then raises the
// points: the walk of that inner check ran within a handler that was not done.
void CheckThenRaiseTheWarmongerOnAnItemAlert(Notification* notification)
{
    if (dynamic_cast<Game::ItemOperationNotification*>(notification) == nullptr)
        return;
    s_CheckingMonitor->OnTick();
    RaiseTheWarmonger();
}

// The warmonger walk of a day's later check takes over the check before's finding (nobody at a
// threshold) only when nothing but the monitor's own checks ran between them: each way of raising a
// nation's points between two checks has its alert posted by the next check.
class AlertMonitorQuietWalkTest : public AlertMonitorTest
{
protected:
    void TearDown() override
    {
        s_Warmonger = nullptr;
        s_CheckingMonitor = nullptr;
        s_CheckedManager = nullptr;
        AlertMonitorTest::TearDown();
    }

    // A game in play at thresholds of 5, every nation at 0 points, s_Warmonger one that is not the player.
    void StartQuietGame()
    {
        StartGame();
        GiveThePlayerAnOrderAndAWar();
        notifications->GetThresholds()->warmongerThreshold = 5;
        notifications->GetThresholds()->playerWarmongerThreshold = 5;
        s_Warmonger = nullptr;
        for (Game::Nation* nation : session->GetWorldRegistry()->GetNations())
        {
            Game::IntValueModule::Of(nation->GetKind4Module())->SetValue(0);
            if (nation != player && s_Warmonger == nullptr)
                s_Warmonger = nation;
        }
        ASSERT_NE(nullptr, s_Warmonger);
        s_MemberTicks = 0;
        s_RaiseAtTick = 0;
        s_CheckingMonitor = nullptr;
        s_AlertedWithinTheTick = false;
        group = session->GetClock()->FindGroup(AlertMonitor::kTimeGroupId);
        ASSERT_NE(nullptr, group);
        // The test world's group is daily: here it ticks five times a day, as a scene's may.
        Game::GameClock* clock = session->GetClock();
        group->daily = false;
        group->followsGameSpeed = false;
        group->interval = (*clock->speeds)[1]->factor / 5.0f;
        m_Driver.emplace(*clock); // it counts the groups' ticks as it takes the clock over
        ASSERT_GE(m_Driver->GetTicksPerDay(group), 4.0) << "several checks a day";
    }

    // A member joining the group after the monitor: its ticks 1 and 2 come before the monitor makes the
    // producers and checks them first; it raises the points on its third.
    void AddRaisingMember(AlertMonitor* checking)
    {
        s_RaiseAtTick = 3;
        s_CheckingMonitor = checking;
        s_CheckedManager = notifications;
        raising = static_cast<AlertMonitorTestMember*>(
            Make(AlertMonitorTestMember::StaticClass(), true, "Raising member").GetInstance());
        group->Add(raising);
    }

    void PlayTheDay()
    {
        LogCapture quiet;
        m_Driver->AdvanceDay();
        ASSERT_EQ(5, Game::IntValueModule::Of(s_Warmonger->GetKind4Module())->GetValue()) << "raised that day";
    }

    Game::TimeGroup* group = nullptr;
    AlertMonitorTestMember* raising = nullptr;
};

TEST_F(AlertMonitorQuietWalkTest, AnotherMemberOfTheGroupTickingBetweenTwoChecks)
{
    StartQuietGame();
    AddRaisingMember(nullptr);
    PlayTheDay();
    EXPECT_TRUE(IsWarmongerAlerted(*notifications)) << "alerted by a check of the same day";
}

TEST_F(AlertMonitorQuietWalkTest, AMemberThatHasTheMonitorCheckWithinItsOwnTick)
{
    StartQuietGame();
    AddRaisingMember(monitor);
    PlayTheDay();
    EXPECT_TRUE(s_AlertedWithinTheTick) << "alerted by the check the member asked for";
}

TEST_F(AlertMonitorQuietWalkTest, AHandlerOfAPostAfterTheWalk)
{
    StartQuietGame();
    notifications->AddAdded(static_cast<Game::NotificationHandler*>(
        scriptrt::DelegateFromFunction<&RaiseTheWarmongerOnAnItemAlert>(Game::NotificationHandler::StaticClass())));
    PlayTheDay();
    EXPECT_TRUE(IsWarmongerAlerted(*notifications)) << "alerted by a check of the same day";
}

TEST_F(AlertMonitorQuietWalkTest, AHandlerThatHasTheMonitorCheckBeforeItRaisesThePoints)
{
    StartQuietGame();
    s_CheckingMonitor = monitor;
    notifications->AddAdded(static_cast<Game::NotificationHandler*>(
        scriptrt::DelegateFromFunction<&CheckThenRaiseTheWarmongerOnAnItemAlert>(
            Game::NotificationHandler::StaticClass())));
    PlayTheDay();
    EXPECT_TRUE(IsWarmongerAlerted(*notifications)) << "alerted by a check of the same day";
}

TEST_F(AlertMonitorQuietWalkTest, CodeBetweenTwoTicksOfTheGroupOutsideTheDayDriver)
{
    StartQuietGame();
    for (int32_t tick = 0; tick < 3; ++tick) // the producers are made, then checked twice
        group->Tick();
    ASSERT_FALSE(IsWarmongerAlerted(*notifications));
    RaiseTheWarmonger();
    group->Tick();
    EXPECT_TRUE(IsWarmongerAlerted(*notifications));
}

SCRIPTRT_CLASS(AlertMonitorTestMember, "Game.dll", "GameTests", "AlertMonitorTestMember", VantoEngine::NovaBehaviour) {}
} // namespace alertmonitortests
