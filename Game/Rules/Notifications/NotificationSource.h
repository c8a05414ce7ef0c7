#pragma once

// The base of the sources that feed the notification list from the state of the game: each keeps the
// alerts it made and refreshes them on each check of the alert monitor. Bind caches what the sources
// read; SyncKind keeps the source's own alert of a type id in step with a test.

#include <cstdint>

#include "Game/Model/Base/OrderedMap.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class Nation;
class Notification;
class NotificationManager;
class NotificationSettingsTable;
class NotificationThresholds;
class WorldRegistry;

class NotificationSource : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(NotificationSource)
public:
    // The manager the alerts are posted to (and its thresholds and settings), the player's nation and
    // the world whose nations the sources walk.
    void Bind(NotificationManager* manager, Nation* player, WorldRegistry* registry);
    // The source's alert of the category and type id is posted while the type is enabled in the
    // manager's settings and `holds` (which is not asked while the type is off); it is withdrawn (done)
    // once either is no longer so. An alert the manager has swept away is posted anew.
    template <class Condition> void SyncKind(int32_t category, int32_t typeId, Condition&& holds)
    {
        ApplyKind(category, typeId, IsTypeEnabled(typeId) && holds());
    }
    // The source's own alert of the type id; null when it has none.
    Notification* FindKindNotification(int32_t typeId) const;
    // The alert monitor's check, on each tick of its time group in play.
    virtual void Refresh() {}
    // What a refresh found of its manager's settings table and the manager's handler calls then; empty
    // until a refresh found one.
    struct SettingsLookup
    {
        const NotificationManager* manager = nullptr;
        uint32_t foundAt = 0;
        NotificationSettingsTable* settings = nullptr;
        // The monitor's pass: its number (counted over every monitor, from 1), and whether it follows the
        // pass before it with nothing run between them but the monitor's own ticks.
        uint64_t pass = 0;
        bool followsLastPass = false;
    };
    // Refresh with the manager's settings table found once for all its checks rather than once for each
    // type asked (the monitor runs several a day): only the handlers of a post may add or take the
    // table, so it is found again after they ran. The refresh starts from what the sources refreshed
    // before it in the same pass found (for the same manager; nothing for a new pass) and leaves what it
    // found for the next: the monitor refreshes its sources one after another with nothing between them
    // but their posts' handlers, which the handler calls count.
    void RefreshWithSettings(SettingsLookup& pass);
    // The source is replaced (a new game plays): every alert it made is dismissed, so that the next
    // sweep takes it out of the lists.
    virtual void Withdraw();

    NotificationManager* GetManager() const { return manager; }
    NotificationThresholds* GetThresholds() const { return thresholds; }
    Nation* GetPlayer() const { return player; }
    WorldRegistry* GetRegistry() const { return registry; }

protected:
    // False when the scenario restricts notifications and the manager's settings switch the type off.
    bool IsTypeEnabled(int32_t typeId) const;
    // A check that changed nothing in one pass of the monitor finds the same in the next when that follows
    // it and no handler ran since: the checks read only the game, which neither they nor the monitor's
    // other checks write; only code they call out to (a post's handlers, which the manager counts) and
    // code run between two passes could. What a check keeps of its last such run:
    struct QuietCheck
    {
        uint64_t pass = 0; // 0: nothing to take over
        uint32_t handlerCalls = 0;
    };
    // True when this refresh's pass may take over the check's last finding (and then keeps it for the
    // next); false, forgetting it, when the check must run.
    bool TakesOver(QuietCheck& check) const;
    // After the check ran: kept when it changed nothing within a pass of the monitor.
    void Remember(QuietCheck& check, bool changedNothing) const;
    // Changes of the alerts the source keeps, counted so that a check can tell whether it changed any.
    uint32_t GetChanges() const { return changes; }
    void CountChange() { ++changes; }

    NotificationManager* manager = nullptr;
    NotificationThresholds* thresholds = nullptr;
    Nation* player = nullptr;
    WorldRegistry* registry = nullptr;

private:
    NotificationSettingsTable* FindSettings() const;
    void ApplyKind(int32_t category, int32_t typeId, bool holds);

    // Set only inside RefreshWithSettings.
    bool refreshing = false;
    mutable bool settingsFound = false;
    mutable uint32_t settingsFoundAt = 0; // the manager's handler calls when it was found
    mutable NotificationSettingsTable* foundSettings = nullptr;
    uint64_t currentPass = 0;
    bool passFollowsLast = false;
    uint32_t changes = 0;

    OrderedMap<int32_t, Notification*> kindNotifications;
};
} // namespace Game
