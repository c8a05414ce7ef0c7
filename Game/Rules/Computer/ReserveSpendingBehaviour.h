#pragma once

// The computer rule of kind 8: every few days a computer-led nation with debt pays part of it from its
// cash, keeping a reserve of a share of its economy.

#include <cstdint>

#include "Game/Rules/Computer/NationRule.h"

namespace Game
{
class DebtModule;
class EconomyModule;
class GameClock;
class NationStateSet;
class TreasuryModule;

class ReserveSpendingBehaviour : public NationRule
{
    SCRIPTRT_MANAGED_CLASS(ReserveSpendingBehaviour)
public:
    static constexpr int32_t kKind = 8;

    ReserveSpendingBehaviour();

    void Init(NationController* owner) override;
    void Execute() override { Step(); }
    ReserveSpendingBehaviour* CreateFor(NationController* owner) const override;

    bool IsDue() const { return IsDueEvery(clock, intervalDays); }
    // With debt, on due days: a share of the month's net cash (of the economy when the net is not
    // positive), limited to what lies above the reserve, pays debt.
    void Step();
    // The cash above floor(reserve share x economy), clamped to 0..amount.
    int32_t LimitToReserve(int32_t amount) const;

    int32_t GetIntervalDays() const { return intervalDays; }
    float GetReserveFraction() const { return reserveFraction; }

    // Designer data.
    float reserveFraction = 0.1f;
    float fractionWithoutIncome = 0.2f;
    float fractionWithIncome = 0.2f;
    int32_t intervalDays = 10;

private:
    GameClock* clock = nullptr;
    NationStateSet* stateSet = nullptr;
    EconomyModule* economy = nullptr;
    TreasuryModule* cash = nullptr;
    DebtModule* debt = nullptr;
};
} // namespace Game
