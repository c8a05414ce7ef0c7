#pragma once

// The computer rule of kind 12: every few days a computer-led nation starts its next development level
// when it can afford it and its capability meets it, and meanwhile points its item planner at the
// candidate pair that fits (first: both met, second: capability short, third: only the budget short).

#include <cstdint>

#include "Game/Rules/Computer/NationRule.h"

namespace Game
{
class GameClock;
class ItemPlanner;
class NationStateSet;

class LevelUpBehaviour : public NationRule
{
    SCRIPTRT_MANAGED_CLASS(LevelUpBehaviour)
public:
    static constexpr int32_t kKind = 12;

    LevelUpBehaviour();

    void Init(NationController* owner) override;
    void Execute() override { Step(); }
    LevelUpBehaviour* CreateFor(NationController* owner) const override;

    void Step();
    // Selects the planner's pair; true when the next level entry is both afforded and met.
    bool UpdatePlanner();
    // The controller's kind-9 rule, fetched once.
    ItemPlanner* GetPlanner();

    // Designer data.
    int32_t intervalDays = 30;

private:
    NationStateSet* stateSet = nullptr;
    GameClock* clock = nullptr;
    ItemPlanner* planner = nullptr;
};
} // namespace Game
