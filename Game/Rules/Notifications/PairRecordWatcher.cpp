/*
 * Turns the agreements that involve the player into alerts. Each Check collects the player's
 * current agreements, forgets the shown ones that have left the list, and posts a notification for
 * each one not yet in the shown map. That map is the watcher's memory of what it has announced,
 * and Withdraw uses it to dismiss those alerts. A posted notification ends by itself: its Update
 * looks at the record's days and nations and does not consult the watcher.
 */
#include "Game/Rules/Notifications/PairRecordWatcher.h"

#include <algorithm>
#include <string>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextSlot.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationName.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
PairRecordNotification* PairRecordNotification::New(GameSession* session, Nation* player, WorldRegistry* registry,
                                                    AgreementRecord* record)
{
    auto* notice = static_cast<PairRecordNotification*>(scriptrt::ObjectNew(StaticClass()));
    notice->Init(kNotificationAlert, kCategory, 0);
    notice->session = session;
    notice->player = player;
    notice->registry = registry;
    notice->record = record;
    // Must follow the assignments above, since it reads both player and record.
    notice->ResolveDefinition();
    Nation* other = record == nullptr ? nullptr : record->first == player ? record->second : record->first;
    // Without a record, or with the other nation gone, the notice is still returned, but gets no
    // title here.
    if (record != nullptr && Nation::IsAlive(other))
    {
        const char* key = record->kind != 0 ? Keys::kPactNotificationKey : Keys::kTruceNotificationKey;
        std::string text = scriptrt::StringToUTF8(TextTable::LookUp(key));
        text = FillEveryTextSlot(std::move(text), "{0}", scriptrt::StringToUTF8(NationName(other)));
        // The days are written into the title once: an agreement first seen with 30 days left goes
        // on saying 30, because Update does not rewrite the text.
        text = FillEveryTextSlot(std::move(text), "{1}", std::to_string(record->daysLeft));
        notice->SetTitle(scriptrt::StringNew(text.c_str()));
    }
    return notice;
}

void PairRecordNotification::ResolveDefinition()
{
    const auto definitionOf = [](const Nation* nation)
    { return Nation::IsAlive(nation) ? nation->GetDefinition() : nullptr; };
    NationDefinition* first = record != nullptr ? definitionOf(record->first) : nullptr;
    const NationDefinition* own = definitionOf(player);
    // The player's side is recognised by display name here, while GetOtherNation compares the
    // nation pointers. With parties "A" and "B" and a player named "A", the first name matches and
    // B's definition is taken; for a player named "B" it does not match and A's is kept. If the
    // first nation has no definition, the result is null.
    definition = first != nullptr && own != nullptr && scriptrt::StringEquals(first->displayName, own->displayName)
                     ? (record != nullptr ? definitionOf(record->second) : nullptr)
                     : first;
}

Nation* PairRecordNotification::GetOtherNation() const
{
    if (record == nullptr)
        return nullptr;
    // A player who is neither party gets the first nation, so the answer is meaningful for records
    // that name the player.
    return record->first == player ? record->second : record->first;
}

VantoEngine::Sprite* PairRecordNotification::GetOtherNationFlag() const
{
    const Nation* other = GetOtherNation();
    const NationDefinition* of = Nation::IsAlive(other) ? other->GetDefinition() : nullptr;
    return of != nullptr ? VantoEngine::TryCast<VantoEngine::Sprite>(of->flagSprite) : nullptr;
}

scriptrt::String* PairRecordNotification::GetOtherNationName() const
{
    const Nation* other = GetOtherNation();
    const NationDefinition* of = Nation::IsAlive(other) ? other->GetDefinition() : nullptr;
    return of != nullptr && of->displayName != nullptr ? of->displayName : scriptrt::StringNew("");
}

void PairRecordNotification::Update()
{
    // The null test has to come first, as the others read the record. Losing either nation ends
    // the alert even when days remain.
    if (record == nullptr || record->daysLeft <= 0 || !Nation::IsAlive(record->first) ||
        !Nation::IsAlive(record->second))
        MarkDone(true);
}

PairRecordWatcher* PairRecordWatcher::New(NotificationManager* notifications, Nation* playerNation,
                                          WorldRegistry* world, AgreementRegistry* agreements)
{
    auto* watcher = static_cast<PairRecordWatcher*>(scriptrt::ObjectNew(StaticClass()));
    watcher->Bind(notifications, playerNation, world);
    // The lookup happens once, at creation. If it finds no war manager the list stays null, and
    // Check returns without doing anything.
    if (agreements == nullptr)
        if (WarManager* wars = GetSessionWarManager(); VantoEngine::IsAlive(wars))
            agreements = wars->GetAgreements();
    watcher->agreements = agreements;
    return watcher;
}

void PairRecordWatcher::Check()
{
    if (agreements == nullptr || !Nation::IsAlive(player))
        return;
    agreements->CollectFor(player, current);
    // An agreement that ran out leaves the list at once: its entry goes with it, or it would stay here
    // for the rest of the game.
    GameList<AgreementRecord*> gone;
    // The records to drop are gathered first and removed in a second loop, because removing from
    // the map while iterating over it would disturb the iteration.
    for (const auto& [record, notification] : shown)
        if (std::find(current.begin(), current.end(), record) == current.end())
            gone.push_back(record);
    for (AgreementRecord* record : gone)
        shown.Remove(record);
    for (AgreementRecord* record : current)
    {
        // Agreements are told apart by record pointer, so two records between the same nations get
        // an alert each.
        if (shown.Find(record) == nullptr)
        {
            PairRecordNotification* made =
                PairRecordNotification::New(GameSession::GetCurrent(), player, registry, record);
            // The type id is set before Post, so the manager receives the notification complete.
            made->SetTypeId(record->kind != 0 ? PairRecordNotification::kPactTypeId : 0);
            Checked::Ref(manager, "the notification manager").Post(made);
            shown.Set(record, made);
        }
        else if (record->daysLeft <= 0)
        {
            shown.Remove(record);
        }
    }
}

// Dismisses the alerts before the map is cleared, since the map is how the watcher reaches them.
// With the map empty, a later Check announces the agreements still running afresh.
void PairRecordWatcher::Withdraw()
{
    NotificationSource::Withdraw();
    for (const auto& [record, notification] : shown)
        notification->SetDismissed(true);
    shown.Clear();
}

SCRIPTRT_CLASS(PairRecordNotification, "Game.dll", "Game", "PairRecordNotification", Notification)
{
    c.AddField("record", &PairRecordNotification::record);
    c.AddField("definition", &PairRecordNotification::definition);
    c.AddMethod<&PairRecordNotification::Update>("Update", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
}
SCRIPTRT_CLASS(PairRecordWatcher, "Game.dll", "Game", "PairRecordWatcher", NotificationSource) {}
} // namespace Game
