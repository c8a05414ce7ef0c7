#include "Game/Rules/Notifications/NotificationManager.h"

#include <algorithm>
#include <string>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextDictionary.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Blocs/BlocManager.h"
#include "Game/Diplomacy/Blocs/BlocProject.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Advisor/PlayerAdvisor.h"
#include "Game/Rules/Notifications/ActiveTemplateIds.h"
#include "Game/Rules/Notifications/AlertMonitor.h"
#include "Game/Rules/Notifications/BlocProjectNotification.h"
#include "Game/Rules/Notifications/ItemAlertProducer.h"
#include "Game/Rules/Notifications/ModuleAlertProducer.h"
#include "Game/Rules/Notifications/NotificationIconSet.h"
#include "Game/Rules/Notifications/NotificationStyleCatalogue.h"
#include "Game/Rules/Notifications/NotificationThresholds.h"
#include "Game/Rules/Notifications/PairRecordWatcher.h"
#include "Game/Rules/Notifications/WarNotificationSource.h"

namespace Game
{
namespace
{
std::u16string NotificationManagerAscii(const char* text)
{
    std::u16string units;
    for (const char* c = text; *c != '\0'; ++c)
        units.push_back(static_cast<char16_t>(static_cast<unsigned char>(*c)));
    return units;
}

// The text with every occurrence of `marker` replaced by `replacement` (both ASCII).
scriptrt::String* NotificationManagerReplace(scriptrt::String* text, const char* marker, const char* replacement)
{
    if (text == nullptr)
        return nullptr;
    const std::u16string from = NotificationManagerAscii(marker);
    const std::u16string to = NotificationManagerAscii(replacement);
    std::u16string result(TextView(text));
    for (size_t at = result.find(from); !from.empty() && at != std::u16string::npos; at = result.find(from, at))
    {
        result.replace(at, from.size(), to);
        at += to.size();
    }
    return scriptrt::StringNewUTF16(result.data(), result.size());
}

void NotificationManagerRaise(NotificationHandler* handlers, Notification* notification, uint32_t& raised)
{
    if (handlers == nullptr)
        return;
    // Counted as the call begins and again as it ends, a raise included: what a check found while the
    // handlers ran (a check they asked for) is not taken for the game the rest of them leave.
    struct CallScope
    {
        uint32_t& raised;
        explicit CallScope(uint32_t& count) : raised(count) { ++raised; }
        ~CallScope() { ++raised; }
    } call{raised};
    scriptrt::DelegateCall(handlers, notification);
}
} // namespace

void NotificationManager::Awake()
{
    if (templates == nullptr)
        templates = scriptrt::List<NotificationTemplate*>::New();
    monitor = GetComponent<AlertMonitor>();
    if (!VantoEngine::IsAlive(monitor))
        monitor = get_gameObject()->AddComponent<AlertMonitor>();
    // A template starts with empty texts; scene data that leaves one out gives it none.
    static scriptrt::String* const empty = scriptrt::StringNew("");
    for (int32_t i = 0; i < templates->Count(); ++i)
    {
        NotificationTemplate* entry = (*templates)[i];
        if (entry == nullptr)
            continue;
        for (scriptrt::String** text : {&entry->id, &entry->titleKey, &entry->textKey})
        {
            if (*text == nullptr)
                *text = empty;
        }
    }
}

void NotificationManager::Start()
{
    LocalizeTemplates();
}

void NotificationManager::Update()
{
    if (!registered)
    {
        registered = true;
        if (m_JoinTimeGroup != nullptr)
            m_JoinTimeGroup(this);
    }
    Sweep(m_Others);
    Sweep(m_Alerts);
    Sweep(m_Reports);
}

void NotificationManager::OnTick()
{
    busy = true;
    for (Notification* notification : m_Timed)
        notification->SetTimeLeft(notification->GetTimeLeft() - 1);
    busy = false;
    if (pairWatcher != nullptr)
        pairWatcher->Check();
}

NotificationThresholds* NotificationManager::GetThresholds() const
{
    return VantoEngine::IsAlive(monitor) ? monitor->GetThresholds() : nullptr;
}

bool NotificationManager::SetUpSources(int32_t gameState, Nation* player, WorldRegistry* registry)
{
    if (gameState != GameSession::kStatePlaying || !Nation::IsAlive(player))
        return false;
    // The alerts of the game played before would stand beside the new source's own.
    WithdrawSources();
    advisor = PlayerAdvisor::New(this, player, registry);
    warSource = WarNotificationSource::New(this, player, registry);
    pairWatcher = PairRecordWatcher::New(this, player, registry);
    itemProducer = ItemAlertProducer::New(this, player, registry);
    moduleProducer = ModuleAlertProducer::New(this, player, registry);
    producers = {advisor, warSource, itemProducer, moduleProducer};
    return true;
}

void NotificationManager::WithdrawSources()
{
    for (NotificationSource* source : producers)
        source->Withdraw();
    if (pairWatcher != nullptr)
        pairWatcher->Withdraw();
    producers.clear();
    warSource = nullptr;
    pairWatcher = nullptr;
    advisor = nullptr;
    itemProducer = nullptr;
    moduleProducer = nullptr;
}

void NotificationManager::Post(Notification* notification)
{
    switch (Checked::Ref(notification, "the notification").GetKind())
    {
    case kNotificationOther:
        Insert(notification, m_Others);
        break;
    case kNotificationAlert:
        Insert(notification, m_Alerts);
        break;
    case kNotificationReport:
        PostReport(notification);
        break;
    default:
        break;
    }
}

void NotificationManager::Insert(Notification* notification, NotificationRecordList& list)
{
    if (notification->IsPinned() || list.empty() || !list.front()->IsPinned())
        list.push_front(notification);
    else
    {
        // Behind the last pinned record: the pinned block stays at the head.
        auto lastPinned = list.begin();
        for (auto node = list.begin(); node != list.end(); ++node)
        {
            if ((*node)->IsPinned())
                lastPinned = node;
        }
        list.insert(std::next(lastPinned), notification);
    }
    if (notification->IsTimed())
        m_Timed.push_back(notification);
    NotificationManagerRaise(notificationAdded, notification, m_HandlerCalls);
}

void NotificationManager::PostReport(Notification* notification)
{
    Insert(notification, m_Reports);
    // An added handler may already have swept the feed empty; a limit below zero then still asks for a drop.
    if (!m_Reports.empty() && static_cast<int64_t>(m_Reports.size()) > reportLimit)
    {
        // The oldest report falls off the feed, announced like any removal: a screen that lists the feed
        // would otherwise keep a row for a record the manager no longer holds.
        Notification* dropped = m_Reports.back();
        m_Reports.pop_back();
        LeaveTimedList(dropped);
        NotificationManagerRaise(notificationRemoved, dropped, m_HandlerCalls);
    }
    if (m_PlayReportSound != nullptr)
        m_PlayReportSound(this);
}

void NotificationManager::Sweep(NotificationRecordList& list)
{
    // Head first, each record tested when the walk reaches it. The removed event runs code that may post,
    // dismiss or sweep again, so the walk follows a copy of the list and takes out only records still in it.
    const GameList<Notification*> walk(list.begin(), list.end());
    for (Notification* notification : walk)
    {
        if (busy)
            continue;
        // Each record re-tests its subject first: a warning about a condition that has ended withdraws
        // itself (the screens that would otherwise ask are not part of every build).
        notification->Update();
        if (!(notification->IsExpired() || notification->IsDismissed()))
            continue;
        const auto node = std::find(list.begin(), list.end(), notification);
        if (node == list.end())
            continue;
        list.erase(node);
        LeaveTimedList(notification);
        NotificationManagerRaise(notificationRemoved, notification, m_HandlerCalls);
    }
}

void NotificationManager::LeaveTimedList(Notification* notification)
{
    if (!notification->IsTimed())
        return;
    const auto found = std::find(m_Timed.begin(), m_Timed.end(), notification);
    if (found != m_Timed.end())
        m_Timed.erase(found);
}

void NotificationManager::AddAdded(NotificationHandler* handler)
{
    notificationAdded = static_cast<NotificationHandler*>(scriptrt::DelegateCombine(notificationAdded, handler));
}

void NotificationManager::RemoveAdded(NotificationHandler* handler)
{
    notificationAdded = static_cast<NotificationHandler*>(scriptrt::DelegateRemove(notificationAdded, handler));
}

void NotificationManager::AddRemoved(NotificationHandler* handler)
{
    notificationRemoved = static_cast<NotificationHandler*>(scriptrt::DelegateCombine(notificationRemoved, handler));
}

void NotificationManager::RemoveRemoved(NotificationHandler* handler)
{
    notificationRemoved = static_cast<NotificationHandler*>(scriptrt::DelegateRemove(notificationRemoved, handler));
}

NotificationRecordList& NotificationManager::GetList(int32_t kind)
{
    switch (kind)
    {
    case kNotificationAlert:
        return m_Alerts;
    case kNotificationReport:
        return m_Reports;
    case kNotificationOther:
        return m_Others;
    default:
        return m_Spare;
    }
}

Notification* NotificationManager::GetNewest(int32_t kind)
{
    NotificationRecordList& list = GetList(kind);
    return list.empty() ? nullptr : list.front();
}

void NotificationManager::ReannounceAlerts()
{
    // The alerts as they are now: a handler may post or sweep while they are announced.
    const GameList<Notification*> alerts(m_Alerts.begin(), m_Alerts.end());
    for (Notification* notification : alerts)
        NotificationManagerRaise(notificationAdded, notification, m_HandlerCalls);
}

void NotificationManager::LocalizeTemplates()
{
    // Nothing to fill: a manager without templates needs no text table.
    if (templates == nullptr || templates->Count() == 0)
        return;
    TextTable& table = Checked::Ref(TextTable::GetInstance(), "the text table");
    for (int32_t i = 0; i < templates->Count(); ++i)
    {
        NotificationTemplate* entry = (*templates)[i];
        if (entry == nullptr)
            continue;
        entry->SetTitle(table.Get(entry->GetTitleKey()));
        entry->SetText(NotificationManagerReplace(table.Get(entry->GetTextKey()), Keys::kTemplateTextLineMarker,
                                                  Keys::kTemplateTextLineBreak));
    }
}

void NotificationManager::PostFromTemplate(scriptrt::String* id)
{
    for (int32_t i = 0; templates != nullptr && i < templates->Count(); ++i)
    {
        NotificationTemplate* entry = (*templates)[i];
        if (entry == nullptr || !scriptrt::StringEquals(entry->GetId(), id))
            continue;
        TemplateNotification* notification = TemplateNotification::New(entry);
        Post(notification);
        m_ActiveTemplates.push_back(notification);
        return;
    }
}

bool NotificationManager::DismissTemplate(scriptrt::String* id)
{
    for (auto active = m_ActiveTemplates.begin(); active != m_ActiveTemplates.end(); ++active)
    {
        if (!scriptrt::StringEquals((*active)->GetTemplateId(), id))
            continue;
        (*active)->Complete();
        m_ActiveTemplates.erase(active);
        return true;
    }
    return false;
}

ActiveTemplateIds* NotificationManager::GetActiveTemplateIds() const
{
    ActiveTemplateIds* record = ActiveTemplateIds::New();
    for (const TemplateNotification* notification : m_ActiveTemplates)
        record->ids->Add(notification->GetTemplateId());
    for (const Notification* notification : m_Alerts)
        if (const auto* alert = dynamic_cast<const BlocProjectNotification*>(notification);
            alert != nullptr && !alert->IsDone() && alert->project != nullptr &&
            alert->project->state == BlocProject::kStateRunning)
        {
            record->blocProjectAlert = alert->project->id;
            break;
        }
    return record;
}

void NotificationManager::RestoreActiveTemplates(const ActiveTemplateIds& record, BlocManager* blocs)
{
    // The manager lives for the whole run: a load into a running game must not show the old game's alerts.
    for (TemplateNotification* notification : m_ActiveTemplates)
        notification->MarkDone(true);
    m_ActiveTemplates.clear();
    for (int32_t i = 0; record.ids != nullptr && i < record.ids->Count(); ++i)
        PostFromTemplate((*record.ids)[i]);
    for (Notification* notification : m_Alerts)
        if (dynamic_cast<BlocProjectNotification*>(notification) != nullptr)
            notification->MarkDone(true);
    BlocProject* running = VantoEngine::IsAlive(blocs) ? blocs->GetProjectInProgress() : nullptr;
    if (running != nullptr && !scriptrt::StringToUTF8(record.blocProjectAlert).empty() &&
        scriptrt::StringEquals(running->id, record.blocProjectAlert))
        Post(BlocProjectNotification::New(running));
}

void NotificationManager::WriteActiveTemplates(BinaryWriter& writer) const
{
    GetActiveTemplateIds()->Write(writer);
}

ActiveTemplateIds* NotificationManager::ReadActiveTemplates(BinaryReader& reader)
{
    return ActiveTemplateIds::Read(reader);
}

SCRIPTRT_CLASS(NotificationManager, "Game.dll", "Game", "NotificationManager", VantoEngine::NovaBehaviour)
{
    c.AddField("reportLimit", &NotificationManager::reportLimit);
    c.AddField("defaultTimeLeft", &NotificationManager::defaultTimeLeft);
    c.AddField("notificationAdded", &NotificationManager::notificationAdded, scriptrt::kFieldPrivateNotSerialized);
    c.AddField("notificationRemoved", &NotificationManager::notificationRemoved, scriptrt::kFieldPrivateNotSerialized);
    c.AddField("templates", &NotificationManager::templates);
    c.AddField("iconSet", &NotificationManager::iconSet);
    c.AddField("styleCatalogue", &NotificationManager::styleCatalogue);
    c.AddMethod<&NotificationManager::Awake>("Awake");
    c.AddMethod<&NotificationManager::Start>("Start");
    c.AddMethod<&NotificationManager::Update>("Update");
    c.AddMethod<&NotificationManager::Post>("Post");
    c.AddMethod<&NotificationManager::PostFromTemplate>("PostFromTemplate");
    c.AddMethod<&NotificationManager::DismissTemplate>("DismissTemplate");
}
} // namespace Game
