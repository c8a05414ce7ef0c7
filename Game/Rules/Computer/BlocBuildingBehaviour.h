#pragma once

// The computer rule of kind 13: every few days a computer-led nation founds a bloc leadership when it
// may, prunes the member records that no longer hold and invites the nations most attracted to it.
// Main thread only.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Game/Rules/Computer/NationRule.h"

namespace Game
{
class BlocLeadership;
class BlocScoring;
class Nation;
class WorldRegistry;

// One other nation the rule may invite and its last building score.
struct BlocBuildingCandidate
{
    Nation* nation = nullptr;
    int32_t score = 0;
};

class BlocBuildingBehaviour : public NationRule
{
    SCRIPTRT_MANAGED_CLASS(BlocBuildingBehaviour)
public:
    static constexpr int32_t kKind = 13;

    BlocBuildingBehaviour();

    // With a session: one candidate per other nation, the caches, and the registry heard for nations
    // added and removed.
    void Init(NationController* owner) override;
    void Execute() override { Tick(); }
    BlocBuildingBehaviour* CreateFor(NationController* owner) const override;
    void OnDestroy();
    // The candidates' order: each invitation sorts the list, and equal scores keep the order the last
    // sort left, which a rule made afresh by a load would not have.
    void SaveState(NationRuleState& state) const override;
    void RestoreState(const NationRuleState& state) override;

    bool IsDue() const { return IsDueEvery(clock, period); }
    // On due days: found when the nation may (and the bloc limit leaves room), then, leading, review and
    // invite.
    void Tick();
    void ReviewCandidates();
    void InviteMembers();
    void OnNationAdded(Nation* nation);
    void OnNationRemoved(Nation* nation);

    const GameList<BlocBuildingCandidate>& GetCandidates() const { return candidates; }

    // Designer data.
    int32_t period = 30;

private:
    static void HeardNationAdded(scriptrt::ManagedObject* listener, Nation* nation);
    static void HeardNationRemoved(scriptrt::ManagedObject* listener, Nation* nation);
    void Listen(WorldRegistry* registry);

    GameClock* clock = nullptr;
    BlocLeadership* leadership = nullptr;
    BlocScoring* scorer = nullptr;
    WorldRegistry* heardRegistry = nullptr;
    GameList<BlocBuildingCandidate> candidates;
};
} // namespace Game
