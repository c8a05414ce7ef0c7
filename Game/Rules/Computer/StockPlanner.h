#pragma once

// The computer rule of kind 1: every (period + 1)-th tick a computer-led nation aims its units at a
// share of its unit capacity, ordering one unit of the first type it lacks and can pay for, or giving up
// the units above the composition.

#include <cstdint>

#include "Game/Rules/Computer/UnitPlanner.h"

namespace Game
{
class StockPlanner : public UnitPlanner
{
    SCRIPTRT_MANAGED_CLASS(StockPlanner)
public:
    static constexpr int32_t kKind = 1;

    StockPlanner();

    // Designer data.
    int32_t period = 5;
    float share = 0.5f; // at most 1 once made ready

    void Init(NationController* owner) override;
    void Execute() override { Tick(); }
    void Tick();
    // ceil(share x capacity within 0..maxCapacity).
    int32_t ComputeTarget() const;
    // One unit of the first demanded type the nation still lacks, can build, and pays for in cash (the
    // price below the money) and points.
    void OrderOne();
    StockPlanner* CreateFor(NationController* owner) const override;
    int32_t GetTickCounter() const { return tickCounter; }
    void SaveState(NationRuleState& state) const override;
    void RestoreState(const NationRuleState& state) override;

private:
    int32_t tickCounter = 0;
};
} // namespace Game
