/*
 * Fills the tooltips that explain a nation's figures part by part and keeps the labels they hang
 * on up to date. Every lookup starts at the shown nation and ends in null when a link is absent,
 * so callers test the module before reading it. The breakdown fills share one path: show the
 * header, write the module's parts into the entries by kind, then show the entries. The labels
 * read the same modules, so that a figure and its parts agree. The score can shrink to one line,
 * and the province list writes straight to the panel.
 */
#include "Game/UI/Nation/BreakdownTooltips.h"

#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Modules/BudgetModule.h"
#include "Game/Modules/EconomyModule.h"
#include "Game/Modules/PrimaryModule.h"
#include "Game/Modules/ScoreModule.h"
#include "Game/Modules/TreasuryModule.h"
#include "Game/Modules/ValueBreakdown.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
// Shared by the lookups whose modules hang on the state set; a missing nation and a missing set
// both come out as null.
NationStateSet* ShownStateSet(NationComponent& component)
{
    Nation* nation = component.GetNation();
    return nation != nullptr ? nation->GetStateSet() : nullptr;
}

// The month's score reads the world and the nation's score, growth and state set.
bool CanComputeMonthlyScore(const Nation* nation)
{
    // Tested before both calls of ComputeMonthlyScore below; a nation lacking one of these inputs
    // gets no computed gain.
    return nation != nullptr && nation->GetWorldRegistry() != nullptr && nation->GetKind1Module() != nullptr &&
           nation->GetKind3Module() != nullptr && nation->GetStateSet() != nullptr;
}
} // namespace

TreasuryModule* ResourceBreakdownTooltip::FindModule()
{
    NationStateSet* set = ShownStateSet(*this);
    return set != nullptr ? TreasuryModule::Of(set->GetTreasury()) : nullptr;
}

bool ResourceBreakdownTooltip::FillTooltip()
{
    // Header and entries are shown even when no module is found, so the tooltip still opens,
    // without fresh numbers.
    ShowHeader();
    if (TreasuryModule* module = FindModule())
    {
        // One breakdown takes both calls because income and costs write different lines;
        // TakeIntegers then copies the combined result once.
        ValueBreakdown breakdown;
        module->GetIncome(&breakdown);
        module->GetExpenses(&breakdown);
        TakeIntegers(breakdown);
    }
    ShowEntries();
    return true;
}

void ResourceBreakdownTooltip::RefreshLabel()
{
    TreasuryModule* module = FindModule();
    if (module == nullptr || !VantoEngine::IsAlive(label))
        return;
    // Null asks for the totals without a breakdown. Costs come back as a positive amount, hence
    // the subtraction: no income and an upkeep of 7 give a net of -7.
    label->set_text(FormatValueAndNet(module->GetValue(), module->GetIncome(nullptr) - module->GetExpenses(nullptr)));
}

BudgetModule* BudgetBreakdownTooltip::FindModule()
{
    NationStateSet* set = ShownStateSet(*this);
    return set != nullptr ? BudgetModule::Of(set->GetBudget()) : nullptr;
}

void BudgetBreakdownTooltip::WriteEntries(const BudgetModule& module)
{
    // Floored rather than rounded, to match the whole-number free amount: a base of 2.7 counts as
    // 2, and 2 + 10 - 4 - 1 gives the 7 on the label.
    SetEntryInt(0, VantoEngine::Mathf::FloorToInt(module.baseIncome), false);
    SetEntryInt(2, module.fixedAmount, false);
    // The module keeps commitments as positive amounts; true turns them round, so a commitment of
    // 4 is listed as -4 and the parts can simply be added.
    SetEntryInt(3, module.hostCommitted, true);
    SetEntryInt(4, module.itemUpkeep, true);
    SetEntryInt(5, module.armyBudgetUse, true);
    SetEntryInt(8, module.actionCommitted, true);
    SetEntryInt(6, module.GetMemberContributions(), false);
    SetEntryInt(7, module.GetLeaderShare(), false);
}

bool BudgetBreakdownTooltip::FillTooltip()
{
    ShowHeader();
    if (const BudgetModule* module = FindModule())
        WriteEntries(*module);
    ShowEntries();
    return true;
}

void BudgetBreakdownTooltip::RefreshLabel()
{
    BudgetModule* module = FindModule();
    if (module == nullptr || !VantoEngine::IsAlive(label))
        return;
    // Read once, so that the colour and the text describe the same number.
    const int32_t free = module->GetFree();
    label->set_color(ShowsNegative(static_cast<float>(free), 0) ? kNegativeColour : kColour);
    label->set_text(ScreenText::Number(free));
}

PrimaryModule* PrimaryBreakdownTooltip::FindModule()
{
    // This module hangs on the nation itself, so the points can be explained without a state set.
    Nation* nation = GetNation();
    return nation != nullptr ? PrimaryModule::Of(nation->GetPrimaryModule()) : nullptr;
}

bool PrimaryBreakdownTooltip::FillTooltip()
{
    ShowHeader();
    if (PrimaryModule* module = FindModule())
    {
        // Costs fill kinds that income leaves alone, so the second call adds to the breakdown
        // without overwriting the first.
        ValueBreakdown breakdown;
        module->ComputeIncome(&breakdown);
        module->ComputeExpenses(&breakdown);
        TakeIntegers(breakdown);
    }
    ShowEntries();
    return true;
}

void PrimaryBreakdownTooltip::RefreshLabel()
{
    PrimaryModule* module = FindModule();
    if (module == nullptr || !VantoEngine::IsAlive(label))
        return;
    label->set_text(FormatValueAndNet(module->GetValue(),
                                      module->ComputeIncome(nullptr) - module->ComputeExpenses(nullptr), false));
}

EconomyModule* EconomyBreakdownTooltip::FindModule()
{
    NationStateSet* set = ShownStateSet(*this);
    return set != nullptr ? EconomyModule::Of(set->GetEconomyModule()) : nullptr;
}

VantoEngine::Color EconomyBreakdownTooltip::RateColour(float rate)
{
    // Scaled to percent first, so the sign is judged on the number printed at kRateDecimals: a
    // rate of -0.0123 is tested as -1.23.
    return ShowsNegative(rate * 100.0f, kRateDecimals) ? kNegativeColour : kColour;
}

bool EconomyBreakdownTooltip::FillTooltip()
{
    ShowHeader();
    if (EconomyModule* module = FindModule())
    {
        ValueBreakdown breakdown;
        module->ComputeGrowth(&breakdown);
        scriptrt::String* format = scriptrt::StringNew(kRateFormat);
        // Lines not marked as written are passed over, so a term ComputeGrowth leaves out sets no
        // entry. Kind 7 is set after the loop and therefore has the last word on its entry.
        for (int32_t id = 0; id < ValueBreakdown::kLineCount; ++id)
            if (breakdown.written[id])
                SetEntryFloat(id, false, true, format, breakdown.lines[id]);
        // The modifier the nation's actions set is no computed term: the module holds it.
        SetEntryFloat(7, false, true, format, module->growthModifier);
    }
    ShowEntries();
    return true;
}

void EconomyBreakdownTooltip::RefreshLabel()
{
    EconomyModule* module = FindModule();
    if (module == nullptr || !VantoEngine::IsAlive(label))
        return;
    const float rate = module->GetRate();
    label->set_color(RateColour(rate));
    label->set_text(FormatPercent(scriptrt::StringNew(kRateFormat), rate));
}

ScoreModule* ScoreBreakdownTooltip::FindModule()
{
    Nation* nation = GetNation();
    return nation != nullptr ? ScoreModule::Of(nation->GetKind1Module()) : nullptr;
}

scriptrt::String* ScoreBreakdownTooltip::MakeOneLineText()
{
    ScoreModule* module = FindModule();
    if (module == nullptr)
        return nullptr;
    Nation* nation = GetNation();
    // A month that cannot be computed counts as a gain of 0, so the score so far is still shown.
    const int32_t gain = CanComputeMonthlyScore(nation) ? nation->ComputeMonthlyScore(nullptr) : 0;
    return FormatValueAndNet(module->GetValue(), gain);
}

bool ScoreBreakdownTooltip::FillTooltip()
{
    // This form leaves before the header and entries are touched; the two forms never mix in one
    // fill.
    if (oneLine)
    {
        // The base shows the text as the panel's one line (nothing without it).
        SetTooltipText(MakeOneLineText());
        return false;
    }
    ShowHeader();
    Nation* nation = GetNation();
    // The month's parts also need the score module, so they are not listed without the total they
    // add to.
    if (CanComputeMonthlyScore(nation) && FindModule() != nullptr)
    {
        MonthlyScoreBreakdown breakdown;
        nation->ComputeMonthlyScore(&breakdown);
        for (int32_t id = 0; id < MonthlyScoreBreakdown::kLineCount; ++id)
            SetEntryInt(id, breakdown.lines[id], false);
    }
    // Set apart from the month's parts: the score so far appears even when the gain cannot be
    // computed.
    if (ScoreModule* module = FindModule())
        SetEntryInt(kSoFarKind, module->GetValue(), false);
    ShowEntries();
    return true;
}

void ScoreBreakdownTooltip::RefreshLabel()
{
    ScoreModule* module = FindModule();
    if (module != nullptr && VantoEngine::IsAlive(label))
        label->set_text(ScreenText::Number(module->GetValue()));
}

bool NationProvincesTooltip::FillTooltip()
{
    TooltipPanel& panel = Checked::Ref(GetTooltipPanel(), "the tooltip panel");
    scriptrt::String* format = TextTable::LookUp(kHeadingFormatKey);
    // The heading is written before the nation is looked up, so a tooltip without a nation shows
    // the heading alone.
    panel.ShowText(ScreenText::Fill(ScreenText::Chars(format), ScreenText::Chars(TextTable::LookUp(kHeadingKey))));
    Nation* nation = GetNation();
    if (nation == nullptr)
        return true;
    for (Province* province : nation->GetProvinces())
    {
        // A null province or one without info is skipped rather than listed as a blank line: three
        // provinces, one without info, give two lines.
        const ProvinceInfo* info = province != nullptr ? province->GetInfo() : nullptr;
        if (info != nullptr)
            panel.AddLine(info->displayName, nullptr, false);
    }
    return true;
}

void NationProvincesTooltip::RefreshLabel()
{
    Nation* nation = GetNation();
    const NationDefinition* definition = nation != nullptr ? nation->GetDefinition() : nullptr;
    if (definition == nullptr)
        return;
    // Name and flag are tested separately, so a tooltip whose scene has no flag image still shows
    // the name.
    if (VantoEngine::IsAlive(label))
        label->set_text(definition->displayName);
    if (VantoEngine::IsAlive(image))
        image->set_sprite(VantoEngine::TryCast<VantoEngine::Sprite>(definition->flagSprite));
}

SCRIPTRT_CLASS(ResourceBreakdownTooltip, "Game.dll", "Game", "ResourceBreakdownTooltip", ValueBreakdownTooltip) {}
SCRIPTRT_CLASS(BudgetBreakdownTooltip, "Game.dll", "Game", "BudgetBreakdownTooltip", ValueBreakdownTooltip) {}
SCRIPTRT_CLASS(PrimaryBreakdownTooltip, "Game.dll", "Game", "PrimaryBreakdownTooltip", ValueBreakdownTooltip) {}
SCRIPTRT_CLASS(EconomyBreakdownTooltip, "Game.dll", "Game", "EconomyBreakdownTooltip", ValueBreakdownTooltip) {}
SCRIPTRT_CLASS(ScoreBreakdownTooltip, "Game.dll", "Game", "ScoreBreakdownTooltip", ValueBreakdownTooltip)
{
    // Registered by name because scene data sets it; the one-line form depends on this field
    // alone.
    c.AddField("oneLine", &ScoreBreakdownTooltip::oneLine);
}
SCRIPTRT_CLASS(NationProvincesTooltip, "Game.dll", "Game", "NationProvincesTooltip", ValueBreakdownTooltip)
{
    c.AddField("image", &NationProvincesTooltip::image);
}
} // namespace Game
