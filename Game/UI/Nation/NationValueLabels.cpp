/*
 * Turns figures of the shown nation into label text, each Refresh reading the model afresh instead
 * of keeping the last value. Four labels take the nation from the component's GetNation and pass
 * each link through Checked::Ref, so they need a nation, its module and a label to be there. The
 * other three start from the session through ValueLabelNationOf and leave their text as it is when
 * a link is null. The only text kept between refreshes is the unit of StateTotalLabel, which SetUp
 * must have looked up before Refresh uses it.
 */
#include "Game/UI/Nation/NationValueLabels.h"

#include <algorithm>
#include <string>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/ArmyModule.h"
#include "Game/Modules/BudgetModule.h"
#include "Game/Modules/MainStateModule.h"
#include "Game/Modules/NationModuleHost.h"
#include "Game/Modules/ShownNationInfo.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Nation/NationRecordWindow.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
// Each link is checked under its own description, so a missing host and a missing main state can
// be told apart.
MainStateModule& LabelMainStateOf(Nation& nation)
{
    NationModuleHost& host = Checked::Ref(nation.GetModuleHost(), "the nation's module host");
    return Checked::Ref(host.GetMainState(), "the nation's main state");
}

VantoEngine::UI::Text& ValueLabelOf(VantoEngine::UI::Text* label)
{
    return Checked::Ref(label, "the value label");
}

// Written only when it differs; nothing for a label the prefab left out.
void ShowValueText(VantoEngine::UI::Text* label, scriptrt::String* text)
{
    // Comparing first spares the label a write when a refresh brings the same text.
    if (label != nullptr && !scriptrt::StringEquals(label->get_text(), text))
        label->set_text(text);
}

// The shown nation; none without a session or its shown-nation reader.
Nation* ValueLabelNationOf(const NationComponent& component)
{
    const GameSession* session = GameSession::GetCurrent();
    ShownNationInfo* shown = session != nullptr ? session->GetSelectedNation() : nullptr;
    return shown != nullptr ? shown->GetShownNation(component.usePlayerNation) : nullptr;
}

// Takes null so that it can be chained straight onto ValueLabelNationOf; a missing nation or state
// set both come out as null.
BudgetModule* ValueLabelBudgetOf(const Nation* nation)
{
    return nation != nullptr && nation->GetStateSet() != nullptr ? BudgetModule::Of(nation->GetStateSet()->GetBudget())
                                                                 : nullptr;
}
} // namespace

void SignedValueLabel::Refresh()
{
    // Held in 64 bits before the sign flips, so even the lowest 32-bit value negates without
    // overflow.
    const int64_t value = LabelMainStateOf(Checked::Ref(GetNation(), "the shown nation")).GetValue();
    ValueLabelOf(label).set_text(ScreenText::Number(negate ? -value : value));
}

void LimitLabel::Refresh()
{
    MainStateModule& state = LabelMainStateOf(Checked::Ref(GetNation(), "the shown nation"));
    const int32_t current = state.GetValue();
    const int32_t limit = state.GetCapacity();
    VantoEngine::UI::Text& text = ValueLabelOf(label);
    text.set_text(ScreenText::Fill(kFormat, ScreenText::Utf16(std::to_string(current)),
                                   ScreenText::Utf16(std::to_string(limit))));
    // Strictly over: 10/10 keeps withinColour, 12/10 takes overColour.
    const VantoEngine::Color colour = limit < current ? overColour : withinColour;
    if (text.get_color() != colour)
        text.set_color(colour);
}

void StateValueLabel::Refresh()
{
    Nation& nation = Checked::Ref(GetNation(), "the shown nation");
    // The module is fetched by kind and then viewed as an IntValueModule; the check covers the
    // result of that step.
    IntValueModule& state = Checked::Ref(IntValueModule::Of(nation.GetKind4Module()), "the nation's kind-4 state");
    ValueLabelOf(label).set_text(ScreenText::Number(state.GetValue()));
}

void StateTotalLabel::Construct()
{
    // The key has to be in place before SetUp, which looks it up.
    unitKey = scriptrt::StringNew(Keys::kStateTotalUnitKey);
}

void StateTotalLabel::SetUp()
{
    NationComponent::SetUp();
    // Looked up once here, so a later change of unitKey does not reach the label until SetUp runs
    // again.
    unitText = TextTable::LookUp(unitKey);
}

void StateTotalLabel::Refresh()
{
    const NationStateSet& set =
        Checked::Ref(Checked::Ref(GetNation(), "the shown nation").GetStateSet(), "the nation's state set");
    // The charge is shown as a negative number, so an upkeep below zero is held at 0 rather than
    // appearing as a gain: 30 gives -30, while -5 gives 0.
    const int64_t total = std::max<int64_t>(0, set.GetUpkeep());
    ValueLabelOf(label).set_text(
        ScreenText::Fill(kFormat, ScreenText::Utf16(std::to_string(-total)), ScreenText::Chars(unitText)));
}

void PoolLabels::Refresh()
{
    const BudgetModule* budget = ValueLabelBudgetOf(ValueLabelNationOf(*this));
    if (budget == nullptr)
        return;
    ShowValueText(totalLabel, ScreenText::Number(budget->GetTotal()));
    ShowValueText(allocatedLabel, ScreenText::Number(budget->GetCommitted()));
    // Widened before subtracting so that the difference cannot overflow 32 bits; a total of 5 with
    // 8 committed shows -3.
    ShowValueText(freeLabel, ScreenText::Number(static_cast<int64_t>(budget->GetTotal()) - budget->GetCommitted()));
}

void NextDueDateLabel::Refresh()
{
    // The date counts from the scenario's start: there is none to show before a scenario is chosen.
    const GameSession* session = GameSession::GetCurrent();
    // A nation found here means the session is not null, as ValueLabelNationOf gets it from that
    // same session; the order of the two conditions matters.
    if (ValueLabelNationOf(*this) != nullptr && session->GetCurrentScenario() != nullptr)
        ShowValueText(label, GetSelectedNation()->GetDateText(usePlayerNation));
}

// Opens the player's nation whatever usePlayerNation says, even if the label shows the date of
// another one.
void NextDueDateLabel::OnClick()
{
    PanelManager* panels = PanelManager::GetInstance();
    // An empty slot and a window of another type both end as null here, and the click then does
    // nothing.
    auto* window = panels != nullptr ? dynamic_cast<NationRecordWindow*>(panels->GetNationRecordWindow()) : nullptr;
    if (Nation* player = GameSession::GetPlayerNationStatic(); VantoEngine::IsAlive(window) && player != nullptr)
        window->ShowNation(player);
}

void WarEffortAmountLabel::Refresh()
{
    const Nation* nation = ValueLabelNationOf(*this);
    const ArmyModule* army = nation != nullptr ? ArmyModule::Of(nation->GetKind24Module()) : nullptr;
    if (army == nullptr)
        return;
    // 64 bits for the same reason as in SignedValueLabel: the sign may flip below.
    const int64_t value = army->GetScaledAmount();
    ShowValueText(label, ScreenText::Number(negate ? -value : value));
}

SCRIPTRT_CLASS(SignedValueLabel, "Game.dll", "Game", "SignedValueLabel", NationComponent)
{
    c.AddField("negate", &SignedValueLabel::negate);
}

SCRIPTRT_CLASS(LimitLabel, "Game.dll", "Game", "LimitLabel", NationComponent)
{
    c.AddField("withinColour", &LimitLabel::withinColour);
    c.AddField("overColour", &LimitLabel::overColour);
}

SCRIPTRT_CLASS(StateValueLabel, "Game.dll", "Game", "StateValueLabel", NationComponent) {}

SCRIPTRT_CLASS(StateTotalLabel, "Game.dll", "Game", "StateTotalLabel", NationComponent)
{
    using Self = StateTotalLabel;
    // unitText is not registered beside it, since SetUp derives it from this key.
    c.AddField("unitKey", &Self::unitKey);
    c.AddMethod<&Self::Construct>(".ctor");
}

SCRIPTRT_CLASS(PoolLabels, "Game.dll", "Game", "PoolLabels", NationComponent)
{
    c.AddField("totalLabel", &PoolLabels::totalLabel);
    c.AddField("allocatedLabel", &PoolLabels::allocatedLabel);
    c.AddField("freeLabel", &PoolLabels::freeLabel);
}

SCRIPTRT_CLASS(NextDueDateLabel, "Game.dll", "Game", "NextDueDateLabel", NationComponent)
{
    c.AddMethod<&NextDueDateLabel::OnClick>("OnClick");
}

SCRIPTRT_CLASS(WarEffortAmountLabel, "Game.dll", "Game", "WarEffortAmountLabel", NationComponent)
{
    c.AddField("negate", &WarEffortAmountLabel::negate);
}
} // namespace Game
