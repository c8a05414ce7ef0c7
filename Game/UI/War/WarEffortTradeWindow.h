#pragma once

// The slider window that buys or releases war-effort points of the window nation's army. It shows the
// quantity's money, upkeep and budget costs (negative while releasing) and the batch's days; confirm is
// one call of the army's BuyPoints or ReleasePoints with the quantity (nothing for 0) and hides the
// window. It changes no points itself. Main thread only.

#include <cstdint>

#include "Game/UI/Foundation/GameWindowBase.h"

namespace VantoEngine::UI
{
class Slider;
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class ArmyModule;

class WarEffortTradeWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(WarEffortTradeWindow)
public:
    // Scene data.
    VantoEngine::UI::Text* titleLabel = nullptr;
    scriptrt::String* buyTitleKey = nullptr;
    scriptrt::String* releaseTitleKey = nullptr;
    VantoEngine::GameObject* buyOnlyRoot = nullptr;
    VantoEngine::UI::Text* poolLabel = nullptr;
    VantoEngine::UI::Text* secondCostLabel = nullptr;
    VantoEngine::UI::Text* daysLabel = nullptr;
    VantoEngine::UI::Text* moneyLabel = nullptr;
    VantoEngine::UI::Text* summaryLabel = nullptr;
    VantoEngine::UI::Slider* quantitySlider = nullptr;
    scriptrt::String* summaryFormat = nullptr;
    VantoEngine::GameObject* modeRoot = nullptr;
    // State.
    scriptrt::String* buyTitle = nullptr;
    scriptrt::String* releaseTitle = nullptr;
    int32_t moneyPerPoint = 0;
    int32_t secondPerPoint = 0;
    int32_t poolPerPoint = 0;
    int32_t days = 0;
    ArmyModule* module = nullptr;
    bool buyMode = true;

    void Construct();
    void OnStart() override;
    void RefreshContent() override { Refresh(); }
    // The windows' time group's tick while the days run: the costs and the maximum follow the army and
    // the budget, the quantity the player set stays (within the new maximum).
    void Tick() override;
    void Refresh();
    void OnSliderChanged();
    void OnConfirm();

    bool GetBuyMode() const { return buyMode; }
    void SetBuyMode(bool value) { buyMode = value; }
    // The slider's value to the nearest whole number (halves to even); 0 without a slider.
    int32_t GetQuantity();
};
} // namespace Game
