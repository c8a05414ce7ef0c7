#pragma once

// The game's mailbox of notifications: files each posted record in the list of its kind (pinned
// records first, newest first), caps the report feed, counts timed records down on the clock's ticks,
// sweeps expired and dismissed ones away every frame and announces both through two events. It also
// keeps the scene's templates that rules post and withdraw by id.

#include <cstdint>
#include <list>

#include "Game/Model/Base/GameList.h"
#include "Game/Model/Time/TimedObject.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/Rules/Notifications/NotificationTemplate.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class ActiveTemplateIds;
class AlertMonitor;
class BlocManager;
class BinaryReader;
class BinaryWriter;
class ItemAlertProducer;
class ModuleAlertProducer;
class Nation;
class NotificationIconSet;
class NotificationSource;
class NotificationStyleCatalogue;
class NotificationThresholds;
class PairRecordWatcher;
class PlayerAdvisor;
class WarNotificationSource;
class WorldRegistry;

using NotificationRecordList = std::list<Notification*, GameListAllocator<Notification*>>;

class NotificationManager : public VantoEngine::NovaBehaviour, public TimedObject
{
    SCRIPTRT_MANAGED_CLASS(NotificationManager)
public:
    // What the session wires: joining the clock's time group 0 (once, on the first frame) and playing
    // the report sound of its sound settings. Unset, nothing is joined or played (headless there is no
    // sound).
    using Hook = void (*)(NotificationManager* manager);
    void SetTimeGroupJoin(Hook join) { m_JoinTimeGroup = join; }
    void SetReportSound(Hook play) { m_PlayReportSound = play; }

    // The template list starts empty (scene data fills it); the object gets its alert monitor when the
    // scene gave it none.
    void Awake();
    // At start-up, after the text table loaded: the templates' titles and texts.
    void Start();
    // Joins the time group on the first frame, then sweeps the lists of kind 2, 0 and 1: each record
    // re-tests itself (Notification::Update), then goes when it has expired or was dismissed.
    void Update();
    // Time group 0: every timed record loses one day, then the agreement watcher refreshes its alerts
    // (the alert producers are checked by the alert monitor).
    void OnTick();
    void Tick() override { OnTick(); }

    // Files the record in the list of its kind and announces it; other kinds are ignored.
    void Post(Notification* notification);

    void AddAdded(NotificationHandler* handler);
    void RemoveAdded(NotificationHandler* handler);
    void AddRemoved(NotificationHandler* handler);
    void RemoveRemoved(NotificationHandler* handler);

    // The list of kind 0, 1 or 2; an always empty list for any other kind.
    NotificationRecordList& GetList(int32_t kind);
    NotificationRecordList& GetNotifications(int32_t kind) { return GetList(kind); }
    // The head of the kind's list; null when it is empty.
    Notification* GetNewest(int32_t kind);
    NotificationRecordList& GetTimedList() { return m_Timed; }
    bool IsBusy() const { return busy; }
    void SetBusy(bool value) { busy = value; }
    bool IsRegistered() const { return registered; }
    // The added and removed events' calls out so far, each counted as it begins and as it ends: code
    // outside the manager may have changed its object since a count read earlier, or be changing it.
    uint32_t GetHandlerCalls() const { return m_HandlerCalls; }

    int32_t GetReportLimit() const { return reportLimit; }
    int32_t GetDefaultTimeLeft() const { return defaultTimeLeft; }

    // Announces every alert again, head first, for screens that subscribed after they were filed.
    void ReannounceAlerts();

    // The alert monitor's making of the producers: in the playing state (3) with a player's nation, the
    // notification sources are made (those of an earlier game withdrawn with their alerts) and bound to
    // the player and the world; false, with nothing made, otherwise.
    bool SetUpSources(int32_t gameState, Nation* player, WorldRegistry* registry);
    // Every source's alerts are withdrawn and the sources forgotten (a new game begins).
    void WithdrawSources();
    // The alert producers the monitor checks, in its order (general, war, item, module); empty before
    // the sources are set up.
    const GameList<NotificationSource*>& GetProducers() const { return producers; }
    // The alert monitor on the manager's object: the thresholds the producers compare with.
    AlertMonitor* GetSettings() const { return monitor; }
    // Null before the sources are set up.
    WarNotificationSource* GetWarSource() const { return warSource; }
    PairRecordWatcher* GetPairRecordWatcher() const { return pairWatcher; }
    PlayerAdvisor* GetAdvisor() const { return advisor; }
    ItemAlertProducer* GetItemProducer() const { return itemProducer; }
    ModuleAlertProducer* GetModuleProducer() const { return moduleProducer; }
    // The monitor's thresholds (null without a monitor).
    NotificationThresholds* GetThresholds() const;

    void LocalizeTemplates();
    // Posts an alert from the first template with the id; nothing when none matches.
    void PostFromTemplate(scriptrt::String* id);
    // Withdraws the oldest alert posted from a template with the id (the next sweep removes it); false
    // when there is none.
    bool DismissTemplate(scriptrt::String* id);
    scriptrt::List<NotificationTemplate*>* GetTemplates() { return templates; }
    // Posted from templates and not withdrawn, in posting order.
    const GameList<TemplateNotification*>& GetActiveTemplates() const { return m_ActiveTemplates; }
    // The saved form of the active template alerts and of the bloc project alert showing.
    ActiveTemplateIds* GetActiveTemplateIds() const;
    // A loaded game's template alerts: those of the game before it are withdrawn, then each id is
    // posted in the record's order (ids without a template are skipped). Its bloc project alert: the old
    // game's is withdrawn, and the record's is posted again for the bloc manager's project in progress
    // when that is the project it names (none without a manager).
    void RestoreActiveTemplates(const ActiveTemplateIds& record, BlocManager* blocs);
    void WriteActiveTemplates(BinaryWriter& writer) const;
    static ActiveTemplateIds* ReadActiveTemplates(BinaryReader& reader);

    int32_t reportLimit = 30;
    int32_t defaultTimeLeft = 30;
    NotificationHandler* notificationAdded = nullptr;
    NotificationHandler* notificationRemoved = nullptr;
    bool busy = false;
    bool registered = false;
    scriptrt::List<NotificationTemplate*>* templates = nullptr;
    // The screens' icon of each type id (scene data).
    NotificationIconSet* iconSet = nullptr;
    // How the screens show each style and where each channel's bar stands.
    NotificationStyleCatalogue* styleCatalogue = nullptr;
    NotificationStyleCatalogue* GetStyleCatalogue() const { return styleCatalogue; }
    void SetStyleCatalogue(NotificationStyleCatalogue* value) { styleCatalogue = value; }

private:
    void Insert(Notification* notification, NotificationRecordList& list);
    void PostReport(Notification* notification);
    void Sweep(NotificationRecordList& list);
    void LeaveTimedList(Notification* notification);

    NotificationRecordList m_Alerts;  // kind 0
    NotificationRecordList m_Reports; // kind 1
    NotificationRecordList m_Others;  // kind 2
    NotificationRecordList m_Timed;   // timed records still in a kind list, in filing order
    NotificationRecordList m_Spare;   // what GetList gives for any other kind; nothing is filed there
    GameList<TemplateNotification*> m_ActiveTemplates;
    WarNotificationSource* warSource = nullptr;
    PairRecordWatcher* pairWatcher = nullptr;
    PlayerAdvisor* advisor = nullptr;
    ItemAlertProducer* itemProducer = nullptr;
    ModuleAlertProducer* moduleProducer = nullptr;
    GameList<NotificationSource*> producers;
    AlertMonitor* monitor = nullptr;
    Hook m_JoinTimeGroup = nullptr;
    Hook m_PlayReportSound = nullptr;
    uint32_t m_HandlerCalls = 0;
};
} // namespace Game
