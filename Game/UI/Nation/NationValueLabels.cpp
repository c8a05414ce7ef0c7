#include "Game/UI/Nation/NationValueLabels.h"

#include <algorithm>
#include <string>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/MainStateModule.h"
#include "Game/Modules/NationModuleHost.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
MainStateModule& LabelMainStateOf(Nation& nation)
{
    NationModuleHost& host = Checked::Ref(nation.GetModuleHost(), "the nation's module host");
    return Checked::Ref(host.GetMainState(), "the nation's main state");
}

VantoEngine::UI::Text& ValueLabelOf(VantoEngine::UI::Text* label)
{
    return Checked::Ref(label, "the value label");
}
} // namespace

void SignedValueLabel::Refresh()
{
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
    const VantoEngine::Color colour = limit < current ? overColour : withinColour;
    if (text.get_color() != colour)
        text.set_color(colour);
}

void StateValueLabel::Refresh()
{
    Nation& nation = Checked::Ref(GetNation(), "the shown nation");
    IntValueModule& state = Checked::Ref(IntValueModule::Of(nation.GetKind4Module()), "the nation's kind-4 state");
    ValueLabelOf(label).set_text(ScreenText::Number(state.GetValue()));
}

void StateTotalLabel::Construct()
{
    unitKey = scriptrt::StringNew(Keys::kStateTotalUnitKey);
}

void StateTotalLabel::SetUp()
{
    NationComponent::SetUp();
    unitText = TextTable::LookUp(unitKey);
}

void StateTotalLabel::Refresh()
{
    const NationStateSet& set =
        Checked::Ref(Checked::Ref(GetNation(), "the shown nation").GetStateSet(), "the nation's state set");
    const int64_t total = std::max<int64_t>(0, set.GetUpkeep());
    ValueLabelOf(label).set_text(
        ScreenText::Fill(kFormat, ScreenText::Utf16(std::to_string(-total)), ScreenText::Chars(unitText)));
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
    c.AddField("unitKey", &Self::unitKey);
    c.AddMethod<&Self::Construct>(".ctor");
}
} // namespace Game
