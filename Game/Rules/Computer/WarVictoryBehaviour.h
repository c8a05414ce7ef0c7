#pragma once

// The computer rule of kind 5: every few days a computer-led nation that decides for its side ends the
// wars it has won (balance 100 or more on its side) against computer opponents, first taking one
// province it claims from the losers when it has unheld claims and its settings say so. The same claim is
// the nation's war goal: what a front it won and a peace it proposes demand. Main thread only.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Game/Rules/Computer/NationRule.h"

namespace Game
{
class Nation;
class NationDefinition;
class Province;
class War;
class WarManager;
class WarSideRecord;

class WarVictoryBehaviour : public NationRule
{
    SCRIPTRT_MANAGED_CLASS(WarVictoryBehaviour)
public:
    static constexpr int32_t kKind = 5;
    static constexpr int32_t kWonBalance = 100;

    WarVictoryBehaviour();

    void Init(NationController* owner) override;
    void SetOwner(NationController* owner) { SetController(owner); }
    void Execute() override { Run(); }
    WarVictoryBehaviour* CreateFor(NationController* owner) const override;

    bool IsDue() const;
    void Run();
    void Settle(War* war, Nation* opponent);
    // The nation's bloc members when it is in a bloc, else the nation alone.
    static GameList<Nation*> GetLosers(Nation* nation);
    // The first claim the loser's definition lists among its home provinces, then the loser's first
    // province of that key; null when either is missing.
    static Province* FindClaimedProvince(Nation* loser, const NationDefinition* claims);
    // The rule of a computer-led nation's controller; null for the player's nation or one without it.
    static WarVictoryBehaviour* Of(const Nation* nation);
    // The nation's side record demands the claimed province it would take (a cession on its demand
    // page, a proposal out taken back first); nothing when the rule takes no provinces, the nation has
    // no unheld claim, no loser holds the claim or the war manager has no cession term.
    void PrepareGoal(WarSideRecord& record) const;

    WarManager* GetWarManager() const { return wars; }
    void SetWarManager(WarManager* value) { wars = value; }

    // Designer data.
    bool takeProvince = false;
    int32_t checkInterval = 7;

private:
    void TakeClaimedProvince(Nation* nation, const GameList<Nation*>& losers);

    WarManager* wars = nullptr;
};
} // namespace Game
