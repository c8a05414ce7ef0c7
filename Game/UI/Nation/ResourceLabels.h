#pragma once

// The shown nation's cash and its monthly balance (the treasury's projected income less its projected
// expenses): a balance above 0 with the gain sign, 0 without a sign, a loss with its own minus only.

#include "Game/UI/Foundation/ShownNationWidget.h"

namespace VantoEngine::UI
{
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class ResourceBalanceLabel : public ShownNationWidget
{
    SCRIPTRT_MANAGED_CLASS(ResourceBalanceLabel)
public:
    // Scene data.
    VantoEngine::UI::Text* valueText = nullptr;

    void Refresh() override;
};

class ResourceValueLabel : public ShownNationWidget
{
    SCRIPTRT_MANAGED_CLASS(ResourceValueLabel)
public:
    // The cash, then the signed balance.
    static constexpr const char* kWithBalanceFormat = "{0} ({1})";

    // Scene data.
    VantoEngine::UI::Text* valueText = nullptr;
    bool withBalance = false;

    void Refresh() override;
};
} // namespace Game
