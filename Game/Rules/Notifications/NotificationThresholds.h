#pragma once

// The notification manager's thresholds that the notification sources test: the player's kind-5 value
// for the source's own alert, and the warmonger points at which a nation gets its alert (the player's
// own threshold and the one for every other nation). Scene data over these defaults; every threshold
// is above 0, so that no nation is alerted of 0 points.

#include <cstdint>

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class NotificationThresholds : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(NotificationThresholds)
public:
    static NotificationThresholds* New();

    int32_t GetModuleThreshold() const { return moduleThreshold; }
    int32_t GetPlayerWarmongerThreshold() const { return playerWarmongerThreshold; }
    int32_t GetWarmongerThreshold() const { return warmongerThreshold; }

    float GetSecondRatio() const { return secondRatio; }
    void SetSecondRatio(float value) { secondRatio = value; }
    int32_t GetDayThreshold() const { return dayThreshold; }
    float GetModuleValueThreshold() const { return moduleValueThreshold; }
    float GetLowValueThreshold() const { return lowValueThreshold; }

    int32_t moduleThreshold = 5;
    int32_t playerWarmongerThreshold = 5;
    int32_t warmongerThreshold = 5;
    // The player's advisor: the debt value it warns at, the leave risk of a bloc member (0..1), the
    // leadership ratio (0..1) at or below which the bloc leadership is weak, the share of the debt ratio
    // event's threshold the debt ratio may reach unwarned, the days after the nation may join a bloc
    // that it is reminded to, and the economy's total growth at or below which it is warned of a
    // stalling economy.
    float debtWarningThreshold = 1000.0f;
    float blocRiskThreshold = 0.01f;
    float leadershipThreshold = 0.1f;
    float stateRatioThreshold = 0.7f;
    int32_t blocReminderDays = 365;
    float lowValueThreshold = 0.0f;
    // The days left of a treaty of the player's at or below which the advisor says it ends soon, and
    // the kind-21 value at or above which it alerts the player. The second ratio is a scene setting
    // offered to scripts; no check reads it.
    int32_t dayThreshold = 7;
    float moduleValueThreshold = 0.1f;
    float secondRatio = 0.6f;
};
} // namespace Game
