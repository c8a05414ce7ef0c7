/*
 * Runs a slider dialog that trades war-effort points in one of two modes, buying or releasing.
 * Refresh is the centre: it looks up the displayed nation's army, caches signed per-point amounts
 * and the slider's range, then lets OnSliderChanged turn the chosen quantity into label texts.
 * OnSliderChanged reads only those cached amounts, so they must be set before it runs. Tick
 * repeats the refresh while keeping the player's quantity, and OnConfirm passes that quantity to
 * the army and closes the window.
 */
#include "Game/UI/War/WarEffortTradeWindow.h"

#include <algorithm>

#include "Game/Data/FloatSettings.h"
#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Modules/ArmyModule.h"
#include "Game/UI/Foundation/NationComponent.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "UILibrary/Controls/Slider.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
// Compares first, so a label that already shows the text is not written again on a repeated
// refresh. A null label is skipped, which lets a scene leave any of them out.
void TradeText(VantoEngine::UI::Text* label, scriptrt::String* text)
{
    if (label != nullptr && !scriptrt::StringEquals(label->get_text(), text))
        label->set_text(text);
}

// Falls back to the key itself when the text table is not alive, so the title then shows the raw
// key. A null key comes back as null.
scriptrt::String* TradeDisplayText(scriptrt::String* key)
{
    TextTable* texts = TextTable::GetInstance();
    return VantoEngine::IsAlive(texts) && key != nullptr ? texts->Get(key) : key;
}
} // namespace

void WarEffortTradeWindow::Construct()
{
    buyTitleKey = scriptrt::StringNew(Keys::kWarEffortBuyTitleKey);
    releaseTitleKey = scriptrt::StringNew(Keys::kWarEffortReleaseTitleKey);
    summaryFormat = scriptrt::StringNew(Keys::kHaveNeedFormat);
}

void WarEffortTradeWindow::OnStart()
{
    // Starting always selects buying, whatever buyMode held before. Both titles are resolved
    // before Refresh because Refresh writes one of them to the title label.
    buyMode = true;
    buyTitle = TradeDisplayText(buyTitleKey);
    releaseTitle = TradeDisplayText(releaseTitleKey);
    Refresh();
}

int32_t WarEffortTradeWindow::GetQuantity()
{
    return quantitySlider != nullptr ? VantoEngine::Mathf::RoundToInt(quantitySlider->get_value()) : 0;
}

void WarEffortTradeWindow::Refresh()
{
    Nation* nation = GetDisplayedNation();
    // Looked up again on each refresh. A nation that is not alive gives a null module, which also
    // stops OnConfirm from trading.
    module = Nation::IsAlive(nation) ? ArmyModule::Of(nation->GetKind24Module()) : nullptr;
    // Both roots are switched before the module check, so they match the mode even when there is
    // no army to show.
    NationComponent::SetActiveIfChanged(modeRoot, buyMode);
    NationComponent::SetActiveIfChanged(buyOnlyRoot, buyMode);
    if (module == nullptr)
        return;
    // Releasing negates the amounts: with a unitPrice of 50, a quantity of 3 shows 150 when buying
    // and -150 when releasing.
    const int32_t sign = buyMode ? 1 : -1;
    moneyPerPoint = module->unitPrice * sign;
    secondPerPoint = module->unitMaintenance * sign;
    poolPerPoint = module->unitBudget * sign;
    days = module->orderDays;
    int64_t maximum = 0;
    if (buyMode)
    {
        TradeText(titleLabel, buyTitle);
        // The army's own limit: the window never offers a point its BuyPoints would refuse.
        maximum = module->GetOrderLimit();
    }
    else
    {
        TradeText(titleLabel, releaseTitle);
        // A negative point count is raised to 0 so the slider's maximum cannot fall below its
        // minimum.
        maximum = std::max(module->GetPoints(), 0);
    }
    if (quantitySlider == nullptr)
        return;
    quantitySlider->set_integersOnly(true);
    quantitySlider->set_minimum(0.0f);
    quantitySlider->set_maximum(static_cast<float>(maximum));
    // Each refresh puts the quantity back to 0, so an amount chosen in one mode does not carry
    // over to the other. Tick is the caller that restores it.
    quantitySlider->set_value(0.0f);
    // Called directly so the labels pick up the new per-point amounts and maximum even if the
    // slider already stood at 0.
    OnSliderChanged();
}

void WarEffortTradeWindow::Tick()
{
    // Read before the refresh, which can reset the slider. If the quantity is the same afterwards,
    // there is nothing to restore.
    const int32_t kept = GetQuantity();
    RefreshItems();
    if (quantitySlider == nullptr || kept == GetQuantity())
        return;
    // The old quantity is cut to the new maximum: 8 points kept against a maximum of 5 become 5.
    // The labels are then recalculated for the restored value.
    quantitySlider->set_value(std::min(static_cast<float>(kept), quantitySlider->get_maximum()));
    OnSliderChanged();
}

void WarEffortTradeWindow::OnSliderChanged()
{
    // Held in 64 bits so the products below are too: 100,000 points at 50,000 each make
    // 5,000,000,000, beyond the 32-bit range.
    const int64_t quantity = GetQuantity();
    TradeText(moneyLabel, ScreenText::Number(quantity * moneyPerPoint));
    // The days belong to the whole order, so they are not multiplied by the quantity.
    TradeText(daysLabel, ScreenText::Number(days));
    TradeText(secondCostLabel, ScreenText::Number(quantity * secondPerPoint));
    TradeText(poolLabel, ScreenText::Number(quantity * poolPerPoint));
    const int64_t maximum = quantitySlider != nullptr ? static_cast<int64_t>(quantitySlider->get_maximum()) : 0;
    const scriptrt::String* format =
        summaryFormat != nullptr ? summaryFormat : scriptrt::StringNew(Keys::kHaveNeedFormat);
    TradeText(summaryLabel, ScreenText::Fill(ScreenText::Chars(format), ScreenText::Chars(ScreenText::Number(quantity)),
                                             ScreenText::Chars(ScreenText::Number(maximum))));
}

void WarEffortTradeWindow::OnConfirm()
{
    const int32_t quantity = GetQuantity();
    // With a quantity of 0 or no army the trade is skipped, yet the window still hides below.
    if (quantity > 0 && module != nullptr)
    {
        if (buyMode)
            module->BuyPoints(quantity);
        else
        {
            module->ReleasePoints(quantity);
            // Only releasing plays a sound from here, and it needs both live settings and an
            // assigned sound.
            if (FloatSettings* settings = NationComponent::GetSettings(); VantoEngine::IsAlive(settings))
                if (settings->releaseSound != nullptr)
                    settings->PlaySound(settings->releaseSound);
        }
    }
    Hide();
}

SCRIPTRT_CLASS(WarEffortTradeWindow, "Game.dll", "Game", "WarEffortTradeWindow", GameWindowBase)
{
    using Self = WarEffortTradeWindow;
    c.AddField("titleLabel", &Self::titleLabel);
    c.AddField("buyTitleKey", &Self::buyTitleKey);
    c.AddField("releaseTitleKey", &Self::releaseTitleKey);
    c.AddField("buyOnlyRoot", &Self::buyOnlyRoot);
    c.AddField("poolLabel", &Self::poolLabel);
    c.AddField("secondCostLabel", &Self::secondCostLabel);
    c.AddField("daysLabel", &Self::daysLabel);
    c.AddField("moneyLabel", &Self::moneyLabel);
    c.AddField("summaryLabel", &Self::summaryLabel);
    c.AddField("quantitySlider", &Self::quantitySlider);
    c.AddField("summaryFormat", &Self::summaryFormat);
    c.AddField("modeRoot", &Self::modeRoot);
    c.AddField("buyMode", &Self::buyMode);
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::OnSliderChanged>("OnSliderChanged");
    c.AddMethod<&Self::OnConfirm>("OnConfirm");
}
} // namespace Game
