#pragma once

// The computer rule of kind 11: every few days a computer-led nation at war picks one of its wars whose
// conditions hold and starts one war action there, weighted by designer curves over the action's amount
// and the opposing front's strength. The rule factory makes its copies from a designer template.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Game/Rules/Computer/NationRule.h"

namespace Game
{
class ArmyModule;
class GameClock;
class IntValueModule;
class NationController;
class WarAction;
class WarActionState;

class WarActionPlanner : public NationRule
{
    SCRIPTRT_MANAGED_CLASS(WarActionPlanner)
public:
    static constexpr int32_t kKind = 11;

    WarActionPlanner();

    // The owner, its clock, its kind-4 module and its army.
    void Init(NationController* owner) override;
    void OnDay();
    void Execute() override { OnDay(); }
    // A copy on a new game object with every designer setting, made ready for the owner.
    WarActionPlanner* CreateFor(NationController* owner) const override;

    // The kind-4 value a nation of the category stays below to act; -1 outside categories 0..2.
    int32_t GetThreshold(int32_t category) const;
    // (the amount curve of the category at the action's amount + the front weight) x weight factor.
    float GetWeight(WarAction& action, const WarActionState& state, int32_t category) const;

    // Designer data.
    int32_t intervalDays = 10;
    int32_t threshold0 = 10;
    int32_t threshold1 = 10;
    int32_t threshold2 = 10;
    float weightFactor = 1.0f;
    bool blocLeadersOnly = false;

private:
    // One action started (or tried) in the war: true; none taken: false.
    bool TryWar(WarActionState& state, int32_t category) const;

    IntValueModule* kind4 = nullptr;
    GameClock* clock = nullptr;
    ArmyModule* army = nullptr;
    GameList<WarActionState*> candidates; // the day's wars whose conditions hold, kept to spare allocations
};
} // namespace Game
