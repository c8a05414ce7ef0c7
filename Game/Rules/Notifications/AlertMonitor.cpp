#include "Game/Rules/Notifications/AlertMonitor.h"

#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/DayDriver.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/Rules/Notifications/NotificationSource.h"
#include "Game/Rules/Notifications/NotificationThresholds.h"
#include "Game/Rules/Notifications/WarNotificationSource.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// The passes of every monitor: a source that keeps a pass's number knows whether the next pass it sees
// is the one right after.
uint64_t s_AlertMonitorPasses = 0;
} // namespace

void AlertMonitor::Awake()
{
    manager = GetComponent<NotificationManager>();
    if (thresholds == nullptr)
        thresholds = NotificationThresholds::New();
}

void AlertMonitor::Start()
{
    session = GameSession::GetCurrent();
    if (session != nullptr && VantoEngine::IsAlive(session->GetClock()))
        session->GetClock()->AddToTimeGroup(this, kTimeGroupId);
}

void AlertMonitor::OnDestroy()
{
    // The manager goes with the same object: its managed fields still hold the war source.
    if (manager != nullptr && manager->GetWarSource() != nullptr)
        manager->GetWarSource()->Unsubscribe();
}

NotificationManager* AlertMonitor::GetManager() const
{
    return VantoEngine::IsAlive(manager) ? manager : nullptr;
}

bool AlertMonitor::HasProducers() const
{
    const NotificationManager* live = GetManager();
    return live != nullptr && !live->GetProducers().empty();
}

void AlertMonitor::OnTick()
{
    NotificationManager* live = GetManager();
    // Out of play (loading, or back at the menu) nothing is made or checked: the producers of the game
    // left would read a world being replaced.
    if (live == nullptr || session == nullptr || session->GetGameState() != GameSession::kStatePlaying)
        return;
    if (live->GetProducers().empty())
        BuildProducers();
    else
        CheckProducers();
}

void AlertMonitor::CheckProducers()
{
    const NotificationManager* live = GetManager();
    if (live == nullptr)
        return;
    // A copy: a check reaches screens that may start another game.
    const GameList<NotificationSource*> producers = live->GetProducers();
    // The settings table one producer found serves the next until a post's handlers ran.
    NotificationSource::SettingsLookup pass;
    // Two passes in ticks of the monitor's own, within one run of the day driver's ticks of its group with
    // no member tick between them, have nothing between them but the monitor's checks.
    const uint64_t run = DayDriver::GetTickRun();
    const uint64_t memberTicks = TimeGroup::GetMemberTicks();
    const bool ownTick = run != 0 && TimeGroup::GetTickingMember() == static_cast<const TimedObject*>(this);
    pass.pass = ++s_AlertMonitorPasses;
    pass.followsLastPass =
        ownTick && lastPass.ownTick && run == lastPass.run && memberTicks == lastPass.memberTicks + 1;
    lastPass = {run, memberTicks, ownTick};
    for (NotificationSource* producer : producers)
        producer->RefreshWithSettings(pass);
}

bool AlertMonitor::BuildProducers()
{
    NotificationManager* live = GetManager();
    if (live == nullptr || session == nullptr ||
        !live->SetUpSources(session->GetGameState(), session->GetPlayerNation(), session->GetWorldRegistry()))
        return false;
    if (VantoEngine::IsAlive(session->GetWarManager()))
        session->GetWarManager()->AnnounceRunningWars();
    return true;
}

void AlertMonitor::Restart()
{
    if (NotificationManager* live = GetManager())
        live->WithdrawSources();
}

SCRIPTRT_CLASS(AlertMonitor, "Game.dll", "Game", "AlertMonitor", VantoEngine::NovaBehaviour)
{
    c.AddField("thresholds", &AlertMonitor::thresholds);
    c.AddMethod<&AlertMonitor::Awake>("Awake");
    c.AddMethod<&AlertMonitor::Start>("Start");
    c.AddMethod<&AlertMonitor::OnDestroy>("OnDestroy");
}
} // namespace Game
