#pragma once

// The notification manager's thresholds that the notification sources test: the player's kind-5 value
// for the source's own alert, and the warmonger points at which a nation gets its alert (the player's
// own threshold and the one for every other nation). Scene data; a threshold the scene leaves unset
// is never reached, so that no nation is alerted of 0 points.

#include <cstdint>
#include <limits>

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

    int32_t moduleThreshold = std::numeric_limits<int32_t>::max();
    int32_t playerWarmongerThreshold = std::numeric_limits<int32_t>::max();
    int32_t warmongerThreshold = std::numeric_limits<int32_t>::max();
    // The player's advisor: the debt value it warns at, the leave risk of a bloc member (0..1), the
    // leadership ratio (0..1) at or below which the bloc leadership is weak, the share of the debt ratio
    // event's threshold the debt ratio may reach unwarned, and the days after the nation may join a bloc
    // that it is reminded to.
    float debtWarningThreshold = 1000.0f;
    float blocRiskThreshold = 0.5f;
    float leadershipThreshold = 0.1f;
    float stateRatioThreshold = 0.8f;
    int32_t blocReminderDays = 365;
};
} // namespace Game
