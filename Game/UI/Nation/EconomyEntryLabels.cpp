/*
 * Turns single figures of a nation's economy into label text. Each Refresh goes from the nation
 * through its state set to a module, formats the value and sets the label; if a step gives null,
 * the label keeps its old text. The two static finders are shared, so a change to FindEntry or
 * FindEconomy affects two labels each.
 */
#include "Game/UI/Nation/EconomyEntryLabels.h"

#include <algorithm>
#include <string>

#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/EconomicTierModule.h"
#include "Game/Modules/EconomyModule.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Shims/ScriptRuntime/TextFormatting.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
scriptrt::String* FixedPointFormat(int32_t decimals)
{
    // Without the clamp a count of -1 would give "F-1", which is not a fixed-point format.
    return scriptrt::StringNew(("F" + std::to_string(std::max(decimals, 0))).c_str());
}

scriptrt::String* PercentText(float fraction, scriptrt::String* format, const char* suffix)
{
    std::u16string text;
    // The fraction is widened to double before the multiplication, so the factor of 100 adds no
    // float rounding. With 0.25, "F2" and "%" the text is 25.00%, with the decimal mark the
    // formatting chooses.
    scriptrt::AppendFormattedNumber(text, static_cast<double>(fraction) * 100.0, true, ScreenText::Chars(format));
    text += ScreenText::Utf16(suffix);
    return scriptrt::StringNewUTF16(text.data(), text.size());
}

// Each step passes null on, so callers need to check only the final result.
EconomicTierRecord* EntryCountLabel::FindEntry(Nation* nation)
{
    NationStateSet* set = nation != nullptr ? nation->GetStateSet() : nullptr;
    EconomicTierModule* module = set != nullptr ? EconomicTierModule::Of(set->GetEconomicTier()) : nullptr;
    return module != nullptr ? module->GetTierRecord() : nullptr;
}

void EntryCountLabel::Refresh()
{
    EconomicTierRecord* entry = FindEntry(GetNation());
    if (entry == nullptr || !VantoEngine::IsAlive(label))
        return;
    std::u16string text = ScreenText::Utf16(std::to_string(entry->category));
    // This suffix comes from the text table, unlike the fixed percent sign of the other labels.
    text += ScreenText::Chars(TextTable::LookUp(kSuffixKey));
    label->set_text(scriptrt::StringNewUTF16(text.data(), text.size()));
}

EconomyModule* RatePercentLabel::FindEconomy(Nation* nation)
{
    NationStateSet* set = nation != nullptr ? nation->GetStateSet() : nullptr;
    return set != nullptr ? EconomyModule::Of(set->GetEconomyModule()) : nullptr;
}

void RatePercentLabel::Refresh()
{
    EconomyModule* economy = FindEconomy(GetNation());
    if (economy != nullptr && VantoEngine::IsAlive(label))
        label->set_text(PercentText(economy->GetRate(), FixedPointFormat(decimals), kSuffix));
}

void FixedRateLabel::Refresh()
{
    // Uses the finder and suffix of RatePercentLabel, so both labels show the same rate and differ
    // only in the number format.
    EconomyModule* economy = RatePercentLabel::FindEconomy(GetNation());
    if (economy != nullptr && VantoEngine::IsAlive(label))
        label->set_text(PercentText(economy->GetRate(), scriptrt::StringNew(kFormat), RatePercentLabel::kSuffix));
}

void EntryPercentLabel::Refresh()
{
    EconomicTierRecord* entry = EntryCountLabel::FindEntry(GetNation());
    if (entry != nullptr && VantoEngine::IsAlive(label))
        label->set_text(PercentText(entry->growth, FixedPointFormat(decimals), RatePercentLabel::kSuffix));
}

SCRIPTRT_CLASS(EntryCountLabel, "Game.dll", "Game", "EntryCountLabel", NationComponent) {}

SCRIPTRT_CLASS(RatePercentLabel, "Game.dll", "Game", "RatePercentLabel", NationComponent)
{
    // Registered under its name so that scene data can set it; the label classes without such a
    // field have an empty body.
    c.AddField("decimals", &RatePercentLabel::decimals);
}

SCRIPTRT_CLASS(FixedRateLabel, "Game.dll", "Game", "FixedRateLabel", NationComponent) {}

SCRIPTRT_CLASS(EntryPercentLabel, "Game.dll", "Game", "EntryPercentLabel", NationComponent)
{
    c.AddField("decimals", &EntryPercentLabel::decimals);
}
} // namespace Game
