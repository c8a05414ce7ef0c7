#pragma once

// The notification source of wars: one alert per war of the player's nation (made again while the war
// lasts once the last one expired), one per province a secession chain starts to track, one per active
// secession chain, one per nation whose warmonger points reached its threshold, and the source's own
// alerts: type id 1 while the player's warmonger points are at the player's threshold, type id 2 while
// some secession chain is active, type id 3 while the player's kind-5 value is at the module threshold. Made by the
// alert monitor once play has begun (it then listens to the session's chains until Unsubscribe) and refreshed by the
// monitor's checks.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Game/Model/Base/OrderedMap.h"
#include "Game/Rules/Notifications/NotificationSource.h"

namespace Game
{
class NationThresholdNotification;
class Notification;
class SecessionChain;
class SecessionRecord;
class War;
class WarNotification;

class WarNotificationSource : public NotificationSource
{
    SCRIPTRT_MANAGED_CLASS(WarNotificationSource)
public:
    // The type ids of the source's own alerts, kept in step with IsPlayerWarmongerAboveThreshold,
    // IsAnyChainActive and IsPlayerModuleAboveThreshold.
    static constexpr int32_t kWarmongerAlertTypeId = 1;
    static constexpr int32_t kChainAlertTypeId = 2;
    static constexpr int32_t kKind5AlertTypeId = 3;
    static constexpr int32_t kOwnAlertCategory = 1;

    // Listens to the secession chains (null: the current session's) and announces the provinces they
    // track already.
    static WarNotificationSource* New(NotificationManager* manager, Nation* player, WorldRegistry* registry,
                                      const GameList<SecessionChain*>* chains = nullptr);

    // The monitor's check: the wars' alerts, then the warmonger and chain alerts.
    void Refresh() override;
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
    template <class Condition> void SyncKind(int32_t typeId, Condition&& holds)
    {
        NotificationSource::SyncKind(kOwnAlertCategory, typeId, holds);
    }

    // The player's warmonger points are at least the player's threshold.
    bool IsPlayerWarmongerAboveThreshold() const;
    // Some chain the source was set up with is active.
    bool IsAnyChainActive() const;
    // The player's kind-5 value is at least the module threshold.
    bool IsPlayerModuleAboveThreshold() const;

    // The chains' events: an active chain gets one alert, which is done once the chain is not active;
    // a tracked province gets an alert of its own.
    void OnChainActiveChanged(SecessionChain* chain);
    void OnProvinceTracked(SecessionRecord* record);
    // The chains' events reach the source no more.
    void Unsubscribe();

    const OrderedMap<SecessionRecord*, Notification*>& GetProvinceNotifications() const
    {
        return provinceNotifications;
    }
    const OrderedMap<SecessionChain*, Notification*>& GetChainNotifications() const { return chainNotifications; }

    const GameList<WarNotification*>& GetWarNotifications() const { return warNotifications; }
    const GameList<NationThresholdNotification*>& GetWarmongerNotifications() const { return warmongerNotifications; }

private:
    void Subscribe(const GameList<SecessionChain*>& sessionChains);

    // The last check that changed none of the alerts above (the warmonger walk meeting nobody at a
    // threshold).
    QuietCheck quietChecks;

    GameList<WarNotification*> warNotifications;
    OrderedMap<SecessionRecord*, Notification*> provinceNotifications;
    OrderedMap<SecessionChain*, Notification*> chainNotifications;
    GameList<NationThresholdNotification*> warmongerNotifications;
    GameList<SecessionChain*> chains;
};
} // namespace Game
