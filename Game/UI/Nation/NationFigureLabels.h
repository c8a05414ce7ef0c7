#pragma once

// Nation-bound labels of one number each: the world cycle's ratio as a percentage, and the shown
// nation's cash with its last monthly balance.

#include "Game/UI/Foundation/NationComponent.h"

namespace Game
{
class RatioPercentLabel : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(RatioPercentLabel)
public:
    // Whole percents.
    static constexpr const char* kNumberFormat = "F0";

    void Refresh() override;
};

class ModuleValueLabel : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(ModuleValueLabel)
public:
    void Refresh() override;
};

class ModuleBalanceLabel : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(ModuleBalanceLabel)
public:
    void Refresh() override;
};
} // namespace Game
