#pragma once

// The notification source of wars: one alert per war of the player's nation (made again while the war
// lasts once the last one expired), one per nation whose warmonger points reached its threshold, and
// the source's own alert (type id 1) while the player's kind-5 value is at its threshold. Set up at
// the start of play and refreshed by the notification manager's daily tick.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Game/Rules/Notifications/NotificationSource.h"

namespace Game
{
class NationThresholdNotification;
class War;
class WarNotification;

class WarNotificationSource : public NotificationSource
{
    SCRIPTRT_MANAGED_CLASS(WarNotificationSource)
public:
    // The type id of the source's own alert, kept in step with IsPlayerModuleAboveThreshold.
    static constexpr int32_t kModuleAlertTypeId = 1;
    static constexpr int32_t kModuleAlertCategory = 1;

    static WarNotificationSource* New(NotificationManager* manager, Nation* player, WorldRegistry* registry);

    void Refresh() override { RefreshWarNotifications(); }
    void Withdraw() override;
    // Each war of the player's nation, in its list's order: a rebellion war only while its front
    // fights; an alert that expired or lost its war is dropped, and a war without one gets a new one.
    // Then the expired or dismissed alerts of every other war are dropped.
    void RefreshWarNotifications();
    void RefreshWarmongerNotifications();
    // The war's alert: the live one (neither expired nor dismissed), else a new one (none for a war
    // without a front).
    WarNotification* ShowWarNotification(War* war);
    WarNotification* FindWarNotification(const War* war) const;
    WarNotification* CreateWarNotification(War* war);
    NationThresholdNotification* FindWarmongerNotification(const Nation* nation) const;
    void SyncKind(int32_t typeId, bool holds) { NotificationSource::SyncKind(kModuleAlertCategory, typeId, holds); }

    // The player's kind-5 value is at least the module threshold.
    bool IsPlayerModuleAboveThreshold() const;

    const GameList<WarNotification*>& GetWarNotifications() const { return warNotifications; }
    const GameList<NationThresholdNotification*>& GetWarmongerNotifications() const { return warmongerNotifications; }

private:
    GameList<WarNotification*> warNotifications;
    GameList<NationThresholdNotification*> warmongerNotifications;
};
} // namespace Game
