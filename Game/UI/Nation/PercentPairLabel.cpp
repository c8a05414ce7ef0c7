/*
 * Writes two percentages of the shown nation into one label. Refresh reads a module value and a
 * tier threshold, turns both into text with the format from GetNumberFormat, and fills them into
 * kPairFormat. Both numbers share that format, so they have the same number of decimals.
 */
#include "Game/UI/Nation/PercentPairLabel.h"

#include <algorithm>
#include <string>

#include "Game/Model/Base/Checked.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/FloatValueModule.h"
#include "Game/Modules/ShownNationInfo.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Shims/ScriptRuntime/TextFormatting.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
std::u16string Formatted(float value, scriptrt::String* format)
{
    std::u16string number;
    scriptrt::AppendFormattedNumber(number, static_cast<double>(value), true, ScreenText::Chars(format));
    return number;
}
} // namespace

scriptrt::String* PercentPairLabel::GetNumberFormat() const
{
    std::string format(kNumberFormatPrefix);
    format += std::to_string(decimals);
    return scriptrt::StringNew(format.c_str());
}

void PercentPairLabel::Refresh()
{
    // Leaves the label's text as it was.
    if (!ShowsNation(usePlayerNation) || label == nullptr)
        return;
    ShownNationInfo& shown = Checked::Ref(GetSelectedNation(), "the shown-nation reader");
    Nation& nation = Checked::Ref(shown.GetShownNation(usePlayerNation), "the shown nation");
    NationStateSet& states = Checked::Ref(nation.GetStateSet(), "the shown nation's state set");
    FloatValueModule& kind21 = Checked::Ref(FloatValueModule::Of(states.GetKind21Module()), "its kind-21 module");
    // Held to the range before scaling: 0.425 gives 42.5, and 1.3 gives 100.0.
    const float first = std::clamp(kind21.GetValue(), 0.0f, 1.0f) * 100.0f;
    // The threshold is scaled without being held to a range, so 1.25 would show as 125.0.
    const float second = shown.GetIndexEntry(usePlayerNation).threshold * 100.0f;
    scriptrt::String* format = GetNumberFormat();
    label->set_text(ScreenText::Fill(kPairFormat, Formatted(first, format), Formatted(second, format)));
}

SCRIPTRT_CLASS(PercentPairLabel, "Game.dll", "Game", "PercentPairLabel", ShownNationWidget)
{
    c.AddField("decimals", &PercentPairLabel::decimals);
}
} // namespace Game
