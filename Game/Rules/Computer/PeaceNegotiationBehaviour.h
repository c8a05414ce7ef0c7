#pragma once

// The computer rule of kind 0: each day a computer-led nation that decides for its side looks at the
// proposals lying in its fighting wars: it accepts the other side's proposal or takes back its own, each
// by a draw weighted by how much the proposal gives its proposer, and, at most once every few days per
// front, proposes the best demand its lead affords when a curve of that lead allows. A side that has no
// proposal out meanwhile proposes a white peace. The proposals are the wars' side records. Main thread
// only; every draw comes from the engine generator.

#include <cstdint>

#include "Game/Model/Base/OrderedMap.h"
#include "Game/Rules/Computer/NationRule.h"

namespace VantoEngine
{
class AnimationCurve;
}

namespace Game
{
class PeaceTerm;
class War;
class WarFront;
class WarManager;
class WarSideRecord;

class PeaceNegotiationBehaviour : public NationRule
{
    SCRIPTRT_MANAGED_CLASS(PeaceNegotiationBehaviour)
public:
    static constexpr int32_t kKind = 0;

    PeaceNegotiationBehaviour();

    void Init(NationController* owner) override;
    void SetOwner(NationController* owner) { SetController(owner); }
    void Execute() override { Run(); }
    PeaceNegotiationBehaviour* CreateFor(NationController* owner) const override;
    // The last-check days of the fronts of running wars, each under its war's position among the war
    // manager's wars (a loaded game's fronts are new objects); the entries of ended fronts are dropped.
    void SaveState(NationRuleState& state) const override;
    void RestoreState(const NationRuleState& state) override;

    void Run();
    void ConsiderLink(War* war);
    // The proposal of `offer` seen by the nation's record `own`.
    void ConsiderOffer(WarSideRecord* own, WarSideRecord* offer, int32_t balance);
    void OwnOfferStep(War* war, WarSideRecord* own, int32_t balance);
    // The share of a proposal's points its proposer gets: a / (a + b); 0 when a is below 1.
    static float Evaluate(const WarSideRecord& offer);
    // The most valuable demand the side may ask for whose value its lead covers; none.
    PeaceTerm* ChooseBestTerm(const WarSideRecord& own, int32_t balance) const;
    bool PassesChance(float score) const;

    WarManager* GetWarManager() const { return wars; }
    void SetWarManager(WarManager* value) { wars = value; }
    const OrderedMap<WarFront*, int32_t>& GetLastOfferDays() const { return lastOfferDays; }

    // Designer data.
    float acceptanceFactor = 1.0f;
    int32_t balanceLimit = 80;
    int32_t offerCooldown = 4;
    VantoEngine::AnimationCurve* offerCurve = nullptr;

private:
    int32_t Today() const;

    OrderedMap<WarFront*, int32_t> lastOfferDays;
    WarManager* wars = nullptr;
};
} // namespace Game
