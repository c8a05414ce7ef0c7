#pragma once

// The shown nation's population growth: the monthly rate at which its provinces' population grows, as
// a percentage; empty without a shown nation or its province growth.

#include "Game/UI/Foundation/ShownNationWidget.h"

namespace Game
{
class ShownPopulationGrowthLabel : public ShownNationWidget
{
    SCRIPTRT_MANAGED_CLASS(ShownPopulationGrowthLabel)
public:
    // The percentage's numeric format.
    static constexpr const char* kNumberFormat = "F2";

    void Refresh() override;
};
} // namespace Game
