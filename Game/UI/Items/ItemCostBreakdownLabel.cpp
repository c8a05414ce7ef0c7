/*
 * Splits one amount of an item into tooltip lines. Construct sets the default text keys, and SetUp
 * turns the keys into texts once the text table is there. FillTooltip then takes the base amount
 * for the mode, asks the entry for three factors and writes base times factor for each one that is
 * not 0. The entry has to be given through SetEntry first; until then there is no tooltip.
 */
#include "Game/UI/Items/ItemCostBreakdownLabel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Base/Conversions.h"
#include "Game/Model/Definitions/DefinitionDatabase.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Rules/Items/ItemRegistryEntry.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "ScriptingAPI/Graphics/Sprite.h"

namespace Game
{
void ItemCostBreakdownLabel::Construct()
{
    economyPartKey = scriptrt::StringNew(Keys::kCostEconomyPartKey);
    modulePartKey = scriptrt::StringNew(Keys::kCostModulePartKey);
    provincePartKey = scriptrt::StringNew(Keys::kCostProvincePartKey);
    lineFormat = scriptrt::StringNew(Keys::kTwoValueLineFormat);
}

void ItemCostBreakdownLabel::SetUp()
{
    NationComponent::SetUp();
    TextTable* table = TextTable::GetInstance();
    // Without a table the three part texts keep the values they had, null at first.
    if (!VantoEngine::IsAlive(table))
        return;
    economyPartText = table->Get(economyPartKey);
    modulePartText = table->Get(modulePartKey);
    provincePartText = table->Get(provincePartKey);
}

// Reads the entry unchecked, so it must be set; FillTooltip tests it before calling. A mode
// outside the three constants gives a base of 0.
float ItemCostBreakdownLabel::GetBase() const
{
    switch (mode)
    {
    case kModePool:
        return entry->GetPoolBase();
    case kModeEffectB:
        return static_cast<float>(entry->GetEffectBaseB());
    case kModeEffectA:
        return static_cast<float>(entry->GetEffectBaseA());
    default:
        return 0.0f;
    }
}

scriptrt::String* ItemCostBreakdownLabel::FormatAmount(float base, float part) const
{
    // Saturated like every other item amount: a nation's scaled part may leave the integer range.
    int32_t amount = SaturatingTruncToInt32(std::ceil(static_cast<double>(base) * static_cast<double>(part)));
    // The cap applies to each line by itself, not to the sum of the lines. Without a database or
    // its tuning the amount stays uncapped.
    if (mode == kModeEffectB)
        if (const DefinitionDatabase* database = GetSessionDefinitionDatabase();
            database != nullptr && database->tuning != nullptr)
            amount = std::min(amount, database->tuning->maximumPrimaryCost);
    return scriptrt::StringNew(std::to_string(amount).c_str());
}

bool ItemCostBreakdownLabel::FillTooltip()
{
    // Leaves before the shared panel is cleared.
    if (entry == nullptr)
        return false;
    TooltipPanel& panel = Checked::Ref(GetTooltipPanel(), "the tooltip panel");
    panel.Clear();
    panel.ShowText(nullptr);
    Nation* player = GameSession::GetPlayerNationStatic();
    const bool own = mode == kModePool;
    const float base = GetBase();
    struct Part
    {
        float value;
        scriptrt::String* text;
        VantoEngine::Sprite* icon;
    };
    // The order here is the order of the lines: province, economy, module.
    const Part parts[] = {{entry->GetPerProvincePart(player, own), provincePartText, provincePartIcon},
                          {entry->GetEconomyPart(player, own), economyPartText, economyPartIcon},
                          {entry->GetModulePart(player, own), modulePartText, modulePartIcon}};
    bool added = false;
    for (const Part& part : parts)
    {
        // Tests the factor, not the rounded amount, so a negative part gets its line too.
        if (part.value == 0.0f)
            continue;
        panel.AddLine(ScreenText::Fill(ScreenText::Chars(lineFormat), ScreenText::Chars(part.text),
                                       ScreenText::Chars(FormatAmount(base, part.value))),
                      part.icon, false);
        added = true;
    }
    // False when all three factors are 0, by which time the panel has already been cleared.
    return added;
}

SCRIPTRT_CLASS(ItemCostBreakdownLabel, "Game.dll", "Game", "ItemCostBreakdownLabel", NationComponent)
{
    using Self = ItemCostBreakdownLabel;
    c.AddField("economyPartKey", &Self::economyPartKey);
    c.AddField("modulePartKey", &Self::modulePartKey);
    c.AddField("provincePartKey", &Self::provincePartKey);
    c.AddField("lineFormat", &Self::lineFormat);
    c.AddField("economyPartIcon", &Self::economyPartIcon);
    c.AddField("modulePartIcon", &Self::modulePartIcon);
    c.AddField("provincePartIcon", &Self::provincePartIcon);
    c.AddField("mode", &Self::mode);
    c.AddMethod<&Self::Construct>(".ctor");
}
} // namespace Game
