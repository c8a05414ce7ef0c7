#pragma once

// The dialog in which the player picks how much of a nation's stock to spend: a slider over 0 to 1
// chooses a share of the largest amount the nation can spend (read afresh at each opening), a label
// shows the chosen amount against that largest one, and confirming spends it through the model.
// Showing opens the backdrop once; hiding resets the choice and closes it once.

#include <cstdint>

#include "Game/UI/Foundation/GameWindowBase.h"

namespace VantoEngine::UI
{
class Slider;
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class Nation;

class AmountDialog : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(AmountDialog)
public:
    // The label: the chosen amount, then the largest one.
    static constexpr const char* kAmountFormat = "{0} / {1}";
    // The log line of a confirm that found the stock below the chosen amount.
    static constexpr const char* kNotSpentFormat = "The amount dialog spent nothing: {0} is more than the stock allows";

    // Scene data.
    VantoEngine::UI::Text* amountText = nullptr;
    VantoEngine::UI::Slider* amountSlider = nullptr;
    // State.
    int32_t maxAmount = 0;
    int32_t chosenAmount = 0;
    Nation* dialogNation = nullptr;

    void RegisterWithPanelManager() override;
    void OnShowing() override;
    void OnHiding() override;

    // Needs a nation with its stock (a null-reference failure otherwise).
    void OpenFor(Nation* nation);
    void OnSliderChanged(float value);
    // Spends the chosen amount of the nation set (if any), then hides.
    void Confirm();
    void OpenBackdrop();
    void ResetAndCloseBackdrop();
    void Reset();
    void UpdateText();

    // The ceiling of the share of the largest amount: 0.01 of 250 is 3, 1.0 is the largest itself.
    static int32_t ChooseAmount(int32_t largest, float share);
};
} // namespace Game
