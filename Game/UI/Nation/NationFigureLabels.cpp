/*
 * Fills a text label with one number: the world cycle's ratio, a module's value with an optional
 * income, or the treasury's balance. Each Refresh reads its figure anew from the session or the
 * shown nation, so the labels keep no copy of it. ModuleValueLabel also drives itself from Update,
 * and it keeps its old text when something it needs is absent. The ratio and balance labels
 * instead pass the objects they depend on through Checked::Ref.
 */
#include "Game/UI/Nation/NationFigureLabels.h"

#include <string>

#include "Game/Model/Base/Checked.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/NationModule.h"
#include "Game/Modules/ShownNationInfo.h"
#include "Game/Modules/TreasuryModule.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
TreasuryModule& ShownTreasury(NationComponent& component)
{
    Nation& nation = Checked::Ref(component.GetNation(), "the shown nation");
    const NationStateSet& set = Checked::Ref(nation.GetStateSet(), "the nation's state set");
    return Checked::Ref(TreasuryModule::Of(set.GetTreasury()), "the nation's treasury");
}

void ShowNumber(VantoEngine::UI::Text* label, int64_t value)
{
    if (VantoEngine::IsAlive(label))
        label->set_text(scriptrt::StringNew(std::to_string(value).c_str()));
}
} // namespace

void RatioPercentLabel::Refresh()
{
    GameSession& session = Checked::Ref(GameSession::GetCurrent(), "the game session");
    const float ratio = Checked::Ref(session.GetWorldCycle(), "the world cycle").GetCycleRatio();
    if (VantoEngine::IsAlive(label))
        label->set_text(FormatPercent(scriptrt::StringNew(kNumberFormat), ratio));
}

void ModuleValueLabel::Update()
{
    // The base update runs first and unconditionally. The selected nation is just the gate for
    // refreshing; the figure itself comes from GetNation().
    NationComponent::Update();
    if (VantoEngine::IsAlive(GameSession::GetSelectedNationStatic()))
        Refresh();
}

int32_t ModuleValueLabel::WholeValue(const NationModule* module)
{
    if (module == nullptr)
        return 0;
    // The const is dropped for the getter calls. An Int member is returned as it is, without a
    // trip through floating point, and other types are rounded, so 2.6 becomes 3.
    auto* held = const_cast<NationModule*>(module);
    const MemberValue number = held->GetValueObject();
    return number.type == MemberType::Int ? number.intValue : VantoEngine::Mathf::RoundToInt(held->GetValueNumber());
}

void ModuleValueLabel::Refresh()
{
    Nation* nation = GetNation();
    NationModule* module = Nation::IsAlive(nation) ? nation->GetModuleOfKind(moduleKind) : nullptr;
    if (module == nullptr || !VantoEngine::IsAlive(label))
        return;
    const int32_t value = WholeValue(module);
    // The income needs a nation of a world (a bare nation of a screen test has none): nothing without one.
    const bool incomeKnown = nation->GetWorldRegistry() != nullptr && nation->GetStateSet() != nullptr &&
                             nation->GetKind1Module() != nullptr && nation->GetKind3Module() != nullptr;
    // An income that is wanted but can't be computed leaves the whole label untouched, the value
    // included.
    if (showIncome && !incomeKnown)
        return;
    // ComputeMonthlyScore runs only with showIncome on, and by then the check above has confirmed
    // the parts listed there.
    label->set_text(Text(value, showIncome, showIncome ? nation->ComputeMonthlyScore(nullptr) : 0));
}

scriptrt::String* ModuleValueLabel::Text(int32_t value, bool withIncome, int32_t income)
{
    const std::u16string number = ScreenText::Utf16(std::to_string(value));
    if (!withIncome)
        return scriptrt::StringNewUTF16(number.data(), number.size());
    // Only a gain needs a sign added, because to_string already writes the minus. A value of 12
    // reads "12 (+5)" for income 5, "12 (-3)" for -3 and "12 (0)" for 0.
    const std::u16string sign = income > 0 ? kPlus : u"";
    scriptrt::String* change = ScreenText::Fill(kChangeFormat, sign, ScreenText::Utf16(std::to_string(income)));
    return ScreenText::Fill(kValueWithChangeFormat, number, ScreenText::Chars(change));
}

void ModuleBalanceLabel::Refresh()
{
    // The treasury is resolved before the label is tested, so the nation, its state set and its
    // treasury are required even when no label is assigned.
    ShowNumber(label, ShownTreasury(*this).balance);
}

SCRIPTRT_CLASS(RatioPercentLabel, "Game.dll", "Game", "RatioPercentLabel", NationComponent) {}
SCRIPTRT_CLASS(ModuleValueLabel, "Game.dll", "Game", "ModuleValueLabel", NationComponent)
{
    c.AddField("moduleKind", &ModuleValueLabel::moduleKind);
    c.AddField("showIncome", &ModuleValueLabel::showIncome);
    c.AddMethod<&ModuleValueLabel::Update>("Update");
}
SCRIPTRT_CLASS(ModuleBalanceLabel, "Game.dll", "Game", "ModuleBalanceLabel", NationComponent) {}
} // namespace Game
