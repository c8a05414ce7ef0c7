#include "Game/Rules/Notifications/WarNotificationSource.h"

#include <algorithm>

#include "Game/Diplomacy/Wars/Actions/WarActionFacts.h"
#include "Game/Diplomacy/Wars/SecessionChain.h"
#include "Game/Diplomacy/Wars/SecessionRecord.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Rules/Notifications/NationThresholdNotification.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/Rules/Notifications/NotificationThresholds.h"
#include "Game/Rules/Notifications/SecessionNotifications.h"
#include "Game/Rules/Notifications/WarNotification.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// A nation's warmonger points: its kind-4 module's value when that is an int value module, else 0. The
// warmonger walk reads them of every nation ten times a day with one reader: the class last found to be
// an int value module's needs no second test of its ancestry, which nothing changes while the walk only
// reads (it forgets the class after a post, whose handlers run any code).
class WarmongerPointsReader
{
public:
    [[gnu::always_inline]] int32_t Of(const Nation* nation)
    {
        NationModule* module = nation->GetKind4Module();
        const scriptrt::Class* klass = module != nullptr ? scriptrt::ObjectGetClass(module) : nullptr;
        if (klass == nullptr || klass != valueClass)
        {
            if (IntValueModule::Of(module) == nullptr)
                return 0;
            valueClass = klass;
        }
        return static_cast<IntValueModule*>(module)->GetValue();
    }
    void Forget() { valueClass = nullptr; }

private:
    const scriptrt::Class* valueClass = nullptr;
};

void WarSourceProvinceTracked(scriptrt::ManagedObject* listener, SecessionRecord* record)
{
    static_cast<WarNotificationSource*>(listener)->OnProvinceTracked(record);
}

void WarSourceChainActiveChanged(scriptrt::ManagedObject* listener, SecessionChain* chain)
{
    static_cast<WarNotificationSource*>(listener)->OnChainActiveChanged(chain);
}
} // namespace

WarNotificationSource* WarNotificationSource::New(NotificationManager* notifications, Nation* playerNation,
                                                  WorldRegistry* world, const GameList<SecessionChain*>* chains)
{
    auto* source = static_cast<WarNotificationSource*>(scriptrt::ObjectNew(StaticClass()));
    source->Bind(notifications, playerNation, world);
    const GameSession* session = GameSession::GetCurrent();
    if (chains == nullptr && session != nullptr)
        chains = &session->GetSecessionChains();
    if (chains != nullptr)
        source->Subscribe(*chains);
    return source;
}

void WarNotificationSource::Subscribe(const GameList<SecessionChain*>& sessionChains)
{
    for (SecessionChain* chain : sessionChains)
    {
        if (!VantoEngine::IsAlive(chain))
            continue;
        chains.push_back(chain);
        chain->ProvinceTracked.Add(this, &WarSourceProvinceTracked);
        chain->ActiveChanged.Add(this, &WarSourceChainActiveChanged);
        // Provinces tracked before the source existed get their alerts now.
        chain->AnnounceTrackedProvinces();
    }
}

void WarNotificationSource::Unsubscribe()
{
    for (SecessionChain* chain : chains)
    {
        if (!VantoEngine::IsAlive(chain))
            continue;
        chain->ProvinceTracked.Remove(this, &WarSourceProvinceTracked);
        chain->ActiveChanged.Remove(this, &WarSourceChainActiveChanged);
    }
}

void WarNotificationSource::OnChainActiveChanged(SecessionChain* chain)
{
    if (chain == nullptr)
        return;
    // A chain a listener destroyed during the event is over: its alert ends, and none is made for it.
    const bool active = VantoEngine::IsAlive(chain) && chain->IsActive();
    if (Notification** present = chainNotifications.Find(chain))
    {
        if (active)
            return;
        (*present)->MarkDone(true);
        chainNotifications.Remove(chain);
        return;
    }
    if (!active)
        return;
    Notification* made = SecessionChainNotification::New(chain);
    Checked::Ref(manager, "the notification manager").Post(made);
    chainNotifications.Set(chain, made);
}

void WarNotificationSource::OnProvinceTracked(SecessionRecord* record)
{
    Notification* made = SecessionProvinceNotification::New(record);
    provinceNotifications.Set(record, made);
    Checked::Ref(manager, "the notification manager").Post(made);
}

void WarNotificationSource::Refresh()
{
    // The checks read the player's wars and their fronts, the chains, the nations' points and the
    // thresholds.
    if (TakesOver(quietChecks))
        return;
    const uint32_t before = GetChanges();
    RefreshWarNotifications();
    RefreshWarmongerNotifications();
    Remember(quietChecks, GetChanges() == before);
}

void WarNotificationSource::RefreshWarNotifications()
{
    if (!Nation::IsAlive(player))
        return;
    // A copy: posting an alert may reach screens that change the player's wars.
    const GameList<War*> playerWars = player->GetWars();
    for (War* war : playerWars)
    {
        const WarFront* front = war->GetLink();
        if (war->IsRebellionWar() && (front == nullptr || front->GetState() != FrontState::Fighting))
            continue;
        if (WarNotification* present = FindWarNotification(war))
        {
            if (!present->IsExpired() && present->GetWar() != nullptr)
                continue;
            if (present->GetWar() == nullptr)
                present->MarkDone(true);
            warNotifications.erase(std::find(warNotifications.begin(), warNotifications.end(), present));
            CountChange();
            continue;
        }
        CreateWarNotification(war);
    }
    // The alerts of wars the walk no longer reaches (ended, or not the player's) go once they are
    // gone from the lists, so that ended wars do not pile up here.
    if (std::erase_if(warNotifications,
                      [&playerWars](const WarNotification* notification)
                      {
                          return (notification->IsExpired() || notification->IsDismissed()) &&
                                 std::find(playerWars.begin(), playerWars.end(), notification->GetWar()) ==
                                     playerWars.end();
                      }) > 0)
        CountChange();
}

void WarNotificationSource::Withdraw()
{
    NotificationSource::Withdraw();
    Unsubscribe();
    for (const auto& [record, notification] : provinceNotifications)
        notification->SetDismissed(true);
    for (const auto& [chain, notification] : chainNotifications)
        notification->SetDismissed(true);
    provinceNotifications.Clear();
    chainNotifications.Clear();
    for (WarNotification* notification : warNotifications)
        notification->SetDismissed(true);
    for (NationThresholdNotification* notification : warmongerNotifications)
        notification->SetDismissed(true);
    warNotifications.clear();
    warmongerNotifications.clear();
}

WarNotification* WarNotificationSource::FindWarNotification(const War* war) const
{
    for (WarNotification* notification : warNotifications)
        if (notification->GetWar() == war)
            return notification;
    return nullptr;
}

WarNotification* WarNotificationSource::CreateWarNotification(War* war)
{
    if (war == nullptr || war->GetLink() == nullptr)
        return nullptr;
    WarNotification* made = WarNotification::New(war, WarNotification::TypeIdFor(*war));
    warNotifications.push_back(made);
    CountChange();
    Checked::Ref(manager, "the notification manager").Post(made);
    return made;
}

WarNotification* WarNotificationSource::ShowWarNotification(War* war)
{
    WarNotification* present = FindWarNotification(war);
    if (present != nullptr && !present->IsExpired() && !present->IsDismissed())
        return present;
    // An alert the player dismissed or that ran out is not shown by being found.
    if (present != nullptr)
    {
        warNotifications.erase(std::find(warNotifications.begin(), warNotifications.end(), present));
        CountChange();
    }
    return CreateWarNotification(war);
}

NationThresholdNotification* WarNotificationSource::FindWarmongerNotification(const Nation* nation) const
{
    for (NationThresholdNotification* notification : warmongerNotifications)
        if (notification->GetNation() == nation)
            return notification;
    return nullptr;
}

bool WarNotificationSource::IsPlayerWarmongerAboveThreshold() const
{
    return Nation::IsAlive(player) && WarmongerPointsReader{}.Of(player) >=
                                          Checked::Ref(thresholds, "the thresholds").GetPlayerWarmongerThreshold();
}

bool WarNotificationSource::IsPlayerModuleAboveThreshold() const
{
    return Nation::IsAlive(player) &&
           Kind5ValueOf(player) >= static_cast<float>(Checked::Ref(thresholds, "the thresholds").GetModuleThreshold());
}

bool WarNotificationSource::IsAnyChainActive() const
{
    for (SecessionChain* chain : chains)
        if (VantoEngine::IsAlive(chain) && chain->IsActive())
            return true;
    return false;
}

void WarNotificationSource::RefreshWarmongerNotifications()
{
    SyncKind(kWarmongerAlertTypeId, [this] { return IsPlayerWarmongerAboveThreshold(); });
    SyncKind(kChainAlertTypeId, [this] { return IsAnyChainActive(); });
    SyncKind(kKind5AlertTypeId, [this] { return IsPlayerModuleAboveThreshold(); });
    const NotificationThresholds& limits = Checked::Ref(thresholds, "the thresholds");
    // A post's handlers may change the registry's list: the walk goes on over the list as it was. Nothing
    // before the first post changes it, so the copy is taken then (most passes post nothing).
    const GameList<Nation*>& live = Checked::Ref(registry, "the world registry").GetNations();
    GameList<Nation*> kept;
    const GameList<Nation*>* walked = &live;
    WarmongerPointsReader points;
    for (size_t i = 0; i < walked->size(); ++i)
    {
        Nation* nation = (*walked)[i];
        if (!Nation::IsAlive(nation))
            continue;
        const bool isPlayer = nation == player;
        const int32_t threshold = isPlayer ? limits.GetPlayerWarmongerThreshold() : limits.GetWarmongerThreshold();
        if (points.Of(nation) < threshold)
            continue;
        if (NationThresholdNotification* present = FindWarmongerNotification(nation))
        {
            if (present->IsExpired())
            {
                warmongerNotifications.erase(
                    std::find(warmongerNotifications.begin(), warmongerNotifications.end(), present));
                CountChange();
            }
            continue;
        }
        NationThresholdNotification* made = NationThresholdNotification::New(nation, manager);
        made->SetThresholds(limits.GetPlayerWarmongerThreshold(), limits.GetWarmongerThreshold());
        warmongerNotifications.push_back(made);
        CountChange();
        if (walked == &live)
        {
            kept = live;
            walked = &kept;
        }
        Checked::Ref(manager, "the notification manager").Post(made);
        points.Forget();
    }
    // A removed nation is walked no more: its ended alert would stay here for the rest of the game.
    if (std::erase_if(warmongerNotifications,
                      [](const NationThresholdNotification* notification)
                      {
                          const Nation* nation = notification->GetNation();
                          return notification->IsExpired() && (!Nation::IsAlive(nation) || nation->IsRemoved());
                      }) > 0)
        CountChange();
}

SCRIPTRT_CLASS(WarNotificationSource, "Game.dll", "Game", "WarNotificationSource", NotificationSource) {}
} // namespace Game
