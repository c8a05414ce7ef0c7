#pragma once

// The computer rule of kind 16: every few days a computer-led nation sets its policy rate to a fixed
// point between the rate's lower and upper bound.

#include <cstdint>

#include "Game/Rules/Computer/NationRule.h"

namespace Game
{
class GameClock;
class PolicyRateModule;

class RateBehaviour : public NationRule
{
    SCRIPTRT_MANAGED_CLASS(RateBehaviour)
public:
    static constexpr int32_t kKind = 16;

    RateBehaviour();

    void Init(NationController* owner) override;
    void Execute() override { Tick(); }
    RateBehaviour* CreateFor(NationController* owner) const override;

    bool IsDue() const { return IsDueEvery(clock, period); }
    // On due days: lower + (upper - lower) x target fraction, the bounds as the module gives them now.
    void Tick();

    // Designer data.
    int32_t period = 10;
    float targetFraction = 0.5f;

private:
    GameClock* clock = nullptr;
    PolicyRateModule* rate = nullptr;
};
} // namespace Game
