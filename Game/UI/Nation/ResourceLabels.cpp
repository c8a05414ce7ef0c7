/*
 * Writes a nation's treasury figures into text labels. Both Refresh methods resolve the treasury
 * through ShownTreasury; when that gives null, or the text is missing, they return without
 * touching what was shown before. The balance is asked of the treasury at each refresh that shows
 * it.
 */
#include "Game/UI/Nation/ResourceLabels.h"

#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/TreasuryModule.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Map/MapTooltipTrigger.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
TreasuryModule* ShownTreasury(ShownNationWidget& widget)
{
    // This check has to come first: GetNation's result is dereferenced right after it without a
    // null test.
    if (!ShownNationWidget::ShowsNation(widget.usePlayerNation))
        return nullptr;
    const NationStateSet* set = widget.GetNation()->GetStateSet();
    return set != nullptr ? TreasuryModule::Of(set->GetTreasury()) : nullptr;
}
} // namespace

void ResourceBalanceLabel::Refresh()
{
    TreasuryModule* treasury = ShownTreasury(*this);
    if (treasury != nullptr && valueText != nullptr)
        valueText->set_text(MapTooltipTrigger::FormatSigned(treasury->UpdateBalance()));
}

void ResourceValueLabel::Refresh()
{
    TreasuryModule* treasury = ShownTreasury(*this);
    if (treasury == nullptr || valueText == nullptr)
        return;
    scriptrt::String* value = ScreenText::Number(treasury->GetValue());
    // Cash of 500 with a balance of -20 reads "500 (-20)". With the flag off, UpdateBalance is not
    // called.
    if (withBalance)
        value = ScreenText::Fill(kWithBalanceFormat, ScreenText::Chars(value),
                                 ScreenText::Chars(MapTooltipTrigger::FormatSigned(treasury->UpdateBalance())));
    valueText->set_text(value);
}

SCRIPTRT_CLASS(ResourceBalanceLabel, "Game.dll", "Game", "ResourceBalanceLabel", ShownNationWidget)
{
    c.AddField("valueText", &ResourceBalanceLabel::valueText);
}

SCRIPTRT_CLASS(ResourceValueLabel, "Game.dll", "Game", "ResourceValueLabel", ShownNationWidget)
{
    c.AddField("valueText", &ResourceValueLabel::valueText);
    c.AddField("withBalance", &ResourceValueLabel::withBalance);
}
} // namespace Game
