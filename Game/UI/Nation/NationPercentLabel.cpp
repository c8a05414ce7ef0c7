/*
 * Turns one ratio of a nation into label text such as "12.5%". Refresh does the work: it takes the
 * nation from the session's selected-nation info, lets ReadFraction choose the figure, formats it
 * with GetFormat and appends the sign that Construct set up. It runs when the component is enabled
 * or when called, so a later change of the ratio shows at the next Refresh.
 */
#include "Game/UI/Nation/NationPercentLabel.h"

#include <algorithm>
#include <string>

#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/ShownNationInfo.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Packages/WidgetKit/KitLabel.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Shims/ScriptRuntime/TextFormatting.h"

namespace Game
{
void NationPercentLabel::Construct()
{
    percentSign = scriptrt::StringNew(kDefaultPercentSign);
}

scriptrt::String* NationPercentLabel::GetFormat() const
{
    // With decimals at 2 this gives "F2"; at -3 the clamp gives "F0", so a minus sign never gets
    // into the format.
    return scriptrt::StringNew(("F" + std::to_string(std::max(decimals, 0))).c_str());
}

float NationPercentLabel::ReadFraction(const Nation& nation) const
{
    return readsDebtRatio ? nation.GetStateSet()->GetLastRatio() : nation.GetEconomicRatio();
}

void NationPercentLabel::Refresh()
{
    ShownNationInfo* shown = GameSession::GetSelectedNationStatic();
    if (!VantoEngine::IsAlive(shown) || !VantoEngine::IsAlive(label))
        return;
    Nation* nation = shown->GetShownNation(usePlayer);
    // The state set is required even when the economic ratio is shown, because ReadFraction
    // dereferences it unchecked in the debt case. Leaving here keeps the label's previous text.
    if (!Nation::IsAlive(nation) || nation->GetStateSet() == nullptr)
        return;
    std::u16string text;
    scriptrt::AppendFormattedNumber(text, static_cast<double>(ReadFraction(*nation)) * 100.0, true,
                                    ScreenText::Chars(GetFormat()));
    text += ScreenText::Chars(percentSign);
    label->set_text(scriptrt::StringNewUTF16(text.data(), text.size()));
}

SCRIPTRT_CLASS(NationPercentLabel, "Game.dll", "Game", "NationPercentLabel", MapModeShortcut)
{
    using Self = NationPercentLabel;
    c.AddField("usePlayer", &Self::usePlayer);
    c.AddField("decimals", &Self::decimals);
    c.AddField("readsDebtRatio", &Self::readsDebtRatio);
    c.AddField("label", &Self::label);
    c.AddField("percentSign", &Self::percentSign);
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::OnEnable>("OnEnable");
}
} // namespace Game
