/*
 * Fills two labels from the session's shown-nation reader. Both Refresh methods fetch the reader
 * anew through SelectedNation and hand it their usePlayerNation flag, so the choice of nation is
 * made there. The figure label builds one format from its decimals and applies it to both numbers,
 * which keeps their precision equal.
 */
#include "Game/UI/Nation/SelectedNationLabels.h"

#include <string>

#include "Game/Data/Text/JoinedText.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/ShownNationInfo.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Packages/WidgetKit/KitLabel.h"
#include "Shims/ScriptRuntime/TextFormatting.h"

namespace Game
{
namespace
{
ShownNationInfo& SelectedNation()
{
    return Checked::Ref(GameSession::GetSelectedNationStatic(), "the shown-nation reader");
}

std::u16string FormattedFigure(float value, scriptrt::String* format)
{
    std::u16string number;
    scriptrt::AppendFormattedNumber(number, static_cast<double>(value), true, ScreenText::Chars(format));
    return number;
}
} // namespace

scriptrt::String* NationFigureLabel::GetNumberFormat() const
{
    return scriptrt::StringNew(JoinedText({kNumberFormatPrefix, std::to_string(decimals)}).c_str());
}

void NationFigureLabel::Refresh()
{
    ShownNationInfo& shown = SelectedNation();
    scriptrt::String* format = GetNumberFormat();
    const std::u16string tier = FormattedFigure(shown.GetIndexEntry(usePlayerNation).threshold, format);
    const std::u16string economy = FormattedFigure(shown.GetEconomyFigure(usePlayerNation), format);
    // The fill order is the economy figure, then the tier's threshold, the reverse of the order
    // they are computed in. A ratio of 0.375 against 0.25 at two decimals gives "0.38 / 0.25" and
    // the unit. The unit is looked up at each refresh, so a changed text table shows at the next
    // one.
    Checked::Ref(label, "the figure label")
        .set_text(ScreenText::Fill(kLabelFormat, economy, tier, ScreenText::Chars(TextTable::LookUp(kUnitKey))));
}

void NationDateLabel::Refresh()
{
    Checked::Ref(label, "the date label").set_text(SelectedNation().GetDateText(usePlayerNation));
}

SCRIPTRT_CLASS(NationFigureLabel, "Game.dll", "Game", "NationFigureLabel", MapModeFilter)
{
    c.AddField("usePlayerNation", &NationFigureLabel::usePlayerNation);
    c.AddField("decimals", &NationFigureLabel::decimals);
    c.AddField("label", &NationFigureLabel::label);
}

SCRIPTRT_CLASS(NationDateLabel, "Game.dll", "Game", "NationDateLabel", MapModeFilter)
{
    c.AddField("usePlayerNation", &NationDateLabel::usePlayerNation);
    c.AddField("label", &NationDateLabel::label);
}
} // namespace Game
