#pragma once

// The computer rule of kind 4: a computer-led nation's bloc decisions on a randomised schedule. Every
// few days a member considers leaving when its relation with the leader is too poor; every day a leader
// starts an item toward the members likely to accept; and on a longer schedule a top-ranked nation
// invites the most attracted bloc-less nations (a proposal through the bloc manager or, when it cannot
// propose, an item toward them). Main thread only; every draw comes from the engine generator.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Game/Rules/Computer/NationRule.h"

namespace VantoEngine
{
class AnimationCurve;
}

namespace Game
{
class Bloc;
class ItemRegistryEntry;
class Nation;

class ComputerBlocCandidate : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ComputerBlocCandidate)
public:
    static ComputerBlocCandidate* New(Nation* nation, float relation);

    Nation* nation = nullptr;
    scriptrt::String* name = nullptr;
    float relation = 0.0f;
    float distance = -1.0f;
    float distanceValue = -1.0f;
    bool sameCivilisation = false;
    float total = -1.0f;
    float randomBonus = 0.0f;
};

class ComputerBlocBehaviour : public NationRule
{
    SCRIPTRT_MANAGED_CLASS(ComputerBlocBehaviour)
public:
    static constexpr int32_t kKind = 4;

    ComputerBlocBehaviour();

    // The two periods drawn.
    void Init(NationController* owner) override;
    void Execute() override { OnDay(); }
    // The settings copied, the civilisation bonus among them (a copy behaves as its template).
    ComputerBlocBehaviour* CreateFor(NationController* owner) const override;

    void OnDay();
    void SaveState(NationRuleState& state) const override;
    void RestoreState(const NationRuleState& state) override;
    void RerollInvitePeriod();
    void RerollLeavePeriod();
    int32_t GetInviteJitter() const;
    GameList<ComputerBlocCandidate*> BuildCandidates() const;
    void ScoreCandidate(ComputerBlocCandidate& candidate) const;
    // Higher total first; then the farther; then the one sharing the civilisation.
    static bool ComesBefore(const ComputerBlocCandidate* a, const ComputerBlocCandidate* b);
    bool IsTopRanked() const;
    void InviteStep();
    void CheckLeave(Bloc* bloc);
    void DrawLeave(Bloc* bloc, float relation);
    void CareForMembers(Bloc* bloc);
    void CareForMember(Nation* leader, Nation* member, Bloc* bloc, ItemRegistryEntry* entry);
    // The leader would start the item toward the member: a read that changes nothing.
    bool WouldCareFor(Nation* leader, Nation* member, Bloc* bloc, const ItemRegistryEntry* entry) const;
    static bool HasDecidedWar(Nation* nation);
    static bool CanStartItem(Nation* nation, Nation* target, const ItemRegistryEntry* entry);
    // The smallest distance between the anchors of the two nations' province views; -1 when either has
    // none.
    static float GetMinProvinceDistance(Nation* a, Nation* b);

    int32_t GetInvitePeriod() const { return invitePeriod; }
    void SetInvitePeriod(int32_t value) { invitePeriod = value; }
    int32_t GetLeavePeriod() const { return leavePeriod; }
    void SetLeavePeriod(int32_t value) { leavePeriod = value; }
    const GameList<ComputerBlocCandidate*>& GetCandidates() const { return candidates; }

    // Designer data.
    float leaveChanceFactor = 1.0f;
    int32_t topRankLimit = 3;
    float incomeRatioLimit = 0.9f;
    float minMemberAcceptance = 0.0f;
    float minCandidateRelation = 0.7f;
    int32_t maxCandidates = 5;
    int32_t leaveCheckDays = 30;
    int32_t inviteDays = 7;
    int32_t inviteDaysRandom = 30;
    int32_t leaveCheckDaysRandom = 30;
    int32_t maxActionsPerStep = 1;
    float sameCivilisationBonus = 10.0f;
    float randomBonusMax = 0.0f;
    VantoEngine::AnimationCurve* candidateDistanceCurve = nullptr;
    int32_t targetItemKind = 1;

private:
    GameList<ComputerBlocCandidate*> candidates;
    int32_t invitePeriod = 0;
    int32_t leavePeriod = 0;
};
} // namespace Game
