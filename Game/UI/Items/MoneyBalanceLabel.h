#pragma once

// The shown nation's money less the charge its state set computes, in the component's label.

#include "Game/UI/Foundation/NationComponent.h"

namespace Game
{
class MoneyBalanceLabel : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(MoneyBalanceLabel)
public:
    void Refresh() override;
};
} // namespace Game
