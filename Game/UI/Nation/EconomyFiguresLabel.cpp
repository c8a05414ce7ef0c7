/*
 * Writes the economic tier of the shown nation into up to three texts. Refresh first makes sure
 * there is a nation to show, then reads the tier record and the economy figure through the
 * shown-nation reader, and FormatNumber gives all the numbers the same number of places.
 */
#include "Game/UI/Nation/EconomyFiguresLabel.h"

#include <string>

#include "Game/Model/Base/Checked.h"
#include "Game/Modules/ShownNationInfo.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Shims/ScriptRuntime/TextFormatting.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
scriptrt::String* EconomyFiguresLabel::FormatNumber(float value) const
{
    // Appended, not joined with +: GCC 12 at -O2 reports an impossible overlap in the inlined join.
    std::string format(kNumberFormatPrefix);
    // With decimals at 2 the format is "F2", and 1.5 is written with two places, as 1.50.
    format += std::to_string(decimals);
    std::u16string number;
    scriptrt::AppendFormattedNumber(number, static_cast<double>(value), true, ScreenText::Utf16(format));
    return scriptrt::StringNewUTF16(number.data(), number.size());
}

void EconomyFiguresLabel::Refresh()
{
    if (!ShowsNation(usePlayerNation))
        return;
    // The reader is required from here on, so the check for a shown nation has to come first.
    ShownNationInfo& shown = Checked::Ref(GetSelectedNation(), "the shown-nation reader");
    // The same usePlayerNation goes into each call, so that the tier and the ratio belong to one
    // nation.
    const EconomicTierRecord& record = shown.GetIndexEntry(usePlayerNation);
    // A record without a name writes an empty text, so the name of an earlier tier does not stay
    // on screen.
    if (label != nullptr)
        label->set_text(record.name != nullptr ? record.name : scriptrt::StringNew(""));
    if (figuresText != nullptr)
        figuresText->set_text(ScreenText::Fill(kFiguresFormat,
                                               ScreenText::Chars(FormatNumber(shown.GetEconomyFigure(usePlayerNation))),
                                               ScreenText::Chars(FormatNumber(record.threshold))));
    if (secondText != nullptr)
        secondText->set_text(FormatNumber(record.secondValue));
}

SCRIPTRT_CLASS(EconomyFiguresLabel, "Game.dll", "Game", "EconomyFiguresLabel", ShownNationWidget)
{
    c.AddField("figuresText", &EconomyFiguresLabel::figuresText);
    c.AddField("secondText", &EconomyFiguresLabel::secondText);
    c.AddField("decimals", &EconomyFiguresLabel::decimals);
}
} // namespace Game
