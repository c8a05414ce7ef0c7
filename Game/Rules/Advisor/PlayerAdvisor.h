#pragma once

// Warns the player about situations that need attention: on every check of the alert monitor it
// keeps a fixed set of alerts about the player's nation in step with the game, warns about
// members of the player's bloc that may leave it, about a weak bloc leadership, about a debt ratio
// near the level that starts the ratio event and about a treaty of the player's that ends soon. Main thread only.

#include <cstdint>

#include "Game/Model/Base/OrderedMap.h"
#include "Game/Rules/Advisor/AdvisorBase.h"

namespace Game
{
class Bloc;

class PlayerAdvisor : public AdvisorBase
{
    SCRIPTRT_MANAGED_CLASS(PlayerAdvisor)
public:
    static PlayerAdvisor* New(NotificationManager* manager, Nation* player, WorldRegistry* registry);

    // The bloc members, then the generic checks.
    void Update();
    void Refresh() override { Update(); }
    // The generic checks, the leadership check; the result of the debt ratio check.
    bool RunChecks();
    // Every member of the player's bloc other than the player and the leader whose leave risk reaches
    // the threshold is warned about once, again only after its warning expired; outside a bloc the
    // members are forgotten (their warnings end themselves).
    void CheckBloc();
    // Warns about the member at once unless its risk toward the nation is exactly 0 (a bloc event's
    // handler).
    void WarnBlocMember(Bloc* bloc, Nation* nation, Nation* member);
    // True while the debt ratio is at or above the threshold; posts the warning unless one is up.
    bool CheckStateRatio();
    void Withdraw() override;

    Notification* GetBlocWarning(Nation* member) const;
    int32_t GetBlocWarningCount() const { return blocWarnings.Count(); }
    Notification* GetStateRatioWarning() const { return stateRatioWarning; }
    Notification* GetLeadershipWarning() const { return leadershipWarning; }

    // The type id of the leadership warning.
    static constexpr int32_t kLeadershipTypeId = 34;
    // The diplomacy alerts: a treaty of the player's ends soon; the kind-21 value reached its threshold.
    static constexpr int32_t kTreatyEndingTypeId = 26;
    static constexpr int32_t kKind21TypeId = 28;

private:
    void CheckBlocMembers(Bloc* bloc);
    void CheckLeadership();

    OrderedMap<Nation*, Notification*> blocWarnings;
    Notification* stateRatioWarning = nullptr;
    Notification* leadershipWarning = nullptr;
    // The last checks that changed none of the alerts above.
    QuietCheck quietChecks;
};
} // namespace Game
