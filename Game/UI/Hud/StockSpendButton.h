#pragma once

// The shown nation's stock (its debt): a label with its value, a label with its monthly charge as the
// amount it costs (negated), and a button that opens the amount dialog for the player's nation, shown
// while the stock is not 0 and usable while there is cash, unless the lock on its object forbids
// spending.

#include "Game/UI/Foundation/NationComponent.h"

namespace VantoEngine::UI
{
class Selectable;
class Text;
} // namespace VantoEngine::UI

namespace Game
{
// Scene data on a spend button's object: whether spending is allowed from it.
class SpendLock : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(SpendLock)
public:
    bool allowsSpending = true;

    bool AllowsSpending() const { return allowsSpending; }
};

class StockValueLabel : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(StockValueLabel)
public:
    void Refresh() override;
};

class StockScaledAmountLabel : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(StockScaledAmountLabel)
public:
    void Refresh() override;
};

class StockSpendButton : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(StockSpendButton)
public:
    // Scene data.
    VantoEngine::UI::Text* countText = nullptr;
    VantoEngine::UI::Selectable* spendButton = nullptr;
    // State.
    SpendLock* spendLock = nullptr;

    void Start();
    void Refresh() override;
    // Opens the dialog for the player's nation while its stock is above 0.
    static void OpenSpendDialog();
};
} // namespace Game
