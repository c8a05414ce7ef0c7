#pragma once

// The shown nation's spending stock (its debt) on the HUD: the value with a marker shown while it is not
// 0, and its monthly charge. A tap on the value opens the amount dialog for the player's nation.

#include <cstdint>

#include "Game/UI/Foundation/ShownNationWidget.h"

namespace Game
{
class SpendingValueLabel : public ShownNationWidget
{
    SCRIPTRT_MANAGED_CLASS(SpendingValueLabel)
public:
    // Scene data.
    VantoEngine::GameObject* marker = nullptr;
    // State: the value shown, so that a steady frame makes no text.
    int32_t shownValue = 0;
    bool hasShown = false;

    void Refresh() override;
    // The amount dialog for the player's nation while its stock is above 0.
    static void OpenForPlayer();
    void OnOpenClicked() { OpenForPlayer(); }
};

class SpendingEffectLabel : public ShownNationWidget
{
    SCRIPTRT_MANAGED_CLASS(SpendingEffectLabel)
public:
    // State: the value shown.
    int32_t shownValue = 0;
    bool hasShown = false;

    void Refresh() override;
};
} // namespace Game
