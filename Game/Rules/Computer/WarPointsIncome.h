#pragma once

// The computer rule of kind 10: every few days a computer-led nation orders war-action points so that
// its stock reaches a level tied to its economy. The rule factory makes its copies from a designer
// template.
// also called WarModuleGrowthBehaviour

#include <cstdint>

#include "Game/Rules/Computer/NationRule.h"

namespace Game
{
class ArmyModule;
class EconomyModule;
class GameClock;
class NationController;

class WarPointsIncome : public NationRule
{
    SCRIPTRT_MANAGED_CLASS(WarPointsIncome)
public:
    static constexpr int32_t kKind = 10;

    WarPointsIncome();

    // The owner, its clock, its army and its economy.
    void Init(NationController* owner) override;
    // round(economy factor x economy) + flat points is the goal; the shortfall is ordered.
    void OnDay();
    void Execute() override { OnDay(); }
    WarPointsIncome* CreateFor(NationController* owner) const override;

    // Designer data.
    int32_t intervalDays = 30;
    int32_t flatPoints = 2;
    float economyFactor = 0.001f;

private:
    ArmyModule* army = nullptr;
    EconomyModule* economy = nullptr;
    GameClock* clock = nullptr;
};
} // namespace Game
