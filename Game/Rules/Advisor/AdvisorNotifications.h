#pragma once

// The advisor's lasting warnings: each re-tests its condition on every sweep of the notification
// manager and marks itself done once the condition has ended. A bloc member at risk of leaving the
// player's bloc (category 3, type id 3, its action focuses the member), the player's debt ratio near the
// level that starts the ratio event (type id 6), and a warning that carries its own condition.

#include <cstdint>

#include "Game/Rules/Notifications/Notification.h"

namespace Game
{
class Bloc;
class BlocManager;
class NationRelations;
class NotificationManager;

// The leave risk of a bloc member at this relation toward its leader: the chance that it would not
// accept the bloc again (0..1); 0 without a manager or a bloc.
float BlocLeaveRisk(BlocManager* blocs, const Bloc* bloc, float relation);
// The nation's debt ratio over the ratio event's threshold for it (the cycle's threshold times its
// stage's factor); false when that threshold is 0 or less (no ratio to compare) or there is no state set.
bool TryStateRatio(const Nation* nation, float& ratio);
// The advisor's thresholds: those of the session's notification manager, or the defaults.
const class NotificationThresholds& AdvisorThresholds(NotificationManager* manager);

// Moves the map camera to the nation's capital.
class FocusNationAction : public NotificationAction
{
    SCRIPTRT_MANAGED_CLASS(FocusNationAction)
public:
    static FocusNationAction* New(Nation* nation);
    // Nothing without the nation, the session's camera or the capital's view.
    bool Open() override;

    Nation* nation = nullptr;
};

class BlocMemberRiskNotification : public Notification
{
    SCRIPTRT_MANAGED_CLASS(BlocMemberRiskNotification)
public:
    static constexpr int32_t kCategory = 3;
    static constexpr int32_t kTypeId = 3;

    // The managers and the player's nation are the current session's.
    static BlocMemberRiskNotification* New(Nation* member, Bloc* bloc);
    // Done unless the member is still in the player's bloc, is not its leader, and its risk is at least
    // the threshold; the relation and the risk are refreshed for the list.
    void Update() override;

    Bloc* bloc = nullptr;
    Nation* member = nullptr;
    float relation = 0.0f;
    float risk = 0.0f;
    Nation* player = nullptr;
    BlocManager* blocManager = nullptr;
    NationRelations* relations = nullptr;
    NotificationManager* manager = nullptr;
};

class StateRatioNotification : public Notification
{
    SCRIPTRT_MANAGED_CLASS(StateRatioNotification)
public:
    static constexpr int32_t kCategory = 3;
    static constexpr int32_t kTypeId = 6;

    static StateRatioNotification* New(Nation* nation);
    // Done once the ratio falls below the threshold (or can no longer be computed); the shown limit is
    // the debt the nation may carry before the event starts.
    void Update() override;

    NotificationManager* manager = nullptr;
    int32_t shownLimit = 0;
};

// A warning that stays while its condition holds for its nation; without a condition it is done at its
// first refresh. (the weak leadership's is also called LeadershipNotice)
class ConditionNotification : public Notification
{
    SCRIPTRT_MANAGED_CLASS(ConditionNotification)
public:
    using Condition = bool (*)(Nation* nation, NotificationManager* manager);

    static ConditionNotification* New(int32_t category, int32_t typeId, Nation* nation, Condition condition,
                                      NotificationManager* manager);
    void Update() override;

    NotificationManager* manager = nullptr;

private:
    Condition m_Condition = nullptr;
};
} // namespace Game
