#include "Game/UI/Nation/BreakdownTooltips.h"

#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/BudgetModule.h"
#include "Game/Modules/TreasuryModule.h"
#include "Game/Modules/ValueBreakdown.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
NationStateSet& ShownStateSet(NationComponent& component)
{
    Nation& nation = Checked::Ref(component.GetNation(), "the shown nation");
    return Checked::Ref(nation.GetStateSet(), "the shown nation's state set");
}
} // namespace

scriptrt::String* ResourceBreakdownTooltip::FormatValueAndNet(int32_t value, int32_t net)
{
    scriptrt::String* format = TextTable::LookUp(net < 0 ? kNegativeNetKey : kNetKey);
    return ScreenText::Fill(ScreenText::Chars(format), ScreenText::Chars(ScreenText::Number(value)),
                            ScreenText::Chars(ScreenText::Number(net)));
}

TreasuryModule& ResourceBreakdownTooltip::GetModule()
{
    return Checked::Ref(TreasuryModule::Of(ShownStateSet(*this).GetTreasury()), "the shown nation's treasury");
}

bool ResourceBreakdownTooltip::FillTooltip()
{
    ShowHeader();
    TreasuryModule& module = GetModule();
    ValueBreakdown breakdown;
    module.GetIncome(&breakdown);
    module.GetExpenses(&breakdown);
    TakeIntegers(breakdown);
    ShowEntries();
    return true;
}

void ResourceBreakdownTooltip::RefreshLabel()
{
    if (!VantoEngine::IsAlive(label))
        return;
    TreasuryModule& module = GetModule();
    label->set_text(FormatValueAndNet(module.GetValue(), module.GetIncome(nullptr) - module.GetExpenses(nullptr)));
}

BudgetModule& BudgetBreakdownTooltip::GetModule()
{
    return Checked::Ref(BudgetModule::Of(ShownStateSet(*this).GetBudget()), "the shown nation's budget");
}

void BudgetBreakdownTooltip::WriteEntries(const BudgetModule& module)
{
    SetEntryInt(0, VantoEngine::Mathf::FloorToInt(module.baseIncome), false);
    SetEntryInt(2, module.fixedAmount, false);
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
    WriteEntries(GetModule());
    ShowEntries();
    return true;
}

void BudgetBreakdownTooltip::RefreshLabel()
{
    if (!VantoEngine::IsAlive(label))
        return;
    const int32_t free = GetModule().GetFree();
    label->set_color(ShowsNegative(static_cast<float>(free), 0) ? kNegativeColour : kColour);
    label->set_text(ScreenText::Number(free));
}

SCRIPTRT_CLASS(ResourceBreakdownTooltip, "Game.dll", "Game", "ResourceBreakdownTooltip", ValueBreakdownTooltip) {}
SCRIPTRT_CLASS(BudgetBreakdownTooltip, "Game.dll", "Game", "BudgetBreakdownTooltip", ValueBreakdownTooltip) {}
} // namespace Game
