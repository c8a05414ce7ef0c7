/*
 * Keeps a source's alerts in step with tests of the game state. The alert monitor enters through
 * RefreshWithSettings, which sets up the state of the pass on the source, runs the virtual Refresh
 * and puts the former state back on leaving. Inside Refresh the checks share one found settings
 * table, and a quiet check may take over its last finding. Both rest on the manager's count of
 * handler calls: a changed count means other code ran in between. Bind has to come first, since
 * alerts are posted through the manager it caches.
 */
#include "Game/Rules/Notifications/NotificationSource.h"

#include "Game/Model/Base/Checked.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/Rules/Notifications/NotificationSettingsTable.h"
#include "ScriptingAPI/Core/Object.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
void NotificationSource::Bind(NotificationManager* notifications, Nation* playerNation, WorldRegistry* world)
{
    manager = notifications;
    thresholds = notifications != nullptr ? notifications->GetThresholds() : nullptr;
    player = playerNation;
    registry = world;
}

NotificationSettingsTable* NotificationSource::FindSettings() const
{
    // A destroyed manager counts as none, so no component is asked of it.
    return VantoEngine::IsAlive(manager) ? manager->GetComponent<NotificationSettingsTable>() : nullptr;
}

void NotificationSource::RefreshWithSettings(SettingsLookup& pass)
{
    // Found at the first check that asks (many sources ask none), and again after a post's handlers
    // ran (they may give the manager's object another table). A nested refresh keeps the outer one's
    // table; a raising refresh leaves none behind.
    struct Scope
    {
        NotificationSource& source;
        const bool outerRefreshing = source.refreshing;
        const bool outerFound = source.settingsFound;
        const uint32_t outerFoundAt = source.settingsFoundAt;
        NotificationSettingsTable* const outerSettings = source.foundSettings;
        const uint64_t outerPass = source.currentPass;
        const bool outerFollows = source.passFollowsLast;
        ~Scope()
        {
            source.refreshing = outerRefreshing;
            source.settingsFound = outerFound;
            source.settingsFoundAt = outerFoundAt;
            source.foundSettings = outerSettings;
            source.currentPass = outerPass;
            source.passFollowsLast = outerFollows;
        }
    } scope{*this};
    // A nested call neither reads nor fills its own lookup argument; it works on the outer
    // refresh's state.
    if (refreshing)
    {
        Refresh();
        return;
    }
    refreshing = true;
    // What an earlier source found holds only for the same manager, and a null manager never
    // matches.
    settingsFound = pass.manager != nullptr && pass.manager == manager;
    settingsFoundAt = settingsFound ? pass.foundAt : 0;
    foundSettings = settingsFound ? pass.settings : nullptr;
    currentPass = pass.pass;
    passFollowsLast = pass.followsLastPass;
    Refresh();
    // Written back only if a check looked for the table, and before the scope's destructor resets
    // these fields.
    if (settingsFound)
    {
        pass.manager = manager;
        pass.foundAt = settingsFoundAt;
        pass.settings = foundSettings;
    }
}

bool NotificationSource::IsTypeEnabled(int32_t typeId) const
{
    if (refreshing)
    {
        const uint32_t handlerCalls = manager != nullptr ? manager->GetHandlerCalls() : 0;
        // Found at count 4, the table serves until a post's handlers raise the count to 5; the
        // next check then looks again.
        if (!settingsFound || settingsFoundAt != handlerCalls)
        {
            foundSettings = FindSettings();
            settingsFound = true;
            settingsFoundAt = handlerCalls;
        }
    }
    NotificationSettingsTable* settings = refreshing ? foundSettings : FindSettings();
    // Without a live table every type is enabled.
    return !VantoEngine::IsAlive(settings) || settings->IsEnabled(typeId);
}

bool NotificationSource::TakesOver(QuietCheck& check) const
{
    const uint32_t handlerCalls = manager != nullptr ? manager->GetHandlerCalls() : 0;
    // A check kept in pass 7 holds in pass 8 if no handler ran; moving it on to 8 lets pass 9 take
    // it over too.
    if (refreshing && passFollowsLast && check.pass != 0 && check.pass + 1 == currentPass &&
        check.handlerCalls == handlerCalls)
    {
        check.pass = currentPass;
        return true;
    }
    check = {};
    return false;
}

void NotificationSource::Remember(QuietCheck& check, bool changedNothing) const
{
    if (refreshing && changedNothing && currentPass != 0)
        check = {currentPass, manager != nullptr ? manager->GetHandlerCalls() : 0};
}

void NotificationSource::ApplyKind(int32_t category, int32_t typeId, bool holds)
{
    Notification* const* present = kindNotifications.Find(typeId);
    Notification* existing = present != nullptr ? *present : nullptr;
    if (holds)
    {
        // An expired alert falls through here and is replaced by a new one.
        if (existing != nullptr && !existing->IsExpired())
            return;
        Notification* made = Notification::New(kNotificationAlert, category, typeId);
        // Stored before the post, so that a handler refreshing this source finds the alert and
        // does not post a second.
        kindNotifications.Set(typeId, made);
        CountChange();
        Checked::Ref(manager, "the notification manager").Post(made);
        return;
    }
    if (existing == nullptr)
        return;
    existing->MarkDone(true);
    kindNotifications.Remove(typeId);
    CountChange();
}

void NotificationSource::Withdraw()
{
    for (const auto& [typeId, notification] : kindNotifications)
        notification->SetDismissed(true);
    kindNotifications.Clear();
}

Notification* NotificationSource::FindKindNotification(int32_t typeId) const
{
    Notification* const* present = kindNotifications.Find(typeId);
    return present != nullptr ? *present : nullptr;
}

SCRIPTRT_CLASS(NotificationSource, "Game.dll", "Game", "NotificationSource", scriptrt::ManagedObject) {}
} // namespace Game
